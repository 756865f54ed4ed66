#pragma once

// What the destination window's source files share to build and connect its controls.

#include "runtime/VbError.h"

#include <QAbstractButton>

namespace scelta_stampa {

/// Connects a button's click to a handler, errors stopping at the boundary.
template <typename F> void alClic(QAbstractButton *b, const char *nome, F &&gestore)
{
    QObject::connect(b, &QAbstractButton::clicked, b,
                     [nome, gestore] { vb::guarded(nome, gestore); });
}

} // namespace scelta_stampa
