// The three print windows opened by the menu on the demo company.
#include "common/PercorsiIni.h"
#include "common/blocchi.h"
#include "runtime/VbDate.h"
#include "suite/db/GestRecordset.h"
#include "suite/ini/profile.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/AmbienteStampa.h"
#include "support/AziendaDemoFixture.h"
#include "support/TestDb.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/controlli.h"
#include "ui_common/formAperte.h"
#include "windows/FrmQuibel.h"
#include "windows/frmSelClaAttrCF.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

/// The demo company with its INI file and menu database, the program key of its menu entries
/// and a printing system with one queue.
class FrmQuibelDemoTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        sc_test::ApriAziendaDemo(cartella.path(), menu, db);
        const QDir dir(cartella.path());
        percorsiIni() = PercorsiIni{dir.filePath(u"teldox.ini"_s), QString()};
        ambiente.emplace(&db);
        try {
            Programma().sIdDbMenu = db.ApriDatabase(dir.filePath(u"menu.db"_s));
        } catch (const VbError &e) {
            ADD_FAILURE() << e.what();
        }
        Programma().ChiaveProgramma = u"StampaFatture"_s;
        Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2026, 3, 31));
    }

    void TearDown() override
    {
        FinestreTest::TearDown();
        ambiente.reset();
        GestDatabase::installa(nullptr);
    }

    QTemporaryDir cartella;
    GestDatabase db;
    std::optional<sc_test::AmbienteStampa> ambiente;
};

} // namespace

TEST_F(FrmQuibelDemoTest, EachKeyLoadsWithItsModel)
{
    const struct
    {
        const char16_t *chiave;
        const char16_t *variante;
        const char16_t *modello;
        const char16_t *descrizione;
    } casi[] = {
        {u"FrmQuibelDir", u"N", u"FATTURA", u"Fattura su foglio A4"},
        {u"FrmQuibelDett", u"D", u"FATTDETT", u"Fattura al dettaglio su foglio A4"},
        {u"frmQuibelAcc", u"S", u"FATTACC", u"Fattura accompagnatoria su foglio A4"},
    };
    for (const auto &c : casi) {
        const QString chiave = QString::fromUtf16(c.chiave);
        ApriFormRichiesta(chiave, true, chiave, QString(), QString(), QString());

        auto *frm = qobject_cast<FrmQuibel *>(Forms().perNome(chiave));
        ASSERT_NE(nullptr, frm) << chiave.toStdString();
        EXPECT_EQ(1, frm->oiLoadOk()) << chiave.toStdString();
        EXPECT_EQ(QString::fromUtf16(c.variante), frm->osFattAcc);
        EXPECT_EQ(u"StampaFatture"_s + chiave, frm->moOpzSta().Sezione());
        EXPECT_EQ(u"L"_s, frm->moOpzSta().DoveStampo());
        EXPECT_EQ(QString::fromUtf16(c.modello), frm->moOpzSta().Modello());
        EXPECT_EQ(QString::fromUtf16(c.descrizione), frm->moOpzSta().DesModello());
        EXPECT_EQ(1, frm->moOpzSta().StaVid());
        EXPECT_EQ(u"1"_s, frm->testo(160)) << "the company's copies of an invoice";
        // Automatic PDF names: a print to the printer goes to the PDF printer, which names each
        // file without asking.
        auto *pdfAutom =
            qobject_cast<QAbstractButton *>(controlli::membro(frm, u"ChePdfAutom"_s, -1));
        ASSERT_NE(nullptr, pdfAutom);
        EXPECT_TRUE(pdfAutom->isChecked()) << chiave.toStdString();
        EXPECT_EQ(u"PDFCreator"_s, frm->moOpzSta().NomeStampante()) << chiave.toStdString();
    }
    EXPECT_EQ(0, processiTerminati);
    EXPECT_TRUE(messaggi.testi().isEmpty()) << messaggi.testi().join(u'|').toStdString();
}

// The class and attribute selection shows a row for each class of the demo's customers, named
// by the company, and none for the classes it does not use.
TEST_F(FrmQuibelDemoTest, TheClassSelectionNamesTheCustomerClasses)
{
    const QString menuIni = QDir(cartella.path()).filePath(u"menu.ini"_s);
    auto *frm = new frmSelClaAttrCF;
    frm->setOsKeySec(u"SEC"_s);
    frm->Carica();

    const auto etichetta = [frm](int i) {
        return qobject_cast<QLabel *>(controlli::membro(frm, u"LabClasse"_s, i));
    };
    QStringList usate;
    GestRecordset rs;
    const QString chiave =
        rs.Apri(db, Programma().sIdDbAzienda, QString(),
                u"Select Distinct PdcClasse From PdcClasseAttr Order By PdcClasse"_s, false,
                GestRecordset::TipoSnapshot);
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave))
        usate << rs.Valore(chiave, u"PdcClasse"_s).toText();
    rs.Chiudi(chiave);
    EXPECT_EQ((QStringList{u"1"_s, u"2"_s}), usate);
    for (int n = 1; n <= 5; ++n) {
        const QString nome = ini::readString(menuIni, u"Valori", u"PdcCla.%1"_s.arg(n), QString());
        EXPECT_EQ(usate.contains(QString::number(n)), !nome.isEmpty()) << n;
        ASSERT_NE(nullptr, etichetta(n - 1)) << n;
        EXPECT_EQ(nome, etichetta(n - 1)->text()) << n;
        EXPECT_EQ(nome.isEmpty(), etichetta(n - 1)->isHidden()) << n;
    }
    delete frm;
}

namespace {

/// The final print of the direct invoices from "FrmQuibelDir" at the end of March, each into a
/// PDF of its own in the demo's folder "pdf", named without a question, on the demo company's
/// rows in a database made by TestDb on SQLite or on the PostgreSQL test server. The print's
/// work files and the numbering's log go into the demo's folder too.
class FrmQuibelDemoFinaleTest : public FrmQuibelDemoTest,
                                public ::testing::WithParamInterface<sc_test::TestDb::Motore>
{
protected:
    void SetUp() override
    {
        FrmQuibelDemoTest::SetUp();
        const QDir dir(cartella.path());
        qputenv("SC_WORK_DIR", dir.filePath(u"lavoro"_s).toUtf8());
        qputenv("SC_OUTPUT_DIR", dir.filePath(u"uscita"_s).toUtf8());
        tdb = std::make_unique<sc_test::TestDb>(sc_test::TestDb::Tipo::Azienda, GetParam());
        if (tdb->percorso().isEmpty())
            GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
        sc_test::CaricaDatiDemo(*tdb);
        db.ChiudiDatabase(Programma().sIdDbAzienda);
        sc_test::UsaAziendaDemo(cartella.path(), menu, db, tdb->percorso());
        db.impostaChiaveAzienda(Programma().sIdDbAzienda);
        ini::writeString(dir.filePath(u"teldox.ini"_s), u"StampaFattureFrmQuibelDir", u"StaVid",
                         u"0");
        ApriFormRichiesta(u"FrmQuibelDir"_s, true, u"FrmQuibelDir"_s, QString(), QString(),
                          QString());
        frm = qobject_cast<FrmQuibel *>(Forms().perNome(u"FrmQuibelDir"_s));
        ASSERT_NE(nullptr, frm);
        ASSERT_EQ(1, frm->oiLoadOk());
        frm->impostaTesto(170, u"31/03/2026"_s);
        frm->opzione(u"OptTipoSta"_s, 1)->setChecked(true);
        // Run without a user, as the menu's unattended runs are: a lock found held is tried
        // again a bounded number of times, here without the wait between two tries.
        messaggi.impostaUtentePresente(false);
        RitentativiBlocco::ImpostaAttesaMs(0);
    }
    void TearDown() override
    {
        RitentativiBlocco::ImpostaAttesaMs(-1);
        FrmQuibelDemoTest::TearDown();
        tdb.reset();
        qunsetenv("SC_WORK_DIR");
        qunsetenv("SC_OUTPUT_DIR");
    }
    /// The messages of one click on "Stampa", the dollar's rate of the print date given.
    QStringList stampa()
    {
        messaggi.rispondiCambi({1.082});
        const qsizetype prima = messaggi.testi().size();
        frm->ComStampa_Click();
        return messaggi.testi().mid(prima);
    }
    QString valore(const QString &sql) { return tdb->valore(sql).toString(); }
    /// The PDF files of the demo's folder, the printed invoices.
    QStringList pdf() const
    {
        return QDir(cartella.filePath(u"pdf"_s)).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
    }
    /// The number and the state of a demo invoice of 2026: "number|state".
    QString fattura(int numRif)
    {
        const QString dove =
            u" FROM FatTest WHERE Anno = 2026 AND NumRif = "_s + QString::number(numRif);
        return valore(u"SELECT Coalesce(NumDoc, 0)"_s + dove) + u'|'
               + valore(u"SELECT Coalesce(Stato, '')"_s + dove);
    }

    /// What an uninterrupted final print of the window leaves: the 16 invoices it selects
    /// printed, each into one PDF, marked printed, none to be reprinted, no lock but those given.
    void controllaStampaCompleta(int lockAltri = 0)
    {
        EXPECT_EQ(16, pdf().size()) << pdf().join(u' ').toStdString();
        EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND NumRif IN "
                                 "(4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21) AND "
                                 "Coalesce(Stato, '') <> 'S'"_s));
        EXPECT_EQ(QString::number(lockAltri), valore(u"SELECT count(*) FROM LockGest"_s));
        EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM DocDaElab"_s));
    }
    /// Another user's program holds the invoice's lock (a row without owner process, which no
    /// settling takes as stale).
    void tieneAltroUtente(int numRif)
    {
        tdb->inserisci("LockGest", {{"Tipo", u"F"_s},
                                    {"Anno", 2026},
                                    {"NumReg", numRif},
                                    {"Utente", u"altro"_s},
                                    {"Stato", u"1"_s},
                                    {"Gestione", u"F"_s}});
    }

    std::unique_ptr<sc_test::TestDb> tdb;
    FrmQuibel *frm = nullptr;
};

} // namespace

// The sales register's counter is in use from number 5 on, as while another user numbers on it:
// the final print numbers and prints invoice 4, then cannot number invoice 5 (a summary of
// delivery notes 3 and 5) and stops. The run gives invoice 5 back at once, its lock and its
// delivery notes' locks released, and says so. Once the counter is free, the next click of the
// same session prints it with the rest: none of them is "in uso", held by the user's own program.
TEST_P(FrmQuibelDemoFinaleTest, AnInvoiceTheCounterInUseStoppedIsPrintedByTheNextClick)
{
    tdb->occupaRighe(u"numeratore_occupato"_s, u"UPDATE"_s, u"LibriIva"_s, u"NEW.NumDoc > 4"_s);

    const QString prima = stampa().join(u'\n');

    EXPECT_TRUE(prima.contains(u"Numeratore Fatture in uso ("_s)) << prima.toStdString();
    EXPECT_TRUE(prima.contains(u"Fattura n.rif 5 anno 2026: "_s)) << prima.toStdString();
    EXPECT_TRUE(prima.contains(u"riportata da emettere"_s)) << prima.toStdString();
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_EQ(u"4|S"_s, fattura(4));
    EXPECT_EQ(u"0|"_s, fattura(5));
    EXPECT_EQ(QStringList{u"Fattura_4_A_20260331_04100001.pdf"_s}, pdf());

    tdb->togliRifiuto(u"numeratore_occupato"_s, u"LibriIva"_s);
    const QString dopo = stampa().join(u'\n');

    EXPECT_FALSE(dopo.contains(u"in uso"_s)) << dopo.toStdString();
    EXPECT_EQ(u"5|S"_s, fattura(5));
    EXPECT_TRUE(pdf().contains(u"Fattura_5_A_20260331_04100001.pdf"_s))
        << pdf().join(u' ').toStdString();
    // Every invoice the window selects is printed, once.
    EXPECT_EQ(16, pdf().size()) << pdf().join(u' ').toStdString();
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND NumRif IN (4, 5, "
                             "6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21) AND "
                             "Coalesce(Stato, '') <> 'S'"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
}

// The company refuses once the commit that marks invoice 4 printed, which had released its lock
// with it, its PDF already in place: the rollback puts the lock back. The run that stops there
// settles the invoice at once with its own lock, as the next run would settle it: ended, printed,
// and an entry says so; no lock is left. The run delivered the print: the invoice is neither told
// as possibly missing its print nor listed to be reprinted. The next click of the same session
// prints the rest, none "in uso" as held by the user's own program.
TEST_P(FrmQuibelDemoFinaleTest, AnInvoiceWhoseCommitAsPrintedWasRefusedIsSettledByItsOwnRun)
{
    tdb->rifiutaConferme(u"stampata_rifiutata"_s, u"UPDATE"_s, u"FatTest"_s,
                         u"NEW.Stato = 'S' AND NEW.NumRif = 4"_s, 1);

    const QString prima = stampa().join(u'\n');

    EXPECT_TRUE(prima.contains(tdb->confermaRifiutata())) << prima.toStdString();
    EXPECT_TRUE(prima.contains(u"Fattura n.rif 4 anno 2026 (n° 4/A) non completata dopo la "
                               "numerazione"_s))
        << prima.toStdString();
    EXPECT_FALSE(prima.contains(u"potrebbe mancare"_s)) << prima.toStdString();
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM DocDaElab"_s));
    EXPECT_EQ(u"4|S"_s, fattura(4));
    EXPECT_EQ(QStringList{u"Fattura_4_A_20260331_04100001.pdf"_s}, pdf());

    const QString dopo = stampa().join(u'\n');

    EXPECT_FALSE(dopo.contains(u"in uso"_s)) << dopo.toStdString();
    EXPECT_FALSE(dopo.contains(u"potrebbe mancare"_s)) << dopo.toStdString();
    controllaStampaCompleta();
}

// The company refuses once the posting of invoice 4, its copies whole: its PDF is handed over
// before the settling that ends the invoice, which neither tells the print as possibly missing
// nor lists the invoice to be reprinted; the next click prints the rest.
TEST_P(FrmQuibelDemoFinaleTest, APrintDeliveredBeforeItsPostingWasRefusedIsNotAskedAgain)
{
    tdb->rifiutaConferme(
        u"registrazione_rifiutata"_s, u"INSERT"_s, u"MovMagDett"_s,
        u"NEW.NumReg = (SELECT NumMovim FROM FatTest WHERE Anno = 2026 AND NumRif = 4)"_s, 1);

    const QString prima = stampa().join(u'\n');

    EXPECT_TRUE(prima.contains(tdb->confermaRifiutata())) << prima.toStdString();
    EXPECT_TRUE(prima.contains(u"Fattura n.rif 4 anno 2026 (n° 4/A) non completata"_s))
        << prima.toStdString();
    EXPECT_FALSE(prima.contains(u"potrebbe mancare"_s)) << prima.toStdString();
    EXPECT_EQ(u"4|S"_s, fattura(4));
    EXPECT_TRUE(pdf().contains(u"Fattura_4_A_20260331_04100001.pdf"_s))
        << pdf().join(u' ').toStdString();
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM DocDaElab"_s));

    const QString dopo = stampa().join(u'\n');

    EXPECT_FALSE(dopo.contains(u"potrebbe mancare"_s)) << dopo.toStdString();
    EXPECT_FALSE(dopo.contains(u"in uso"_s)) << dopo.toStdString();
    controllaStampaCompleta();
}

// Two final prints in one session: the first prints n.rif 4 to 9; then another user's program
// holds invoice 10, the first that the second run meets. The second run passes it by after its
// tries and prints every other invoice: no key that the first run kept stands on a query of the
// second, whose own keys are numbered from the start again.
TEST_P(FrmQuibelDemoFinaleTest, ASecondPrintPassesByAnInvoiceAnotherUserHoldsAndPrintsTheRest)
{
    frm->impostaTesto(50, u"4"_s);
    frm->impostaTesto(60, u"9"_s);
    const QString prima = stampa().join(u'\n');
    EXPECT_EQ(4, pdf().size()) << prima.toStdString();

    tieneAltroUtente(10);
    frm->impostaTesto(50, QString());
    frm->impostaTesto(60, QString());
    const QString dopo = stampa().join(u'\n');

    EXPECT_TRUE(dopo.contains(u"Fattura n.rif 10 anno 2026 in uso da altro: saltata"_s))
        << dopo.toStdString();
    // The skip is the run's only entry.
    EXPECT_EQ(1, dopo.count(u"Errore n°"_s)) << dopo.toStdString();
    EXPECT_EQ(u"0|"_s, fattura(10));
    EXPECT_EQ(15, pdf().size()) << pdf().join(u' ').toStdString();
    EXPECT_EQ(u"1"_s, valore(u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND NumRif IN (4, "
                             "5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21) AND "
                             "Coalesce(Stato, '') <> 'S'"_s));
    EXPECT_EQ(u"1"_s, valore(u"SELECT count(*) FROM LockGest"_s));
}

// The company refuses every commit that would mark invoice 4 printed, the settling's too: the run
// stops there and its settling cannot end the invoice, whose lock stays with the user's own
// program, its PDF delivered. Once the company takes the commit again, the next click of the same
// session settles the invoice before it starts, without asking, and prints the rest: nothing is
// "in uso", and the end is an uninterrupted run's.
TEST_P(FrmQuibelDemoFinaleTest, AnInvoiceWhoseSettlingFailedIsSettledByTheNextClick)
{
    tdb->rifiutaConferme(u"stampata_rifiutata"_s, u"UPDATE"_s, u"FatTest"_s,
                         u"NEW.Stato = 'S' AND NEW.NumRif = 4"_s);

    const QString prima = stampa().join(u'\n');

    EXPECT_TRUE(prima.contains(u"elaborazione interrotta non sistemata"_s)) << prima.toStdString();
    EXPECT_EQ(u"1"_s, valore(u"SELECT count(*) FROM LockGest WHERE Tipo = 'F' AND NumReg = 4"_s));
    EXPECT_EQ(u"4|"_s, fattura(4));

    tdb->togliRifiuto(u"stampata_rifiutata"_s, u"FatTest"_s);
    const QString dopo = stampa().join(u'\n');

    EXPECT_FALSE(dopo.contains(u"in uso"_s)) << dopo.toStdString();
    EXPECT_TRUE(dopo.contains(u"Fattura n.rif 4 anno 2026: elaborazione interrotta dopo la "
                              "registrazione, completata"_s))
        << dopo.toStdString();
    EXPECT_FALSE(dopo.contains(u"potrebbe mancare"_s)) << dopo.toStdString();
    EXPECT_EQ(u"4|S"_s, fattura(4));
    controllaStampaCompleta();
}

INSTANTIATE_TEST_SUITE_P(Motori, FrmQuibelDemoFinaleTest,
                         ::testing::Values(sc_test::TestDb::Motore::Sqlite,
                                           sc_test::TestDb::Motore::Postgres),
                         sc_test::NomeMotore());
