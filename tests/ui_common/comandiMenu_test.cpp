// The menu's commands as the program receives them through the menu client's event: each
// command's answer and effect, on the program's windows and its shared state.
#include "core/scMenuComandiClie.h"
#include "suite/menu/ListaValori.h"
#include "support/AmbienteStampa.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/chiusuraPrg.h"
#include "ui_common/comandiMenu.h"
#include "ui_common/formAperte.h"
#include "windows/FrmQuibel.h"
#include "windows/frmScaFat.h"

#include <QDialog>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// A help form that records the commands of its buttons.
class AiutoComandi final : public FormContratto, public FormAiuto
{
public:
    // The object name frmAiuto is what the library looks for as its help form.
    AiutoComandi()
        : FormContratto(u"frmAiuto"_s)
    {
        setWindowTitle(u"Aiuto"_s);
    }

    // Commands received through ButtonComando, in order. A RitornoA that refreshes the help form
    // adds Aggiorna.
    QStringList comandi;

    bool Visible() const override { return isVisible(); }
    void SetFocus() override { DaiFocusFinestra(this); }
    void HideFrm() override { hide(); }
    QObject *ofrmAttiva() const override { return nullptr; }
    void ButtonComando(const QString &comando) override { comandi << comando; }
    // Unloads and destroys the form rather than just hiding it.
    void ChiudiAiuto() override { ScaricaEDistruggi(); }
};

/// A window whose hand-over offer fails.
class FinestraSenzaPassaA final : public FinestraProva
{
public:
    using FinestraProva::FinestraProva;
    // Raises error 91 so PrepPassaA meets a window whose offer fails. The other windows must still
    // register.
    void PassaA() override { vb::raise(91, u"PassaA"_s); }
};

class ComandiMenuTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        // The holder routes each command the fixture's menu receives to EseguiComandoMenu. Without
        // it, comando would reach nothing.
        comandi = std::make_unique<scMenuComandiClie>(&EseguiComandoMenu, menu);
    }

    void TearDown() override
    {
        // The holder is destroyed first, while the base fixture's state it was built from still
        // exists.
        comandi.reset();
        FinestreTest::TearDown();
    }

    /// The menu sends a command for the window with secondary key "SEC".
    Variant comando(const QString &testo, const Variant &parametro = Variant(),
                    const QString &chiaveSecondaria = u"SEC"_s)
    {
        // Returns the program's answer exactly as the menu would receive it.
        return menu.eseguiComando(testo, parametro, chiaveSecondaria);
    }

    FinestraProva *finestra(const QString &nome)
    {
        return (new FinestraProva(nome, &scaricate))->apri();
    }

    /// The library's help form, loaded and hidden.
    static AiutoComandi *aiutoCaricato()
    {
        auto *aiuto = new AiutoComandi;
        aiuto->Carica();
        // Registering the form here is what RitornoA consults when deciding whether to refresh it.
        Programma().ogFrmAiuto = aiuto;
        return aiuto;
    }

    /// A hub outcome list as the menu sends it.
    static Variant esitoHub(const QString &tipo, const Variant &codice, const Variant &testo,
                            const Variant &inviati = Variant(0))
    {
        // Builds a seven-item list: kind, request tag, error code, text, 0, output folder and sent
        // count. Shorter lists are rejected, as the malformed-outcome test shows.
        return creaLista(
            {tipo, u"FEInvio-ScaFat-mario"_s, codice, testo, 0, u"/hub/uscita"_s, inviati});
    }

    std::unique_ptr<scMenuComandiClie> comandi;
    QStringList scaricate;
    sc_test::AmbienteStampa ambiente;
};

} // namespace

TEST_F(ComandiMenuTest, CommandsWithoutEffectAnswerAsTheirTableSays)
{
    Programma().gsLanciaKeyPrim = u"FatEl"_s;
    Programma().gsLanciaKeySec = u"Appo"_s;
    struct Caso
    {
        QString comando;
        Variant risposta;
    };
    // Command names match case-insensitively but exactly: a leading space makes " esiste" unknown.
    // Unknown, empty and unhandled commands answer an empty string.
    const QList<Caso> casi = {
        {u"esiste"_s, true},
        {u"ESISTE"_s, true},
        {u"keyprgprim"_s, u"FatEl"_s},
        {u"KeyPrgPrim"_s, u"FatEl"_s},
        {u"keyprgsec"_s, u"Appo"_s},
        {u"KEYPRGSEC"_s, u"Appo"_s},
        {u"paramprgclie"_s, u"$Default$"_s},
        {u"ParamPrgClie"_s, u"$Default$"_s},
        {u"comandoprgclie"_s, u""_s},
        {u"xyz"_s, u""_s},
        {u""_s, u""_s},
        {u" esiste"_s, u""_s},
        {u"finestra"_s, u""_s},
    };

    for (const Caso &caso : casi)
        EXPECT_EQ(caso.risposta, comando(caso.comando)) << qPrintable(caso.comando);

    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(1, Forms().Count()); // the hidden main window only
    EXPECT_EQ(0, processiTerminati);
}

TEST_F(ComandiMenuTest, TheHolderRecordsTheLastCommandAndParameter)
{
    // For a plain text parameter, the text and the stored value are the same.
    comando(u"passaa"_s, u"FrmQuibelDir"_s);
    EXPECT_EQ(u"passaa"_s, comandi->UltCom());
    EXPECT_EQ(u"FrmQuibelDir"_s, comandi->UltParam());
    EXPECT_EQ(Variant(u"FrmQuibelDir"_s), comandi->UltParamVar());

    const Variant lista = esitoHub(u"FEAttesa"_s, 0, 0);
    comando(u"FEAttesa"_s, lista);

    EXPECT_EQ(u"FEAttesa"_s, comandi->UltCom());
    // For a list parameter, the text form is the list's first item, FEAttesa, while the stored
    // value keeps the whole list.
    EXPECT_EQ(u"FEAttesa"_s, comandi->UltParam());
    EXPECT_EQ(comeLista(lista), comeLista(comandi->UltParamVar()));
}

TEST_F(ComandiMenuTest, HubOutcomesShowTheirMessages)
{
    struct Caso
    {
        QString comando;
        Variant lista;
        QString messaggio; ///< "" when nothing is shown
        qint16 attesaDopo; ///< the hub-wait flag afterwards (1 before)
    };
    // A code of 0 means success. For example, a send count of 1234 reads "Inviate 1.234 fatture",
    // with a dot grouping thousands. Success text starting with ": " adds a second line listing
    // the invoices not sent. A non-zero code gives the kind's error heading plus "Err: code -
    // text". A waiting count of 0 and a successful FEInfo show nothing.
    const QList<Caso> casi = {
        {u"FEInvio"_s, esitoHub(u"FEInvio"_s, 0, QString(), 1234), u"Inviate 1.234 fatture"_s, 0},
        {u"FEInvio"_s, esitoHub(u"FEInvio"_s, 0, u": a.hub, b.hub"_s, 2),
         u"Inviate 2 fatture\r\nFatture non inviate per errori: a.hub, b.hub"_s, 0},
        {u"feinvio"_s, esitoHub(u"FEInvio"_s, 5, u"Cartella inesistente"_s),
         u"Errore nell'invio delle fatture\r\nErr: 5 - Cartella inesistente"_s, 0},
        {u"FEAttesa"_s, esitoHub(u"FEAttesa"_s, 0, 3), u"Ci sono 3 fatture in attesa"_s, 1},
        {u"FEAttesa"_s, esitoHub(u"FEAttesa"_s, 0, 0), QString(), 1},
        {u"FEATTESA"_s, esitoHub(u"FEAttesa"_s, 2, u"HUB non raggiungibile"_s),
         u"Errore nella richiesta di fatture in attesa\r\nErr: 2 - HUB non raggiungibile"_s, 1},
        {u"FEInfo"_s, esitoHub(u"FEInfo"_s, 0, u"versione 3"_s), QString(), 1},
        {u"feinfo"_s, esitoHub(u"FEInfo"_s, 7, u"Accesso negato"_s),
         u"Errore nella richiesta informazioni\r\nErr: 7 - Accesso negato"_s, 1},
    };

    for (const Caso &caso : casi) {
        SCOPED_TRACE(qPrintable(caso.comando + u' ' + caso.messaggio));
        messaggi.azzera();
        // Reset before each case because only FEInvio clears the flag; FEAttesa and FEInfo leave
        // it at 1.
        Programma().giAttesaHub = 1;

        const Variant risposta = comando(caso.comando, caso.lista);

        EXPECT_EQ(Variant(QString()), risposta);
        EXPECT_EQ(caso.attesaDopo, Programma().giAttesaHub);
        EXPECT_EQ(QString(), Programma().gsEsitoHubSospeso);
        if (caso.messaggio.isEmpty()) {
            EXPECT_TRUE(messaggi.messaggi().isEmpty());
            continue;
        }
        ASSERT_EQ(1, messaggi.messaggi().size());
        const FakeMessageService::Messaggio &m = messaggi.messaggi().first();
        EXPECT_EQ(u"msgCom"_s, m.tipo);
        EXPECT_EQ(caso.messaggio, m.testo);
        EXPECT_EQ(QStringList{u"&Ok"_s}, m.pulsanti);
        // Every hub message uses the same form settings: width 80, sides 600, default button 1, no
        // sound.
        EXPECT_EQ(80, m.args.piLargForm);
        EXPECT_EQ(600, m.args.piLatiForm);
        EXPECT_EQ(1, m.args.piComDefault);
        EXPECT_FALSE(m.args.pbSuona);
    }
}

TEST_F(ComandiMenuTest, ASendOutcomeArrivingWhileAMessageIsShownIsKeptPending)
{
    Programma().giAttesaHub = 1;
    // With the message service answering 0, the send outcome is not counted as shown and its text
    // is kept in gsEsitoHubSospeso.
    messaggi.rispondi(0);

    comando(u"FEInvio"_s, esitoHub(u"FEInvio"_s, 0, QString(), 3));

    EXPECT_EQ(u"Inviate 3 fatture"_s, Programma().gsEsitoHubSospeso);
    EXPECT_EQ(0, Programma().giAttesaHub);

    // Another outcome, shown this time, leaves the pending one for the e-invoice window.
    Programma().giAttesaHub = 1;
    comando(u"FEInvio"_s, esitoHub(u"FEInvio"_s, 4, u"HUB non raggiungibile"_s));

    // A later outcome that is shown does not replace the pending text. Both attempts are recorded
    // by the message service.
    EXPECT_EQ(u"Inviate 3 fatture"_s, Programma().gsEsitoHubSospeso);
    EXPECT_EQ(0, Programma().giAttesaHub);
    EXPECT_EQ(2, messaggi.messaggi().size());
}

TEST_F(ComandiMenuTest, AMalformedHubOutcomeRisesToTheMenuAndEndsTheWait)
{
    struct Caso
    {
        QString comando;
        Variant parametro;
        long errore;
    };
    // A parameter that is not a list is a type mismatch. A list shorter than the seven items
    // esitoHub builds is an index error.
    const QList<Caso> casi = {
        {u"FEInvio"_s, u"Inviate 3"_s, vb::ErrTipoNonCorrispondente},
        {u"FEInvio"_s, creaLista({u"FEInvio"_s, u"r"_s, 0, QString()}),
         vb::ErrIndiceFuoriIntervallo},
        {u"FEAttesa"_s, creaLista({u"FEAttesa"_s, u"r"_s, 0}), vb::ErrIndiceFuoriIntervallo},
        {u"FEInfo"_s, Variant(), vb::ErrTipoNonCorrispondente},
    };

    for (const Caso &caso : casi) {
        Programma().giAttesaHub = 1;
        try {
            comando(caso.comando, caso.parametro);
            ADD_FAILURE() << qPrintable(caso.comando) << ": no error";
        } catch (const VbError &e) {
            EXPECT_EQ(caso.errore, e.number()) << qPrintable(caso.comando);
        }
        // FEInvio ends the hub wait even when its outcome is malformed; the other kinds keep it at
        // 1.
        EXPECT_EQ(caso.comando == u"FEInvio"_s ? 0 : 1, Programma().giAttesaHub);
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(ComandiMenuTest, FineClosesTheProgramWithoutReturningToTheLauncher)
{
    ApriFormRichiesta(u"FrmQuibelDir"_s, true, u"SEC"_s, u"PRG2"_s, u"SECL"_s, u"PARL"_s);
    QList<bool> senzaRitorno;
    // Records the no-return flag while A unloads, to prove it is set during the close.
    finestra(u"A"_s)->allaChiusura = [&](qint16 &) { senzaRitorno << Programma().gbSenzaRitorno; };

    const Variant risposta = comando(u"FINE"_s);

    EXPECT_EQ(Variant(QString()), risposta);
    EXPECT_EQ(1, processiTerminati);
    EXPECT_EQ(0, Forms().Count());
    EXPECT_EQ(QList<bool>{true}, senzaRitorno);
    // The flag is cleared again once the close is over.
    EXPECT_FALSE(Programma().gbSenzaRitorno);
    // The menu is told that the window closed, but gets no control back.
    EXPECT_EQ((QStringList{u"FormChiusa(SEC)"_s, u"Disconnetti()"_s}),
              chiamateMenu({u"RestituisciControllo"_s, u"PortaInPrimoPiano"_s, u"FormChiusa"_s,
                            u"Disconnetti"_s}));
    EXPECT_EQ(nullptr, Programma().ogMenuClient);
}

TEST_F(ComandiMenuTest, FineWhileAModalWindowIsOpenAnswersMascheraModalAndClosesNothing)
{
    finestra(u"A"_s);
    QDialog modale;
    Variant risposta;
    QTimer::singleShot(0, &modale, [&] {
        risposta = comando(u"fine"_s);
        modale.reject();
    });
    modale.exec();

    // FINE sent from inside a modal dialog is answered with the reason and closes nothing.
    EXPECT_EQ(Variant(u"Maschera Modal"_s), risposta);
    EXPECT_TRUE(CercaFormAperta(u"A"_s));
    EXPECT_TRUE(scaricate.isEmpty());
    EXPECT_FALSE(Programma().gbSenzaRitorno);
    EXPECT_EQ(&menu, Programma().ogMenuClient);
    EXPECT_EQ(0, processiTerminati);
}

TEST_F(ComandiMenuTest, FineStoppedByAWindowAnswersTheLastCloseReasonOrNoChiudi)
{
    finestra(u"A"_s)->allaChiusura = [](qint16 &Cancel) { Cancel = 1; };

    // With no recorded reason, a refused close answers No Chiudi. After MotivoChiusura is set, the
    // same refusal answers that reason.
    const Variant senzaMotivo = comando(u"fine"_s);
    Programma().MotivoChiusura = u"Maschera Modal"_s;
    const Variant conMotivo = comando(u"Fine"_s);

    EXPECT_EQ(Variant(u"No Chiudi"_s), senzaMotivo);
    EXPECT_EQ(Variant(u"Maschera Modal"_s), conMotivo);
    EXPECT_TRUE(CercaFormAperta(u"A"_s));
    EXPECT_FALSE(Programma().gbSenzaRitorno);
    EXPECT_EQ(0, processiTerminati);
}

TEST_F(ComandiMenuTest, AttivaAcknowledgesAndOpensTheWindowOfTheLaunchData)
{
    // The launch data holds the parameter string, three launch keys and an empty last field. Its
    // /F part names the window to open.
    menu.datiLancio = {u"/F frmScaFatAcc /H aiuto.chm"_s, u"PRG2"_s, u"SECL"_s, u"PARL"_s, u""_s};

    const Variant risposta = comando(u"Attiva"_s, Variant(), u"frmScaFatAcc"_s);

    EXPECT_EQ(Variant(QString()), risposta);
    // The activation is acknowledged to the menu before anything else, under the command's
    // secondary key.
    EXPECT_EQ(u"ConfermaAttivazione(frmScaFatAcc)"_s, menu.chiamate.value(0));
    auto *finestra = qobject_cast<frmScaFat *>(Forms().perNome(u"frmScaFat"_s));
    ASSERT_NE(nullptr, finestra);
    // frmScaFatAcc opens the frmScaFat class in its S variant. The secondary key comes from the
    // command, and the launch keys and full parameter string come from the launch data.
    EXPECT_EQ(u"S"_s, finestra->osFattAcc);
    EXPECT_EQ(u"frmScaFatAcc"_s, finestra->osKeySec());
    EXPECT_EQ(u"PRG2"_s, finestra->osKeyLancia);
    EXPECT_EQ(u"SECL"_s, finestra->osKeySecLancia);
    EXPECT_EQ(u"PARL"_s, finestra->osParamLancia);
    EXPECT_EQ(u"/F frmScaFatAcc /H aiuto.chm"_s, finestra->osParam);
}

TEST_F(ComandiMenuTest, PassaAOpensTheNamedWindowWithTheMenusLaunchKeys)
{
    menu.datiLancio = {u"/F FrmQuibelDir"_s, u"PRG3"_s, u"SECL3"_s, u"PARL3"_s, u""_s};

    // The window name is trimmed and matched case-insensitively, so " frmquibeldett " opens
    // FrmQuibelDett in its D variant, with K9 as its secondary key.
    comando(u"PASSAA"_s, u" frmquibeldett "_s, u"K9"_s);

    auto *finestra = qobject_cast<FrmQuibel *>(Forms().perNome(u"FrmQuibelDett"_s));
    ASSERT_NE(nullptr, finestra);
    EXPECT_EQ(u"D"_s, finestra->osFattAcc);
    EXPECT_EQ(u"K9"_s, finestra->osKeySec());
    EXPECT_EQ(u"PRG3"_s, finestra->osKeyLancia);
    EXPECT_EQ(u"SECL3"_s, finestra->osKeySecLancia);
    EXPECT_EQ(u"PARL3"_s, finestra->osParamLancia);
    // Unlike Attiva, PassaA sends no acknowledgement.
    EXPECT_TRUE(chiamateMenu({u"ConfermaAttivazione"_s}).isEmpty());

    comando(u"passaa"_s, u"frmInesistente"_s);

    // An unknown window name is reported to the user rather than raised to the menu.
    EXPECT_EQ(QStringList{u"La form richiesta e' inesistente"_s}, messaggi.testi());
}

TEST_F(ComandiMenuTest, PrepPassaAAsksEveryLoadedWindowToOfferItself)
{
    (new FinestraSenzaPassaA(u"A"_s, &scaricate))->apri();
    ApriFormRichiesta(u"FrmQuibelAcc"_s, true, u"SEC1"_s, QString(), QString(), QString());
    ApriFormRichiesta(u"frmScaFat"_s, true, u"SEC2"_s, QString(), QString(), QString());

    const Variant risposta = comando(u"PrepPassaA"_s);

    EXPECT_EQ(Variant(QString()), risposta);
    // Window A's failing offer is skipped. FrmQuibelAcc registers under the class name frmQuibel
    // with the Stampa Fattura label.
    EXPECT_EQ((QStringList{u"RegistraPassaA(Stampa Fattura,frmQuibel,SEC1)"_s,
                           u"RegistraPassaA(Fattura Elettronica,frmScaFat,SEC2)"_s}),
              chiamateMenu({u"RegistraPassaA"_s}));
}

TEST_F(ComandiMenuTest, RitornoABringsBackALoadedWindowWithoutNewKeys)
{
    ApriFormRichiesta(u"FrmQuibelDir"_s, true, u"SEC"_s, u"PRG2"_s, u"SECL"_s, u"PARL"_s);
    auto *aiuto = aiutoCaricato();
    aiuto->show();

    // The name is matched case-insensitively against the already loaded FrmQuibelDir.
    comando(u"RitornoA"_s, u"frmquibeldir"_s);

    auto *finestra = qobject_cast<FrmQuibel *>(Forms().perNome(u"FrmQuibelDir"_s));
    ASSERT_NE(nullptr, finestra);
    EXPECT_EQ(finestra, Finestre().ofrmQuibelDir);
    // Three forms are open: the main window, FrmQuibelDir and the help form, so no second copy was
    // made. Its keys are the ones it was opened with.
    EXPECT_EQ(3, Forms().Count());
    EXPECT_EQ(u"PRG2"_s, finestra->osKeyLancia);
    EXPECT_EQ(u"SEC"_s, finestra->osKeySec());
    // Bringing back a loaded window does not refresh the help form.
    EXPECT_TRUE(aiuto->comandi.isEmpty());
}

TEST_F(ComandiMenuTest, RitornoAWithoutAWindowRefreshesAVisibleHelpForm)
{
    finestra(u"A"_s);
    auto *aiuto = aiutoCaricato();

    // Of these four calls, only the two made while the help form is visible send Aggiorna. A name
    // that is not loaded does not open that window. With no help form at all, the command still
    // answers empty.
    comando(u"ritornoa"_s, u""_s); // hidden help form: nothing to refresh
    aiuto->show();
    comando(u"ritornoa"_s, u""_s);
    comando(u"ritornoa"_s, u"frmScaFat"_s); // not loaded
    Programma().ogFrmAiuto = nullptr;
    const Variant senzaAiuto = comando(u"ritornoa"_s, Variant());

    EXPECT_EQ((QStringList{u"Aggiorna"_s, u"Aggiorna"_s}), aiuto->comandi);
    EXPECT_EQ(Variant(QString()), senzaAiuto);
    EXPECT_FALSE(CercaFormAperta(u"frmScaFat"_s));
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(ComandiMenuTest, AFailureOutsideTheIgnoredStepsRisesToTheMenu)
{
    menu.menuAssente = true;

    try {
        // With the menu absent, Attiva's first step fails with error 5, which reaches the caller
        // as a VbError.
        comando(u"attiva"_s);
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(5, e.number());
    }
    // Only the hidden main window is open: nothing was opened before the failure.
    EXPECT_EQ(1, Forms().Count());
}

TEST_F(ComandiMenuTest, TheProgramsHolderIsCreatedOnceAndReleasedAfterTheCommand)
{
    // The first call creates the holder and installs its own client in place of the fixture's
    // menu.
    scMenuComandiClie &creato = MenuComandiProgramma();
    QPointer<scMenuComandiClie> osservato = &creato;

    EXPECT_EQ(&creato, &MenuComandiProgramma());
    EXPECT_EQ(creato.ogMenuClient(), Programma().ogMenuClient);
    EXPECT_NE(&menu, Programma().ogMenuClient);

    // The client pointer is cleared at once, but the holder itself is released later.
    ScollegaMenu();

    // Destroyed only once control is back in the event loop.
    EXPECT_FALSE(osservato.isNull());
    EXPECT_EQ(nullptr, Programma().ogMenuClient);
    ASSERT_TRUE(attendi([&] { return osservato.isNull(); }));
    // After the old holder is gone, a new call creates a fresh holder and client.
    MenuComandiProgramma();
    EXPECT_NE(nullptr, Programma().ogMenuClient);
    // Restores the fixture's menu as the program's client for the rest of the fixture.
    Programma().ogMenuClient = &menu;
}
