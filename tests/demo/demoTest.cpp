/*
 * Test helpers for the demo company: CartellaDemo builds a demo company in a temporary folder, Db
 * opens a SQLite file read-only and turns query results into text lines, and
 * RiferimentiDdtMancanti builds a query string for those tests. Problems are reported through
 * GoogleTest's ADD_FAILURE, so a helper marks the test failed but keeps going, returning an empty
 * result instead of throwing. Db::dump is built on righe, and righe and valore both reach the
 * database through the connection that database() looks up by its unique name.
 */
#include "demoTest.h"

#include "AziendaDemo.h"
#include "runtime/VbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <atomic>

namespace demo_test {

CartellaDemo::CartellaDemo()
{
    // With no folder there is no path to create the company in, so creation is skipped; the test
    // is marked failed but goes on.
    if (!m_cartella.isValid()) {
        ADD_FAILURE() << "no temporary folder";
        return;
    }
    try {
        // Any result other than Esito::Creata counts as a failure, and a VbError thrown by crea is
        // caught and reported with its description instead of ending the test.
        if (AziendaDemo::crea(m_cartella.path(), false) != AziendaDemo::Esito::Creata)
            ADD_FAILURE() << "the demo company was not created";
    } catch (const VbError &e) {
        ADD_FAILURE() << "demo company: " << e.description().toStdString();
    }
}

Db::Db(const QString &percorso)
{
    // The counter is shared by every Db, so each connection gets its own name ("demo_test_1", then
    // "demo_test_2") and two open databases never replace each other in Qt's connection registry;
    // being atomic, Db objects built at the same time still get distinct numbers.
    static std::atomic<int> numero{0};
    m_nome = QStringLiteral("demo_test_%1").arg(++numero);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
    db.setDatabaseName(percorso);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        ADD_FAILURE() << "cannot open " << percorso.toStdString() << ": "
                      << db.lastError().text().toStdString();
}

Db::~Db()
{
    {
        // The handle lives in its own block so it is gone before removeDatabase, which Qt warns
        // about while a QSqlDatabase copy of the connection still exists.
        QSqlDatabase db = database();
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
}

QSqlDatabase Db::database() const
{
    // The false argument looks the connection up without opening it, so a connection whose open
    // failed in the constructor is not tried again here.
    return QSqlDatabase::database(m_nome, false);
}

QStringList Db::righe(const QString &sql) const
{
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        ADD_FAILURE() << "query refused: " << query.lastError().text().toStdString() << "\n"
                      << sql.toStdString();
        return {};
    }
    QStringList righe;
    while (query.next()) {
        QStringList valori;
        // NULL is written as "<null>" so it differs from empty text: a row holding 5, NULL and ''
        // becomes "5|<null>|".
        for (int i = 0; i < query.record().count(); ++i)
            valori.append(query.value(i).isNull() ? QStringLiteral("<null>")
                                                  : query.value(i).toString());
        righe.append(valori.join(u'|'));
    }
    return righe;
}

QVariant Db::valore(const QString &sql) const
{
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        ADD_FAILURE() << "query refused: " << query.lastError().text().toStdString() << "\n"
                      << sql.toStdString();
        return {};
    }
    // Only the first column of the first row is returned; any further rows are ignored.
    return query.next() ? query.value(0) : QVariant();
}

QStringList Db::dump() const
{
    QStringList righe;
    // SQLite's internal tables (names beginning "sqlite_") are left out, so only the company's
    // tables are dumped.
    const QStringList tabelle = this->righe(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name"));
    for (const QString &tabella : tabelle) {
        // SELECT * gives no row order, so the lines are sorted as text; with the tables ordered by
        // name, two databases of equal content give equal dumps line by line.
        QStringList contenuto = this->righe(QStringLiteral("SELECT * FROM %1").arg(tabella));
        contenuto.sort();
        for (const QString &riga : contenuto)
            righe.append(tabella + u'|' + riga);
    }
    return righe;
}

QString RiferimentiDdtMancanti(const QString &condizione)
{
    // The UNION collects each invoice/note pair with its lowest invoice line, from FatDett lines
    // of origin 'D' and from FatAccum. A pair is kept when its note is in DdtTest, it passes
    // condizione, and no earlier FatDett line of type 'D' carries the expected reference text with
    // NotaSopra equal to it, NotaSopraStamp 'S' and DescPers1 'NS'. condizione is pasted in as raw
    // SQL; arg replaces only %1, because the strftime markers have no digits.
    return QStringLiteral(
               "SELECT b.fn, b.dn FROM (SELECT Anno AS fa, NumRif AS fn, AnnoRifProv AS da, "
               "NumRifProv AS dn, Min(RigDet) AS prima FROM FatDett WHERE TipoProv = 'D' AND "
               "NumRifProv IS NOT NULL GROUP BY 1, 2, 3, 4 UNION SELECT FatAnno, FatNumRif, "
               "DdtAnno, DdtNumRif, Min(FatRigDet) FROM FatAccum GROUP BY 1, 2, 3, 4) b JOIN "
               "DdtTest h ON h.Anno = b.da AND h.NumRif = b.dn WHERE (%1) AND NOT EXISTS (SELECT "
               "1 FROM FatDett r WHERE r.Anno = b.fa AND r.NumRif = b.fn AND r.TipoRiga = 'D' AND "
               "r.RigDet < b.prima AND r.Descrizione = 'Rif. DDT n. ' || h.NumDoc || ' del ' || "
               "strftime('%d/%m/%Y', substr(h.DataDoc, 1, 10)) AND r.NotaSopra = r.Descrizione "
               "AND r.NotaSopraStamp = 'S' AND r.DescPers1 = 'NS') ORDER BY 1, 2")
        .arg(condizione);
}

} // namespace demo_test
