#pragma once

#include "suite/messages/messaggiErrore.h"

#include <QString>

#include <optional>

/// Has the menu show an error: psPrima & "Errore(" & number & "): " & description & psDopo,
/// sent as the command "MsgBox" to "Tutti". A description not given is the error's source, or
/// its message when the source is empty; a number not given is the error's number. Then the
/// connection window is closed and destroyed (errors ignored). Errors of the menu client rise.
void SegnalaErroreMenu(const std::optional<QString> &pvDescrizione = std::nullopt,
                       const std::optional<QString> &pvNumero = std::nullopt,
                       const QString &psPrima = QString(), const QString &psDopo = QString(),
                       const ErroreCorrente &corrente = ErroreCorrente::attuale());

/// Closes and destroys the connection window "frmConn" when it is loaded; errors are ignored.
void ChiudiFormConnessione();
