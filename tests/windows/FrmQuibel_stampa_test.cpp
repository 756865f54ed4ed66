// The print window's checks before a pre-print or a final print: the print date against the
// working date, the accounting years and the sales registers; the exchange rates of the
// selected invoices.
#include "invoice_print/Zorna.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"
#include "windows/FrmQuibelFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Every expected warning text starts with this prefix, and messages are compared whole, so
// changing it affects every expectation built on it.
const QString Attenzione = u"Attenzione!\r\n\r\n"_s;

// Each test gets a freshly loaded window in frm, on top of the base fixture's fake message
// service, menu settings and test database.
class FrmQuibelDataStampaTest : public FrmQuibelTest
{
protected:
    void SetUp() override
    {
        FrmQuibelTest::SetUp();
        // The arguments are left at their defaults; the load tests show that these give the direct
        // variant.
        frm = caricaQuibel();
    }

    /// The prefixes of the list shown for a print on 01/05/2024 ("Esco" pressed).
    QStringList prefissiElencati()
    {
        // The list is cleared first, so value(0) below is the list shown by this call and not an
        // older message.
        messaggi.azzera();
        // The reply is queued before the call because the check shows its list as a dialog and
        // waits for an answer.
        messaggi.rispondi(2);
        frm->ControllaDataStampaOk(u"01/05/2024"_s);
        QStringList prefissi;
        // Only the first message is parsed. It is split on CRLF, and each line beginning
        // "Prefisso: " gives its second space-separated word, so "Prefisso: D'E …" yields "D'E".
        for (const QString &riga : messaggi.testi().value(0).split(u"\r\n"_s)) {
            if (riga.startsWith(u"Prefisso: "_s))
                prefissi << riga.section(u' ', 1, 1);
        }
        // The prefixes come back in the order the list shows them.
        return prefissi;
    }

    // SetUp sets this pointer, so it is null before SetUp runs.
    FrmQuibel *frm = nullptr;
};

} // namespace

// The fixture accepts 31/05/2024 but refuses 01/06/2024 as a future date, so "today" in these
// cases is 31/05/2024. A date in 2023 passes only when CoGe.ApertoPrec is "S". A date in 2022 is
// refused even then.
TEST_F(FrmQuibelDataStampaTest, TheDateMustFallInAnOpenYearUpToToday)
{
    const QString nonAperto = Attenzione
                              + u"E' stata inserita una data fattura di un' esercizio(anno) non "_s
                                u"aperto.E' possibile fare solo la Ristampa"_s;
    // Each case gives the previous-year flag, the typed date and the one expected message. An
    // empty message means the check must pass and show nothing at all.
    const struct
    {
        const char16_t *apertoPrec;
        const char16_t *data;
        QString messaggio; // empty: accepted
    } casi[] = {
        {u"N", u"31/05/2024", QString()},
        {u"N", u"01/06/2024",
         Attenzione + u"Non è possibile stampare fatture in date successive ad oggi."_s},
        {u"S", u"31/12/2023", QString()},
        {u"N", u"31/12/2023", nonAperto},
        {u"S", u"31/12/2022",
         Attenzione
             + u"E' stata inserita una data fattura di un esercizio(anno) precedente "_s
               u"all'esercizio"_s},
    };
    for (const auto &c : casi) {
        // The flag is set again in every case, so the outcome of one case never depends on the
        // case before it.
        menu.impostaValore(u"CoGe.ApertoPrec"_s, QString::fromUtf16(c.apertoPrec));
        messaggi.azzera();
        // The return value must be true exactly when no message is expected.
        EXPECT_EQ(c.messaggio.isEmpty(), frm->ControllaDataStampaOk(QString::fromUtf16(c.data)))
            << QString::fromUtf16(c.data).toStdString();
        EXPECT_EQ(c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio},
                  messaggi.testi());
    }

    // After the end of the accounting year (the working date moved on).
    Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2025, 1, 20));
    // With the working date at 20/01/2025, the date 15/01/2025 is not in the future, but it falls
    // in a year after the accounting one, so it gets the "successivo" warning.
    messaggi.azzera();
    EXPECT_FALSE(frm->ControllaDataStampaOk(u"15/01/2025"_s));
    EXPECT_EQ(QStringList{Attenzione
                          + u"E' stata inserita una data fattura di un esercizio(anno) "_s
                            u"successivo all'esercizio"_s},
              messaggi.testi());
}

// Three registers are open on the same day. The typed prefix in field 90 narrows the list, and the
// prefix of a single invoice overrides the typed one.
TEST_F(FrmQuibelDataStampaTest, TheRegistersAreThoseOfTheSingleInvoiceThenOfThePrefixTyped)
{
    registro(2024, u"A"_s, QDate(2024, 5, 10));
    registro(2024, u"B"_s, QDate(2024, 5, 10));
    // The apostrophe in D'E must come back unchanged, both in the full list and when the prefix is
    // used as a filter.
    registro(2024, u"D'E"_s, QDate(2024, 5, 10));

    EXPECT_EQ((QStringList{u"A"_s, u"B"_s, u"D'E"_s}), prefissiElencati());
    frm->impostaTesto(90, u"D'E"_s);
    EXPECT_EQ(QStringList{u"D'E"_s}, prefissiElencati());
    // Field 90 still holds D'E at this point, so getting B shows that the single invoice's prefix
    // wins over the typed one.
    FrmQuibelProva::mbDocUnico(*frm) = true;
    FrmQuibelProva::msPreDocUnico(*frm) = u"B"_s;
    EXPECT_EQ(QStringList{u"B"_s}, prefissiElencati());
}

// Dropping LibriIva makes the register lookup fail inside the check.
TEST_F(FrmQuibelDataStampaTest, AnErrorOfTheCheckIsShownAndRefusesThePrint)
{
    tdb.esegui(u"DROP TABLE LibriIva"_s);

    EXPECT_FALSE(frm->ControllaDataStampaOk(u"01/05/2024"_s));

    // messaggi() counts every kind of message, so this shows the failure produces exactly one
    // report and nothing else.
    EXPECT_EQ(1, messaggi.messaggi().size());
}

namespace {

// EUR is the only currency marked Cee "S". The Zorna settings are a type-0 print of
// non-accompanying invoices with a print date of 20/05/2024.
class FrmQuibelCambiTest : public FrmQuibelDataStampaTest
{
protected:
    void SetUp() override
    {
        FrmQuibelDataStampaTest::SetUp();
        for (const auto &[moneta, descrizione, cee] :
             {std::tuple{"EUR", "Euro", "S"}, std::tuple{"USD", "Dollaro USA", "N"},
              std::tuple{"CHF", "Franco svizzero", "N"}})
            tdb.inserisci("Monete", {{"Moneta", QString::fromLatin1(moneta)},
                                     {"Descrizione", QString::fromLatin1(descrizione)},
                                     {"Cee", QString::fromLatin1(cee)}});
        // These settings decide which invoices the rate loading reads. FattAcc "N" matches the
        // FattAccomp of fatturaDaStampare, and invoices dated after 20/05/2024 are left out.
        Zorna &m = frm->moZorna();
        m.oiTipoSta = 0;
        m.osFattAcc = u"N"_s;
        m.otDataStampa = vb::Date::fromQDate(QDate(2024, 5, 20));
    }

    /// An invoice to print, of the direct variant, in that currency on that day.
    void fatturaDaStampare(int numRif, const QString &moneta, const QDate &data)
    {
        tdb.inserisci("FatTest", {{"Anno", 2024},
                                  {"NumRif", numRif},
                                  {"Moneta", moneta},
                                  {"DataRif", data},
                                  {"DataDoc", data},
                                  {"FattAccomp", u"N"_s},
                                  {"Tipo", u"3"_s},
                                  {"Stato", u""_s}});
    }

    // The store lives in Zorna, so its contents carry over between runs unless the loading clears
    // them.
    CollVett &cambi() { return frm->moZorna().ogCambi(); }

    // Only "Cambi" messages are the rate dialogs. Plain warnings shown around them are kept out.
    QList<FakeMessageService::Messaggio> dialoghi() const
    {
        QList<FakeMessageService::Messaggio> d;
        for (const auto &m : messaggi.messaggi()) {
            if (m.tipo == u"Cambi"_s)
                d << m;
        }
        return d;
    }
};

} // namespace

// The two USD invoices give a single row. EUR is an EU currency and gets no row, and the CHF
// invoice comes after the print date. The proposed rate is 1.08, dated 17/05, and the reply
// replaces it with 1.1.
TEST_F(FrmQuibelCambiTest, OneRowPerForeignCurrencyWithTheRateOfThePrintDate)
{
    fatturaDaStampare(1, u"USD"_s, QDate(2024, 5, 2));
    fatturaDaStampare(2, u"USD"_s, QDate(2024, 5, 3));
    fatturaDaStampare(3, u"EUR"_s, QDate(2024, 5, 3));
    fatturaDaStampare(4, u"CHF"_s, QDate(2024, 5, 30)); // after the print date: not selected
    libreria.cambi.insert(u"USD"_s, {1.08, vb::Date::fromQDate(QDate(2024, 5, 17))});
    messaggi.rispondiCambi({1.1}, true);

    EXPECT_TRUE(FrmQuibelProva::CaricaCambi(*frm));

    const auto d = dialoghi();
    ASSERT_EQ(1, d.size());
    // The row text joins the code, description, rate date and rate with single spaces.
    EXPECT_EQ(u"USD Dollaro USA 17/05/2024 1.08"_s, d[0].testo);
    EXPECT_EQ(u"FrmQuibelDir"_s, d[0].cambi.chiaveFinestra);
    EXPECT_EQ(QStringList{u"USD"_s}, cambi().Chiavi());
    // The stored rate is the typed 1.1, not the proposed 1.08. The date of the proposal is kept.
    EXPECT_EQ(1.1, cambi().LeggiDouble(u"USD"_s));
    EXPECT_EQ(u"Dollaro USA"_s, cambi().LeggiStringa(u"USD"_s));
    EXPECT_EQ(QDate(2024, 5, 17), cambi().LeggiData(u"USD"_s).date());
    EXPECT_TRUE(frm->moZorna().obAggTuttiCambi);
}

// With no library rate for CHF, the dialog proposes 0 with no date. No reply is queued, so the
// zero stays and the loading returns false.
TEST_F(FrmQuibelCambiTest, ARateNotFoundIsProposedAsZeroAndLeftAtZeroRefusesTheRun)
{
    fatturaDaStampare(1, u"CHF"_s, QDate(2024, 5, 2));

    EXPECT_FALSE(FrmQuibelProva::CaricaCambi(*frm));

    ASSERT_EQ(1, dialoghi().size());
    // The double space is where the empty date would go.
    EXPECT_EQ(u"CHF Franco svizzero  0"_s, dialoghi()[0].testo);
    EXPECT_EQ(0.0, cambi().LeggiDouble(u"CHF"_s));
    EXPECT_TRUE(UtilGenerali::istanza().Vuoto(Variant(cambi().LeggiData(u"CHF"_s)), 7));
    // The request for all rates comes as the second message, after the rate dialog.
    EXPECT_EQ(u"Si prega di inserire tutti i cambi"_s, messaggi.testi().value(1));
}

// A GBP rate and the flag are set beforehand to show that a run with no foreign row empties the
// store but leaves the flag alone.
TEST_F(FrmQuibelCambiTest, OnlyEuCurrenciesShowNoDialogAndLeaveTheStoreEmpty)
{
    cambi().ScriviDouble(u"GBP"_s, true, 0.85); // left by an earlier run
    frm->moZorna().obAggTuttiCambi = true;
    fatturaDaStampare(1, u"EUR"_s, QDate(2024, 5, 2));
    // XXX has no Monete record, so it counts as neither EU nor foreign and gets no row.
    fatturaDaStampare(2, u"XXX"_s, QDate(2024, 5, 2)); // no currency record: no row

    EXPECT_TRUE(FrmQuibelProva::CaricaCambi(*frm));

    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_TRUE(cambi().Chiavi().isEmpty());
    EXPECT_TRUE(frm->moZorna().obAggTuttiCambi);
}
