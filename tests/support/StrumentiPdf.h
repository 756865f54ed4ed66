#pragma once

#include <QByteArray>
#include <QString>

/// The text of a PDF as `pdftotext -layout` lays it out, and its page count from `pdfinfo`
/// (-1 when the tool fails).
QString TestoPdf(const QString &file);
QString TestoPdf(const QByteArray &documento);
int PaginePdf(const QString &file);
int PaginePdf(const QByteArray &documento);
