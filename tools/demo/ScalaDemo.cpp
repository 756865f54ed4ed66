#include "ScalaDemo.h"

#include "ConnessioneDemo.h"
#include "runtime/VbError.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <random>

namespace {

const QString Sorgente = QStringLiteral("ScalaDemo");
constexpr int PrimoModello = 4;
constexpr int UltimoModello = 14;

/// A table copied with an invoice: the column of the invoice's number and, for the tables of
/// its lines, the line key.
struct TabellaFattura
{
    const char *nome;
    const char *numero;
    bool righe;
};

constexpr TabellaFattura Tabelle[] = {
    {"FatTest", "NumRif", false},       {"FatTestFE", "NumRif", false},
    {"FatSpese", "NumRif", false},      {"FatDett", "NumRif", true},
    {"FatLiv", "NumRif", true},         {"FatDetFE", "NumRif", true},
    {"FattRintraccia", "NumReg", true},
};

void esegui(QSqlQuery &q, const QString &cosa)
{
    if (!q.exec())
        vb::raise(3146, Sorgente, cosa + QStringLiteral(": ") + q.lastError().text());
}

QStringList colonne(const QSqlDatabase &db, const QString &tabella)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(tabella));
    esegui(q, tabella);
    QStringList nomi;
    while (q.next())
        nomi.append(q.value(0).toString());
    return nomi;
}

/// INSERT ... SELECT of one invoice's rows of a table under a new number; for the line tables
/// the line keys are moved by a step and only the model's first lines are taken.
QString copia(const QSqlDatabase &db, const TabellaFattura &t)
{
    const QString nome = QString::fromLatin1(t.nome);
    const QString numero = QString::fromLatin1(t.numero);
    QStringList valori;
    const QStringList nomi = colonne(db, nome);
    for (const QString &c : nomi) {
        if (c.compare(numero, Qt::CaseInsensitive) == 0)
            valori.append(QStringLiteral(":nuovo"));
        else if (t.righe && c.compare(QStringLiteral("RigLiv"), Qt::CaseInsensitive) == 0)
            valori.append(QStringLiteral("RigLiv + :passo"));
        else if (t.righe && c.compare(QStringLiteral("RigDet"), Qt::CaseInsensitive) == 0)
            valori.append(QStringLiteral("RigDet + :passo"));
        else
            valori.append(c);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE Anno = 2026 AND %4 "
                                 "= :modello")
                      .arg(nome, nomi.join(u", "), valori.join(u", "), numero);
    if (t.righe)
        sql += QStringLiteral(" AND RigLiv IN (SELECT RigLiv FROM FatDett WHERE Anno = 2026 AND "
                              "NumRif = :modello ORDER BY RigDet, RigLiv LIMIT :quante)");
    return sql;
}

} // namespace

void ScalaDemo::scala(const QString &cartella) const
{
    const ConnessioneDemo connessione(QDir(cartella).filePath(QStringLiteral("azienda.db")),
                                      Sorgente);
    QSqlDatabase db = connessione.database();
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA synchronous = OFF"));

    // The model's lines and the highest key, so the copies' keys follow the model's order.
    QList<int> righeModello(UltimoModello + 1), passoModello(UltimoModello + 1);
    for (int m = PrimoModello; m <= UltimoModello; ++m) {
        q.prepare(QStringLiteral("SELECT Count(*), Max(Max(RigLiv), Max(RigDet)) FROM FatDett "
                                 "WHERE Anno = 2026 AND NumRif = ?"));
        q.addBindValue(m);
        esegui(q, QStringLiteral("FatDett"));
        q.next();
        righeModello[m] = std::max(1, q.value(0).toInt());
        passoModello[m] = q.value(1).toInt() + 1;
    }
    q.prepare(QStringLiteral("SELECT Max(NumRif) FROM FatTest WHERE Anno = 2026"));
    esegui(q, QStringLiteral("FatTest"));
    q.next();
    const int primo = q.value(0).toInt() + 1;

    db.transaction();
    QList<QSqlQuery> copie;
    for (const TabellaFattura &t : Tabelle) {
        copie.append(QSqlQuery(db));
        copie.last().prepare(copia(db, t));
    }
    std::mt19937 caso(seme);
    std::uniform_int_distribution<int> modelli(PrimoModello, UltimoModello);
    for (int i = 0; i < fatture; ++i) {
        const int modello = modelli(caso);
        const int nuovo = primo + i;
        for (qsizetype t = 0; t < copie.size(); ++t) {
            QSqlQuery &c = copie[t];
            if (!Tabelle[t].righe) {
                c.bindValue(QStringLiteral(":nuovo"), nuovo);
                c.bindValue(QStringLiteral(":modello"), modello);
                esegui(c, QString::fromLatin1(Tabelle[t].nome));
                continue;
            }
            for (int fatte = 0, giro = 0; fatte < righe; fatte += righeModello[modello], ++giro) {
                c.bindValue(QStringLiteral(":nuovo"), nuovo);
                c.bindValue(QStringLiteral(":modello"), modello);
                c.bindValue(QStringLiteral(":passo"), giro * passoModello[modello]);
                c.bindValue(QStringLiteral(":quante"), righe - fatte);
                esegui(c, QString::fromLatin1(Tabelle[t].nome));
            }
        }
    }
    if (!db.commit())
        vb::raise(3146, Sorgente, db.lastError().text());
}
