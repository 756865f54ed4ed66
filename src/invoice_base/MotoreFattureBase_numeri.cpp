/*
 * Hands out the next invoice number, either from a Numeratori row keyed by year and code or from
 * the LibriIva row of year, register type and prefix, and logs the retries. PrendeNumeroFattura
 * picks the counter and runs each attempt, inside a company-database transaction except for a
 * pre-print read. It tries again when the error is one that contatoreOccupato names. The two
 * numbering methods share the recordset key and the added flag with it, so that a failed attempt
 * can still be closed. dataAccettata guards both counters against a print date earlier than the
 * last one stored, and may move otDataStampa forward.
 */
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_base/MotoreFattureBase.h"
#include "invoice_base/ProceduraCorrente.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QFile>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts retries after the first attempt, so a counter still busy on the sixth attempt stops the
// numbering.
constexpr qint16 MaxTentativi = 5;

// The errors of a counter that another user holds or changed: the numbering tries again.
bool contatoreOccupato(long numero)
{
    return numero == 3022 || numero == 3260 || numero == 3219 || numero == 3186 || numero == 3146;
}

} // namespace

bool MotoreFattureBase::suNumeratori() const
{
    // One rule for both engines: the number is written with the invoice's own prefix, on
    // paper and in its document, so it comes from that prefix's counter.
    return msPreDoc == u"§"_s;
}

// Returns 0 when a number was written to plNumDoc, and 2 when the date was refused or an error
// ended the attempts. For a pre-print number on a Numeratori counter it returns whatever
// numeraSuNumeratori returns.
int MotoreFattureBase::PrendeNumeroFattura(qint16 piAnnoFat, const QString &psPreDoc,
                                           qint32 &plNumDoc, const QString &psTipoReg,
                                           bool pbNotaCred, bool pbNumPreStampa)
{
    const ProceduraCorrente procedura(NomeProcCorrente, u"Prende Numero Fattura"_s);
    int risultato = 2;
    qint16 tentativi = 0;
    bool aggiunto = false;
    QString chiave;
    // Read once and kept across retries, so that every attempt numbers the same kind of document;
    // only LibriIva counters use it.
    std::optional<bool> notaCred;
    GestRecordset &rs = mgRecordset();
    // Runs after each failed attempt and once at the end, so the key of the last opened recordset
    // is released; clearing it leaves no stale key for the next attempt.
    auto chiudi = [&] {
        // Closing a key that the failed attempt left half open must not hide its error.
        try {
            rs.Chiudi(chiave);
        } catch (const VbError &) {
        }
        chiave.clear();
    };

    for (;;) {
        try {
            if (!notaCred)
                notaCred = uguale(valoreMenu(u"Ditta.NumNCSepar"_s).toText(), u"S"_s) && pbNotaCred;
            // A pre-print number is only read, never written, so it runs without a transaction.
            if (suNumeratori() && pbNumPreStampa) {
                risultato = numeraSuNumeratori(piAnnoFat, plNumDoc, true, chiave, aggiunto);
            } else {
                // Each attempt has its own transaction, which is confirmed only when the counter
                // was written; a refused date or a thrown error leaves it unconfirmed.
                Transazione tentativo(gestoreDb(), chiaveDbAzienda());
                risultato = suNumeratori()
                                ? numeraSuNumeratori(piAnnoFat, plNumDoc, false, chiave, aggiunto)
                                : numeraSuLibriIva(piAnnoFat, psPreDoc, plNumDoc, psTipoReg,
                                                   *notaCred, chiave, aggiunto);
                if (risultato == 0)
                    tentativo.conferma();
            }
            // Any result that comes without an error leaves the loop; only a thrown VbError can
            // repeat the attempt.
            break;
        } catch (const VbError &e) {
            chiudi();
            risultato = 2;
            // Any error that is not a busy counter stops at once, with its own number and text.
            if (!contatoreOccupato(e.number())) {
                AccodaErrore(qint32(e.number()), e.description());
                break;
            }
            // tentativi counts busy failures: the sixth one makes it 6, which is over
            // MaxTentativi, so at most six attempts run and five retries are logged.
            if (++tentativi > MaxTentativi) {
                AccodaErrore(qint32(e.number()),
                             u"Numeratore Fatture in uso ("_s + e.description() + u")"_s);
                break;
            }
            // Failures to log are caught inside ScriviLogCancNumDoc, so they never break this
            // retry loop.
            ScriviLogCancNumDoc(tentativi, plNumDoc, otDataStampa);
        }
    }
    chiudi();
    return risultato;
}

int MotoreFattureBase::numeraSuNumeratori(qint16 anno, qint32 &numDoc, bool preStampa,
                                          QString &chiave, bool &aggiunto)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    // Under suNumeratori the prefix is §, so the code looked up is AFC§.
    const QString codice = u"AFC"_s + msPreDoc;
    const QString sql = u"Select * from Numeratori"_s + u" Where anno = "_s
                        + u.ValoreSql(Variant(anno), TipoValore::Intero) + u" And Codice = "_s
                        + u.ValoreSql(Variant(codice), TipoValore::Testo);
    chiave =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    if (preStampa) {
        // Preview only: an empty counter gives 1 and a stored Numero of 41 gives 42. Nothing is
        // changed, and the number itself is returned as the result.
        numDoc = rs.Vuoto(chiave) ? 1 : rs.Valore(chiave, u"Numero"_s).toLong() + 1;
        return numDoc;
    }
    // A missing counter row is created with Numero 0, so the first number written is 1.
    if (rs.Vuoto(chiave)) {
        aggiunto = true;
        rs.Aggiungi(chiave);
        rs.ImpostaValore(chiave, u"Anno"_s, Variant(anno));
        rs.ImpostaValore(chiave, u"Codice"_s, Variant(codice));
        rs.ImpostaValore(chiave, u"Numero"_s, Variant(0));
    } else {
        rs.AggiornaResta(chiave, true);
        // An existing row is edited only after its last date passes dataAccettata; a refusal
        // returns 2 before Modifica, leaving the row as it was.
        if (!dataAccettata(rs.Valore(chiave, u"Data"_s, TipoValore::Data).toDate(),
                           u"Data di stampa antecedente alla data dell'ultima Fattura stampata"_s))
            return 2;
        rs.Modifica(chiave);
    }
    numDoc = rs.Valore(chiave, u"Numero"_s).toLong() + 1;
    rs.ImpostaValore(chiave, u"Numero"_s, Variant(numDoc));
    // Stores otDataStampa, which dataAccettata may just have moved up to the row's last date.
    rs.ImpostaValore(chiave, u"Data"_s, Variant(otDataStampa));
    rs.Aggiorna(chiave);
    if (aggiunto)
        rs.VaiUltimoModificato(chiave);
    return 0;
}

int MotoreFattureBase::numeraSuLibriIva(qint16 anno, const QString &preDoc, qint32 &numDoc,
                                        const QString &tipoReg, bool notaCred, QString &chiave,
                                        bool &aggiunto)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    const QString sql = u"select LibriIva.* "_s + u" from LibriIva"_s + u" where"_s + u" Anno = "_s
                        + u.ValoreSql(Variant(anno), TipoValore::Intero) + u" and TipoReg = "_s
                        + u.ValoreSql(Variant(tipoReg), TipoValore::Testo) + u" and Pref = "_s
                        + u.ValoreSql(Variant(preDoc), TipoValore::Testo);
    chiave =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    // Credit notes use their own number and date columns only when the menu asks for separate
    // numbering; otherwise they share the invoice counter.
    const QString campoNum = notaCred ? u"NumDocNC"_s : u"NumDoc"_s;
    const QString campoData = notaCred ? u"DataUltDocNC"_s : u"DataUltDoc"_s;
    if (rs.Vuoto(chiave)) {
        aggiunto = true;
        rs.Aggiungi(chiave);
        rs.ImpostaValore(chiave, u"Anno"_s, Variant(anno));
        rs.ImpostaValore(chiave, u"TipoReg"_s, Variant(tipoReg));
        rs.ImpostaValore(chiave, u"Pref"_s, Variant(preDoc));
        rs.ImpostaValore(chiave, u"NumDoc"_s, Variant(0));
        // A new row starts both counters at 0, whichever kind is being numbered, so each of them
        // starts at 1; no date column is set here.
        rs.ImpostaValore(chiave, u"NumDocNC"_s, Variant(0));
    } else {
        rs.AggiornaResta(chiave, true);
        const QString testo =
            notaCred
                ? u"Data di stampa antecedente alla data dell'ultima Nota di Credito  stampata"_s
                : u"Data di stampa antecedente alla data dell'ultima Fattura stampata"_s;
        if (!dataAccettata(rs.Valore(chiave, campoData, TipoValore::Data).toDate(), testo))
            return 2;
        rs.Modifica(chiave);
    }
    numDoc = rs.Valore(chiave, campoNum).toLong() + 1;
    rs.ImpostaValore(chiave, campoNum, Variant(numDoc));
    rs.ImpostaValore(chiave, campoData, Variant(otDataStampa));
    rs.Aggiorna(chiave);
    if (aggiunto)
        rs.VaiUltimoModificato(chiave);
    return 0;
}

// Accepts when the last stored date is not after the print date, compared by day only. Otherwise,
// with msDataDoc set to S, the print date is moved up to the last date and accepted. Without it,
// the text is queued as an error and false makes the caller return 2.
bool MotoreFattureBase::dataAccettata(vb::Date ultima, const QString &testo)
{
    if (ultima.date() <= otDataStampa.date())
        return true;
    if (uguale(msDataDoc, u"S"_s)) {
        otDataStampa = ultima;
        return true;
    }
    AccodaErrore(0, testo);
    return false;
}

QString MotoreFattureBase::FileLogCancNumDoc()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString nomeDb = Programma().NomeDbAzienda;
    QString cartella;
    // For a name that NomeOdbc accepts, the folder comes from the personal parameter
    // Fatture/DirLogCancNumDoc, or is the output folder when that is empty; otherwise it is the
    // folder of the database path.
    if (GestDatabase::NomeOdbc(nomeDb)) {
        cartella = percorsi::locale(
            LeggiParPersonal(u"Fatture"_s, u"DirLogCancNumDoc"_s, Variant(QString())).toText());
        if (cartella.isEmpty())
            cartella = u.CartellaUscita();
    } else {
        cartella = u.CartellaDaPercorso(nomeDb);
    }
    // The company id names a file inside the folder, never another folder.
    QString id = LeggiValoreMenu(u"idazienda"_s).toText();
    // For example, an id of a/b gives logCancNumDoc_a_b.txt.
    id.replace(u'/', u'_').replace(u'\\', u'_');
    return percorsi::unisci(cartella, u"logCancNumDoc_"_s + id + u".txt"_s);
}

void MotoreFattureBase::ScriviLogCancNumDoc(qint16 piTentativi, qint32 plNumDoc,
                                            vb::Date ptDataStampa)
{
    // Writes nothing unless mbLogCancNumDoc is set.
    if (!mbLogCancNumDoc)
        return;
    try {
        MenuClient *menu = Programma().ogMenuClient;
        if (!menu)
            vb::raise(vb::ErrOggettoNonImpostato, u"MenuClient"_s);
        const QString record =
            vb::Format(vb::Now()) + u"Tentativi "_s + QString::number(piTentativi) + u"Num. Doc.:"_s
            + QString::number(plNumDoc) + u"data: "_s + vb::Format(ptDataStampa) + u"\r\n"_s
            + u"Ritenta scrittura numeratore"_s + menu->Utente() + u"\r\n"_s;
        QFile file(FileLogCancNumDoc());
        // Open, write and flush failures are all raised as one VbError naming the file and Qt's
        // error text. MsgErrfrm then shows it, and it does not reach the caller.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(record.toUtf8()) < 0
            || !file.flush())
            vb::raise(75, u"ScriviLogCancNumDoc"_s, file.fileName() + u": "_s + file.errorString());
    } catch (const VbError &e) {
        MsgErrfrm(e);
    }
}
