/*
 * Builds two header texts of an invoice. One is the declaration-of-intent note, taken from the
 * selection, the customer's PianoConti fields, a menu message and the "Fatture" personal
 * parameters. The other is the split-payment or suspended-VAT message, which comes from those same
 * parameters.
 */
#include "core/ValoriMenu.h"
#include "invoice_base/MotoreFattureBase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool uguale(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// A text whose first and last characters are both the sign.
bool racchiuso(const QString &testo, QChar segno)
{
    return !testo.isEmpty() && testo.front() == segno && testo.back() == segno;
}

QString parametroFatture(const QString &chiave)
{
    return LeggiParPersonal(u"Fatture"_s, chiave, Variant(QString())).toText();
}

} // namespace

Variant MotoreFattureBase::valoreTestata(const QString &campo) const
{
    return recordsetLettura().Valore(msRsTestata, campo);
}

QString MotoreFattureBase::ComponiDichIntenti() const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    QString testo = valoreSelezione(u"ElePdcDicIntenti"_s).toText();
    // The selection's own text takes precedence. The customer's DicIntenti is consulted only when
    // the selection's text is empty.
    if (u.Vuoto(Variant(testo), TipoValore::Testo)) {
        testo = valoreTestata(u"PianoConti.DicIntenti"_s).toText();
        // A plain customer text is wrapped in the menu message and the DichIntentiDopo parameter.
        // An empty text, or one enclosed in "£" or "§", falls through to the template, which is
        // used only when NrPrgIntenti is not zero; otherwise that text stays as it is.
        if (!u.Vuoto(Variant(testo), TipoValore::Testo) && !racchiuso(testo, u'£')
            && !racchiuso(testo, u'§')) {
            testo = valoreMenu(u"Fat.MessDichIntenti"_s).toText() + u' ' + testo + u' '
                    + parametroFatture(u"DichIntentiDopo"_s);
        } else if (valoreTestata(u"PianoConti.NrPrgIntenti"_s).toDoubleOr0() != 0) {
            const auto campo = [&](const QString &nome, const QString &formato) {
                return Variant(u.FormattaValore(valoreTestata(nome), formato));
            };
            testo = u.SostituisciTesti(
                {Variant(qint16(1)), parametroFatture(u"DichIntentiTesto"_s), u"§NrRic§"_s,
                 campo(u"PianoConti.NrPrgIntenti"_s, u"####"_s), u"§DtRic§"_s,
                 campo(u"PianoConti.DataRicComIntenti"_s, u"dd/mm/yyyy"_s), u"§NrDich§"_s,
                 campo(u"PianoConti.NrDichIntenti"_s, u"####"_s), u"§DtDich§"_s,
                 campo(u"PianoConti.DataDichIntenti"_s, u"dd/mm/yyyy"_s)});
        }
    }
    // "NO" in any letter case means no note at all.
    return uguale(testo, u"NO"_s) ? QString() : testo;
}

QString MotoreFattureBase::MessaggioIvaSospesa(bool pbSplitPayment) const
{
    // Split payment takes precedence: its message is returned even when IvaSosp is also "S".
    if (pbSplitPayment)
        return parametroFatture(u"SplitPayment"_s);
    return uguale(valoreSelezione(u"IvaSosp"_s).toText(), u"S"_s)
               ? parametroFatture(u"MessIvaSosp"_s)
               : QString();
}
