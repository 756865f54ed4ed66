#pragma once

#include "runtime/Variant.h"

#include <QString>

class GestRecordset;
struct ContestoAggMagazzino;

/// Carries one posted (mode "A") or reversed ("D") movement line into the article's stock
/// progressives of a warehouse and year (ArticoliProg): the row of the year, warehouse, article and
/// levels is created when posting finds none (a reversal without a row changes nothing); loads,
/// unloads or the initial stock by the causal, with the sign of the mode and of the causal's
/// Segno; the last load and unload dates moved forward; the unload valued at the causal's cost and
/// that unit value written on the line (or handed back through pdValScaricoLire and pdValScarico
/// when piValoriScarico is 1); the movement's supplier as the article's usual one; the numbered
/// progressives. The quantity and values come from pcContesto.ValoriRiga; an initial-stock line
/// keeps the values it replaced in pcContesto.ValoriInizialiPrec. psChiaveProg: a recordset under
/// it is closed, the row's recordset is left open under it. pdVarGiacenza gets the change of the
/// row's stock, piAggMedioCar the direction of the average load cost (1, -1 or 0). Returns 0;
/// errors rise to the caller (the line's retry).
Variant AggiornaArticoliProg(ContestoAggMagazzino &pcContesto, const QString &psMagazzino,
                             bool pbScambiaCarScar, const QString &psModo,
                             GestRecordset &pgRecordset, const QString &psChiaveTes,
                             const QString &psChiaveRighe, const QString &psTipoRiga,
                             const QString &psTabRighe, QString &psChiaveProg,
                             const QString &psChiaveCosti, double &pdVarGiacenza,
                             qint16 &piAggMedioCar, bool pbAggFornAbituale, qint16 piValoriScarico,
                             double &pdValScaricoLire, double &pdValScarico);
