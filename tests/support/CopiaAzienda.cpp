#include "support/CopiaAzienda.h"

#include "support/TestDb.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace sc_test {

namespace {

QString erroreDi(const QString &tabella, const QSqlQuery &query)
{
    return tabella + u": "_s + query.lastError().text();
}

/// The value of a date column as the destination's engine takes it.
QVariant dataPer(const QVariant &v, bool versoPostgres)
{
    const QDateTime quando = v.metaType().id() == QMetaType::QDateTime
                                 ? v.toDateTime()
                                 : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (versoPostgres)
        return v.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(quando);
    return TestDb::valoreDaScrivere(v.isNull() ? QVariant() : QVariant(quando));
}

QString copiaTabella(const QString &tabella, const QSet<QString> &date, QSqlDatabase da,
                     QSqlDatabase a, bool versoPostgres)
{
    if (!versoPostgres) {
        QSqlQuery svuota(a);
        if (!svuota.exec(u"DELETE FROM "_s + tabella))
            return erroreDi(tabella, svuota);
    }
    QSqlQuery lettura(da);
    lettura.setForwardOnly(true);
    if (!lettura.exec(u"SELECT * FROM "_s + tabella))
        return erroreDi(tabella, lettura);
    const QSqlRecord campi = lettura.record();
    QStringList nomi, segni;
    QList<bool> sonoDate;
    for (int i = 0; i < campi.count(); ++i) {
        nomi << campi.fieldName(i);
        segni << u"?"_s;
        sonoDate << date.contains(campi.fieldName(i).toLower());
    }
    QSqlQuery scrittura(a);
    if (!scrittura.prepare(u"INSERT INTO "_s + tabella + u" ("_s + nomi.join(u", "_s)
                           + u") VALUES ("_s + segni.join(u", "_s) + u')'))
        return erroreDi(tabella, scrittura);
    while (lettura.next()) {
        for (int i = 0; i < campi.count(); ++i)
            scrittura.bindValue(i, sonoDate[i] ? dataPer(lettura.value(i), versoPostgres)
                                               : lettura.value(i));
        if (!scrittura.exec())
            return erroreDi(tabella, scrittura);
    }
    return QString();
}

} // namespace

QString CopiaAzienda(QSqlDatabase da, QSqlDatabase a, bool versoPostgres)
{
    QSqlDatabase sqlite = versoPostgres ? da : a;
    QSqlQuery elenco(sqlite);
    if (!elenco.exec(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s))
        return erroreDi(u"sqlite_master"_s, elenco);
    QStringList tabelle;
    while (elenco.next())
        tabelle << elenco.value(0).toString();
    if (!a.transaction())
        return a.lastError().text();
    for (const QString &tabella : std::as_const(tabelle)) {
        QSet<QString> date;
        QSqlQuery tipi(sqlite);
        if (!tipi.exec(u"SELECT name, type FROM pragma_table_info('"_s + tabella + u"')"_s))
            return erroreDi(tabella, tipi);
        while (tipi.next())
            if (tipi.value(1).toString().contains(u"DATE"_s, Qt::CaseInsensitive))
                date.insert(tipi.value(0).toString().toLower());
        const QString errore = copiaTabella(tabella, date, da, a, versoPostgres);
        if (!errore.isEmpty()) {
            a.rollback();
            return errore;
        }
    }
    if (!a.commit())
        return a.lastError().text();
    // The planner's statistics, as a server in use has them: plans, and the order of rows that
    // a query leaves open, are then those a company meets.
    if (versoPostgres) {
        QSqlQuery analizza(a);
        if (!analizza.exec(u"ANALYZE "_s + tabelle.join(u", "_s)))
            return erroreDi(u"ANALYZE"_s, analizza);
    }
    return QString();
}

} // namespace sc_test
