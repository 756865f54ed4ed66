#include "ConStatoProgramma.h"
#include "common/PercorsiIni.h"
#include "ui_common/controlli.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/schermo.h"
#include "ui_common/twips.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// A 1024 x 768 screen at 15 twips per pixel; a 30-pixel panel docked at the given edge
/// (-1: none).
InfoSchermo schermo1024(int bordo)
{
    InfoSchermo s;
    s.geometria = QRect(0, 0, 1024, 768);
    switch (bordo) {
    case 0:
        s.disponibile = QRect(30, 0, 994, 768);
        break;
    case 3:
        s.disponibile = QRect(0, 0, 1024, 738);
        break;
    default:
        s.disponibile = s.geometria;
        break;
    }
    return s;
}

class RidimensionaTest : public ConStatoProgramma
{
protected:
    void SetUp() override
    {
        ConStatoProgramma::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        const QString ini = m_dir.filePath(u"prova.ini"_s);
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Risoluzione Video]\nXY-EL=1.25\nXY-NO=-1\nStaVid=0,8\n");
        file.close();
        percorsiIni() = PercorsiIni{ini, QString()};
    }
    void TearDown() override
    {
        percorsiIni() = PercorsiIni{};
        ConStatoProgramma::TearDown();
    }

    /// A window of the given geometry (not shown: its frame is its geometry).
    static void finestra(QWidget &w, QRect geometria) { w.setGeometry(geometria); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(RidimensionaTest, FactorsAndTheirScreenLimits)
{
    struct Caso
    {
        const char *nome;
        double generale;
        double fattore; // the argument
        bool soloCalcolo;
        QRect finestra;
        int bordo;
        double atteso;
    };
    const QRect piccola(0, 0, 400, 300);
    const QRect alta(0, 100, 400, 500); // bottom edge at 600 pixels
    const QRect larga(24, 0, 900, 300); // right edge at 924 pixels
    const QList<Caso> casi{
        {"general -1: no scaling", -1, -2, false, piccola, -1, 1.0},
        {"computed from the screen", 0, -2, false, piccola, -1, 1.28},
        {"computed, up to a bottom panel", 0, -2, false, alta, 3, 738.0 / 600},
        {"computed, up to the screen's height", 0, -2, false, alta, -1, 768.0 / 600},
        {"computed, up to the screen's width", 0, -2, false, larga, -1, 1024.0 / 924},
        {"compute only: unlimited", 0, -2, true, alta, 3, 1.28},
        {"given factor past the right edge", 1.5, -2, false, larga, 0, 1.5},
        {"given factor up to a bottom panel", 1.5, -2, false, alta, 3, 738.0 / 600},
        {"given factor, height without a bottom panel", 1.5, -2, false, alta, -1, 1.5},
        {"factor 1", 1, -2, false, alta, 3, 1.0},
        {"negative factor counts as 1", -5, -2, false, piccola, -1, 1.0},
        {"the caller's factor", 0, 0.9, false, piccola, -1, 0.9},
        {"the caller's -1", 0, -1, false, piccola, -1, 1.0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Programma().FattoreGenerale = c.generale;
        QWidget w;
        finestra(w, c.finestra);
        double fattore = c.fattore;
        const double risultato =
            RidimensionaForm(&w, c.soloCalcolo, fattore, {}, schermo1024(c.bordo));
        EXPECT_NEAR(c.atteso, risultato, 1e-9);
        EXPECT_NEAR(c.atteso, w.property("odRisVidVal").toDouble(), 1e-9);
        if (c.fattore != -1 && c.generale != -1) {
            EXPECT_NEAR(c.atteso, fattore, 1e-9);
        }
    }
}

TEST_F(RidimensionaTest, PerWindowFactorsFromTheIni)
{
    struct Caso
    {
        const char *nome;
        QString chiaveRisVid, chiaveSec;
        double atteso;
    };
    const QList<Caso> casi{
        {"program key and window key", u""_s, u"EL"_s, 1.25},
        {"a window that is never scaled", u""_s, u"NO"_s, 1.0},
        {"missing key: the base factor", u""_s, u"ZZ"_s, 1.1},
        {"the window's own key", u"StaVid"_s, u"EL"_s, 0.8},
    };
    StatoProgramma &stato = Programma();
    stato.FattoreGenerale = -2;
    stato.FattorePersBase = 1.1;
    stato.ChiaveProgramma = u"XY"_s;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget w;
        w.setProperty("osRisVidKey", c.chiaveRisVid);
        w.setProperty("osKeySec", c.chiaveSec);
        double fattore = -2;
        EXPECT_NEAR(c.atteso, RidimensionaForm(&w, true, fattore), 1e-9);
        EXPECT_NEAR(c.atteso, w.property("odRisVidVal").toDouble(), 1e-9);
    }
}

TEST_F(RidimensionaTest, ControlsScaleUnlessKept)
{
    Programma().FattoreGenerale = 2;
    QWidget w;
    finestra(w, QRect(0, 0, 300, 200));
    QFont dieci = w.font();
    dieci.setPointSizeF(10);
    w.setFont(dieci);
    const auto casella = [&](const QString &nome, int indice) {
        auto *t = new QLineEdit(&w);
        if (indice >= 0)
            controlli::impostaIndice(t, nome, indice);
        else
            t->setObjectName(nome);
        t->setGeometry(10, 20, 100, 20);
        return t;
    };
    QLineEdit *libera = casella(u"txt"_s, 0);
    QLineEdit *ferma = casella(u"txt"_s, 1);       // keeps its position
    QLineEdit *stessa = casella(u"txtData"_s, -1); // keeps its size and font
    auto *immagine = new QLabel(&w);
    immagine->setObjectName(u"imaLogo"_s);
    QPixmap logo(40, 30);
    logo.fill(Qt::red);
    immagine->setPixmap(logo);
    immagine->setGeometry(50, 60, 40, 30);

    double fattore = -2;
    const QVariantList eccezioni{u"TXT"_s, 1, 1, u"txtdata"_s, 7, 6};
    EXPECT_DOUBLE_EQ(2.0, RidimensionaForm(&w, false, fattore, eccezioni, schermo1024(-1)));

    EXPECT_EQ(QSize(600, 400), w.size());
    EXPECT_DOUBLE_EQ(20.0, w.font().pointSizeF());
    EXPECT_EQ(QRect(20, 40, 200, 40), libera->geometry());
    EXPECT_DOUBLE_EQ(20.0, libera->font().pointSizeF());
    EXPECT_EQ(QRect(10, 20, 200, 40), ferma->geometry());
    EXPECT_DOUBLE_EQ(20.0, ferma->font().pointSizeF());
    EXPECT_EQ(QRect(20, 40, 100, 20), stessa->geometry()); // the index of a lone control: any
    EXPECT_DOUBLE_EQ(10.0, stessa->font().pointSizeF());
    EXPECT_EQ(QRect(50, 60, 40, 30), immagine->geometry()); // shown at its own size
    EXPECT_DOUBLE_EQ(10.0, immagine->font().pointSizeF());
}

TEST_F(RidimensionaTest, NothingChangesWithoutScaling)
{
    Programma().FattoreGenerale = -1;
    QWidget w;
    finestra(w, QRect(0, 0, 300, 200));
    auto *t = new QLineEdit(&w);
    t->setObjectName(u"txt"_s);
    t->setGeometry(10, 20, 100, 20);
    double fattore = -2;
    EXPECT_DOUBLE_EQ(1.0, RidimensionaForm(&w, false, fattore, {}, schermo1024(-1)));
    EXPECT_EQ(QSize(300, 200), w.size());
    EXPECT_EQ(QRect(10, 20, 100, 20), t->geometry());
    EXPECT_DOUBLE_EQ(1.0, w.property("odRisVidVal").toDouble());

    // Compute only: the factor, but not a pixel moves.
    Programma().FattoreGenerale = 0;
    fattore = -2;
    EXPECT_DOUBLE_EQ(1.28, RidimensionaForm(&w, true, fattore, {}, schermo1024(-1)));
    EXPECT_EQ(QSize(300, 200), w.size());
}

TEST_F(RidimensionaTest, ATooLowListBoxGrowsBackToOneRow)
{
    QWidget w;
    finestra(w, QRect(0, 0, 300, 200));
    auto *lista = new QListWidget(&w);
    lista->setObjectName(u"lstModelli"_s);
    lista->setMinimumHeight(0);
    lista->setGeometry(0, 0, 100, twipsToPixelsY(120));

    RidimensionaControlli(&w, 0.5);

    EXPECT_GT(pixelsToTwipsY(lista->height()), 60.0);
    EXPECT_LE(lista->height(), twipsToPixelsY(120) / 2 + 2);
}
