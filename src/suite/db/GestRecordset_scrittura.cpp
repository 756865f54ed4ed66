#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/SqlDialetto_p.h"
#include "suite/db/Transazioni.h"
#include "suite/db/ValoriDb.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace {

const QString Sorgente = QStringLiteral("GestRecordset.Aggiorna");

QString nome(const QString &n)
{
    return sqldialetto::nomeSql(n);
}

// "a = ? AND b = ?" over the key columns, with their values from the row.
QString condizioneChiave(const InsiemeRs &rs, const IstanzaRs &ist, qsizetype riga,
                         QList<QVariant> &parametri)
{
    QStringList parti;
    parametri.reserve(parametri.size() + ist.chiave.size());
    for (int k = 0; k < ist.chiave.size(); ++k) {
        parti.append(nome(ist.chiave[k]) + QStringLiteral(" = ?"));
        parametri.append(rs.cella(riga, ist.colChiave[k]));
    }
    return parti.join(QStringLiteral(" AND "));
}

// The row of the instance exists when its key columns are not all Null (an outer join may have
// found none).
bool rigaPresente(const InsiemeRs &rs, const IstanzaRs &ist, qsizetype riga)
{
    for (int c : ist.colChiave) {
        if (c >= 0 && !rs.cella(riga, c).isNull())
            return true;
    }
    return false;
}

void richiediAggiornabile(const InsiemeRs &rs, const QString &operazione)
{
    if (!rs.aggiornabile())
        sollevaDb(vb::ErrSolaLettura, QStringLiteral("GestRecordset.") + operazione,
                  QStringLiteral("recordset di sola lettura"));
}

// Whether a column of SQLite's current row is the value the recordset holds, as valoreSqlite
// would make it, told without making it; false where it cannot be told cheaply (a text that is
// not ASCII, a blob).
bool stessoValore(sqlite3_stmt *st, int colonna, const QVariant &v)
{
    switch (sqlite3_column_type(st, colonna)) {
    case SQLITE_NULL:
        return !v.isValid();
    case SQLITE_INTEGER:
        return v.typeId() == QMetaType::LongLong
               && *static_cast<const qlonglong *>(v.constData())
                      == sqlite3_column_int64(st, colonna);
    case SQLITE_FLOAT: {
        if (v.typeId() != QMetaType::Double)
            return false;
        const double letto = sqlite3_column_double(st, colonna);
        return std::memcmp(&letto, v.constData(), sizeof letto) == 0;
    }
    case SQLITE_TEXT: {
        if (v.typeId() != QMetaType::QString)
            return false;
        const auto *p = sqlite3_column_text(st, colonna);
        const qsizetype n = sqlite3_column_bytes(st, colonna);
        const auto &testo = *static_cast<const QString *>(v.constData());
        if (testo.size() != n)
            return false;
        const QChar *u = testo.constData();
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] >= 0x80 || p[i] != u[i].unicode())
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// Reads the current row again from each table whose key it holds; a row that is gone raises
// 3167 when asked to. A row already read inside the SQLite write transaction still open, with
// nothing changed on the connection since, is as the database holds it: it is not read again.
void rileggi(InsiemeRs &rs, bool richiesta)
{
    ConnessioneDb &c = rs.connessione();
    if (rs.rigaAncoraLetta(c))
        return;
    const QString sorgente = QStringLiteral("GestRecordset.AggiornaResta");
    bool intera = true;
    for (int i = 0; i < rs.istanze.size(); ++i) {
        const IstanzaRs &ist = rs.istanze[i];
        if (!ist.tabella || !ist.chiaveCompleta() || !rigaPresente(rs, ist, rs.pos))
            continue;
        TabellaRs &t = rs.tabellaIstanza(i);
        QList<QVariant> parametri;
        parametri.reserve(ist.colChiave.size());
        for (int k : ist.colChiave)
            parametri.append(rs.cella(rs.pos, k));
        IstruzioneAperta q =
            // Inside a transaction the server keeps the row for us until it ends.
            c.tipo == TipoDb::PostgreSQL && c.livelloTrans > 0
                ? c.esegui(t.rilettura + QStringLiteral(" FOR UPDATE"), sorgente, parametri)
                : c.eseguiTenuta(t.istruzioneRilettura, t.rilettura, sorgente, parametri);
        if (q.prossima(sorgente)) {
            for (int k = 0; k < t.colonne.size(); ++k) {
                const QList<int> &risultato = t.colonne[k].risultato;
                // Most of a row read again is as the recordset holds it: those cells stay.
                if (q.sqlite && std::all_of(risultato.cbegin(), risultato.cend(), [&](int col) {
                        return stessoValore(q.sqlite, k, rs.cella(rs.pos, col));
                    }))
                    continue;
                const QVariant v = q.valore(k);
                for (int col : risultato)
                    rs.impostaCella(rs.pos, col, v);
            }
        } else {
            if (richiesta)
                sollevaDb(vb::ErrRecordEliminato, sorgente, ist.tabella->nome);
            intera = false;
        }
    }
    if (intera)
        rs.segnaLettura(c, rs.pos);
}

// A text that a numeric affinity keeps as it is: it holds a character no number holds.
bool testoNonNumerico(const QString &s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-' || u == u'e'
              || u == u'E' || c.isSpace()))
            return true;
    }
    return false;
}

// The value that SQLite stores for a bound value in a column of the declared type, where it can
// be told without reading it back: nothing where the database must be asked.
std::optional<QVariant> salvatoSqlite(const QVariant &v, AffinitaSqlite a)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::LongLong:
        if (a == AffinitaSqlite::Reale)
            return QVariant(double(v.toLongLong()));
        if (a == AffinitaSqlite::Testo)
            return QVariant(QString::number(v.toLongLong()));
        return v;
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (a == AffinitaSqlite::Testo)
            return std::nullopt;
        // A whole number in an integer or numeric column is stored as an integer.
        if ((a == AffinitaSqlite::Intera || a == AffinitaSqlite::Numerica) && d == std::trunc(d)
            && std::fabs(d) < 0x1p62)
            return QVariant(qlonglong(d));
        return v;
    }
    case QMetaType::QString:
        if (a == AffinitaSqlite::Testo || a == AffinitaSqlite::Nessuna
            || testoNonNumerico(v.toString()))
            return v;
        return std::nullopt;
    case QMetaType::QByteArray:
        return v;
    default:
        return std::nullopt;
    }
}

// The cells of the row that a write changed, with what they held: put back when a later part of
// the write fails.
using Ripristino = std::vector<std::pair<int, QVariant>>;

void imposta(InsiemeRs &rs, qsizetype riga, const ColonnaTabellaRs &colonna, const QVariant &v,
             Ripristino &ripristino)
{
    for (int col : colonna.risultato) {
        ripristino.emplace_back(col, rs.cella(riga, col));
        rs.impostaCella(riga, col, v);
    }
}

// What a write does with a column of its table, one letter a column in the key of its kept text.
enum Uso : char
{
    Intatta = '0',        // not written and not read back
    Scritta = 's',        // written, its stored form known
    ScrittaRiletta = 'S', // written, its stored form read back by the write
    Riletta = 'r',        // left out of an insert, read back by it (a default, an auto-number)
};

// The text of a write of the instance's table: an insert, or the update of the row by its key on
// condition that the row still holds what was read (else another user changed it meanwhile and
// nothing is written). `usi` holds the kind of statement, then one Uso per column.
QString testoScrittura(const ConnessioneDb &c, const IstanzaRs &ist, const TabellaRs &t,
                       const QByteArray &usi)
{
    const bool inserimento = usi[0] == 'I';
    QStringList scritte;
    QStringList rilette;
    for (int k = 0; k < t.colonne.size(); ++k) {
        const char u = usi[k + 1];
        if (u == Scritta || u == ScrittaRiletta)
            scritte.append(nome(t.colonne[k].colonna));
        if (u == ScrittaRiletta || u == Riletta)
            rilette.append(nome(t.colonne[k].colonna));
    }
    const QString ritorno =
        rilette.isEmpty() ? QString()
                          : QStringLiteral(" RETURNING ") + rilette.join(QStringLiteral(", "));
    if (inserimento) {
        QStringList segni;
        for (qsizetype k = 0; k < scritte.size(); ++k)
            segni.append(QStringLiteral("?"));
        return QStringLiteral("INSERT INTO ") + nome(ist.tabella->nome) + QStringLiteral(" (")
               + scritte.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
               + segni.join(QStringLiteral(", ")) + QStringLiteral(")") + ritorno;
    }
    QStringList parti;
    for (const QString &n : std::as_const(scritte))
        parti.append(n + QStringLiteral(" = ?"));
    QString testo = QStringLiteral("UPDATE ") + nome(ist.tabella->nome) + QStringLiteral(" SET ")
                    + parti.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ");
    parti.clear();
    for (const QString &k : ist.chiave)
        parti.append(nome(k) + QStringLiteral(" = ?"));
    testo += parti.join(QStringLiteral(" AND "));
    const QString uguale = c.tipo == TipoDb::PostgreSQL ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                                        : QStringLiteral(" IS ?");
    for (const QString &n : std::as_const(scritte))
        testo += QStringLiteral(" AND ") + n + uguale;
    return testo + ritorno;
}

// Writes one table's part of the row and takes what the table stored: the values the recordset
// can tell itself (the written ones whose stored form is known, and on an insert those left out
// that can only be Null), and the columns read back by the write itself (an auto-number, a
// default, a stored form that only the database knows). 3197 when another user changed the row
// meanwhile, 3167 when it is gone.
void scriviIstanza(InsiemeRs &rs, ConnessioneDb &c, int istanza, qsizetype riga, bool aggiunta,
                   const ValoriNuovi &valori, Ripristino &ripristino)
{
    const IstanzaRs &ist = rs.istanze[istanza];
    if (!ist.tabella)
        return;
    TabellaRs &t = rs.tabellaIstanza(istanza);
    const qsizetype n = t.colonne.size();
    // Per column of the table: the first result column that holds its new value, and that value.
    QVarLengthArray<int, 128> scritte(n);
    std::fill(scritte.begin(), scritte.end(), -1);
    QVarLengthArray<const QVariant *, 128> valoriScritti(n);
    qsizetype nScritte = 0;
    for (const auto &[col, valore] : valori.voci()) {
        if (rs.colonne[col].istanza != istanza)
            continue;
        const int k = rs.forma->posTabella[size_t(col)];
        if (scritte[k] < 0) {
            scritte[k] = col;
            valoriScritti[k] = &valore;
            ++nScritte;
        }
    }
    if (nScritte == 0)
        return;
    if (!aggiunta && !ist.chiaveCompleta())
        sollevaDb(vb::ErrSolaLettura, Sorgente,
                  QStringLiteral("chiave della tabella non disponibile: ") + ist.tabella->nome);
    const bool inserimento = aggiunta || !rigaPresente(rs, ist, riga);
    const TabellaDb &tabella = *ist.tabella;

    QByteArray usi(n + 1, Intatta);
    usi[0] = inserimento ? 'I' : 'U';
    // An update binds the values written, the key and the values the row held.
    QList<QVariant> parametri;
    parametri.reserve(inserimento ? nScritte : 2 * nScritte + ist.colChiave.size());
    QList<QVariant> originali;
    if (!inserimento)
        originali.reserve(nScritte);
    QVarLengthArray<std::pair<qsizetype, QVariant>, 32> noti;
    QVarLengthArray<qsizetype, 32> rilette;
    for (qsizetype k = 0; k < n; ++k) {
        const ColonnaTabellaRs &col = t.colonne[k];
        const QVariant *scritto = scritte[k] >= 0 ? valoriScritti[k] : nullptr;
        if (!scritto && !inserimento)
            continue; // an update leaves the other columns as they are
        std::optional<QVariant> noto;
        if (scritto && col.posizione >= 0 && c.tipo == TipoDb::SQLite)
            noto = salvatoSqlite(*scritto, tabella.colonne[col.posizione].affinita);
        else if (!scritto && col.posizione >= 0 && !tabella.colonne[col.posizione].predefinito)
            noto = QVariant();
        if (scritto) {
            parametri.append(*scritto);
            if (!inserimento)
                originali.append(rs.cella(riga, scritte[k]));
        }
        if (noto) {
            noti.append({k, *std::move(noto)});
            if (scritto)
                usi[k + 1] = Scritta;
        } else {
            rilette.append(k);
            usi[k + 1] = scritto ? ScrittaRiletta : Riletta;
        }
    }
    if (!inserimento) {
        for (int k : ist.colChiave)
            parametri.append(rs.cella(riga, k));
        parametri.append(originali);
    }
    // The texts are kept by what they do: a run writes the same columns of a table again and
    // again.
    auto scrittura = t.scritture.find(usi);
    if (scrittura == t.scritture.end()) {
        if (t.scritture.size() >= TabellaRs::MaxScritture)
            t.scritture.clear();
        scrittura = t.scritture.insert(usi, {testoScrittura(c, ist, t, usi), nullptr});
    }
    const qint64 prima = c.sqlite ? sqlite3_total_changes64(c.sqlite) : -1;
    IstruzioneAperta q =
        c.eseguiTenuta(scrittura->istruzione, scrittura->testo, Sorgente, parametri);
    const bool scritta = rilette.isEmpty() ? q.completa(Sorgente) > 0 : q.prossima(Sorgente);
    if (scritta) {
        for (qsizetype i = 0; i < rilette.size(); ++i)
            imposta(rs, riga, t.colonne[rilette[i]], q.valore(int(i)), ripristino);
        for (const auto &[k, valore] : noti)
            imposta(rs, riga, t.colonne[k], valore, ripristino);
        // The statement is reset before its changed rows are counted.
        q.restituisci();
        c.segnaScritturaChiave(tabella, prima);
        return;
    }
    q.restituisci();
    QList<QVariant> p;
    const QString esiste = QStringLiteral("SELECT 1 FROM ") + nome(ist.tabella->nome)
                           + QStringLiteral(" WHERE ") + condizioneChiave(rs, ist, riga, p);
    IstruzioneAperta e = c.esegui(esiste, Sorgente, p);
    sollevaDb(e.prossima(Sorgente) ? vb::ErrModificatoDaAltri : vb::ErrRecordEliminato, Sorgente,
              ist.tabella->nome);
}

// Writes the row being edited or added into each of its tables. A row spread over several tables
// is written whole or not at all.
void scriviRiga(InsiemeRs &rs, ConnessioneDb &c, qsizetype riga, bool aggiunta,
                const ValoriNuovi &valori, Ripristino &ripristino)
{
    const std::vector<ValoriNuovi::Voce> &voci = valori.voci();
    bool piuTabelle = false;
    for (size_t i = 1; i < voci.size() && !piuTabelle; ++i)
        piuTabelle = rs.colonne[voci[i].first].istanza != rs.colonne[voci[0].first].istanza;
    std::optional<Transazione> transazione;
    if (piuTabelle)
        transazione.emplace(rs.gestoreVivo(), rs.chiaveDb);
    for (int i = 0; i < rs.istanze.size(); ++i)
        scriviIstanza(rs, c, i, riga, aggiunta, valori, ripristino);
    if (transazione)
        transazione->conferma();
}

/// Sets a result column of a row being edited or added (ImpostaValore once the field is
/// resolved); campo names it in the errors.
void impostaColonna(InsiemeRs &rs, int col, const QString &campo, const Variant &valore)
{
    if (col < 0)
        sollevaDb(vb::ErrElementoNonTrovato, QStringLiteral("GestRecordset.ImpostaValore"), campo);
    const ColonnaRs &c = rs.colonne[col];
    if (c.istanza < 0 || c.colonna.compare(u"rowid", Qt::CaseInsensitive) == 0)
        sollevaDb(vb::ErrSolaLettura, QStringLiteral("GestRecordset.ImpostaValore"),
                  QStringLiteral("campo non aggiornabile: ") + campo);
    const QVariant v = valoreDaVariant(valore, c.tipo, rs.connessione().tipo);
    // Every result column of that table column shows the new value.
    for (int i : rs.colonnaTabella(col).risultato)
        rs.nuovi.insert(i, v);
}

/// The fields TrasferisciRecord copies from a row of sorg's shape into one of dest's, worked
/// out once per pair of shapes.
const std::vector<StrutturaRs::CampoTrasferito> &campiTrasferiti(const InsiemeRs &sorg,
                                                                 const InsiemeRs &dest)
{
    auto &noti = dest.forma->trasferimenti;
    for (const auto &[forma, campi] : noti) {
        if (forma.lock() == sorg.forma)
            return campi;
    }
    // Each table column once (the first result column that shows it), by its name in the
    // source, as ImpostaValore would name it.
    std::vector<StrutturaRs::CampoTrasferito> campi;
    QSet<NomeCI> fatte;
    for (const ColonnaRs &col : std::as_const(dest.colonne)) {
        if (col.istanza < 0 || col.colonna.compare(u"rowid", Qt::CaseInsensitive) == 0
            || fatte.contains(NomeCI{col.colonna}))
            continue;
        fatte.insert(NomeCI{col.colonna});
        StrutturaRs::CampoTrasferito t;
        t.sorgente = sorg.colonna(col.colonna);
        t.campo = dest.istanze[col.istanza].nome + u'.' + col.colonna;
        t.destinazione = dest.colonna(t.campo);
        campi.push_back(std::move(t));
    }
    // Shapes no longer in use go.
    std::erase_if(noti, [](const auto &voce) { return voce.first.expired(); });
    noti.emplace_back(sorg.forma, std::move(campi));
    return noti.back().second;
}

} // namespace

// SQLite's write transactions begin IMMEDIATE: while one is open no other connection changes
// the database, and what this one changes moves its count of changed rows. A rollback or a
// savepoint moves passiTrans. The rows changed by keyed writes are counted per table: a posted
// line writes its progressives' row between the reading and the edit of its costs' row.
void InsiemeRs::segnaLettura(const ConnessioneDb &c, qsizetype riga)
{
    if (c.tipo != TipoDb::SQLite || !c.sqlite || c.livelloTrans == 0
        || sqlite3_get_autocommit(c.sqlite)) {
        ultimaLettura = LetturaRiga{};
        return;
    }
    ultimaLettura =
        LetturaRiga{riga, c.passiTrans, sqlite3_total_changes64(c.sqlite) - c.modificheChiave,
                    scrittureProprie()};
}

bool InsiemeRs::rigaAncoraLetta(const ConnessioneDb &c) const
{
    if (ultimaLettura.riga != -1 && ultimaLettura.riga != pos)
        return false;
    return c.tipo == TipoDb::SQLite && c.sqlite && c.livelloTrans > 0
           && !sqlite3_get_autocommit(c.sqlite) && ultimaLettura.passiTrans == c.passiTrans
           && ultimaLettura.altreModifiche == sqlite3_total_changes64(c.sqlite) - c.modificheChiave
           && ultimaLettura.scrittureProprie == scrittureProprie();
}

quint64 InsiemeRs::scrittureProprie() const
{
    quint64 n = 0;
    for (const IstanzaRs &ist : istanze) {
        if (ist.tabella)
            n += ist.tabella->scrittureChiave;
    }
    return n;
}

TabellaRs &InsiemeRs::tabellaIstanza(int istanza)
{
    if (!forma)
        forma = std::make_shared<StrutturaRs>(StrutturaRs{colonne, istanze, {}, {}, {}, {}, {}});
    std::vector<TabellaRs> &tabelle = forma->tabelle;
    if (tabelle.empty()) {
        tabelle.resize(size_t(istanze.size()));
        forma->posTabella.assign(size_t(nCol), -1);
        for (int col = 0; col < nCol; ++col) {
            const ColonnaRs &c = colonne[col];
            if (c.istanza < 0)
                continue;
            QList<ColonnaTabellaRs> &elenco = tabelle[size_t(c.istanza)].colonne;
            auto it = std::find_if(elenco.begin(), elenco.end(), [&c](const ColonnaTabellaRs &t) {
                return t.colonna.compare(c.colonna, Qt::CaseInsensitive) == 0;
            });
            if (it == elenco.end()) {
                const auto &tab = istanze[c.istanza].tabella;
                elenco.append({c.colonna, tab ? tab->colonna(c.colonna) : -1, {}});
                it = elenco.end() - 1;
            }
            it->risultato.append(col);
            forma->posTabella[size_t(col)] = int(it - elenco.begin());
        }
        for (int i = 0; i < istanze.size(); ++i) {
            const IstanzaRs &ist = istanze[i];
            TabellaRs &t = tabelle[size_t(i)];
            if (!ist.tabella || !ist.chiaveCompleta() || t.colonne.isEmpty())
                continue;
            QStringList nomi;
            for (const ColonnaTabellaRs &c : std::as_const(t.colonne))
                nomi.append(nome(c.colonna));
            QStringList chiave;
            for (const QString &k : ist.chiave)
                chiave.append(nome(k) + QStringLiteral(" = ?"));
            t.rilettura = QStringLiteral("SELECT ") + nomi.join(QStringLiteral(", "))
                          + QStringLiteral(" FROM ") + nome(ist.tabella->nome)
                          + QStringLiteral(" WHERE ") + chiave.join(QStringLiteral(" AND "));
        }
    }
    return tabelle[size_t(istanza)];
}

const ColonnaTabellaRs &InsiemeRs::colonnaTabella(int colonna)
{
    const TabellaRs &t = tabellaIstanza(colonne[colonna].istanza);
    return t.colonne[forma->posTabella[size_t(colonna)]];
}

void GestRecordset::Modifica(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    richiediAggiornabile(rs, QStringLiteral("Modifica"));
    if (!rs.suRiga())
        sollevaDb(rs.suEliminata ? vb::ErrRecordEliminato : vb::ErrNessunRecordCorrente,
                  QStringLiteral("GestRecordset.Modifica"));
    // The edit starts from the row as it is now, as the legacy dynasets did: changes that others
    // (or our own statements) made since the query was read are not taken for conflicts.
    rileggi(rs, true);
    rs.modo = InsiemeRs::Modo::Modifica;
    rs.nuovi.clear();
}

void GestRecordset::Aggiungi(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    richiediAggiornabile(rs, QStringLiteral("Aggiungi"));
    rs.modo = InsiemeRs::Modo::Aggiunta;
    rs.nuovi.clear();
}

void GestRecordset::AnnullaModifica(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    rs.modo = InsiemeRs::Modo::Nessuno;
    rs.nuovi.clear();
}

void GestRecordset::ImpostaValore(const QString &chiave, const QString &campo,
                                  const Variant &valore)
{
    InsiemeRs &rs = insieme(chiave);
    if (rs.modo == InsiemeRs::Modo::Nessuno)
        sollevaDb(vb::ErrCampoNonAggiornabile, QStringLiteral("GestRecordset.ImpostaValore"));
    impostaColonna(rs, rs.colonna(campo), campo, valore);
}

void GestRecordset::Aggiorna(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    if (rs.modo == InsiemeRs::Modo::Nessuno)
        sollevaDb(vb::ErrCampoNonAggiornabile, Sorgente);
    ConnessioneDb &c = rs.connessione();
    const bool aggiunta = rs.modo == InsiemeRs::Modo::Aggiunta;
    if (!aggiunta && !rs.suRiga())
        sollevaDb(vb::ErrNessunRecordCorrente, Sorgente);
    c.rilasciaLetture();

    // The new row takes its place at the end of the selection only once it is written.
    if (aggiunta)
        rs.aggiungiRiga(std::vector<QVariant>(size_t(rs.nCol)));
    const qsizetype r = aggiunta ? rs.nRighe - 1 : rs.pos;
    Ripristino ripristino;
    try {
        scriviRiga(rs, c, r, aggiunta, rs.nuovi, ripristino);
    } catch (...) {
        if (aggiunta) {
            rs.togliUltima();
        } else {
            for (auto it = ripristino.crbegin(); it != ripristino.crend(); ++it)
                rs.impostaCella(r, it->first, it->second);
        }
        throw;
    }
    for (const auto &[col, valore] : rs.nuovi.voci()) {
        if (rs.colonne[col].istanza < 0)
            rs.impostaCella(r, col, valore);
    }
    if (aggiunta && rs.pos >= r)
        ++rs.pos; // past the end it stays past the end
    rs.ultimoModificato = r;
    rs.modo = InsiemeRs::Modo::Nessuno;
    rs.nuovi.clear();
}

void GestRecordset::VaiUltimoModificato(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    if (rs.ultimoModificato < 0 || rs.ultimoModificato >= rs.nRighe)
        sollevaDb(vb::ErrNessunRecordCorrente, QStringLiteral("GestRecordset.VaiUltimoModificato"));
    rs.modo = InsiemeRs::Modo::Nessuno;
    rs.nuovi.clear();
    rs.suEliminata = false;
    rs.pos = rs.ultimoModificato;
}

void GestRecordset::Elimina(const QString &chiave)
{
    const QString sorgente = QStringLiteral("GestRecordset.Elimina");
    InsiemeRs &rs = insieme(chiave);
    richiediAggiornabile(rs, QStringLiteral("Elimina"));
    if (!rs.suRiga())
        sollevaDb(rs.suEliminata ? vb::ErrRecordEliminato : vb::ErrNessunRecordCorrente, sorgente);
    // The row belongs to the first table of the query whose key it holds.
    int istanza = 0;
    while (istanza < rs.istanze.size()) {
        const IstanzaRs &i = rs.istanze[istanza];
        if (i.tabella && i.chiaveCompleta() && rigaPresente(rs, i, rs.pos))
            break;
        ++istanza;
    }
    if (istanza == rs.istanze.size())
        sollevaDb(vb::ErrSolaLettura, sorgente,
                  QStringLiteral("chiave della riga non disponibile"));
    const IstanzaRs &ist = rs.istanze[istanza];
    ConnessioneDb &c = rs.connessione();
    c.rilasciaLetture();
    QList<QVariant> parametri;
    parametri.reserve(ist.colChiave.size());
    for (int k : ist.colChiave)
        parametri.append(rs.cella(rs.pos, k));
    // The text is kept with the table's writes, under a kind of its own: a run deletes rows of
    // the same table again and again.
    TabellaRs &t = rs.tabellaIstanza(istanza);
    static const QByteArray Cancellazione(1, 'D');
    auto scrittura = t.scritture.find(Cancellazione);
    if (scrittura == t.scritture.end()) {
        if (t.scritture.size() >= TabellaRs::MaxScritture)
            t.scritture.clear();
        QList<QVariant> chiave;
        const QString testo = QStringLiteral("DELETE FROM ") + nome(ist.tabella->nome)
                              + QStringLiteral(" WHERE ")
                              + condizioneChiave(rs, ist, rs.pos, chiave);
        scrittura = t.scritture.insert(Cancellazione, {testo, nullptr});
    }
    const qint64 prima = c.sqlite ? sqlite3_total_changes64(c.sqlite) : -1;
    if (c.eseguiTenuta(scrittura->istruzione, scrittura->testo, sorgente, parametri)
            .completa(sorgente)
        == 0)
        sollevaDb(vb::ErrRecordEliminato, sorgente, ist.tabella->nome);
    c.segnaScritturaChiave(*ist.tabella, prima);
    rs.eliminaRiga(rs.pos);
    if (rs.ultimoModificato == rs.pos)
        rs.ultimoModificato = -1;
    else if (rs.ultimoModificato > rs.pos)
        --rs.ultimoModificato;
    rs.modo = InsiemeRs::Modo::Nessuno;
    rs.nuovi.clear();
    rs.suEliminata = true;
}

void GestRecordset::AggiornaResta(const QString &chiave, bool flag)
{
    Q_UNUSED(flag);
    InsiemeRs &rs = insieme(chiave);
    if (!rs.suRiga())
        sollevaDb(vb::ErrNessunRecordCorrente, QStringLiteral("GestRecordset.AggiornaResta"));
    rileggi(rs, false);
}

void GestRecordset::TrasferisciRecord(const QString &da, const QString &a, bool, bool, bool)
{
    const InsiemeRs &sorg = insieme(da);
    InsiemeRs &dest = insieme(a);
    if (!sorg.suRiga())
        sollevaDb(vb::ErrNessunRecordCorrente, QStringLiteral("GestRecordset.TrasferisciRecord"));
    Aggiungi(a);
    for (const StrutturaRs::CampoTrasferito &t : campiTrasferiti(sorg, dest)) {
        if (t.sorgente < 0 || sorg.cella(sorg.pos, t.sorgente).isNull())
            continue;
        impostaColonna(
            dest, t.destinazione, t.campo,
            variantDaCella(sorg.cella(sorg.pos, t.sorgente), sorg.colonne[t.sorgente].tipo));
    }
    Aggiorna(a);
}

long GestRecordset::CopiaRecord(const QString &da, const QString &a, bool f1, bool f2, bool f3)
{
    InsiemeRs &sorg = insieme(da);
    const qsizetype prima = sorg.pos;
    const bool eliminata = sorg.suEliminata;
    try {
        for (qsizetype r = 0; sorg.esiste(r); ++r) {
            sorg.pos = r;
            sorg.suEliminata = false;
            TrasferisciRecord(da, a, f1, f2, f3);
        }
    } catch (...) {
        sorg.pos = prima;
        sorg.suEliminata = eliminata;
        throw;
    }
    sorg.pos = prima;
    sorg.suEliminata = eliminata;
    return 0;
}
