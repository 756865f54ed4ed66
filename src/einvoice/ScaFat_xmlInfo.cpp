/*
 * Writes an extra detail line into the invoice XML that carries technical information about the
 * document. This line carries a run of AltriDatiGestionali entries: record type, standard version,
 * software, B2B recipient, document codes, price and discount treatment, declaration of intent,
 * and the payment type for each due date. InformazioniDocumento advances the caller's line
 * counter, writes the line's fixed fields, then calls AltriDatiPerPagam last, before closing
 * DettaglioLinee. Codes are written as "description #code#" so both the text and the code travel
 * in one field.
 */
#include "common/iva.h"
#include "core/ValoriMenu.h"
#include "einvoice/Consultazione_p.h"
#include "einvoice/ScaFat.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbFormat.h"
#include "startup/dbMenu.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// A hub payment type's description without its mode suffix (" - MP12"); a description too
/// short to carry one is kept whole.
QString senzaModalita(const QString &descrizione)
{
    // The last seven characters are dropped, then the text is trimmed. For example, "Bonifico -
    // MP05" becomes "Bonifico", while "MP05" is kept whole.
    return (descrizione.size() >= 7 ? descrizione.left(descrizione.size() - 7) : descrizione)
        .trimmed();
}

/// What the declaration-of-intent item writes, read before anything is written.
struct DichiarazioneIntento
{
    // All three values are formed inside the try block, so a failure while reading leaves nothing
    // half-written in the XML.
    QString testo;
    QString progressivo;
    QString data;
};

} // namespace

void ScaFat::InformazioniDocumento(qint32 &plCont)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // plCont is taken by reference and raised first, so this line gets the next number and the
    // caller's counter stays in step.
    ++plCont;
    const QString n = QString::number(plCont);
    const QString linea = u"Linea "_s + n;
    const auto testa = [&](const QString &campo) {
        return recordsetLettura().Valore(msRsTestata, campo).toText();
    };

    ApriGruppoXml(u"DettaglioLinee"_s);
    ScriviCampoXml(n, u"NumeroLinea"_s, 1, QString(), 0, 0, true);
    ScriviCampoXml(u"Riga ausiliaria contenente informazioni tecniche e aggiuntive del documento"_s,
                   u"Descrizione"_s, 1, u"Informazioni documento"_s + n, 1000);
    // Like the descriptive lines, also for the nature: only with a zero rate, which the SDI
    // asks for with a nature and refuses with another rate.
    PrezziRigaSenzaMerceXml(linea);

    ScriviAltroDatoXml(u"ZurTRiga"_s, linea, u"Informazioni documento #ID#"_s, linea);
    ScriviAltroDatoXml(u"ZurRelStd"_s, linea, u"Versione #Zur0100#"_s, linea);
    ScriviAltroDatoXml(u"ZurSwHouse"_s, linea,
                       u"Bramwelts/Morvelant/"_s + valoreMenu(u"Versione"_s).toText(), linea);
    const QString rifCli = valoreSelezione(u"RifCli"_s).toText();
    // A customer reference such as "U:ABC1234" writes "ABC1234" as the B2B recipient; any other
    // reference writes nothing.
    if (uguale(rifCli.left(2), u"U:"_s))
        ScriviAltroDatoXml(u"ZurDestB2B"_s, linea, rifCli.mid(2), linea);
    // Each of the three header codes writes one entry only when it is not empty. For example, code
    // X1 gives "description of X1 #X1#".
    for (const auto &[campo, tipoDato, tipoTab] :
         {std::tuple{u"FattDocumenti.AFETipDoc"_s, u"ZurTipoDoc"_s, u"AFETipDoc"_s},
          {u"FattDocumenti.AFECarDoc"_s, u"ZurCarDoc"_s, u"AFECarDoc"_s},
          {u"FattDocumenti.AFETratFisc"_s, u"ZurTratFis"_s, u"AFETratFisc"_s}}) {
        const QString codice = testa(campo);
        if (!u.Vuoto(Variant(codice), TipoValore::Testo))
            ScriviAltroDatoXml(tipoDato, linea,
                               DescrizioneDecodifica(codice, tipoTab) + u" #"_s + codice + u'#',
                               linea);
    }
    // Prices that include VAT add a second ZurCarDoc entry, after any one written from the header.
    if (uguale(valoreSelezione(u"PrezziIvati"_s).toText(), u"S"_s))
        ScriviAltroDatoXml(u"ZurCarDoc"_s, linea, u"Scorporo a fine fattura #CD13#"_s, linea);
    if (!u.Vuoto(valoreSelezione(u"ScontoPag"_s), TipoValore::Testo))
        ScriviAltroDatoXml(u"ZurTratSco"_s, linea,
                           uguale(valoreSelezione(u"ScoPagSuDett"_s).toText(), u"S"_s)
                               ? u"Percentuali in sconti riga #PSR#"_s
                               : u"Percentuali come righe sconto #PRS#"_s,
                           linea);

    // Only reading the declaration is trapped: what it could not read is logged, and the
    // line goes on, never with an element left open.
    std::optional<DichiarazioneIntento> dichiarazione;
    try {
        if (const QString sql = PrepSqlDicIntenti(); !sql.isEmpty()) {
            const Consultazione q(gestoreDb(), chiaveDbAzienda(), sql);
            if (!q.vuoto()) {
                const Variant data = q.valore(u"DataDichIntenti"_s);
                // The year is formatted with four digits and stays empty when there is no date. It
                // ends up after the slash in the declaration number text.
                const QString anno =
                    u.Vuoto(data, TipoValore::Data)
                        ? QString()
                        : vb::Format(double(data.toDate().date().year()), u"0000"_s);
                dichiarazione = DichiarazioneIntento{
                    u.FormattaValore(q.valore(u"NrDichIntenti"_s), u"00000000000000000"_s) + u'/'
                        + anno,
                    NumeroPA(q.valore(u"NrPrgIntenti"_s), 2, true, true),
                    u.FormattaValore(data, u"yyyy-mm-dd"_s)};
            }
        }
    } catch (const VbError &e) {
        // The error is logged, and a note naming this line goes to msCampiMancanti. Execution then
        // carries on past the try block.
        MsgErrfrm(e);
        msCampiMancanti += BloccoPerso(u"AltriDatiGestionali ZurDichInt"_s, plCont, e);
    }
    if (dichiarazione) {
        ApriGruppoXml(u"AltriDatiGestionali"_s);
        ScriviCampoXml(u"ZurDichInt"_s, u"TipoDato"_s, 1, linea, 10);
        ScriviCampoXml(dichiarazione->testo, u"RiferimentoTesto"_s, 0,
                       u"Numero dichiarazione intenti"_s, 60);
        ScriviCampoXml(dichiarazione->progressivo, u"RiferimentoNumero"_s, 0,
                       u"Numero progressivo dichiarazione intenti"_s, 21, 0, true, true);
        ScriviCampoXml(dichiarazione->data, u"RiferimentoData"_s, 1,
                       u"Data dichiarazione intenti"_s, 0, 0, true);
        ChiudiGruppoXml(u"AltriDatiGestionali"_s);
    }

    AltriDatiPerPagam();
    ChiudiGruppoXml(u"DettaglioLinee"_s);
}

// Nothing is written when the document has no due dates or no payment code.
void ScaFat::AltriDatiPerPagam()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    if (miScadNum <= 0 || u.Vuoto(valoreSelezione(u"Pagamento"_s), TipoValore::Testo))
        return;
    const auto testa = [&](const QString &campo) {
        return recordsetLettura().Valore(msRsTestata, campo).toText();
    };
    // Each call writes one complete AltriDatiGestionali group, and k becomes its RiferimentoNumero
    // through NumeroPA.
    const auto voce = [&](const QString &descTipo, const QString &testo, const QString &desc,
                          qint16 k) {
        ApriGruppoXml(u"AltriDatiGestionali"_s);
        ScriviCampoXml(u"ZurTipoPag"_s, u"TipoDato"_s, 1, descTipo, 10);
        ScriviCampoXml(testo, u"RiferimentoTesto"_s, 0, desc, 60);
        ScriviCampoXml(NumeroPA(Variant(k), 2, true, true), u"RiferimentoNumero"_s, 0, desc, 21, 0,
                       true, true);
        ChiudiGruppoXml(u"AltriDatiGestionali"_s);
    };

    // k numbers the payment entries from 1. An advance, when present, takes number 1, and the due
    // dates follow.
    qint16 k = 0;
    if (mgCalcPiede().odAcconto > Currency(0)) {
        ++k;
        QString descrizione, codice;
        CaricaTipiPagamentoFE(valoreSelezione(u"FEModPagAnt"_s).toText(), descrizione, codice);
        // The advance joins its text as "description#code#", without the space that the due-date
        // entries use.
        voce(u"Anticipo"_s, descrizione + u'#' + codice + u'#',
             u"Anticipo - Pagamento "_s + QString::number(k), k);
    }

    // importi is read at the due date's number i; an index outside the list gives 0, so that due
    // date is skipped.
    const QList<double> importi = ImportiScadenzeDoc();
    for (qint16 i = 1; i <= miScadNum; ++i) {
        // A due date of nothing to pay has no payment in the document.
        if (ConfrontaValori(Variant(importi.value(i)), Variant(0), -8) == 0)
            continue;
        // Each due date finds its own type: none is taken over from the one before.
        QString descrizione, codice;
        // The type is searched in this order: the due date's hub type, then the due date's own
        // payment type, then the header's hub type, then the header's FETipPag. trovato stays true
        // unless the lookup that is used reports a miss.
        bool trovato = true;
        const QString tipoHub = msScadAFeTipPag.value(i);
        const QString tipoHubTesta = testa(u"PagTipi.AFeTipPag"_s);
        if (!u.Vuoto(Variant(tipoHub), TipoValore::Testo)) {
            codice = tipoHub;
            descrizione = senzaModalita(DescrizioneDecodifica(codice, u"AFETipPag"_s, &trovato));
        } else if (!u.Vuoto(Variant(msScadPagTipo.value(i)), TipoValore::Testo)) {
            CaricaTipiPagamentoFE(msScadFETipPag.value(i), descrizione, codice);
            trovato = !codice.isEmpty();
        } else if (!u.Vuoto(Variant(tipoHubTesta), TipoValore::Testo)) {
            codice = tipoHubTesta;
            descrizione = senzaModalita(DescrizioneDecodifica(codice, u"AFETipPag"_s, &trovato));
        } else {
            CaricaTipiPagamentoFE(testa(u"PagTipi.FETipPag"_s), descrizione, codice);
            trovato = !codice.isEmpty();
        }
        // k counts each due date that has an amount, even when no entry follows because its code
        // is empty.
        ++k;
        if (!trovato)
            msSegnalazioni += u"\r\nZurTipoPag Scadenza "_s + QString::number(i)
                              + u": tipo pagamento non trovato nelle decodifiche"_s;
        const QString desc = u"Altri Dati Pagamento Linea "_s + QString::number(k);
        if (!u.Vuoto(Variant(codice), TipoValore::Testo))
            voce(desc, descrizione + u" #"_s + codice + u'#', desc, k);
    }
}
