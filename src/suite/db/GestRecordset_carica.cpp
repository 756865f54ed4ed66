#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/logging.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <cstring>
#include <sqlite3.h>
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
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            m_c.erroreSqlite(Sorgente);
        for (int i = 0; i < m_n; ++i)
            valori[i] = valoreSqlite(m_a.sqlite, i);
        return true;
    }
    bool grezzo() const override { return true; }
    bool prossimaGrezza(CellaGrezza *celle, QByteArray &byte) override
    {
        sqlite3_stmt *st = m_a.sqlite;
        const int rc = sqlite3_step(st);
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
        if (lunghezza > 0) {
            byte.resize(inizio + lunghezza);
            char *dati = byte.data();
            for (const auto &[i, p] : m_pezzi)
                std::memcpy(dati + celle[i].n, p, celle[i].byte);
        }
        return true;
    }

private:
    IstruzioneAperta m_a;
    ConnessioneDb &m_c;
    int m_n;
    std::vector<std::pair<int, const void *>> m_pezzi; // a row's texts and blobs, while read
};

class LettoreQt final : public LettoreRs
{
public:
    explicit LettoreQt(IstruzioneAperta a)
        : m_a(std::move(a))
        , m_n(m_a.colonne())
    {}
    bool prossima(QVariant *valori) override
    {
        if (!m_a.prossima(Sorgente))
            return false;
        for (int i = 0; i < m_n; ++i)
            valori[i] = m_a.valore(i);
        return true;
    }

private:
    IstruzioneAperta m_a;
    int m_n;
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
    // SQLite is read directly on the driver's connection: a row is kept as SQLite gives it, and
    // each value becomes a QVariant when it is first read.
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
