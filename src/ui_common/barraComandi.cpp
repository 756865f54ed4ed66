/*
 * Looks up a window's command bar through a property of the window and its tool-bar buttons by
 * key, and runs a button's command through the window's invokable ButtonComando. The private
 * lookup finds the named tool bar among the window's children and matches an action by objectName,
 * ignoring letter case; the enabled and visible queries read that action and answer false when it
 * is absent.
 */
#include "ui_common/barraComandi.h"

#include "runtime/VbError.h"

#include <QAction>
#include <QMetaObject>
#include <QToolBar>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace barreComandi {

namespace {

// Gives nullptr when the window has no tool bar of that name or the key is empty; otherwise the
// first action whose name matches.
QAction *pulsante(QWidget *frm, const char *barraStrumenti, const QString &chiave)
{
    const auto *barra = frm->findChild<QToolBar *>(QString::fromLatin1(barraStrumenti));
    if (!barra || chiave.isEmpty())
        return nullptr;
    for (QAction *azione : barra->actions()) {
        if (azione->objectName().compare(chiave, Qt::CaseInsensitive) == 0)
            return azione;
    }
    return nullptr;
}

} // namespace

BarraComandi *barra(QWidget *frm, const char *nome)
{
    if (!frm)
        return nullptr;
    // A property that holds no QObject, or one that does not implement BarraComandi, gives
    // nullptr.
    return dynamic_cast<BarraComandi *>(frm->property(nome).value<QObject *>());
}

bool abilitato(QWidget *frm, const char *barraStrumenti, const QString &chiave)
{
    const QAction *azione = pulsante(frm, barraStrumenti, chiave);
    return azione && azione->isEnabled();
}

bool visibile(QWidget *frm, const char *barraStrumenti, const QString &chiave)
{
    const QAction *azione = pulsante(frm, barraStrumenti, chiave);
    return azione && azione->isVisible();
}

void esegui(QWidget *frm, const QString &chiave)
{
    // DirectConnection runs ButtonComando at once on this thread; invokeMethod is false when the
    // window has no such method taking a QString.
    if (!QMetaObject::invokeMethod(frm, "ButtonComando", Qt::DirectConnection,
                                   Q_ARG(QString, chiave)))
        vb::raise(438, u"ButtonComando"_s, u"Proprietà o metodo non supportati dall'oggetto"_s);
}

} // namespace barreComandi
