#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/logging.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <type_traits>
#include <vector>

namespace {

const QString Sorgente = QStringLiteral("GestRecordset.Apri");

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
        return TipoCampo::Doppio;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // A count or a sum of whole numbers (bigint on a server): a Long when it fits, as the
        // legacy engine gave, else a Double.
        return TipoCampo::Sconosciuto;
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

/// Copies a row's texts and blobs (pezzi: a cell and its bytes, still the driver's) into byte,
/// grown once to fine, each where its cell's offset says.
template <typename Byte>
void copiaPezzi(QByteArray &byte, qsizetype fine, const CellaGrezza *celle,
                const std::vector<std::pair<int, const Byte *>> &pezzi)
{
    if (pezzi.empty())
        return;
    byte.resize(fine);
    char *dati = byte.data();
    for (const auto &[i, p] : pezzi)
        std::memcpy(dati + celle[i].n, p, celle[i].byte);
}

class LettoreSqlite final : public LettoreRs
{
public:
    LettoreSqlite(IstruzioneAperta a, ConnessioneDb &c)
        : m_a(std::move(a))
        , m_c(c)
        , m_n(sqlite3_column_count(m_a.sqlite))
    {}
    bool prossima(QVariant *valori) override
    {
        const int rc = sqlite3_step(m_a.sqlite);
        if (m_a.daContare) [[unlikely]]
            m_a.contaPrimoPasso(rc);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            m_c.erroreSqlite(Sorgente);
        for (int i = 0; i < m_n; ++i)
            valori[i] = valoreSqlite(m_a.sqlite, i);
        return true;
    }
    bool grezzo() const override { return true; }
    bool prossimaGrezza(CellaGrezza *celle, QByteArray &byte, QList<QVariant> &fatti) override
    {
        Q_UNUSED(fatti);
        sqlite3_stmt *st = m_a.sqlite;
        const int rc = sqlite3_step(st);
        if (m_a.daContare) [[unlikely]]
            m_a.contaPrimoPasso(rc);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            m_c.erroreSqlite(Sorgente);
        // The texts' and blobs' bytes stay SQLite's until the next step: the row's are copied
        // together, with the bytes grown once.
        m_pezzi.clear();
        const qsizetype inizio = byte.size();
        qsizetype lunghezza = 0;
        for (int i = 0; i < m_n; ++i) {
            CellaGrezza &c = celle[i];
            // One call into the statement per column: the value is read on this connection's
            // own thread, before the next step, as the column functions would read it.
            sqlite3_value *v = sqlite3_column_value(st, i);
            const int tipo = sqlite3_value_type(v);
            switch (tipo) {
            case SQLITE_INTEGER:
                c.tipo = CellaGrezza::Intera;
                c.n = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                c.tipo = CellaGrezza::Reale;
                c.reale = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool testo = tipo == SQLITE_TEXT;
                const void *p = testo ? static_cast<const void *>(sqlite3_value_text(v))
                                      : sqlite3_value_blob(v);
                const int n = sqlite3_value_bytes(v);
                c.tipo = testo ? CellaGrezza::Testo : CellaGrezza::Blob;
                c.n = inizio + lunghezza;
                c.byte = quint32(n);
                if (n > 0)
                    m_pezzi.push_back({i, p});
                lunghezza += n;
                break;
            }
            default:
                c.tipo = CellaGrezza::Nulla;
                break;
            }
        }
        copiaPezzi(byte, inizio + lunghezza, celle, m_pezzi);
        return true;
    }

private:
    IstruzioneAperta m_a;
    ConnessioneDb &m_c;
    int m_n;
    std::vector<std::pair<int, const void *>> m_pezzi; // a row's texts and blobs, while read
};

// PostgreSQL's types (their fixed oids) that Qt's driver reads as whole numbers, as a bool, as
// a double, or as text; it makes the others (dates, times, bytea) itself.
enum class TipoPostgres : quint8
{
    Testo,
    Intero32,
    Intero64,
    Booleano,
    Reale,
    DelDriver,
};

TipoPostgres tipoPostgres(Oid oid)
{
    switch (oid) {
    case 16:
        return TipoPostgres::Booleano;
    case 20:
        return TipoPostgres::Intero64;
    case 21:
    case 23:
    case 24:
    case 28:
    case 29:
    case 2278:
        return TipoPostgres::Intero32;
    case 700:
    case 701:
    case 1700:
        return TipoPostgres::Reale;
    case 17:
    case 702:
    case 703:
    case 1082:
    case 1083:
    case 1114:
    case 1184:
    case 1266:
        return TipoPostgres::DelDriver;
    default:
        return TipoPostgres::Testo;
    }
}

// A double as Qt's driver reads it (its numeric columns at the default precision included);
// false for a text it reads as no value.
bool realePostgres(const char *testo, qsizetype n, double &reale)
{
    bool ok = false;
    reale = QByteArray::fromRawData(testo, n).toDouble(&ok);
    if (ok)
        return true;
    if (qstricmp(testo, "NaN") == 0)
        reale = qQNaN();
    else if (qstricmp(testo, "Infinity") == 0)
        reale = qInf();
    else if (qstricmp(testo, "-Infinity") == 0)
        reale = -qInf();
    else
        return false;
    return true;
}

// Whether a driver's handle is a pointer to libpq's T (PGconn, PGresult): Qt's metatype names it
// by the struct libpq declares (pg_conn, pg_result), or by the typedef.
template <typename T> bool delTipo(const QVariant &h)
{
    if constexpr (std::is_same_v<T, PGconn>)
        return qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0;
    else
        return qstrcmp(h.typeName(), "pg_result*") == 0 || qstrcmp(h.typeName(), "PGresult*") == 0;
}

class LettoreQt final : public LettoreRs
{
public:
    explicit LettoreQt(IstruzioneAperta a)
        : m_a(std::move(a))
        , m_n(m_a.colonne())
        , m_postgres(delTipo<PGconn>(m_a.qt->driver()->handle()))
    {}
    bool prossima(QVariant *valori) override
    {
        if (!m_a.prossima(Sorgente))
            return false;
        for (int i = 0; i < m_n; ++i)
            valori[i] = m_a.valore(i);
        return true;
    }
    // On PostgreSQL a row's values stay libpq's texts until read, as SQLite's do.
    bool grezzo() const override { return m_postgres; }
    bool prossimaGrezza(CellaGrezza *celle, QByteArray &byte, QList<QVariant> &fatti) override
    {
        if (!m_a.prossima(Sorgente))
            return false;
        const PGresult *r = m_a.trattenuta ? nullptr : risultato();
        if (!r) {
            // A row read into memory beforehand (IstruzioneAperta::trattieni) is already made.
            for (int i = 0; i < m_n; ++i)
                giaFatto(celle[i], m_a.valore(i), fatti);
            return true;
        }
        if (m_tipi.empty()) {
            for (int i = 0; i < m_n; ++i)
                m_tipi.push_back(tipoPostgres(PQftype(r, i)));
        }
        // The driver reads a forward result one row at a time, a whole one at its position.
        const int riga = m_a.qt->isForwardOnly() ? 0 : m_a.qt->at();
        m_pezzi.clear();
        const qsizetype inizio = byte.size();
        qsizetype lunghezza = 0;
        for (int i = 0; i < m_n; ++i) {
            CellaGrezza &c = celle[i];
            if (PQgetisnull(r, riga, i)) {
                c.tipo = CellaGrezza::Nulla;
                continue;
            }
            const char *testo = PQgetvalue(r, riga, i);
            const int n = PQgetlength(r, riga, i);
            switch (m_tipi[size_t(i)]) {
            case TipoPostgres::Testo:
                c.tipo = CellaGrezza::Testo;
                c.n = inizio + lunghezza;
                c.byte = quint32(n);
                if (n > 0)
                    m_pezzi.push_back({i, testo});
                lunghezza += n;
                break;
            case TipoPostgres::Intero32:
                c.tipo = CellaGrezza::Intera32;
                c.n = atoi(testo);
                break;
            case TipoPostgres::Intero64:
                c.tipo = CellaGrezza::Intera;
                c.n = QByteArray::fromRawData(testo, n).toLongLong();
                break;
            case TipoPostgres::Booleano:
                c.tipo = CellaGrezza::Booleana;
                c.n = testo[0] == 't';
                break;
            case TipoPostgres::Reale:
                c.tipo = realePostgres(testo, n, c.reale) ? CellaGrezza::Reale : CellaGrezza::Nulla;
                break;
            case TipoPostgres::DelDriver:
                giaFatto(c, m_a.valore(i), fatti);
                break;
            }
        }
        copiaPezzi(byte, inizio + lunghezza, celle, m_pezzi);
        return true;
    }

private:
    // The driver's result of the current row: libpq's, which the driver gives as its handle.
    const PGresult *risultato() const
    {
        const QVariant h = m_a.qt->result()->handle();
        return delTipo<PGresult>(h) ? *static_cast<PGresult *const *>(h.constData()) : nullptr;
    }
    static void giaFatto(CellaGrezza &c, QVariant v, QList<QVariant> &fatti)
    {
        if (!v.isValid()) {
            c.tipo = CellaGrezza::Nulla;
            return;
        }
        c.tipo = CellaGrezza::Convertita;
        c.n = fatti.size();
        fatti.append(std::move(v));
    }

    IstruzioneAperta m_a;
    int m_n;
    bool m_postgres;
    std::vector<TipoPostgres> m_tipi;                  // per column, from the first row
    std::vector<std::pair<int, const char *>> m_pezzi; // a row's texts, while read
};

// The names and kinds of a statement's columns.
Lettura lettura(const IstruzioneAperta &a, int nCol)
{
    Lettura l;
    if (sqlite3_stmt *st = a.sqlite) {
        for (int i = 0; i < nCol; ++i) {
            l.nomi.append(QString::fromUtf8(sqlite3_column_name(st, i)));
            l.dichiarati.append(QString::fromUtf8(sqlite3_column_decltype(st, i)));
        }
        return l;
    }
    const QSqlRecord rec = a.qt->record();
    for (int i = 0; i < nCol; ++i) {
        l.nomi.append(rec.fieldName(i));
        l.dichiarati.append(QString());
        l.metaTipi.append(rec.field(i).metaType());
    }
    return l;
}

} // namespace

QVariant valoreSqlite(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default:
        return QVariant();
    }
}

QVariant valoreQt(const QSqlQuery &q, int colonna)
{
    QVariant v = q.value(colonna);
    if (v.isNull())
        v = QVariant();
    else if (v.typeId() == QMetaType::ULongLong)
        v = QVariant(qlonglong(v.toULongLong())); // PostgreSQL's driver: a bigint not below 0
    return v;
}

// Runs the query, works out its columns, their origins and kinds, and reads its first rows.
void InsiemeRs::carica(ConnessioneDb &c)
{
    IstruzioneAperta a = c.apri(sql, aggiornabile(), Sorgente);
    const std::shared_ptr<VoceIstruzione> voce = a.voce;
    nCol = a.colonne();
    // The columns and tables of a shape are worked out at its first opening only.
    if (auto s = std::static_pointer_cast<StrutturaRs>(voce->struttura);
        s && s->colonne.size() == nCol) {
        colonne = s->colonne;
        istanze = s->istanze;
        forma = std::move(s);
    } else {
        struttura(c, voce->traduzione, lettura(a, nCol));
        forma = std::make_shared<StrutturaRs>(StrutturaRs{colonne, istanze, {}, {}, {}, {}, {}});
        voce->struttura = forma;
    }
    // SQLite is read directly on the driver's connection, PostgreSQL on libpq's result of each
    // row: a row is kept as the database gives it, and each value becomes a QVariant when it is
    // first read.
    if (a.sqlite)
        lettore = std::make_unique<LettoreSqlite>(std::move(a), c);
    else
        lettore = std::make_unique<LettoreQt>(std::move(a));
    iniziaRighe(c);
}

void InsiemeRs::struttura(ConnessioneDb &c, const SqlDialetto::Traduzione &t, const Lettura &l)
{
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
        col.numerica =
            col.tipo == TipoCampo::Sconosciuto && t.numerici.contains(col.nome.toLower());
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
}

void InsiemeRs::iniziaRighe(ConnessioneDb &c)
{
    pos = 0;
    suEliminata = false;
    modo = Modo::Nessuno;
    nuovi.clear();
    ultimoModificato = -1;
    nonTrovato = false;
    indice.clear();

    tuttoInMemoria = true;
    nConservate = nCol;
    grezzo = lettore && lettore->grezzo();
    grezze.clear();
    byteGrezzi.clear();
    convertiti.clear();
    memoria.clear();
    conservate.clear();
    // Room for a few rows: most openings read one or a handful, and a wide row (`T.*`) times
    // many rows would be a block of hundreds of kilobytes mapped and unmapped at each opening.
    if (grezzo)
        grezze.reserve(size_t(nCol) * 4);
    else
        memoria.reserve(nCol * 4);
    nRighe = 0;
    while (nRighe < Finestra && leggiProssima()) {
    }
    if (lettore)
        dopoPrimeRighe(c);
}
