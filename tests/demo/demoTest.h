#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace demo_test {

/// A demo company created by AziendaDemo in a temporary folder that lives as long as the object.
/// A failed creation fails the test.
class CartellaDemo final
{
public:
    CartellaDemo();
    QString percorso() const { return m_cartella.path(); }
    QString file(const QString &nome) const { return m_cartella.filePath(nome); }

private:
    QTemporaryDir m_cartella;
};

/// A database file opened for reading, closed when the object goes.
class Db final
{
public:
    explicit Db(const QString &percorso);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    /// The rows of a query, each row its values as text joined by "|"; a failing query fails
    /// the test.
    QStringList righe(const QString &sql) const;
    /// The first column of the first row; an invalid QVariant when there is no row.
    QVariant valore(const QString &sql) const;
    /// Every row of every table, each line "Table|v1|v2|...", tables and rows in a fixed order.
    QStringList dump() const;

private:
    QSqlDatabase database() const;
    QString m_nome;
};

/// A query of the delivery notes that a summary invoice of a company sums up (through its lines
/// or FatAccum) without naming them as the evasion of the notes does: a description line "Rif.
/// DDT n. <n> del <dd/mm/yyyy>" before the note's first line, printed through its note above and
/// kept out of the electronic invoice. Each row: invoice NumRif and note NumRif; condizione
/// restricts the invoices (on the alias b.fn, their NumRif).
QString RiferimentiDdtMancanti(const QString &condizione = QStringLiteral("1"));

} // namespace demo_test
