#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace ini {

/// Decodes Windows-1252 text. Every byte maps to one character (the five bytes the code page
/// leaves undefined map to U+0081, U+008D, U+008F, U+0090, U+009D), so encoding the result
/// gives the same bytes back.
QString decodeWindows1252(QByteArrayView bytes);

/// Encodes text as Windows-1252; nothing when a character has no Windows-1252 byte.
std::optional<QByteArray> encodeWindows1252(QStringView text);

} // namespace ini
