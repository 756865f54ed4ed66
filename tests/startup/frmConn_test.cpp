#include "ConfigFixture.h"
#include "print_output/FrmSceltaStamForm.h"
#include "startup/apriIniDatabase.h"
#include "startup/dbMenu.h"
#include "startup/frmConn.h"
#include "support/TestDb.h"
#include "ui_common/RegistroForm.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/impostaForm.h"
#include "ui_common/segnalaErroreMenu.h"
#include "ui_common/stileFinestre.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FinestreAvvioTest : public sc_test::ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        InstallaFinestreAvvio();
        menu.impostaValore(u"Versione"_s, u"1.0"_s);
        menu.impostaValore(u"DataVersione"_s, u"01/03/2026"_s);
    }

    void TearDown() override
    {
        ChiudiFormConnessione();
        delete Finestre().ofrmSceltaStamForm.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ConfigTest::TearDown();
    }

    static frmConn *connessioneCaricata()
    {
        return qobject_cast<frmConn *>(Forms().perNome(u"frmConn"_s));
    }
};

TEST_F(FinestreAvvioTest, ShowsTheVersionCentredOnTheScreen)
{
    MostraVersioneConn(true, false);

    frmConn *finestra = connessioneCaricata();
    ASSERT_NE(nullptr, finestra);
    EXPECT_EQ(u"Connessione al database"_s, finestra->windowTitle());
    EXPECT_EQ(u"Versione 1.0"_s, finestra->labVersione()->text());
    EXPECT_EQ(u"del 01/03/2026"_s, finestra->LabDataVer()->text());
    EXPECT_EQ(u"Morvelant"_s, finestra->labTitolo()->text());
    EXPECT_FALSE(finestra->labTitolo()->isHidden());
    EXPECT_FALSE(finestra->imgLogo()->isHidden());
    EXPECT_TRUE(finestra->imgAccess()->isHidden());
    const QRect schermo = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(schermo.left() + (schermo.width() - finestra->width()) / 2, finestra->x());
    EXPECT_EQ(schermo.top() + (schermo.height() - finestra->height()) / 2, finestra->y());

    MostraVersioneConn(true, true);
    EXPECT_EQ(finestra, connessioneCaricata());
    EXPECT_FALSE(finestra->imgAccess()->isHidden());
}

// The windows' font is set in pixels: the title is half as large again, with no warning of a
// font without a point size.
TEST_F(FinestreAvvioTest, TheTitleIsEnlargedWhateverUnitTheFontHas)
{
    const QFont fontApplicazione = QApplication::font();
    QApplication::setFont(CarattereFinestre());
    static QStringList avvisi;
    avvisi.clear();
    const QtMessageHandler prima = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &testo) { avvisi << testo; });

    MostraVersioneConn(true, false);

    qInstallMessageHandler(prima);
    QApplication::setFont(fontApplicazione);
    frmConn *finestra = connessioneCaricata();
    ASSERT_NE(nullptr, finestra);
    const QFontInfo base(CarattereFinestre());
    const QFontInfo titolo(finestra->labTitolo()->font());
    EXPECT_NEAR(base.pixelSize() * 1.5, titolo.pixelSize(), 1.0);
    EXPECT_TRUE(titolo.bold());
    EXPECT_FALSE(avvisi.join(u'\n').contains(u"QFont"_s)) << avvisi.join(u'\n').toStdString();
}

TEST_F(FinestreAvvioTest, UnloadingForgetsTheWindow)
{
    MostraVersioneConn(true, true);
    frmConn *prima = connessioneCaricata();

    ChiudiFormConnessione();

    EXPECT_EQ(nullptr, Finestre().ofrmConn.data());
    EXPECT_EQ(nullptr, connessioneCaricata());
    EXPECT_NE(prima, &FormConnessione());
}

TEST_F(FinestreAvvioTest, CompanyOpeningLeavesTheWindowWithTheDatabaseName)
{
    sc_test::TestDb azienda;
    scriviFile(u"config/teldox.ini"_s, u"[Parametri Generali]\nOrdIniDBase=/ini/b.ini\n"_s);
    Programma().NomeDbAzienda = azienda.percorso();
    GestDatabase db;
    QString chiave;

    EXPECT_EQ(0, ApriIniDatabase(u"teldox.ini"_s, db, chiave));

    frmConn *finestra = connessioneCaricata();
    ASSERT_NE(nullptr, finestra);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(u"Connessione primaria al database"_s, finestra->windowTitle());
    EXPECT_EQ(azienda.percorso(), finestra->txtNomeDb()->text());
}

TEST_F(FinestreAvvioTest, MenuOpeningClosesTheWindow)
{
    sc_test::TestDb menuDb{sc_test::TestDb::Tipo::Menu};
    percorsiIni().principale =
        scriviFile(u"teldox.ini"_s, u"[Menu]\nNomeDB="_s + menuDb.percorso() + u'\n');
    GestDatabase db;
    GestDatabase::installa(&db);
    MostraVersioneConn(true, true);

    EXPECT_EQ(0, ApriDbMenu());

    EXPECT_EQ(nullptr, connessioneCaricata());
    EXPECT_TRUE(ChiaveDbValida(Programma().sIdDbMenu));
}

TEST_F(FinestreAvvioTest, LoadingNoticeShowsWhileAWindowSetsItselfUp)
{
    QWidget finestra;
    finestra.setWindowTitle(u"Stampa Fatture"_s);

    ImpostaForm(&finestra, false, false, false, true, false, false, false, false, false);

    frmConn *avviso = connessioneCaricata();
    ASSERT_NE(nullptr, avviso);
    EXPECT_TRUE(avviso->isVisible());
    EXPECT_EQ(u"Caricamento maschera"_s, avviso->windowTitle());
    EXPECT_EQ(u"Caricamento maschera Stampa Fatture"_s, avviso->txtNomeDb()->text());
    EXPECT_EQ(u"Versione 1.0"_s, avviso->labVersione()->text());
    EXPECT_TRUE(avviso->imgAccess()->isHidden());

    CompletaImpostaForm(&finestra, false, false, false, true, false, false, false, false);

    EXPECT_EQ(nullptr, connessioneCaricata());
}

TEST_F(FinestreAvvioTest, FatalCloseReleasesTheSharedObjects)
{
    FinePrgErrore(true);

    EXPECT_EQ(nullptr, Programma().ogMenuClient);
    EXPECT_TRUE(menu.chiamate.contains(u"Disconnetti()"_s));
}

TEST_F(FinestreAvvioTest, PrintDestinationWindowIsCreatedOnceAndNotLoaded)
{
    FrmSceltaStamForm &finestra = FormSceltaStampa();

    EXPECT_EQ(&finestra, &FormSceltaStampa());
    EXPECT_FALSE(finestra.Caricata());
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(nullptr, Forms().perNome(u"FrmSceltaStamForm"_s));
    EXPECT_FALSE(finestra.obChiediEmailTo);
    EXPECT_EQ(-1, finestra.oiQualeEmail);
    EXPECT_EQ(-1, finestra.oiEmailTuttiSost);

    qint16 indice = 0;
    qint16 tasto = 113;
    qint16 shift = 0;
    finestra.txt_KeyUp(indice, tasto, shift);
    EXPECT_EQ(113, tasto);
    EXPECT_TRUE(servizio.messaggi().isEmpty());
}

} // namespace

TEST_F(FinestreAvvioTest, PrintDestinationWindowGoesWhenTheApplicationQuits)
{
    const QPointer<FrmSceltaStamForm> finestra = &FormSceltaStampa();

    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    EXPECT_TRUE(finestra.isNull());
}
