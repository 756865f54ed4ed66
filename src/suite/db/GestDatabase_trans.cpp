#include "suite/PassiProva.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestDatabase_p.h"

#include <QSqlError>

#include <sqlite3.h>

namespace {

const QString Sorgente = QStringLiteral("GestDatabase.Transazioni");

void (*dopoConferma)() = nullptr;

QString puntoSalvataggio(int livello)
{
    return QStringLiteral("sc_trans_%1").arg(livello);
}

void esegui(ConnessioneDb &c, const QString &testo)
{
    c.esegui(testo, Sorgente).completa(Sorgente);
}

} // namespace

void GestDatabase::IniziaTrans(const QString &chiave)
{
    ConnessioneDb &c = connessione(chiave);
    c.rilasciaLetture();
    ++c.passiTrans;
    if (c.livelloTrans > 0) {
        esegui(c, QStringLiteral("SAVEPOINT ") + puntoSalvataggio(c.livelloTrans));
    } else if (c.tipo == TipoDb::SQLite) {
        // The write lock is taken at the begin: a second writer waits for it (and gets 3260 after
        // the wait) instead of meeting a lock that cannot be waited for at its first write.
        esegui(c, QStringLiteral("BEGIN IMMEDIATE"));
    } else if (c.tipo == TipoDb::PostgreSQL) {
        // Its lowest level, whatever the server's or the connection's default, set by the begin
        // itself: no statement of its own after it.
        esegui(c, QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
    } else if (const AttesaRisposta attesa(c.risposta); !c.db.transaction()) {
        c.errore(c.db.lastError(), Sorgente);
    } else {
        passiProva::passo(passiProva::Passo::Istruzione, u"BEGIN");
    }
    ++c.livelloTrans;
}

void GestDatabase::ConfermaTrans(const QString &chiave)
{
    ConnessioneDb &c = connessione(chiave);
    c.rilasciaLetture();
    ++c.passiTrans;
    if (c.livelloTrans == 0)
        sollevaDb(vb::ErrTransazioneNonIniziata, Sorgente);
    if (c.livelloTrans > 1) {
        esegui(c, QStringLiteral("RELEASE SAVEPOINT ") + puntoSalvataggio(c.livelloTrans - 1));
    } else if (c.tipo == TipoDb::SQLite) {
        esegui(c, QStringLiteral("COMMIT"));
    } else if (const AttesaRisposta attesa(c.risposta); !c.db.commit()) {
        c.errore(c.db.lastError(), Sorgente);
    } else {
        passiProva::passo(passiProva::Passo::Conferma, u"COMMIT");
    }
    --c.livelloTrans;
    if (c.livelloTrans == 0 && dopoConferma)
        dopoConferma();
}

void GestDatabase::ImpostaDopoConferma(void (*aggancio)())
{
    dopoConferma = aggancio;
}

void GestDatabase::AnnullaTrans(const QString &chiave)
{
    ConnessioneDb &c = connessione(chiave);
    c.rilasciaLetture();
    ++c.passiTrans;
    if (c.livelloTrans == 0)
        sollevaDb(vb::ErrTransazioneNonIniziata, Sorgente);
    if (c.livelloTrans > 1) {
        const QString punto = puntoSalvataggio(c.livelloTrans - 1);
        esegui(c, QStringLiteral("ROLLBACK TO SAVEPOINT ") + punto);
        esegui(c, QStringLiteral("RELEASE SAVEPOINT ") + punto);
        --c.livelloTrans;
        return;
    }
    c.livelloTrans = 0;
    if (c.tipo == TipoDb::SQLite) {
        // Some failures end SQLite's transaction by themselves: nothing is left to roll back.
        if (c.sqlite && sqlite3_get_autocommit(c.sqlite))
            return;
        esegui(c, QStringLiteral("ROLLBACK"));
    } else if (const AttesaRisposta attesa(c.risposta); !c.db.rollback()) {
        c.errore(c.db.lastError(), Sorgente);
    } else {
        passiProva::passo(passiProva::Passo::Annullamento, u"ROLLBACK");
    }
}

int GestDatabase::LivelloTrans(const QString &chiave) const
{
    return connessione(chiave).livelloTrans;
}

void GestDatabase::RimandaSincronia(const QString &chiave, bool rimanda)
{
    ConnessioneDb &c = connessione(chiave);
    if (!rimanda && c.sincroniaRimandata == 0)
        return;
    const int prima = c.sincroniaRimandata;
    c.sincroniaRimandata += rimanda ? 1 : -1;
    // Only the first call and the last change the level; a log that is not write-ahead keeps
    // its sync, which guards the file itself there.
    if (c.tipo != TipoDb::SQLite || !c.sqlite || !c.registroWal || c.sincroniaPiena <= 1
        || (prima != 0 && c.sincroniaRimandata != 0))
        return;
    const QByteArray testo = "PRAGMA synchronous = "
                             + QByteArray::number(c.sincroniaRimandata > 0 ? 1 : c.sincroniaPiena);
    if (sqlite3_exec(c.sqlite, testo.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        c.sincroniaRimandata = prima;
        c.erroreSqlite(Sorgente);
    }
}
