/*
 * Parses, checks, splits and joins discount chains such as "10+5-2". It also applies percentages
 * to amounts, in both directions. percorriCatena splits a chain into signed steps, and both the
 * total calculation and the split into a list use it. ControllaStringaSconti guards both of them,
 * and the amount helpers share one rounding routine.
 */
#include "common/sconti.h"

#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/util/UtilGenerali.h"

namespace {

UtilGenerali &util()
{
    return UtilGenerali::istanza();
}

bool segno(QChar c)
{
    return c == u'+' || c == u'-';
}

// The decimals are passed negated, as in the other quantity roundings of the program.
double arrotondaA(double valore, int decimali)
{
    return util().Arrotonda(Variant(valore), QStringLiteral("A"), 1, -decimali).toDouble();
}

// Walks the chain step by step: a sign, or the last character, closes the step read so far
// (a closing digit first joins it), which is handed to passo as a number; the sign then opens
// the next step. A sign at the very end therefore opens a step that is never applied.
template <typename F> void percorriCatena(const QString &catena, F &&passo)
{
    QString testo;
    for (qsizetype i = 0; i < catena.size(); ++i) {
        const QChar c = catena.at(i);
        const bool ultimo = i == catena.size() - 1;
        if (segno(c) || ultimo) {
            if (ultimo && c >= u'0' && c <= u'9')
                testo += c;
            // An empty step (a chain that starts with a sign) reads as 0.
            passo(util().TestoInDoppio(Variant(testo), false), ultimo);
            testo.clear();
        }
        testo += c;
    }
}

} // namespace

bool ControllaStringaSconti(const QString &psSconti)
{
    // Spaces are removed first, so a chain such as "10+ -5" is still caught as a double sign.
    const QString senzaSpazi = util().SostituisciTesti(
        {Variant(psSconti), Variant(QStringLiteral(" ")), Variant(QString())});
    for (const char16_t *coppia : {u"-+", u"+-", u"--", u"++"}) {
        if (senzaSpazi.contains(QStringView(coppia)))
            return false;
    }
    // Comma and space pass this check, so decimal commas such as "2,5" are accepted.
    const QStringView ammessi = u"1234567890+- ,";
    for (const QChar c : senzaSpazi) {
        if (!ammessi.contains(c))
            return false;
    }
    return true;
}

double CalcolaScontoTotale(const QString &psSconti, bool *pbErrore, double pdInizio,
                           qint16 piDecimali)
{
    if (pbErrore)
        *pbErrore = false;
    // A blank chain is not an error: the start value comes back unchanged.
    if (vb::Trim(psSconti).isEmpty())
        return pdInizio;
    if (!ControllaStringaSconti(psSconti)) {
        if (pbErrore)
            *pbErrore = true;
        return pdInizio;
    }
    try {
        double totale = pdInizio;
        percorriCatena(psSconti, [&totale](double sconto, bool) {
            // Discounts compound: "10+5" from 0 gives 10 after the first step, then 100 -
            // 90*95/100 = 14.5.
            totale = 100 - (100 - totale) * (100 - sconto) / 100;
        });
        // -999 leaves the total unrounded.
        if (piDecimali != -999)
            totale = arrotondaA(totale, piDecimali);
        return totale;
    } catch (const VbError &) {
        if (pbErrore)
            *pbErrore = true;
        return pdInizio;
    }
}

qint16 ScomponiSconti(const QString &psSconti, QList<Variant> &pvSconti)
{
    const QString catena = vb::Trim(psSconti);
    if (catena.isEmpty())
        return 0;
    if (!ControllaStringaSconti(psSconti))
        return -1;
    // Index 0 is left unused, so step n is stored at index n.
    pvSconti = QList<Variant>(2);
    qint16 passi = 1;
    try {
        percorriCatena(catena, [&](double sconto, bool ultimo) {
            // Example: "10+5" stores 10 at index 1, grows the list, then stores 5 at index 2 and
            // returns 2.
            pvSconti[passi] = Variant(sconto);
            if (!ultimo) {
                ++passi;
                pvSconti.resize(passi + 1);
            }
        });
    } catch (const VbError &) {
        return -1;
    }
    return passi;
}

QString ComponiSconti(const QList<Variant> &pvSconti)
{
    QString catena;
    for (const Variant &elemento : pvSconti) {
        const QString testo = vb::Trim(elemento.toText());
        // Zero and empty steps are dropped; a step without a leading sign is joined with "+", so
        // "10", "-5" and "3" give "10-5+3".
        if (testo.isEmpty() || testo == u"0")
            continue;
        if (segno(testo.at(0)) || catena.isEmpty())
            catena += testo;
        else
            catena += u'+' + testo;
    }
    return catena;
}

double ImportoScontato(const Variant &pvImporto, double pdPerc, qint16 piDecimali, bool pbArrotonda)
{
    const double importo = pvImporto.toDouble();
    const double scontato = importo - (importo * pdPerc) / 100;
    // Example: 200 at 15% gives 170; without rounding it is kept to 8 decimals.
    return arrotondaA(scontato, pbArrotonda ? piDecimali : 8);
}

double ImportoDaScontato(const Variant &pvImporto, double pdPerc, qint16 piDecimali,
                         bool pbArrotonda)
{
    const double importo = pvImporto.toDouble();
    // At 100% the inverse would divide by zero, so the amount itself is returned.
    if (pdPerc == 100)
        return pbArrotonda ? arrotondaA(importo, piDecimali) : importo;
    // The inverse of ImportoScontato: 170 at 15% gives 170/85*100 = 200.
    return arrotondaA(importo / (100 - pdPerc) * 100, pbArrotonda ? piDecimali : 8);
}

double ImportoScontatoArr(const Variant &pvImporto, double pdPerc, bool pbArrotonda,
                          qint16 piDecimali)
{
    return ImportoScontato(pvImporto, pdPerc, piDecimali, pbArrotonda);
}

double ImportoDaScontatoArr(const Variant &pvImporto, double pdPerc, bool pbArrotonda,
                            qint16 piDecimali)
{
    return ImportoDaScontato(pvImporto, pdPerc, piDecimali, pbArrotonda);
}

double TotaleRigaScontato(const Variant &pvPrezzo, const Variant &pvQuantita, double pdPerc,
                          bool pbArrotonda, qint16 piDecimali)
{
    // The unit price is discounted and rounded before it is multiplied, so the rounding is done
    // per unit and not on the line total.
    return ImportoScontatoArr(pvPrezzo, pdPerc, pbArrotonda, piDecimali) * pvQuantita.toDouble();
}

double PrezzoDaTotaleScontato(const Variant &pvTotale, const Variant &pvQuantita, double pdPerc,
                              bool pbArrotonda, qint16 piDecimali)
{
    const double quantita = pvQuantita.toDouble();
    // A zero quantity raises an error before any division takes place.
    if (quantita == 0)
        vb::raise(vb::ErrDivisionePerZero, QStringLiteral("PrezzoDaTotaleScontato"));
    return ImportoDaScontatoArr(pvTotale.toDouble() / quantita, pdPerc, pbArrotonda, piDecimali);
}
