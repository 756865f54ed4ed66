// The three print windows opened by the menu on the demo company.
#include "common/PercorsiIni.h"
#include "runtime/VbDate.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/AmbienteStampa.h"
#include "support/AziendaDemoFixture.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/formAperte.h"
#include "windows/FrmQuibel.h"

#include <QDate>
#include <QDir>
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
    }
    EXPECT_EQ(0, processiTerminati);
    EXPECT_TRUE(messaggi.testi().isEmpty()) << messaggi.testi().join(u'|').toStdString();
}
