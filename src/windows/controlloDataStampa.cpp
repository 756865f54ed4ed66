// The selection windows' check of the print date against the working date, the accounting
// years and the sales VAT registers.
#include "windows/controlloDataStampa.h"

#include "common/anni.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

// The first lines of every message, both the refusals and the list of registers at the end.
const QString Intestazione = u"Attenzione!\r\n\r\n"_s;

/// A refusal: the message with "&Ok", then False.
bool rifiuta(const QString &testo)
{
    msgCom(Intestazione + testo, u"&Ok"_s);
    return false;
}

} // namespace

// Three checks in order, and the first that fails ends the call: the working date, then the
// accounting year, then the sales VAT registers. Only the last of them can be passed by the user's
// answer.
bool ControllaDataStampaOk(const QString &psDataStampa, const std::optional<QString> &psPrefisso)
{
    UtilGenerali &u = UtilGenerali::istanza();
    const vb::Date data = u.TestoInData(Variant(psDataStampa), true);
    // The comparison is strict, so a print date equal to the working date passes.
    if (data > Programma().gtDataLavoro)
        return rifiuta(u"Non è possibile stampare fatture in date successive ad oggi."_s);

    // Filled in by EsercizioDellaData and used as the Anno filter of the query.
    qint16 anno = 0;
    // Only code 0 goes on. Codes 1 and 2 share one message, 4 and 5 each have their own, and any
    // other code gets the generic message.
    switch (EsercizioDellaData(data, anno)) {
    case 0:
        break;
    case 1:
    case 2:
        return rifiuta(u"E' stata inserita una data fattura di un' esercizio(anno) non aperto."_s
                       u"E' possibile fare solo la Ristampa"_s);
    case 5:
        return rifiuta(u"E' stata inserita una data fattura di un esercizio(anno) successivo "_s
                       u"all'esercizio"_s);
    case 4:
        return rifiuta(u"E' stata inserita una data fattura di un esercizio(anno) precedente "_s
                       u"all'esercizio"_s);
    default:
        return rifiuta(u"E' stata inserita una data fattura di un esercizio(anno) esercizio "_s
                       u"errato (O errore nel controllo data esercizio)"_s);
    }

    // The literals come from the parsed date and the window's values, never from typed text.
    const QString dataSql = u.ValoreSql(Variant(data), TipoValore::Data);
    // Selects the "V" registers of the year whose last document or last credit-note date is
    // strictly after the print date. For example, print date 10/03 with DataUltDoc 15/03 gives a
    // row; a register last printed on 10/03 does not.
    QString sql = u"Select * from LibriIva"_s + u" where (DataUltDoc>"_s + dataSql
                  + u" Or DataUltDocNC>"_s + dataSql + u")"_s + u" AND TipoReg= "_s
                  + u.ValoreSql(Variant(u"V"_s), TipoValore::Testo) + u" AND Anno= "_s
                  + u.ValoreSql(Variant(anno), TipoValore::Intero);
    // With no prefix, every sales register of the year is checked.
    if (psPrefisso)
        sql += u" AND Pref= "_s + u.ValoreSql(Variant(*psPrefisso), TipoValore::Testo);
    // Sorting by Pref lists the registers in the message in prefix order.
    sql += u" Order by Pref"_s;

    GestRecordset rs;
    // The key names this recordset in every later call, and it is closed on both paths.
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoSnapshot);
    // No later document in any register: the date is accepted without asking.
    if (rs.Vuoto(chiave)) {
        rs.Chiudi(chiave);
        return true;
    }
    QString messaggio =
        Intestazione + u"Sono state stampate Fatture in date successive alla data stampa."_s
        + u"\r\n"_s + u"Le Fatture relative ai seguenti numeratori non verranno stampate:"_s
        + u"\r\n"_s;
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
        messaggio += u"Prefisso: "_s + rs.Valore(chiave, u"Pref"_s).toText() + u" "_s
                     + rs.Valore(chiave, u"Anno"_s).toText() + u" ultima fattura stampata il "_s
                     + u.FormattaValore(rs.Valore(chiave, u"DataUltDoc"_s), u"dd/mm/yyyy"_s);
        // The credit-note date is added only when its formatted text is not empty.
        const QString notaCredito =
            u.FormattaValore(rs.Valore(chiave, u"DataUltDocNC"_s), u"dd/mm/yyyy"_s);
        if (!notaCredito.isEmpty())
            messaggio += u" ultima nota di credito stampata il "_s + notaCredito;
        messaggio += u"\r\n"_s;
    }
    // Closed before the question, so the recordset is released whatever the user answers.
    rs.Chiudi(chiave);
    // Only "Confermo la stampa" goes on: "Esco", or no button pressed (a message window
    // already open), stops.
    return msgCom(messaggio, u"Confermo la stampa"_s, u"Esco"_s, std::nullopt, u"Attenzione"_s, 80,
                  false, 600, std::nullopt, 1)
           == 1;
}
