/*
 * Finds the main INI file, lets the user or the INI pick the second one, and opens the company
 * database once at start-up. ApriIniDatabase drives the sequence: it searches the candidate paths
 * only when no main path is set, then hands the choice of the second file to scegliSecondoIni,
 * then opens the database. scegliSecondoIni builds its prompt with TestoSceltaIni, resolves the
 * answer through SecondoIniScelto, and can show the summary from TestoParametriLetti. The chosen
 * paths go both to Programma() and to percorsiIni(). A fatal step shows its message and calls
 * FinePrgErrore before -1 or false goes back.
 */
#include "startup/apriIniDatabase.h"

#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "startup/apriDatabase.h"
#include "startup/configurazione.h"
#include "suite/db/GestDatabase.h"
#include "suite/ini/profile.h"
#include "suite/messages/MessageService.h"
#include "suite/util/Percorsi.h"
#include "suite/util/UtilGenerali.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString Crlf = u"\r\n"_s;
const QString SezioneGenerale = u"Parametri Generali"_s;
const QString SezioneListaIni = u"Lista File Ini"_s;
const QString ChiaveIni = u"OrdIniDBase"_s;

// The default is empty, so a missing key or file comes back as "".
QString leggiIni(const QString &sezione, const QString &chiave, const QString &file)
{
    QString valore;
    UtilGenerali::istanza().LeggiIniFile(sezione, chiave, QString(), valore, file);
    return valore;
}

// Returns -1 so that ApriIniDatabase can return this call's result as its own.
int fatale(const QString &messaggio)
{
    vb::MsgBox(messaggio, vb::vbCritical);
    FinePrgErrore(true);
    return -1;
}

/// Both program-wide places of the INI paths get the local paths.
void impostaPercorsiIni(const QString &principale, const QString &secondo)
{
    StatoProgramma &stato = Programma();
    stato.PathIniPrincipale = principale;
    stato.PathIniSecondario = secondo;
    percorsiIni().principale = principale;
    percorsiIni().secondo = secondo;
}

/// Steps 3 to 5: the second INI file, offered again while the user answers No to the summary.
/// False after a fatal end.
bool scegliSecondoIni(const QString &principale)
{
    const StatoProgramma &stato = Programma();
    // Each pass reads NumIni and the list again from the main file, so the prompt after a No shows
    // the file as it is then.
    for (;;) {
        const int numIni = ini::readInt(principale, SezioneGenerale, u"NumIni", 0);
        QString risposta;
        // With NumIni 0 or less there is no prompt, and the empty answer leads SecondoIniScelto to
        // the general "OrdIniDBase".
        if (numIni > 0) {
            QStringList file;
            for (int i = 1; i <= numIni; ++i)
                file.append(leggiIni(SezioneListaIni, ChiaveIni + QString::number(i), principale));
            risposta = vb::InputBox(TestoSceltaIni(numIni, file), u"Scelta dell'INI"_s, u"0"_s);
        }
        const std::optional<QString> secondo = SecondoIniScelto(principale, risposta);
        if (!secondo) {
            fatale(u"File di inizializzazione non trovato\no con informazioni non corrette.\n"
                   "Correggere e rieseguire il programma."_s);
            return false;
        }
        // The chosen name is mapped to a local path; the main path is stored again as it was.
        impostaPercorsiIni(principale, percorsi::locale(*secondo));

        // Only "TUTTO" or "DB1", in any letter case, asks for the summary; any other value accepts
        // the choice at once.
        const QString visParam = leggiIni(SezioneGenerale, u"VisParam"_s, principale);
        if (visParam.compare(u"TUTTO"_s, Qt::CaseInsensitive) != 0
            && visParam.compare(u"DB1"_s, Qt::CaseInsensitive) != 0)
            return true;
        const int risposta2 =
            vb::MsgBox(TestoParametriLetti(stato.PathIniSecondario, stato.NomeDbAzienda,
                                           stato.ConnectDbAzienda),
                       vb::vbQuestion | vb::vbYesNoCancel);
        // No skips both returns and starts the next pass, which offers the choice again.
        if (risposta2 == vb::vbYes)
            return true;
        if (risposta2 != vb::vbNo) {
            // Cancel, or the box closed without an answer.
            FinePrgErrore(true);
            return false;
        }
    }
}

} // namespace

QStringList CandidatiIniPrincipale(const QString &psFileIni, const QString &psRigaComando,
                                   const QString &psFileInstallazione)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    QStringList candidati;
    // Switch "I" comes first, so a path on the command line is tried before the installation file
    // and the fixed folders.
    const QString opzione = util.ValoreOpzione(psRigaComando, u"I"_s).trimmed();
    if (!opzione.isEmpty())
        candidati.append(percorsi::locale(opzione));
    const QString installazione = leggiIni(u"Setup"_s, u"IniPrincipale"_s, psFileInstallazione);
    if (!installazione.isEmpty())
        candidati.append(percorsi::locale(installazione));
    const QString programma = QCoreApplication::applicationDirPath();
    // The fixed folders are always added; whether a file exists there is checked only by
    // CercaIniPrincipale.
    candidati.append(percorsi::unisci(util.CartellaPredefinita(), psFileIni));
    candidati.append(percorsi::unisci(percorsi::unisci(programma, u"main"_s), psFileIni));
    candidati.append(percorsi::unisci(QDir::currentPath(), psFileIni));
    candidati.append(percorsi::unisci(programma, psFileIni));
    return candidati;
}

QString CercaIniPrincipale(const QString &psFileIni, const QString &psRigaComando,
                           const QString &psFileInstallazione)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    for (const QString &candidato :
         CandidatiIniPrincipale(psFileIni, psRigaComando, psFileInstallazione)) {
        if (util.EsisteFile(candidato))
            return candidato;
    }
    return QString();
}

QString TestoSceltaIni(int piNumIni, const QStringList &plFileIni)
{
    // With 2 entries the text is "Numero di ini scelto", CR LF, "(da 0 a  2)", then " 1 -> first"
    // and " 2 -> second", each on its own line after CR LF.
    QString testo = u"Numero di ini scelto"_s + Crlf + u"(da 0 a "_s + vb::Str(piNumIni) + u')';
    for (int i = 1; i <= piNumIni; ++i)
        testo += Crlf + vb::Str(i) + u" -> "_s + plFileIni.value(i - 1);
    return testo;
}

std::optional<QString> SecondoIniScelto(const QString &psIniPrincipale, const QString &psRisposta)
{
    const qint16 scelta = UtilGenerali::istanza().TestoInIntero(Variant(psRisposta));
    // An answer of "2" reads "OrdIniDBase2". An answer of "0", or an entry that is left empty,
    // falls through to the general key.
    if (scelta > 0) {
        const QString scelto =
            leggiIni(SezioneListaIni, ChiaveIni + QString::number(scelta), psIniPrincipale);
        if (!scelto.isEmpty())
            return scelto;
    }
    const QString generale = leggiIni(SezioneGenerale, ChiaveIni, psIniPrincipale);
    if (generale.isEmpty())
        return std::nullopt;
    return generale;
}

QString OrigineNomeDbAzienda()
{
    return u"il valore del menu \"NomeDBAzie\" è vuoto; va nelle impostazioni del menu, "
           "\"menu.ini\" sezione [Valori], o in \"segreti.ini\" sezione [Segreti] se contiene "
           "una password"_s;
}

QString TestoParametriLetti(const QString &psSecondoIni, const QString &psNomeDb,
                            const QString &psConnect)
{
    return u"Parametri letti:"_s + Crlf + u"File dei parametri: "_s + psSecondoIni + Crlf
           + u"Database: "_s + MascheraPassword(psNomeDb) + Crlf + u"Tipo Connessione: "_s
           + MascheraPassword(psConnect) + Crlf;
}

int ApriIniDatabase(const QString &psFileIni, GestDatabase &gestDb, QString &psIdDb,
                    const QString &psFileInstallazione)
{
    StatoProgramma &stato = Programma();
    // The company password is read first, so it is already set when ApriDatabaseAzienda needs it.
    stato.PwdDbAzienda = LeggiValoreMenu(u"PwdDbAzie"_s).toText();

    // A main path already set (by the menu) is kept; the search runs only when it is empty.
    if (stato.PathIniPrincipale.isEmpty()) {
        const QString trovato =
            CercaIniPrincipale(psFileIni, stato.RigaComando, psFileInstallazione);
        if (trovato.isEmpty())
            return fatale(u"File ini non trovato\r\nSistemare e rieseguire"_s);
        stato.PathIniPrincipale = trovato;
    }
    const QString principale = percorsi::locale(stato.PathIniPrincipale);
    // The second path keeps its current value until scegliSecondoIni replaces it.
    impostaPercorsiIni(principale, stato.PathIniSecondario);
    if (!scegliSecondoIni(principale))
        return -1;

    GestDatabase::installa(&gestDb);
    // Each step once; after a repaired database the step that failed runs again.
    int passo = 0;
    for (;;) {
        try {
            // passo moves on only after its step has finished. When a retry is accepted, the loop
            // comes back in at the step that failed and the connection window is not set up again.
            if (passo == 0) {
                FinestraConnessione &finestra = FinestraConnessione::attiva();
                finestra.Mostra(u"Connessione primaria al database"_s);
                finestra.ImpostaNomeDb(MascheraPassword(stato.NomeDbAzienda));
                passo = 1;
            }
            if (passo == 1) {
                psIdDb = ApriDatabaseAzienda(gestDb, stato.NomeDbAzienda, stato.PwdDbAzienda,
                                             stato.ConnectDbAzienda, OrigineNomeDbAzienda());
                stato.sIdDbAzienda = psIdDb;
                // A key that is "" or begins "Err: " is still stored in psIdDb and sIdDbAzienda,
                // and the function still returns 0. The caller must check the key itself.
                if (ChiaveDbValida(psIdDb))
                    gestDb.impostaChiaveAzienda(psIdDb);
                passo = 2;
            }
            // The connection window stays: the set-up of the first window closes it.
            stato.PwdDbMenu = LeggiValoreMenu(u"AccMenuPwd"_s).toText();
            return 0;
        } catch (const VbError &e) {
            // False ends the program; true leaves passo unchanged, so the next pass repeats the
            // failed step.
            if (!GestisciErroreApertura(e, stato.NomeDbAzienda)) {
                FinePrgErrore(true);
                return -1;
            }
        }
    }
}
