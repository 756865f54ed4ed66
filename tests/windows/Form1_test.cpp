// The developer's test windows: due dates of typed values (Form1), reached from the hidden
// Command1 of the e-invoice window, and the VAT summary of a footer (Form2).
#include "footer/scCalcPiedeFat.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/frmScaFatFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Adds to the e-invoice window fixture the customer account 04/10/0001 that the tests type in, and
// the payment "RB2".
class Form1Test : public ScaFatFinestraTest
{
protected:
    void SetUp() override
    {
        ScaFatFinestraTest::SetUp();
        // Matches the account fields typed as the fifth to seventh values.
        tdb.inserisci("PianoConti", {{"Gruppo", u"04"_s},
                                     {"Mastro", u"10"_s},
                                     {"Conto", u"0001"_s},
                                     {"Descrizione", u"Cliente di prova"_s}});
        // Two due dates, monthly; with the date 15/01/2024 the expected output is 29/02/2024 and
        // 31/03/2024.
        tdb.inserisci("Pagamenti", {{"Pagamento", u"RB2"_s},
                                    {"Descrizione", u"Due rate fine mese"_s},
                                    {"NumScad", 2},
                                    {"Decorrenza", u"F"_s},
                                    {"Periodicita", u"M"_s},
                                    {"NumGGMM", 1}});
    }

    // The QPointer is null once the window is destroyed elsewhere, so it is deleted only while it
    // still exists.
    void TearDown() override
    {
        if (finestra)
            delete finestra.data();
        ScaFatFinestraTest::TearDown();
    }

    /// Types the values into Form1 and presses its Command1.
    QString scadenze(const QStringList &valori)
    {
        // Mostra returns the one open instance; TheHiddenCommand1 checks that a second call gives
        // the same window.
        finestra = Form1::Mostra();
        // Fills Text(1) to Text(8) in order; value() gives an empty string for a list that is too
        // short.
        for (int n = 1; n <= 8; ++n)
            finestra->Text(n)->setText(valori.value(n - 1));
        // The click runs the computation, and the result is read back from Text9.
        finestra->findChild<QPushButton *>(u"Command1"_s)->click();
        return finestra->Text9();
    }

    // Guarded, so a window closed and deleted by its own code leaves a null pointer rather than a
    // dangling one.
    QPointer<Form1> finestra;
};

} // namespace

TEST_F(Form1Test, APaymentWithoutDueDatesGivesOnlyTheErrorLines)
{
    // An empty payment code gives no due-date line, only the error count and the empty error text.
    EXPECT_EQ(u"Nerr: 0\r\nErr: \r\n"_s, scadenze({u"15/01/2024"_s, u"1000"_s, u"200"_s, u""_s,
                                                   u"04"_s, u"10"_s, u"0001"_s, u"2"_s}));
}

TEST_F(Form1Test, TwoDueDatesComeFirstThenTheErrorLines)
{
    EXPECT_EQ(u"29/02/2024 600\r\n31/03/2024 600\r\nNerr: 0\r\nErr: \r\n"_s,
              scadenze({u"15/01/2024"_s, u"1000"_s, u"200"_s, u"RB2"_s, u"04"_s, u"10"_s, u"0001"_s,
                        u"2"_s}));
}

TEST_F(Form1Test, AnUnknownPaymentIsCountedAsAnError)
{
    const QString testo = scadenze(
        {u"15/01/2024"_s, u"1000"_s, u"200"_s, u"XX"_s, u"04"_s, u"10"_s, u"0001"_s, u"2"_s});
    // The unknown code "XX" raises the error count to 1, and the message names the code.
    EXPECT_TRUE(testo.startsWith(u"Nerr: 1\r\nErr: Errore n°"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Manca il pagamento con codice :XX"_s)) << testo.toStdString();
}

TEST_F(Form1Test, ValuesThatDoNotConvertLeaveText9)
{
    // Each case has one value that does not convert: an impossible date, a word as an amount, or
    // 40000 as the last value.
    const QList<QStringList> casi{
        {u"31/02/2024"_s, u"1000"_s, u"200"_s, u"RB2"_s, u""_s, u""_s, u""_s, u"2"_s},
        {u"15/01/2024"_s, u"mille"_s, u"200"_s, u"RB2"_s, u""_s, u""_s, u""_s, u"2"_s},
        {u"15/01/2024"_s, u"1000"_s, u"200"_s, u"RB2"_s, u""_s, u""_s, u""_s, u"40000"_s},
    };
    for (const QStringList &c : casi) {
        // Cleared on each pass, so the count of one message applies to this case alone.
        messaggi.azzera();
        // Nothing is written, so Text9 keeps its own initial text.
        EXPECT_EQ(u"Text9"_s, scadenze(c)) << c.join(u' ').toStdString();
        ASSERT_EQ(1, messaggi.messaggi().size());
        EXPECT_TRUE(messaggi.messaggi()[0].testo.startsWith(u"Valore non valido: "_s));
    }
}

TEST_F(Form1Test, TheHiddenCommand1OfTheEInvoiceWindowShowsForm1)
{
    frmScaFat *frm = carica();
    auto *comando = qobject_cast<QPushButton *>(frm->controllo(u"Command1"_s));
    ASSERT_NE(nullptr, comando);
    // The button exists but is hidden inside the e-invoice window.
    EXPECT_FALSE(comando->isVisibleTo(frm));

    comando->click();
    finestra = Form1::Mostra();

    ASSERT_TRUE(finestra);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(u"Form1"_s, finestra->windowTitle());
    // Not modal: it stays open alongside the e-invoice window.
    EXPECT_FALSE(finestra->isModal());
    // One instance at a time.
    comando->click();
    EXPECT_EQ(finestra.data(), Form1::Mostra());
}

TEST(Form2, ListsEachVatLineAndItsAccounts)
{
    // One VAT line "22" with a counter account, and one exempt line "E15" with no amounts.
    scCalcPiedeFat piede;
    auto iva = std::make_shared<scIva>();
    iva->osIva = u"22"_s;
    iva->odAliquota = Currency(22);
    iva->odImpon = Currency::fromDouble(100.5);
    iva->odImpos = Currency::fromDouble(22.11);
    iva->odTotImpoImpos = Currency::fromDouble(122.61);
    iva->AddControP(u"70100001"_s, QString(), QString());
    iva->ogControp(u"70100001"_s).odImpon = Currency::fromDouble(100.5);
    piede.ogIve.ocCollIva.Aggiungi(u"22"_s, iva);
    auto esente = std::make_shared<scIva>();
    esente->osIva = u"E15"_s;
    esente->obIvaEsente = true;
    piede.ogIve.ocCollIva.Aggiungi(u"E15"_s, esente);

    auto *frm = new Form2;
    frm->MostraPiede(piede);

    EXPECT_TRUE(frm->isVisible());
    const QString trattino(60, u'-');
    // Each VAT line opens with a row of 60 dashes, followed by rows whose amounts use decimal
    // commas and whose flags read "Vero" or "Falso"; the counter account's row follows its line.
    EXPECT_EQ((QStringList{trattino, u"22  22"_s, u"100,5  22,11  0  0  122,61"_s, u"Falso  0  0"_s,
                           u"0  0"_s, u"70100001  100,5  0  0  0  0  0"_s, trattino, u"E15  0"_s,
                           u"0  0  0  0  0"_s, u"Vero  0  0"_s, u"0  0"_s}),
              frm->Righe());
    // Paints the shown rows once before the window is deleted.
    frm->repaint();
    delete frm;
}
