#include "ConStatoProgramma.h"
#include "FakeVisualizzatoreGuida.h"
#include "ui_common/guida.h"
#include "ui_common/impostaForm.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void scriviFile(const QString &percorso)
{
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>\n");
}

/// A help folder with its contents page and the page of context 31395.
class GuidaTest : public ConStatoProgramma
{
protected:
    void SetUp() override
    {
        ConStatoProgramma::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        scriviFile(m_dir.filePath(u"index.html"_s));
        scriviFile(m_dir.filePath(u"31395.html"_s));
        Programma().FileHelp = m_dir.path();
        indice = QDir::cleanPath(m_dir.filePath(u"index.html"_s));
    }

    /// A window (id 100) with a frame (id 120) holding a box (id 0), and a box outside it.
    struct Finestra
    {
        Finestra()
        {
            w.setProperty("HelpContextID", 100);
            cornice = new QGroupBox(&w);
            cornice->setObjectName(u"FraDate"_s);
            cornice->setProperty("HelpContextID", 120);
            cornice->setGeometry(0, 0, 200, 100);
            dentro = new QLineEdit(cornice);
            dentro->setObjectName(u"txt"_s);
            fuori = new QLineEdit(&w);
            fuori->setObjectName(u"txtFuori"_s);
            fuori->move(0, 120);
        }
        QWidget w;
        QGroupBox *cornice = nullptr;
        QLineEdit *dentro = nullptr;
        QLineEdit *fuori = nullptr;
    };

    FakeVisualizzatoreGuida viewer;
    QString indice;

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(GuidaTest, F1OpensTheTopicOfTheFocusedControlOrOfItsContainers)
{
    Finestra f;
    mostraAttiva(f.w);

    f.dentro->setFocus();
    int KeyCode = 112, Shift = 0;
    qint32 contesto = -1;
    EXPECT_TRUE(MostraGuida(KeyCode, Shift, &f.w, contesto));
    EXPECT_EQ(0, KeyCode);

    f.cornice->setProperty("HelpContextID", 0);
    KeyCode = 112;
    MostraGuida(KeyCode, Shift, &f.w, contesto);

    f.dentro->setProperty("HelpContextID", 7);
    KeyCode = 112;
    MostraGuida(KeyCode, Shift, &f.w, contesto);

    qint32 dato = 31395;
    KeyCode = 112;
    MostraGuida(KeyCode, Shift, &f.w, dato);

    ASSERT_EQ(4, viewer.richieste.size());
    EXPECT_EQ(u"contesto"_s, viewer.richieste[0].tipo);
    EXPECT_EQ(indice, viewer.richieste[0].file);
    EXPECT_EQ(120, viewer.richieste[0].contesto);
    EXPECT_EQ(100, viewer.richieste[1].contesto); // the window last
    EXPECT_EQ(7, viewer.richieste[2].contesto);   // the control's own id first
    EXPECT_EQ(31395, viewer.richieste[3].contesto);
}

TEST_F(GuidaTest, ShiftStatesChooseContentsIndexOrTopic)
{
    Finestra f;
    mostraAttiva(f.w);
    f.fuori->setFocus();
    struct Caso
    {
        int shift;
        QString tipo;
    };
    const QList<Caso> casi{{2, u"argomento"_s},
                           {4, u"indice"_s},
                           {1, u"contesto"_s},
                           {3, u"contesto"_s},
                           {6, u"contesto"_s}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.shift);
        viewer.richieste.clear();
        int KeyCode = 112, Shift = c.shift;
        qint32 contesto = -1;
        EXPECT_TRUE(MostraGuida(KeyCode, Shift, &f.w, contesto));
        ASSERT_EQ(1, viewer.richieste.size());
        EXPECT_EQ(c.tipo, viewer.richieste[0].tipo);
        if (c.tipo == u"contesto"_s)
            EXPECT_EQ(100, viewer.richieste[0].contesto); // no id on the box: the window's
        else
            EXPECT_EQ(u""_s, viewer.richieste[0].testo);
    }
}

TEST_F(GuidaTest, OtherKeysAndAMissingHelpLeaveTheKey)
{
    Finestra f;
    int KeyCode = 113, Shift = 0;
    qint32 contesto = -1;
    EXPECT_FALSE(MostraGuida(KeyCode, Shift, &f.w, contesto));
    EXPECT_EQ(113, KeyCode);

    Programma().FileHelp = u"/nessuna/cartella/guida.chm"_s;
    KeyCode = 112;
    // Beside the test program there is no help folder either.
    EXPECT_FALSE(MostraGuida(KeyCode, Shift, &f.w, contesto));
    EXPECT_EQ(112, KeyCode);
    EXPECT_TRUE(viewer.richieste.isEmpty());
}

TEST_F(GuidaTest, HelpFolderAndPages)
{
    EXPECT_EQ(indice, PrendeFileGuida());
    Programma().FileHelp = QFileInfo(indice).dir().filePath(u"31395.html"_s);
    EXPECT_EQ(indice, PrendeFileGuida()); // a page names its folder

    EXPECT_EQ(QFileInfo(indice).dir().filePath(u"31395.html"_s),
              VisualizzatoreGuidaBrowser::paginaContesto(indice, 31395));
    EXPECT_EQ(indice, VisualizzatoreGuidaBrowser::paginaContesto(indice, 31398));
    EXPECT_EQ(indice, VisualizzatoreGuidaBrowser::paginaContesto(indice, 0));
    EXPECT_EQ(indice, VisualizzatoreGuidaBrowser::paginaArgomento(indice, u""_s));
    EXPECT_EQ(indice, VisualizzatoreGuidaBrowser::paginaArgomento(indice, u"../31395.html"_s));
    EXPECT_EQ(QFileInfo(indice).dir().filePath(u"31395.html"_s),
              VisualizzatoreGuidaBrowser::paginaArgomento(indice, u"31395.html"_s));
}

TEST_F(GuidaTest, F1PressedInAWindowReachesTheViewerAndNothingElse)
{
    Finestra f;
    f.w.setProperty("HelpContextID", 31395);
    f.cornice->setProperty("HelpContextID", 0);
    ImpostaForm(&f.w, false, false, false, false, false, false, false, true, false);
    mostraAttiva(f.w);
    f.dentro->setText(u"abc"_s);
    f.dentro->setFocus();

    premi(f.dentro, Qt::Key_F1);

    ASSERT_EQ(1, viewer.richieste.size());
    EXPECT_EQ(31395, viewer.richieste[0].contesto);
    EXPECT_EQ(u"abc"_s, f.dentro->text());
}

TEST(GuidaDelProgramma, TheMainWindowsHaveTheirPages)
{
    const QString cartella = QDir(qEnvironmentVariable("SC_TEST_DATA")).filePath(u"../../help"_s);
    const QString indice = QDir::cleanPath(QDir(cartella).filePath(u"index.html"_s));
    ASSERT_TRUE(QFileInfo::exists(indice)) << qPrintable(indice);
    // "Stampa Fatture" and "Fattura Elettronica" by their help context ids.
    for (qint32 contesto : {31395, 31398}) {
        SCOPED_TRACE(contesto);
        EXPECT_EQ(QDir(QFileInfo(indice).path()).filePath(QString::number(contesto) + u".html"_s),
                  VisualizzatoreGuidaBrowser::paginaContesto(indice, contesto));
    }
}

TEST_F(GuidaTest, WithoutABrowserTheUserIsToldWhereThePageIs)
{
    const QString pagina = VisualizzatoreGuidaBrowser::paginaContesto(indice, 31395);
    QList<QUrl> chieste;

    EXPECT_FALSE(VisualizzatoreGuidaBrowser::apriPagina(pagina, [&](const QUrl &url) {
        chieste << url;
        return false;
    }));

    ASSERT_EQ(QList<QUrl>{QUrl::fromLocalFile(pagina)}, chieste);
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi()[0].tipo);
    EXPECT_EQ(u"Impossibile aprire la guida: non c'è un browser per le pagine HTML.\r\n\r\n"
              u"La pagina della guida si trova in:\r\n"_s
                  + pagina,
              messaggi.messaggi()[0].testo);

    // A browser that opens the page: nothing to tell.
    EXPECT_TRUE(VisualizzatoreGuidaBrowser::apriPagina(pagina, [](const QUrl &) { return true; }));
    EXPECT_EQ(1, messaggi.messaggi().size());
}
