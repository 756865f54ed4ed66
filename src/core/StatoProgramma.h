#pragma once

#include "runtime/VbDate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class ContestoMenu;
class DbConnessione;
class FinestraConnessione;
class FormAiuto;
class GestRecordset;
class LavoroStampa;
class MenuClient;
class TeldoxAiuto;
class VitaProcesso;
class scTeldoxUtilPrg;

/// The e-invoicing hub's table of document states: four parallel lists with the indices 0 to 23;
/// the rows are 1 to 23 and index 0 stays empty (see CaricaStatiFE).
struct TabellaStatiHubFE
{
    QStringList Codice;      ///< the hub's state code, two capital letters
    QStringList Descrizione; ///< the text shown to the user
    QStringList Fase;        ///< "I" initial, "M" middle, "F" final
    QStringList Direzione;   ///< "A", "P" or "AP"

    /// The highest index: 23 once loaded, -1 before.
    qsizetype UBound() const { return Codice.size() - 1; }
};

/// The printer corrections that the print parameters last applied (an INI section named after
/// the printer): to the job margins and to the print model offsets.
struct CorrezioniStampante
{
    float MrSin = 0;
    float MrDes = 0;
    float MrAlt = 0;
    float MrBas = 0;
    float ModMrSin = 0;
    float ModMrAlt = 0;
    qint16 ModColSin = 0;
    qint16 ModRigheAlt = 0;
};

/// The program-wide values that the engines read: filled once by the start-up (the switches, the
/// menu's values, the INI settings, the company parameters) or by the menu commands where said.
/// There is one instance, reached through Programma(); tests get a fresh one from the test
/// fixture. Shared objects are referenced, not owned. What only the windows use lives in the
/// window layer's StatoFinestre.
struct StatoProgramma
{
    // Links: menu, databases, decode library.
    MenuClient *ogMenuClient = nullptr;     ///< the menu client, copied from the command holder
    TeldoxAiuto *ogTeldoxAiuto = nullptr;   ///< the decode-help library object
    FormAiuto *ogFrmAiuto = nullptr;        ///< the library's help form, kept after initialising
    ContestoMenu *ogContestoMenu = nullptr; ///< the menu context handed to the library
    /// The menu command holder (scMenuComandiClie), owned through possessoMenuComandi; it reads
    /// as empty once destroyed.
    QPointer<QObject> ogMenuComandi;
    /// The decode-help holder with the library object; it lives until the end of the run.
    std::shared_ptr<scTeldoxUtilPrg> ogTeldoxUtilPrg;
    /// The company's direct connection, owned by possessoDbAziendaDiretto: empty once released.
    std::weak_ptr<DbConnessione> ogDbAzienda;
    std::shared_ptr<DbConnessione> ogDbMenu; ///< the menu database's direct connection

    /// Owners of the shared objects that the close releases (ScollegaMenu), in this order: the
    /// company's direct database connection, the database manager (the one installed as
    /// GestDatabase::globale(), when the start-up created it), the menu command holder
    /// with its menu client. Whoever creates one stores it here with its own deleter; an empty
    /// owner means the object belongs to someone else (a test), and only the reference is
    /// cleared.
    std::shared_ptr<void> possessoDbAziendaDiretto;
    std::shared_ptr<void> possessoGestDatabase;
    std::shared_ptr<void> possessoMenuComandi;
    std::shared_ptr<ContestoMenu> possessoContestoMenu; ///< owner of ogContestoMenu, when ours

    // Start-up: switches and menu link.
    qint32 NumeroProgramma = 38;
    QString RigaComando;                         ///< the command line: "/M key /P prog sec ..."
    QString ChiaveMenu;                          ///< switch "M"
    QString ChiaveProgramma;                     ///< switch "P" up to its first blank
    QString ChiaveSecondaria;                    ///< switch "P" after its first blank
    QString TestoProcesso;                       ///< answer of "PrepProcCorr", then of "AddSeg"
    QString TestoLibreria = QStringLiteral("p"); ///< the one-letter text for the decode library
    QString FileHelp;                            ///< switch "H" of the launch parameter
    QString MotivoChiusura; ///< close reason ("Maschera Modal"), answered to "fine"

    // Configuration: INI settings and databases.
    QString PathIniPrincipale;  ///< main INI path (MenuClient.FileIni, else the INI search)
    QString PathIniSecondario;  ///< second INI path, may be empty
    QString NomeDbAzienda;      ///< menu value "NomeDBAzie"
    QString ConnectDbAzienda;   ///< menu value "ConnectDBAzie"
    QString PwdDbAzienda;       ///< menu value "PwdDbAzie": a secret, never logged or shown
    QString sIdDbAzienda;       ///< key of the company database in the database manager
    QString sIdDbMenu;          ///< key of the menu's common database
    QString PwdDbMenu;          ///< menu value "AccMenuPwd": a secret, never logged or shown
    QString PathDbMenu;         ///< menu database: INI "Menu", "NomeDB" (with "DriveDB")
    QString DriveDbMenu;        ///< INI "Menu", "DriveDB"; empty for an absolute "NomeDB"
    QString ConnectDbMenu;      ///< INI "Menu", "Connect"
    double FattoreGenerale = 0; ///< "Risoluzione Video", "Generale"
    double FattorePersBase = 0; ///< "Risoluzione Video", "PersBase" (or the general factor)
    double FattoreStaVid = -2;  ///< print-preview factor, "StaVid" resolved
    double FattoreMsgCom = -2;  ///< message-window factor, "MsgCom" resolved
    QString DirImgEmail;        ///< images folder: "Base", "DirImgEmail" else "DirImmagini"
    QString BeepCome;           ///< "Parametri Generali", "BeepCome"
    QString DataMinima = QStringLiteral("01/01/1900"); ///< personal "Tutti", "DataMinima"
    QString MagGesArtFor;                              ///< menu value "Mag.GesArtFor"
    bool bArrUnitIntermedio = false; ///< personal "Tutti", "ArrUnitIntermedio" equal to "S"
    /// The connection window as the database openings use it; installed by the window layer,
    /// empty in a run without windows.
    FinestraConnessione *ogFinestraConnessione = nullptr;
    /// The release after a fatal error of the configuration (FinePrgErrore): the window layer
    /// installs the close's FineProgramma; empty, nothing is released.
    std::function<void(bool)> ChiusuraFatale;

    // Company parameters (LeggiParametriAzienda).
    vb::Date gtDataLavoro;                              ///< MenuClient.DataLavoro
    QString DescAzienda;                                ///< menu value "DescAzie"
    qint16 DecimaliQta = 0;                             ///< menu value "Mag.NumDecQta"
    QString MonetaAzienda = QStringLiteral("Euro");     ///< "Ditta.Moneta"
    QString sCodLira = QStringLiteral("L.");            ///< "Ditta.CodLira"
    QString sCodEuro = QStringLiteral("Euro");          ///< "Ditta.CodEuro"
    QString OperCambio = QStringLiteral("/");           ///< "Ditta.OperCambio"
    QString CambioLiraEuro = QStringLiteral("1936,27"); ///< "Ditta.CambioLiraEuro", as text
    qint16 DecimaliLira = 2;                            ///< NumDec of the lira's Monete row
    qint16 DecimaliGestLira = 2;                        ///< NumDecGest of the lira's row
    qint16 DecimaliEuro = 2;                            ///< NumDec of the euro's row
    qint16 DecimaliGestEuro = 2;                        ///< NumDecGest of the euro's row
    QString FormatoLira;                                ///< lira amount mask (CreaFormato)
    QString FormatoEuro;                                ///< euro amount mask
    qint16 DecimaliAzienda = 2;                         ///< amount decimals of the company currency
    qint16 DecimaliGestAzienda = 2;              ///< management decimals of the company currency
    QString ArrotIvaEuro = QStringLiteral("A");  ///< personal "Tutti", "ArrotIvaEuro"
    QString TastierinoVirgola;                   ///< personal "Tutti", "TastierinoVirgola"
    QString DecodHelpAbil = QStringLiteral("N"); ///< personal "Tutti", "DecodHelpAbil"
    bool DecodHelpPersKey = false;               ///< personal "Tutti", "DecodHelpPersKey" = "S"
    qint16 StatoDecodHelp = 0;                   ///< decode-help state
    QString FormatoData = QStringLiteral("dd/mm/yyyy"); ///< INI "Configurazioni", "FormatData"
    /// Personal "Articoli", "NoDecInattivi": "S" skips inactive articles; read on first need.
    QString NoDecInattivi;

    // Hub and launch: menu commands.
    /// Menu-close flag: set while "fine" runs and by a window whose load failed; closing
    /// windows then do not return to the launcher or the menu.
    bool gbSenzaRitorno = false;
    /// The same flag under the name the windows use.
    bool &gbErroreCaricamento() { return gbSenzaRitorno; }
    qint16 giAttesaHub = 0;       ///< 1 while the answer to a hub request is awaited
    QString gsEsitoHubSospeso;    ///< hub outcome not shown yet
    QString gsLanciaKeyPrim;      ///< primary launch key ("keyprgprim")
    QString gsLanciaKeySec;       ///< secondary launch key ("keyprgsec")
    TabellaStatiHubFE StatiHubFE; ///< the hub's document states, filled by CaricaStatiFE

    // Locks.
    /// The keyed-recordset object that holds every lock row opened by BloccaRecord, created on
    /// first use.
    std::shared_ptr<GestRecordset> ogRsLock;
    QString gsChiaveLockStandard; ///< recordset key of the lock taken under the name "Standard"
    /// The program process's token and its liveness lock on the company database (the owner
    /// of the lock rows it writes), created on first use.
    std::shared_ptr<VitaProcesso> ogVitaProcesso;
    /// Invoices (year, reference number) of a final print of this process whose print its run
    /// delivered (the invoice's own job handed over) before an error stopped it, while the
    /// settling that followed could not end them: the settling of a later run of the process
    /// completes them without listing them to be reprinted. A later process does not know it.
    QList<std::pair<qint16, qint32>> StampeConsegnate;

    // End of the run.
    /// Ends the process once the program has closed; empty: the application's event loop ends.
    std::function<void()> FineProcesso;
    /// True while TerminaProgramma runs: a close asked meanwhile (the close timer firing during
    /// a call to the menu) is refused instead of releasing what this one still uses.
    bool ChiusuraInCorso = false;
    /// Set when the start-up stopped (its failure shown) or the requested window did not open:
    /// the process then ends with a failure code.
    bool AvvioFallito = false;

    // Printers.
    /// 1 once a print set the program's current printer to an installed printer; it stays 1
    /// until the end of the run, and the current printer no longer follows the default printer.
    qint16 StampanteFissata = 0;
    QString StampanteCorrente;      ///< the name of that current printer, while fixed
    QString PortaStampanteCorrente; ///< its port
    /// The terminal-server session of the process (SessioneClientTS), 0 when there is none.
    qint32 SessioneTerminale = 0;
    /// Personal "Stampanti", "TermSessAggNome": the text that marks a session's printers, "%§"
    /// standing for the session number.
    QString SuffissoSessione;
    /// The offsets of the print model (IniOpzStaModelli), which the print run hands to the
    /// print-module engine: left and top in the model's units, columns and lines for a
    /// fixed-pitch model.
    float ModMrSin = 0;
    float ModMrAlt = 0;
    qint16 ModColSin = 0;
    qint16 ModRigheAlt = 0;
    CorrezioniStampante CorrezioniApplicate;
    /// True when this workstation is in the no-copies list (personal "Tutti", "NoCopieSta"): the
    /// print run then prints each copy itself instead of handing the count to the printer.
    bool NoCopieTerminale = false;

    // Invoice runs.
    /// The run-in-progress flag: 1 while a print or an extraction runs; the print and e-invoice
    /// windows refuse to start another meanwhile. Read and written through oiStaAtt of the
    /// engines.
    qint16 StaAtt = 0;
    /// The print job last given its print parameters (IniParamStampa): the e-mail values of a
    /// print go into its options. Not owned; empty once the job is released.
    std::weak_ptr<LavoroStampa> LavoroCorrente;
};

/// The one program-wide instance.
StatoProgramma &Programma();
