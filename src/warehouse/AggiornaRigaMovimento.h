#pragma once

#include "runtime/Variant.h"

#include <QString>

class GestRecordset;
struct ContestoAggMagazzino;

/// Carries one posted (mode "A") or reversed ("D") movement line, the current row under
/// psChiaveRighe (a detail line for psTipoRiga "D", else a level line), into the article's
/// records. Nothing for an article not kept in stock (Articoli.ArtMag other than "S"; an empty
/// one is kept), a causal of kind "O" or "D", or a detail line of an article with levels (its
/// level lines carry the stock). Otherwise it sets pcContesto.ValoriRiga from the line (read from
/// the scratch tables when posting unless pbTabReale, else from the movement's own), opens the
/// article's cost row of the year and calls, in this order and as the causal asks: the
/// progressives of the source and of the destination warehouse (pbAggProgressivi), the costs
/// (pbAggCosti) and, when posting a purchase and supplier articles are managed, the supplier
/// data; pbAggFornAbituale, piValoriScarico, pdValScaricoLire and pdValScarico go to the
/// progressives. pdTotaleSpese, psRipartSpesePercVal: the base and the setting of the expenses'
/// spreading, cleared when pcContesto.NonRipartireSpese. Returns 0, or the first non-zero result
/// of an update, which skips the later ones. Errors rise to the caller (the line's retry), among
/// them ErrCambioMancante for a unit value in a currency without a rate; the recordsets of the
/// line are closed in every case.
Variant AggiornaRigaMovimento(ContestoAggMagazzino &pcContesto, const QString &psModo,
                              bool pbTabReale, GestRecordset &pgRecordset,
                              const QString &psChiaveTes, const QString &psChiaveRighe,
                              const QString &psTipoRiga, bool pbAggFornAbituale,
                              qint16 piValoriScarico, double &pdValScaricoLire,
                              double &pdValScarico, bool pbAggProgressivi, bool pbAggCosti,
                              double &pdTotaleSpese, QString &psRipartSpesePercVal);
