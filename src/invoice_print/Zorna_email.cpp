/*
 * Handles the e-mail sending of invoices in a print run. PrepDatiEmail picks the recipient, either
 * from a temporary override option or from one of the customer's e-mail fields. It also records
 * the log texts and fills the subject, body and recipient name through EmailSostPar. EmailSostPar
 * replaces fixed placeholders and then any other §field§ from the selection or the header
 * recordset. RicordaFatturaEmail keeps the recipient and invoice name for later messages.
 * AggDataInvioEmail, once per prepared invoice, queues any send error and writes the send state
 * and date back to the header table.
 */
#include "common/anni.h"
#include "invoice_print/Zorna.h"
#include "print_output/ImpostaInvioEmail.h"
#include "print_output/ValoreParStampa.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/util/ListaErroriLimitata.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

QString sostituisci(const QString &testo, const QString &segnaposto, const Variant &valore)
{
    return UtilGenerali::istanza().SostituisciTesti(
        {Variant(1), Variant(testo), Variant(segnaposto), valore, Variant(qint32(1))});
}

} // namespace

void Zorna::ImpostaInvioEmailFattura(const QString &psEmailTo)
{
    ImpostaInvioEmail(psEmailTo);
}

Variant Zorna::PrepDatiEmail()
{
    // Results: 0 when ready or when sending is off, 1 when there is no recipient, 2 when an error
    // was shown.
    if (!obEmailInvia)
        return Variant(qint16(0));
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        const GestRecordset &rs = mgRecordset();
        const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo); };
        if (u.Vuoto(ogOpzSta->ValoreOpzione(u"EmailToTemp"_s, 12), TipoValore::Testo)) {
            qint16 quale = oiQualeEmail;
            // When oiEmailTuttiSost is 1, every invoice uses oiQualeEmail. Otherwise the
            // customer's EmailFat field chooses, falling back to oiQualeEmail when it reads 0.
            if (oiEmailTuttiSost != 1) {
                quale = u.TestoInIntero(testa(u"PianoConti.EmailFat"_s));
                if (quale == 0)
                    quale = oiQualeEmail;
            }
            // Number 1 reads EMail and any other number n reads EMailn, so 3 reads
            // PianoConti.EMail3. When that is empty, EMail and then EMail2 are tried.
            QString indirizzo = testa(quale == 1 ? u"PianoConti.EMail"_s
                                                 : u"PianoConti.EMail"_s + QString::number(quale))
                                    .toText();
            if (u.Vuoto(Variant(indirizzo), TipoValore::Testo))
                indirizzo = testa(u"PianoConti.EMail"_s).toText();
            if (u.Vuoto(Variant(indirizzo), TipoValore::Testo))
                indirizzo = testa(u"PianoConti.EMail2"_s).toText();
            ogOpzSta->ValoreOpzione(u"EmailTo"_s, 12, Variant(indirizzo));
        } else {
            ogOpzSta->ValoreOpzione(u"EmailTo"_s, 12,
                                    ogOpzSta->ValoreOpzione(u"EmailToTemp"_s, 12));
        }
        msEmailCliente = testa(u"PianoConti.Descrizione"_s).toText();
        msEmailNumDoc = ComponiNumeroDocumento(valoreSelezione(u"PreDoc"_s).toText(),
                                               valoreSelezione(u"NumDoc"_s), true);
        msEmailAnno = valoreSelezione(u"Anno"_s).toText();
        // The e-mail log names this invoice, also when it has no address to send to (the
        // previous invoice's texts would stand in the log line of its failure).
        ogOpzSta->ValoreOpzione(u"EmailLogTestoOgg"_s, 12,
                                Variant(u"Fattura: "_s + msEmailAnno + u" "_s + msEmailNumDoc));
        ogOpzSta->ValoreOpzione(u"EmailLogTestoName"_s, 12, Variant(msEmailCliente));
        const QString destinatario = ogOpzSta->ValoreOpzione(u"EmailTo"_s, 12).toText();
        if (u.Vuoto(Variant(destinatario), TipoValore::Testo)) {
            // With no recipient, only the log file option is refreshed from the print parameters,
            // and subject and body are not set in this call.
            ogOpzSta->ValoreOpzione(u"EmailFileLog"_s, 12,
                                    Variant(ValoreParStampa(u"EmailFileLog"_s)));
            return Variant(qint16(1));
        }
        ImpostaInvioEmailFattura(destinatario);
        ogOpzSta->ValoreOpzione(u"EmailOggetto"_s, 12, Variant(EmailSostPar(osEmailOggettoBase)));
        ogOpzSta->ValoreOpzione(u"EmailTesto"_s, 12, Variant(EmailSostPar(osEmailTestoBase)));
        // The recipient's display name comes from the kStaParEmailToName parameter with §Cliente§
        // replaced by the customer description.
        ogOpzSta->ValoreOpzione(u"EmailToName"_s, 12,
                                Variant(sostituisci(ValoreParStampa(u"kStaParEmailToName"_s),
                                                    u"§Cliente§"_s, Variant(msEmailCliente))));
        return Variant(qint16(0));
    } catch (const VbError &e) {
        MsgErrfrm(e);
        return Variant(qint16(2));
    }
}

QString Zorna::EmailSostPar(const QString &psTesto)
{
    const GestRecordset &rs = mgRecordset();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo); };
    const QList<std::pair<QString, Variant>> fissi = {
        {u"§NumDoc§"_s, Variant(msEmailNumDoc)},
        {u"§Cliente§"_s, testa(u"PianoConti.Descrizione"_s)},
        {u"§PIva§"_s, testa(u"PianoConti.PartIva"_s)},
        {u"§CodFisc§"_s, testa(u"PianoConti.CodFisc"_s)},
        {u"§PersRif§"_s, testa(u"PianoConti.PersRiferimento"_s)},
        {u"§DataDoc§"_s, valoreSelezione(msTabTesta + u".DataDoc"_s)},
        {u"§RiferimFat§"_s, valoreSelezione(msTabTesta + u".RifCli"_s)},
        {u"§NoteTestata§"_s, valoreSelezione(msTabTesta + u".Nota"_s)},
    };
    // Fixed placeholders go first, so the scan below never reads them as field names.
    QString testo = psTesto;
    for (const auto &[segnaposto, valore] : fissi)
        testo = sostituisci(testo, segnaposto, valore);

    // Any other field between two "§"; a value put in is never scanned again.
    qsizetype da = 0;
    for (;;) {
        const qsizetype p = testo.indexOf(u'§', da);
        if (p < 0)
            break;
        const qsizetype p2 = testo.indexOf(u'§', p + 1);
        // A § with no closing one ends the scan and stays in the text.
        if (p2 < 0)
            break;
        const QString campo = testo.mid(p + 1, p2 - p - 1);
        // A name starting with D. is read, minus the prefix, from the header recordset, as in
        // §D.PianoConti.PartIva§. Any other name is read from the selection.
        const QString valore = campo.startsWith(u"D."_s, Qt::CaseInsensitive)
                                   ? testa(campo.mid(2)).toText()
                                   : valoreSelezione(campo).toText();
        testo = testo.left(p) + valore + testo.mid(p2 + 1);
        // The scan resumes after the inserted value. For example, in "a§X§b" where X gives "§",
        // the text becomes "a§b" and the next search starts at index 2, past the inserted sign.
        da = p + valore.size();
    }
    return testo;
}

void Zorna::RicordaFatturaEmail()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // simplified collapses the whitespace, so the address stays on one line in the error list.
    msEmailToPrep = ogOpzSta->ValoreOpzione(u"EmailTo"_s, 12).toText().simplified();
    try {
        msEmailFatturaPrep = ComponiNumeroDocumento(valoreSelezione(u"PreDoc"_s).toText(),
                                                    valoreSelezione(u"NumDoc"_s), true);
        const Variant data = valoreSelezione(msTabTesta + u".DataDoc"_s);
        // A blank date adds nothing. Otherwise " del " and the date as dd/mm/yyyy follow the
        // number.
        if (!u.Vuoto(data, TipoValore::Data))
            msEmailFatturaPrep += u" del "_s + u.FormattaValore(data, u"dd/mm/yyyy"_s);
    } catch (const VbError &) {
        // Only the name of the invoice in a later failure: the number prepared stands for it.
        msEmailFatturaPrep = msEmailNumDoc;
    }
}

void Zorna::AggDataInvioEmail(int &piEsito)
{
    // Only the invoice whose e-mail was prepared, with its own result, and only once.
    if (!mbEmailPreparata)
        return;
    // Cleared first, so a second call for the same invoice returns at once even if what follows
    // throws.
    mbEmailPreparata = false;
    Variant errore, stato;
    // Without a print job, the error and state stay empty. That counts as no error, and the state
    // is written as F below.
    if (mgStampa) {
        mgStampa->LeggiValoreLavoro(u"EmailError"_s, 12, errore);
        mgStampa->LeggiValoreLavoro(u"EmailStato"_s, 12, stato);
    }
    // A failure waits for the end of the run, which lists them all in one message.
    if (const QString causa = errore.toText().trimmed(); !causa.isEmpty()) {
        const QString a = msEmailToPrep.isEmpty() ? QString() : u", a "_s + msEmailToPrep;
        // The message names the invoice, the recipient when known, and the cause.
        ListaErroriLimitata(msErroriEmail, miNumErroriEmail)
            .accoda(u"Fattura "_s + msEmailFatturaPrep + a + u": "_s + causa);
    }
    const QString quando = osAggDataInvioEmail.toUpper();
    // The date is written only when sending is on and the print type is not 0. N never writes; T
    // writes only for type 1. R writes for type 1 or when mtDataEmailPrep has year 100, and any
    // other letter always writes.
    if (!mbEmailInvia || oiTipoSta == 0 || quando == u"N"_s || (quando == u"T"_s && oiTipoSta != 1)
        || (quando == u"R"_s && oiTipoSta != 1 && mtDataEmailPrep.date().year() != 100))
        return;
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        QString sql = u"Update "_s + msTabTesta + u" set"_s;
        // R with today's date is written only when the job reports S and piEsito is 0. Otherwise
        // the state is F and DataInvEmail is left as it is.
        if (!uguale(stato.toText(), u"S"_s) || piEsito != 0)
            sql += u" StatoInvEmail = "_s + u.ValoreSql(Variant(u"F"_s), TipoValore::Testo);
        else
            sql +=
                u" StatoInvEmail = "_s + u.ValoreSql(Variant(u"R"_s), TipoValore::Testo)
                + u", DataInvEmail = "_s
                + u.ValoreSql(Variant(vb::Date::fromQDate(QDate::currentDate())), TipoValore::Data);
        // The row is chosen by the year and reference kept when the e-mail was prepared, not by
        // the current selection.
        sql += u" Where Anno = "_s + u.ValoreSql(Variant(miAnnoEmailPrep), TipoValore::Intero)
               + u" And NumRif = "_s + u.ValoreSql(Variant(mlNumRifEmailPrep), TipoValore::Lungo);
        gestoreDb().Esegui(chiaveDbAzienda(), sql);
    } catch (const VbError &e) {
        // A failed update is shown and not raised further.
        MsgErrfrm(e, QString(), u"\r\nData invio email non aggiornata"_s);
    }
}
