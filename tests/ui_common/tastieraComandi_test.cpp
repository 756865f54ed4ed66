#include "BarraProva.h"
#include "ConStatoProgramma.h"
#include "ui_common/tastiera.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// A window with a page bar and its tool bar; ButtonComando records the buttons run.
class FinestraBarra : public QWidget
{
    Q_OBJECT

public:
    FinestraBarra()
    {
        setProperty("ogComPag", QVariant::fromValue<BarraComandi *>(&barra));
        auto *strumenti = new QToolBar(this);
        strumenti->setObjectName(u"tolComPag"_s);
        for (const QString &chiave : {u"Nuovo"_s, u"Successivo"_s, u"Salva"_s}) {
            QAction *azione = strumenti->addAction(chiave);
            azione->setObjectName(chiave);
        }
    }
    Q_INVOKABLE void ButtonComando(const QString &chiave) { eseguiti << chiave; }

    BarraProva barra;
    QStringList eseguiti;
};

class TastieraComandiTest : public ConStatoProgramma
{
};

} // namespace

TEST_F(TastieraComandiTest, PageBarKeysRunTheBarsButtons)
{
    FinestraBarra f;
    QString tasto1, tasto2;
    const auto premi = [&](int KeyCode, int Shift) {
        tasto1.clear();
        tasto2.clear();
        GestisciTastiComandi(KeyCode, Shift, &f, true, false, false, tasto1, tasto2, true);
        return KeyCode;
    };

    premi(34, 4);                // Alt+PageDown
    premi(78, 4);                // Alt+N, the bar's own key
    premi(77, 4);                // Alt+M: no button
    EXPECT_EQ(0, premi(121, 0)); // F10 with no operation under way: search
    f.barra.flagOpe = 1;
    premi(121, 0); // F10 while editing: save, then search again
    EXPECT_EQ((QStringList{u"Successivo"_s, u"Nuovo"_s, u"Ricerca"_s, u"Salva"_s, u"Ricerca"_s}),
              f.eseguiti);

    // Without the bar's flag the keys do nothing.
    f.eseguiti.clear();
    int KeyCode = 121, Shift = 0;
    GestisciTastiComandi(KeyCode, Shift, &f);
    EXPECT_EQ(121, KeyCode);
    EXPECT_TRUE(f.eseguiti.isEmpty());
}

#include "tastieraComandi_test.moc"
