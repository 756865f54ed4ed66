/*
 * Writes the document-number header fields and sets the declaration-of-intent text, the
 * VAT-included-prices flag ("S" or "N") and the suspended-VAT message for the copy.
 */
#include "common/anni.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbDate.h"
#include "suite/util/CollVett.h"

using namespace Qt::Literals::StringLiterals;

void Zorna::ElabTestaDocumento()
{
    // The document number; a pre-print simulates the one the invoice will get.
    const QString chiavePreStampa = valoreSelezione(u"PreDoc"_s).toText().toUpper();
    const qint32 numDoc = valoreSelezione(u"NumDoc"_s).toLong();
    const auto componi = [&](qint32 numero) {
        return ComponiNumeroDocumento(msPreDoc, Variant(numero), true);
    };
    QString testoNumero;
    // A print type other than 0 or a number already assigned prints that number. Otherwise the
    // number is simulated from the numerators or from the last pre-print counter, and when neither
    // applies it stays empty.
    if (oiTipoSta != 0 || numDoc > 0) {
        testoNumero = componi(numDoc);
    } else if (suNumeratori()) {
        qint32 prossimo = 0;
        // The numerator gives the next invoice number for the print date's year; a result below 1
        // leaves the number empty, and any "/" in the composed text becomes "_".
        PrendeNumeroFattura(qint16(vb::Year(otDataStampa)), msPreDoc, prossimo, u"V"_s, false,
                            true);
        if (prossimo >= 1)
            testoNumero = componi(prossimo).replace(u'/', u'_');
    } else if (UltNumPreStampa().Esiste(chiavePreStampa)) {
        qint32 numero = UltNumPreStampa().LeggiLong(chiavePreStampa, true);
        // The counter is incremented and saved only on copy 1, so later copies of the same invoice
        // show the same number.
        if (miCopia == 1) {
            ++numero;
            UltNumPreStampa().ScriviLong(chiavePreStampa, true, numero);
        }
        testoNumero = componi(numero);
    }
    ScriviTesta(u"T_preDoc"_s, 8, msPreDoc);
    ScriviTesta(u"T_AutoFatCess"_s, 8, mbAutofattura ? u"S"_s : u"N"_s);
    ScriviTesta(u"T_NumDoc"_s, 8, testoNumero);

    TestoDichIntenti = ComponiDichIntenti();
    FlagPrezziIvati =
        valoreSelezione(u"PrezziIvati"_s).toText().compare(u"S"_s, Qt::CaseInsensitive) == 0
            ? u"S"_s
            : u"N"_s;
    MessaggioIva = MessaggioIvaSospesa(mbSplitPayment);
}
