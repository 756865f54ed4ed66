// The e-invoice window's extraction command.
#include "runtime/VbFormat.h"
#include "suite/menu/ListaValori.h"
#include "support/testfiles.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/coloriVb.h"
#include "ui_common/esitiHub.h"
#include "windows/frmScaFatFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

/// An engine that runs nothing: it counts its runs and, when asked, marks documents for the
/// hub as a run with immediate loading does, counts the documents it wrote for the hub, and stops
/// on an error as a run stopped before its last invoice does.
class MotoreRegistrato final : public ScaFat
{
public:
    void AvviaStampa() override
    {
        ++corse;
        AzzeraErrori();
        obHubFattDaInv = segna && obCarHubImm;
        mbDocScritto = scrive;
        miDocumentiHub = documenti;
        if (arrestata) {
            AccodaErrore(3260, u"Numeratore Fatture in uso"_s);
            ErroreArrestoInElenco(0);
        }
        osNomeFileXml = u"/uscita/ULTIMO.xht"_s;
    }
    int corse = 0;
    bool segna = false;
    bool scrive = false;
    qint32 documenti = 0;
    bool arrestata = false;
};

class frmScaFatEstraiTest : public ScaFatFinestraTest
{
protected:
    void SetUp() override
    {
        ScaFatFinestraTest::SetUp();
        menu.utente = u"mrossi"_s;
        frm = carica();
        auto m = std::make_unique<MotoreRegistrato>();
        motore = m.get();
        frmScaFatProva::motore(*frm, std::move(m));
        frmScaFatProva::pausaHub(*frm) = [this](qint32 ms) {
            pause.append(ms);
            if (durantePausa)
                durantePausa();
        };
        frm->impostaTesto(70, u"01/03/2024"_s);
        frm->impostaTesto(170, u"31/05/2024"_s);
        // The program's output folder, where the documents for the hub are written.
        ASSERT_TRUE(QDir().mkpath(uscita));
        qputenv("SC_OUTPUT_DIR", uscita.toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("SC_OUTPUT_DIR");
        ScaFatFinestraTest::TearDown();
    }
    /// Marks invoice numRif's document for the hub with its state; the document's file is
    /// written in the output folder with its bytes, unless they are null.
    void segnaHub(int numRif, const char *stato, const char *file,
                  const QByteArray &contenuto = QByteArray())
    {
        tdb.inserisci("FatTestFE", {{"Anno", 2024},
                                    {"NumRif", numRif},
                                    {"FEHubInvio", QString::fromLatin1(stato)},
                                    {"FEFileXML", QString::fromLatin1(file)}});
        if (!contenuto.isNull()) {
            ASSERT_TRUE(
                sc_test::writeBytes(QDir(uscita).filePath(QString::fromLatin1(file)), contenuto));
        }
    }
    /// A click with the confirmation answered.
    void estrai(int conferma = 1)
    {
        messaggi.rispondi(conferma);
        frm->ComEstrai_Click();
    }
    QStringList testi() const { return messaggi.testi(); }
    static Variant esitoInvio()
    {
        return creaLista({u"FEInvio"_s, u"FEInvio-ScaFat-mrossi"_s, 0, QString(), 0, QString(), 2});
    }

    QString uscita = cartella.filePath(u"uscita"_s);
    frmScaFat *frm = nullptr;
    MotoreRegistrato *motore = nullptr;
    QList<qint32> pause;
    std::function<void()> durantePausa;
};

} // namespace

TEST_F(frmScaFatEstraiTest, RefusalsComeFirstAndTouchNothing)
{
    Programma().giAttesaHub = 1;
    Programma().StaAtt = 1;
    frm->ComEstrai_Click();
    EXPECT_EQ(QStringList{u"Attendere la risposta delle fatture inviate in precedenza"_s}, testi());

    Programma().giAttesaHub = 0;
    messaggi.azzera();
    frm->ComEstrai_Click();
    EXPECT_EQ(QStringList{u"Non è possibile lanciare più di una stampa alla volta"_s}, testi());
    EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().value(0).tipo);

    Programma().StaAtt = 0;
    messaggi.azzera();
    frm->impostaTesto(100, u"20"_s);
    frm->impostaTesto(120, u"10"_s);
    frm->ComEstrai_Click();
    EXPECT_EQ(QStringList{u"Si prega di inserire i numeri di Fattura in ordine crescente"_s},
              testi());
    EXPECT_EQ(0, motore->olNumDocDa);
    EXPECT_EQ(0, motore->corse);
}

TEST_F(frmScaFatEstraiTest, OneFromDateOf2019OrLater)
{
    const QString rifiuto = u"Inserire o data riferimento o data documento successive al "
                            "01/01/2019"_s;
    const struct
    {
        QString rif, doc;
        bool accettato;
    } casi[] = {
        {QString(), QString(), false},
        {QString(), u"01/01/2019"_s, true},
        {u"31/12/2018"_s, u"31/12/2018"_s, false},
        {u"01/01/2019"_s, QString(), true},
    };
    for (const auto &c : casi) {
        messaggi.azzera();
        frm->impostaTesto(30, c.rif);
        frm->impostaTesto(70, c.doc);
        estrai(2);
        EXPECT_EQ(c.accettato ? u"Confermi invio file XML all'Hub"_s : rifiuto, testi().value(0))
            << c.rif.toStdString() << "/" << c.doc.toStdString();
    }
}

TEST_F(frmScaFatEstraiTest, EveryAttachmentLineNamesARegularFile)
{
    const QString allegato = cartella.filePath(u"fattura.pdf"_s);
    QFile f(allegato);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frm->impostaTesto(310, allegato + u"   --> Copia cortesia\n\n"_s + allegato);
    estrai(2);
    EXPECT_EQ(QStringList{u"Confermi invio file XML all'Hub"_s}, testi());

    // A pattern matching the file is no file; the first wrong path is named.
    messaggi.azzera();
    const QString modello = cartella.filePath(u"*.pdf"_s);
    frm->impostaTesto(310, allegato + u"\n"_s + modello + u" --> altro\n/manca.pdf"_s);
    frm->ComEstrai_Click();
    EXPECT_EQ(QStringList{u"Errati percorsi nei file da allegare \r\n("_s + modello + u")"_s},
              testi());
}

TEST_F(frmScaFatEstraiTest, OnlyOkIsConsent)
{
    for (int risposta : {2, 0}) {
        frm->impostaTesto(10, u"FT"_s);
        estrai(risposta);
        EXPECT_EQ(QString(), motore->osTipoDocDa);
        EXPECT_EQ(0, motore->corse);
    }
    estrai(1);
    EXPECT_EQ(u"FT"_s, motore->osTipoDocDa);
    EXPECT_EQ(1, motore->corse);
}

TEST_F(frmScaFatEstraiTest, TheEngineGetsTheWindowsValues)
{
    frm->impostaTesto(10, u"FA"_s);
    frm->impostaTesto(20, u"FZ"_s);
    frm->impostaTesto(40, u"31/03/2024"_s);
    frm->impostaTesto(50, u"3"_s);
    frm->impostaTesto(60, u"9"_s);
    frm->impostaTesto(90, u"B"_s);
    frm->impostaTesto(140, u"01-02-0003"_s);
    frm->impostaTesto(230, u"7"_s);
    frm->impostaTesto(310, QString());
    frm->impostaTesto(320, u"/log/estrazione.txt"_s);
    opt(frm, u"OptTipoSta"_s, 0)->setChecked(true);
    opt(frm, u"OptVerDimAllegati"_s, 2)->setChecked(true);
    opt(frm, u"OptCarHub"_s, 1)->setChecked(true);
    qobject_cast<QCheckBox *>(frm->controllo(u"CheFaiLog"_s))->setChecked(true);
    motore->oiNumCopie = 4;
    estrai();

    ASSERT_EQ(1, motore->corse);
    EXPECT_EQ(u"FA|FZ|01/01/2024|31/03/2024|3|9|B|01|02|0003|7|0|2|2|/log/estrazione.txt"_s,
              QStringList({motore->osTipoDocDa, motore->osTipoDocA,
                           vb::Format(motore->otDataRifDa, u"dd/mm/yyyy"_s),
                           vb::Format(motore->otDataRifA, u"dd/mm/yyyy"_s),
                           QString::number(motore->olNumRifDa), QString::number(motore->olNumRifA),
                           motore->osPrefDa, motore->osGruppoCliForDa, motore->osMastroCliForDa,
                           motore->osContoCliForDa, QString::number(motore->oiMaxFatture),
                           QString::number(motore->oiTipoSta),
                           QString::number(motore->oiVeridDimAllegati),
                           QString::number(motore->oiVersione), motore->osFileLog})
                  .join(u'|'));
    EXPECT_EQ(1, motore->oiNumCopie);
    EXPECT_TRUE(motore->obSovrascrive);
    EXPECT_TRUE(motore->obFaiLog);
    EXPECT_FALSE(motore->obCarHubImm);
    EXPECT_TRUE(motore->obAllegDaRec);
    EXPECT_EQ(QDate(2024, 5, 31), motore->otDataStampa.date());
    EXPECT_EQ(u"/uscita/ULTIMO.xht"_s, frm->testo(300));
}

TEST_F(frmScaFatEstraiTest, PrintDateChecksByPrintType)
{
    frm->impostaTesto(170, u"01/06/2024"_s);
    opt(frm, u"OptTipoSta"_s, 2)->setChecked(true);
    estrai();
    EXPECT_EQ(u"La data di stampa non può essere superiore a 31/05/2024"_s, testi().value(1));
    // The first part of the hand-over stays; the rest waits for a click that passes.
    EXPECT_EQ(2, motore->oiTipoSta);
    EXPECT_FALSE(motore->obNoInvio);
    EXPECT_EQ(0, motore->corse);

    frm->impostaTesto(170, QString());
    messaggi.azzera();
    estrai();
    EXPECT_EQ(1, motore->corse);

    opt(frm, u"OptTipoSta"_s, 1)->setChecked(true);
    messaggi.azzera();
    estrai();
    EXPECT_EQ(u"La data di stampa è obbligatoria"_s, testi().value(1));
    EXPECT_EQ(1, motore->corse);

    frm->impostaTesto(170, u"30/02/2024"_s);
    messaggi.azzera();
    estrai();
    EXPECT_EQ(u"La data di stampa non è valida"_s, testi().value(1));
    EXPECT_EQ(1, motore->corse);
}

TEST_F(frmScaFatEstraiTest, ANumberFieldWithoutANumberIsRefusedBeforeTheConfirmation)
{
    frm->impostaTesto(120, u"dieci"_s);
    estrai();
    EXPECT_EQ(QStringList{u"Il numero documento finale non è valido: inserire un numero intero"_s},
              testi());
    EXPECT_EQ(0, motore->olNumDocA);
    EXPECT_EQ(0, motore->corse);

    scrive(frm, 230, u"x"_s);
    EXPECT_EQ(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(230)));
}

TEST_F(frmScaFatEstraiTest, ExchangeRatesOfTheForeignCurrencies)
{
    tdb.inserisci("Monete", {{"Moneta", u"EUR"_s}, {"Descrizione", u"Euro"_s}, {"Cee", u"S"_s}});
    tdb.inserisci("Monete",
                  {{"Moneta", u"USD"_s}, {"Descrizione", u"Dollaro USA"_s}, {"Cee", u"N"_s}});
    tdb.inserisci("FatTest", {{"Anno", 2024},
                              {"NumRif", 1},
                              {"Moneta", u"EUR"_s},
                              {"DataRif", QDate(2024, 5, 2)},
                              {"DataDoc", QDate(2024, 5, 2)},
                              {"Tipo", u"3"_s},
                              {"Stato", u""_s}});

    // Reprint: no rates; only EU currencies: no dialog.
    opt(frm, u"OptTipoSta"_s, 2)->setChecked(true);
    estrai();
    opt(frm, u"OptTipoSta"_s, 1)->setChecked(true);
    estrai();
    EXPECT_FALSE(testi().contains(u"Cambi"_s));
    for (const auto &m : messaggi.messaggi())
        EXPECT_NE(u"Cambi"_s, m.tipo);
    EXPECT_EQ(2, motore->corse);

    // A currency without rate is proposed with 0: a rate left at 0 ends the command.
    tdb.inserisci("FatTest", {{"Anno", 2024},
                              {"NumRif", 2},
                              {"Moneta", u"USD"_s},
                              {"DataRif", QDate(2024, 5, 3)},
                              {"DataDoc", QDate(2024, 5, 3)},
                              {"Tipo", u"3"_s},
                              {"Stato", u""_s}});
    messaggi.azzera();
    estrai();
    ASSERT_EQ(3, messaggi.messaggi().size());
    EXPECT_EQ(u"Cambi"_s, messaggi.messaggi()[1].tipo);
    EXPECT_EQ(u"USD Dollaro USA  0"_s, messaggi.messaggi()[1].testo);
    EXPECT_EQ(u"Si prega di inserire tutti i cambi"_s, messaggi.messaggi()[2].testo);
    EXPECT_EQ(2, motore->corse);

    // The rate known at the print date is proposed; the answer and the check box are kept.
    libreria.cambi.insert(u"USD"_s, {1.08, vb::Date::fromQDate(QDate(2024, 5, 30))});
    messaggi.azzera();
    messaggi.rispondi(1).rispondiCambi({1.1}, true);
    frm->ComEstrai_Click();
    EXPECT_EQ(u"USD Dollaro USA 30/05/2024 1.08"_s, messaggi.messaggi()[1].testo);
    EXPECT_EQ(3, motore->corse);
    EXPECT_EQ(1.1, motore->ogCambi().LeggiDouble(u"usd"_s));
    EXPECT_TRUE(motore->obAggTuttiCambi);
}

TEST_F(frmScaFatEstraiTest, OneInvoiceOfAWorkListTakesTheRateOfItsField)
{
    frmScaFatProva::mbFatturaSingola(*frm) = true;
    frmScaFatProva::msMonetaFattura(*frm) = u"USD"_s;
    frm->impostaTesto(220, u"1,25"_s);
    estrai();
    EXPECT_EQ(1.25, motore->ogCambi().LeggiDouble(u"USD"_s));
    EXPECT_TRUE(motore->obAggTuttiCambi);
    for (const auto &m : messaggi.messaggi())
        EXPECT_NE(u"Cambi"_s, m.tipo);
}

TEST_F(frmScaFatEstraiTest, TheHubRequestFollowsThePauseAndTheAnswerIsAwaited)
{
    motore->segna = true;
    opt(frm, u"OptCarHub"_s, 0)->setChecked(true);
    estrai();
    EXPECT_EQ(QList<qint32>{frmScaFatProva::mlPausaHub(*frm)}, pause);
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-mrossi"_s}, menu.richieste);
    EXPECT_EQ(u"Estrazione completata - invio in corso"_s, testi().value(1));
    EXPECT_EQ(1, Programma().giAttesaHub);
    EXPECT_EQ(u"FatEl|Appo"_s, Programma().gsLanciaKeyPrim + u"|"_s + Programma().gsLanciaKeySec);

    // No second run until the menu answers.
    messaggi.azzera();
    frm->ComEstrai_Click();
    EXPECT_EQ(QStringList{u"Attendere la risposta delle fatture inviate in precedenza"_s}, testi());
    mostraEsitoFEInvio(esitoInvio());
    EXPECT_EQ(0, Programma().giAttesaHub);

    // An answer that comes while a message is open is shown last.
    durantePausa = [this] {
        messaggi.rispondi(0);
        mostraEsitoFEInvio(esitoInvio());
    };
    messaggi.azzera();
    estrai();
    EXPECT_EQ((QStringList{u"Confermi invio file XML all'Hub"_s, u"Inviate 2 fatture"_s,
                           u"Estrazione completata - invio in corso"_s, u"Inviate 2 fatture"_s}),
              testi());
    EXPECT_EQ(QString(), Programma().gsEsitoHubSospeso);
}

TEST_F(frmScaFatEstraiTest, DeferredLoadingSendsNothingAndSaysWhatWasWritten)
{
    motore->segna = true;
    motore->scrive = true;
    opt(frm, u"OptCarHub"_s, 1)->setChecked(true);
    estrai();
    EXPECT_TRUE(pause.isEmpty());
    EXPECT_TRUE(menu.richieste.isEmpty());
    EXPECT_EQ(0, Programma().giAttesaHub);
    EXPECT_EQ(u"Estrazione completata: file xml generati"_s, testi().value(1));

    motore->scrive = false;
    messaggi.azzera();
    estrai();
    EXPECT_EQ(u"File xml non generato"_s, testi().value(1));
}

// Documents an earlier run marked for the hub and never handed over (its request lost as the
// program ended): with loading at once, a run that marks none asks the hand-over for them and
// says how many wait; with loading deferred they wait on purpose.
TEST_F(frmScaFatEstraiTest, DocumentsMarkedEarlierAndNeverHandedOverAreAskedForByTheNextRun)
{
    segnaHub(1, "A", "IT01_00001.hub", "uno");
    segnaHub(2, "A", "IT01_00002.hub", "due");
    segnaHub(3, "A", "");
    segnaHub(4, "I", "IT01_00004.hub");
    segnaHub(5, "T", "IT01_00005.hub", "cinque");

    opt(frm, u"OptCarHub"_s, 1)->setChecked(true);
    estrai();
    EXPECT_TRUE(menu.richieste.isEmpty());
    EXPECT_EQ(u"File xml non generato"_s, testi().value(1));

    messaggi.azzera();
    opt(frm, u"OptCarHub"_s, 0)->setChecked(true);
    estrai();
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-mrossi"_s}, menu.richieste);
    EXPECT_EQ(QList<qint32>{frmScaFatProva::mlPausaHub(*frm)}, pause);
    EXPECT_EQ(u"2 fatture già estratte in attesa di invio all'Hub - invio in corso"_s,
              testi().value(1));
    EXPECT_EQ(1, Programma().giAttesaHub);
    mostraEsitoFEInvio(esitoInvio());

    // A run that writes documents and marks none says both; one waiting is one "fattura".
    tdb.esegui(u"UPDATE FatTestFE SET FEHubInvio = 'I' WHERE NumRif = 2"_s);
    motore->scrive = true;
    messaggi.azzera();
    estrai();
    EXPECT_EQ(u"Estrazione completata: file xml generati\r\n1 fattura già estratta in attesa "
              "di invio all'Hub - invio in corso"_s,
              testi().value(1));
    mostraEsitoFEInvio(esitoInvio());

    // A run that marks documents asks once for all of them, as before.
    motore->segna = true;
    messaggi.azzera();
    menu.richieste.clear();
    estrai();
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-mrossi"_s}, menu.richieste);
    EXPECT_EQ(u"Estrazione completata - invio in corso"_s, testi().value(1));
    mostraEsitoFEInvio(esitoInvio());

    // None waiting: no request.
    tdb.esegui(u"UPDATE FatTestFE SET FEHubInvio = 'I'"_s);
    motore->segna = false;
    motore->scrive = false;
    messaggi.azzera();
    menu.richieste.clear();
    estrai();
    EXPECT_TRUE(menu.richieste.isEmpty());
    EXPECT_EQ(u"File xml non generato"_s, testi().value(1));
    EXPECT_EQ(0, Programma().giAttesaHub);
}

// A document marked for the hub whose file is gone from the output folder, or empty, cannot be
// handed over: the next run with loading at once neither counts it as waiting nor asks the
// hand-over for it, and names it with the reason and the reprint that writes it again, after what
// it says of its own. With loading deferred, or with documents of its own marked, it says nothing
// of them, as before: the hand-over names them.
TEST_F(frmScaFatEstraiTest, AWaitingDocumentWithoutItsFileIsNamedAndNeitherCountedNorAskedFor)
{
    segnaHub(1, "A", "IT01_00001.hub", "uno");
    segnaHub(2, "A", "IT01_00002.hub");
    segnaHub(3, "A", "IT01_00003.hub", "");
    segnaHub(4, "A", "it01_00004.hub", "quattro");
    ASSERT_TRUE(QFile::rename(QDir(uscita).filePath(u"it01_00004.hub"_s),
                              QDir(uscita).filePath(u"IT01_00004.HUB"_s)));
    const QString guasti =
        u"\r\nFatture già estratte non inviabili all'Hub: IT01_00002.hub (fattura n.rif 2 anno "
        "2024) - file mancante nella cartella dell'Hub: ristampare la fattura dalla finestra "
        "Fattura Elettronica (Ristampa) per scriverlo di nuovo; IT01_00003.hub (fattura n.rif 3 "
        "anno 2024) - file vuoto nella cartella dell'Hub: ristampare la fattura dalla finestra "
        "Fattura Elettronica (Ristampa) per scriverlo di nuovo"_s;
    opt(frm, u"OptCarHub"_s, 0)->setChecked(true);

    estrai();
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-mrossi"_s}, menu.richieste);
    EXPECT_EQ(u"2 fatture già estratte in attesa di invio all'Hub - invio in corso"_s + guasti,
              testi().value(1));
    mostraEsitoFEInvio(esitoInvio());

    // Only those that cannot go wait: no hand-over, the user told all the same.
    tdb.esegui(u"UPDATE FatTestFE SET FEHubInvio = 'I' WHERE NumRif IN (1, 4)"_s);
    const struct
    {
        bool scrive;
        QString testo;
    } soliGuasti[] = {
        {false, u"File xml non generato"_s + guasti},
        {true, u"Estrazione completata: file xml generati"_s + guasti},
    };
    for (const auto &c : soliGuasti) {
        SCOPED_TRACE(c.scrive);
        motore->scrive = c.scrive;
        messaggi.azzera();
        menu.richieste.clear();
        estrai();
        EXPECT_TRUE(menu.richieste.isEmpty());
        EXPECT_EQ(0, Programma().giAttesaHub);
        EXPECT_EQ(c.testo, testi().value(1));
    }

    opt(frm, u"OptCarHub"_s, 1)->setChecked(true);
    messaggi.azzera();
    estrai();
    EXPECT_EQ(u"Estrazione completata: file xml generati"_s, testi().value(1));

    opt(frm, u"OptCarHub"_s, 0)->setChecked(true);
    motore->segna = true;
    messaggi.azzera();
    estrai();
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-mrossi"_s}, menu.richieste);
    EXPECT_EQ(u"Estrazione completata - invio in corso"_s, testi().value(1));
}

// A run that an error stopped before its end says so in its closing message, with how many
// documents it wrote for the hub, and still asks the hand-over of what it marked or of the
// documents waiting; a run that went to its end keeps its message.
TEST_F(frmScaFatEstraiTest, ARunStoppedByAnErrorSaysSoAndHowManyDocumentsItWrote)
{
    struct Caso
    {
        const char *nome;
        bool arrestata;
        bool subito; ///< loading at once
        qint32 documenti;
        bool inAttesa; ///< two documents of an earlier run marked and never handed over
        QString messaggio;
    };
    const QString inAttesa =
        u"2 fatture già estratte in attesa di invio all'Hub - invio in corso"_s;
    const QList<Caso> casiArresto = {
        {"stopped, marked, at once", true, true, 48, false,
         u"Estrazione interrotta: 48 file xml generati - invio in corso"_s},
        {"stopped, one marked", true, true, 1, false,
         u"Estrazione interrotta: 1 file xml generato - invio in corso"_s},
        {"stopped, thousands", true, true, 1234, false,
         u"Estrazione interrotta: 1.234 file xml generati - invio in corso"_s},
        {"stopped, none marked, others waiting", true, true, 0, true,
         u"Estrazione interrotta: nessun file xml generato\r\n"_s + inAttesa},
        {"stopped, deferred", true, false, 5, true,
         u"Estrazione interrotta: 5 file xml generati"_s},
        {"stopped, nothing written", true, true, 0, false,
         u"Estrazione interrotta: nessun file xml generato"_s},
        {"ended, marked", false, true, 18, false, u"Estrazione completata - invio in corso"_s},
        {"ended, deferred", false, false, 18, false, u"Estrazione completata: file xml generati"_s},
        {"ended, none marked, others waiting", false, true, 0, true, inAttesa},
    };
    for (const Caso &caso : casiArresto) {
        SCOPED_TRACE(caso.nome);
        tdb.esegui(u"DELETE FROM FatTestFE"_s);
        if (caso.inAttesa) {
            segnaHub(1, "A", "IT01_00001.hub", "uno");
            segnaHub(2, "A", "IT01_00002.hub", "due");
        }
        motore->arrestata = caso.arrestata;
        motore->documenti = caso.documenti;
        motore->segna = caso.documenti > 0;
        motore->scrive = caso.documenti > 0;
        opt(frm, u"OptCarHub"_s, caso.subito ? 0 : 1)->setChecked(true);
        Programma().giAttesaHub = 0;
        menu.richieste.clear();
        messaggi.azzera();

        estrai();

        EXPECT_EQ(caso.messaggio, testi().value(1));
        const bool richiesta = caso.subito && (caso.documenti > 0 || caso.inAttesa);
        EXPECT_EQ(richiesta ? QStringList{u"FEInvio-ScaFat-mrossi"_s} : QStringList(),
                  menu.richieste);
    }
}

TEST_F(frmScaFatEstraiTest, AFinalRunOnAWorkListLeavesOnlyTheReprint)
{
    menu.impostaValore(u"QuibelProgramma"_s, u"FattureDir"_s);
    menu.impostaValore(u"QuibelTipoStampa"_s, u"1"_s);
    fattura(1, u"EUR"_s, 1);
    fattura(2, u"EUR"_s, 1);
    elenco(u"mrossi"_s, u"FattureDir"_s, 1);
    elenco(u"mrossi"_s, u"FattureDir"_s, 2);
    frm = carica(u"N"_s, u"QUIBEL"_s, u"selezionedafile"_s);
    auto m = std::make_unique<MotoreRegistrato>();
    motore = m.get();
    frmScaFatProva::motore(*frm, std::move(m));
    frm->impostaTesto(70, u"01/03/2024"_s);
    ASSERT_TRUE(opt(frm, u"OptTipoSta"_s, 1)->isChecked());
    ASSERT_TRUE(opt(frm, u"OptTipoSta"_s, 2)->isHidden());

    estrai();

    EXPECT_EQ(1, motore->corse);
    EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, 2)->isChecked());
    EXPECT_FALSE(opt(frm, u"OptTipoSta"_s, 2)->isHidden());
    EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, 0)->isHidden());
    EXPECT_TRUE(opt(frm, u"OptTipoSta"_s, 1)->isHidden());
}
