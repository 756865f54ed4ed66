#include "suite/PassiProva.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/SqlDialetto_p.h"
#include "suite/db/logging.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <sqlite3.h>

namespace {

// Free statements kept per shape: enough for nested loops over the same shape.
constexpr size_t LiberePerVoce = 2;

// On PostgreSQL every statement of data is prepared on the server once per connection and run
// with its values bound, on one plan for any values. A read takes its rows one at a time as the
// caller moves, in bounded memory; a shape whose last run gave all its rows, no more than a
// recordset's window, takes its next result whole, which leaves the connection free at once. A
// run left before its end, which tells neither, leaves the choice as it was.
constexpr qsizetype RigheIntere = 512;

// A statement run, as a step of the test crash points: its kind and its first word.
void contaPassoProva(const QString &testo)
{
    const QStringView t = QStringView(testo).trimmed();
    qsizetype fine = 0;
    while (fine < t.size() && t[fine].isLetter())
        ++fine;
    passiProva::passo(passiProva::tipoIstruzione(t), t.left(fine));
}

// A statement that gives rows.
bool daLeggere(const QString &sql)
{
    const QStringView t = QStringView(sql).trimmed();
    return t.startsWith(u"SELECT", Qt::CaseInsensitive)
           || t.startsWith(u"WITH", Qt::CaseInsensitive);
}

// Whether a text holds more than one statement: a ";" outside quoted texts and names with more
// text after it.
bool piuIstruzioni(const QString &sql)
{
    QChar quota;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quota.isNull()) {
            if (c == quota)
                quota = QChar();
        } else if (c == u'\'' || c == u'"') {
            quota = c;
        } else if (c == u';' && !QStringView(sql).mid(i + 1).trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

// A text with its "?" outside quoted texts and names replaced by its values, written by the
// driver as literals: a text of several statements, which the server cannot prepare.
QString conValoriScritti(const QString &sql, const QList<QVariant> &parametri,
                         const QSqlDriver *driver)
{
    QString testo;
    testo.reserve(sql.size());
    QChar quota;
    qsizetype n = 0;
    for (const QChar c : sql) {
        if (!quota.isNull()) {
            if (c == quota)
                quota = QChar();
        } else if (c == u'\'' || c == u'"') {
            quota = c;
        } else if (c == u'?' && n < parametri.size()) {
            const QVariant &v = parametri[n++];
            QSqlField campo(QString(), v.metaType());
            if (!v.isNull())
                campo.setValue(v);
            testo += driver->formatValue(campo);
            continue;
        }
        testo += c;
    }
    return testo;
}

// The "?" of a translated text outside quoted texts and names.
int segnaposti(const QString &sql)
{
    int n = 0;
    QChar quota;
    for (const QChar c : sql) {
        if (!quota.isNull()) {
            if (c == quota)
                quota = QChar(); // a doubled quote closes and opens again: the count is the same
        } else if (c == u'\'' || c == u'"') {
            quota = c;
        } else if (c == u'?') {
            ++n;
        }
    }
    return n;
}

// Binds a text of ASCII characters, whose UTF-8 is its characters, from a copy on the stack
// (SQLite copies it again); false, binding nothing, for any other text.
bool legaAscii(sqlite3_stmt *st, int i, const QString &t)
{
    QVarLengthArray<char, 256> byte(t.size());
    char *d = byte.data();
    for (const QChar c : t) {
        if (c.unicode() >= 0x80)
            return false;
        *d++ = char(c.unicode());
    }
    sqlite3_bind_text(st, i, byte.constData(), int(byte.size()), SQLITE_TRANSIENT);
    return true;
}

void lega(sqlite3_stmt *st, int i, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        if (v.isNull()) {
            sqlite3_bind_null(st, i);
        } else if (v.typeId() != QMetaType::QString
                   || !legaAscii(st, i, *static_cast<const QString *>(v.constData()))) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}

} // namespace

IstruzioneAperta::IstruzioneAperta(IstruzioneAperta &&altra) noexcept
    : sqlite(std::exchange(altra.sqlite, nullptr))
    , qt(std::move(altra.qt))
    , voce(std::move(altra.voce))
    , connessione(std::exchange(altra.connessione, nullptr))
    , lettura(altra.lettura)
    , intera(altra.intera)
    , finita(altra.finita)
    , righe(altra.righe)
    , trattenuta(altra.trattenuta)
    , righeTrattenute(std::move(altra.righeTrattenute))
    , rigaCorrente(std::move(altra.rigaCorrente))
    , daContare(std::exchange(altra.daContare, false))
{
    if (connessione && connessione->inCorso == &altra)
        connessione->inCorso = this;
}

IstruzioneAperta &IstruzioneAperta::operator=(IstruzioneAperta &&altra) noexcept
{
    if (this != &altra) {
        restituisci();
        sqlite = std::exchange(altra.sqlite, nullptr);
        qt = std::move(altra.qt);
        voce = std::move(altra.voce);
        connessione = std::exchange(altra.connessione, nullptr);
        lettura = altra.lettura;
        intera = altra.intera;
        finita = altra.finita;
        righe = altra.righe;
        trattenuta = altra.trattenuta;
        righeTrattenute = std::move(altra.righeTrattenute);
        rigaCorrente = std::move(altra.rigaCorrente);
        daContare = std::exchange(altra.daContare, false);
        if (connessione && connessione->inCorso == &altra)
            connessione->inCorso = this;
    }
    return *this;
}

bool IstruzioneAperta::prossima(const QString &sorgente)
{
    if (sqlite) {
        if (daContare) [[unlikely]]
            discoPienoProva(sorgente);
        const int rc = sqlite3_step(sqlite);
        if (daContare) [[unlikely]]
            contaPrimoPasso(rc);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            connessione->erroreSqlite(sorgente);
        return false;
    }
    if (trattenuta) {
        if (righeTrattenute.empty()) {
            rigaCorrente.clear();
            finita = true;
            return false;
        }
        rigaCorrente = std::move(righeTrattenute.front());
        righeTrattenute.pop_front();
        ++righe;
        return true;
    }
    bool riga = false;
    {
        const AttesaRisposta attesa(connessione->risposta);
        riga = qt->next();
    }
    if (riga) {
        ++righe;
        return true;
    }
    if (connessione->inCorso == this)
        connessione->inCorso = nullptr;
    if (qt->lastError().isValid())
        connessione->errore(qt->lastError(), sorgente);
    finita = true;
    return false;
}

QVariant IstruzioneAperta::valore(int colonna) const
{
    if (sqlite)
        return valoreSqlite(sqlite, colonna);
    return trattenuta ? rigaCorrente.value(colonna) : valoreQt(*qt, colonna);
}

int IstruzioneAperta::colonne() const
{
    if (sqlite)
        return sqlite3_column_count(sqlite);
    if (voce && voce->nColonne >= 0)
        return voce->nColonne;
    const int n = qt->record().count();
    if (voce)
        voce->nColonne = n;
    return n;
}

void IstruzioneAperta::trattieni()
{
    if (trattenuta || !qt)
        return;
    const AttesaRisposta attesa(connessione->risposta);
    const int n = colonne();
    const auto riga = [this, n] {
        QList<QVariant> valori;
        valori.reserve(n);
        for (int i = 0; i < n; ++i)
            valori.append(valoreQt(*qt, i));
        return valori;
    };
    if (qt->isValid())
        rigaCorrente = riga();
    while (qt->next())
        righeTrattenute.push_back(riga());
    trattenuta = true;
    if (connessione->inCorso == this)
        connessione->inCorso = nullptr;
    // An error of the server while the rows came is raised by the read that would meet it.
    if (qt->lastError().isValid())
        qCWarning(lcSuiteDb).noquote() << "Righe non lette:" << qt->lastError().text();
}

long IstruzioneAperta::completa(const QString &sorgente)
{
    if (!sqlite)
        return qt->numRowsAffected();
    while (prossima(sorgente)) {
    }
    return long(sqlite3_changes64(connessione->sqlite));
}

void IstruzioneAperta::contaPrimoPasso(int rc)
{
    // A step that failed (busy) ran nothing: the statement counts at the step that runs it.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return;
    daContare = false;
    contaPassoProva(voce->traduzione.sql);
}

void IstruzioneAperta::discoPienoProva(const QString &sorgente) const
{
    if (!passiProva::discoPienoDatabase())
        return;
    // A rollback, a savepoint and a read need no room; a commit writes the log.
    const bool scrive =
        !sqlite3_stmt_readonly(sqlite)
        || passiProva::tipoIstruzione(voce->traduzione.sql) == passiProva::Passo::Conferma;
    if (!scrive)
        return;
    const QString messaggio = QString::fromUtf8(sqlite3_errstr(SQLITE_FULL));
    sollevaDb(numeroErroreSqlite(SQLITE_FULL, messaggio), sorgente, messaggio);
}

void IstruzioneAperta::restituisci()
{
    // Qt's driver reads what the server still sends of the result, and a statement prepared for
    // one run is deallocated on the server.
    const AttesaRisposta attesa(connessione ? connessione->risposta.get() : nullptr);
    const bool tenere = voce && voce->valida;
    if (sqlite) {
        if (tenere && voce->libereSqlite.size() < LiberePerVoce) {
            sqlite3_reset(sqlite);
            sqlite3_clear_bindings(sqlite);
            voce->libereSqlite.push_back(sqlite);
        } else {
            sqlite3_finalize(sqlite);
        }
        sqlite = nullptr;
    }
    if (connessione && connessione->inCorso == this)
        connessione->inCorso = nullptr;
    if (qt) {
        qt->finish();
        if (lettura && (finita || righe > RigheIntere))
            voce->piccola = finita && righe <= RigheIntere;
        if (tenere && voce->libereQt.size() < LiberePerVoce)
            voce->libereQt.push_back(std::move(qt));
        else if (connessione && connessione->inCorso && connessione->inCorso != this)
            connessione->inCorso->trattieni(); // the statement's release would drop those rows
        qt.reset();
    }
    lettura = intera = finita = trattenuta = daContare = false;
    righe = 0;
    righeTrattenute.clear();
    rigaCorrente.clear();
    voce.reset();
}

void ConnessioneDb::erroreSqlite(const QString &sorgente) const
{
    const QString messaggio = QString::fromUtf8(sqlite3_errmsg(sqlite));
    sollevaDb(numeroErroreSqlite(sqlite3_extended_errcode(sqlite), messaggio), sorgente, messaggio);
}

IstruzioneAperta ConnessioneDb::apri(const QString &sql, bool chiaviNascoste,
                                     const QString &sorgente)
{
    // Every wait for the server below (a shape dropped from the cache is deallocated there, a
    // table is described) is bounded.
    const AttesaRisposta attesa(risposta);
    // A shape added may drop another from the cache, whose release would drop the rows still
    // coming on PostgreSQL: they are read first (as the statement opened here would have them).
    if (inCorso)
        rilasciaLetture();
    ScansioniSql::Forma f;
    if (tipo == TipoDb::SQLite || tipo == TipoDb::PostgreSQL)
        f = scansioni.forma(sql, tipo);
    else
        f.modello.testo = sql;
    SqlDialetto::Modello &m = f.modello;
    ScansioniSql::Tenuta *tenuta = f.tenuta;
    std::shared_ptr<VoceIstruzione> voce = tenuta ? tenuta->istruzione.lock() : nullptr;
    if (voce && voce->valida && tenuta->chiaviNascoste == chiaviNascoste
        && (f.stessoTesto || !tenuta->soloTesto)) {
        // The statement of the last text of this shape under the same start, still kept.
        istruzioni.usa(*voce);
        if (tenuta->soloTesto)
            m = SqlDialetto::Modello{sql, {}};
    } else {
        const QString marca = chiaviNascoste ? QStringLiteral("1") : QStringLiteral("0");
        bool soloTesto = false;
        voce = istruzioni.trova(marca + m.testo);
        if (!voce) {
            SqlDialetto::Traduzione t = traduci(m.testo, chiaviNascoste);
            int n = m.valori.isEmpty() ? 0 : segnaposti(t.sql);
            if (n != m.valori.size()) {
                // The translation moved or repeated a parameter: the text is its own shape.
                m = SqlDialetto::Modello{sql, {}};
                soloTesto = true;
                voce = istruzioni.trova(marca + sql);
                if (!voce)
                    t = traduci(sql, chiaviNascoste);
                n = 0;
            }
            if (!voce)
                voce = istruzioni.inserisci(marca + m.testo, std::move(t), n);
        }
        if (tenuta)
            *tenuta = {voce, chiaviNascoste, soloTesto};
    }
    // A shape's first opening describes its tables: on PostgreSQL before the statement runs,
    // so that the catalogue's reads do not come while its rows do.
    if (tipo == TipoDb::PostgreSQL && !voce->struttura) {
        for (const SqlDialetto::Istanza &i : voce->traduzione.istanze) {
            if (!i.tabella.isEmpty())
                tabella(i.tabella);
        }
    }
    try {
        return prendi(voce, m.valori, sorgente);
    } catch (...) {
        // A statement that does not prepare (a table missing now) is translated again next time.
        istruzioni.rimuovi(voce->chiave);
        throw;
    }
}

std::shared_ptr<VoceIstruzione> ConnessioneDb::voceTesto(const QString &testo, int nParametri)
{
    const AttesaRisposta attesa(risposta);
    if (inCorso)
        rilasciaLetture();
    const QString chiave = u'=' + testo;
    std::shared_ptr<VoceIstruzione> voce = istruzioni.trova(chiave);
    if (!voce) {
        SqlDialetto::Traduzione t;
        t.sql = testo;
        voce = istruzioni.inserisci(chiave, std::move(t), nParametri);
    }
    return voce;
}

IstruzioneAperta ConnessioneDb::apriTesto(const QString &testo, const QList<QVariant> &parametri,
                                          const QString &sorgente)
{
    return prendi(voceTesto(testo, int(parametri.size())), parametri, sorgente);
}

IstruzioneAperta ConnessioneDb::eseguiTenuta(std::shared_ptr<VoceIstruzione> &tenuta,
                                             const QString &testo, const QString &sorgente,
                                             const QList<QVariant> &parametri)
{
    Q_ASSERT(daTenere(testo, tipo));
    // A shape dropped meanwhile (the cache's limit, a schema change, a closed connection) is
    // no longer valid: it is found or made again by its text.
    if (tenuta && tenuta->valida) {
        Q_ASSERT(tenuta->traduzione.sql == testo);
        istruzioni.usa(*tenuta);
    } else {
        tenuta = voceTesto(testo, int(parametri.size()));
    }
    return prendi(tenuta, parametri, sorgente);
}

bool ConnessioneDb::daTenere(const QString &testo, TipoDb tipo)
{
    qsizetype i = 0;
    while (i < testo.size() && testo[i].isSpace())
        ++i;
    qsizetype j = i;
    while (j < testo.size() && testo[j].isLetter())
        ++j;
    const QStringView parola = QStringView(testo).mid(i, j - i);
    if (sqldialetto::unaDi(parola, {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES"}))
        return true;
    return tipo == TipoDb::SQLite
           && sqldialetto::unaDi(parola, {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"});
}

IstruzioneAperta ConnessioneDb::esegui(const QString &testo, const QString &sorgente,
                                       const QList<QVariant> &parametri)
{
    if (daTenere(testo, tipo))
        return apriTesto(testo, parametri, sorgente);
    return eseguiUnaVolta(testo, sorgente, parametri);
}

IstruzioneAperta ConnessioneDb::eseguiUnaVolta(const QString &testo, const QString &sorgente,
                                               const QList<QVariant> &parametri)
{
    auto voce = std::make_shared<VoceIstruzione>();
    voce->traduzione.sql = testo;
    voce->valida = false; // finalized when given back
    return prendi(voce, parametri, sorgente);
}

IstruzioneAperta ConnessioneDb::prendi(const std::shared_ptr<VoceIstruzione> &voce,
                                       const QList<QVariant> &parametri, const QString &sorgente)
{
    // A SQLite statement that still has rows to give holds the connection's read transaction:
    // every other statement of the connection would read in its snapshot, blind to other users'
    // commits (a lock given back), and the log could not be checkpointed past it.
    if (tipo == TipoDb::SQLite && !utenti.isEmpty())
        rilasciaLetture();
    IstruzioneAperta a;
    a.voce = voce;
    a.connessione = this;
    const QString &testo = voce->traduzione.sql;
    qCDebug(lcSuiteDb).noquote() << chiave << testo << parametri;
    if (sqlite) {
        if (!voce->libereSqlite.empty()) {
            a.sqlite = voce->libereSqlite.back();
            voce->libereSqlite.pop_back();
        } else {
            const QByteArray utf8 = testo.toUtf8();
            const char *resto = nullptr;
            if (sqlite3_prepare_v2(sqlite, utf8.constData(), int(utf8.size()), &a.sqlite, &resto)
                != SQLITE_OK)
                erroreSqlite(sorgente);
            if (!a.sqlite)
                sollevaDb(vb::ErrOdbc, sorgente, QStringLiteral("istruzione vuota"));
            // Only the first statement of a text would run: one text is one statement.
            if (!QByteArrayView(resto, utf8.constData() + utf8.size()).trimmed().isEmpty()) {
                sqlite3_finalize(std::exchange(a.sqlite, nullptr)); // never kept for a next run
                sollevaDb(vb::ErrOdbc, sorgente, QStringLiteral("più istruzioni in un testo"));
            }
        }
        for (int i = 0; i < parametri.size(); ++i)
            lega(a.sqlite, i + 1, parametri[i]);
        a.daContare = passiProva::attivi();
        return a;
    }
    const AttesaRisposta attesa(risposta);
    const bool pg = tipo == TipoDb::PostgreSQL;
    // PostgreSQL sends the rows of one statement at a time: one still coming is read first.
    if (inCorso)
        rilasciaLetture();
    a.lettura = pg && voce->valida && daLeggere(testo);
    a.intera = a.lettura && voce->piccola;
    if (pg && voce->libereQt.empty() && piuIstruzioni(testo)) {
        // Several statements in one text, which the server cannot prepare, run whole as one
        // simple query.
        auto unaVolta = std::make_shared<VoceIstruzione>();
        unaVolta->traduzione = voce->traduzione;
        unaVolta->valida = false;
        a.voce = std::move(unaVolta);
        a.lettura = a.intera = false;
        a.qt = std::make_unique<QSqlQuery>(db);
        a.qt->setForwardOnly(true);
        if (!a.qt->exec(conValoriScritti(testo, parametri, db.driver())))
            errore(a.qt->lastError(), sorgente);
        if (passiProva::attivi()) [[unlikely]]
            contaPassoProva(testo);
        return a;
    }
    if (!voce->libereQt.empty()) {
        a.qt = std::move(voce->libereQt.back());
        voce->libereQt.pop_back();
    } else {
        a.qt = std::make_unique<QSqlQuery>(db);
        a.qt->setForwardOnly(true);
        if (!voce->valida && parametri.isEmpty()) {
            // A statement for one run (a savepoint, a setting) is sent as it is, unprepared.
            if (!a.qt->exec(testo))
                errore(a.qt->lastError(), sorgente);
            if (passiProva::attivi()) [[unlikely]]
                contaPassoProva(testo);
            if (pg && a.qt->isSelect())
                inCorso = &a;
            return a;
        }
        // Prepared on the server once; later openings only bind.
        if (!a.qt->prepare(testo))
            errore(a.qt->lastError(), sorgente);
    }
    // A result taken whole leaves the connection free; any other comes row by row.
    a.qt->setForwardOnly(!a.intera);
    for (int i = 0; i < parametri.size(); ++i)
        a.qt->bindValue(i, parametri[i]);
    if (!a.qt->exec())
        errore(a.qt->lastError(), sorgente);
    if (passiProva::attivi()) [[unlikely]]
        contaPassoProva(testo);
    if (pg && !a.intera && a.qt->isSelect())
        inCorso = &a;
    return a;
}

void ConnessioneDb::rilasciaLetture()
{
    // A user may leave the list while it reads: walk a copy.
    const QList<UtenteConnessione *> copia = utenti;
    for (UtenteConnessione *u : copia)
        u->leggiResto();
    if (inCorso)
        inCorso->trattieni();
}

void ConnessioneDb::primaDiChiudere()
{
    const AttesaRisposta attesa(risposta);
    const QList<UtenteConnessione *> copia = utenti;
    for (UtenteConnessione *u : copia)
        u->primaDiChiudere();
    utenti.clear();
    istruzioni.svuota();
    scansioni.svuota();
    sqlite3_finalize(std::exchange(istruzioneVersione, nullptr));
}
