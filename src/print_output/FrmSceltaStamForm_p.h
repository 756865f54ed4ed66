#pragma once

// What the destination window's source files share to build and connect its controls.

#include "runtime/VbError.h"
#include "ui_common/twips.h"

#include <QAbstractButton>
#include <QRectF>
#include <QWidget>

namespace scelta_stampa {

/// Places a control at a rectangle given in twips.
inline void posiziona(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(twipsToPixels(QRectF(left, top, width, height)));
}

/// Connects a button's click to a handler, errors stopping at the boundary.
template <typename F> void alClic(QAbstractButton *b, const char *nome, F &&gestore)
{
    QObject::connect(b, &QAbstractButton::clicked, b,
                     [nome, gestore] { vb::guarded(nome, gestore); });
}

} // namespace scelta_stampa
