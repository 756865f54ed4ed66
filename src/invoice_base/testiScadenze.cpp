/*
 * Fills the text templates of due dates. ComponiTestoScadenza replaces each placeholder with the
 * formatted date, amount, charge or net amount. It then keeps or drops the stretches that depend
 * on charges through TogliTrattiMarcati, which runs ElaboraTratti's loop.
 */
#include "invoice_base/testiScadenze.h"

#include "runtime/VbFormat.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString sostituisci(const QString &testo, const QString &segnaposto, const QString &valore)
{
    return UtilGenerali::istanza().SostituisciTesti(
        {Variant(qint16(1)), testo, segnaposto, valore, Variant(qint32(1))});
}

} // namespace

QString ElaboraTratti(QString testo, const QString &apertura, const QString &chiusura, bool pbTieni)
{
    for (;;) {
        const qsizetype inizio = testo.indexOf(apertura, 0, Qt::CaseInsensitive);
        if (inizio < 0)
            return testo;
        // The closing marker is the first of the whole text, not the first after the opening
        // one: nested and unbalanced stretches keep the results the templates were written for.
        const qsizetype fine = testo.indexOf(chiusura, 0, Qt::CaseInsensitive);
        if (fine < inizio)
            return testo;
        // The kept text starts just after the opening marker. When the closing marker touches or
        // overlaps the opening one, there is nothing to keep.
        const qsizetype dentro = inizio + apertura.size();
        const QString contenuto =
            pbTieni && fine > dentro ? testo.mid(dentro, fine - dentro) : QString();
        // The replaced span runs from the opening marker to the end of the closing one. For
        // example, "a§X§b§/X§c" with markers "§X§" and "§/X§" gives "abc" when the text is kept
        // and "ac" when it is dropped; the loop then looks for the next pair.
        testo.replace(inizio, fine + chiusura.size() - inizio, contenuto);
    }
}

QString ComponiTestoScadenza(const QString &modello, const DatiTestoScadenza &dati)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto formattato = [&](double importo) {
        return u.FormattaValore(Variant(importo), dati.formato);
    };
    // Without charges, §ScTrat§ becomes empty but §ScTrat0§ becomes "0".
    const QString spesa = dati.conSpese ? formattato(dati.spesa) : QString();
    const QString spesaOZero = dati.conSpese ? spesa : u"0"_s;
    // The net is the amount less the charge: an amount of 100 with a charge of 2 gives 98 in the
    // currency mask, while without charges it is the whole 100.
    const QString netto = formattato(dati.conSpese ? dati.importo - dati.spesa : dati.importo);

    QString testo = modello;
    testo = sostituisci(testo, u"§Data§"_s, vb::Format(dati.data, u"dd/mm/yyyy"_s));
    testo = sostituisci(testo, u"§DataRid§"_s, vb::Format(dati.data, u"dd/mm/yy"_s));
    testo = sostituisci(testo, u"§ImpScad§"_s, formattato(dati.importo));
    testo = sostituisci(testo, u"§Simb§"_s, dati.simbolo);
    testo = sostituisci(testo, u"§ScTrat§"_s, spesa);
    testo = sostituisci(testo, u"§ScTrat0§"_s, spesaOZero);
    testo = sostituisci(testo, u"§ScNoTr§"_s, netto);
    // The markers of the stretch to keep are removed first, on their own, so their text stays.
    // TogliTrattiMarcati then finds only the opposite pair, whose stretches go whole.
    if (dati.conSpese) {
        testo = sostituisci(testo, u"§TrI§"_s, QString());
        testo = sostituisci(testo, u"§TrF§"_s, QString());
        return TogliTrattiMarcati(testo, u"§TrN§"_s, u"§TrO§"_s);
    }
    testo = sostituisci(testo, u"§TrN§"_s, QString());
    testo = sostituisci(testo, u"§TrO§"_s, QString());
    return TogliTrattiMarcati(testo, u"§TrI§"_s, u"§TrF§"_s);
}
