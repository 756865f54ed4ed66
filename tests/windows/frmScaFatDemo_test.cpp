// The e-invoice window's extraction on the demo company, with the messages logged; on a server
// stopped in the middle of a final run, and started again.
#include "AziendaDemo.h"
#include "common/PercorsiIni.h"
#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "einvoice/ScaFat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/decode/TeldoxAiutoDecod.h"
#include "suite/ini/IniFile.h"
#include "suite/messages/LogMessageService.h"
#include "suite/util/Percorsi.h"
#include "support/AziendaDemoFixture.h"
#include "support/ServerPostgresProva.h"
#include "support/TestDb.h"
#include "support/attesa.h"
#include "ui_common/FinestreFixture.h"
#include "windows/frmScaFat.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

/// The server that the commit hook stops at the commit numbered g_fermaAl.
ServerPostgresProva *g_serverDaFermare = nullptr;
int g_commit = 0;
int g_fermaAl = 0;

void fermaAlCommit()
{
    if (++g_commit == g_fermaAl && g_serverDaFermare)
        g_serverDaFermare->Ferma();
}

class frmScaFatDemoTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        ASSERT_EQ(AziendaDemo::Esito::Creata, AziendaDemo::crea(cartella.path(), false));
        const ini::IniFile file = ini::IniFile::load(cartella.filePath(u"menu.ini"_s));
        for (const QString &nome : file.keyNames(u"Valori"_s))
            menu.impostaValore(nome, file.rawValue(u"Valori"_s, nome).value_or(QString()));
        menu.utente = u"demo"_s;
        Programma().NomeDbAzienda = cartella.filePath(u"azienda.db"_s);
        Programma().sIdDbAzienda = db.ApriDatabase(Programma().NomeDbAzienda);
        GestDatabase::installa(&db);
        Programma().ogTeldoxAiuto = &libreria;
        Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2026, 3, 31));
        percorsiIni() = PercorsiIni{cartella.filePath(u"teldox.ini"_s), QString()};
        qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8());
        qputenv("SC_DRIVE_ROOT", cartella.filePath(u"unita"_s).toUtf8());
    }
    void TearDown() override
    {
        FinestreTest::TearDown();
        GestDatabase::installa(nullptr);
        percorsiIni() = PercorsiIni{};
        qunsetenv("SC_OUTPUT_DIR");
        qunsetenv("SC_DRIVE_ROOT");
        qunsetenv(LogMessageService::VariabileAmbiente);
    }
    /// The demo company made on the private server, as TestDb makes it on the test server, and
    /// opened as the program's company with the connect text's further keys. Null when it could
    /// not be made.
    std::unique_ptr<sc_test::TestDb> aziendaSulServer(const ServerPostgresProva &server,
                                                      const QString &chiavi = QString())
    {
        const QByteArray dsn = qgetenv("SC_TEST_PG_DSN");
        qputenv("SC_TEST_PG_DSN", server.Connessione().toUtf8());
        auto pg = std::make_unique<sc_test::TestDb>(sc_test::TestDb::Tipo::Azienda,
                                                    sc_test::TestDb::Motore::Postgres);
        qputenv("SC_TEST_PG_DSN", dsn);
        return usaAzienda(std::move(pg), chiavi);
    }
    /// The demo company made by TestDb on the engine (PostgreSQL: the test server,
    /// SC_TEST_PG_DSN) and opened as the program's company. Null when it could not be made.
    std::unique_ptr<sc_test::TestDb> aziendaSu(sc_test::TestDb::Motore motore)
    {
        return usaAzienda(std::make_unique<sc_test::TestDb>(sc_test::TestDb::Tipo::Azienda, motore),
                          QString());
    }
    /// The demo's rows loaded into tdb, a company database made from the schema, which then is
    /// the program's company, opened with the connect text's further keys. Null when tdb could
    /// not be made.
    std::unique_ptr<sc_test::TestDb> usaAzienda(std::unique_ptr<sc_test::TestDb> tdb,
                                                const QString &chiavi)
    {
        if (tdb->percorso().isEmpty())
            return nullptr;
        sc_test::CaricaDatiDemo(*tdb);
        db.ChiudiDatabase(Programma().sIdDbAzienda);
        Programma().NomeDbAzienda = tdb->percorso() + chiavi;
        Programma().sIdDbAzienda = db.ApriDatabase(Programma().NomeDbAzienda);
        db.impostaChiaveAzienda(Programma().sIdDbAzienda);
        return tdb;
    }
    /// What the click after a run stopped by its server leaves (dopo: the messages it gave): the
    /// run completed and asked the hub, the connection is back, no lock is left and the demo's 18
    /// documents are marked and written. Read on the program's connection, opened again (the
    /// fixture's own went with the server).
    void controllaRipresa(const QStringList &dopo)
    {
        EXPECT_TRUE(dopo.contains(u"Estrazione completata - invio in corso"_s))
            << dopo.join(u"\n"_s).toStdString();
        EXPECT_FALSE(ConnessioneAziendaPersa());
        EXPECT_EQ(0, conta(u"Select count(*) as n from LockGest"_s));
        EXPECT_EQ(18, conta(u"Select count(*) as n from FatTestFE where FEHubInvio = 'A'"_s));
        EXPECT_EQ(18,
                  QDir(cartella.filePath(u"uscita"_s)).entryList({u"*.hub"_s}, QDir::Files).size());
    }
    /// A count of the company's rows, read on the program's connection: the query names it "n".
    long conta(const QString &sql)
    {
        GestRecordset rs;
        const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(), sql);
        const long n = rs.Valore(k, u"n"_s).toLong();
        rs.Chiudi(k);
        return n;
    }
    /// The window loaded for a final run at the end of March loaded on the hub at once, its
    /// messages logged from here on.
    frmScaFat *finestraFinale()
    {
        auto *frm = new frmScaFat;
        frm->osFattAcc = u"N"_s;
        frm->setOsKeySec(u"SEC"_s);
        frm->Carica();
        if (frm->oiLoadOk() != 1)
            return frm;
        frm->impostaTesto(170, u"31/03/2026"_s);
        frm->opzione(u"OptTipoSta"_s, 1)->setChecked(true);
        frm->opzione(u"OptCarHub"_s, 0)->setChecked(true);
        qputenv(LogMessageService::VariabileAmbiente,
                cartella.filePath(u"messaggi.jsonl"_s).toUtf8());
        return frm;
    }
    QList<QJsonObject> righeLog() const
    {
        QFile f(cartella.filePath(u"messaggi.jsonl"_s));
        QList<QJsonObject> righe;
        if (!f.open(QIODevice::ReadOnly))
            return righe;
        for (const QByteArray &riga : f.readAll().split('\n')) {
            if (!riga.isEmpty())
                righe << QJsonDocument::fromJson(riga).object();
        }
        return righe;
    }

    /// The texts of the log's messages, in their order.
    QStringList testiLog() const
    {
        QStringList t;
        for (const QJsonObject &riga : righeLog())
            t << riga[u"text"_s].toString();
        return t;
    }

    /// The e-invoice records of the company, one text each, in the order of their keys.
    QStringList recordFe(const QString &chiave)
    {
        GestRecordset rs;
        const QString k = rs.Apri(db, chiave, QString(),
                                  u"Select Anno, NumRif, FEHubInvio, FEHubTermInvio, FEFileXML, "
                                  "FEHubStatoIniz, FEAllegati, FEAllegPdf from FatTestFE order by "
                                  "Anno, NumRif"_s);
        QStringList righe;
        for (; !rs.FineRecord(k); rs.Successivo(k)) {
            QStringList campi;
            for (const char *campo : {"Anno", "NumRif", "FEHubInvio", "FEHubTermInvio", "FEFileXML",
                                      "FEHubStatoIniz", "FEAllegati", "FEAllegPdf"}) {
                const Variant v = rs.ValoreGrezzo(k, QString::fromLatin1(campo));
                campi << (v.isNull() ? u"<null>"_s : v.toText());
            }
            righe << campi.join(u'|');
        }
        rs.Chiudi(k);
        return righe;
    }
    /// The invoices' lines of an extraction log, in the order of their texts (the warnings every
    /// invoice of a run shares head each run's lines).
    static QStringList righeLogFatture(const QString &percorso)
    {
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly))
            return {u"(no log "_s + percorso + u')'};
        QStringList righe = QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        righe.removeIf([](const QString &r) { return r.startsWith(u"Tutte le fatture"_s); });
        righe.sort();
        return righe;
    }

    QTemporaryDir cartella;
    GestDatabase db;
    TeldoxAiutoDecod libreria;
};

} // namespace

TEST_F(frmScaFatDemoTest, AFinalRunWithoutAUserTakesTheDollarRateOfItsDateAndAsksTheHub)
{
    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());

    frm->ComEstrai_Click();

    QJsonArray cambi;
    for (const QJsonObject &riga : righeLog()) {
        if (riga[u"kind"_s].toString() == u"Cambi"_s)
            cambi = riga[u"rows"_s].toArray();
    }
    ASSERT_EQ(1, cambi.size());
    EXPECT_EQ(u"USD"_s, cambi[0][u"currency"_s].toString());
    EXPECT_EQ(u"02/03/2026"_s, cambi[0][u"date"_s].toString());
    EXPECT_EQ(1.082, cambi[0][u"rate"_s].toDouble());
    EXPECT_EQ(1.082, frm->mgScaFat().ogCambi().LeggiDouble(u"USD"_s));
    EXPECT_EQ(18, QDir(cartella.filePath(u"uscita"_s)).entryList({u"*.hub"_s}, QDir::Files).size());
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-demo"_s}, menu.richieste);
    EXPECT_EQ(1, Programma().giAttesaHub);
}

// The sales register refuses its counter past number 6: the fourth invoice cannot be numbered,
// and the error stops the final run there, after three documents. Its closing message says that
// the run stopped and how many documents it wrote (those in the hub folder, marked for the hub),
// and it still asks the hand-over of what it marked; it never says the extraction is complete.
TEST_F(frmScaFatDemoTest, AFinalRunStoppedByAnErrorSaysSoAndHowManyDocumentsItWrote)
{
    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());
    db.Esegui(Programma().sIdDbAzienda,
              u"CREATE TRIGGER numeratore_rifiutato BEFORE UPDATE ON LibriIva WHEN NEW.NumDoc > 6 "
              "BEGIN SELECT RAISE(ABORT, 'numeratore rifiutato'); END"_s,
              GestDatabase::OpzPassThrough);

    frm->ComEstrai_Click();

    const QStringList testi = testiLog();
    const QString tutte = testi.join(u"\n"_s);
    GestRecordset rs;
    const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                              u"Select count(*) as n from FatTestFE where FEHubInvio = 'A'"_s);
    const long marcati = rs.Valore(k, u"n"_s).toLong();
    rs.Chiudi(k);
    EXPECT_EQ(3, marcati);
    EXPECT_EQ(3, QDir(cartella.filePath(u"uscita"_s)).entryList({u"*.hub"_s}, QDir::Files).size());
    EXPECT_EQ(3, frm->mgScaFat().DocumentiHub());
    EXPECT_TRUE(tutte.contains(u"Errore n°3146 : Numeratore Fatture in uso ("_s))
        << tutte.toStdString();
    EXPECT_TRUE(tutte.contains(u"numeratore rifiutato"_s)) << tutte.toStdString();
    EXPECT_EQ(u"Estrazione interrotta: 3 file xml generati - invio in corso"_s,
              testi.value(testi.size() - 1))
        << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"completata"_s)) << tutte.toStdString();
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-demo"_s}, menu.richieste);
    // The stop gave the fourth invoice back at once, and said so.
    EXPECT_TRUE(tutte.contains(u"riportata da emettere"_s)) << tutte.toStdString();

    // Once the counter takes numbers again, the next click of the same session extracts the
    // rest, the fourth invoice among them: its lock was not left to the user's own live process,
    // which would have found it "in uso" and skipped it.
    db.Esegui(Programma().sIdDbAzienda, u"DROP TRIGGER numeratore_rifiutato"_s,
              GestDatabase::OpzPassThrough);
    Programma().giAttesaHub = 0; // the menu answered the hand-over
    frm->ComEstrai_Click();
    const QStringList dopo = testiLog().mid(testi.size());
    EXPECT_FALSE(dopo.join(u"\n"_s).contains(u"in uso"_s)) << dopo.join(u"\n"_s).toStdString();
    controllaRipresa(dopo);
}

namespace {

/// A final run whose hub marks the company refuses at their commit: on which engine, and after
/// how many documents marked and committed.
struct CasoMarcatureRifiutate
{
    const char *nome;
    sc_test::TestDb::Motore motore;
    int marcatePrima;
    QString chiusura; ///< the run's closing message
};

void PrintTo(const CasoMarcatureRifiutate &c, std::ostream *os)
{
    *os << c.nome;
}

class frmScaFatDemoMarcatureTest : public frmScaFatDemoTest,
                                   public ::testing::WithParamInterface<CasoMarcatureRifiutate>
{
};

} // namespace

// The company refuses the commit of an invoice's hub marks, every statement of the marks having
// gone through: the first invoice's, or the fourth's after three committed, and every later
// commit that would mark it. The error stops the run at that invoice. Its closing message counts
// only the documents whose marks were committed, and the hand-over is asked only for those: none
// at all when the first commit was refused (no request to the menu, no " - invio in corso"),
// though the refused invoice's statements had marked it.
TEST_P(frmScaFatDemoMarcatureTest, ARefusedCommitOfTheMarksIsNeitherCountedNorHandedOver)
{
    const CasoMarcatureRifiutate &c = GetParam();
    const std::unique_ptr<sc_test::TestDb> tdb = aziendaSu(c.motore);
    if (!tdb)
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());
    const QString oltre =
        u"NEW.FEHubInvio = 'A' AND (SELECT count(*) FROM FatTestFE WHERE FEHubInvio = 'A') > %1"_s
            .arg(c.marcatePrima);
    tdb->rifiutaConferme(u"marcatura_inserita"_s, u"INSERT"_s, u"FatTestFE"_s, oltre);
    tdb->rifiutaConferme(u"marcatura_aggiornata"_s, u"UPDATE"_s, u"FatTestFE"_s, oltre);

    frm->ComEstrai_Click();

    const QStringList testi = testiLog();
    const QString tutte = testi.join(u"\n"_s);
    EXPECT_TRUE(tutte.contains(tdb->confermaRifiutata())) << tutte.toStdString();
    EXPECT_EQ(c.chiusura, testi.value(testi.size() - 1)) << tutte.toStdString();
    EXPECT_EQ(c.marcatePrima, frm->mgScaFat().DocumentiHub());
    EXPECT_EQ(c.marcatePrima,
              conta(u"Select count(*) as n from FatTestFE where FEHubInvio = 'A'"_s));
    EXPECT_EQ(c.marcatePrima > 0 ? QStringList{u"FEInvio-ScaFat-demo"_s} : QStringList(),
              menu.richieste);
    EXPECT_EQ(c.marcatePrima > 0 ? 1 : 0, Programma().giAttesaHub);
}

INSTANTIATE_TEST_SUITE_P(
    Motori, frmScaFatDemoMarcatureTest,
    ::testing::Values(
        CasoMarcatureRifiutate{"SqlitePrima", sc_test::TestDb::Motore::Sqlite, 0,
                               u"Estrazione interrotta: nessun file xml generato"_s},
        CasoMarcatureRifiutate{"SqliteQuarta", sc_test::TestDb::Motore::Sqlite, 3,
                               u"Estrazione interrotta: 3 file xml generati - invio in corso"_s},
        CasoMarcatureRifiutate{"PostgresPrima", sc_test::TestDb::Motore::Postgres, 0,
                               u"Estrazione interrotta: nessun file xml generato"_s},
        CasoMarcatureRifiutate{"PostgresQuarta", sc_test::TestDb::Motore::Postgres, 3,
                               u"Estrazione interrotta: 3 file xml generati - invio in corso"_s}),
    [](const ::testing::TestParamInfo<CasoMarcatureRifiutate> &i) {
        return std::string(i.param.nome);
    });

namespace {

class frmScaFatDemoMotoreTest : public frmScaFatDemoTest,
                                public ::testing::WithParamInterface<sc_test::TestDb::Motore>
{
};

} // namespace

// The company refuses once the commit of the first invoice's hub marks (invoice 4), which had
// released its lock with them: the rollback puts the lock back. The run that stops there settles
// the invoice at once with its own lock, as the next run would settle it: its posting ended and
// its document recorded for the hub, which the hand-over sends as a document waiting, and an
// entry says so; no lock is left. The next click of the same session extracts the rest, the
// invoice passed by as done, never "in uso" as held by the user's own program.
TEST_P(frmScaFatDemoMotoreTest, AnInvoiceWhoseMarksCommitWasRefusedIsSettledByItsOwnRun)
{
    const std::unique_ptr<sc_test::TestDb> tdb = aziendaSu(GetParam());
    if (!tdb)
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());
    tdb->rifiutaConferme(u"marcatura_rifiutata"_s, u"INSERT"_s, u"FatTestFE"_s,
                         u"NEW.FEHubInvio = 'A' AND NEW.NumRif = 4"_s, 1);

    frm->ComEstrai_Click();

    const QStringList prima = testiLog();
    const QString tutte = prima.join(u"\n"_s);
    EXPECT_TRUE(tutte.contains(tdb->confermaRifiutata())) << tutte.toStdString();
    EXPECT_TRUE(tutte.contains(u"Fattura n.rif 4 anno 2026 (n° 4/A) non completata dopo la "
                               "numerazione"_s))
        << tutte.toStdString();
    EXPECT_EQ(u"Estrazione interrotta: nessun file xml generato\r\n1 fattura già estratta in "
              "attesa di invio all'Hub - invio in corso"_s,
              prima.value(prima.size() - 1))
        << tutte.toStdString();
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-demo"_s}, menu.richieste);
    EXPECT_EQ(0, conta(u"Select count(*) as n from LockGest"_s));
    EXPECT_EQ(1, conta(u"Select count(*) as n from FatTestFE where FEHubInvio = 'A' and NumRif "
                       "= 4"_s));

    Programma().giAttesaHub = 0; // the menu answered the hand-over
    frm->ComEstrai_Click();
    const QStringList dopo = testiLog().mid(prima.size());
    EXPECT_FALSE(dopo.join(u"\n"_s).contains(u"in uso"_s)) << dopo.join(u"\n"_s).toStdString();
    controllaRipresa(dopo);
}

// Two final runs in one session: the first extracts n.rif 4 to 9; then another user's program
// holds invoice 10 (a lock row without owner process), the first that the second run meets. The
// second run passes it by after its tries, without waiting between them here, and extracts every
// other invoice: no key that the first run kept stands on a query of the second.
TEST_P(frmScaFatDemoMotoreTest, ASecondRunPassesByAnInvoiceAnotherUserHoldsAndExtractsTheRest)
{
    const std::unique_ptr<sc_test::TestDb> tdb = aziendaSu(GetParam());
    if (!tdb)
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());
    RitentativiBlocco::ImpostaAttesaMs(0);
    frm->impostaTesto(50, u"4"_s);
    frm->impostaTesto(60, u"9"_s);
    frm->ComEstrai_Click();
    const qsizetype prima = testiLog().size();
    EXPECT_EQ(6, conta(u"Select count(*) as n from FatTestFE where FEHubInvio = 'A'"_s));

    tdb->inserisci("LockGest", {{"Tipo", u"F"_s},
                                {"Anno", 2026},
                                {"NumReg", 10},
                                {"Utente", u"altro"_s},
                                {"Stato", u"1"_s},
                                {"Gestione", u"F"_s}});
    frm->impostaTesto(50, QString());
    frm->impostaTesto(60, QString());
    Programma().giAttesaHub = 0; // the menu answered the hand-over
    frm->ComEstrai_Click();
    RitentativiBlocco::ImpostaAttesaMs(-1);

    const QString dopo = testiLog().mid(prima).join(u"\n"_s);
    EXPECT_TRUE(dopo.contains(u"Fattura n.rif 10 anno 2026 in uso da altro: saltata"_s))
        << dopo.toStdString();
    // The skip is the run's only entry.
    EXPECT_EQ(1, dopo.count(u"Errore n°"_s)) << dopo.toStdString();
    EXPECT_EQ(17, conta(u"Select count(*) as n from FatTestFE where FEHubInvio = 'A'"_s));
    EXPECT_EQ(0, conta(u"Select count(*) as n from FatTestFE where FEHubInvio = 'A' and NumRif "
                       "= 10"_s));
    EXPECT_EQ(17, QDir(cartella.filePath(u"uscita"_s)).entryList({u"*.hub"_s}, QDir::Files).size());
    EXPECT_EQ(1, conta(u"Select count(*) as n from LockGest"_s));
}

// The company refuses every commit that would mark invoice 4 for the hub, the settling's too: the
// run stops there and its settling cannot end the invoice, whose lock stays with the user's own
// program. Once the company takes the commit again, the next click of the same session settles
// the invoice before it starts, without asking, and extracts the rest: nothing is "in uso", and
// the end is an uninterrupted run's.
TEST_P(frmScaFatDemoMotoreTest, AnInvoiceWhoseSettlingFailedIsSettledByTheNextClick)
{
    const std::unique_ptr<sc_test::TestDb> tdb = aziendaSu(GetParam());
    if (!tdb)
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());
    tdb->rifiutaConferme(u"marcatura_rifiutata"_s, u"INSERT"_s, u"FatTestFE"_s,
                         u"NEW.FEHubInvio = 'A' AND NEW.NumRif = 4"_s);

    frm->ComEstrai_Click();

    const QStringList prima = testiLog();
    const QString tutte = prima.join(u"\n"_s);
    EXPECT_TRUE(tutte.contains(u"elaborazione interrotta non sistemata"_s)) << tutte.toStdString();
    EXPECT_EQ(1, conta(u"Select count(*) as n from LockGest where Tipo = 'F' and NumReg = 4"_s));

    tdb->togliRifiuto(u"marcatura_rifiutata"_s, u"FatTestFE"_s);
    Programma().giAttesaHub = 0;
    frm->ComEstrai_Click();

    const QStringList dopo = testiLog().mid(prima.size());
    const QString testo = dopo.join(u"\n"_s);
    EXPECT_FALSE(testo.contains(u"in uso"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Fattura n.rif 4 anno 2026: elaborazione interrotta dopo la "
                               "registrazione, completata"_s))
        << testo.toStdString();
    controllaRipresa(dopo);
}

INSTANTIATE_TEST_SUITE_P(Motori, frmScaFatDemoMotoreTest,
                         ::testing::Values(sc_test::TestDb::Motore::Sqlite,
                                           sc_test::TestDb::Motore::Postgres),
                         sc_test::NomeMotore());

/// The commit after which the server stops.
class frmScaFatDemoFermoTest : public frmScaFatDemoTest, public ::testing::WithParamInterface<int>
{
};

// The company on a private server, stopped (as a crash stops it) after a commit of a final run
// (the 7th and the 33rd while a delivery note's stock lines are posted, the 20th while its serial
// numbers are copied): the run stops at the invoice it was on, said once as a lost connection to
// the server with the server's text, never as an invoice another user is taking nor as an
// extraction completed, with no other message (the lines the loss left unposted are in its list),
// and asks the hub nothing. The next click, once the server runs again, connects again: the run
// settles the interrupted invoice and extracts the rest, every document once, no lock left. The
// e-invoice records and the extraction log's lines are those an uninterrupted run leaves.
TEST_P(frmScaFatDemoFermoTest, AServerStoppedInAFinalRunStopsItAndTheNextClickConnectsAgain)
{
    if (!sc_test::TestDb::postgresAssente().isEmpty())
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    ServerPostgresProva server;
    QString motivo;
    if (!server.Avvia(motivo))
        GTEST_SKIP() << motivo.toStdString();
    const std::unique_ptr<sc_test::TestDb> pg = aziendaSulServer(server);
    ASSERT_TRUE(pg);

    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());

    g_serverDaFermare = &server;
    g_commit = 0;
    g_fermaAl = GetParam();
    GestDatabase::ImpostaDopoConferma(&fermaAlCommit);
    frm->ComEstrai_Click();
    GestDatabase::ImpostaDopoConferma(nullptr);
    g_serverDaFermare = nullptr;

    ASSERT_GE(g_commit, g_fermaAl) << "the run ended before the server was stopped";
    const QStringList prima = testiLog();
    const QString tutte = prima.join(u"\n"_s);
    // One message tells the loss: the window's stop message, with the run's list that names the
    // invoice and the server's text; no error message on the way.
    EXPECT_TRUE(prima.value(prima.size() - 1).startsWith(TestoRunConnessionePersa()))
        << tutte.toStdString();
    EXPECT_TRUE(prima.value(prima.size() - 1)
                    .contains(u"Errore durante la stampa: Chiamata al database non riuscita (la "
                              "connessione al server del database si è interrotta"_s))
        << tutte.toStdString();
    EXPECT_EQ(1, prima.filter(u"si è interrotta"_s).size()) << tutte.toStdString();
    EXPECT_TRUE(prima.value(prima.size() - 1)
                    .contains(u"Messaggio del server: terminating connection due to immediate "
                              "shutdown command"_s))
        << tutte.toStdString();
    EXPECT_EQ(QStringList{u"Confermi invio file XML all'Hub"_s},
              prima.mid(0, prima.size() - 1).filter(QRegularExpression(u"."_s)))
        << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"()"_s)) << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"Segnalazioni non bloccanti"_s)) << tutte.toStdString();
    EXPECT_TRUE(prima.filter(u"Errore("_s).isEmpty()) << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"in uso"_s)) << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"completata"_s)) << tutte.toStdString();
    EXPECT_TRUE(menu.richieste.isEmpty());

    ASSERT_TRUE(server.Riavvia(motivo)) << motivo.toStdString();
    frm->ComEstrai_Click();
    controllaRipresa(testiLog().mid(prima.size()));
    // As an uninterrupted run leaves them: every document's record with the window's initial hub
    // state, the interrupted invoice's too, and one line in the extraction log for each.
    const QString stato = frm->mgScaFat().osStatoiIniz;
    ASSERT_FALSE(stato.isEmpty());
    const QStringList record = recordFe(Programma().sIdDbAzienda);
    const QStringList log = righeLogFatture(percorsi::locale(frm->mgScaFat().osFileLog));
    int documenti = 0;
    for (const QString &r : record) {
        const QStringList campi = r.split(u'|');
        if (campi.value(2) != u"A"_s)
            continue;
        ++documenti;
        EXPECT_EQ(stato, campi.value(5)) << r.toStdString();
        const QString titolo = u"Fattura anno 2026 n. rif. "_s + campi.value(1) + u" n. doc. "_s;
        EXPECT_EQ(1, log.filter(titolo).size()) << titolo.toStdString() << "\n"
                                                << log.join(u'\n').toStdString();
    }
    EXPECT_EQ(18, documenti);
}

INSTANTIATE_TEST_SUITE_P(AlCommit, frmScaFatDemoFermoTest, ::testing::Values(7, 20, 33));

namespace {

/// The company's backends that the commit hook pauses at the commit numbered g_fermaAl: every
/// client session of its database but the one that asks (the fixture's own).
sc_test::TestDb *g_serverDaPausare = nullptr;
std::unique_ptr<BackendInPausa> g_pausa;
QElapsedTimer g_dallaPausa;

void pausaAlCommit()
{
    if (++g_commit != g_fermaAl || !g_serverDaPausare)
        return;
    const QString pid =
        g_serverDaPausare
            ->valore(u"SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE datname = "
                     "current_database() AND pid <> pg_backend_pid() AND backend_type = "
                     "'client backend'"_s)
            .toString();
    QList<qint64> elenco;
    for (const QString &p : pid.split(u',', Qt::SkipEmptyParts))
        elenco << p.toLongLong();
    g_pausa = std::make_unique<BackendInPausa>(elenco);
    g_dallaPausa.start();
}

} // namespace

// The company's backends paused (a frozen server host, a network that drops its packets, as the
// program sees them) after the 20th commit of a final run, on a connect text whose answers wait at
// most 2 s (QueryTimeout=2): the run stops after that wait at the invoice it was on, said once as
// a lost connection with the wait as its cause, and asks the hub nothing. Once the backends run
// again, the next click connects again and extracts the rest as an uninterrupted run would: every
// document once, no number twice nor missing, no lock left.
TEST_F(frmScaFatDemoTest, AServerThatStopsAnsweringInAFinalRunStopsItAfterTheAnswersWait)
{
    if (!sc_test::TestDb::postgresAssente().isEmpty())
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    ServerPostgresProva server;
    QString motivo;
    if (!server.Avvia(motivo))
        GTEST_SKIP() << motivo.toStdString();
    const std::unique_ptr<sc_test::TestDb> pg = aziendaSulServer(server, u";QueryTimeout=2"_s);
    ASSERT_TRUE(pg);

    frmScaFat *frm = finestraFinale();
    ASSERT_EQ(1, frm->oiLoadOk());

    g_serverDaPausare = pg.get();
    g_commit = 0;
    g_fermaAl = 20;
    GestDatabase::ImpostaDopoConferma(&pausaAlCommit);
    frm->ComEstrai_Click();
    const qint64 attesa = g_dallaPausa.isValid() ? g_dallaPausa.elapsed() : -1;
    GestDatabase::ImpostaDopoConferma(nullptr);
    g_serverDaPausare = nullptr;
    ASSERT_TRUE(g_pausa && g_pausa->Fermi()) << "the run ended before its backends were paused";
    EXPECT_GE(attesa, 1900);
    EXPECT_LT(attesa, 6000);

    const QStringList prima = testiLog();
    const QString tutte = prima.join(u"\n"_s);
    EXPECT_EQ(1, prima.filter(u"si è interrotta"_s).size()) << tutte.toStdString();
    EXPECT_TRUE(prima.value(prima.size() - 1).startsWith(TestoRunConnessionePersa()))
        << tutte.toStdString();
    EXPECT_TRUE(prima.value(prima.size() - 1)
                    .contains(u"Errore durante la stampa: Chiamata al database non riuscita (la "
                              "connessione al server del database si è interrotta: il server non "
                              "ha risposto entro 2 secondi (QueryTimeout del testo di "
                              "collegamento))"_s))
        << tutte.toStdString();
    EXPECT_TRUE(prima.value(prima.size() - 1).contains(u"(Fattura n.rif "_s))
        << tutte.toStdString();
    EXPECT_EQ(QStringList{u"Confermi invio file XML all'Hub"_s},
              prima.mid(0, prima.size() - 1).filter(QRegularExpression(u"."_s)))
        << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"()"_s)) << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"Segnalazioni non bloccanti"_s)) << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(u"completata"_s)) << tutte.toStdString();
    EXPECT_TRUE(menu.richieste.isEmpty());

    // The backends run again: the paused sessions end, their transactions rolled back.
    g_pausa.reset();
    ASSERT_TRUE(sc_test::attendi(
        [&pg] {
            return pg->valore(u"SELECT count(*) FROM pg_stat_activity WHERE datname = "
                              "current_database() AND pid <> pg_backend_pid() AND backend_type = "
                              "'client backend'"_s)
                       .toInt()
                   == 0;
        },
        10000));
    frm->ComEstrai_Click();
    controllaRipresa(testiLog().mid(prima.size()));
    // The numbers the run gave its documents: each once, none missing between them.
    GestRecordset rs;
    const QString r = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                              u"Select FatTest.PreDoc, FatTest.NumDoc from FatTest inner join "
                              "FatTestFE on FatTest.Anno = FatTestFE.Anno and FatTest.NumRif = "
                              "FatTestFE.NumRif where FatTestFE.FEHubInvio = 'A'"_s);
    QHash<QString, QList<qint64>> numeri;
    for (; !rs.FineRecord(r); rs.Successivo(r))
        numeri[rs.Valore(r, u"PreDoc"_s).toText()] << rs.Valore(r, u"NumDoc"_s).toLong();
    rs.Chiudi(r);
    for (auto it = numeri.begin(); it != numeri.end(); ++it) {
        QList<qint64> &n = it.value();
        std::sort(n.begin(), n.end());
        EXPECT_EQ(n.size(), n.last() - n.first() + 1) << it.key().toStdString();
        EXPECT_EQ(n.end(), std::adjacent_find(n.begin(), n.end())) << it.key().toStdString();
    }
}
