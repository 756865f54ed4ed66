/*
 * Builds a company database with currencies, VAT, document types, a payment and three agents, then
 * lets each test add an invoice header and lines and run the commission calculation on them. The
 * constructor calls crea first. testata and riga insert rows whose defaults the test can override
 * by field name through unisci. creaProvvigioni opens three recordsets and the invoice lock, then
 * passes their keys to CreaProvvigioni. dett, testa, righe and statoLock read the results back;
 * the recordset set, its keys and the error count and text are shared across these calls.
 */
#pragma once

#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/ConProgramma.h"
#include "support/TestDb.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/StatiLock.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

/// Invoice 2024/15 in euro (2 decimals) of document type "FT" ("NC" is a credit note): goods
/// 1000, document 1220, weight 120, agent "AG1" (calculation "T", paid in the company currency,
/// sub-agent "SUB" at 2 %) at 5 %; agent "AG2" has no sub-agent. The invoice is locked by
/// "MROSSI" as the numbering leaves it (state "1"), and CreaProvvigioni runs on the rows a final
/// run holds: the invoice, its header query and its line query.
class ProvvigioniTest : public sc_test::ConProgramma
{
protected:
    using Campo = sc_test::TestDb::Campo;

    // Uses the default engine; a test can call crea again to rebuild everything on another engine.
    ProvvigioniTest() { crea(sc_test::TestDb::motorePredefinito()); }
    // The body runs before any member is destroyed, so the recordsets close while db and tdb still
    // exist.
    ~ProvvigioniTest() override { rs.ChiudiTutti(); }

    /// A fresh company database on the engine, with the look-up rows and the agents.
    void crea(sc_test::TestDb::Motore motore)
    {
        // Closes the recordsets of an earlier crea before the database they were opened on is
        // replaced.
        rs.ChiudiTutti();
        GestDatabase::installa(nullptr);
        db = std::make_unique<GestDatabase>();
        tdb = std::make_unique<sc_test::TestDb>(sc_test::TestDb::Tipo::Azienda, motore);
        // With no path nothing is opened or inserted, so the company and look-up rows exist only
        // when the test database got a path.
        if (tdb->percorso().isEmpty())
            return;
        // Set before the company opens; this is the user the invoice lock is taken for.
        menu.utente = QStringLiteral("MROSSI");
        apriAzienda(*db, *tdb);
        // Each currency gets the same value for NumDec and NumDecGest and the operator "/", so JPY
        // has 0 decimals while Euro and USD have 2.
        const auto moneta = [&](const char16_t *codice, int decimali) {
            tdb->inserisci("Monete", {{"Moneta", QString::fromUtf16(codice)},
                                      {"NumDec", decimali},
                                      {"NumDecGest", decimali},
                                      {"Operatore", QStringLiteral("/")}});
        };
        moneta(u"Euro", 2);
        moneta(u"USD", 2);
        moneta(u"JPY", 0);
        tdb->inserisci("TabIva", {{"Iva", QStringLiteral("22")},
                                  {"Descrizione", QStringLiteral("Iva 22")},
                                  {"TipoIva", QStringLiteral("0")},
                                  {"Aliquota", 22},
                                  {"ApplBolloEse", QStringLiteral("S")}});
        // Segno gives FT "+" and NC "-"; the header query joins FattDocumenti, so the sign reaches
        // CreaProvvigioni with the header.
        tdb->inserisci("FattDocumenti",
                       {{"FattDocumento", QStringLiteral("FT")}, {"Segno", QStringLiteral("+")}});
        tdb->inserisci("FattDocumenti",
                       {{"FattDocumento", QStringLiteral("NC")}, {"Segno", QStringLiteral("-")}});
        tdb->inserisci("PagTipi", {{"PagTipo", QStringLiteral("RB")}, {"TipoEffetto", 1}});
        tdb->inserisci("Pagamenti", {{"Pagamento", QStringLiteral("RB")},
                                     {"PagTipo", QStringLiteral("RB")},
                                     {"NumScad", 1}});
        // AG1 has sub-agent SUB, calculation type "T", settlement "F", company currency "N" and a
        // table percentage of 9.
        tdb->inserisci("Agenti", {{"Agente", QStringLiteral("AG1")},
                                  {"SubAgente", QStringLiteral("SUB")},
                                  {"TipoCalcolo", QStringLiteral("T")},
                                  {"TipoLiquid", QStringLiteral("F")},
                                  {"Valuta", QStringLiteral("N")},
                                  {"Provv", 9}});
        // SUB has no Valuta and no sub-agent of its own, so the chain stops at one level.
        tdb->inserisci("Agenti", {{"Agente", QStringLiteral("SUB")},
                                  {"TipoCalcolo", QStringLiteral("Q")},
                                  {"TipoLiquid", QStringLiteral("M")},
                                  {"Provv", 2}});
        // AG2 has no sub-agent and no Provv, so the table gives it no percentage.
        tdb->inserisci("Agenti", {{"Agente", QStringLiteral("AG2")},
                                  {"TipoCalcolo", QStringLiteral("L")},
                                  {"TipoLiquid", QStringLiteral("F")},
                                  {"Valuta", QStringLiteral("N")}});
    }

    /// Sets an agent's calculation type and settlement currency.
    void agente(const QString &codice, const QString &tipoCalcolo,
                const QString &valuta = QStringLiteral("N"))
    {
        // Fills %1 with tipoCalcolo, %2 with valuta and %3 with codice; a code with no row leaves
        // the table unchanged.
        tdb->esegui(QStringLiteral("UPDATE Agenti SET TipoCalcolo = '%1', Valuta = '%2' WHERE "
                                   "Agente = '%3'")
                        .arg(tipoCalcolo, valuta, codice));
    }

    /// The invoice header, the given fields replacing the usual ones.
    void testata(const QList<Campo> &altri = {})
    {
        // Each entry of altri replaces the default with the same name, ignoring case, or is
        // appended. For example, {{"Moneta", "USD"}} turns the invoice into a USD one.
        tdb->inserisci("FatTest", unisci({{"Anno", 2024},
                                          {"NumRif", 15},
                                          {"FattDocumento", QStringLiteral("FT")},
                                          {"GruppoCli", QStringLiteral("04")},
                                          {"MastroCli", QStringLiteral("10")},
                                          {"ContoCli", QStringLiteral("0001")},
                                          {"DataDoc", QDate(2024, 3, 15)},
                                          {"PreDoc", QStringLiteral("A")},
                                          {"NumDoc", 7},
                                          {"Listino", QStringLiteral("L1")},
                                          {"Pagamento", QStringLiteral("RB")},
                                          {"Moneta", QStringLiteral("Euro")},
                                          {"Cambio", 1},
                                          {"PrezziIvati", QStringLiteral("N")},
                                          {"Bolli", QStringLiteral("N")},
                                          {"TotMerce", 1000},
                                          {"TotDocum", 1220},
                                          {"Acconto", 30},
                                          {"Peso", 120},
                                          {"TipoProvv", QStringLiteral("S")},
                                          {"TipoProvv2", QStringLiteral("N")},
                                          {"Agente1", QStringLiteral("AG1")},
                                          {"Agente2", QString()},
                                          {"PercProvv1", 5},
                                          {"PercProvv2", 0}},
                                         altri));
    }

    /// An article line of the invoice: quantity 10 at 100, VAT 22, no commission percentage.
    void riga(int rigDet, const QList<Campo> &altri = {})
    {
        // RigLiv equals RigDet, so each line has its own level; ValTotale 1000 matches 10 × 100,
        // and rigDet 3 gives article "ART3".
        tdb->inserisci("FatDett",
                       unisci({{"Anno", 2024},
                               {"NumRif", 15},
                               {"RigLiv", rigDet},
                               {"RigDet", rigDet},
                               {"TipoRiga", QStringLiteral("A")},
                               {"Articolo", QStringLiteral("ART%1").arg(rigDet)},
                               {"Descrizione", QStringLiteral("Articolo %1").arg(rigDet)},
                               {"Qta", 10},
                               {"ValUnitario", 100},
                               {"ValTotale", 1000},
                               {"Iva", QStringLiteral("22")},
                               {"Omaggio", QStringLiteral("N")},
                               {"SoggRitAcc", QStringLiteral("N")},
                               {"FlScontoPag", QStringLiteral("S")},
                               {"GruppoVen", QStringLiteral("60")},
                               {"MastroVen", QStringLiteral("10")},
                               {"ContoVen", QStringLiteral("0001")},
                               {"PercProvv1", 0},
                               {"PercProvv2", 0}},
                              altri));
    }

    /// Opens the run's rows of the invoice and its lock, then writes its commissions.
    void creaProvvigioni()
    {
        GestDatabase &g = *db;
        const QString chiaveDb = g.chiaveAzienda();
        // Closes an earlier run's recordsets so a second call reads the rows as they are now.
        rs.ChiudiTutti();
        chiaveFatTest =
            rs.Apri(g, chiaveDb, QString(),
                    QStringLiteral("Select * from FatTest Where Anno = 2024 And NumRif = 15"));
        // Joins the document type and the currency so the header row also carries the sign and the
        // decimals.
        chiaveTestata = rs.Apri(
            g, chiaveDb, QString(),
            QStringLiteral("Select FatTest.*, FattDocumenti.*, Monete.* from (FatTest left join "
                           "FattDocumenti on FatTest.FattDocumento = FattDocumenti.FattDocumento) "
                           "left join Monete on FatTest.Moneta = Monete.Moneta Where FatTest.Anno "
                           "= 2024 And FatTest.NumRif = 15"));
        // Lines come ordered by RigDet, then by FatLiv.Livello1, and are opened as a snapshot.
        chiaveDett = rs.Apri(
            g, chiaveDb, QString(),
            QStringLiteral(
                "Select FatDett.*, FatLiv.*, Articoli.*, TabIva.* from ((FatDett left join FatLiv "
                "on (FatDett.Anno = FatLiv.Anno) and (FatDett.NumRif = FatLiv.NumRif) and "
                "(FatDett.RigLiv = FatLiv.RigLiv)) left join Articoli on FatDett.Articolo = "
                "Articoli.Articolo) left join TabIva on FatDett.Iva = TabIva.Iva Where "
                "FatDett.Anno = 2024 And FatDett.NumRif = 15 Order by FatDett.RigDet, "
                "FatLiv.Livello1"),
            false, GestRecordset::TipoSnapshot);
        // The lock is taken only on the first call; later calls reuse chiaveLock. If the assertion
        // fails, the function returns and CreaProvvigioni is not called.
        if (chiaveLock.isEmpty()) {
            // gestione starts as "F" and is passed by reference together with the other outputs.
            QString utente, gestione = QStringLiteral("F"), varie, stato;
            ASSERT_EQ(BloccoPreso,
                      BloccaRecord(StatiLock::FatturaNumerata, QStringLiteral("F"), 2024, 15, -1, 0,
                                   chiaveLock, QStringLiteral("La fattura"), utente, gestione,
                                   varie, 0, QString(), 0, 0, 0, stato));
        }
        // Errors arrive in numErrori and errori, and the lock's state can be read afterwards with
        // statoLock.
        AggiornamentiFattura::attivo().CreaProvvigioni(rs, chiaveLock, chiaveFatTest, chiaveTestata,
                                                       chiaveDett, numErrori, errori);
    }

    /// A field of commission row idTest/rigDet (invalid when there is no such row).
    QVariant dett(int idTest, int rigDet, const QString &campo)
    {
        // campo is put into the query as a column name, and idTest and rigDet are formatted as
        // numbers.
        return tdb->valore(QStringLiteral("SELECT %1 FROM FattProvDett WHERE IdTest = %2 AND "
                                          "RigDet = %3")
                               .arg(campo)
                               .arg(idTest)
                               .arg(rigDet));
    }
    /// A field of commission header idTest.
    QVariant testa(int idTest, const QString &campo)
    {
        // Returns an invalid QVariant when header idTest is missing.
        return tdb->valore(
            QStringLiteral("SELECT %1 FROM FattProvTes WHERE IdTest = %2").arg(campo).arg(idTest));
    }
    // Counts the rows of any table, for example "FattProvDett" after a run.
    int righe(const QString &tabella)
    {
        return tdb->valore(QStringLiteral("SELECT count(*) FROM ") + tabella).toInt();
    }
    // Reads the invoice lock's state, which is "1" as the numbering leaves it.
    QString statoLock()
    {
        return tdb
            ->valore(QStringLiteral(
                "SELECT Stato FROM LockGest WHERE Tipo = 'F' AND Anno = 2024 AND NumReg = 15"))
            .toString();
    }

    // Every base entry whose name matches, ignoring case, takes the new value; unmatched entries
    // are appended in order. For example, base {Moneta=Euro} with altri {moneta=USD, Sconto=5}
    // gives {Moneta=USD, Sconto=5}.
    static QList<Campo> unisci(QList<Campo> base, const QList<Campo> &altri)
    {
        for (const Campo &campo : altri) {
            bool sostituito = false;
            for (Campo &b : base) {
                // The inner loop does not stop at the first match, so duplicate names in base are
                // all replaced.
                if (b.nome.compare(campo.nome, Qt::CaseInsensitive) == 0) {
                    b.valore = campo.valore;
                    sostituito = true;
                }
            }
            if (!sostituito)
                base.append(campo);
        }
        return base;
    }

    // Members are destroyed in reverse order, so rs goes before db and db before tdb.
    std::unique_ptr<sc_test::TestDb> tdb;
    std::unique_ptr<GestDatabase> db;
    GestRecordset rs;
    QString chiaveFatTest;
    QString chiaveTestata;
    QString chiaveDett;
    // Kept across creaProvvigioni calls so the same lock serves every run.
    QString chiaveLock;
    // Starts at 0 and is passed to CreaProvvigioni together with errori.
    qint32 numErrori = 0;
    QString errori;
};
