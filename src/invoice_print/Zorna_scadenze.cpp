/*
 * Writes the due-date fields of the document header. CalcolaTabScadenze fills the per-date
 * amounts, dates and stamp costs, which are read here by index from 1 to miScadNum. The dates are
 * then joined into one text and written with the stamp count and the date count.
 */
#include "invoice_base/testiScadenze.h"
#include "invoice_print/Zorna.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Value type codes passed to ScriviTesta.
constexpr int TipoIntero = 2, TipoTesto = 8;

} // namespace

void Zorna::ElabTestaScadenze()
{
    CalcolaTabScadenze(NumDecMoneta, mbSplitPayment);
    ScriviTesta(u"T_NumSpeseScad"_s, TipoIntero, Variant(miNumBolliScad));

    // The due dates on one line: a due date of amount 0 is left out but still counted.
    const bool conSpese = miNumBolliScad >= 1;
    QString elenco;
    for (qint16 n = 1; n <= miScadNum; ++n) {
        // value() gives 0 for an index with no entry, so that date is skipped like a zero amount.
        const double importo = mdScadImporto.value(n);
        if (importo == 0)
            continue;
        const DatiTestoScadenza dati{mtScadData.value(n, vb::DataVuota()),
                                     importo,
                                     conSpese ? mdBolliScad.value(n) : 0.0,
                                     conSpese,
                                     SimboloMoneta,
                                     FormatoMoneta};
        elenco += msSeparScad + ComponiTestoScadenza(msTestoScadTutte, dati);
    }
    // Every text was added with a leading separator. The first separator is cut off and the
    // introductory text put in front. With separator "; " and dates A and B, "; A; B" becomes
    // intro + "A; B".
    if (!elenco.isEmpty())
        elenco = msTestoScadTutteInt + elenco.mid(msSeparScad.size());

    // A negative miScadNum writes an empty text and a count of 0. A count of 0 also leaves the
    // text empty, because the loop does not run.
    const bool contate = miScadNum >= 0;
    ScriviTesta(u"T_ScadTutte"_s, TipoTesto, Variant(contate ? elenco : QString()));
    ScriviTesta(u"T_ScadNumero"_s, TipoIntero, Variant(contate ? miScadNum : qint16(0)));
}
