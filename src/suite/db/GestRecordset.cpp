#include "suite/db/GestRecordset.h"

#include "runtime/VbError.h"
#include "suite/db/CriterioRs.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/ValoriDb.h"
#include "suite/db/logging.h"

namespace {

const QString Sorgente = QStringLiteral("GestRecordset");

} // namespace

struct GestRecordset::Privato
{
    QHash<QString, std::shared_ptr<InsiemeRs>> insiemi;
    // Counter for generated keys, so the first key made is "RS1".
    int prossimo = 1;
};

GestRecordset::GestRecordset()
    : d(std::make_unique<Privato>())
{}

GestRecordset::~GestRecordset() = default;

InsiemeRs &GestRecordset::cercaInsieme(const QString &chiave) const
{
    // Here the key is compared by value, unlike the pointer test in insieme. A missing or null
    // entry raises before the cache is touched.
    if (m_ultimo && chiave == m_ultimaChiave)
        return *m_ultimo;
    const auto it = d->insiemi.constFind(chiave);
    if (it == d->insiemi.constEnd() || !*it)
        sollevaDb(vb::ErrOggettoNonValido, Sorgente,
                  QStringLiteral("recordset non aperto: ") + chiave);
    m_ultimaChiave = chiave;
    m_ultimo = it->get();
    return **it;
}

GestDatabase &InsiemeRs::gestoreVivo() const
{
    // The weak token expires with the GestDatabase, so this raises instead of dereferencing a dead
    // gestore.
    if (vitaGestore.expired())
        sollevaDb(vb::ErrOggettoNonValido, Sorgente, QStringLiteral("gestore del database chiuso"));
    return *gestore;
}

ConnessioneDb &InsiemeRs::connessione() const
{
    GestDatabase &g = gestoreVivo();
    // The remembered connection is reused only while its own vita token lives; otherwise it is
    // looked up again by chiaveDb and remembered.
    if (connessioneNota && !vitaConnessione.expired())
        return *connessioneNota;
    ConnessioneDb &c = g.connessione(chiaveDb);
    connessioneNota = &c;
    vitaConnessione = c.vita;
    return c;
}

QString GestRecordset::Apri(GestDatabase &db, const QString &chiaveDb, const QString &chiave,
                            const QString &sql, bool flag, int tipo, int opzioni)
{
    Q_UNUSED(flag);
    // Only a non-empty key can collide; an empty one gets a generated key below.
    if (!chiave.isEmpty() && d->insiemi.contains(chiave))
        vb::raise(vb::ErrChiaveGiaAssociata, Sorgente,
                  vb::descrizioneErrore(vb::ErrChiaveGiaAssociata)
                      + QStringLiteral(": recordset già aperto sotto la chiave ") + chiave);
    auto rs = std::make_shared<InsiemeRs>();
    rs->gestore = &db;
    rs->vitaGestore = db.segnoVita();
    rs->chiaveDb = chiaveDb.isEmpty() ? db.chiaveAzienda() : chiaveDb;
    rs->sql = sql;
    rs->tipo = tipo;
    rs->opzioni = opzioni;
    // The query runs before the set enters the hash, so a failing query raises and leaves the hash
    // unchanged.
    ConnessioneDb &c = rs->connessione();
    rs->carica(c);
    rs->segnaLettura(c, -1);
    QString k = chiave;
    // Generated keys skip any already used: with prossimo at 3 and "RS3" open, the key becomes
    // "RS4".
    if (k.isEmpty()) {
        do
            k = QStringLiteral("RS") + QString::number(d->prossimo++);
        while (d->insiemi.contains(k));
    }
    m_ultimo = nullptr;
    d->insiemi.insert(k, std::move(rs));
    return k;
}

void GestRecordset::Riapri(const QString &chiave, const QString &sql, int tipo, int opzioni)
{
    // The key must already be open; opzioni is not inherited, unlike sql and tipo.
    InsiemeRs &rs = insieme(chiave);
    auto nuovo = std::make_shared<InsiemeRs>();
    nuovo->gestore = &rs.gestoreVivo();
    nuovo->vitaGestore = rs.vitaGestore;
    nuovo->chiaveDb = rs.chiaveDb;
    nuovo->sql = sql.isEmpty() ? rs.sql : sql;
    nuovo->tipo = tipo != 0 ? tipo : rs.tipo;
    nuovo->opzioni = opzioni;
    ConnessioneDb &c = nuovo->connessione();
    // If loading throws, the old set stays under the key untouched.
    nuovo->carica(c);
    nuovo->segnaLettura(c, -1);
    // The insert replaces and destroys the old set, which m_ultimo may point to.
    m_ultimo = nullptr;
    d->insiemi.insert(chiave, std::move(nuovo));
}

void GestRecordset::Chiudi(const QString &chiave)
{
    m_ultimo = nullptr;
    d->insiemi.remove(chiave);
}

void GestRecordset::ChiudiTutti()
{
    m_ultimo = nullptr;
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

qsizetype GestRecordset::MemoriaRighe(const QString &chiave) const
{
    return insieme(chiave).memoriaRighe();
}

long GestRecordset::NumRecord(const QString &chiave) const
{
    const InsiemeRs &rs = insieme(chiave);
    // leggiTutto first, so the count covers every row, not only those read so far.
    rs.leggiTutto();
    return long(rs.nRighe);
}

bool GestRecordset::FineRecord(const QString &chiave) const
{
    const InsiemeRs &rs = insieme(chiave);
    // The position one past the last row is the end; an empty set has pos 0 and nRighe 0, so this
    // is true.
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
    rs.esiste(nuova);
    // esiste runs before the clamp, so nRighe is taken after it. With 5 rows, 7 becomes 5 (past
    // the end) and -3 becomes -1 (before the first).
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
    rs.leggiTutto();
    // On an empty set this moves to 0, which is past the end.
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
    // Both the before-first and past-end positions give -1.
    return rs.pos >= 0 && rs.pos < rs.nRighe ? long(rs.pos) : -1;
}

void GestRecordset::VaiAPosizione(const QString &chiave, long posizione)
{
    InsiemeRs &rs = insieme(chiave);
    if (posizione < 0 || !rs.esiste(posizione))
        sollevaDb(vb::ErrNessunRecordCorrente, Sorgente,
                  QStringLiteral("posizione %1 di %2").arg(posizione).arg(rs.nRighe));
    sposta(rs, posizione);
}

void GestRecordset::cerca(const QString &chiave, const QString &criterio, long da, int passo)
{
    InsiemeRs &rs = insieme(chiave);
    const CriterioRs c(criterio, [&rs](const QString &campo) { return rs.colonna(campo); });
    // Set before the loop, so a search with no match leaves it true and the position unchanged.
    rs.nonTrovato = true;
    // The loop ends below row 0 going back, or at the first row esiste denies going forward.
    for (qsizetype r = da; r >= 0 && rs.esiste(r); r += passo) {
        const bool vero = c.valuta(
            [&rs, r](int col) { return variantDaCella(rs.letta(r, col), rs.colonne[col].tipo); });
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
    // NumRecord reads every row first; with none, the start is -1 and the loop never runs.
    cerca(chiave, criterio, NumRecord(chiave) - 1, -1);
}

void GestRecordset::CercaSuccessivo(const QString &chiave, const QString &criterio)
{
    const InsiemeRs &rs = insieme(chiave);
    // After a delete the current position already holds the following row, so the search starts
    // there.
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
