#pragma once

#include "runtime/Variant.h"

#include <QString>

class GestRecordset;
struct ContestoAggMagazzino;

/// Carries one posted (mode "A") or reversed ("D") movement line into the article's cost row of
/// the year (ArticoliCosti), open under psChiaveCosti and left open: the row is created when
/// posting finds none (a reversal without a row changes nothing). Posting moves the weighted
/// average by the line (the stock of the year read back after the progressives were updated,
/// pdVarGiacenza being the line's change of it), sets a new last cost when the line is not older
/// than the stored one, with the line's share of the movement's expenses, then hands the unit
/// value to the price lists the line names (ListDaAgg, ListDaAggClie; a column the line's
/// recordset lacks names none), and raises the highest cost; a reversal only marks the average as
/// no longer reliable (CMPValido "N"). Both modes move the purchase or sale totals by the causal's
/// AcqVen and, with a load direction piAggMedioCar, the counters of the average load cost, from
/// which an initial-stock line takes off the initial stock it replaced
/// (pcContesto.ValoriInizialiPrec, set back to 0 by the next other line with a load direction).
/// The quantity and values come from pcContesto.ValoriRiga. pdTotaleSpese, psRipartSpesePercVal:
/// the base over which the movement's expenses are spread, and whether they are money ("V") or a
/// percentage ("P"). Returns Empty; errors rise to the caller (the line's retry), except those of
/// a price list, which are shown there and let the line go on.
Variant AggiornaArticoliCosti(ContestoAggMagazzino &pcContesto, const QString &psModo,
                              GestRecordset &pgRecordset, const QString &psChiaveTes,
                              const QString &psChiaveRighe, const QString &psTipoRiga,
                              const QString &psTabRighe, const QString &psChiaveCosti,
                              double pdVarGiacenza, qint16 piAggMedioCar,
                              const double &pdTotaleSpese, const QString &psRipartSpesePercVal);

/// The share of a movement's expenses that one unit of a line bears, rounded to the euro's unit
/// decimals: psRipartSpese "V" spreads pdImportoSpese by value (the line's pdValTotale over the
/// movement's pdTotaleSpese), "Q" by quantity; psRipartSpesePercVal "P" takes the amount as a
/// percentage of pdValUnitario instead. A negative amount counts as its opposite with the other
/// setting. 0 for any other spreading, an amount or total of 0, or a line quantity of 0.
double CalcolaValoreUnitario(const QString &psRipartSpese, double pdImportoSpese,
                             double pdTotaleSpese, const QString &psRipartSpesePercVal,
                             double pdQta, double pdValTotale, double pdValUnitario);
