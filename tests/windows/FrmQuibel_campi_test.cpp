// The print window's fields (look-ups, decoding, the model of a document type, checks) and its
// closing.
#include "invoice_print/Zorna.h"
#include "print_output/FrmVStampa.h"
#include "suite/menu/ListaValori.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/coloriVb.h"
#include "windows/FrmQuibelFixture.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Adds to the shared fixture an INI section with DoveStampo L, model FATTURA and StaVid 0. It also
// adds a decode library that knows two document types and one agent.
class FrmQuibelCampiTest : public FrmQuibelTest
{
protected:
    void SetUp() override
    {
        FrmQuibelTest::SetUp();
        ini("[StampaFattureFrmQuibelDir]\nDoveStampo=L\nModello=FATTURA\nStaVid=0\n");
        libreria.codici = {
            {u"FT"_s, u"Fattura"_s}, {u"FE"_s, u"Fattura estera"_s}, {u"AG1"_s, u"Agente uno"_s}};
        // Lists the extra fields a decode returns for each code. FE brings a destination and the
        // FATTUSA model, while FT brings only a destination, so FT leaves the window's own model
        // in place.
        libreria.campiCodice = {
            {u"FE"_s, {{u"Dovestampo"_s, Variant(u"L"_s)}, {u"Modello"_s, Variant(u"FATTUSA"_s)}}},
            {u"FT"_s, {{u"Dovestampo"_s, Variant(u"L"_s)}}}};
    }

    /// The filters of the document-type decodings.
    QStringList filtriDecodifica() const
    {
        // Collects, in call order, the filter of every FattDocumento decode the library recorded.
        // A test can then check that each decode used the variant's filter.
        QStringList r;
        for (const auto &c : libreria.chiamate) {
            if (c.operazione == u"Decodifica"_s && c.tabella == u"FattDocumento"_s)
                r << c.filtro;
        }
        return r;
    }
};

} // namespace

TEST_F(FrmQuibelCampiTest, AChangedDocumentTypeFillsAnEmptyUpperBound)
{
    FrmQuibel *frm = caricaQuibel();

    // When the upper bound is empty, writing the lower bound copies it there, and both description
    // labels show the decoded text.
    scrive(frm, 10, u"FT"_s);
    EXPECT_EQ(u"FT"_s, frm->testo(20));
    EXPECT_EQ(u"Fattura"_s, label(frm, u"lab"_s, 10));
    EXPECT_EQ(u"Fattura"_s, label(frm, u"lab"_s, 20));

    // Only letter case and blanks differ from the text entered: nothing changes.
    frm->impostaTesto(20, QString());
    // Trimmed and case-folded, this equals the previous FT, so field 20 is not filled and the
    // model is not touched.
    scrive(frm, 10, u" ft "_s);
    EXPECT_EQ(QString(), frm->testo(20));
    EXPECT_EQ(u"FATTURA"_s, frm->moOpzSta().Modello());

    // The upper bound holds a value: it stays.
    frm->impostaTesto(20, u"FT"_s);
    scrive(frm, 10, u"FE"_s);
    EXPECT_EQ(u"FT"_s, frm->testo(20));
}

TEST_F(FrmQuibelCampiTest, TheDocumentTypesAreThoseOfTheVariant)
{
    const struct
    {
        const char16_t *variante;
        QString filtro;
    } casi[] = {
        {u"S", u"tipo='F' and FattAccomp='S'"_s},
        {u"n", u"tipo='F' and FattAccomp='N'"_s},
        {u"D", u"tipo='D'"_s},
    };
    // Each variant gets a fresh window and a cleared call log. Lower-case n must give the same
    // filter as N.
    for (const auto &c : casi) {
        FrmQuibel *frm = caricaQuibel(QString::fromUtf16(c.variante));
        libreria.chiamate.clear();
        tasto(frm, 20, 113, 0);
        scrive(frm, 10, u"FT"_s);
        EXPECT_EQ(QStringList{u"FattDocumento  "_s + c.filtro}, ricerche());
        // Two decodes are expected, one for each bound. As in the first test, writing field 10
        // also fills and labels the empty field 20.
        EXPECT_EQ((QStringList{c.filtro, c.filtro}), filtriDecodifica());
        frm->ScaricaEDistruggi();
    }
}

TEST_F(FrmQuibelCampiTest, ADocumentTypeWithAModelImposesItUntilEmptiedOrReplaced)
{
    FrmQuibel *frm = caricaQuibel();
    ASSERT_EQ(u"FATTURA"_s, frm->moOpzSta().Modello());

    // FE decodes with a model, so the window's print options take FATTUSA and msModelloTipoDoc
    // remembers it. The status label then ends with destination, model and the model's
    // description.
    scrive(frm, 10, u"FE"_s);
    EXPECT_EQ(u"FATTUSA"_s, frm->moOpzSta().Modello());
    EXPECT_EQ(u"L"_s, frm->moOpzSta().DoveStampo());
    EXPECT_EQ(u"FATTUSA"_s, FrmQuibelProva::msModelloTipoDoc(*frm));
    EXPECT_TRUE(label(frm, u"labStaAttuale"_s, -1).endsWith(u"Modello L FATTUSA Fattura estera"_s));

    // Emptied: the window's own model options come back.
    scrive(frm, 10, QString());
    EXPECT_EQ(u"FATTURA"_s, frm->moOpzSta().Modello());
    EXPECT_EQ(QString(), FrmQuibelProva::msModelloTipoDoc(*frm));
    EXPECT_TRUE(label(frm, u"labStaAttuale"_s, -1).contains(u"Modello L FATTURA"_s));

    // Replaced by a type without a model: the same.
    scrive(frm, 10, u"FE"_s);
    // Going straight from FE to FT must drop the imposed model too, not only emptying the field.
    scrive(frm, 10, u"FT"_s);
    EXPECT_EQ(u"FATTURA"_s, frm->moOpzSta().Modello());
    EXPECT_EQ(QString(), FrmQuibelProva::msModelloTipoDoc(*frm));
}

TEST_F(FrmQuibelCampiTest, ThePartyKindEnablesTheAccountsOfItsKind)
{
    FrmQuibel *frm = caricaQuibel();
    frm->impostaTesto(140, u"01020003"_s);
    frm->impostaTesto(150, u"01020009"_s);
    qobject_cast<QLabel *>(frm->controllo(u"lab"_s, 140))->setText(u"Rossi"_s);

    // The kind X clears both account bounds and their labels, and disables the fields and their
    // help buttons. A look-up key on them then opens nothing.
    scrive(frm, 130, u"X"_s);
    for (const int i : {140, 150}) {
        EXPECT_EQ(QString(), frm->testo(i));
        EXPECT_EQ(QString(), label(frm, u"lab"_s, i));
        EXPECT_FALSE(frm->txtCampo(i)->isEnabled());
        EXPECT_FALSE(frm->controllo(u"ComHlp"_s, i)->isEnabled());
    }
    tasto(frm, 140, 113, 0);
    EXPECT_TRUE(ricerche().isEmpty());

    // Lower-case f is accepted and enables both accounts again.
    scrive(frm, 130, u"f"_s);
    for (const int i : {140, 150}) {
        EXPECT_TRUE(frm->txtCampo(i)->isEnabled());
        EXPECT_TRUE(frm->controllo(u"ComHlp"_s, i)->isEnabled());
    }
    tasto(frm, 150, 116, 0);
    EXPECT_EQ(QStringList{u"Conto 2 "_s}, ricerche());

    // The account "from" always sets "to".
    frm->impostaTesto(150, u"01020009"_s);
    // Writing the lower account overwrites an upper account that already held a value. The
    // document-type bounds behave differently: they only fill an empty upper bound.
    scrive(frm, 140, u"01020003"_s);
    EXPECT_EQ(frm->testo(140), frm->testo(150));
}

// The party kind is the user's to choose (a self-billing invoice is on a supplier's account):
// shown beside its caption, customers first.
TEST_F(FrmQuibelCampiTest, ThePartyKindIsAFieldTheUserSeesBesideItsCaption)
{
    FrmQuibel *frm = caricaQuibel();
    QWidget *tipo = frm->txtCampo(130);
    QWidget *didascalia = frm->controllo(u"Label1"_s, 15);

    EXPECT_TRUE(tipo->isVisibleTo(frm));
    EXPECT_TRUE(tipo->isEnabled());
    EXPECT_TRUE(didascalia->isVisibleTo(frm));
    EXPECT_EQ(u"Clienti/Fornitori (C/F):"_s, label(frm, u"Label1"_s, 15));
    EXPECT_EQ(u"C"_s, frm->testo(130));
    // The caption ends left of the field, and the field lines up with the account field under it.
    EXPECT_LT(didascalia->geometry().right(), tipo->geometry().left());
    EXPECT_EQ(frm->txtCampo(140)->geometry().left(), tipo->geometry().left());
}

TEST_F(FrmQuibelCampiTest, OnlyF2ToF5WithoutShiftOpenALookUp)
{
    FrmQuibel *frm = caricaQuibel();
    tasto(frm, 235, 117, 0); // F6
    tasto(frm, 235, 113, 1); // Shift+F2
    tasto(frm, 30, 113, 0);  // a date
    EXPECT_TRUE(ricerche().isEmpty());

    // A look-up key on field 240 opens the agent search, and the lower-case ag1 written on field
    // 235 still decodes.
    tasto(frm, 240, 114, 0);
    EXPECT_EQ(QStringList{u"Agente  "_s}, ricerche());
    scrive(frm, 235, u"ag1"_s);
    EXPECT_EQ(u"Agente uno"_s, label(frm, u"lab"_s, 235));
}

TEST_F(FrmQuibelCampiTest, WrongTimesAreToldAndAZeroRateTurnsRed)
{
    FrmQuibel *frm = caricaQuibel(u"S"_s);
    // Only the wrong time produces a message. The bad date in field 200 and the zero rate in field
    // 220 just turn their fields red, as the message count at the end shows.
    scrive(frm, 190, u"25:70"_s);
    EXPECT_EQ(QStringList{u"Ora non valida"_s}, messaggi.testi());

    scrive(frm, 200, u"32/13/2024"_s);
    EXPECT_EQ(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(200)));

    scrive(frm, 220, u"0"_s);
    EXPECT_EQ(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(220)));
    // A comma as decimal separator is accepted, and the non-zero rate clears the red.
    scrive(frm, 220, u"1,25"_s);
    EXPECT_NE(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(220)));
    EXPECT_EQ(1, messaggi.testi().size());
}

TEST_F(FrmQuibelCampiTest, ANumberFieldLeftWithoutANumberTurnsRedWithoutAMessage)
{
    FrmQuibel *frm = caricaQuibel();
    // For each number field, text turns it red, while digits or an empty field take the red away,
    // all without a message.
    for (const int Index : {50, 60, 100, 120, 160, 230}) {
        scrive(frm, Index, u"abc"_s);
        EXPECT_EQ(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(Index))) << Index;
        scrive(frm, Index, u"12"_s);
        EXPECT_NE(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(Index))) << Index;
        scrive(frm, Index, QString());
        EXPECT_NE(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(Index))) << Index;
    }
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FrmQuibelCampiTest, TheCloseIsRefusedWhileAPrintRuns)
{
    FrmQuibel *frm = caricaQuibel();
    // obStaAtt is set on the window's engine to stand for a running print. It is cleared before
    // the test ends, because otherwise the window would keep refusing to unload.
    frm->moZorna().obStaAtt = true;

    EXPECT_FALSE(frm->Scarica());

    EXPECT_EQ(QStringList{u"Stampa ancora attiva, non è possibile uscire dal programma"_s},
              messaggi.testi());
    EXPECT_TRUE(frm->Caricata());
    frm->moZorna().obStaAtt = false;
}

TEST_F(FrmQuibelCampiTest, ClosingAWorkListDeletesOnlyTheUsersRowsOfTheProgram)
{
    // Four DocDaElab rows exist: two match both user and program, one has another program and one
    // another user. Only the first two may be deleted, leaving two. The user name holds an
    // apostrophe, so the deletion works only if the quote is handled.
    menu.utente = u"D'Angelo"_s;
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    fattura(5, u"EUR"_s, 1);
    fattura(6, u"EUR"_s, 1);
    elenco(u"D'Angelo"_s, u"FattureDir"_s, 5);
    elenco(u"D'Angelo"_s, u"FattureDir"_s, 6);
    elenco(u"D'Angelo"_s, u"FattureAcc"_s, 5);
    elenco(u"MROSSI"_s, u"FattureDir"_s, 5);
    // The launch key and parameter make the window load the work list. oiLoadOk must be 1 before
    // the close is tried.
    FrmQuibel *frm = caricaQuibel(u"N"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);
    ASSERT_EQ(1, frm->oiLoadOk());

    ASSERT_TRUE(frm->close());

    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM DocDaElab WHERE Utente = 'D''Angelo' AND "_s
                            u"Programma = 'FattureDir'"_s)
                     .toInt());
    EXPECT_EQ(2, tdb.valore(u"SELECT count(*) FROM DocDaElab"_s).toInt());
    EXPECT_TRUE(chiamateMenu({u"FormChiusa"_s}).contains(u"FormChiusa(FrmQuibelDir)"_s));
}

TEST_F(FrmQuibelCampiTest, AScreenPrintsPreviewGoesWithTheWindow)
{
    FrmQuibel *frm = caricaQuibel();
    FormVStampa().Carica();
    ASSERT_NE(nullptr, IstanzaVStampa());
    // This flag marks that the window started a print, and it is what makes the close take the
    // preview window with it.
    FrmQuibelProva::mbStampaAvviata(*frm) = true;

    ASSERT_TRUE(frm->close());

    EXPECT_EQ(nullptr, IstanzaVStampa());
}
