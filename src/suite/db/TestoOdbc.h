#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>

/// One "key=value" of an ODBC connect text: the key, and the value as written (braces kept);
/// where the value starts in the text (after the blanks that follow "=") and where its part ends
/// (the ";" that closes it, or the text's end).
struct CoppiaOdbc
{
    QString chiave;
    QString valore;
    qsizetype inizioValore = 0;
    qsizetype fineParte = 0;
};

/// The pairs of a connect text in their order; a braced value may hold ";" ("}}" stands for "}").
/// A part without "=" is passed over.
QList<CoppiaOdbc> coppieOdbc(QStringView testo);

/// A braced value without its braces, "}}" read as "}"; any other value as it is.
QString senzaGraffe(const QString &valore);

/// A value as a connect text holds it: between braces ("}" doubled) when it has a separator.
QString valoreOdbc(const QString &v);
