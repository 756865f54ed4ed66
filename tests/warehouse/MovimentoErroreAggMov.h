#pragma once

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/TestDb.h"

#include <QDate>

#include <gtest/gtest.h>

/// Movement 2024/1534 of 10 March 2024, causal "VEN" (absent from MagCausali, so that only the
/// header's own column names it), from "M1" to "M2", list "L1", in "EUR" at 1936.27; its detail
/// line 1 of 1234.5 pieces of "ART-0042" and a level line 1 of 10 pieces. The header is open,
/// joined with its causal, under chiaveTes; lines opens the detail or the level line. Quantities
/// have 3 decimals.
class MovimentoErroreAggMov
{
public:
    MovimentoErroreAggMov()
    {
        tdb.inserisci("MovMagTes", {{"Anno", 2024},
                                    {"NumReg", 1534},
                                    {"DataReg", QDate(2024, 3, 10)},
                                    {"MagCausale", QStringLiteral("VEN")},
                                    {"MagazzinoProv", QStringLiteral("M1")},
                                    {"MagazzinoDest", QStringLiteral("M2")},
                                    {"Listino", QStringLiteral("L1")},
                                    {"Moneta", QStringLiteral("EUR")},
                                    {"Cambio", 1936.27}});
        tdb.inserisci("MovMagDett", {{"Anno", 2024},
                                     {"NumReg", 1534},
                                     {"RigLiv", 1},
                                     {"Articolo", QStringLiteral("ART-0042")},
                                     {"Qta", 1234.5},
                                     {"ValUnitario", 12.5},
                                     {"ValTotale", 15431.25},
                                     {"QtaAggMag", 1234.5},
                                     {"ValLire", 29879083.0},
                                     {"ValEuro", 15431.25}});
        tdb.inserisci("MovMagLiv", {{"Anno", 2024},
                                    {"NumReg", 1534},
                                    {"RigLiv", 1},
                                    {"Livello1", QStringLiteral("XL")},
                                    {"Livello2", QStringLiteral("~ç~")},
                                    {"Qta", 10.0},
                                    {"ValUnitario", 12.5},
                                    {"ValTotale", 125.0},
                                    {"QtaAggMag", 10.0},
                                    {"ValLire", 242034.0},
                                    {"ValEuro", 125.0}});
        Programma().DecimaliQta = 3;
        try {
            Programma().sIdDbAzienda = db.ApriDatabase(tdb.percorso());
            GestDatabase::installa(&db);
            chiaveTes =
                rs.Apri(db, QString(), QString(),
                        QStringLiteral("SELECT MagCausali.*, MovMagTes.* FROM MovMagTes LEFT JOIN "
                                       "MagCausali ON MovMagTes.MagCausale = MagCausali.MagCausale "
                                       "WHERE MovMagTes.Anno = 2024 AND MovMagTes.NumReg = 1534"));
        } catch (const VbError &e) {
            ADD_FAILURE() << e.what();
        }
    }
    ~MovimentoErroreAggMov() { rs.ChiudiTutti(); }

    /// Opens the line of that table ("MovMagDett" or "MovMagLiv", the level line joined with
    /// its detail line) and returns its key.
    QString righe(const QString &tabella)
    {
        const QString sql =
            tabella == QStringLiteral("MovMagDett")
                ? QStringLiteral("SELECT MovMagDett.* FROM MovMagDett WHERE Anno = 2024")
                : QStringLiteral("SELECT MovMagLiv.*, MovMagDett.Articolo FROM MovMagLiv INNER "
                                 "JOIN MovMagDett ON (MovMagLiv.Anno = MovMagDett.Anno AND "
                                 "MovMagLiv.NumReg = MovMagDett.NumReg AND MovMagLiv.RigLiv = "
                                 "MovMagDett.RigLiv) WHERE MovMagLiv.Anno = 2024");
        return rs.Apri(db, QString(), QString(), sql);
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    GestRecordset rs;
    QString chiaveTes;
};
