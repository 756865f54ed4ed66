/*
 * Splits a script in one pass over its characters, with inTesto telling whether the scan is inside
 * a quoted text. Only outside a quoted text do "--" and ";" count, and chiudi then appends the
 * trimmed statement so far. riga counts newlines, so an unclosed text is reported at the line
 * where it opened.
 */
#include "ScriptSql.h"

#include "runtime/VbError.h"

QStringList istruzioniScript(const QString &testo)
{
    QStringList istruzioni;
    QString corrente;
    bool inTesto = false;
    int riga = 1;
    int rigaTesto = 0;
    const auto chiudi = [&] {
        const QString istruzione = corrente.trimmed();
        if (!istruzione.isEmpty())
            istruzioni.append(istruzione);
        corrente.clear();
    };
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == u'\n')
            ++riga;
        if (inTesto) {
            corrente.append(c);
            // A doubled quote stands for one quote and stays inside the text.
            if (c == u'\'') {
                if (i + 1 < testo.size() && testo.at(i + 1) == u'\'')
                    corrente.append(testo.at(++i));
                else
                    inTesto = false;
            }
            continue;
        }
        if (c == u'-' && i + 1 < testo.size() && testo.at(i + 1) == u'-') {
            // Stops before the newline, so the next pass counts it in riga and keeps it as a
            // separator in the statement.
            while (i + 1 < testo.size() && testo.at(i + 1) != u'\n')
                ++i;
            continue;
        }
        if (c == u';') {
            chiudi();
            continue;
        }
        if (c == u'\'') {
            inTesto = true;
            rigaTesto = riga;
        }
        corrente.append(c);
    }
    if (inTesto)
        vb::raise(3290, QStringLiteral("istruzioniScript"),
                  QStringLiteral("Testo tra apici non chiuso (riga %1)").arg(rigaTesto));
    // The last statement needs no closing ";": "SELECT 1" alone gives one statement.
    chiudi();
    return istruzioni;
}
