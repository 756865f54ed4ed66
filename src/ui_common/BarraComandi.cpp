#include "ui_common/BarraComandi.h"

#include "runtime/VbError.h"
#include "ui_common/controlli.h"

#include <QAction>
#include <QMetaObject>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace barreComandi {

namespace {

QAction *pulsante(const QWidget *frm, const char *nomeBarra, const QString &chiave)
{
    const QToolBar *strumenti = barraStrumenti(frm, nomeBarra);
    if (!strumenti || chiave.isEmpty())
        return nullptr;
    for (QAction *azione : strumenti->actions()) {
        if (azione->objectName().compare(chiave, Qt::CaseInsensitive) == 0)
            return azione;
    }
    return nullptr;
}

} // namespace

BarraComandi *barra(const QWidget *frm, const char *nome)
{
    if (!frm)
        return nullptr;
    return frm->property(nome).value<BarraComandi *>();
}

QToolBar *barraStrumenti(const QWidget *frm, const char *nome)
{
    return qobject_cast<QToolBar *>(controlli::membro(frm, QString::fromLatin1(nome), -1));
}

bool abilitato(const QWidget *frm, const char *nomeBarra, const QString &chiave)
{
    const QAction *azione = pulsante(frm, nomeBarra, chiave);
    return azione && azione->isEnabled();
}

bool visibile(const QWidget *frm, const char *nomeBarra, const QString &chiave)
{
    const QAction *azione = pulsante(frm, nomeBarra, chiave);
    return azione && azione->isVisible();
}

void esegui(QWidget *frm, const QString &chiave)
{
    if (!QMetaObject::invokeMethod(frm, "ButtonComando", Qt::DirectConnection,
                                   Q_ARG(QString, chiave)))
        vb::raise(vb::ErrMembroNonSupportato, u"ButtonComando"_s);
}

} // namespace barreComandi
