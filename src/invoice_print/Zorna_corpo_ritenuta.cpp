/*
 * Builds the withholding-tax description by filling the placeholders of a template text with the
 * withholding percentage, the share of the taxable amount it applies to, the withheld amount and
 * the taxable total, each formatted through UtilGenerali and trimmed.
 */
#include "common/iva.h"
#include "invoice_print/Zorna.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

// The withholding description is shared with the header's withholding group; this file goes
// when that group brings its own copy of the procedure.

QString Zorna::CompRitAccDescr(const QString &psRitAccDescr, double pdPercRit, double pdPercSuImpon,
                               double pdRitAcc, double pdTotImpRitAcc) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto sostituisci = [&](const QString &testo, const QString &segnaposto,
                                 const QString &valore) {
        return u.SostituisciTesti(
            {Variant(qint16(1)), testo, segnaposto, valore, Variant(qint16(1))});
    };
    const auto numero = [&](double valore, int decimali, const QString &cifra) {
        return u
            .CreaFormato(Variant(valore), decimali, cifra, false, u"#,##0"_s, false, QString(),
                         u"^"_s)
            .trimmed();
    };
    // Formatted once because two placeholders use it.
    const QString su = numero(pdPercSuImpon, 3, u"#"_s);
    QString t = sostituisci(psRitAccDescr, u"§PercRit§"_s, numero(pdPercRit, 3, u"#"_s));
    t = sostituisci(t, u"§PercSuImpon§"_s, su);
    // When the share equals 100 the phrase is empty. Any other share, such as 50, gives the phrase
    // with that formatted number inside it.
    t = sostituisci(t, u"§SuPercTesto§"_s,
                    ConfrontaValori(Variant(pdPercSuImpon), Variant(100), -8) == 0
                        ? QString()
                        : u"sul "_s + su + u"% dell'imponibile"_s);
    // Amounts take NumDecMoneta decimals with "0" digits, while the percentages take up to three
    // "#" digits.
    t = sostituisci(t, u"§RitAcc§"_s, numero(pdRitAcc, NumDecMoneta, u"0"_s));
    return sostituisci(t, u"§TotImpon§"_s, numero(pdTotImpRitAcc, NumDecMoneta, u"0"_s));
}
