#include "ConStatoProgramma.h"
#include "runtime/VbDate.h"
#include "runtime/VbError.h"
#include "support/FakeMessageService.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/coloriVb.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 Rosso = 0x0000FF;

/// A window with look-up fields: its key-up handler of the "txt" boxes records each call.
class FinestraConRicerca : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE void txt_KeyUp(int Index, int KeyCode, int Shift)
    {
        chiamate << u"%1,%2,%3"_s.arg(Index).arg(KeyCode).arg(Shift);
        focusAllaChiamata = QApplication::focusWidget();
    }

    QStringList chiamate;
    QWidget *focusAllaChiamata = nullptr;
};

/// Boxes of the array "txt" with indexes 0 to n - 1, in tab order.
QList<QLineEdit *> caselle(QWidget &finestra, int quante)
{
    QList<QLineEdit *> elenco;
    for (int i = 0; i < quante; ++i) {
        auto *t = new QLineEdit(&finestra);
        controlli::impostaIndice(t, u"txt"_s, i);
        t->move(0, 30 * i);
        elenco << t;
    }
    return elenco;
}

class ControlliCampiTest : public ConStatoProgramma
{
protected:
    void SetUp() override
    {
        ConStatoProgramma::SetUp();
        m_salvate = verificheCampo();
        // The utility's checks as a table: the answer for each text typed.
        verificheCampo().VerificaOra = [this](QWidget *casella, QString &, int, int, int, int) {
            return risposteOra.value(static_cast<QLineEdit *>(casella)->text());
        };
        verificheCampo().VerificaData = [this](QWidget *casella, const Variant &, bool &,
                                               QString *) {
            return risposteData.value(static_cast<QLineEdit *>(casella)->text(), 1);
        };
    }
    void TearDown() override
    {
        verificheCampo() = m_salvate;
        ConStatoProgramma::TearDown();
    }

    QHash<QString, Variant> risposteOra;
    QHash<QString, qint32> risposteData;

private:
    VerificheCampo m_salvate;
};

} // namespace

TEST_F(ControlliCampiTest, FocusMoveWrapsAndSkips)
{
    QWidget w;
    QList<QLineEdit *> t = caselle(w, 4);
    auto *etichetta = new QLabel(u"x"_s, &w); // after the boxes: never a stop
    etichetta->setObjectName(u"Label1"_s);
    mostraAttiva(w);

    t[3]->setFocus();
    EXPECT_TRUE(FocusControlloSuccessivo(1));
    EXPECT_EQ(t[0], QApplication::focusWidget()); // from the last stop to the first
    EXPECT_TRUE(FocusControlloSuccessivo(1, 1));
    EXPECT_EQ(t[3], QApplication::focusWidget()); // Shift alone: backwards, wrapping
    EXPECT_TRUE(FocusControlloSuccessivo(1, 3));
    EXPECT_EQ(t[0], QApplication::focusWidget()); // Shift with Ctrl: forwards

    t[1]->setEnabled(false);
    t[2]->hide();
    EXPECT_TRUE(FocusControlloSuccessivo(1));
    EXPECT_EQ(t[3], QApplication::focusWidget());

    // Every other stop refuses the focus: one full turn, then False; the focus stays.
    t[0]->setEnabled(false);
    EXPECT_FALSE(FocusControlloSuccessivo(1));
    EXPECT_FALSE(FocusControlloSuccessivo(-1));
    EXPECT_EQ(t[3], QApplication::focusWidget());
}

TEST_F(ControlliCampiTest, TimeCheckAnswers)
{
    struct Caso
    {
        const char *nome;
        QString digitato;
        Variant risposta;
        int modo;
        QString testoDopo;
        qint32 colore;
        QString messaggio;
        bool focus;
    };
    const qint32 normale = coloriVb::SfondoFinestra;
    risposteOra = {{u""_s, -3}, {u"25:00"_s, -2}, {u" "_s, -1}, {u"830"_s, u"08:30"_s}};
    const QList<Caso> casi{
        {"required time missing", u""_s, -3, 1, u""_s, Rosso, u"Ora Obbligatoria"_s, false},
        {"wrong time", u"25:00"_s, -2, 1, u"25:00"_s, Rosso, u"Ora non valida"_s, false},
        {"wrong time, mode 3", u"25:00"_s, -2, 3, u"25:00"_s, Rosso, u"Ora non valida"_s, true},
        {"wrong time, mode 2", u"25:00"_s, -2, 2, u"25:00"_s, 0xFFFFFF, u"Ora non valida"_s, true},
        {"empty time", u" "_s, -1, 1, u" "_s, normale, u""_s, false},
        {"valid time rewritten", u"830"_s, u"08:30"_s, 1, u"08:30"_s, normale, u""_s, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget w;
        QList<QLineEdit *> t = caselle(w, 2);
        mostraAttiva(w);
        t[1]->setFocus();
        t[0]->setText(c.digitato);
        coloriVb::impostaSfondo(t[0], 0xFFFFFF);
        QString messaggio;

        const Variant risposta =
            ControllaOra(t[0], u"hh:mm"_s, 0, c.modo, 2, 0, std::nullopt, &messaggio, 0, 0);

        EXPECT_EQ(c.risposta, risposta);
        EXPECT_EQ(c.testoDopo, t[0]->text());
        EXPECT_EQ(c.colore, coloriVb::sfondo(t[0]));
        EXPECT_EQ(c.messaggio, messaggio);
        EXPECT_EQ(c.focus ? t[0] : t[1], QApplication::focusWidget());
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty()); // show flag 0: no message box
}

TEST_F(ControlliCampiTest, TimeCheckShowsItsMessageWhenAsked)
{
    QWidget w;
    QList<QLineEdit *> t = caselle(w, 1);
    risposteOra = {{u""_s, -3}};
    ControllaOra(t[0], u"hh:mm"_s, 0, 1, 2, 0, std::nullopt, nullptr, 1, 0);
    EXPECT_EQ(QStringList{u"Ora Obbligatoria"_s}, messaggi.testi());
}

TEST_F(ControlliCampiTest, DateCheckAnswersAndTheMinimumDate)
{
    struct Caso
    {
        const char *nome;
        QString minima;
        QString digitato;
        qint32 atteso;
        qint32 colore;
        QString messaggio;
    };
    const qint32 normale = coloriVb::SfondoFinestra;
    risposteData = {{u"32/01/2024"_s, -2}, {u"x"_s, -657434}};
    const QList<Caso> casi{
        {"refused by the check", u"01/01/1900"_s, u"32/01/2024"_s, -2, Rosso, u""_s},
        {"empty date refused", u"01/01/1900"_s, u"x"_s, -657434, Rosso, u""_s},
        {"before the minimum", u"01/01/1900"_s, u"31/12/1899"_s, -657434, Rosso,
         u"Data troppo piccola"_s},
        {"on the minimum", u"01/01/1900"_s, u"01/01/1900"_s, 1, normale, u""_s},
        {"user's minimum", u"01/01/2000"_s, u"15/06/1999"_s, -657434, Rosso,
         u"Data troppo piccola"_s},
        {"after the user's minimum", u"01/01/2000"_s, u"15/06/2024"_s, 1, normale, u""_s},
        {"empty box not compared", u"01/01/1900"_s, u""_s, 1, normale, u""_s},
        {"no minimum", u""_s, u"31/12/1899"_s, 1, normale, u""_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Programma().DataMinima = c.minima;
        QWidget w;
        QList<QLineEdit *> t = caselle(w, 1);
        t[0]->setText(c.digitato);
        coloriVb::impostaSfondo(t[0], 0xFFFFFF);
        QString messaggio;
        EXPECT_EQ(c.atteso, ControllaData(t[0], -2, 1, std::nullopt, &messaggio));
        EXPECT_EQ(c.colore, coloriVb::sfondo(t[0]));
        EXPECT_EQ(c.messaggio, messaggio);
    }

    // With the show flag the message also goes to the system message box.
    QWidget w;
    QList<QLineEdit *> t = caselle(w, 1);
    t[0]->setText(u"01/01/1800"_s);
    bool mostra = true;
    Programma().DataMinima = u"01/01/1900"_s;
    ControllaData(t[0], -2, 1, std::nullopt, nullptr, &mostra);
    EXPECT_EQ(QStringList{u"Data troppo piccola"_s}, messaggi.testi());
}

TEST_F(ControlliCampiTest, ChecksWithoutTheUtilityLibrary)
{
    verificheCampo() = VerificheCampo();
    QWidget w;
    QList<QLineEdit *> t = caselle(w, 1);
    try {
        ControllaOra(t[0], u"hh:mm"_s, 0, 1, 2, 0);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(91, e.number());
    }
    // The date check passes over its failing steps.
    t[0]->setText(u"01/01/2024"_s);
    EXPECT_EQ(0, ControllaData(t[0], -2, 1));
}

/// The field checks as the program runs them: through the utility library's own checks.
using ControlliCampiLibreriaTest = ConStatoProgramma;

TEST_F(ControlliCampiLibreriaTest, TimeAndDateChecksOfTheUtilityLibrary)
{
    const qint32 normale = Finestre().ColoreNormale;
    const qint32 errore = Finestre().glColoreErrore;
    struct Caso
    {
        const char *nome;
        bool data;
        QString digitato;
        Variant risposta;
        QString testoDopo;
        qint32 colore;
        QString messaggio;
    };
    const QList<Caso> casi{
        {"valid time", false, u"830"_s, u"08:30"_s, u"08:30"_s, normale, u""_s},
        {"wrong time", false, u"25:00"_s, -2, u"25:00"_s, errore, u"Ora non valida"_s},
        {"required time missing", false, u""_s, -3, u""_s, errore, u"Ora Obbligatoria"_s},
        {"valid date", true, u"15062024"_s, qint32(vb::DateSerial(2024, 6, 15).serial()),
         u"15/06/2024"_s, normale, u""_s},
        {"wrong date", true, u"32/13/2024"_s, -2, u"32/13/2024"_s, errore, u"Data non valida"_s},
        {"date before the minimum", true, u"31/12/1899"_s, -657434, u"31/12/1899"_s, errore,
         u"Data troppo piccola"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget w;
        QList<QLineEdit *> t = caselle(w, 1);
        t[0]->setText(c.digitato);
        coloriVb::impostaSfondo(t[0], 0xFFFFFF);
        QString messaggio;

        // As the selection windows call them: a required time, a date checked in mode 1.
        const Variant risposta =
            c.data ? Variant(ControllaData(t[0], -2, 1, std::nullopt, &messaggio))
                   : ControllaOra(t[0], u"hh:mm"_s, 0, 1, 2, 0, std::nullopt, &messaggio, 0, 0);

        EXPECT_EQ(c.risposta, risposta);
        EXPECT_EQ(c.testoDopo, t[0]->text());
        EXPECT_EQ(c.colore, coloriVb::sfondo(t[0]));
        EXPECT_EQ(c.messaggio, messaggio);
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty()); // no show flag: no message box
}

TEST_F(ControlliCampiTest, LookUpButtonFocusesTheFieldThenRunsItsKeyUp)
{
    FinestraConRicerca w;
    QList<QLineEdit *> t = caselle(w, 6);
    mostraAttiva(w);
    t[0]->setFocus();

    LanciaRicercaCampo(&w, 5, 113);
    EXPECT_EQ(QStringList{u"5,113,0"_s}, w.chiamate);
    EXPECT_EQ(t[5], w.focusAllaChiamata);

    try {
        LanciaRicercaCampo(&w, 9, 113);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(340, e.number());
    }
    try {
        LanciaRicercaCampo(&w, 1, 113, 1); // no txtAppo array
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(340, e.number());
    }
    QWidget senzaGestore;
    caselle(senzaGestore, 1);
    try {
        LanciaRicercaCampo(&senzaGestore, 0, 113);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(438, e.number());
    }
}

TEST_F(ControlliCampiTest, AFieldEventRunsOnlyTheHandlersTheWindowGave)
{
    QStringList errori;
    const vb::ErrorReporter prima =
        vb::installErrorReporter([&](const VbError &e, const char *dove) {
            errori << QString::fromLatin1(dove) + u": "_s + e.description();
        });
    QStringList chiamate;
    const GestoriCampo tutti{[&] { chiamate << u"GotFocus"_s; },
                             [&] { chiamate << u"LostFocus"_s; },
                             [&](int KeyCode, int) { chiamate << u"KeyUp %1"_s.arg(KeyCode); }};
    const struct
    {
        const char *nome;
        GestoriCampo gestori;
        QStringList attese; // after focus in, focus out, key release
        bool tastoGestito;
    } casi[] = {
        {"Nessuno", {}, {}, false},
        {"SoloFocus",
         {tutti.GotFocus, tutti.LostFocus, {}},
         {u"GotFocus"_s, u"LostFocus"_s},
         false},
        {"SoloTasto", {{}, {}, tutti.KeyUp}, {u"KeyUp 65"_s}, true},
        {"Tutti", tutti, {u"GotFocus"_s, u"LostFocus"_s, u"KeyUp 65"_s}, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        chiamate.clear();
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QFocusEvent esce(QEvent::FocusOut, Qt::TabFocusReason);
        QKeyEvent rilascio(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u"a"_s);

        EXPECT_FALSE(InoltraEventoCampo(&entra, c.gestori));
        EXPECT_FALSE(InoltraEventoCampo(&esce, c.gestori));
        EXPECT_EQ(c.tastoGestito, InoltraEventoCampo(&rilascio, c.gestori));

        EXPECT_EQ(c.attese, chiamate);
        EXPECT_EQ(QStringList(), errori);
    }
    vb::installErrorReporter(prima);
}

TEST_F(ControlliCampiTest, SelectionsAndRefusedFields)
{
    QWidget w;
    QList<QLineEdit *> t = caselle(w, 4);
    mostraAttiva(w);
    t[2]->setText(u"01/02/2024"_s);
    t[2]->setFocus();
    t[2]->setCursorPosition(3);
    SelezionaTestoAttivo();
    EXPECT_EQ(u"01/02/2024"_s, t[2]->selectedText());
    SelezionaTesto(t[2], false);
    EXPECT_FALSE(t[2]->hasSelectedText());
    EXPECT_EQ(10, t[2]->cursorPosition());
    SelezionaTesto(t[2]);
    EXPECT_EQ(u"01/02/2024"_s, t[2]->selectedText());

    QString nome;
    int indice = -2;
    EXPECT_FALSE(VerificaCampiForm(&w, Rosso, nome, indice));
    coloriVb::impostaSfondo(t[3], Rosso);
    coloriVb::impostaSfondo(t[1], Rosso);
    EXPECT_TRUE(VerificaCampiForm(&w, Rosso, nome, indice));
    EXPECT_EQ(u"txt"_s, nome);
    EXPECT_EQ(1, indice);
}

TEST_F(ControlliCampiTest, FolderChooserThroughTheMessageService)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(u"stunnel"_s);
    const QString scelta = dir.filePath(u"stunnel"_s);

    messaggi.rispondiFile(RispostaFile{{scelta}, 1});
    EXPECT_EQ(scelta,
              ScegliPercorso(dir.filePath(u"manca/anche"_s), u"*.*"_s, u"Directory per stunnel"_s));
    EXPECT_EQ(u""_s, ScegliPercorso(scelta)); // cancelled

    ASSERT_EQ(2, messaggi.messaggi().size());
    EXPECT_EQ(u"ScegliCartella"_s, messaggi.messaggi()[0].tipo);
    EXPECT_EQ(u"Directory per stunnel"_s, messaggi.messaggi()[0].titolo);
    // The nearest existing folder above the text is where the dialog starts.
    EXPECT_EQ(dir.path(), messaggi.messaggi()[0].richiesta.cartellaIniziale);
    EXPECT_EQ(scelta, messaggi.messaggi()[1].richiesta.cartellaIniziale);
}

#include "controlliCampi_test.moc"
#include "ui_common/StatoFinestre.h"
