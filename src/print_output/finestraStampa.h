#pragma once

#include "ui_common/FormContratto.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QVariantList>

// What the print windows share: their set-up on loading and their one program-wide instance,
// kept weakly in a reference of its own.

/// The set-up of a print window's load: its caption, the shared window set-up (key preview, no
/// loading notice) and the scale of the key "StaVid", with the controls of pvEccezioni kept as
/// RidimensionaForm describes.
void ImpostaFinestraStampa(FormContratto *frm, const QString &caption,
                           const QVariantList &pvEccezioni = QVariantList());

/// The window there is: nullptr when none, or when it is being destroyed.
template <class T> T *IstanzaViva(const QPointer<T> &riferimento)
{
    return static_cast<T *>(FinestraViva(riferimento.data()));
}

/// The window there is, else a new one (not loaded). A top-level window has no parent to delete
/// it: the application does, as it quits.
template <class T> T &IstanzaCreata(QPointer<T> &riferimento)
{
    if (T *finestra = IstanzaViva(riferimento))
        return *finestra;
    auto *finestra = new T();
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, finestra,
                         [finestra] { delete finestra; });
    riferimento = finestra;
    return *finestra;
}
