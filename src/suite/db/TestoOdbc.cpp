#include "suite/db/TestoOdbc.h"

QString valoreOdbc(const QString &v)
{
    // Values with separators go between braces, as ODBC connect strings want.
    if (v.contains(u';') || v.contains(u'{') || v.contains(u'}') || v.contains(u'='))
        return u'{' + QString(v).replace(u'}', QStringLiteral("}}")) + u'}';
    return v;
}

QList<CoppiaOdbc> coppieOdbc(QStringView testo)
{
    QList<CoppiaOdbc> coppie;
    qsizetype i = 0;
    while (i < testo.size()) {
        const qsizetype uguale = testo.indexOf(u'=', i);
        qsizetype fine = testo.indexOf(u';', i);
        if (uguale < 0 || (fine >= 0 && fine < uguale)) {
            i = fine < 0 ? testo.size() : fine + 1; // a part without "=": nothing to keep
            continue;
        }
        qsizetype v = uguale + 1;
        while (v < testo.size() && testo[v].isSpace())
            ++v;
        if (v < testo.size() && testo[v] == u'{') {
            qsizetype j = v + 1;
            while (j < testo.size()
                   && !(testo[j] == u'}' && (j + 1 == testo.size() || testo[j + 1] != u'}')))
                j += testo[j] == u'}' ? 2 : 1;
            fine = testo.indexOf(u';', j);
        }
        if (fine < 0)
            fine = testo.size();
        coppie.append({testo.mid(i, uguale - i).trimmed().toString(),
                       testo.mid(uguale + 1, fine - uguale - 1).trimmed().toString(),
                       std::min(v, fine), fine});
        i = fine + 1;
    }
    return coppie;
}

QString senzaGraffe(const QString &valore)
{
    if (valore.size() >= 2 && valore.startsWith(u'{') && valore.endsWith(u'}'))
        return valore.mid(1, valore.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return valore;
}
