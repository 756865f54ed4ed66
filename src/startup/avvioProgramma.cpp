#include "startup/avvioProgramma.h"

#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "core/logging.h"
#include "core/scMenuComandiClie.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "startup/apriIniDatabase.h"
#include "startup/configurazione.h"
#include "startup/dbMenu.h"
#include "startup/frmConn.h"
#include "startup/impostazioniAvvio.h"
#include "startup/parametriAzienda.h"
#include "startup/scTeldoxUtilPrg.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/decode/ContestoMenu.h"
#include "suite/decode/FormAiuto.h"
#include "suite/decode/TeldoxAiuto.h"
#include "suite/menu/ListaValori.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/ImpostazioniMessaggi.h"
#include "suite/messages/MessageService.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/FormContratto.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/chiusuraPrg.h"
#include "ui_common/comandiMenu.h"
#include "ui_common/frmPrincipale.h"
#include "ui_common/schermo.h"

#include <any>
#include <memory>
#include <new>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::function<void()> &finestreIniziali()
{
    static std::function<void()> carica;
    return carica;
}

/// A statement refused because the company database holds none of the company's tables (a file
/// of 0 bytes, or a database never filled) is told as that, naming the file; any other error is
/// kept as it is.
VbError spiegaDatabaseSenzaTabelle(const VbError &errore)
{
    const StatoProgramma &stato = Programma();
    if ((errore.number() != 3078 && errore.number() != 3146) || !ChiaveDbValida(stato.sIdDbAzienda))
        return errore;
    try {
        GestDatabase &db = GestDatabase::globale();
        for (const QString &tabella : {u"Monete"_s, u"FatTest"_s}) {
            if (db.EsisteTabella(stato.sIdDbAzienda, tabella))
                return errore;
        }
    } catch (const VbError &) {
        return errore; // the database cannot even be asked: its own error says more
    }
    return VbError(errore.number(),
                   u"Il database dell'azienda "_s + MascheraPassword(stato.NomeDbAzienda)
                       + u" non contiene le tabelle dell'azienda"_s,
                   errore.source());
}

/// A stopped start-up never uses the company database again, and the close that releases it runs
/// later (or never, while a window refuses it): the database is closed here, so that the file is
/// not held meanwhile. An open connection in write-ahead-log mode keeps a shared lock on it, which
/// stops any other program from rewriting the file or changing its mode.
void rilasciaDatabaseAzienda()
{
    StatoProgramma &stato = Programma();
    stato.possessoDbAziendaDiretto.reset();
    if (GestDatabase *gestore = GestDatabase::installato();
        gestore != nullptr && ChiaveDbValida(stato.sIdDbAzienda))
        gestore->ChiudiDatabase(stato.sIdDbAzienda);
}

/// Every failure of the start-up ends here: the company database is released, the process will
/// end with a failure code, and the close runs at once when control is back in the event loop.
void fermaAvvio()
{
    Programma().AvvioFallito = true;
    rilasciaDatabaseAzienda();
    AvviaChiusura();
}

/// A message of the start-up in the message window, with the usual layout and one "&Ok".
void mostraMessaggio(const QString &testo)
{
    msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600, std::nullopt,
           1, std::nullopt, false);
}

double rapportoSchermo()
{
    int larghezza = 0;
    int altezza = 0;
    return RapportoVideo(larghezza, altezza);
}

/// True when one of the program's windows is open: at start-up, the one the menu asked for.
bool finestraAperta()
{
    const StatoFinestre &finestre = Finestre();
    for (const QPointer<QObject> &riferimento : {finestre.ofrmQuibelDir, finestre.ofrmQuibelDett,
                                                 finestre.ofrmQuibelAcc, finestre.ofrmScaFat}) {
        const FormContratto *finestra = FinestraViva(riferimento);
        if (finestra != nullptr && finestra->Caricata())
            return true;
    }
    return false;
}

/// The database manager of the program, created when there is none.
GestDatabase &gestoreDatabase()
{
    if (GestDatabase *installato = GestDatabase::installato())
        return *installato;
    auto gestore = std::make_shared<GestDatabase>();
    GestDatabase::installa(gestore.get());
    Programma().possessoGestDatabase = gestore;
    return *gestore;
}

ContestoMenu *contestoMenu()
{
    StatoProgramma &stato = Programma();
    if (stato.ogContestoMenu == nullptr) {
        stato.possessoContestoMenu = std::make_shared<ContestoMenu>();
        stato.ogContestoMenu = stato.possessoContestoMenu.get();
    }
    return stato.ogContestoMenu;
}

/// Configuration and databases. False when the start-up cannot go on: the failure has been
/// shown by the step that failed.
bool configura(MenuClient &menu)
{
    StatoProgramma &stato = Programma();
    stato.PathIniPrincipale = menu.FileIni();
    MostraVersioneConn(true, true);

    stato.NomeDbAzienda = LeggiValoreMenu(u"NomeDBAzie"_s).toText();
    stato.ConnectDbAzienda = LeggiValoreMenu(u"ConnectDBAzie"_s).toText();
    if (ApriIniDatabase(u"teldox.ini"_s, gestoreDatabase(), stato.sIdDbAzienda,
                        u"C:\\TeldoxInst.ini"_s)
        != 0)
        return false;
    // Both ways to fail have shown their own message.
    if (!ChiaveDbValida(stato.sIdDbAzienda))
        return false;
    return InizializzaPrg();
}

/// Scale factors, images folder and the settings the message window reads.
void leggiImpostazioni(double &fattoreHelp)
{
    StatoProgramma &stato = Programma();
    const FattoriScala fattori = LeggiFattoriScala(&rapportoSchermo);
    stato.FattoreGenerale = fattori.generale;
    stato.FattorePersBase = fattori.persBase;
    stato.FattoreStaVid = fattori.staVid;
    stato.FattoreMsgCom = fattori.msgCom;
    impostazioniMessaggi().fattoreMsgCom = fattori.msgCom;
    fattoreHelp = fattori.help;
    stato.DirImgEmail = LeggiCartellaImmagini();
}

/// The decode library: created, its help form scaled, initialised with the program's objects.
void preparaLibreria(double fattoreHelp)
{
    StatoProgramma &stato = Programma();
    TeldoxAiuto *libreria = TeldoxUtilProgramma().ogTeldoxAiuto();
    try {
        FormAiuto *aiuto = libreria->FrmAiuto();
        if (aiuto == nullptr)
            vb::raise(vb::ErrOggettoNonImpostato, u"AvvioProgramma"_s);
        aiuto->odRisVid = fattoreHelp;
    } catch (const VbError &) {
        // A library without a help form does not stop the start-up.
    }

    gestoreDatabase();
    ContestoMenu *contesto = contestoMenu();
    QObject *principale = Finestre().ofrmPrincipale.data();
    // The company's direct connection goes to the library without keeping it alive: the close
    // releases it.
    const Variant dbAzienda = Variant::object(std::any(stato.ogDbAzienda));
    libreria->Inizializza(principale, stato.ogMenuClient, contesto, &GestDatabase::globale(),
                          stato.sIdDbAzienda, dbAzienda, Finestre().ColoreNormale,
                          Finestre().glColoreErrore, stato.TestoLibreria, stato.FormatoData);
    Finestre().ofrmPrincipale = principale;
    stato.ogContestoMenu = contesto;
    stato.ogFrmAiuto = libreria->FrmAiuto();

    const QString spostamento =
        LeggiParPersonal(u"Help"_s, u"HlpSpost"_s, Variant(QString())).toText();
    if (!spostamento.isEmpty()) {
        if (stato.ogFrmAiuto == nullptr)
            vb::raise(vb::ErrOggettoNonImpostato, u"AvvioProgramma"_s);
        stato.ogFrmAiuto->obLockSpostaCurs = true;
        stato.ogFrmAiuto->oiSpostaCurs =
            UtilGenerali::istanza().TestoInIntero(Variant(spostamento), true, true);
    }
}

/// The process's segment in the menu: with a menu of version 1.07 or later the list (program
/// number, process text), whose answer is the new process text; with an older one the program
/// number alone, its answer ignored.
void aggiungiSegmento(MenuClient &menu, qint32 plNumProgramma)
{
    StatoProgramma &stato = Programma();
    const double versione =
        UtilGenerali::istanza().TestoInDoppio(LeggiValoreMenu(u"VersMenu"_s), true);
    if (versione >= 1.07) {
        Variant lista = creaLista({Variant(plNumProgramma), Variant(stato.TestoProcesso)});
        stato.TestoProcesso = menu.InviaComando(u"AddSeg"_s, u"Tutti"_s, lista).toText();
    } else {
        Variant numero(plNumProgramma);
        menu.InviaComando(u"AddSeg"_s, u"Tutti"_s, numero);
    }
}

/// From the main INI path to the opening of the requested window. Errors rise to the caller.
void configuraEApri(MenuClient &menu, qint32 plNumProgramma)
{
    StatoProgramma &stato = Programma();
    if (!configura(menu)) {
        fermaAvvio();
        return;
    }
    double fattoreHelp = -2;
    leggiImpostazioni(fattoreHelp);
    preparaLibreria(fattoreHelp);

    const UtilGenerali &util = UtilGenerali::istanza();
    const QString finestra = util.ValoreOpzione(stato.RigaComando, u"F"_s).trimmed();
    aggiungiSegmento(menu, plNumProgramma);

    QString beep;
    LeggiValoreIni(u"Parametri Generali"_s, u"BeepCome"_s, QString(), beep);
    stato.BeepCome = beep;
    impostazioniMessaggi().beepCome = beep;
    stato.DataMinima =
        LeggiParPersonal(u"Tutti"_s, u"DataMinima"_s, Variant(u"01/01/1900"_s)).toText();

    const DatiLancioMenu dati = menu.DatiLancio();
    ApriFormRichiesta(finestra, true, stato.ChiaveSecondaria, dati.osChiLancia, dati.osKeySecLancia,
                      dati.osParamLancia);
    // An unknown window, or one whose loading failed, has shown its message and asked for the
    // close; the process then ends as after any failed start-up.
    if (!finestraAperta())
        stato.AvvioFallito = true;
}

} // namespace

void Main()
{
    try {
        AvvioProgramma(38);
    } catch (const VbError &e) {
        // Only the steps before the registration let errors rise: reading the switches and
        // loading the hidden main window.
        vb::reportError(e, "AvvioProgramma");
        Programma().AvvioFallito = true;
        try {
            AvviaChiusura();
        } catch (const VbError &) {
            // Without the hidden main window there is nothing to close: the process ends.
            if (const std::function<void()> &fine = Programma().FineProcesso)
                fine();
        }
    }
    try {
        TeldoxAiuto *libreria = Programma().ogTeldoxAiuto;
        if (libreria == nullptr)
            vb::raise(vb::ErrOggettoNonImpostato, u"Main"_s);
        libreria->ImpostaValore(u"PathDbMenu"_s, 12, Variant(Programma().PathDbMenu));
    } catch (const VbError &) {
        // The start-up stopped before the library existed: nothing to hand it.
    }
}

void AvvioProgramma(qint32 plNumProgramma)
{
    StatoProgramma &stato = Programma();
    const UtilGenerali &util = UtilGenerali::istanza();
    stato.NumeroProgramma = plNumProgramma;
    stato.TestoLibreria = u"p"_s;
    stato.MotivoChiusura.clear();
    stato.AvvioFallito = false;
    stato.ChiaveMenu = util.ValoreOpzione(stato.RigaComando, u"M"_s).trimmed();
    const ChiaviProgramma chiavi =
        DividiChiaveProgramma(util.ValoreOpzione(stato.RigaComando, u"P"_s).trimmed());
    stato.ChiaveProgramma = chiavi.chiaveProgramma;
    stato.ChiaveSecondaria = chiavi.chiaveSecondaria;
    FormPrincipale();

    MenuClient *menu = nullptr;
    try {
        menu = MenuComandiProgramma().ogMenuClient();
        stato.ogMenuClient = menu;
        if (menu == nullptr)
            vb::raise(vb::ErrOggettoNonImpostato, u"AvvioProgramma"_s);
        menu->Connetti(stato.ChiaveMenu, stato.ChiaveProgramma, stato.ChiaveSecondaria);
        stato.TestoProcesso = menu->InviaComando(u"PrepProcCorr"_s, u"Tutti"_s).toText();
    } catch (const VbError &e) {
        qCWarning(lcCore) << "Registrazione presso il menu non riuscita:" << e.number()
                          << e.description();
        mostraMessaggio(TestoMenuNonInEsecuzione());
        fermaAvvio();
        return;
    }

    try {
        stato.FileHelp = util.ValoreOpzione(menu->DatiLancio().osParam, u"H"_s).trimmed();
    } catch (const VbError &e) {
        qCWarning(lcCore) << "Dati di lancio non letti:" << e.number() << e.description();
        mostraMessaggio(TestoCollegamentoMenu());
        fermaAvvio();
        return;
    }

    std::optional<VbError> errore;
    try {
        configuraEApri(*menu, plNumProgramma);
    } catch (const VbError &e) {
        errore = e;
    } catch (const std::bad_alloc &) {
        errore = VbError(7, vb::descrizioneErrore(7), u"AvvioProgramma"_s);
    }
    if (errore) {
        qCWarning(lcCore) << "Avvio interrotto:" << errore->number() << errore->description();
        errore = spiegaDatabaseSenzaTabelle(*errore);
        // A role without rights on the tables: the message says it, not a menu started wrongly.
        const MessaggioAvvio messaggio =
            testoPermessiMancanti(errore->description())
                ? MessaggioAvvio{u"Errore ("_s + QString::number(errore->number()) + u"): "_s
                                     + errore->description(),
                                 vb::vbCritical}
                : MessaggioErroreAvvio(errore->number(), errore->description());
        vb::MsgBox(messaggio.testo, messaggio.stile);
        fermaAvvio();
    }
}

bool InizializzaPrg()
{
    StatoProgramma &stato = Programma();
    Finestre().impostaAspetto(LeggiParametriAzienda());
    stato.MagGesArtFor = LeggiValoreMenu(u"Mag.GesArtFor"_s).toText();
    stato.bArrUnitIntermedio =
        LeggiParPersonal(u"Tutti"_s, u"ArrUnitIntermedio"_s, Variant(u"N"_s)).toText().toUpper()
        == u"S";
    // An unopened menu database was reported as success by the legacy hook; the print models,
    // fonts and texts live there, so the start-up stops as for the company database.
    if (ApriDbMenu() != 0)
        return false;
    if (finestreIniziali())
        finestreIniziali()();
    return true;
}

void RegistraFinestreIniziali(std::function<void()> carica)
{
    finestreIniziali() = std::move(carica);
}
