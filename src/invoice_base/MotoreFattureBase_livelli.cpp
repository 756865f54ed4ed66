/*
 * Adds size levels to an article's code and to its description. CodiceConLivelli joins the code
 * and the levels with the separator, so "ART", "L" and "XL" with "-" give "ART-L-XL". With no
 * first level, the code is returned alone. ConDescLivelli appends the descriptions given by the
 * callback only when size handling is "S", level printing is not turned off and no note
 * description is given.
 */
#include "common/progressivi.h"
#include "invoice_base/MotoreFattureBase.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

QString MotoreFattureBase::CodiceConLivelli(const QString &psCodice, const QString &psLivello1,
                                            const QString &psLivello2, QChar psSep)
{
    if (psLivello1.isEmpty())
        return psCodice;
    QString codice = psCodice + psSep + psLivello1;
    const QString livello2 = TogliMarcaNullo(psLivello2);
    if (!livello2.isEmpty())
        codice += psSep + livello2;
    return codice;
}

QString MotoreFattureBase::ConDescLivelli(const QString &psTesto, const QString &psNoStampaLivelli,
                                          const QString &psDescLivNotaSot,
                                          const QString &psLivello1, const QString &psLivello2,
                                          const std::function<QString(int)> &descLiv) const
{
    if (!uguale(msGesTaglie, u"S") || uguale(psNoStampaLivelli, u"S")
        || !UtilGenerali::istanza().Vuoto(Variant(psDescLivNotaSot), TipoValore::Testo))
        return psTesto;
    QString testo = psTesto;
    if (!psLivello1.isEmpty())
        testo += u'-' + descLiv(1);
    if (!psLivello2.isEmpty())
        testo += u'-' + descLiv(2);
    return testo;
}
