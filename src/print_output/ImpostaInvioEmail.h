#pragma once

#include <QString>

/// The error raised when the data needed to send a print by e-mail are missing.
constexpr long ErrDatiEmailMancanti = -123;

/// Prepares the e-mail sending of the current print job (Programma().LavoroCorrente): nothing
/// when its options' "EmailInvia" is not true. Otherwise checks the login, password and server
/// settings and that a recipient exists (the setting "EmailTo", the options' "EmailToTemp" or
/// psEmailTo), then writes into the options "EmailTo" (only when psEmailTo is empty: the
/// options' "EmailToTemp", else the setting), the subject and text with their "§" placeholders
/// filled, and the other sending values (server, login, password, flags...); "EmailCentro", the
/// sender's display name, is the company's name (menu value "DescAzie") when its setting is
/// empty. Every value is
/// composed before the first is written, so a failure leaves the options as they were.
/// Errors: -123 with what is missing (the password only as "Sì" or "No"), 91 without a current
/// job or options, and those of the menu client and of the menu database.
void ImpostaInvioEmail(const QString &psEmailTo);
