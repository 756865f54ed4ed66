/*
 * Writes the general-data part of an electronic invoice body. This covers document type, currency,
 * date and number, withholding tax, the stamp duty, pension-fund contributions, the whole-document
 * discount or surcharge, and the total. Amounts come from the footer calculator, header fields
 * from the selection and header recordsets, and expense rows from a query reopened under
 * msRsSpese. Pension-fund contributions are also added to the footer's VAT entries and to the
 * msIvaCassaPrev/muImpCassaPrev lists, which the VAT summary later reads. DatiGenerali is opened
 * here and closed at the end of RiferimentiDocXml, so that method must run after this one.
 */
#include "common/iva.h"
#include "core/ValoriMenu.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Strictly greater than zero: zero and negative amounts are both false.
bool positivo(const Currency &importo)
{
    return importo > Currency(0);
}

} // namespace

QString ScaFat::NumeroDocXml() const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // An invoice not numbered yet (pre-print) has no date of its own: the print date, as its
    // Data.
    vb::Date data = valoreSelezione(u"DataDoc"_s).toDate();
    if (u.Vuoto(Variant(data), TipoValore::Data))
        data = otDataStampa;
    return ComponiNumeroXml(valoreSelezione(u"NumDoc"_s), valoreSelezione(u"PreDoc"_s).toText(),
                            data);
}

// The number is formatted, then gets "/" and the prefix, then the date formatted with msStaAnnoDoc
// when both are set. For example, number 15 with prefix "A" and an empty mask gives "15/A". Prefix
// "." on an ordinary invoice gives just "15".
QString ScaFat::ComponiNumeroXml(const Variant &pvNumDoc, const QString &psPreDoc,
                                 vb::Date ptData) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    QString numero = u.FormattaValore(pvNumDoc, u"0"_s).trimmed();
    // An empty formatted number becomes "0", so Numero is never empty.
    if (numero.isEmpty())
        numero = u"0"_s;
    // A "." prefix counts as no prefix, except on self-invoices, which append "/" and the prefix
    // whatever it is.
    if (psPreDoc != u"."_s || mbAutofattura)
        numero += u'/' + psPreDoc;
    if (!u.Vuoto(Variant(msStaAnnoDoc), TipoValore::Testo)
        && !u.Vuoto(Variant(ptData), TipoValore::Data))
        numero += vb::Format(ptData, msStaAnnoDoc);
    return numero;
}

void ScaFat::DatiGeneraliDocXml()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    scCalcPiedeFat &piede = mgCalcPiede();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo); };
    const auto importo = [&](const Variant &valore) { return NumeroPA(valore, 2); };
    // The length argument for CausalePagamento: 1 under version 0, 2 under any other version.
    const qint16 maxCausale = oiVersione == 0 ? 1 : 2;

    // FatturaElettronicaBody and DatiGenerali are opened here; RiferimentiDocXml closes
    // DatiGenerali later.
    ApriGruppoXml(u"FatturaElettronicaBody"_s);
    ApriGruppoXml(u"DatiGenerali"_s);
    ApriGruppoXml(u"DatiGeneraliDocumento"_s);
    ScriviCampoXml(testa(u"FattDocumenti.FETipoDoc"_s).toText(), u"TipoDocumento"_s, 1, QString(),
                   4, 4, true);
    ScriviCampoXml(testa(u"Monete.Iso"_s).toText(), u"Divisa"_s, 1, QString(), 3, 3, true);
    // Print type 0 uses the print date; every other type uses the document's own DataDoc.
    const vb::Date data = oiTipoSta == 0 ? otDataStampa : valoreSelezione(u"DataDoc"_s).toDate();
    ScriviRigaXml(u"<Data>"_s + u.FormattaValore(Variant(data), u"yyyy-mm-dd"_s) + u"</Data>"_s);
    // Escaped as any other value: a prefix or date mask may hold "&", "<" or ">".
    ScriviCampoXml(NumeroDocXml(), u"Numero"_s, 1, QString());

    // The withholding block appears only when the footer's withholding amount is above zero.
    if (positivo(piede.odRitAcc)) {
        ApriGruppoXml(u"DatiRitenuta"_s);
        // A legal status of "F" gives RT01; any other status gives RT02.
        ScriviRigaXml(uguale(testa(u"PianoConti.StatoGiurid"_s).toText(), u"F"_s)
                          ? u"<TipoRitenuta>RT01</TipoRitenuta>"_s
                          : u"<TipoRitenuta>RT02</TipoRitenuta>"_s);
        ScriviCampoXml(importo(Variant(piede.odRitAcc)), u"ImportoRitenuta"_s, 1, QString(), 15, 4,
                       true, true);
        double aliquota = valoreSelezione(u"PercRitAcc"_s).toDouble();
        // From 100 on the percentage is coded: the rate and the taxable share.
        if (ConfrontaValori(Variant(aliquota), Variant(100), -8) != -1) {
            double quota = 0;
            // ScomponiPercRitenuta writes the rate back into aliquota. The taxable share is
            // discarded, so only the rate is written.
            ScomponiPercRitenuta(aliquota, aliquota, quota);
        }
        ScriviCampoXml(importo(Variant(aliquota)), u"AliquotaRitenuta"_s, 1, QString(), 6, 4, true,
                       true);
        ScriviCampoXml(ditta(u"CauPag770"_s), u"CausalePagamento"_s, 1, u"Ritenuta"_s, maxCausale,
                       1, true);
        ChiudiGruppoXml(u"DatiRitenuta"_s);
    }

    // The pension-fund rows of the expense query, in its order.
    const auto righeCassa = [&](const auto &scrivi) {
        QString sql;
        PrepSqlSpese(sql);
        if (!msRsSpese.isEmpty()) {
            // A stale key of an earlier document: nothing of it is needed any more.
            try {
                rs.Chiudi(msRsSpese);
            } catch (const VbError &) {
            }
        }
        // The result is reopened under the same key on every call, so the two callers below each
        // rescan the expense query from its start.
        msRsSpese = rs.Apri(gestoreDb(), chiaveDbAzienda(), msRsSpese, sql, false,
                            GestRecordset::TipoDynaset);
        // An empty query writes nothing.
        if (rs.Vuoto(msRsSpese))
            return;
        for (rs.PrimoRecord(msRsSpese); !rs.FineRecord(msRsSpese); rs.Successivo(msRsSpese)) {
            if (!uguale(rs.Valore(msRsSpese, u"CassaPrev"_s).toText(), u"S"_s))
                continue;
            const QString riga =
                u.FormattaValore(rs.Valore(msRsSpese, u"FatSpese.Riga"_s), QString());
            scrivi(riga, piede.ogSpesePerc.Esiste(riga));
        }
    };
    // Reads the current expense row; it is meaningful only inside a righeCassa callback.
    const auto spesa = [&](const QString &campo) { return rs.Valore(msRsSpese, campo); };

    // In this mode each pension-fund row becomes a DatiRitenuta block. ImportoRitenuta is the
    // footer's whole ouTotCassaPrev for every such row. The rate comes from the row's percentage,
    // or from the expense table's percentage when the row is not percentage-based.
    if (mbCassaPrevNoImpon) {
        righeCassa([&](const QString &, bool percentuale) {
            ApriGruppoXml(u"DatiRitenuta"_s);
            ScriviCampoXml(ditta(u"TipoRitenuta"_s), u"TipoRitenuta"_s, 1,
                           u"(TipoRitenuta) - Vedi Dati Generali Azienda / Fatt Elett"_s, 4, 4,
                           true);
            ScriviCampoXml(importo(Variant(piede.ouTotCassaPrev)), u"ImportoRitenuta"_s, 1,
                           QString(), 15, 4, true, true);
            ScriviCampoXml(
                importo(spesa(percentuale ? u"FatSpese.Percentuale"_s : u"Spese.Percentuale"_s)),
                u"AliquotaRitenuta"_s, 1, u"(DatiRitenuta)"_s, 6, 4, true, true);
            ScriviCampoXml(ditta(u"CauPag770"_s), u"CausalePagamento"_s, 1, u"Ritenuta"_s,
                           maxCausale, 1, true);
            ChiudiGruppoXml(u"DatiRitenuta"_s);
        });
    }

    // The stamp block is written only when a stamp number is stored. Version 0 writes that number;
    // other versions write BolloVirtuale SI. The amount is written only when it is not zero.
    if (!u.Vuoto(rs.Valore(msRsSelezione, u"FatTestFe.FENumeroBollo"_s), TipoValore::Testo)) {
        ApriGruppoXml(u"DatiBollo"_s);
        if (oiVersione == 0)
            ScriviCampoXml(rs.Valore(msRsSelezione, u"FatTestFe.FENumeroBollo"_s).toText(),
                           u"NumeroBollo"_s, 1, QString(), 14, 14, true);
        else
            ScriviCampoXml(u"SI"_s, u"BolloVirtuale"_s, 1, QString(), 2, 2, true);
        const Variant bollo = rs.Valore(msRsSelezione, u"FatTestFe.FEImportoBollo"_s);
        if (ConfrontaValori(bollo, Variant(0), -8) != 0)
            ScriviCampoXml(importo(bollo), u"ImportoBollo"_s, -2, QString(), 16, 4, true, true);
        ChiudiGruppoXml(u"DatiBollo"_s);
    }

    if (!mbCassaPrevNoImpon) {
        righeCassa([&](const QString &riga, bool percentuale) {
            const QString desc = u"(CassaPrevidenziale)"_s;
            const QString iva = spesa(u"TabIva.Iva"_s).toText();
            ApriGruppoXml(u"DatiCassaPrevidenziale"_s);
            ScriviCampoXml(ditta(u"TipoCassaPrev"_s), u"TipoCassa"_s, 1, desc, 4, 4, true);
            // Percentage rows take the amount the footer computed for the row. Other rows take
            // their stored amount, rounded by Arrotonda to two decimals.
            const Currency contributo =
                percentuale ? piede.ogSpesePerc.LeggiValuta(riga)
                            : u.Arrotonda(spesa(u"FatSpese.Importo"_s), u"A"_s, 1, -2).toCurrency();
            ScriviCampoXml(
                importo(spesa(percentuale ? u"FatSpese.Percentuale"_s : u"Spese.Percentuale"_s)),
                u"AlCassa"_s, 1, desc, 6, 4, true, true);
            // A row whose VAT code the summary lacks ends the document (error 5).
            scIva &voce = piede.ogIve.ogIva(iva);
            // Adding the contribution to the VAT entry's row total keeps RiepilogoDocXml's
            // rounding check, which compares odValIvScorp with odImpon, from reporting it as a
            // rounding difference.
            voce.odValIvScorp = voce.odValIvScorp + contributo;
            ScriviCampoXml(importo(Variant(contributo)), u"ImportoContributoCassa"_s, 1, QString(),
                           15, 4, true, true);
            // The taxable base is written only for percentage rows, as the footer's
            // odTotImpRitAccEff.
            if (percentuale)
                ScriviCampoXml(importo(Variant(piede.odTotImpRitAccEff)), u"ImponibileCassa"_s, 1,
                               QString(), 15, 4, true, true);
            const Variant aliquotaIva = spesa(u"TabIva.Aliquota"_s);
            ScriviCampoXml(importo(aliquotaIva), u"AliquotaIVA"_s, 1, desc, 6, 4, true, true);
            // Ritenuta SI is written only when the row is subject to withholding and the document
            // actually has a positive withholding.
            if (uguale(spesa(u"FatSpese.SoggRitAcc"_s).toText(), u"S"_s)
                && positivo(piede.odRitAcc))
                ScriviCampoXml(u"SI"_s, u"Ritenuta"_s, 1, QString(), 0, 0, true);
            // Natura is written only for a zero VAT rate.
            if (ConfrontaValori(aliquotaIva, Variant(0), -8) == 0)
                ScriviCampoXml(spesa(u"TabIva.FENatura"_s).toText(), u"Natura"_s, 1, desc, 4, 2,
                               true);
            ScriviCampoXml(spesa(u"FatSpese.FERifAmmin"_s).toText(),
                           u"RiferimentoAmministrazione"_s, 0, desc, 20);
            ChiudiGruppoXml(u"DatiCassaPrevidenziale"_s);
            // The contribution per VAT code, for the VAT summary.
            qsizetype i = 1;
            while (i < msIvaCassaPrev.size() && !uguale(msIvaCassaPrev[i], iva))
                ++i;
            if (i < msIvaCassaPrev.size()) {
                muImpCassaPrev[i] = muImpCassaPrev[i] + contributo;
            } else {
                msIvaCassaPrev.append(iva);
                muImpCassaPrev.append(contributo);
            }
        });
    }

    // A positive rounding allowance becomes SC, a negative one MG, always written as its absolute
    // value with 8 decimals. For example, -3.50 gives MG and 3.50.
    if (ConfrontaValori(Variant(piede.odAbbuono), Variant(0), -8) != 0) {
        ApriGruppoXml(u"ScontoMaggiorazione"_s);
        ScriviRigaXml(positivo(piede.odAbbuono) ? u"<Tipo>SC</Tipo>"_s : u"<Tipo>MG</Tipo>"_s);
        ScriviCampoXml(NumeroPA(Variant(std::fabs(piede.odAbbuono.toDouble())), 8), u"Importo"_s, 1,
                       u"ScontoTotDocumento"_s, 21, 4, true, true);
        ChiudiGruppoXml(u"ScontoMaggiorazione"_s);
    }

    // The total written is the invoice total minus the total of gift goods.
    if (mbEstraiTotDoc)
        ScriviCampoXml(importo(Variant(piede.odTotFattura - piede.odTotOmaggi)),
                       u"ImportoTotaleDocumento"_s, 1, QString(), 15, 4, true, true);
}
