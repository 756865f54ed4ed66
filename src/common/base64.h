#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

/// The bytes as Base64 text in the form the suite's XML component writes it: the standard
/// alphabet with "=" padding, a line feed after every 72 characters when more follow (none at
/// the end). No bytes give "".
QString Base64DaByte(const QByteArray &bytes);

/// The text of Base64DaByte as its bytes (every character is ASCII), followed by fine: the form
/// a file of the text is written in, made without a text in between.
QByteArray Base64InByte(const QByteArray &bytes, QByteArrayView fine = {});

/// The whole content of a file as Base64 text (see Base64DaByte); an empty file gives "".
/// The path may be a setting's Windows-style path. Errors: 53 when the file does not exist,
/// 75 when it cannot be read.
QString FileInBase64(const QString &psPercorso);
