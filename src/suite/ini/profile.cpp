#include "suite/ini/profile.h"

#include "suite/ini/IniFile.h"
#include "suite/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace ini {

namespace {

IniFile readable(const QString &file)
{
    IniFile doc = IniFile::load(file);
    if (doc.status() == IniFile::Status::Unreadable)
        qCWarning(lcSuite) << "INI file not readable:" << file << doc.errorString();
    return doc;
}

bool fail(const QString &file, const QString &reason, QString *error)
{
    qCWarning(lcSuite) << "INI file not written:" << file << reason;
    if (error)
        *error = reason;
    return false;
}

// Loads a file for a change; an existing file that cannot be read is never replaced.
std::optional<IniFile> loadForChange(const QString &file, QString *error)
{
    IniFile doc = IniFile::load(file);
    if (doc.status() == IniFile::Status::Unreadable) {
        fail(file,
             QStringLiteral("Impossibile leggere il file %1: %2").arg(file, doc.errorString()),
             error);
        return std::nullopt;
    }
    return doc;
}

bool saveIfModified(IniFile &doc, const QString &file, QString *error)
{
    if (!doc.isModified() && doc.status() == IniFile::Status::Read)
        return true;
    if (!doc.save(file)) {
        return fail(
            file,
            QStringLiteral("Impossibile scrivere il file %1: %2").arg(file, doc.errorString()),
            error);
    }
    return true;
}

QString stripQuotes(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

std::optional<QString> readValue(const QString &file, QStringView section, QStringView key)
{
    const std::optional<QString> raw = readable(file).rawValue(section, key);
    if (!raw)
        return std::nullopt;
    return stripQuotes(*raw);
}

QString readString(const QString &file, QStringView section, QStringView key,
                   const QString &defaultValue)
{
    if (std::optional<QString> value = readValue(file, section, key))
        return *value;
    qsizetype end = defaultValue.size();
    while (end > 0 && defaultValue.at(end - 1) == u' ')
        --end;
    return defaultValue.left(end);
}

int readInt(const QString &file, QStringView section, QStringView key, int defaultValue)
{
    const std::optional<QString> value = readValue(file, section, key);
    if (!value)
        return defaultValue;
    qsizetype i = 0;
    const bool negative = value->startsWith(u'-');
    if (negative || value->startsWith(u'+'))
        i = 1;
    const qsizetype firstDigit = i;
    qint64 number = 0;
    while (i < value->size() && value->at(i).isDigit() && value->at(i).unicode() < 0x80) {
        number = std::min<qint64>(number * 10 + (value->at(i).unicode() - u'0'),
                                  qint64(std::numeric_limits<int>::max()) + 1);
        ++i;
    }
    if (i == firstDigit)
        return defaultValue;
    number = negative ? -number : std::min<qint64>(number, std::numeric_limits<int>::max());
    return static_cast<int>(number);
}

QStringList sectionNames(const QString &file)
{
    return readable(file).sectionNames();
}

QStringList keyNames(const QString &file, QStringView section)
{
    return readable(file).keyNames(section);
}

bool writeString(const QString &file, QStringView section, QStringView key, QStringView value,
                 QString *error)
{
    std::optional<IniFile> doc = loadForChange(file, error);
    if (!doc)
        return false;
    if (!doc->setValue(section, key, value))
        return fail(file, doc->errorString(), error);
    return saveIfModified(*doc, file, error);
}

bool deleteKey(const QString &file, QStringView section, QStringView key, QString *error)
{
    std::optional<IniFile> doc = loadForChange(file, error);
    if (!doc)
        return false;
    if (!doc->removeKey(section, key))
        return true;
    return saveIfModified(*doc, file, error);
}

bool deleteSection(const QString &file, QStringView section, QString *error)
{
    std::optional<IniFile> doc = loadForChange(file, error);
    if (!doc)
        return false;
    if (!doc->removeSection(section))
        return true;
    return saveIfModified(*doc, file, error);
}

QString winIniPath()
{
    const QString overridden = qEnvironmentVariable("SC_WIN_INI");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/stampafatture/win.ini");
}

QString readProfileString(QStringView section, QStringView key, const QString &defaultValue)
{
    return readString(winIniPath(), section, key, defaultValue);
}

QStringList profileKeyNames(QStringView section)
{
    return keyNames(winIniPath(), section);
}

bool writeProfileString(QStringView section, QStringView key, QStringView value, QString *error)
{
    const QString path = winIniPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(path, QStringLiteral("Impossibile creare la cartella %1").arg(folder), error);
    return writeString(path, section, key, value, error);
}

} // namespace ini
