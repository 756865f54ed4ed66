/*
 * Builds the print engine Zorna for tests: ZornaRun exposes protected members with using
 * declarations and overrides the factories and hooks of a run, so jobs, the print-module engine
 * and each copy are recorded instead of printed. Each job from NuovoLavoro starts with
 * valoriLavoro, each recording module engine with risposte, and registro gathers the hooks' calls
 * in the order the run makes them. ZornaAvvio, the gtest fixture, fills the menu for the year
 * 2024, loads the registry data, opens the company database and points the engine at its print
 * options. Tests add invoices with fattura and call apri before asking for names or e-mail data.
 */
#pragma once

#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/AnagraficheFattura.h"
#include "support/ConProgramma.h"
#include "support/FakeFinestreStampa.h"
#include "support/FakeMotoreModuli.h"
#include "support/FakeOpzioniStampa.h"
#include "support/LavoroStampaRegistra.h"
#include "support/TestDb.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

/// The print engine with recording stand-ins for the job, the print-module engine, the job's
/// set-up, the copies handed to the printer and the printing of a copy.
class ZornaRun : public Zorna
{
public:
    using Zorna::AggDataInvioEmail;
    using Zorna::AggiornaDopoStampa;
    using Zorna::mbAutofattura;
    using Zorna::mbEmailInvia;
    using Zorna::mbEmailPreparata;
    using Zorna::mbMovMagazzino;
    using Zorna::mbRiepilogativa;
    using Zorna::mbSplitPayment;
    using Zorna::mbStampaOk;
    using Zorna::mbTipoDocIntegr;
    using Zorna::mdTotAttr;
    using Zorna::mgRecordset;
    using Zorna::mgStampa;
    using Zorna::miAnnoEmail;
    using Zorna::miAnnoEmailPrep;
    using Zorna::miLimiteDocFineMs;
    using Zorna::miPagina;
    using Zorna::miSezTotAttr;
    using Zorna::miStDescAttr;
    using Zorna::mlNumRifEmail;
    using Zorna::mlNumRifEmailPrep;
    using Zorna::msCampiStAggDec;
    using Zorna::msDirPdf;
    using Zorna::msEmailNumDoc;
    using Zorna::msLockFattura;
    using Zorna::msMatrCausaliRientro;
    using Zorna::msPreDoc;
    using Zorna::msRsDettaglio;
    using Zorna::msRsMovimento;
    using Zorna::msTabNo;
    using Zorna::mtDataEmailPrep;
    using Zorna::mtDataStampaRun;
    using Zorna::NomePdfFattura;
    using Zorna::UltNumPreStampa;

    // Test access to the selection key that apri opened.
    QString msRsSelezioneProva() const { return msRsSelezione; }

    /// Opens the selection on one invoice and its header query, as the run has them.
    void apri(int numRif)
    {
        // Every open recordset is closed first, so reopening on another invoice leaves no earlier
        // key behind.
        GestRecordset &rs = mgRecordset();
        rs.ChiudiTutti();
        // The run's joined selection query, narrowed to one NumRif.
        msRsSelezione = rs.Apri(
            gestoreDb(), chiaveDbAzienda(), QString(),
            QStringLiteral("SELECT FatTest.* FROM FatTest left join PianoConti on "
                           "PianoConti.Gruppo = FatTest.GruppoCli and PianoConti.Mastro = "
                           "FatTest.MastroCli and PianoConti.Conto = FatTest.ContoCli WHERE "
                           "FatTest.NumRif = ")
                + QString::number(numRif),
            false, GestRecordset::TipoDynaset);
        // The header and line queries are built after the selection is open, header first, each
        // reusing the same sql string.
        QString sql;
        PrepSqlTestata(sql);
        msRsTestata = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false,
                              GestRecordset::TipoSnapshot);
        PrepSqlDettaglio(sql);
        msRsDettaglio = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false,
                                GestRecordset::TipoDynaset);
        // Prefix, year and NumRif are read from the selected row for the PDF name and the e-mail
        // code.
        msPreDoc = valoreSelezione(QStringLiteral("PreDoc")).toText();
        miAnnoEmail = valoreSelezione(QStringLiteral("Anno")).toInt();
        mlNumRifEmail = valoreSelezione(QStringLiteral("NumRif")).toLong();
    }

    // The hooks' calls in order: Lavoro, Parametri n, Copie n, Copia NumRif, InvioEmail address.
    QStringList registro;
    FakeProgressoStampa progresso;
    FakeAnteprimaStampa anteprima;
    QList<std::shared_ptr<LavoroStampaRegistra>> lavori;
    std::shared_ptr<FakeMotoreModuli> moduli; ///< kept after the run releases it
    // Answers copied into each recording module engine when it is made; later edits reach only
    // engines made after them.
    QHash<QString, Variant> risposte;
    /// When set, the run's print-module engine instead of the recording one.
    std::shared_ptr<MotoreModuliBase> motoreProprio;
    /// The copies go through the real printing of a copy (StampaDoc).
    bool copiaVera = false;
    QHash<QString, Variant> valoriLavoro; ///< named values each new job starts with (folded)
    bool copieAllaStampante = false;
    /// Plays the printing of a copy; by default a complete copy.
    std::function<void(bool &)> copia;
    /// Called after the flags of each invoice are set (the copies are asked right after).
    std::function<void(ZornaRun &)> dopoFlag;

    std::shared_ptr<LavoroStampa> NuovoLavoro() override
    {
        // Each job keeps its own copy of valoriLavoro, taken when it is made.
        lavori.append(std::make_shared<LavoroStampaRegistra>());
        lavori.last()->valori = valoriLavoro;
        return lavori.last();
    }
    std::shared_ptr<MotoreModuliBase> NuovoMotoreModuli() override
    {
        // motoreProprio is returned on every call; otherwise a fresh recording engine replaces
        // moduli each time.
        if (motoreProprio)
            return motoreProprio;
        moduli = std::make_shared<FakeMotoreModuli>();
        moduli->risposte = risposte;
        return moduli;
    }
    void InizializzaLavoro() override
    {
        registro << QStringLiteral("Lavoro");
        // Attaches the fake progress and preview windows to the job the run made.
        mgStampa->FormProgresso(&progresso);
        mgStampa->FormAnteprima(&anteprima);
    }
    void ParametriLavoro(int piModo) override
    {
        registro << QStringLiteral("Parametri %1").arg(piModo);
    }
    void ImpostaCopieFattura(qint16 &piCopie) override
    {
        // dopoFlag runs before the count is recorded, so it sees the invoice's flags already set.
        if (dopoFlag)
            dopoFlag(*this);
        registro << QStringLiteral("Copie %1").arg(piCopie);
        // Forces one copy, whatever count the run asked for.
        if (copieAllaStampante)
            piCopie = 1;
    }
    void StampaCopia(bool &pbOk) override
    {
        // Order of precedence: the real printing, then the test's copia, then a complete copy that
        // sets mbStampato.
        registro << QStringLiteral("Copia ") + valoreSelezione(QStringLiteral("NumRif")).toText();
        if (copiaVera) {
            Zorna::StampaCopia(pbOk);
            return;
        }
        if (copia) {
            copia(pbOk);
            return;
        }
        mbStampato = true;
        pbOk = true;
    }
    void ImpostaInvioEmailFattura(const QString &psEmailTo) override
    {
        registro << QStringLiteral("InvioEmail ") + psEmailTo;
    }
    // Only the Copia entries, one per copy in order.
    QStringList copie() const { return registro.filter(QStringLiteral("Copia ")); }
};

class ZornaAvvio : public sc_test::ConProgramma
{
protected:
    ZornaAvvio()
    {
        // The menu gives the current year 2024, its accounting period and no previous year open.
        menu.utente = QStringLiteral("MROSSI");
        menu.impostaValore(QStringLiteral("CoGe.AnnoCorr"), QStringLiteral("2024"));
        menu.impostaValore(QStringLiteral("CoGe.DataInizCont"), QStringLiteral("01/01/2024"));
        menu.impostaValore(QStringLiteral("CoGe.DataFineCont"), QStringLiteral("31/12/2024"));
        menu.impostaValore(QStringLiteral("CoGe.ApertoPrec"), QStringLiteral("N"));
        menu.impostaValore(QStringLiteral("Mag.GesTaglie"), QStringLiteral("N"));
        // Registry data go in before the company is opened.
        sc_test::inserisciAnagraficheFattura(tdb);
        apriAzienda(db, tdb);
        // The ini file lives in the temporary folder, so ini() writes only there.
        percorsiIni().principale = cartella.filePath(QStringLiteral("prova.ini"));
        // opzioni is declared before motore, so it outlives the pointer the engine keeps.
        motore.ogOpzSta = &opzioni;
        opzioni.modello = QStringLiteral("MOD1");
        motore.otDataStampa = vb::DateSerial(2024, 6, 30);
        // Pre-print by default; tests switch to type 1 or 2.
        motore.oiTipoSta = 0;
        // Each recording module engine answers sotagg with 20.
        motore.risposte.insert(QStringLiteral("sotagg"), Variant(qint16(20)));
        motore.osOrdStaDettBy(QStringLiteral("§dett§.RigDet"));
    }

    /// An invoice with one article line.
    void fattura(int numRif, const QList<sc_test::TestDb::Campo> &altri = {})
    {
        sc_test::inserisciFattura(tdb, numRif, altri);
        sc_test::inserisciRigaFattura(tdb, numRif, 1, {});
    }

    void ini(const QByteArray &testo)
    {
        QFile f(percorsiIni().principale);
        // A failed ASSERT here leaves only this helper, and the test body goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
    }

    QStringList testi() const { return messaggi.testi(); }

    // Declared first, so it exists before the constructor body builds the ini path in it.
    QTemporaryDir cartella;
    sc_test::TestDb tdb{sc_test::TestDb::Tipo::Azienda};
    GestDatabase db;
    FakeOpzioniStampa opzioni;
    ZornaRun motore;
};
