// The e-invoice window's load and close.
#include "einvoice/ScaFat.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/formAperte.h"
#include "windows/frmScaFatFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using frmScaFatCaricaTest = ScaFatFinestraTest;

} // namespace

// An empty hub password stops the load: the menu gets a MsgBox for "Tutti", the program is ended
// once, no window stays open and no local message box appears.
TEST_F(frmScaFatCaricaTest, WithoutTheHubPasswordTheMenuSaysSoAndTheProgramEnds)
{
    menu.impostaValore(u"FEHubPwd"_s, u""_s);

    ApriFormRichiesta(u"frmScaFat"_s, true, u"SEC"_s, QString(), QString(), QString());

    ASSERT_FALSE(menu.comandi.isEmpty());
    EXPECT_EQ(u"MsgBox"_s, menu.comandi.last().comando);
    EXPECT_EQ(u"Tutti"_s, menu.comandi.last().destinatario);
    EXPECT_EQ(u"Mancano le credenziali di accesso all'HUB Bramwelts"_s,
              menu.comandi.last().parametro.toText());
    EXPECT_EQ(1, processiTerminati);
    EXPECT_FALSE(CercaFormAperta(u"frmScaFat"_s));
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(frmScaFatCaricaTest, AnErrorDuringTheLoadIsReportedToTheMenu)
{
    // Making the menu fail on LeggiValore raises an error inside the load.
    menu.operazioniGuaste = {u"LeggiValore"_s};

    frmScaFat *frm = carica();

    // oiLoadOk is -1 after a failed load and 1 after a good one; gbSenzaRitorno is set, and the
    // menu message starts with the window title and the error number.
    EXPECT_EQ(-1, frm->oiLoadOk());
    EXPECT_TRUE(Programma().gbSenzaRitorno);
    ASSERT_FALSE(menu.comandi.isEmpty());
    EXPECT_EQ(u"MsgBox"_s, menu.comandi.last().comando);
    EXPECT_TRUE(
        menu.comandi.last().parametro.toText().startsWith(u"Fattura Elettronica\r\nErrore(5): "_s))
        << menu.comandi.last().parametro.toText().toStdString();
}

TEST_F(frmScaFatCaricaTest, TheVersionFollowsTheWorkingDate)
{
    const struct
    {
        QDate data;
        int scelta;
    } casi[] = {{QDate(2016, 12, 31), 0}, {QDate(2017, 1, 1), 1}};
    for (const auto &c : casi) {
        Programma().gtDataLavoro = vb::Date::fromQDate(c.data);
        frmScaFat *frm = carica();
        EXPECT_TRUE(opt(frm, u"OptVers"_s, c.scelta)->isChecked())
            << c.data.toString().toStdString();
        EXPECT_EQ(1, frm->oiLoadOk());
        // Closed so the next case loads a fresh window.
        chiudiTutte();
    }
}

TEST_F(frmScaFatCaricaTest, TheHubStatesAreTheInitialOnesTowardTheHub)
{
    frmScaFat *frm = carica();
    auto *stati = qobject_cast<QComboBox *>(frm->controllo(u"cobFEHubStatoIniz"_s));

    // Five states; with no personal setting the load selects index 2, "DV - Da validare".
    EXPECT_EQ((QStringList{u"DF - Da firmare"_s, u"DI - Da integrare"_s, u"DV - Da validare"_s,
                           u"DC - Da confermare"_s, u"DN - Da inviare a SdI"_s}),
              voci(stati));
    EXPECT_EQ(2, stati->currentIndex());
    chiudiTutte();

    // A state that is not in the list selects the first one.
    menu.impostaPersonale(u"FatEl"_s, u"HubStatoIniz"_s, u"GP"_s);
    frm = carica();
    stati = qobject_cast<QComboBox *>(frm->controllo(u"cobFEHubStatoIniz"_s));
    EXPECT_EQ(5, stati->count());
    EXPECT_EQ(0, stati->currentIndex());
}

TEST_F(frmScaFatCaricaTest, TheCertifiedMailFieldComesFromNumberOrName)
{
    const struct
    {
        const char16_t *valore;
        qint16 atteso;
    } casi[] = {{u"7", 4},    {u"0", 2},          {u"1", 1},   {u"-3", 2},
                {u"Comm", 3}, {u"Spedizione", 4}, {u"pri", 1}, {u"xyz", 2}};
    for (const auto &c : casi) {
        menu.impostaPersonale(u"Zornature"_s, u"EmailPEC"_s, QString::fromUtf16(c.valore));
        frmScaFat *frm = carica();
        EXPECT_EQ(c.atteso, frmScaFatProva::miQualeEmailPec(*frm))
            << QString::fromUtf16(c.valore).toStdString();
        chiudiTutte();
    }
}

TEST_F(frmScaFatCaricaTest, TheLogPathIsMappedUnderTheDrives)
{
    // Drives are mapped under this folder, one lower-case subfolder per drive letter and "unc" for
    // server paths.
    const QString radice = cartella.filePath(u"unita"_s);
    const struct
    {
        QByteArray ini;
        QString cartella;
    } casi[] = {
        {"[Base]\nDriveDb=D:\\\nDirFe=F:\\Fe\n", radice + u"/f/Fe/"_s},
        {"[Base]\nDriveDb=D:\\\nDirFe=\\\\srv\\fe\\\n", radice + u"/unc/srv/fe/"_s},
        {"[Base]\nDriveDb=D:\\\nDirFe=fe\n", radice + u"/d/fe/"_s},
        {"[Base]\nDriveDb=D:\\\nDirCarica=carica\n", radice + u"/d/carica/"_s},
    };
    for (const auto &c : casi) {
        ini(c.ini);
        frmScaFat *frm = carica();
        // The log file name carries the date 2024-05-31 after the mapped folder.
        EXPECT_EQ(c.cartella + u"LogXml_2024-05-31.txt"_s, frm->testo(320)) << c.ini.constData();
        chiudiTutte();
    }
}

TEST_F(frmScaFatCaricaTest, TheVariantSetsCaptionTransportFieldsAndDefaults)
{
    Programma().DescAzienda = u"Orobica"_s;
    // Variant "N" is the direct and summary invoice: transport fields 180 and 210 hidden, dates
    // 01/01/2024 to 31/05/2024, log and no-send checked, print type 1, hub option 0, and field 110
    // never created.
    frmScaFat *frm = carica(u"N"_s);

    EXPECT_EQ(u"Fattura Elettronica Dirette e Riepilogative - Orobica"_s, frm->windowTitle());
    EXPECT_EQ(31398, frm->HelpContextID);
    EXPECT_EQ(u"01/01/2024"_s, frm->testo(30));
    EXPECT_EQ(u"31/05/2024"_s, frm->testo(40));
    EXPECT_EQ(u"1"_s, frm->testo(160));
    EXPECT_EQ(u"C"_s, frm->testo(130));
    EXPECT_TRUE(frm->txtCampo(180)->isHidden());
    EXPECT_TRUE(frm->controllo(u"Label1"_s, 210)->isHidden());
    EXPECT_TRUE(qobject_cast<QCheckBox *>(frm->controllo(u"CheFaiLog"_s))->isChecked());
    EXPECT_TRUE(qobject_cast<QCheckBox *>(frm->controllo(u"CheNoInvio"_s))->isChecked());
    EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, 1)->isChecked());
    EXPECT_TRUE(opt(frm, u"OptTrasfHub"_s, 0)->isChecked());
    EXPECT_TRUE(frm->controllo(u"Pic"_s, 2)->isHidden());
    EXPECT_EQ(nullptr, frm->txtCampo(110));
    chiudiTutte();

    // The load type "d" selects hub load option 1, and NoInviateHub "N" unchecks CheNoInvio.
    menu.impostaPersonale(u"FatEl"_s, u"TipoCaricHub"_s, u"d"_s);
    menu.impostaPersonale(u"FatEl"_s, u"NoInviateHub"_s, u"N"_s);
    // Lowercase "s" loads the accompanying variant: the transport date is filled, the time is two
    // digits, a dot, two digits, and field 200 is shown.
    frm = carica(u"s"_s);
    EXPECT_EQ(u"Fattura Elettronica di Accompagnamento - Orobica"_s, frm->windowTitle());
    EXPECT_EQ(u"31/05/2024"_s, frm->testo(180));
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d$"_s).match(frm->testo(190)).hasMatch());
    EXPECT_FALSE(frm->txtCampo(200)->isHidden());
    EXPECT_TRUE(opt(frm, u"OptCarHub"_s, 1)->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox *>(frm->controllo(u"CheNoInvio"_s))->isChecked());
}

TEST_F(frmScaFatCaricaTest, AWorkListOfTwoInvoicesHidesRangesAttachmentsAndRate)
{
    // A QUIBEL launch with "selezionedafile" reads the user's rows for the program named in
    // QuibelProgramma; two rows make a list, not a single invoice.
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    // Print type 2 restricts the window to reprint: option 2 checked and option 1 hidden.
    menu.impostaValore(u"QuibelTipoStampa"_s, u"2"_s);
    fattura(1, u"EUR"_s, 0);
    fattura(2, u"EUR"_s, 0);
    elenco(u"MROSSI"_s, u"FattureDir"_s, 1);
    elenco(u"MROSSI"_s, u"FattureDir"_s, 2);

    frmScaFat *frm = carica(u"N"_s, u"QUIBEL"_s, u"selezionedafile"_s);

    EXPECT_EQ(1, frm->oiLoadOk());
    EXPECT_TRUE(frmScaFatProva::mbSelDaFile(*frm));
    EXPECT_FALSE(frmScaFatProva::mbFatturaSingola(*frm));
    EXPECT_TRUE(frm->mgScaFat().obSelDaFile);
    EXPECT_EQ(u"FattureDir"_s, frm->mgScaFat().osProgramma);
    EXPECT_EQ(u"31/05/2024"_s, frm->testo(170));
    // With a list, the range panel, attachments field, browse button and rate field are all
    // hidden.
    EXPECT_TRUE(frm->controllo(u"Pic"_s, 1)->isHidden());
    EXPECT_TRUE(frm->txtCampo(310)->isHidden());
    EXPECT_TRUE(frm->controllo(u"comSfoglia"_s)->isHidden());
    EXPECT_TRUE(frm->txtCampo(220)->isHidden());
    // Reprint only.
    EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, 2)->isChecked());
    EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, 1)->isHidden());
    EXPECT_FALSE(qobject_cast<QCheckBox *>(frm->controllo(u"CheNoInvio"_s))->isChecked());
    const QWidget *pic0 = frm->controllo(u"Pic"_s, 0);
    // The buttons move up below panel 0 and stay on one line.
    EXPECT_GT(frm->controllo(u"ComEstrai"_s)->y(), pic0->y() + pic0->height());
    EXPECT_EQ(frm->controllo(u"ComEstrai"_s)->y(), frm->controllo(u"ComEsci"_s)->y());
}

TEST_F(frmScaFatCaricaTest, OneEuropeanInvoiceWithItsRateShowsTheAttachmentsOnly)
{
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureAcc"_s);
    // MROSSI has one row, for invoice 5; the ALTRO row is another user's and does not count, so
    // this is a single invoice carrying a rate and two attachments.
    fattura(5, u"DKK"_s, 7.46, u"/doc/a.pdf\r\n/doc/b.pdf"_s);
    elenco(u"MROSSI"_s, u"FattureAcc"_s, 5);
    elenco(u"ALTRO"_s, u"FattureAcc"_s, 6);
    libreria.codici = {{u"DKK"_s, u"Corona danese"_s}};
    libreria.campiDati = {{u"DKK"_s, Variant(u"S"_s)}};

    frmScaFat *frm = carica(u"S"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);

    EXPECT_TRUE(frmScaFatProva::mbFatturaSingola(*frm));
    EXPECT_EQ(u"B"_s, frmScaFatProva::msPreDoc(*frm));
    EXPECT_FALSE(frm->txtCampo(310)->isHidden());
    EXPECT_FALSE(frm->controllo(u"comSfoglia"_s)->isHidden());
    // The invoice's attachments fill the field as stored, one per CRLF line.
    EXPECT_EQ(u"/doc/a.pdf\r\n/doc/b.pdf"_s, frm->allegati());
    // The rate field stays hidden but holds the invoice's rate 7.46 with a decimal comma.
    EXPECT_TRUE(frm->txtCampo(220)->isHidden());
    EXPECT_EQ(u"7,46"_s, frm->testo(220));
}

TEST_F(frmScaFatCaricaTest, OneForeignInvoiceWithoutRateShowsTheRateAtTheWorkingDate)
{
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    fattura(5, u"USD"_s, 0);
    elenco(u"MROSSI"_s, u"FattureDir"_s, 5);
    libreria.codici = {{u"USD"_s, u"Dollaro USA"_s}};
    libreria.campiDati = {{u"USD"_s, Variant(u"N"_s)}};
    // The invoice has no rate, so the USD rate at the working date is looked up; the fake answers
    // 1.08 dated 30/05/2024.
    libreria.cambi.insert(u"USD"_s, {1.08, vb::Date::fromQDate(QDate(2024, 5, 30))});

    frmScaFat *frm = carica(u"N"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);

    EXPECT_EQ(u"Moneta: Dollaro USA (USD)   Data: 30/05/2024 Cambio: "_s,
              label(frm, u"Label1"_s, 220));
    EXPECT_EQ(u"1,08"_s, frm->testo(220));
    EXPECT_FALSE(frm->txtCampo(220)->isHidden());
    EXPECT_FALSE(frm->controllo(u"Label1"_s, 220)->isHidden());
    // The print panel stays hidden all the same.
    EXPECT_FALSE(frm->txtCampo(220)->isVisible());
}

TEST_F(frmScaFatCaricaTest, ClosingAWorkListLaunchDeletesOnlyTheUsersRowsOfTheProgram)
{
    // The program name holds an apostrophe, so deleting by it needs quoting; the check query
    // doubles it as SQL requires.
    menu.impostaValore(u"QuibelProgramma"_s, u"Fatture'Dir"_s);
    fattura(1, u"EUR"_s, 0);
    elenco(u"MROSSI"_s, u"Fatture'Dir"_s, 1);
    elenco(u"MROSSI"_s, u"FattureAcc"_s, 1);
    elenco(u"ALTRO"_s, u"Fatture'Dir"_s, 1);
    frmScaFat *frm = carica(u"N"_s, u"QUIBEL"_s, u"SelezioneDaFile"_s);

    ASSERT_TRUE(frm->close());

    // Of three rows only MROSSI's row for "Fatture'Dir" goes; the other program's row and the
    // other user's row remain, leaving 2.
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM DocDaElab WHERE Utente = 'MROSSI' AND "
                            u"Programma = 'Fatture''Dir'"_s)
                     .toInt());
    EXPECT_EQ(2, tdb.valore(u"SELECT count(*) FROM DocDaElab"_s).toInt());
    // Closing also tells the menu that the window with key SEC closed.
    EXPECT_TRUE(chiamateMenu({u"FormChiusa"_s}).contains(u"FormChiusa(SEC)"_s));
}

TEST_F(frmScaFatCaricaTest, TheCloseIsRefusedDuringARunAndAskedWhileTheHubAnswerIsAwaited)
{
    frmScaFat *frm = carica();
    // obStaAtt marks a run in progress, and Scarica refuses with an explanation.
    frm->mgScaFat().obStaAtt = true;

    EXPECT_FALSE(frm->Scarica());
    EXPECT_EQ(QStringList{u"Stampa ancora attiva, non è possibile uscire dal programma"_s},
              messaggi.testi());

    frm->mgScaFat().obStaAtt = false;
    Programma().giAttesaHub = 1;
    messaggi.azzera();
    // "&Annulla", then no button pressed (a message window already open), then "&Ok".
    messaggi.rispondi(2).rispondi(0).rispondi(1);
    EXPECT_FALSE(frm->Scarica());
    EXPECT_FALSE(frm->Scarica());
    // Only two questions by now; the third call asks again.
    ASSERT_EQ(2, messaggi.messaggi().size());
    EXPECT_EQ(u"In attesa di risposta dell'invio: confermare uscita"_s,
              messaggi.messaggi()[0].testo);
    EXPECT_EQ((QStringList{u"&Ok"_s, u"&Annulla"_s}), messaggi.messaggi()[0].pulsanti);
    // Initial button 2 is "&Annulla", so the default answer cancels.
    EXPECT_EQ(2, messaggi.messaggi()[0].pulsanteIniziale);
    EXPECT_TRUE(frm->Scarica());
}

TEST_F(frmScaFatCaricaTest, OnlyALoadedWindowIsOfferedForTheHandOver)
{
    // A window never loaded makes no registration.
    auto *frm = new frmScaFat;
    frm->setOsKeySec(u"SEC"_s);
    frm->PassaA();
    EXPECT_TRUE(chiamateMenu({u"RegistraPassaA"_s}).isEmpty());
    delete frm;

    carica()->PassaA();
    // The registration carries caption, form name and key.
    EXPECT_EQ(QStringList{u"RegistraPassaA(Fattura Elettronica,frmScaFat,SEC)"_s},
              chiamateMenu({u"RegistraPassaA"_s}));
}
