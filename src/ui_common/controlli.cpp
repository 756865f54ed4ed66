#include "ui_common/controlli.h"

#include "runtime/VbError.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace controlli {

namespace {
constexpr char ProprietaIndice[] = "Index";
constexpr long ErrElementoMatrice = 340;
} // namespace

QList<QWidget *> elenco(const QWidget *frm)
{
    QList<QWidget *> risultato;
    if (!frm)
        return risultato;
    const QList<QWidget *> figli = frm->findChildren<QWidget *>();
    for (QWidget *w : figli) {
        const QString nome = w->objectName();
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_")) || w->isWindow())
            continue;
        if (w->window() != frm)
            continue;
        risultato << w;
    }
    return risultato;
}

bool haNome(const QWidget *controllo, const QString &nome)
{
    return controllo && controllo->objectName().compare(nome, Qt::CaseInsensitive) == 0;
}

void impostaIndice(QWidget *controllo, const QString &nome, int numero)
{
    controllo->setObjectName(nome);
    controllo->setProperty(ProprietaIndice, numero);
}

int indice(const QWidget *controllo)
{
    const QVariant valore = controllo ? controllo->property(ProprietaIndice) : QVariant();
    return valore.isValid() ? valore.toInt() : -1;
}

QWidget *membro(const QWidget *frm, const QString &nome, int numero)
{
    for (QWidget *w : elenco(frm)) {
        if (haNome(w, nome) && indice(w) == numero)
            return w;
    }
    return nullptr;
}

QWidget *elemento(const QWidget *frm, const QString &nome, int numero)
{
    QWidget *controllo = membro(frm, nome, numero);
    if (!controllo) {
        vb::raise(ErrElementoMatrice, nome,
                  u"L'elemento %1 della matrice di controlli non esiste"_s.arg(numero));
    }
    return controllo;
}

QWidget *finestraAttiva()
{
    if (QWidget *attiva = QApplication::activeWindow())
        return attiva;
    if (QWidget *focus = QApplication::focusWidget())
        return focus->window();
    return nullptr;
}

QWidget *controlloAttivo()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    QWidget *finestra = finestraAttiva();
    return finestra ? finestra->focusWidget() : nullptr;
}

} // namespace controlli
