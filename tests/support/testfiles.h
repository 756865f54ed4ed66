#pragma once

#include <QByteArray>
#include <QString>

namespace sc_test {

/// The bytes of a file; empty when it cannot be read.
QByteArray readBytes(const QString &path);
/// Writes bytes to a file, replacing it; false on failure.
bool writeBytes(const QString &path, const QByteArray &bytes);
/// Copies a file of tests/data (relative name) into a folder; returns the copy's path.
QString copyTestData(const QString &relativeName, const QString &folder);

} // namespace sc_test
