// The print window's load: variants, saved settings, option boxes, detail order, work list.
#include "invoice_print/Zorna.h"
#include "suite/menu/ListaValori.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/formAperte.h"
#include "windows/FrmQuibelFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using FrmQuibelCaricaTest = FrmQuibelTest;

} // namespace

// The direct variant reads its saved settings from its own ini section. Fat.NumCopieFatt "2" fills
// the copies field 160.
TEST_F(FrmQuibelCaricaTest, TheDirectVariantLoadsWithItsDefaultsAndModel)
{
    ini("[StampaFattureFrmQuibelDir]\nDoveStampo=L\nModello=FATTURA\nStaVid=1\n");
    menu.impostaValore(u"Fat.NumCopieFatt"_s, u"2"_s);
    Programma().DescAzienda = u"Prova Srl"_s;

    FrmQuibel *frm = caricaQuibel();

    // A value of 1 marks a good load. The failing work-list test expects -1.
    EXPECT_EQ(1, frm->oiLoadOk());
    EXPECT_EQ(31395, frm->HelpContextID);
    EXPECT_EQ(u"Stampa Fatture Dirette e Riepilogative - Prova Srl"_s, frm->windowTitle());
    // The range runs from the start of the year to the working date, 31/05/2024.
    EXPECT_EQ(u"01/01/2024"_s, frm->testo(30));
    EXPECT_EQ(u"31/05/2024"_s, frm->testo(40));
    EXPECT_EQ(u"2"_s, frm->testo(160));
    EXPECT_EQ(u"C"_s, frm->testo(130));
    EXPECT_EQ(u""_s, frm->testo(170));
    // The direct variant hides every transport field from 180 to 220.
    for (const int Index : {180, 190, 200, 210, 220})
        EXPECT_TRUE(frm->txtCampo(Index)->isHidden()) << Index;
    EXPECT_TRUE(frm->controllo(u"ComOraDef"_s, 190)->isHidden());
    EXPECT_TRUE(frm->controllo(u"ComOraDef"_s, 210)->isHidden());
    EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, 0)->isChecked());
    EXPECT_TRUE(opt(frm, u"OptInvEmail"_s, 0)->isChecked());
    EXPECT_FALSE(frm->controllo(u"Pic"_s, 1)->isHidden());

    EXPECT_EQ(Sezione, frm->moOpzSta().Sezione());
    EXPECT_EQ(u"FATTURA"_s, frm->moOpzSta().Modello());
    EXPECT_TRUE(frm->moOpzSta().ModelliLetti());
    // StaVid=1 makes the current-print label start with the screen preview. The label then names
    // the location and model read from the ini.
    EXPECT_EQ(u"Video (100%)"_s, label(frm, u"labStaAttuale"_s, -1).left(12));
    EXPECT_TRUE(label(frm, u"labStaAttuale"_s, -1).contains(u"Modello L FATTURA"_s));
    EXPECT_FALSE(Programma().gbErroreCaricamento());
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

// Variant "d" hides the transport fields and their labels. Variant "S" shows them, filled from the
// working date and the personal pickup time.
TEST_F(FrmQuibelCaricaTest, TheVariantSetsCaptionAndTransportFields)
{
    Programma().DescAzienda = u"Prova Srl"_s;
    FrmQuibel *frm = caricaQuibel(u"d"_s);
    EXPECT_EQ(u"Stampa Fatture Dettaglianti - Prova Srl"_s, frm->windowTitle());
    for (const int Index : {180, 190, 200, 210}) {
        EXPECT_TRUE(frm->txtCampo(Index)->isHidden()) << Index;
        EXPECT_TRUE(frm->controllo(u"Label1"_s, Index)->isHidden()) << Index;
    }
    chiudiTutte();

    menu.impostaPersonale(u"Zornature"_s, u"StOraRitiro"_s, u"14:30"_s);
    frm = caricaQuibel(u"S"_s);
    EXPECT_EQ(u"Stampa Fatture di Accompagnamento - Prova Srl"_s, frm->windowTitle());
    EXPECT_EQ(u"31/05/2024"_s, frm->testo(180));
    // Field 190 is not a fixed value, so only its shape is checked: two digits, a dot, two digits.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d$"_s).match(frm->testo(190)).hasMatch())
        << frm->testo(190).toStdString();
    EXPECT_EQ(u""_s, frm->testo(200));
    EXPECT_EQ(u""_s, frm->testo(210));
    EXPECT_FALSE(frm->txtCampo(200)->isHidden());
    // Of the two default-time buttons, only the one for field 210 is shown.
    EXPECT_TRUE(frm->controllo(u"ComOraDef"_s, 190)->isHidden());
    EXPECT_FALSE(frm->controllo(u"ComOraDef"_s, 210)->isHidden());
    EXPECT_EQ(u"14:30"_s, FrmQuibelProva::msOraStandard(*frm, 210));
}

// A value of 9 gives 4, and -1 gives 2. The names Sped, amm and Commerciale give 4, 2 and 3.
// Unknown text and an empty value give 2.
TEST_F(FrmQuibelCaricaTest, TheDefaultAddressFollowsNumberOrName)
{
    const struct
    {
        const char16_t *valore;
        qint16 atteso;
    } casi[] = {{u"3", 3},   {u"9", 4},   {u"-1", 2}, {u"Sped", 4},
                {u"amm", 2}, {u"foo", 2}, {u"", 2},   {u"Commerciale", 3}};
    for (const auto &c : casi) {
        menu.impostaPersonale(u"Zornature"_s, u"EmailPredef"_s, QString::fromUtf16(c.valore));
        // Both settings get the same value, so one table checks that the same rule applies to the
        // default address and to the certified one.
        menu.impostaPersonale(u"Zornature"_s, u"EmailPEC"_s, QString::fromUtf16(c.valore));
        FrmQuibel *frm = caricaQuibel();
        EXPECT_EQ(c.atteso, FrmQuibelProva::miEmailPredef(*frm))
            << QString::fromUtf16(c.valore).toStdString();
        EXPECT_EQ(c.atteso, FrmQuibelProva::miEmailPec(*frm))
            << QString::fromUtf16(c.valore).toStdString();
        // Each window is closed so the next case loads from scratch.
        chiudiTutte();
    }
}

// Only texts 1 and 3 exist. The values 7, 0 and x fall back to text 1. Value 4 is kept, but it has
// no stored subject, so the subject is empty.
TEST_F(FrmQuibelCaricaTest, TheTextNumberOutsideOneToFiveSelectsTextOne)
{
    ambiente->menuDb.inserisci("Appoggio", {{"Codice", u"FatEmail"_s},
                                            {"Descr1", u"Fattura §NumDoc§"_s},
                                            {"Memo1", u"In allegato la fattura."_s},
                                            {"Descr3", u"Sollecito"_s},
                                            {"Memo3", u"Le ricordiamo la fattura."_s}});
    const struct
    {
        const char *valore;
        qint16 atteso;
        const char16_t *oggetto;
    } casi[] = {{"7", 1, u"Fattura §NumDoc§"},
                {"0", 1, u"Fattura §NumDoc§"},
                {"x", 1, u"Fattura §NumDoc§"},
                {"3", 3, u"Sollecito"},
                {"4", 4, u""}};
    for (const auto &c : casi) {
        // NumTesto is read from the direct variant's ini section.
        ini(QByteArray("[StampaFattureFrmQuibelDir]\nNumTesto=") + c.valore + "\n");
        FrmQuibel *frm = caricaQuibel();
        EXPECT_EQ(c.atteso, FrmQuibelProva::miNumTesto(*frm)) << c.valore;
        EXPECT_EQ(u"Attuale: "_s + QString::number(c.atteso), label(frm, u"labTestoAtt"_s, -1));
        EXPECT_EQ(QString::fromUtf16(c.oggetto), FrmQuibelProva::msEmailOggetto(*frm)) << c.valore;
        chiudiTutte();
    }
    // Even invalid numbers produce no message.
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FrmQuibelCaricaTest, TheVatOnCashFrameShowsUnlessSwitchedOff)
{
    FrmQuibel *frm = caricaQuibel();
    EXPECT_FALSE(frm->controllo(u"FraIvaPerCassa"_s)->isHidden());
    chiudiTutte();

    // The lowercase "n" is enough to hide the frame.
    menu.impostaValore(u"CoGe.IvaCassaAttiva"_s, u"n"_s);
    frm = caricaQuibel();
    EXPECT_TRUE(frm->controllo(u"FraIvaPerCassa"_s)->isHidden());
}

// A personal "S" ticks the box. An "N" in the variant section beats both the personal setting and
// [Opzioni Stampa]. A lowercase "s" in [Opzioni Stampa] ticks it when the personal setting is
// empty.
TEST_F(FrmQuibelCaricaTest, OnePdfFileComesFromThePersonalSettingUnlessTheIniSaysOtherwise)
{
    menu.impostaPersonale(u"Zornature"_s, u"PdfUno"_s, u"S"_s);
    FrmQuibel *frm = caricaQuibel();
    EXPECT_TRUE(casella(frm, u"ChePdfUno"_s)->isChecked());
    EXPECT_EQ(1, FrmQuibelProva::miPdfUno(*frm));
    chiudiTutte();

    ini("[StampaFattureFrmQuibelDir]\nPdfUno=N\n[Opzioni Stampa]\nPdfUno=S\n");
    frm = caricaQuibel();
    EXPECT_FALSE(casella(frm, u"ChePdfUno"_s)->isChecked());
    chiudiTutte();

    menu.impostaPersonale(u"Zornature"_s, u"PdfUno"_s, u""_s);
    ini("[Opzioni Stampa]\nPdfUno=s\n");
    frm = caricaQuibel();
    EXPECT_TRUE(casella(frm, u"ChePdfUno"_s)->isChecked());
}

// With automatic PDF on, InviaEmail=S ticks the e-mail box and moves the outcome to option 4. The
// printer becomes PDFCreator. StaVid=0 makes the label name a printer rather than the preview.
TEST_F(FrmQuibelCaricaTest, AutomaticPdfAndEmailOpenTickedWithTheExcludedOutcome)
{
    menu.impostaValore(u"UsaPdfCreator"_s, u"S"_s);
    menu.impostaValore(u"CreatorAutosaveStart"_s, u"N"_s);
    Programma().PathIniPrincipale = u"/etc/fatture.ini"_s;
    ini("[StampaFattureFrmQuibelDir]\nPdfNomeAutom=S\nInviaEmail=S\nStaVid=0\n");

    FrmQuibel *frm = caricaQuibel();

    EXPECT_TRUE(casella(frm, u"ChePdfAutom"_s)->isChecked());
    EXPECT_TRUE(casella(frm, u"cheInvioEmail"_s)->isChecked());
    EXPECT_TRUE(opt(frm, u"OptInvEmail"_s, 4)->isChecked());
    OpzioniStampa &opzioni = frm->moOpzSta();
    EXPECT_EQ(u"PDFCreator"_s, opzioni.NomeStampante());
    EXPECT_TRUE(opzioni.ValoreOpzione(u"EmailInvia"_s).toBool());
    const QList<Variant> parametri = opzioni.ListaOpzione(u"PdfAutomImpPar"_s);
    ASSERT_EQ(5, parametri.size());
    // The first of the five parameters is the PathIniPrincipale set above.
    EXPECT_EQ(u"/etc/fatture.ini"_s, parametri[0].toText());
    EXPECT_EQ(u""_s, parametri[1].toText());
    EXPECT_EQ(u"S"_s, parametri[2].toText());
    EXPECT_EQ(u"N"_s, parametri[3].toText());
    EXPECT_EQ(u""_s, parametri[4].toText());
    EXPECT_TRUE(label(frm, u"labStaAttuale"_s, -1).startsWith(u"Stampante PDFCreator"_s));

    // Clearing the box stops the e-mail and puts the previous printer back.
    casella(frm, u"ChePdfAutom"_s)->setChecked(false);
    // Clearing the PDF box also clears the e-mail box and its options, and puts back the printer
    // that was in use before, Laser in this fixture.
    EXPECT_FALSE(casella(frm, u"cheInvioEmail"_s)->isChecked());
    EXPECT_FALSE(opzioni.ValoreOpzione(u"EmailInvia"_s).toBool());
    EXPECT_FALSE(opzioni.ValoreOpzione(u"PdfAutomAbil"_s).toBool());
    EXPECT_EQ(u"Laser"_s, opzioni.NomeStampante());
    EXPECT_TRUE(label(frm, u"labStaAttuale"_s, -1).startsWith(u"Stampante Laser"_s));
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

// Without automatic PDF, InviaEmail=S is ignored and option 0 stays selected.
TEST_F(FrmQuibelCaricaTest, WithoutAutomaticPdfBothBoxesStayClear)
{
    menu.impostaValore(u"UsaPdfCreator"_s, u"S"_s);
    ini("[StampaFattureFrmQuibelDir]\nPdfNomeAutom=N\nInviaEmail=S\n");

    FrmQuibel *frm = caricaQuibel();

    EXPECT_FALSE(casella(frm, u"ChePdfAutom"_s)->isChecked());
    EXPECT_FALSE(casella(frm, u"cheInvioEmail"_s)->isChecked());
    EXPECT_TRUE(opt(frm, u"OptInvEmail"_s, 0)->isChecked());
}

// Ticking e-mail leaves option 2 where it is, but moves option 0 to 4.
TEST_F(FrmQuibelCaricaTest, TickingEmailMovesOnlyTheOutcomeAll)
{
    FrmQuibel *frm = caricaQuibel();
    opt(frm, u"OptInvEmail"_s, 2)->setChecked(true);
    casella(frm, u"cheInvioEmail"_s)->setChecked(true);
    EXPECT_TRUE(opt(frm, u"OptInvEmail"_s, 2)->isChecked());
    EXPECT_TRUE(frm->moOpzSta().ValoreOpzione(u"EmailInvia"_s).toBool());

    casella(frm, u"cheInvioEmail"_s)->setChecked(false);
    opt(frm, u"OptInvEmail"_s, 0)->setChecked(true);
    casella(frm, u"cheInvioEmail"_s)->setChecked(true);
    EXPECT_TRUE(opt(frm, u"OptInvEmail"_s, 4)->isChecked());
}

TEST_F(FrmQuibelCaricaTest, TheDetailOrderListFromThePersonalPairs)
{
    // Pair i is stored as a description key and an order key under Zornature.
    const auto coppia = [this](int i, const QString &descrizione, const QString &ordine) {
        menu.impostaPersonale(u"Zornature"_s, u"OrdStampaDettDesc"_s + QString::number(i),
                              descrizione);
        menu.impostaPersonale(u"Zornature"_s, u"OrdStampaDettBy"_s + QString::number(i), ordine);
    };
    FrmQuibel *frm = caricaQuibel();
    // With no pairs there is only the standard item, and the box stays hidden.
    EXPECT_EQ(1, ordineDettaglio(frm)->count());
    EXPECT_EQ(0, ordineDettaglio(frm)->currentIndex());
    EXPECT_TRUE(ordineDettaglio(frm)->isHidden());
    chiudiTutte();

    coppia(1, u"Per articolo"_s, u" §dett§.Articolo"_s);
    coppia(2, u"Per descrizione"_s, u" §dett§.Descrizione"_s);
    // A pair without its order is no item.
    coppia(3, u"Senza ordine"_s, u""_s);
    // A default of -2 selects item 2, like 2 does, and marks it "(default)", but the box and its
    // label stay hidden.
    menu.impostaPersonale(u"Zornature"_s, u"OrdStampaDettDef"_s, u"-2"_s);
    frm = caricaQuibel();
    EXPECT_EQ((QStringList{u"come visualizzate in gestione (standard)"_s, u"Per articolo"_s,
                           u"Per descrizione(default)"_s}),
              voci(ordineDettaglio(frm)));
    EXPECT_EQ(2, ordineDettaglio(frm)->currentIndex());
    EXPECT_TRUE(ordineDettaglio(frm)->isHidden());
    EXPECT_TRUE(frm->controllo(u"LabOrdStaDett"_s)->isHidden());
    // The order strings follow the items one for one, starting with the standard order. Pair 3 has
    // no order, so it is missing from both lists.
    EXPECT_EQ((QStringList{u" §dett§.RigDet, §liv§.RigLiv"_s, u" §dett§.Articolo"_s,
                           u" §dett§.Descrizione"_s}),
              FrmQuibelProva::msOrdDett(*frm));
    chiudiTutte();

    menu.impostaPersonale(u"Zornature"_s, u"OrdStampaDettDef"_s, u"2"_s);
    frm = caricaQuibel();
    EXPECT_EQ(2, ordineDettaglio(frm)->currentIndex());
    EXPECT_FALSE(ordineDettaglio(frm)->isHidden());
    EXPECT_FALSE(frm->controllo(u"LabOrdStaDett"_s)->isHidden());
}

// Option 2 is a reprint: it captions the first order option "N.ro Docum." and offers the
// customer-name order. Switching to option 1 hides that order and falls back to option 0.
TEST_F(FrmQuibelCaricaTest, ReprintOffersTheCustomerNameOrder)
{
    FrmQuibel *frm = caricaQuibel();
    opt(frm, u"OptTipoSta"_s, 2)->setChecked(true);
    EXPECT_EQ(u"N.ro Docum."_s, opt(frm, u"OptOrdine"_s, 0)->text());
    EXPECT_FALSE(opt(frm, u"OptOrdine"_s, 2)->isHidden());
    opt(frm, u"OptOrdine"_s, 2)->setChecked(true);

    opt(frm, u"OptTipoSta"_s, 1)->setChecked(true);
    EXPECT_EQ(u"N.ro Riferim."_s, opt(frm, u"OptOrdine"_s, 0)->text());
    EXPECT_TRUE(opt(frm, u"OptOrdine"_s, 2)->isHidden());
    EXPECT_TRUE(opt(frm, u"OptOrdine"_s, 0)->isChecked());
}

// Only one of the two work-list rows is taken, so the list holds invoice 5 alone and the window
// goes into single-document mode with that invoice's prefix.
TEST_F(FrmQuibelCaricaTest, OneWorkListInvoiceWithoutRateShowsItsCurrencyAndRateZero)
{
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    fattura(5, u"USD"_s, 0);
    elenco(u"MROSSI"_s, u"FattureDir"_s, 5);
    elenco(u"ALTRO"_s, u"FattureDir"_s, 6);
    libreria.codici = {{u"USD"_s, u"Dollaro USA"_s}};
    // USD is marked "N" (not EU), so the rate row stays visible and shows the invoice's zero rate.
    libreria.campiDati = {{u"USD"_s, Variant(u"N"_s)}};

    FrmQuibel *frm = caricaQuibel(u"N"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);

    EXPECT_EQ(1, frm->oiLoadOk());
    EXPECT_TRUE(FrmQuibelProva::mbSelDaFile(*frm));
    EXPECT_TRUE(FrmQuibelProva::mbDocUnico(*frm));
    EXPECT_EQ(u"B"_s, FrmQuibelProva::msPreDocUnico(*frm));
    EXPECT_EQ(u"Moneta: Dollaro USA (USD)   Cambio: "_s, label(frm, u"Label1"_s, 220));
    EXPECT_EQ(u"0"_s, frm->testo(220));
    EXPECT_FALSE(frm->txtCampo(220)->isHidden());
    // Field 170 gets the working date.
    EXPECT_EQ(u"31/05/2024"_s, frm->testo(170));
    EXPECT_TRUE(frm->moZorna().obSelDaFile);
    EXPECT_EQ(u"FattureDir"_s, frm->moZorna().osProgramma);
    // The ranges give way to the print panel.
    QWidget *pic0 = frm->controllo(u"Pic"_s, 0);
    QWidget *pic2 = frm->controllo(u"Pic"_s, 2);
    EXPECT_TRUE(frm->controllo(u"Pic"_s, 1)->isHidden());
    EXPECT_EQ(pic0->y() + pic0->height(), pic2->y());
    EXPECT_EQ(pic2->y() + pic2->height(), frm->height());
}

TEST_F(FrmQuibelCaricaTest, TheSingleInvoiceTypeBringsItsModel)
{
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    fattura(5, u"EUR"_s, 1);
    // The document type FE carries a destination and a model, and the single invoice's type
    // overrides the ini model.
    tdb.esegui(u"UPDATE FatTest SET FattDocumento = 'FE'"_s);
    elenco(u"MROSSI"_s, u"FattureDir"_s, 5);
    libreria.codici = {{u"FE"_s, u"Fattura estera"_s}, {u"EUR"_s, u"Euro"_s}};
    libreria.campiDati = {{u"FE"_s, creaLista({Variant(u"L"_s), Variant(u"FATTUSA"_s)})},
                          {u"EUR"_s, Variant(u"S"_s)}};

    FrmQuibel *frm = caricaQuibel(u"N"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);

    EXPECT_EQ(u"FATTUSA"_s, frm->moOpzSta().Modello());
    EXPECT_EQ(u"L"_s, frm->moOpzSta().DoveStampo());
    EXPECT_EQ(u"Fattura estera"_s, frm->moOpzSta().DesModello());
    EXPECT_TRUE(label(frm, u"labStaAttuale"_s, -1).endsWith(u"Modello L FATTUSA Fattura estera"_s));
    // An EU currency with its rate: the rate row stays hidden, its field holds the rate.
    EXPECT_TRUE(frm->txtCampo(220)->isHidden());
    EXPECT_EQ(u"1"_s, frm->testo(220));
}

TEST_F(FrmQuibelCaricaTest, TheWorkListPrintTypeLeavesOnlyItsOptions)
{
    // Type 2 shows only option 2. Types 1 and 0 show options 0 and 1. An unknown 5 shows all three
    // and selects 0. The caption of the first order option follows the selection.
    const struct
    {
        const char16_t *tipo;
        int scelto;
        bool visibili[3];
    } casi[] = {{u"2", 2, {false, false, true}},
                {u"1", 1, {true, true, false}},
                {u"0", 0, {true, true, false}},
                {u"5", 0, {true, true, true}}};
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    for (const auto &c : casi) {
        menu.impostaValore(u"QuibelTipoStampa"_s, QString::fromUtf16(c.tipo));
        FrmQuibel *frm = caricaQuibel(u"N"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);
        const std::string caso = QString::fromUtf16(c.tipo).toStdString();
        EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, c.scelto)->isChecked()) << caso;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.visibili[i], !opt(frm, u"OptTipoSta"_s, i)->isHidden()) << caso << i;
        EXPECT_EQ(c.scelto == 2 ? u"N.ro Docum."_s : u"N.ro Riferim."_s,
                  opt(frm, u"OptOrdine"_s, 0)->text())
            << caso;
        // No work-list rows are added in this test, and no case enters single-document mode.
        EXPECT_FALSE(FrmQuibelProva::mbDocUnico(*frm));
        chiudiTutte();
    }
}

TEST_F(FrmQuibelCaricaTest, AFailingWorkListQueryFailsTheLoadWithOneReport)
{
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    // Dropping DocDaElab makes the work-list query fail during the load.
    tdb.esegui(u"DROP TABLE DocDaElab"_s);

    FrmQuibel *frm = caricaQuibel(u"N"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);

    EXPECT_EQ(-1, frm->oiLoadOk());
    EXPECT_TRUE(Programma().gbErroreCaricamento());
    // The failure is reported once, as a MsgBox command sent to "Tutti", whose text starts with
    // the window name and "Errore(".
    ASSERT_EQ(1, menu.comandi.size());
    EXPECT_EQ(u"MsgBox"_s, menu.comandi.first().comando);
    EXPECT_EQ(u"Tutti"_s, menu.comandi.first().destinatario);
    EXPECT_TRUE(menu.comandi.first().parametro.toText().startsWith(u"Stampa Fatture\r\nErrore("_s))
        << menu.comandi.first().parametro.toText().toStdString();
}

// When the menu opens the window and the work list fails, the window does not stay open and one
// process end is recorded.
TEST_F(FrmQuibelCaricaTest, OpenedByTheMenuWithAWorkListThatFailsTheProgramCloses)
{
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    tdb.esegui(u"DROP TABLE DocDaElab"_s);

    ApriFormRichiesta(u"FrmQuibelDir"_s, true, u"FrmQuibelDir"_s, u"QUIBEL"_s, QString(),
                      u"SelezioneDaFile"_s);

    EXPECT_FALSE(CercaFormAperta(u"FrmQuibelDir"_s));
    EXPECT_EQ(1, processiTerminati);
}
