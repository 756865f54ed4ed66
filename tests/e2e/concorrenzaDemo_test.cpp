// Two users run the final extraction of the same invoices at once, each from a menu stand-in of
// their own on one company: the second's settings name the first's company database and hub
// folder. Questions take their default answer (an invoice or a movement in use is tried again a
// bounded number of times, then left to the other run). Afterwards every invoice is complete
// once, with one record and one document, and the reliability check holds.
#include "aziendaPostgres.h"
#include "e2e/CorsaProgramma.h"
#include "e2e/StampaDemo.h"
#include "suite/ini/profile.h"
#include "support/ControlloAffidabilita.h"
#include "support/ControlloGiacenze.h"
#include "support/SchemaFatturaPA.h"
#include "support/TestDb.h"
#include "support/connessioneProva.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString FinestraConcorrenza = u"frmScaFat"_s;

QJsonObject azioneConcorrenza(const QString &tipo, const QString &controllo = QString(),
                              int indice = -1,
                              const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
{
    return CorsaProgramma::azione(FinestraConcorrenza, tipo, controllo, indice, valore);
}

/// The final run of every unprinted invoice at the end of March, the customers' and the
/// supplier's self-billing one ("optTipoFattura" 2: every kind of account), its documents left in
/// the hub folder (loading deferred); the window closes once the run is over.
QList<QJsonObject> estrazioneDifferita()
{
    return {azioneConcorrenza(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azioneConcorrenza(u"opzione"_s, u"optTipoFattura"_s, 2),
            azioneConcorrenza(u"opzione"_s, u"OptTipoSta"_s, 1),
            azioneConcorrenza(u"opzione"_s, u"OptCarHub"_s, 1),
            azioneConcorrenza(u"clic"_s, u"ComEstrai"_s),
            azioneConcorrenza(u"chiudi"_s)};
}

/// The same run with the documents loaded on the hub at once: each user's stand-in hands them
/// over when the run ends, the two hand-overs of the company maybe at the same time. The window
/// closes once the hub's outcome is in, or once the run has ended (or an error stopped it) with no
/// document of its own (the other user took every invoice first) and none marked waiting: such a
/// run asks for no hand-over (one that finds the other user's documents still marked asks for
/// them, and waits for the outcome).
QList<QJsonObject> estrazioneConInvio()
{
    QJsonObject esito = azioneConcorrenza(
        u"attendi"_s, QString(), -1,
        QJsonArray{u"Inviate "_s, u"File xml non generato"_s, u"nessun file xml generato"_s});
    esito.insert(u"limiteMs"_s, sc_test::AffidabilitaLunga() ? 3600000 : 120000);
    return {azioneConcorrenza(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azioneConcorrenza(u"opzione"_s, u"optTipoFattura"_s, 2),
            azioneConcorrenza(u"opzione"_s, u"OptTipoSta"_s, 1),
            azioneConcorrenza(u"opzione"_s, u"OptCarHub"_s, 0),
            azioneConcorrenza(u"clic"_s, u"ComEstrai"_s),
            esito,
            azioneConcorrenza(u"chiudi"_s)};
}

/// The invoices ("year/number") that a user's extraction log names, one line each.
QStringList registroEstrazione(const CorsaProgramma &corsa)
{
    QStringList fatture;
    QDirIterator voci(corsa.percorso(QString()), {u"LogXml_2026-03-31.txt"_s}, QDir::Files,
                      QDirIterator::Subdirectories);
    const QRegularExpression fattura(u"^Fattura anno (\\d+) n\\. rif\\. (\\d+) "_s);
    while (voci.hasNext()) {
        QFile f(voci.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString &riga : QString::fromUtf8(f.readAll()).split(u"\r\n"_s)) {
            const QRegularExpressionMatch m = fattura.match(riga);
            if (m.hasMatch())
                fatture << m.captured(1) + u'/' + m.captured(2);
        }
    }
    return fatture;
}

/// The rows of a query on a SQLite company database, each row its values joined by "|".
QStringList righeAzienda(const QString &file, const QString &sql)
{
    QString errore;
    const QStringList righe = CorsaProgramma::righeFile(file, sql, &errore);
    if (!errore.isEmpty())
        ADD_FAILURE() << sql.toStdString() << ": " << errore.toStdString();
    return righe;
}

class ConcorrenzaDemo : public testing::Test
{
protected:
    /// The first user's company with that many invoices to extract (the long run's 1000 at
    /// the least), used by the second user too.
    void preparaAziende(int numeroFatture)
    {
        ASSERT_TRUE(primo.valida());
        ASSERT_TRUE(secondo.valida());
        const CorsaProgramma::Esito demo = primo.esegui(
            QStringLiteral(SC_DEMO),
            {u"--crea"_s, primo.demo(), u"--fatture"_s,
             QString::number(sc_test::AffidabilitaLunga() ? std::max(1000, numeroFatture)
                                                          : numeroFatture),
             u"--righe"_s, u"3"_s},
            600000);
        ASSERT_TRUE(demo.finito && demo.codice == 0) << demo.uscita.toStdString();
        QString errore;
        ASSERT_TRUE(secondo.creaDemo(&errore)) << errore.toStdString();
        // The second user works on the first's company and its hub folder.
        ASSERT_TRUE(CorsaProgramma::riscriviIni(
            secondo.demo() + u"/menu.ini"_s, {{u"Utente"_s, u"secondo"_s},
                                              {u"Login"_s, u"secondo"_s},
                                              {u"CartellaHub"_s, primo.uscita()},
                                              {u"NomeDBAzie"_s, primo.demo() + u"/azienda.db"_s}}));
        ASSERT_EQ(QStringList(), sc_test::ControlloGiacenze(azienda(), true));
    }

    QString azienda() const { return primo.demo() + u"/azienda.db"_s; }

    /// Both users' stand-ins name the company database nomeDb, an ODBC text with its
    /// credentials: it goes among their secrets (the stand-in ignores credentials in its
    /// settings).
    void usaDatabaseOdbc(const QString &nomeDb)
    {
        for (CorsaProgramma *corsa : {&primo, &secondo}) {
            ASSERT_TRUE(CorsaProgramma::riscriviIni(corsa->demo() + u"/menu.ini"_s,
                                                    {{u"NomeDBAzie"_s, QString()}}));
            QFile segreti(corsa->demo() + u"/segreti.ini"_s);
            ASSERT_TRUE(segreti.open(QIODevice::Append));
            segreti.write((u"\nNomeDBAzie="_s + nomeDb + u'\n').toUtf8());
        }
    }

    /// The invoices that wait for the final run.
    QStringList daEstrarre()
    {
        return righeAzienda(azienda(), u"SELECT Anno || '/' || NumRif FROM FatTest WHERE "
                                       "COALESCE(Stato, '') = '' ORDER BY Anno, NumRif"_s);
    }

    /// Runs both users' stand-ins with the actions at once, until both end.
    void corriInsieme(const QList<QJsonObject> &azioni)
    {
        const int limiteMs = sc_test::AffidabilitaLunga() ? 3600000 : 900000;
        const std::unique_ptr<QProcess> uno = avvia(primo, azioni);
        const std::unique_ptr<QProcess> due = avvia(secondo, azioni);
        ASSERT_TRUE(uno->waitForStarted(limiteMs));
        ASSERT_TRUE(due->waitForStarted(limiteMs));
        attendi(*uno, primo, limiteMs);
        attendi(*due, secondo, limiteMs);
        if (dopoLeCorse)
            dopoLeCorse();
    }

    /// The hub state and the document's name (in lower case) of each invoice, after checking
    /// that each has one record and that no two name the same document.
    QStringList documentiRegistrati(const QString &fileAzienda, const QStringList &fatture,
                                    const QString &statoAtteso)
    {
        const QStringList registrati = righeAzienda(
            fileAzienda,
            u"SELECT t.Anno || '/' || t.NumRif || '|' || COALESCE(e.FEHubInvio, '') || '|' || "
            "COALESCE(e.FEFileXML, '') FROM FatTest t LEFT JOIN FatTestFE e ON e.Anno = t.Anno "
            "AND e.NumRif = t.NumRif WHERE t.Anno || '/' || t.NumRif IN ('"_s
                + fatture.join(u"', '"_s) + u"') ORDER BY t.Anno, t.NumRif"_s);
        EXPECT_EQ(fatture.size(), registrati.size());
        QStringList nomi;
        for (const QString &riga : registrati) {
            EXPECT_EQ(statoAtteso, riga.section(u'|', 1, 1)) << riga.toStdString();
            nomi << riga.section(u'|', 2).toLower();
        }
        nomi.sort();
        EXPECT_EQ(qsizetype(fatture.size()), QSet<QString>(nomi.begin(), nomi.end()).size());
        return nomi;
    }

    /// The ".hub" documents of a folder, their names in lower case, in order.
    static QStringList documentiIn(const QString &cartella)
    {
        QStringList file = QDir(cartella).entryList({u"*.hub"_s}, QDir::Files, QDir::Name);
        for (QString &nome : file)
            nome = nome.toLower();
        file.sort();
        return file;
    }

    /// Each run's extraction log names the invoices it extracted: together, each once.
    void ciascunaEstrattaUnaVolta(QStringList attese)
    {
        QStringList estratte;
        for (CorsaProgramma *corsa : {&primo, &secondo})
            estratte << registroEstrazione(*corsa);
        estratte.sort();
        attese.sort();
        EXPECT_EQ(attese, estratte);
    }

    /// Runs both users' final extractions at once, then checks the company (a SQLite file) and
    /// the hub folder: the reliability check's end state, one record and one document for each
    /// invoice that waited, each extracted by one run only.
    void estraiInsiemeEControlla(const QString &fileAzienda)
    {
        const QStringList fatture = daEstrarre();
        ASSERT_GE(fatture.size(), sc_test::AffidabilitaLunga() ? 1000 : 200);

        corriInsieme(estrazioneDifferita());

        EXPECT_EQ(QStringList(),
                  sc_test::ControlloAffidabilita({fileAzienda, primo.uscita(), nullptr},
                                                 sc_test::FaseAffidabilita::Finale));
        // One record and one document each: no document of another name, none twice.
        EXPECT_EQ(documentiRegistrati(fileAzienda, fatture, u"A"_s), documentiIn(primo.uscita()));
        ciascunaEstrattaUnaVolta(fatture);

        // Neither run met an error of posting; what they met of each other is only an invoice
        // in use, skipped or found printed.
        for (CorsaProgramma *corsa : {&primo, &secondo})
            for (const CorsaProgramma::Messaggio &m : corsa->messaggi())
                EXPECT_NE(u"ErroreAggMov"_s, m.tipo) << m.testo.toStdString();
    }

    /// Starts a user's stand-in with the extraction window; its output goes to a file of its
    /// sandbox, so that neither run waits on a full pipe while the test waits on the other.
    static std::unique_ptr<QProcess> avvia(CorsaProgramma &corsa, const QList<QJsonObject> &azioni,
                                           const QString &finestra = FinestraConcorrenza)
    {
        corsa.impostaAzioni(azioni);
        auto processo = std::make_unique<QProcess>();
        processo->setProcessEnvironment(corsa.ambiente());
        processo->setWorkingDirectory(corsa.percorso(QString()));
        processo->setProcessChannelMode(QProcess::MergedChannels);
        processo->setStandardOutputFile(corsa.percorso(u"uscita.txt"_s));
        processo->start(QStringLiteral(SC_MENU_STANDIN), corsa.argomentiFinestra(finestra));
        return processo;
    }

    static void attendi(QProcess &processo, CorsaProgramma &corsa, int limiteMs)
    {
        const bool finito = processo.waitForFinished(limiteMs);
        if (!finito) {
            processo.kill();
            processo.waitForFinished(5000);
        }
        QFile f(corsa.percorso(u"uscita.txt"_s));
        QByteArray uscita = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
            uscita += '\n' + m.tipo.toUtf8() + ": " + m.testo.toUtf8();
        EXPECT_TRUE(finito) << uscita.toStdString();
        EXPECT_EQ(QProcess::NormalExit, processo.exitStatus()) << uscita.toStdString();
        EXPECT_EQ(0, processo.exitCode()) << uscita.toStdString();
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    }

    CorsaProgramma primo;
    CorsaProgramma secondo;
    /// Run after both runs, before the checks (the PostgreSQL test copies the company back).
    std::function<void()> dopoLeCorse;
};

TEST_F(ConcorrenzaDemo, TwoUsersFinalRunsAtOnceLeaveEachInvoiceOnceWithItsDocument)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    ASSERT_NO_FATAL_FAILURE(preparaAziende(200));
    estraiInsiemeEControlla(azienda());
}

// Both users load the hub at once: the two hand-overs of the company may meet over the same
// documents. Each document reaches the one outbox once, and its record says it was sent, whichever
// hand-over moved it. A few invoices are enough for the runs to meet.
TEST_F(ConcorrenzaDemo, TwoUsersLoadingTheHubAtOnceRecordEachDocumentSentOnce)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    ASSERT_NO_FATAL_FAILURE(preparaAziende(40));
    const QString uscitaHub = primo.demo() + u"/hub-uscita"_s;
    ASSERT_TRUE(CorsaProgramma::riscriviIni(secondo.demo() + u"/menu.ini"_s,
                                            {{u"CartellaUscitaHub"_s, uscitaHub}}));
    const QStringList fatture = daEstrarre();
    ASSERT_GE(fatture.size(), sc_test::AffidabilitaLunga() ? 1000 : 40);

    corriInsieme(estrazioneConInvio());

    EXPECT_EQ(QStringList(), sc_test::ControlloAffidabilita({azienda(), primo.uscita(), nullptr},
                                                            sc_test::FaseAffidabilita::Finale));
    EXPECT_EQ(documentiRegistrati(azienda(), fatture, u"I"_s), documentiIn(uscitaHub));
    EXPECT_EQ(QStringList(), documentiIn(primo.uscita()));
    ciascunaEstrattaUnaVolta(fatture);
    // Neither user is told of a document not sent nor of a failed hand-over (each run's own
    // list names the invoices the other user took first: that is the runs', not the hub's).
    for (CorsaProgramma *corsa : {&primo, &secondo})
        for (const CorsaProgramma::Messaggio &m : corsa->messaggi())
            EXPECT_FALSE(m.testo.contains(u"non inviate"_s)
                         || m.testo.contains(u"Errore nell'invio delle fatture"_s))
                << m.testo.toStdString();
}

// One user pre-prints the invoices while another prints them for good, both to PDF in one folder
// with the automatic names: the pre-print names its PDFs with the numbers the final print is
// giving, yet every invoice the final print printed keeps its whole PDF.
TEST_F(ConcorrenzaDemo, APrePrintBesideAFinalPrintLeavesEveryFinalInvoiceWithItsPdf)
{
    ASSERT_NO_FATAL_FAILURE(preparaAziende(40));
    const QString finestra = u"FrmQuibelDir"_s;
    const QString cartellaPdf = primo.demo() + u"/pdf"_s;
    const QString sezione = u"StampaFatture"_s + finestra;
    const QList<std::pair<QString, QString>> stampaPdf{
        {u"StaVid"_s, u"0"_s}, {u"NomeStampante"_s, u"PDFCreator"_s}, {u"PdfNomeAutom"_s, u"S"_s}};
    for (CorsaProgramma *corsa : {&primo, &secondo}) {
        const QString teldox = corsa->demo() + u"/teldox.ini"_s;
        ASSERT_TRUE(CorsaProgramma::riscriviIni(teldox, {{u"DirPdf"_s, cartellaPdf}}));
        for (const auto &[chiave, valore] : stampaPdf)
            ASSERT_TRUE(ini::writeString(teldox, sezione, chiave, valore));
    }
    const QStringList fatture = righeAzienda(
        azienda(), u"SELECT Anno || '/' || NumRif FROM FatTest WHERE COALESCE(Stato, '') = '' "
                   "AND FattAccomp = 'N' AND Tipo = '3' ORDER BY Anno, NumRif"_s);
    ASSERT_GE(fatture.size(), 40);
    // The window prints the customers' direct invoices only, as it opens: the accompanying and
    // deferred ones are left for their own windows, the supplier's self-billing one for a run of
    // the suppliers', still to be completed.
    QStringList altre;
    for (const QString &fattura : righeAzienda(
             azienda(), u"SELECT Anno || '/' || NumRif FROM FatTest WHERE COALESCE(Stato, '') "
                        "<> 'S' AND (COALESCE(FattAccomp, '') <> 'N' OR Tipo <> '3') ORDER BY "
                        "Anno, NumRif"_s))
        altre << u"fattura "_s + fattura + u" non completata"_s;

    const int limiteMs = sc_test::AffidabilitaLunga() ? 3600000 : 900000;
    const std::unique_ptr<QProcess> finale =
        avvia(primo, StampaDemo::stampaEChiudi(finestra, 1), finestra);
    const std::unique_ptr<QProcess> prestampa =
        avvia(secondo, StampaDemo::stampaEChiudi(finestra, 0), finestra);
    ASSERT_TRUE(finale->waitForStarted(limiteMs));
    ASSERT_TRUE(prestampa->waitForStarted(limiteMs));
    attendi(*finale, primo, limiteMs);
    attendi(*prestampa, secondo, limiteMs);

    sc_test::AziendaAffidabilita controllo{azienda(), primo.uscita(), nullptr};
    controllo.cartellaPdf = cartellaPdf;
    controllo.inizioNomePdf = [](qint64 numDoc, const QString &preDoc) {
        return u"Fattura_%1_%2_"_s.arg(numDoc).arg(preDoc.toUpper());
    };
    controllo.fatturePdf = fatture;
    EXPECT_EQ(altre, sc_test::ControlloAffidabilita(controllo, sc_test::FaseAffidabilita::Finale));
    EXPECT_EQ(QStringList(), righeAzienda(azienda(), u"SELECT Anno || '/' || NumRif FROM FatTest "
                                                     "WHERE COALESCE(Stato, '') = '' AND "
                                                     "FattAccomp = 'N' AND Tipo = '3'"_s));
    // The pre-print wrote its PDFs too, each marked as a pre-print's.
    EXPECT_FALSE(QDir(cartellaPdf).entryList({u"Prestampa_Fattura_*.pdf"_s}).isEmpty());
    for (const CorsaProgramma::Messaggio &m : primo.messaggi())
        EXPECT_FALSE(m.testo.contains(u"Stampa non consegnata"_s)) << m.testo.toStdString();
}

TEST_F(ConcorrenzaDemo, OnPostgresqlTooBothUsersNamingOneSchema)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    ASSERT_NO_FATAL_FAILURE(preparaAziende(200));
    sc_test::TestDb postgres(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Postgres);
    if (postgres.percorso().isEmpty())
        return; // skipped with the reason
    ASSERT_EQ(QString(),
              sc_test::conConnessione(u"QSQLITE"_s, azienda(), [&](QSqlDatabase &sqlite) {
                  ASSERT_EQ(QString(), copiaRigheAzienda(sqlite, postgres.database(), true));
              }));
    ASSERT_FALSE(HasFatalFailure());
    usaDatabaseOdbc(postgres.percorso());
    // The checks read a SQLite copy of what the runs left on the server.
    sc_test::TestDb copia(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Sqlite);
    dopoLeCorse = [&] {
        ASSERT_EQ(QString(), copiaRigheAzienda(postgres.database(), copia.database(), false));
    };

    estraiInsiemeEControlla(copia.percorso());
}

} // namespace
