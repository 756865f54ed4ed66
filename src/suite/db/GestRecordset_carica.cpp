#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/logging.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {

const QString Sorgente = QStringLiteral("GestRecordset.Apri");

// What a query gives before its columns are matched with the tables.
struct Lettura
{
    QStringList nomi;
    QStringList dichiarati;    // SQLite's declared types; empty for computed columns
    QList<QMetaType> metaTipi; // the driver's types, when there are no declared types
};

TipoCampo tipoDaMetaTipo(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Bool:
        return TipoCampo::Booleano;
    case QMetaType::Short:
    case QMetaType::UShort:
        return TipoCampo::Intero;
    case QMetaType::Int:
    case QMetaType::UInt:
        return TipoCampo::Lungo;
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TipoCampo::Doppio;
    case QMetaType::Float:
        return TipoCampo::Singolo;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return TipoCampo::Data;
    default:
        return TipoCampo::Sconosciuto;
    }
}

[[noreturn]] void erroreSqlite(sqlite3 *db)
{
    const QString messaggio = QString::fromUtf8(sqlite3_errmsg(db));
    sollevaDb(numeroErroreSqlite(sqlite3_extended_errcode(db), messaggio), Sorgente, messaggio);
}

// SQLite is read directly on the driver's connection: every value becomes one QVariant in the
// recordset, with no copy in between.
Lettura leggiSqlite(ConnessioneDb &c, const QString &testo, InsiemeRs &rs)
{
    qCDebug(lcSuiteDb).noquote() << c.chiave << testo;
    const QByteArray utf8 = testo.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(c.sqlite, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        erroreSqlite(c.sqlite);
    if (!st)
        sollevaDb(vb::ErrOdbc, Sorgente, QStringLiteral("istruzione vuota"));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> chiudi(st, sqlite3_finalize);
    Lettura l;
    rs.nCol = sqlite3_column_count(st);
    for (int i = 0; i < rs.nCol; ++i) {
        l.nomi.append(QString::fromUtf8(sqlite3_column_name(st, i)));
        l.dichiarati.append(QString::fromUtf8(sqlite3_column_decltype(st, i)));
    }
    rs.celle.clear();
    rs.celle.reserve(size_t(rs.nCol) * 256);
    rs.nRighe = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < rs.nCol; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                rs.celle.emplace_back(qlonglong(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                rs.celle.emplace_back(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                rs.celle.emplace_back(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
                break;
            }
            case SQLITE_BLOB: {
                const auto *p = static_cast<const char *>(sqlite3_column_blob(st, i));
                rs.celle.emplace_back(QByteArray(p, sqlite3_column_bytes(st, i)));
                break;
            }
            default:
                rs.celle.emplace_back();
            }
        }
        ++rs.nRighe;
    }
    if (rc != SQLITE_DONE)
        erroreSqlite(c.sqlite);
    return l;
}

Lettura leggiQt(ConnessioneDb &c, const QString &testo, InsiemeRs &rs)
{
    QSqlQuery q = c.esegui(testo, Sorgente);
    const QSqlRecord rec = q.record();
    Lettura l;
    rs.nCol = rec.count();
    for (int i = 0; i < rs.nCol; ++i) {
        l.nomi.append(rec.fieldName(i));
        l.dichiarati.append(QString());
        l.metaTipi.append(rec.field(i).metaType());
    }
    rs.celle.clear();
    rs.nRighe = 0;
    while (q.next()) {
        for (int i = 0; i < rs.nCol; ++i)
            rs.celle.push_back(q.value(i));
        ++rs.nRighe;
    }
    if (q.lastError().isValid())
        c.errore(q.lastError(), Sorgente);
    return l;
}

} // namespace

// Runs the query and keeps its columns, their origins and kinds, and every row.
void InsiemeRs::carica(ConnessioneDb &c)
{
    const SqlDialetto::Traduzione t = c.traduci(sql, aggiornabile());
    const Lettura l = c.sqlite ? leggiSqlite(c, t.sql, *this) : leggiQt(c, t.sql, *this);

    istanze.clear();
    for (const SqlDialetto::Istanza &i : t.istanze)
        istanze.append({i.nome, i.tabella.isEmpty() ? nullptr : c.tabella(i.tabella), {}, {}});
    auto istanzaDi = [this](const QString &nome) {
        for (int i = 0; i < istanze.size(); ++i) {
            if (istanze[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    auto istanzaConColonna = [this](const QString &colonna) {
        for (int i = 0; i < istanze.size(); ++i) {
            if (istanze[i].tabella && istanze[i].tabella->colonna(colonna) >= 0)
                return i;
        }
        return -1;
    };

    colonne.clear();
    const QString prefisso = SqlDialetto::prefissoChiave();
    for (int i = 0; i < nCol; ++i) {
        ColonnaRs col;
        col.nome = l.nomi[i];
        QString nomeOrigine = col.nome;
        if (col.nome.startsWith(prefisso)) {
            col.nascosta = true;
            nomeOrigine = col.nome.mid(prefisso.size());
        }
        col.semplice = nomeOrigine.mid(nomeOrigine.lastIndexOf(u'.') + 1);
        const auto o = t.origini.constFind(nomeOrigine.toLower());
        if (o != t.origini.constEnd()) {
            col.istanza =
                o->istanza.isEmpty() ? istanzaConColonna(o->colonna) : istanzaDi(o->istanza);
            col.colonna = o->colonna;
        } else if (const qsizetype punto = nomeOrigine.indexOf(u'.'); punto > 0) {
            col.istanza = istanzaDi(nomeOrigine.left(punto));
            col.colonna = nomeOrigine.mid(punto + 1);
        } else if (istanze.size() == 1) {
            col.istanza = 0;
            col.colonna = nomeOrigine;
        }
        if (col.istanza >= 0) {
            const auto &tab = istanze[col.istanza].tabella;
            const int k = tab ? tab->colonna(col.colonna) : -1;
            if (k >= 0) {
                col.colonna = tab->colonne[k].nome;
                col.tipo = tab->colonne[k].tipo;
            } else if (col.colonna.compare(u"rowid", Qt::CaseInsensitive) == 0) {
                col.tipo = TipoCampo::Lungo;
            } else {
                col.istanza = -1; // not a column of that table after all
            }
        }
        if (col.tipo == TipoCampo::Sconosciuto)
            col.tipo = tipoCampoDaDichiarato(l.dichiarati[i]);
        if (col.tipo == TipoCampo::Sconosciuto && i < l.metaTipi.size())
            col.tipo = tipoDaMetaTipo(l.metaTipi[i]);
        colonne.append(col);
    }
    for (int n = 0; n < istanze.size(); ++n) {
        IstanzaRs &ist = istanze[n];
        if (!ist.tabella)
            continue;
        ist.chiave = ist.tabella->chiave;
        if (ist.chiave.isEmpty() && !ist.tabella->vista && c.tipo == TipoDb::SQLite)
            ist.chiave = {QStringLiteral("rowid")};
        for (const QString &k : std::as_const(ist.chiave)) {
            int trovata = -1;
            for (int i = 0; i < nCol && trovata < 0; ++i) {
                if (colonne[i].istanza == n
                    && colonne[i].colonna.compare(k, Qt::CaseInsensitive) == 0)
                    trovata = i;
            }
            ist.colChiave.append(trovata);
        }
    }

    pos = 0;
    suEliminata = false;
    modo = Modo::Nessuno;
    nuovi.clear();
    ultimoModificato = -1;
    nonTrovato = false;
    indice.clear();
    recenti = {};
}
