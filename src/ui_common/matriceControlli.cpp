#include "ui_common/matriceControlli.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char ProprietaIndice[] = "Index";
}

void ImpostaIndiceControllo(QWidget *controllo, const QString &nome, int indice)
{
    controllo->setObjectName(nome);
    controllo->setProperty(ProprietaIndice, indice);
}

int IndiceControllo(const QObject *controllo)
{
    const QVariant indice = controllo->property(ProprietaIndice);
    return indice.isValid() ? indice.toInt() : -1;
}

QWidget *ElementoMatrice(const QWidget *finestra, const QString &nome, int indice)
{
    const QList<QWidget *> controlli = finestra->findChildren<QWidget *>(nome);
    for (QWidget *controllo : controlli) {
        if (IndiceControllo(controllo) == indice)
            return controllo;
    }
    return nullptr;
}
