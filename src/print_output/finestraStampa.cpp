#include "print_output/finestraStampa.h"

#include "ui_common/impostaForm.h"
#include "ui_common/ridimensiona.h"

using namespace Qt::StringLiterals;

void ImpostaFinestraStampa(FormContratto *frm, const QString &caption,
                           const QVariantList &pvEccezioni)
{
    frm->setWindowTitle(caption);
    ImpostaForm(frm, false, false, false, false, false, false, false, true, false);
    frm->osRisVidKey = u"StaVid"_s;
    double fattore = -2;
    RidimensionaForm(frm, false, fattore, pvEccezioni);
}
