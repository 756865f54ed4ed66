/*
 * Holds the rows of an open recordset and reads them from its statement as the caller moves. While
 * the result is whole, each row read lands in `memoria` or, from SQLite or PostgreSQL, in raw
 * cells that become values only when read (`materializza` turns them all at once). Once
 * dopoPrimeRighe finds more rows coming, each row keeps only its kept columns in `conservate`, the
 * last Finestra rows sit whole in `finestra`, and rileggiRiga rebuilds a row that left it from the
 * kept columns and by-key SELECTs on `registrata`. The edit calls keep both forms in step, and
 * leggiResto and primaDiChiudere drain the statement before the connection needs it back.
 */
#include "suite/db/ErroriDb.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/SqlDialetto_p.h"

#include <QMap>
#include <QSet>

namespace {

const QString Sorgente = QStringLiteral("GestRecordset");

} // namespace

InsiemeRs::~InsiemeRs()
{
    // The reader goes first, then the recordset leaves the connection's list, so the connection
    // holds no pointer to a destroyed recordset.
    lettore.reset();
    deregistra();
}

void InsiemeRs::deregistra()
{
    // Clearing `registrata` makes a second call do nothing.
    if (registrata)
        registrata->utenti.removeOne(this);
    registrata = nullptr;
}

bool InsiemeRs::leggiProssima() const
{
    // No reader left means every row has already been read.
    if (!lettore)
        return false;
    bool letta;
    // Past its first rows a result is more likely a walk over many rows than a look-up: its
    // values are made as they come, so that no large result is held in both forms at once.
    if (tuttoInMemoria && grezzo && nRighe >= RigheGrezze)
        materializza();
    // Raw cells grow by doubling but are reserved no further than Finestra rows: with nCol 10 the
    // reserves go 10, 20, 40 … up to 5120 cells. The cells of a failed read are dropped again.
    if (tuttoInMemoria && grezzo) {
        const size_t inizio = grezze.size();
        if (const size_t serve = inizio + size_t(nCol);
            serve > grezze.capacity() && serve <= size_t(Finestra * nCol))
            grezze.reserve(
                std::min(std::max(2 * grezze.capacity(), serve), size_t(Finestra * nCol)));
        grezze.resize(inizio + size_t(nCol));
        letta = lettore->prossimaGrezza(grezze.data() + inizio, byteGrezzi, convertiti);
        if (!letta)
            grezze.resize(inizio);
    } else if (tuttoInMemoria) {
        const qsizetype inizio = memoria.size();
        // The first rows grow no further than the window they may become.
        if (const qsizetype serve = inizio + nCol;
            serve > memoria.capacity() && serve <= Finestra * nCol)
            memoria.reserve(std::min(std::max(2 * memoria.capacity(), serve), Finestra * nCol));
        memoria.resize(inizio + nCol);
        letta = lettore->prossima(memoria.data() + inizio);
        if (!letta)
            memoria.resize(inizio);
    } else {
        // The slot is marked empty before the read, so a read past the end leaves no stale row
        // claiming it. Row 1030 with Finestra 512 lands in slot 6.
        const qsizetype posto = nRighe % Finestra;
        righeFinestra[size_t(posto)] = -1;
        QVariant *valori = finestra.data() + posto * nCol;
        letta = lettore->prossima(valori);
        if (letta) {
            righeFinestra[size_t(posto)] = nRighe;
            conserva(valori);
        }
    }
    // At the end the reader is released. A whole recordset no longer needs the connection and
    // leaves it; a windowed one stays registered, because its rows are read again by key through
    // `registrata`.
    if (!letta) {
        lettore.reset();
        if (tuttoInMemoria)
            const_cast<InsiemeRs *>(this)->deregistra();
        return false;
    }
    ++nRighe;
    return true;
}

namespace {

// For text and blob, `n` is the offset of the bytes in `byte` and `byte` is their length.
// Convertita and Nulla both give an invalid QVariant here, so callers handle Convertita first.
QVariant valoreGrezzo(const CellaGrezza &c, const QByteArray &byte)
{
    switch (c.tipo) {
    case CellaGrezza::Intera:
        return QVariant(qlonglong(c.n));
    case CellaGrezza::Intera32:
        return QVariant(int(c.n));
    case CellaGrezza::Booleana:
        return QVariant(c.n != 0);
    case CellaGrezza::Reale:
        return QVariant(c.reale);
    case CellaGrezza::Testo:
        return QVariant(QString::fromUtf8(byte.constData() + c.n, qsizetype(c.byte)));
    case CellaGrezza::Blob:
        return QVariant(QByteArray(byte.constData() + c.n, qsizetype(c.byte)));
    default:
        return QVariant();
    }
}

} // namespace

// Text and blob cells are made into values once: the cell becomes Convertita and points at its
// place in `convertiti`. Numbers are cheap and are made again at each read.
QVariant InsiemeRs::lettaGrezza(qsizetype riga, int col) const
{
    CellaGrezza &c = grezze[size_t(riga * nCol + col)];
    switch (c.tipo) {
    case CellaGrezza::Convertita:
        return std::as_const(convertiti)[c.n];
    case CellaGrezza::Testo:
    case CellaGrezza::Blob:
        // A text is made once: a field read again shares it.
        if (convertiti.isEmpty())
            convertiti.reserve(16);
        convertiti.append(valoreGrezzo(c, byteGrezzi));
        c.tipo = CellaGrezza::Convertita;
        c.n = convertiti.size() - 1;
        return convertiti.constLast();
    default:
        return valoreGrezzo(c, byteGrezzi);
    }
}

// Values already made are reused from `convertiti`, so a text read before shares its copy. After
// this, `grezzo` is false, and cella reads `memoria` directly.
void InsiemeRs::materializza() const
{
    if (!grezzo)
        return;
    QList<QVariant> valori;
    valori.reserve(qsizetype(grezze.size()));
    for (const CellaGrezza &c : grezze)
        valori.append(c.tipo == CellaGrezza::Convertita ? std::as_const(convertiti)[c.n]
                                                        : valoreGrezzo(c, byteGrezzi));
    memoria = std::move(valori);
    grezzo = false;
    grezze = {};
    byteGrezzi = QByteArray();
    convertiti = QList<QVariant>();
}

// Int and LongLong are stored inline, and their type is kept so that an Int comes back as an int.
// Only the first MaxTesti distinct texts are indexed; a text first met later is appended again
// each time it appears. Other types are appended every time.
void ColonnaConservata::codifica(const QVariant &v, qint64 &valore, quint8 &tipo)
{
    if (!v.isValid()) {
        tipo = Nullo;
        valore = 0;
        return;
    }
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        tipo = v.typeId() == QMetaType::Int ? Intero32 : Intero;
        valore = v.toLongLong();
        return;
    }
    tipo = Altro;
    if (v.typeId() == QMetaType::QString) {
        const auto &testo = *static_cast<const QString *>(v.constData());
        if (const auto it = m_testi.constFind(testo); it != m_testi.cend()) {
            valore = *it;
            return;
        }
        if (m_testi.size() < MaxTesti)
            m_testi.insert(testo, m_altri.size());
    }
    valore = m_altri.size();
    m_altri.append(v);
}

void ColonnaConservata::aggiungi(const QVariant &v)
{
    qint64 valore;
    quint8 tipo;
    codifica(v, valore, tipo);
    m_valori.push_back(valore);
    m_tipi.push_back(tipo);
}

void ColonnaConservata::imposta(qsizetype riga, const QVariant &v)
{
    codifica(v, m_valori[size_t(riga)], m_tipi[size_t(riga)]);
}

void ColonnaConservata::togli(qsizetype riga)
{
    m_valori.erase(m_valori.begin() + riga);
    m_tipi.erase(m_tipi.begin() + riga);
}

void ColonnaConservata::tronca(qsizetype righe)
{
    m_valori.resize(size_t(righe));
    m_tipi.resize(size_t(righe));
}

void ColonnaConservata::riserva(qsizetype righe)
{
    m_valori.reserve(size_t(righe));
    m_tipi.reserve(size_t(righe));
}

// Each row costs eight bytes of value plus one of type. Strings add an estimated header plus two
// bytes per UTF-16 unit of capacity.
qsizetype ColonnaConservata::byte() const
{
    qsizetype n = qsizetype(m_valori.size() * (sizeof(qint64) + 1))
                  + m_altri.size() * qsizetype(sizeof(QVariant));
    for (const QVariant &v : m_altri) {
        if (v.typeId() == QMetaType::QString)
            n += qsizetype(sizeof(QArrayData))
                 + static_cast<const QString *>(v.constData())->capacity() * 2;
    }
    return n;
}

// Appends the kept columns of a row just read.
void InsiemeRs::conserva(const QVariant *valori) const
{
    // `origineConservata` gives, for each kept place, the result column it copies.
    for (int p = 0; p < nConservate; ++p)
        conservate[size_t(p)].aggiungi(valori[origineConservata[size_t(p)]]);
}

// More rows follow the first ones: from here on the rows are read as the caller moves, and the
// connection tells the recordset before it writes (on SQLite before any other statement) or
// closes.
void InsiemeRs::dopoPrimeRighe(ConnessioneDb &c)
{
    // From here the connection calls leggiResto or primaDiChiudere on this recordset before it
    // needs its statement back.
    registrata = &c;
    c.utenti.append(this);

    // A column is read again by the key of its table, when the row holds that whole key;
    // the key columns themselves and every other column are kept for each row.
    std::vector<bool> rileggibile(size_t(istanze.size()), false);
    // An instance can be read again only if it has a table and the result holds its whole key.
    for (int n = 0; n < istanze.size(); ++n)
        rileggibile[size_t(n)] = istanze[n].tabella && istanze[n].chiaveCompleta();
    posConservata.assign(size_t(nCol), -1);
    origineConservata.clear();
    // A key column shown twice (as asked, and as the copy the query adds to find the row) is
    // kept once.
    QHash<std::pair<int, QString>, int> chiaviConservate;
    QList<QMap<QString, QList<int>>> daRileggere(istanze.size());
    // There are three cases. A key column of a re-readable instance is kept once per instance and
    // lower-case name, and its duplicates point at the same place. A non-hidden, non-key column of
    // such an instance is grouped for re-reading and not kept. Everything else is kept: computed
    // and hidden columns, and columns of instances without a full key. Example: Anno (key),
    // Cliente, a hidden Anno and a SUM give places Anno 0, hidden Anno 0, SUM 1, with Cliente
    // re-read.
    for (int col = 0; col < nCol; ++col) {
        const ColonnaRs &cl = colonne[col];
        const bool rileggi = cl.istanza >= 0 && rileggibile[size_t(cl.istanza)];
        if (rileggi && istanze[cl.istanza].chiave.contains(cl.colonna, Qt::CaseInsensitive)) {
            const std::pair<int, QString> k{cl.istanza, cl.colonna.toLower()};
            const auto it = chiaviConservate.constFind(k);
            if (it != chiaviConservate.cend()) {
                posConservata[size_t(col)] = *it;
                continue;
            }
            chiaviConservate.insert(k, int(origineConservata.size()));
        } else if (rileggi && !cl.nascosta) {
            daRileggere[cl.istanza][cl.colonna].append(col);
            continue;
        }
        posConservata[size_t(col)] = int(origineConservata.size());
        origineConservata.push_back(col);
    }
    nConservate = int(origineConservata.size());
    // With nothing re-readable, the recordset stays whole and registered.
    if (nConservate == nCol)
        return; // nothing can be read again: every row stays whole
    // The values must be made before `memoria` becomes the window.
    materializza();
    conservate.assign(size_t(nConservate), {});
    for (ColonnaConservata &c : conservate)
        c.riserva(Finestra * 4);

    riletture.clear();
    // Selected columns follow QMap order, which is sorted by name. `r.colonne` runs parallel to
    // them, listing the result columns each one fills. The WHERE lists the key in `chiave` order,
    // matching the values rileggiRiga binds from `colChiave`.
    for (int n = 0; n < istanze.size(); ++n) {
        if (daRileggere[n].isEmpty())
            continue;
        Rilettura r;
        r.istanza = n;
        QStringList nomi;
        for (auto it = daRileggere[n].cbegin(); it != daRileggere[n].cend(); ++it) {
            nomi.append(sqldialetto::nomeSql(it.key()));
            r.colonne.append(it.value());
        }
        QStringList condizione;
        for (const QString &k : std::as_const(istanze[n].chiave))
            condizione.append(sqldialetto::nomeSql(k) + QStringLiteral(" = ?"));
        r.testo = QStringLiteral("SELECT ") + nomi.join(QStringLiteral(", "))
                  + QStringLiteral(" FROM ") + sqldialetto::nomeSql(istanze[n].tabella->nome)
                  + QStringLiteral(" WHERE ") + condizione.join(QStringLiteral(" AND "));
        riletture.push_back(std::move(r));
    }

    // The rows read so far become the window, in their places.
    finestra = std::move(memoria);
    finestra.resize(Finestra * nCol);
    righeFinestra.assign(size_t(Finestra), -1);
    memoria = QList<QVariant>();
    for (qsizetype r = 0; r < nRighe; ++r) {
        righeFinestra[size_t(r)] = r;
        conserva(std::as_const(finestra).data() + r * nCol);
    }
    tuttoInMemoria = false;
}

void InsiemeRs::rileggiRiga(qsizetype r) const
{
    // The slot is marked empty first, so an error thrown below leaves no half-filled row claiming
    // it. Columns that are neither kept nor found stay Null.
    const qsizetype posto = r % Finestra;
    righeFinestra[size_t(posto)] = -1;
    QVariant *valori = finestra.data() + posto * nCol;
    for (int col = 0; col < nCol; ++col) {
        const int p = posConservata[size_t(col)];
        valori[col] = p >= 0 ? conservate[size_t(p)].valore(r) : QVariant();
    }
    if (!registrata)
        sollevaDb(vb::ErrOggettoNonValido, Sorgente, QStringLiteral("database chiuso"));
    for (const Rilettura &ril : riletture) {
        const IstanzaRs &ist = istanze[ril.istanza];
        QList<QVariant> chiave;
        bool presente = false;
        // Key columns are always kept, so `posConservata[k]` is a valid place. If every key value
        // is Null, the table's columns stay Null.
        for (int k : ist.colChiave) {
            chiave.append(conservate[size_t(posConservata[size_t(k)])].valore(r));
            presente = presente || !chiave.back().isNull();
        }
        if (!presente)
            continue; // an outer join found no row of this table
        IstruzioneAperta a = registrata->apriTesto(ril.testo, chiave, Sorgente);
        // If the key finds no row, the columns of that table stay Null.
        if (a.prossima(Sorgente)) {
            for (int i = 0; i < ril.colonne.size(); ++i) {
                const QVariant v = a.valore(i);
                for (int col : ril.colonne[i])
                    valori[col] = v;
            }
        }
    }
    righeFinestra[size_t(posto)] = r;
}

// The result is an estimate in bytes. Texts and blobs are counted once by their data pointer, so
// shared copies and empty values add nothing beyond the QVariant slot.
qsizetype InsiemeRs::memoriaRighe() const
{
    // Rows held as the database gave them count their cells and bytes, and the values made of them.
    qsizetype byte =
        (memoria.size() + finestra.size() + convertiti.size()) * qsizetype(sizeof(QVariant))
        + qsizetype(righeFinestra.size() * sizeof(qsizetype))
        + qsizetype(grezze.size() * sizeof(CellaGrezza)) + byteGrezzi.size();
    QSet<const void *> visti;
    for (const QList<QVariant> *l : {&memoria, &finestra, &convertiti}) {
        for (const QVariant &v : *l) {
            if (v.typeId() == QMetaType::QString) {
                const auto *s = static_cast<const QString *>(v.constData());
                if (!s->isEmpty() && !visti.contains(s->constData())) {
                    visti.insert(s->constData());
                    byte += qsizetype(sizeof(QArrayData)) + s->capacity() * 2;
                }
            } else if (v.typeId() == QMetaType::QByteArray) {
                const auto *b = static_cast<const QByteArray *>(v.constData());
                if (!b->isEmpty() && !visti.contains(b->constData())) {
                    visti.insert(b->constData());
                    byte += qsizetype(sizeof(QArrayData)) + b->capacity();
                }
            }
        }
    }
    for (const ColonnaConservata &c : conservate)
        byte += c.byte();
    return byte;
}

void InsiemeRs::impostaCella(qsizetype r, int col, const QVariant &v)
{
    if (tuttoInMemoria) {
        materializza();
        memoria[r * nCol + col] = v;
        return;
    }
    const qsizetype posto = r % Finestra;
    // The window copy is updated only if the slot still holds row r. The kept copy is updated for
    // kept columns.
    if (righeFinestra[size_t(posto)] == r)
        finestra[posto * nCol + col] = v;
    if (const int p = posConservata[size_t(col)]; p >= 0)
        conservate[size_t(p)].imposta(r, v);
}

std::vector<QVariant> InsiemeRs::riga(qsizetype r) const
{
    std::vector<QVariant> v(static_cast<size_t>(nCol));
    for (int col = 0; col < nCol; ++col)
        v[size_t(col)] = letta(r, col);
    return v;
}

void InsiemeRs::aggiungiRiga(const std::vector<QVariant> &valori)
{
    // Every row is read first, so the new row's index is nRighe and its slot is nRighe % Finestra.
    leggiTutto();
    if (tuttoInMemoria) {
        materializza();
        memoria.append(QList<QVariant>(valori.begin(), valori.end()));
    } else {
        conserva(valori.data());
        const size_t posto = size_t(nRighe % Finestra);
        std::copy(valori.begin(), valori.end(), finestra.begin() + qsizetype(posto) * nCol);
        righeFinestra[posto] = nRighe;
    }
    ++nRighe;
}

void InsiemeRs::togliUltima()
{
    --nRighe;
    if (tuttoInMemoria) {
        materializza();
        memoria.resize(nRighe * nCol);
        return;
    }
    for (ColonnaConservata &c : conservate)
        c.tronca(nRighe);
    // The slot is freed only if it still holds the removed row.
    if (righeFinestra[size_t(nRighe % Finestra)] == nRighe)
        righeFinestra[size_t(nRighe % Finestra)] = -1;
}

void InsiemeRs::eliminaRiga(qsizetype r)
{
    leggiTutto();
    --nRighe;
    if (tuttoInMemoria) {
        materializza();
        memoria.remove(r * nCol, nCol);
    } else {
        for (ColonnaConservata &c : conservate)
            c.togli(r);
        // The rows after it move up one place: they are read again when asked.
        for (qsizetype &w : righeFinestra) {
            // Every later row's index drops by one, so any slot holding r or a later row is
            // emptied. Those rows are rebuilt from the shifted kept columns when asked.
            if (w >= r)
                w = -1;
        }
    }
}

void InsiemeRs::leggiResto()
{
    if (!lettore)
        return;
    // A whole recordset reads the rest the usual way, into `memoria` or raw cells.
    if (tuttoInMemoria) {
        leggiTutto();
        return;
    }
    // Only the kept columns of the rows still to come: the rest is read again when asked.
    std::vector<QVariant> valori(static_cast<size_t>(nCol));
    // The window is left alone. Rows beyond it are rebuilt later from their kept columns and by
    // key.
    while (lettore->prossima(valori.data())) {
        conserva(valori.data());
        ++nRighe;
    }
    lettore.reset();
}

void InsiemeRs::primaDiChiudere()
{
    leggiResto();
    // Every row is gathered through cella, which re-reads rows outside the window on `registrata`,
    // so this must run before `registrata` is cleared. The recordset then holds all its values
    // without the connection.
    if (!tuttoInMemoria) {
        QList<QVariant> tutto;
        tutto.reserve(nRighe * nCol);
        for (qsizetype r = 0; r < nRighe; ++r) {
            for (int col = 0; col < nCol; ++col)
                tutto.push_back(cella(r, col));
        }
        memoria = std::move(tutto);
        finestra.clear();
        righeFinestra.clear();
        conservate.clear();
        nConservate = nCol;
        tuttoInMemoria = true;
    }
    registrata = nullptr;
}
