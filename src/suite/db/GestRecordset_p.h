#pragma once

// Inside of the keyed recordsets: one open recordset, its columns, and its rows as far as they
// were read.

#include "suite/db/GestDatabase_p.h"
#include "suite/db/TipiCampo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

class GestDatabase;

/// A name compared and hashed without regard to case, for the field look-ups.
struct NomeCI
{
    QString s;
    friend bool operator==(const NomeCI &a, const NomeCI &b)
    {
        return a.s.compare(b.s, Qt::CaseInsensitive) == 0;
    }
};
size_t qHash(const NomeCI &n, size_t seed = 0) noexcept;

struct ColonnaRs
{
    QString nome;     // as the result names it: "FatTest.Anno", "Anno", "Cod"
    QString semplice; // the part after the last "."
    TipoCampo tipo = TipoCampo::Sconosciuto;
    int istanza = -1; // the table instance it comes from, -1 for a computed column
    QString colonna;  // the column of that table
    bool nascosta = false;
    bool numerica = false; // a computed sum, average or count: Null reads as the number 0
};

/// A table of the query's FROM clause, with the result columns that hold its key.
struct IstanzaRs
{
    QString nome;
    std::shared_ptr<const TabellaDb> tabella;
    QList<int> colChiave; // one per key column; -1 when the query does not hold it
    QStringList chiave;
    bool chiaveCompleta() const { return !chiave.isEmpty() && !colChiave.contains(-1); }
};

/// What a query gives before its columns are matched with the tables.
struct Lettura
{
    QStringList nomi;
    QStringList dichiarati;    // SQLite's declared types; empty for computed columns
    QList<QMetaType> metaTipi; // the driver's types, when there are no declared types
};

/// A column of a table instance that a result holds: what a write or a re-read of the row's
/// table works on.
struct ColonnaTabellaRs
{
    QString colonna;      // as the table names it
    int posizione = -1;   // in the table's description; -1 for rowid
    QList<int> risultato; // the result columns that show it
};

/// The columns of each table instance that a result holds, with the text that reads them again
/// by the row's key.
struct TabellaRs
{
    QList<ColonnaTabellaRs> colonne;
    QString rilettura; // "SELECT a, b FROM T WHERE k1 = ? AND k2 = ?"; empty without a key
    std::shared_ptr<VoceIstruzione> istruzioneRilettura; // its statement, once run
    /// A write's text and its statement, once run.
    struct Scrittura
    {
        QString testo;
        std::shared_ptr<VoceIstruzione> istruzione;
    };
    /// The writes met so far, by the kind of statement and what it does with each column (see
    /// scriviIstanza; "D" the delete of a row by its key), at most MaxScritture.
    QHash<QByteArray, Scrittura> scritture;
    static constexpr qsizetype MaxScritture = 64;
};

/// The names last asked, by the address of their text: a caller that names a field with the
/// same string (a literal, a list element) finds it without hashing. The copy kept here holds the
/// text, so no other string can take its address meanwhile.
struct NomeRecente
{
    QString nome;
    int colonna = -1;
};

/// The columns and tables of a query shape, worked out once, and the field names its recordsets
/// resolved (by their exact text), shared by every recordset of the shape.
struct StrutturaRs
{
    QList<ColonnaRs> colonne;
    QList<IstanzaRs> istanze;
    QHash<QString, int> nomi;
    /// The names last asked of the shape's recordsets: the next opening of the shape finds them
    /// at once.
    std::array<NomeRecente, 64> recenti;
    /// Per table instance, worked out at the first write or re-read of a row of the shape.
    std::vector<TabellaRs> tabelle;
    /// Per result column of a table: its place among the columns of its instance's TabellaRs.
    std::vector<int> posTabella;
    /// A field that TrasferisciRecord copies into a row of this shape: the source's column
    /// (-1 when the source lacks it), the column its name names here, and that name
    /// ("Table.Column").
    struct CampoTrasferito
    {
        int sorgente = -1;
        int destinazione = -1;
        QString campo;
    };
    /// The fields TrasferisciRecord copies from a row of another shape, worked out at the first
    /// copy from it (a source shape no longer in use is never matched again).
    std::vector<std::pair<std::weak_ptr<const StrutturaRs>, std::vector<CampoTrasferito>>>
        trasferimenti;
};

/// A value of a row as the database gave it, before it becomes a QVariant: a whole number, a
/// double, or the place of its bytes (a text's UTF-8, a blob's) among the recordset's bytes read.
struct CellaGrezza
{
    enum : quint8
    {
        Nulla,
        Intera,
        Reale,
        Testo,
        Blob,
        Convertita, // a value made into a QVariant: `n` is its place among those made
        Intera32,   // as PostgreSQL's driver gives an integer column
        Booleana,
    };
    union {
        qint64 n = 0; // the number, or the place of the bytes or of the value made
        double reale;
    };
    quint32 byte = 0;
    quint8 tipo = Nulla;
};

/// Where the rows of a recordset come from while its statement still has some to give.
class LettoreRs
{
public:
    virtual ~LettoreRs() = default;
    /// Reads the next row into nCol values; false past the last one.
    virtual bool prossima(QVariant *valori) = 0;
    /// Whether prossimaGrezza reads the rows.
    virtual bool grezzo() const { return false; }
    /// Reads the next row into nCol cells as the database gave them, their bytes appended to
    /// `byte` and the values that come already made appended to `fatti`; false past the last one.
    virtual bool prossimaGrezza(CellaGrezza *celle, QByteArray &byte, QList<QVariant> &fatti)
    {
        Q_UNUSED(celle);
        Q_UNUSED(byte);
        Q_UNUSED(fatti);
        return false;
    }
};

/// The value of a column of the current row of a SQLite statement, as the recordsets keep it:
/// Null as an invalid QVariant (see variantDaCella).
QVariant valoreSqlite(sqlite3_stmt *st, int colonna);
/// The same for the current row of a query of Qt's drivers, whose Nulls are typed.
QVariant valoreQt(const QSqlQuery &q, int colonna);

/// A kept column of the rows behind a recordset's window, row after row. A whole number or a Null
/// takes nine bytes; any other value is one of the column's distinct values, a text met before
/// (the customer's account on many invoices) sharing the copy kept first.
class ColonnaConservata
{
public:
    QVariant valore(qsizetype riga) const
    {
        switch (m_tipi[size_t(riga)]) {
        case Intero:
            return QVariant(qlonglong(m_valori[size_t(riga)]));
        case Intero32:
            return QVariant(int(m_valori[size_t(riga)]));
        case Altro:
            return m_altri[m_valori[size_t(riga)]];
        default:
            return QVariant();
        }
    }
    void aggiungi(const QVariant &v);
    void imposta(qsizetype riga, const QVariant &v);
    void togli(qsizetype riga);
    void tronca(qsizetype righe);
    void riserva(qsizetype righe);
    /// The bytes it holds, its texts included.
    qsizetype byte() const;

private:
    enum : quint8
    {
        Nullo,
        Intero,
        Intero32, // as PostgreSQL's driver gives an integer column
        Altro,
    };
    static constexpr qsizetype MaxTesti = 1024; // the distinct texts looked up when met again
    void codifica(const QVariant &v, qint64 &valore, quint8 &tipo);
    std::vector<qint64> m_valori; // the number, or the place of the value in m_altri
    std::vector<quint8> m_tipi;
    QList<QVariant> m_altri;
    QHash<QString, qint64> m_testi; // a text's place in m_altri
};

/// One open recordset. Its rows are read from the open statement as the caller moves on. A
/// result of up to Finestra rows, or one whose columns cannot all be read again by key, is held
/// whole in `memoria`. A larger one keeps, for every row read, only the columns that cannot be
/// read again (the key columns of its tables, computed columns), and the last rows whole in a
/// window; a row that has left the window is read again from its tables by key. Before any
/// write on the connection, and on SQLite before any other statement, the open statement is read
/// to its end (the kept columns only) and given back: no read depends on a statement that lives
/// across a write or a commit, and on SQLite no other read of the connection stays in the
/// walk's snapshot.
/// The values set on the row being edited, by result column in ascending order: a few a row,
/// in one block that an edit empties without giving it back.
class ValoriNuovi
{
public:
    using Voce = std::pair<int, QVariant>;

    void insert(int colonna, const QVariant &valore)
    {
        const auto it = posto(colonna);
        if (it != m_voci.end() && it->first == colonna)
            it->second = valore;
        else
            m_voci.insert(it, {colonna, valore});
    }
    const QVariant *constFind(int colonna) const
    {
        const auto it = const_cast<ValoriNuovi *>(this)->posto(colonna);
        return it != m_voci.end() && it->first == colonna ? &it->second : nullptr;
    }
    const QVariant *constEnd() const { return nullptr; }
    void clear() { m_voci.clear(); }
    bool isEmpty() const { return m_voci.empty(); }
    const std::vector<Voce> &voci() const { return m_voci; }

private:
    std::vector<Voce>::iterator posto(int colonna)
    {
        return std::lower_bound(m_voci.begin(), m_voci.end(), colonna,
                                [](const Voce &v, int c) { return v.first < c; });
    }
    std::vector<Voce> m_voci;
};

struct InsiemeRs final : UtenteConnessione
{
    enum class Modo
    {
        Nessuno,
        Modifica,
        Aggiunta,
    };

    GestDatabase *gestore = nullptr;
    std::weak_ptr<const int> vitaGestore;
    QString chiaveDb;
    /// The connection of chiaveDb, kept while it lives (keys are never given to another one).
    mutable ConnessioneDb *connessioneNota = nullptr;
    mutable std::weak_ptr<const int> vitaConnessione;
    QString sql;
    int tipo = 2;
    int opzioni = 0;

    QList<ColonnaRs> colonne;
    QList<IstanzaRs> istanze;
    int nCol = 0;

    static constexpr qsizetype Finestra = 512;
    static constexpr qsizetype RigheGrezze = 64; // the rows kept as the database gave them, at most
    mutable qsizetype nRighe = 0; // the rows read so far: every row once `lettore` is done
    mutable std::unique_ptr<LettoreRs> lettore;
    mutable bool tuttoInMemoria = true; // `memoria` holds every column of every row
    // QLists rather than vectors: QVariant moves by its bytes, so a growing list is reallocated
    // in place instead of copied value by value (the kept columns of 100,000 rows).
    mutable QList<QVariant> memoria; // nCol values per row read, row after row, while whole
    // While whole, the rows read from SQLite or PostgreSQL stay as it gave them until something
    // other than a field's read needs their values (`memoria` then made from them): a value is
    // made when its field is first read, most fields of a wide `T.*` row never are.
    mutable bool grezzo = false;
    mutable std::vector<CellaGrezza> grezze; // nCol cells per row read, in place of `memoria`
    mutable QByteArray byteGrezzi;           // the texts' and blobs' bytes of `grezze`
    mutable QList<QVariant> convertiti;      // the cells made into values so far
    int nConservate = 0;                     // the kept columns, or nCol
    mutable std::vector<ColonnaConservata> conservate; // the kept columns, once not whole
    std::vector<int> posConservata;               // per column: its place among the kept, or -1
    std::vector<int> origineConservata;           // per kept place: the first column it holds
    mutable QList<QVariant> finestra;             // Finestra rows of nCol values
    mutable std::vector<qsizetype> righeFinestra; // the row each place holds, -1 for none
    ConnessioneDb *registrata = nullptr;          // the connection it reads from, while it needs it
    /// How the columns of a table that are not kept are read again: "SELECT a, b FROM T WHERE
    /// key", and the result columns that each selected column fills.
    struct Rilettura
    {
        int istanza = -1;
        QString testo;
        QList<QList<int>> colonne;
    };
    std::vector<Rilettura> riletture;

    qsizetype pos = 0; // -1 before the first row, nRighe past the last
    bool suEliminata = false;
    Modo modo = Modo::Nessuno;
    ValoriNuovi nuovi; // column -> value to store, while editing
    qsizetype ultimoModificato = -1;
    bool nonTrovato = false;
    /// When the rows were read from the database (riga -1: all the rows of the opening), so that
    /// an edit inside the same SQLite write transaction, with nothing changed on the connection
    /// since but rows of other tables by keyed writes, does not read its row again (see
    /// GestRecordset_scrittura.cpp).
    struct LetturaRiga
    {
        qsizetype riga = -2;
        quint64 passiTrans = 0;
        qint64 altreModifiche = 0;    // changed rows not by keyed writes
        quint64 scrittureProprie = 0; // keyed writes of the recordset's tables
    } ultimaLettura;
    void segnaLettura(const ConnessioneDb &c, qsizetype riga);
    bool rigaAncoraLetta(const ConnessioneDb &c) const;
    quint64 scrittureProprie() const;
    mutable QHash<NomeCI, int> indice;
    std::shared_ptr<StrutturaRs> forma;

    InsiemeRs() = default;
    ~InsiemeRs();
    InsiemeRs(const InsiemeRs &) = delete;
    InsiemeRs &operator=(const InsiemeRs &) = delete;

    bool aggiornabile() const { return tipo != 4; }
    bool suRiga() const { return pos >= 0 && pos < nRighe && !suEliminata; }

    /// Whether the row exists, reading up to it.
    bool esiste(qsizetype riga) const
    {
        while (riga >= nRighe && lettore) {
            if (!leggiProssima())
                break;
        }
        return riga >= 0 && riga < nRighe;
    }
    void leggiTutto() const { esiste(std::numeric_limits<qsizetype>::max() - 1); }
    /// A value of a row already read: kept, in the window, or read again by key.
    const QVariant &cella(qsizetype riga, int col) const
    {
        if (tuttoInMemoria) {
            if (grezzo)
                materializza();
            return std::as_const(memoria)[riga * nCol + col];
        }
        const qsizetype posto = riga % Finestra;
        if (righeFinestra[size_t(posto)] != riga)
            rileggiRiga(riga);
        return std::as_const(finestra)[posto * nCol + col];
    }
    /// cella for a read that uses the value at once: a row held as the database gave it is not made
    /// into values whole.
    QVariant letta(qsizetype riga, int col) const
    {
        if (tuttoInMemoria && grezzo)
            return lettaGrezza(riga, col);
        return cella(riga, col);
    }
    QVariant lettaGrezza(qsizetype riga, int col) const;
    /// The rows held as the database gave them become `memoria`.
    void materializza() const;
    void impostaCella(qsizetype riga, int col, const QVariant &v);
    /// The values of a row already read.
    std::vector<QVariant> riga(qsizetype r) const;
    /// Adds a row at the end (every row read first); togliUltima takes it away again.
    void aggiungiRiga(const std::vector<QVariant> &valori);
    void togliUltima();
    void eliminaRiga(qsizetype r);

    void leggiResto() override;
    void primaDiChiudere() override;

    /// The column of a field name, resolved once and kept; -1 when the recordset has none.
    int colonna(const QString &nome) const
    {
        const NomeRecente &r =
            forma->recenti[(quintptr(nome.constData()) >> 4) % forma->recenti.size()];
        if (r.colonna >= 0 && r.nome.constData() == nome.constData()
            && r.nome.size() == nome.size())
            return r.colonna;
        return risolviColonna(nome);
    }
    int risolviColonna(const QString &nome) const;
    int cercaColonna(const QString &nome) const;
    /// The stored value of a column on the current row, or the edited one; error 3021 with no
    /// current row.
    QVariant valore(int col) const
    {
        if (modo == Modo::Nessuno && suRiga())
            return letta(pos, col);
        return valoreInModifica(col);
    }
    /// valore on a row being edited or added, or with no current row.
    const QVariant &valoreInModifica(int col) const;

    /// The columns of a table instance that the result holds (kept by the shape).
    TabellaRs &tabellaIstanza(int istanza);
    /// The table column that a result column of a table shows.
    const ColonnaTabellaRs &colonnaTabella(int colonna);
    void carica(ConnessioneDb &c);
    void struttura(ConnessioneDb &c, const SqlDialetto::Traduzione &t, const Lettura &l);
    void iniziaRighe(ConnessioneDb &c);
    /// After the first rows: the kept columns and the window when more rows follow.
    void dopoPrimeRighe(ConnessioneDb &c);
    bool leggiProssima() const;
    void conserva(const QVariant *valori) const;
    void rileggiRiga(qsizetype r) const;
    qsizetype memoriaRighe() const;
    void deregistra();
    /// The connection of the recordset's database; error 3420 when it was closed.
    ConnessioneDb &connessione() const;
    GestDatabase &gestoreVivo() const;
};
