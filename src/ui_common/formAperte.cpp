#include "ui_common/formAperte.h"

#include "ui_common/RegistroForm.h"

#include <QWidget>

bool CercaFormAperta(const QString &psNomeForm)
{
    const QString cercato = psNomeForm.toUpper();
    const QList<QWidget *> finestre = Forms().finestre();
    for (const QWidget *finestra : finestre) {
        if (finestra->objectName().toUpper() == cercato)
            return true;
    }
    return false;
}

int IndiceFormAperta(const QString &psNomeForm, const std::optional<QString> &pvCaption)
{
    const QList<QWidget *> finestre = Forms().finestre();
    for (int i = 0; i < finestre.size(); ++i) {
        const QWidget *finestra = finestre.at(i);
        if (finestra->objectName().compare(psNomeForm, Qt::CaseInsensitive) != 0)
            continue;
        if (pvCaption && !finestra->windowTitle().contains(*pvCaption, Qt::CaseInsensitive))
            continue;
        return i;
    }
    return -1;
}
