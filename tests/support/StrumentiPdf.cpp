#include "support/StrumentiPdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString TestoPdf(const QString &file)
{
    return esegui(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
}

namespace {

template <typename F> auto suFile(const QByteArray &documento, F &&f) -> decltype(f(QString()))
{
    QTemporaryFile file;
    if (!file.open() || file.write(documento) != documento.size() || !file.flush())
        return {};
    return f(file.fileName());
}

} // namespace

QString TestoPdf(const QByteArray &documento)
{
    return suFile(documento, [](const QString &f) { return TestoPdf(f); });
}

int PaginePdf(const QByteArray &documento)
{
    return suFile(documento, [](const QString &f) { return PaginePdf(f); });
}

int PaginePdf(const QString &file)
{
    static const QRegularExpression pagine(u"^Pages:\\s+(\\d+)"_s,
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pagine.match(esegui(u"pdfinfo"_s, {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
