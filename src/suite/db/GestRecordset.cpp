#include "suite/db/GestRecordset.h"

#include "suite/db/CriterioRs.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/ValoriDb.h"
#include "suite/db/logging.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace {

const QString Sorgente = QStringLiteral("GestRecordset");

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

} // namespace

struct GestRecordset::Privato
{
    QHash<QString, std::shared_ptr<InsiemeRs>> insiemi;
    int prossimo = 1;
};

GestRecordset::GestRecordset()
    : d(std::make_unique<Privato>())
{}

GestRecordset::~GestRecordset() = default;

InsiemeRs &GestRecordset::insieme(const QString &chiave) const
{
    const auto it = d->insiemi.constFind(chiave);
    if (it == d->insiemi.constEnd() || !*it)
        sollevaDb(vb::ErrOggettoNonValido, Sorgente,
                  QStringLiteral("recordset non aperto: ") + chiave);
    return **it;
}

ConnessioneDb &InsiemeRs::connessione() const
{
    return gestore->connessione(chiaveDb);
}

// Runs the query and keeps its columns, their origins and kinds, and every row.
void InsiemeRs::carica(ConnessioneDb &c)
{
    const SqlDialetto::Traduzione t = c.traduci(sql, aggiornabile());
    QSqlQuery q = c.esegui(t.sql, Sorgente);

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

    sqlite3_stmt *stmt = nullptr;
    if (const QVariant h = q.result()->handle();
        h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        stmt = *static_cast<sqlite3_stmt *const *>(h.constData());

    const QSqlRecord rec = q.record();
    nCol = rec.count();
    colonne.clear();
    const QString prefisso = SqlDialetto::prefissoChiave();
    for (int i = 0; i < nCol; ++i) {
        ColonnaRs col;
        col.nome = rec.fieldName(i);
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
            if (k < 0 && col.colonna.compare(u"rowid", Qt::CaseInsensitive) != 0) {
                col.istanza = -1; // not a column of that table after all
            } else if (k >= 0) {
                col.colonna = tab->colonne[k].nome;
                col.tipo = tab->colonne[k].tipo;
            } else {
                col.tipo = TipoCampo::Lungo;
            }
        }
        if (col.tipo == TipoCampo::Sconosciuto && stmt)
            col.tipo = tipoCampoDaDichiarato(QString::fromUtf8(sqlite3_column_decltype(stmt, i)));
        if (col.tipo == TipoCampo::Sconosciuto && !stmt)
            col.tipo = tipoDaMetaTipo(rec.field(i).metaType());
        colonne.append(col);
    }
    for (IstanzaRs &ist : istanze) {
        if (!ist.tabella)
            continue;
        ist.chiave = ist.tabella->chiave;
        if (ist.chiave.isEmpty() && !ist.tabella->vista && c.tipo == TipoDb::SQLite)
            ist.chiave = {QStringLiteral("rowid")};
        const int n = int(&ist - istanze.data());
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

    celle.clear();
    nRighe = 0;
    while (q.next()) {
        for (int i = 0; i < nCol; ++i)
            celle.push_back(q.value(i));
        ++nRighe;
    }
    if (q.lastError().isValid())
        c.errore(q.lastError(), Sorgente);
    pos = 0;
    suEliminata = false;
    modo = Modo::Nessuno;
    nuovi.clear();
    ultimoModificato = -1;
    nonTrovato = false;
    indice.clear();
}

QString GestRecordset::Apri(GestDatabase &db, const QString &chiaveDb, const QString &chiave,
                            const QString &sql, bool flag, int tipo, int opzioni)
{
    Q_UNUSED(flag);
    auto rs = std::make_shared<InsiemeRs>();
    rs->gestore = &db;
    rs->chiaveDb = chiaveDb.isEmpty() ? db.chiaveAzienda() : chiaveDb;
    rs->sql = sql;
    rs->tipo = tipo;
    rs->opzioni = opzioni;
    rs->carica(rs->connessione());
    QString k = chiave;
    if (k.isEmpty()) {
        do
            k = QStringLiteral("RS%1").arg(d->prossimo++);
        while (d->insiemi.contains(k));
    }
    d->insiemi.insert(k, std::move(rs));
    return k;
}

void GestRecordset::Riapri(const QString &chiave, const QString &sql, int tipo, int opzioni)
{
    InsiemeRs &rs = insieme(chiave);
    auto nuovo = std::make_shared<InsiemeRs>();
    nuovo->gestore = rs.gestore;
    nuovo->chiaveDb = rs.chiaveDb;
    nuovo->sql = sql.isEmpty() ? rs.sql : sql;
    nuovo->tipo = tipo != 0 ? tipo : rs.tipo;
    nuovo->opzioni = opzioni;
    nuovo->carica(nuovo->connessione());
    d->insiemi.insert(chiave, std::move(nuovo));
}

void GestRecordset::Chiudi(const QString &chiave)
{
    d->insiemi.remove(chiave);
}

void GestRecordset::ChiudiTutti()
{
    d->insiemi.clear();
}

bool GestRecordset::Aperto(const QString &chiave) const
{
    return d->insiemi.contains(chiave);
}

bool GestRecordset::Vuoto(const QString &chiave) const
{
    return insieme(chiave).nRighe == 0;
}

long GestRecordset::NumRecord(const QString &chiave) const
{
    return long(insieme(chiave).nRighe);
}

bool GestRecordset::FineRecord(const QString &chiave) const
{
    const InsiemeRs &rs = insieme(chiave);
    return rs.pos >= rs.nRighe;
}

bool GestRecordset::InizioRecord(const QString &chiave) const
{
    const InsiemeRs &rs = insieme(chiave);
    return rs.pos < 0 || rs.nRighe == 0;
}

namespace {

// A move ends any edit that was not written, as in the legacy recordsets.
void sposta(InsiemeRs &rs, qsizetype nuova)
{
    rs.modo = InsiemeRs::Modo::Nessuno;
    rs.nuovi.clear();
    rs.suEliminata = false;
    rs.pos = std::clamp<qsizetype>(nuova, -1, rs.nRighe);
}

} // namespace

void GestRecordset::PrimoRecord(const QString &chiave)
{
    sposta(insieme(chiave), 0);
}

void GestRecordset::UltimoRecord(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    sposta(rs, rs.nRighe > 0 ? rs.nRighe - 1 : 0);
}

void GestRecordset::Successivo(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    // After a delete the row that followed has taken the deleted row's place.
    sposta(rs, rs.suEliminata ? rs.pos : rs.pos + 1);
}

void GestRecordset::Precedente(const QString &chiave)
{
    InsiemeRs &rs = insieme(chiave);
    sposta(rs, rs.pos - 1);
}

long GestRecordset::Posizione(const QString &chiave) const
{
    const InsiemeRs &rs = insieme(chiave);
    return rs.pos >= 0 && rs.pos < rs.nRighe ? long(rs.pos) : -1;
}

void GestRecordset::VaiAPosizione(const QString &chiave, long posizione)
{
    InsiemeRs &rs = insieme(chiave);
    if (posizione < 0 || posizione >= rs.nRighe)
        sollevaDb(vb::ErrNessunRecordCorrente, Sorgente,
                  QStringLiteral("posizione %1 di %2").arg(posizione).arg(rs.nRighe));
    sposta(rs, posizione);
}

void GestRecordset::cerca(const QString &chiave, const QString &criterio, long da, int passo)
{
    InsiemeRs &rs = insieme(chiave);
    const CriterioRs c(criterio, [&rs](const QString &campo) { return rs.colonna(campo); });
    rs.nonTrovato = true;
    for (qsizetype r = da; r >= 0 && r < rs.nRighe; r += passo) {
        const bool vero = c.valuta(
            [&rs, r](int col) { return variantDaDb(rs.cella(r, col), rs.colonne[col].tipo); });
        if (vero) {
            sposta(rs, r);
            rs.nonTrovato = false;
            return;
        }
    }
}

void GestRecordset::CercaPrimo(const QString &chiave, const QString &criterio)
{
    cerca(chiave, criterio, 0, 1);
}

void GestRecordset::CercaUltimo(const QString &chiave, const QString &criterio)
{
    cerca(chiave, criterio, NumRecord(chiave) - 1, -1);
}

void GestRecordset::CercaSuccessivo(const QString &chiave, const QString &criterio)
{
    const InsiemeRs &rs = insieme(chiave);
    cerca(chiave, criterio, long(rs.suEliminata ? rs.pos : rs.pos + 1), 1);
}

void GestRecordset::CercaPrecedente(const QString &chiave, const QString &criterio)
{
    cerca(chiave, criterio, long(insieme(chiave).pos - 1), -1);
}

bool GestRecordset::NonTrovato(const QString &chiave) const
{
    return insieme(chiave).nonTrovato;
}
