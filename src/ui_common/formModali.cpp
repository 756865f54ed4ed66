#include "ui_common/formModali.h"

#include "runtime/VbError.h"
#include "ui_common/FormContratto.h"
#include "ui_common/RegistroForm.h"
#include "ui_common/UtilFinestre.h"

#include <QPointer>

void MostraFormModale(QWidget *&frm)
{
    try {
        QPointer<FormContratto> finestra = qobject_cast<FormContratto *>(frm);
        if (finestra == nullptr) {
            MostraModale(frm);
            return;
        }
        finestra->Carica();
        do {
            finestra->oiNoHelp = 1;
            MostraModale(finestra);
            if (finestra == nullptr)
                return;
        } while (finestra->oiNoHelp >= 2);
        finestra->oiNoHelp = 0;
    } catch (const VbError &) {
        // As the shared routine does, a window that cannot be shown is left as it is.
    }
}

void NascondiFormModali()
{
    const QList<QWidget *> finestre = Forms().finestre();
    for (auto it = finestre.crbegin(); it != finestre.crend(); ++it) {
        auto *finestra = qobject_cast<FormContratto *>(*it);
        if (finestra == nullptr || finestra->oiNoHelp <= 0 || !finestra->isVisible())
            continue;
        finestra->oiNoHelp = 2;
        finestra->hide();
    }
}
