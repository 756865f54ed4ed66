/*
 * Writes one DatiRiepilogo block per VAT entry of the footer calculator, then closes
 * DatiBeniServizi. Each block takes the rate, nature, accessory expenses net of the pension-fund
 * contribution collected in DatiGeneraliDocXml, and any rounding difference. It also writes the
 * taxable amount, tax, chargeability and normative reference.
 */
#include "common/iva.h"
#include "core/StatoProgramma.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

void ScaFat::RiepilogoDocXml(const QString &psEsigibilita)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const bool ivati = uguale(valoreSelezione(u"PrezziIvati"_s).toText(), u"S"_s);
    const auto nullo = [](const Currency &c) {
        return ConfrontaValori(Variant(c), Variant(0), -8) == 0;
    };

    for (const scIva &voce : mgCalcPiede().ogIve.ocCollIva) {
        const QString desc = u"DatiRiepilogo "_s + voce.osIva;
        const bool aliquotaZero = nullo(voce.odAliquota);
        ApriGruppoXml(u"DatiRiepilogo"_s);
        ScriviCampoXml(NumeroPA(Variant(voce.odAliquota), 2), u"AliquotaIVA"_s, 1, desc, 6, 4, true,
                       true);
        QString natura, rifNorma, codAsso;
        DecTabiva(voce.osIva, natura, rifNorma, codAsso);
        if (aliquotaZero)
            ScriviCampoXml(natura, u"Natura"_s, 1, QString(), 4, 0, true);

        // The pension-fund contribution for this code is already written in
        // DatiCassaPrevidenziale, so it is taken out of the accessory expenses.
        Currency cassa;
        for (qsizetype i = 0; i < msIvaCassaPrev.size(); ++i) {
            if (uguale(msIvaCassaPrev[i], voce.osIva)) {
                cassa = muImpCassaPrev.value(i);
                break;
            }
        }
        ScriviCampoXml(NumeroPA(Variant(voce.odSValSpese + voce.odSpeseAccRiga - cassa), 2, true),
                       u"SpeseAccessorie"_s, 0, desc, 0, 0, true, true);

        const Currency scontiPag = voce.odScoPagam + voce.odScoPagamSpese;
        // The row total minus payment discounts; with VAT-included prices the discounts are first
        // stripped of VAT. A gap from the taxable amount is written as Arrotondamento: for
        // example, taxable 100.00 against 99.99 gives 0.01.
        const double righe = ivati ? voce.odValIvScorp.toDouble()
                                         - ScorporaIva(Variant(scontiPag), Variant(voce.odAliquota),
                                                       Programma().DecimaliEuro)
                                   : (voce.odValIvScorp - scontiPag).toDouble();
        if (ConfrontaValori(Variant(righe), Variant(voce.odImpon), -8) != 0)
            ScriviCampoXml(NumeroPA(Variant(voce.odImpon - Currency::fromDouble(righe)), 2, true),
                           u"Arrotondamento"_s, 0, desc, 0, 0, true, true);
        ScriviCampoXml(NumeroPA(Variant(voce.odImpon), 2), u"ImponibileImporto"_s, 1, desc, 15, 4,
                       true, true);
        ScriviCampoXml(NumeroPA(Variant(voce.odImpos), 2), u"Imposta"_s, 1, desc, 15, 4, true,
                       true);

        // Split payment gives S, except for a zero-tax entry whose code is not forced to split;
        // that entry keeps the chargeability passed in.
        const bool split = mbSplitPayment && !(nullo(voce.odImpos) && !IvaForzaSplit(voce.osIva));
        ScriviCampoXml(split ? u"S"_s : psEsigibilita, u"EsigibilitaIVA"_s, 0, desc, 0, 0, true);
        // A non-zero rate takes the suspended-VAT message when one is set; otherwise the table's
        // reference is used. The reference is flagged 1 only for a zero rate.
        const QString riferimento =
            !aliquotaZero && !u.Vuoto(Variant(msMessIvaSosp), TipoValore::Testo) ? msMessIvaSosp
                                                                                 : rifNorma;
        ScriviCampoXml(riferimento, u"RiferimentoNormativo"_s, aliquotaZero ? 1 : 0, desc, 100, 0,
                       true);
        ChiudiGruppoXml(u"DatiRiepilogo"_s);
    }
    ChiudiGruppoXml(u"DatiBeniServizi"_s);
}
