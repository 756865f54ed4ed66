// The three print windows opened by the menu on the demo company.
#include "common/PercorsiIni.h"
#include "runtime/VbDate.h"
#include "suite/db/GestRecordset.h"
#include "suite/ini/profile.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/AmbienteStampa.h"
#include "support/AziendaDemoFixture.h"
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

#include <optional>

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
