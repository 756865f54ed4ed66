/*
 * Tests the window helpers of UtilFinestre against real widgets in the FinestreTest fixture.
 * MostraForm is tried four ways: a non-modal maximized show, a modal show that a zero-delay timer
 * closes, a null form, and a call made while another dialog runs modally. VerificaFormAperte is
 * checked first with only help and connection windows open, then with a loaded job window.
 * VerificaOra and VerificaData are table-driven over one QLineEdit. For each case they compare the
 * returned value and the text left in the box. For dates they also compare the message returned
 * and whether the fake message service showed it.
 */
#include "runtime/VbDate.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/UtilFinestre.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TEST_F(FinestreTest, MostraFormShowsAWindowOrAnswersTheErrorNumber)
{
    QWidget *frm = new FinestraProva(u"A"_s);
    // Going by the expectations, state 2 with modal flag 0 returns 0 at once. The window is left
    // shown, maximized and listed in Forms().
    EXPECT_EQ(0, MostraForm(frm, 2, 0, true));
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(frm->isMaximized());
    EXPECT_TRUE(Forms().contiene(frm));

    // Modal: returns once the window is closed.
    QWidget *dialogo = (new FinestraProva(u"B"_s))->apri();
    // The window opened by apri() is hidden again, so only MostraForm makes it visible.
    dialogo->hide();
    bool eraModale = false;
    // The zero-delay timer fires only once MostraForm's modal loop is running. So it can see the
    // dialog as the active modal widget, and then close it to let the call return 0.
    QTimer::singleShot(0, dialogo, [&] {
        eraModale = QApplication::activeModalWidget() == dialogo;
        dialogo->close();
    });
    EXPECT_EQ(0, MostraForm(dialogo, -1, 1, false));
    EXPECT_TRUE(eraModale);

    QWidget *nessuna = nullptr;
    // A null form is answered with -191.
    EXPECT_EQ(-191, MostraForm(nessuna, -1, 0, true));

    QDialog modale;
    QWidget *dietro = new FinestraProva(u"C"_s);
    qint32 esito = 0;
    // MostraForm is called from inside modale.exec(). While another dialog is modal, the request
    // is answered with -501 and the window stays hidden.
    QTimer::singleShot(0, &modale, [&] {
        esito = MostraForm(dietro, -1, 0, true);
        modale.reject();
    });
    modale.exec();
    EXPECT_EQ(-501, esito);
    EXPECT_FALSE(dietro->isVisible());
}

TEST_F(FinestreTest, OnlyJobWindowsForbidClosing)
{
    QStringList chiuse;
    (new AiutoProva(&chiuse))->apri();
    (new FinestraProva(u"frmConn"_s, nullptr, u"Connessione al database"_s))->apri();
    // With only the help form and the database connection window open, the check answers false.
    EXPECT_FALSE(VerificaFormAperte(Forms()));

    auto *lavoro = new FinestraProva(u"FrmQuibelDir"_s);
    // After Carica the job window makes VerificaFormAperte answer true.
    lavoro->Carica();
    EXPECT_TRUE(VerificaFormAperte(Forms()));
}

TEST(VerificaOra, AnswersTheCodeOrTheTimeInTheFormat)
{
    struct Caso
    {
        QString testo;
        // Passed as the fourth argument of VerificaOra; most cases use 2, and the blank case uses
        // 0.
        int obbligo;
        QString formato;
        // Either an integer code or the time formatted with formato.
        Variant atteso;
    };
    // Empty text with obbligo 2 gives -3, while blanks with obbligo 0 give -1. Bare digits read as
    // hours then minutes, so "830" becomes 08:30. Points and commas separate parts like colons,
    // and outer spaces are trimmed. Hour 24, minute 60, a letter or five digits each give -2.
    const QList<Caso> casi = {
        {u""_s, 2, u"hh:mm"_s, Variant(-3)},
        {u"   "_s, 0, u"hh:mm"_s, Variant(-1)},
        {u"8"_s, 2, u"hh:mm"_s, Variant(u"08:00"_s)},
        {u"830"_s, 2, u"hh:mm"_s, Variant(u"08:30"_s)},
        {u"0830"_s, 2, u"hh:mm"_s, Variant(u"08:30"_s)},
        {u"8.30"_s, 2, u"hh:mm"_s, Variant(u"08:30"_s)},
        {u" 23:59 "_s, 2, u"hh:mm"_s, Variant(u"23:59"_s)},
        {u"7:5:9"_s, 2, u"hh:mm:ss"_s, Variant(u"07:05:09"_s)},
        {u"14,15"_s, 2, u"hh.mm"_s, Variant(u"14.15"_s)},
        {u"24:00"_s, 2, u"hh:mm"_s, Variant(-2)},
        {u"12:60"_s, 2, u"hh:mm"_s, Variant(-2)},
        {u"12:3x"_s, 2, u"hh:mm"_s, Variant(-2)},
        {u"12345"_s, 2, u"hh:mm"_s, Variant(-2)},
    };
    QLineEdit casella;
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.testo.toStdString());
        casella.setText(caso.testo);

        const Variant risposta =
            VerificaOra(&casella, caso.formato, Variant(0), Variant(caso.obbligo));

        // Type and text are both compared, so an integer code cannot pass for a string with the
        // same digits.
        EXPECT_EQ(caso.atteso.typeName(), risposta.typeName());
        EXPECT_EQ(caso.atteso.toText(), risposta.toText());
        // VerificaOra never rewrites the box: its text is unchanged in every case.
        EXPECT_EQ(caso.testo, casella.text());
    }
}

TEST(VerificaData, AnswersTheDateOrTheFailureCode)
{
    struct Caso
    {
        QString testo;
        Variant obbligo;
        qint32 atteso;
        QString testoDopo;
        QString messaggio;
    };
    // Valid inputs must give the serial of 1 February 2024. So day comes before month, and a
    // two-digit year 24 is read as 2024.
    const qint32 febbraio = qint32(vb::DateSerial(2024, 2, 1).serial());
    // Valid dates are rewritten in the box as dd/MM/yyyy, with or without separators. Invalid ones
    // keep their text and give -2 with "Data non valida". A blank box with obbligo true gives
    // -657434 and "Data obbligatoria", while an empty one with obbligo -2 gives -1 silently.
    const QList<Caso> casi = {
        {u""_s, Variant(-2), -1, u""_s, QString()},
        {u" "_s, Variant(true), -657434, u" "_s, u"Data obbligatoria"_s},
        {u"1/2/24"_s, Variant(-2), febbraio, u"01/02/2024"_s, QString()},
        {u"010224"_s, Variant(-2), febbraio, u"01/02/2024"_s, QString()},
        {u"01022024"_s, Variant(-2), febbraio, u"01/02/2024"_s, QString()},
        {u"31/02/2024"_s, Variant(-2), -2, u"31/02/2024"_s, u"Data non valida"_s},
        {u"domani"_s, Variant(-2), -2, u"domani"_s, u"Data non valida"_s},
    };
    QLineEdit casella;
    // Each case runs with and without the show flag. The message always comes back through the out
    // parameter, but reaches the service only when the flag is set.
    for (const bool mostra : {false, true}) {
        for (const Caso &caso : casi) {
            SCOPED_TRACE(caso.testo.toStdString() + (mostra ? " con messaggio" : ""));
            // A fresh fake service per case, so testi() holds only this call's messages.
            FakeMessageService messaggi;
            casella.setText(caso.testo);
            QString messaggio;
            bool mostraMsg = mostra;

            EXPECT_EQ(caso.atteso, VerificaData(&casella, caso.obbligo, mostraMsg, &messaggio));

            EXPECT_EQ(caso.testoDopo, casella.text());
            EXPECT_EQ(caso.messaggio, messaggio);
            EXPECT_EQ(mostra && !caso.messaggio.isEmpty() ? QStringList{caso.messaggio}
                                                          : QStringList(),
                      messaggi.testi());
        }
    }
}
