#include "common/base64.h"

#include "runtime/VbError.h"
#include "suite/util/Percorsi.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

QString Base64DaByte(const QByteArray &bytes)
{
    constexpr qsizetype Riga = 72;
    const QByteArray base64 = bytes.toBase64();
    QString testo;
    testo.reserve(base64.size() + base64.size() / Riga);
    for (qsizetype i = 0; i < base64.size(); i += Riga) {
        if (i > 0)
            testo += u'\n';
        testo += QLatin1StringView(base64.constData() + i, std::min(Riga, base64.size() - i));
    }
    return testo;
}

QString FileInBase64(const QString &psPercorso)
{
    const QString percorso = percorsi::locale(psPercorso);
    const QFileInfo info(percorso);
    if (percorso.isEmpty() || !info.exists() || info.isDir())
        vb::raise(53, u"FileInBase64"_s, vb::descrizioneErrore(53) + u": "_s + psPercorso);
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(75, u"FileInBase64"_s, vb::descrizioneErrore(75) + u": "_s + psPercorso);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        vb::raise(75, u"FileInBase64"_s, vb::descrizioneErrore(75) + u": "_s + psPercorso);
    return Base64DaByte(bytes);
}
