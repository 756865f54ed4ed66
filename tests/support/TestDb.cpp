#include "support/TestDb.h"

#include "runtime/VbError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace sc_test {

TestDb::TestDb(Tipo tipo)
{
    static std::atomic<int> numero{0};
    const bool azienda = tipo == Tipo::Azienda;
    m_connessione = u"sc_test_TestDb_%1"_s.arg(++numero);
    if (!m_cartella.isValid()) {
        ADD_FAILURE() << "TestDb: no temporary folder: " << m_cartella.errorString().toStdString();
        return;
    }
    m_percorso = m_cartella.filePath(azienda ? u"azienda.sqlite"_s : u"menu.sqlite"_s);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connessione);
    db.setDatabaseName(m_percorso);
    if (!db.open()) {
        ADD_FAILURE() << "TestDb: cannot open " << m_percorso.toStdString() << ": "
                      << db.lastError().text().toStdString();
        return;
    }
    try {
        m_schema = SchemaDdl::analizza(SchemaDdl::schemaNeutro(azienda ? u"company"_s : u"menu"_s));
    } catch (const VbError &e) {
        ADD_FAILURE() << "TestDb: " << e.description().toStdString();
        return;
    }
    db.transaction();
    for (const QString &sql : SchemaDdl::istruzioni(m_schema, SchemaDdl::Dialetto::Sqlite)) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            ADD_FAILURE() << "TestDb: schema statement refused: "
                          << query.lastError().text().toStdString() << "\n"
                          << sql.toStdString();
    }
    db.commit();
}

TestDb::~TestDb()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connessione, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connessione))
        QSqlDatabase::removeDatabase(m_connessione);
}

QSqlDatabase TestDb::database() const
{
    return QSqlDatabase::database(m_connessione, false);
}

QVariant TestDb::valoreDaScrivere(const QVariant &valore)
{
    switch (valore.metaType().id()) {
    case QMetaType::QDate:
        return valore.isNull()
                   ? valore
                   : QVariant(SchemaDdl::dataPerSqlite(QDateTime(valore.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
        return valore.isNull() ? valore : QVariant(SchemaDdl::dataPerSqlite(valore.toDateTime()));
    case QMetaType::Bool:
        return valore.isNull() ? valore : QVariant(valore.toBool() ? -1 : 0);
    default:
        return valore;
    }
}

QSqlError TestDb::provaInserisci(QAnyStringView tabella, const QList<Campo> &campi)
{
    QStringList nomi;
    QStringList segnaposto;
    for (const Campo &c : campi) {
        nomi.append(c.nome);
        segnaposto.append(u"?"_s);
    }
    QSqlQuery query(database());
    if (!query.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            tabella.toString(), nomi.join(u", "_s), segnaposto.join(u", "_s))))
        return query.lastError();
    for (const Campo &c : campi)
        query.addBindValue(valoreDaScrivere(c.valore));
    query.exec();
    return query.lastError();
}

void TestDb::inserisci(QAnyStringView tabella, const QList<Campo> &campi)
{
    const QSqlError errore = provaInserisci(tabella, campi);
    if (errore.type() != QSqlError::NoError)
        ADD_FAILURE() << "TestDb: row refused by " << tabella.toString().toStdString() << ": "
                      << errore.text().toStdString();
}

QSqlError TestDb::prova(const QString &sql)
{
    QSqlQuery query(database());
    query.exec(sql);
    return query.lastError();
}

void TestDb::esegui(const QString &sql)
{
    const QSqlError errore = prova(sql);
    if (errore.type() != QSqlError::NoError)
        ADD_FAILURE() << "TestDb: statement refused: " << errore.text().toStdString() << "\n"
                      << sql.toStdString();
}

QVariant TestDb::valore(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        ADD_FAILURE() << "TestDb: query refused: " << query.lastError().text().toStdString() << "\n"
                      << sql.toStdString();
        return QVariant();
    }
    return query.next() ? query.value(0) : QVariant();
}

} // namespace sc_test
