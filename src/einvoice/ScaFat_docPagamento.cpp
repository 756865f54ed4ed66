/*
 * Writes the payment section of an electronic invoice. ImportiScadenzeDoc turns the stored
 * due-date amounts into amounts in the document's currency. PagamentoDocXml writes the payment
 * conditions, an advance payment and one DettaglioPagamento per non-zero due date, with dates,
 * terms, bank data and payee fields. The due-date arrays are read from index 1 up to miScadNum.
 * Missing bank data for some payment modes is appended to msSegnalazioni as a warning.
 */
#include "common/iva.h"
#include "common/valute.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbDate.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/CollVett.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The longest term GiorniTerminiPagamento admits, in days.
constexpr qint64 GiorniTerminiMassimi = 999;

// Compares through ConfrontaValori with -8, so very small leftovers of floating arithmetic are
// treated as zero.
bool zero(double importo)
{
    return ConfrontaValori(Variant(importo), Variant(0), -8) == 0;
}

/// A date as "yyyy-mm-dd", "" for the empty date.
QString dataPA(vb::Date data)
{
    return vb::IsDataVuota(data)
               ? QString()
               : UtilGenerali::istanza().FormattaValore(Variant(data), u"yyyy-mm-dd"_s);
}

} // namespace

// Returns a list indexed 1 to miScadNum; index 0 is always 0. Euro documents, or ones without a
// currency, get the euro column. Otherwise the stored own-currency amounts are used when any is
// non-zero. Failing that, euro amounts are converted by one factor and rounded to the currency's
// decimals.
QList<double> ScaFat::ImportiScadenzeDoc()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // A negative count becomes 0, leaving a one-element list.
    const qint16 righe = qMax<qint16>(miScadNum, 0);
    QList<double> euro(righe + 1, 0.0), propri(righe + 1, 0.0);
    bool conPropri = false;
    for (qint16 i = 1; i <= righe; ++i) {
        euro[i] = mdScadImportoEuro.value(i);
        propri[i] = mdScadImporto.value(i);
        conPropri = conPropri || !zero(propri[i]);
    }
    const GestRecordset &rs = recordsetLettura();
    const QString divisa = rs.Valore(msRsTestata, u"Monete.Iso"_s).toText();
    if (u.Vuoto(Variant(divisa), TipoValore::Testo) || uguale(divisa, u"EUR"_s))
        return euro;
    // Computed due dates hold the document's amounts in both columns; stored ones their own
    // amounts, when the program that stored them kept them.
    if (conPropri)
        return propri;

    scCalcPiedeFat &piede = mgCalcPiede();
    // Under split payment the VAT is left out of the total the due dates must cover.
    const Currency totale = piede.odTotPagare - (mbSplitPayment ? piede.odTotIva : Currency());
    double sommaEuro = 0;
    for (qint16 i = 1; i <= righe; ++i)
        sommaEuro += euro[i];
    const QString moneta = valoreSelezione(u"Moneta"_s).toText();
    double cambio = valoreSelezione(u"Cambio"_s).toDouble();
    // The selection's rate comes first; without it, the rate stored for the currency in the
    // exchange table.
    if (cambio == 0 && ogCambi().Esiste(moneta))
        cambio = ogCambi().LeggiDouble(moneta);
    // Units of the document's currency for one euro; without any rate, that of its totals.
    double fattore = 0;
    // With a rate, the factor is one euro converted by EuroInValuta. Without one, it is the total
    // over the euro sum: for example, a total of 300 over due dates of 100 and 100 gives 1.5. With
    // neither, the factor stays 0 and every amount becomes 0.
    if (cambio != 0)
        fattore = EuroInValuta(Variant(1.0), Variant(cambio),
                               rs.Valore(msRsTestata, u"Monete.Operatore"_s).toText(), moneta,
                               false, std::nullopt, false);
    else if (!zero(sommaEuro))
        fattore = totale.toDouble() / sommaEuro;

    // Decimals are bounded to 0 to 2, whatever miNumDecMoneta holds.
    const int decimali = qBound(0, int(miNumDecMoneta), 2);
    const auto arrotonda = [&](double importo) {
        return u.Arrotonda(Variant(importo), u"A"_s, 1, -decimali).toDouble();
    };
    QList<double> importi(righe + 1, 0.0);
    double somma = 0;
    qint16 ultima = 0;
    for (qint16 i = 1; i <= righe; ++i) {
        importi[i] = arrotonda(euro[i] * fattore);
        somma += importi[i];
        if (!zero(importi[i]))
            ultima = i;
    }
    // Only a difference that the roundings of the two currencies explain goes on the last due
    // date: due dates that do not cover the total are left as they are.
    const double differenza = totale.toDouble() - somma;
    // For example, with 2 due dates, factor 1.5 and 2 decimals: 3 × 1.5 × 0.005 = 0.0225, plus 2 ×
    // 0.5 × 0.01 = 0.01, gives about 0.0325. A gap of 0.03 is moved onto the last due date, but a
    // gap of 1.00 is not.
    const double tolleranza =
        (righe + 1) * std::fabs(fattore) * 0.005 + righe * 0.5 * std::pow(10.0, -decimali) + 1e-9;
    // ultima is the last non-zero due date; when all are zero nothing is adjusted.
    if (ultima > 0 && std::fabs(differenza) <= tolleranza)
        importi[ultima] = arrotonda(importi[ultima] + differenza);
    return importi;
}

void ScaFat::PagamentoDocXml()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    const auto vuoto = [&](const QString &t) { return u.Vuoto(Variant(t), TipoValore::Testo); };

    // Every amount of the document is in its currency, the due dates' too.
    const QList<double> importiScad = ImportiScadenzeDoc();
    bool importi = false;
    for (qint16 i = 1; i <= miScadNum; ++i)
        importi = importi || !zero(importiScad.value(i));
    // No payment section is written without a payment code, without due dates, or when every
    // converted amount is zero.
    if (vuoto(valoreSelezione(u"Pagamento"_s).toText()) || miScadNum < 1 || !importi)
        return;

    const Currency acconto = mgCalcPiede().odAcconto;
    ApriGruppoXml(u"DatiPagamento"_s);
    const QString tipoDoc = testa(u"FattDocumenti.FETipoDoc"_s);
    // TD02 and TD03 always give TP03. Otherwise an advance or more than one due date gives TP01,
    // and a single due date without advance gives TP02.
    const QString condizioni = uguale(tipoDoc, u"TD02"_s) || uguale(tipoDoc, u"TD03"_s) ? u"TP03"_s
                               : acconto > Currency() || miScadNum > 1                  ? u"TP01"_s
                                                                                        : u"TP02"_s;
    ScriviCampoXml(condizioni, u"CondizioniPagamento"_s, 1, QString(), 4, 4, true);

    // The advance gets its own DettaglioPagamento before the due dates.
    if (acconto > Currency()) {
        const QString desc = u"Anticipo"_s;
        ApriGruppoXml(u"DettaglioPagamento"_s);
        ScriviCampoXml(valoreSelezione(u"FEModPagAnt"_s).toText(), u"ModalitaPagamento"_s, 1, desc,
                       4, 4, true);
        // Paid on the document's date: a pre-print's unnumbered invoice, on the print date.
        ScriviCampoXml(dataPA(DataDocumento()), u"DataScadenzaPagamento"_s, 1, desc, 0, 0, true);
        ScriviCampoXml(NumeroPA(Variant(acconto), 2, true), u"ImportoPagamento"_s, 1, desc, 0, 0,
                       true, true);
        ChiudiGruppoXml(u"DettaglioPagamento"_s);
    }

    for (qint16 i = 1; i <= miScadNum; ++i) {
        // Zero due dates are skipped, but i keeps its index, so warnings name the original
        // due-date number.
        if (zero(importiScad.value(i)))
            continue;
        ApriGruppoXml(u"DettaglioPagamento"_s);
        ScriviCampoXml(valoreSelezione(u"FEBeneficiario"_s).toText(), u"Beneficiario"_s, 0,
                       QString(), 200, 0, true);
        // A due date without its own payment type takes the header payment type's code; otherwise
        // it uses its own stored code.
        const QString modo =
            vuoto(msScadPagTipo.value(i)) ? testa(u"PagTipi.FETipPag"_s) : msScadFETipPag.value(i);
        // MP05, MP17 and MP04 read the company bank's columns (Banche.); every other mode reads
        // the customer bank's (BancheClie.).
        const bool bancaDitta =
            uguale(modo, u"MP05"_s) || uguale(modo, u"MP17"_s) || uguale(modo, u"MP04"_s);
        const QString alias = bancaDitta ? u"Banche."_s : u"BancheClie."_s;
        const auto banca = [&](const QString &campo) { return testa(alias + campo); };
        ScriviCampoXml(modo, u"ModalitaPagamento"_s, 1, QString(), 4, 4, true);
        // Reference date and terms are skipped only when the due date's flag is "N". A missing
        // reference date falls back to mtScadDataIniz.
        if (!uguale(msScadStDatRifPag.value(i), u"N"_s)) {
            vb::Date riferimento = mtScadDataRifPag.value(i, vb::DataVuota());
            if (vb::IsDataVuota(riferimento))
                riferimento = mtScadDataIniz;
            ScriviCampoXml(dataPA(riferimento), u"DataRiferimentoTerminiPagamento"_s, 0, QString(),
                           0, 0, true);
            if (!vb::IsDataVuota(riferimento)) {
                // The format admits 0 to 999 days: a due date before the reference date, or
                // further from it, states no term (the due date itself follows).
                const qint64 giorni =
                    vb::DateDiff(u"d"_s, riferimento, mtScadData.value(i, vb::DataVuota()));
                if (giorni >= 0 && giorni <= GiorniTerminiMassimi)
                    ScriviCampoXml(QString::number(giorni), u"GiorniTerminiPagamento"_s, 0,
                                   QString(), 0, 0, true);
            }
        }
        ScriviCampoXml(dataPA(mtScadData.value(i, vb::DataVuota())), u"DataScadenzaPagamento"_s, 1,
                       QString(), 0, 0, true);
        ScriviCampoXml(NumeroPA(Variant(importiScad.value(i)), 2, true), u"ImportoPagamento"_s, 1,
                       QString(), 0, 0, true, true);
        // The third argument is 1 only for MP17 here, and only for MP04 in the four quietanzante
        // fields below.
        ScriviCampoXml(banca(u"CodUffPostale"_s), u"CodUfficioPostale"_s,
                       uguale(modo, u"MP17"_s) ? 1 : 0, QString(), 20, 0, true);
        const qint16 quietanza = uguale(modo, u"MP04"_s) ? 1 : 0;
        ScriviCampoXml(valoreSelezione(u"FeCognoQuiet"_s).toText(), u"CognomeQuietanzante"_s,
                       quietanza, QString(), 60, 0, true);
        ScriviCampoXml(valoreSelezione(u"FeNomeQuiet"_s).toText(), u"NomeQuietanzante"_s, quietanza,
                       QString(), 60, 0, true);
        ScriviCampoXml(valoreSelezione(u"FeCFQuiet"_s).toText(), u"CFQuietanzante"_s, quietanza,
                       QString(), 16, 0, true);
        ScriviCampoXml(valoreSelezione(u"FeTitoloQuiet"_s).toText(), u"TitoloQuietanzante"_s,
                       quietanza, QString(), 10, 2, true);
        // Trimming drops the space left when the agency or the description is empty.
        ScriviCampoXml(QString(banca(u"Descrizione"_s) + u' ' + banca(u"Agenzia"_s)).trimmed(),
                       u"IstitutoFinanziario"_s, 0, QString(), 80, 0, true);
        // The IBAN is built only when CodContrIban is set. It joins that code with Cin, ABI, CAB
        // and the account, with spaces removed; otherwise it stays empty.
        QString iban;
        if (!vuoto(banca(u"CodContrIban"_s)))
            iban = QString(banca(u"CodContrIban"_s) + banca(u"Cin"_s) + banca(u"ABI"_s)
                           + banca(u"CAB"_s) + banca(u"CCorrente"_s))
                       .remove(u' ');
        ScriviCampoXml(iban, u"IBAN"_s, 0, QString(), 34, 27, true);
        ScriviCampoXml(banca(u"ABI"_s), u"ABI"_s, 0, QString(), 5, 5, true);
        ScriviCampoXml(banca(u"CAB"_s), u"CAB"_s, 0, QString(), 5, 5, true);
        ScriviCampoXml(banca(u"CodBic"_s), u"BIC"_s, 0, QString(), 11, 8, true);
        ScriviCampoXml(NumeroPA(Variant(mdScadScontoPagAnt.value(i)), 2, true),
                       u"ScontoPagamentoAnticipato"_s, 0, QString(), 15, 4, true, true);
        ScriviCampoXml(dataPA(mtScadDataLimAnt.value(i, vb::DataVuota())),
                       u"DataLimitePagamentoAnticipato"_s, 0, QString(), 0, 0, true);
        ScriviCampoXml(NumeroPA(Variant(mdScadPenPagRit.value(i)), 2, true),
                       u"PenalitaPagamentiRitardati"_s, 0, QString(), 15, 4, true, true);
        ScriviCampoXml(dataPA(mtScadDataDecPen.value(i, vb::DataVuota())),
                       u"DataDecorrenzaPenale"_s, 0, QString(), 0, 0, true);
        ScriviCampoXml(msScadCodPag.value(i), u"CodicePagamento"_s, 0, QString(),
                       oiVersione == 0 ? 15 : 60, 0, true);

        // Each warning starts on a new line and names the due date. MP05 without an IBAN and MP09
        // to MP12 without ABI or CAB are reported. The XML is still written.
        const QString scadenza = u"\r\nDettaglioPagamento - Scadenza "_s + QString::number(i);
        if (uguale(modo, u"MP05"_s) && iban.isEmpty())
            msSegnalazioni += scadenza + u" Manca Ufficio postale o Iban"_s;
        if ((uguale(modo, u"MP09"_s) || uguale(modo, u"MP10"_s) || uguale(modo, u"MP11"_s)
             || uguale(modo, u"MP12"_s))
            && (vuoto(banca(u"ABI"_s)) || vuoto(banca(u"CAB"_s))))
            msSegnalazioni += scadenza + u" senza ABI o CAB"_s;
        ChiudiGruppoXml(u"DettaglioPagamento"_s);
    }
    ChiudiGruppoXml(u"DatiPagamento"_s);
}
