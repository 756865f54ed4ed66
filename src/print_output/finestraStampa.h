#pragma once

#include "ui_common/FormContratto.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QVariantList>

// What the print windows share: their set-up on loading and their one program-wide instance,
// kept weakly.

/// The set-up of a print window's load: its caption, the shared window set-up (key preview, no
/// loading notice) and the scale of the key "StaVid", with the controls of pvEccezioni kept as
/// RidimensionaForm describes.
void ImpostaFinestraStampa(FormContratto *frm, const QString &caption,
                           const QVariantList &pvEccezioni = QVariantList());

/// The reference to the instance of window class T.
template <class T> QPointer<T> &RiferimentoIstanza()
{
    static QPointer<T> riferimento;
    return riferimento;
}

/// The window of class T there is: nullptr when none, or when it is being destroyed.
template <class T> T *IstanzaViva()
{
    return static_cast<T *>(FinestraViva(RiferimentoIstanza<T>().data()));
}

/// The window of class T there is, else a new one (not loaded). A top-level window has no
/// parent to delete it: the application does, as it quits.
template <class T> T &IstanzaCreata()
{
    if (T *finestra = IstanzaViva<T>())
        return *finestra;
    auto *finestra = new T();
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, finestra,
                         [finestra] { delete finestra; });
    RiferimentoIstanza<T>() = finestra;
    return *finestra;
}
