/*
 * Maps the paths of the settings, which may be written the Windows way, to local paths, and joins
 * and splits paths. locale takes one of three cases. A drive letter becomes a lowercase folder
 * under radiceUnita(), and a UNC name goes under its "unc" folder; both have their rest cleaned by
 * restoPulito, so ".." cannot climb out. Any other path only has its separators turned to "/" and
 * is cleaned by QDir::cleanPath. cartella and nomeFile both split at ultimoSeparatore.
 */
#include "suite/util/Percorsi.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace percorsi {

namespace {

bool lettera(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool conUnita(const QString &p)
{
    return p.size() >= 2 && lettera(p[0]) && p[1] == u':';
}

bool unc(const QString &p)
{
    return p.startsWith(QLatin1String("\\\\"));
}

int ultimoSeparatore(const QString &p)
{
    // lastIndexOf gives -1 for a missing character, so the result is -1 only when the path has
    // neither separator; nomeFile then returns the whole text.
    return int(std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\')));
}

// The rest of a mapped path as "/a/b": separators made "/", "." dropped and ".." resolved
// without climbing above the folder it is mapped to.
QString restoPulito(const QString &resto)
{
    QStringList parti;
    for (const QString &parte : QString(resto).replace(u'\\', u'/').split(u'/')) {
        if (parte.isEmpty() || parte == QLatin1String("."))
            continue;
        if (parte == QLatin1String("..")) {
            if (!parti.isEmpty())
                parti.removeLast();
            continue;
        }
        parti.append(parte);
    }
    // Example: "\a\..\..\f" drops "a", ignores the second ".." because the list is already empty,
    // and keeps "f", giving "/f". A rest with no parts gives "", so "C:" maps to "<root>/c".
    return parti.isEmpty() ? QString() : u'/' + parti.join(u'/');
}

} // namespace

QString radiceUnita()
{
    QString radice = qEnvironmentVariable("SC_DRIVE_ROOT");
    if (radice.isEmpty())
        radice = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QLatin1String("/stampafatture/drives");
    while (radice.size() > 1 && radice.endsWith(u'/'))
        radice.chop(1);
    return radice;
}

bool assoluto(const QString &percorso)
{
    return conUnita(percorso) || unc(percorso) || percorso.startsWith(u'/');
}

QString locale(const QString &percorso)
{
    if (percorso.isEmpty())
        return percorso;
    if (conUnita(percorso)) {
        const QString unita = percorso.left(1).toLower();
        return radiceUnita() + u'/' + unita + restoPulito(percorso.mid(2));
    }
    if (unc(percorso))
        return radiceUnita() + QLatin1String("/unc") + restoPulito(percorso.mid(2));
    QString p = percorso;
    p.replace(u'\\', u'/');
    return QDir::cleanPath(p);
}

QString unisci(const QString &cartella, const QString &nome)
{
    if (cartella.isEmpty())
        return nome;
    if (nome.isEmpty())
        return cartella;
    const bool fine = cartella.endsWith(u'/') || cartella.endsWith(u'\\');
    const bool inizio = nome.startsWith(u'/') || nome.startsWith(u'\\');
    // When both sides carry a separator, one is dropped, so "a/" and "/b" give "a/b".
    if (fine && inizio)
        return cartella + nome.mid(1);
    if (fine || inizio)
        return cartella + nome;
    return cartella + u'/' + nome;
}

QString cartella(const QString &percorso)
{
    const int i = ultimoSeparatore(percorso);
    if (i < 0)
        return QString();
    if (i == 0)
        return percorso.left(1);
    return percorso.left(i);
}

QString nomeFile(const QString &percorso)
{
    return percorso.mid(ultimoSeparatore(percorso) + 1);
}

} // namespace percorsi
