#include "common/vitaProcesso.h"

#include "core/logging.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// An open file description's lock: it conflicts with any other open of the file, in this
// process too, and ends when the process ends.
bool bloccaFile(int fd)
{
    struct flock blocco = {};
    blocco.l_type = F_WRLCK;
    blocco.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &blocco) == 0;
}

QString percorsoFile(const QString &percorsoDb, const QString &processo)
{
    return VitaProcesso::cartellaProcessi(percorsoDb) + u'/' + processo;
}

// A token names a file: only the characters a token of ours has.
bool tokenValido(const QString &processo)
{
    if (processo.isEmpty() || processo.size() > 40)
        return false;
    for (const QChar c : processo)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-')
            return false;
    return true;
}

bool valoreVero(GestDatabase &db, const QString &chiave, const QString &sql)
{
    GestRecordset rs;
    const QString k = rs.Apri(db, chiave, QString(), sql, false, GestRecordset::TipoSnapshot);
    const bool vero = !rs.Vuoto(k) && rs.ValoreGrezzo(k, u"Esito"_s).toBool();
    rs.Chiudi(k);
    return vero;
}

} // namespace

VitaProcesso::VitaProcesso()
    : m_token(QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

VitaProcesso::~VitaProcesso()
{
    rilascia();
}

QString VitaProcesso::cartellaProcessi(const QString &percorsoDb)
{
    return QFileInfo(percorsoDb).absoluteFilePath() + u".processi"_s;
}

qint64 VitaProcesso::chiaveAdvisory(const QString &processo)
{
    const QByteArray impronta =
        QCryptographicHash::hash(processo.toUtf8(), QCryptographicHash::Sha1);
    qint64 chiave = 0;
    std::memcpy(&chiave, impronta.constData(), sizeof chiave);
    return chiave;
}

void VitaProcesso::garantisci(GestDatabase &db, const QString &chiave)
{
    const QString chiaveDb = chiave.isEmpty() ? db.chiaveAzienda() : chiave;
    const TipoDb tipo = db.Tipo(chiaveDb);
    if (tipo != TipoDb::SQLite && tipo != TipoDb::PostgreSQL)
        return;
    const QString nome = db.NomeDatabase(chiaveDb);
    for (const Presa &p : std::as_const(m_prese)) {
        // A manager destroyed and another made at its address: its life token has expired.
        if (tipo == TipoDb::SQLite ? p.fd >= 0 && p.nomeDb == nome
                                   : p.pg && p.db == &db && !p.vitaGestore.expired()
                                         && p.chiave == chiaveDb && p.nomeDb == nome)
            return;
    }

    Presa presa;
    presa.vitaGestore = db.segnoVita();
    presa.db = &db;
    presa.chiave = chiaveDb;
    presa.nomeDb = nome;
    if (tipo == TipoDb::SQLite) {
        const QString cartella = cartellaProcessi(nome);
        presa.file = percorsoFile(nome, m_token);
        if (!QDir().mkpath(cartella))
            vb::raise(75, u"VitaProcesso"_s, u"Cartella dei processi non creata: "_s + cartella);
        const QByteArray file = QFile::encodeName(presa.file);
        presa.fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (presa.fd < 0 || !bloccaFile(presa.fd)) {
            const QString errore = QString::fromLocal8Bit(std::strerror(errno));
            if (presa.fd >= 0)
                ::close(presa.fd);
            vb::raise(75, u"VitaProcesso"_s,
                      u"Blocco del processo non preso su "_s + presa.file + u": "_s + errore);
        }
    } else {
        db.Esegui(chiaveDb,
                  u"SELECT pg_advisory_lock("_s + QString::number(chiaveAdvisory(m_token)) + u")"_s,
                  GestDatabase::OpzPassThrough);
        presa.pg = true;
    }
    m_prese.append(presa);
}

void VitaProcesso::rilascia()
{
    for (Presa &p : m_prese) {
        if (p.fd >= 0) {
            // Removed while still held: a look that finds no file finds the owner gone.
            ::unlink(QFile::encodeName(p.file).constData());
            ::close(p.fd);
            p.fd = -1;
        }
        if (p.pg && !p.vitaGestore.expired() && p.db->Aperto(p.chiave)) {
            try {
                p.db->Esegui(p.chiave,
                             u"SELECT pg_advisory_unlock("_s
                                 + QString::number(chiaveAdvisory(m_token)) + u")"_s,
                             GestDatabase::OpzPassThrough);
            } catch (const VbError &e) {
                // The session's end gives the lock back all the same.
                qCWarning(lcCore) << "VitaProcesso: advisory lock not released" << e.number();
            }
        }
        p.pg = false;
    }
    m_prese.clear();
}

bool VitaProcesso::scaduto(GestDatabase &db, const QString &chiave, const QString &processo)
{
    if (!tokenValido(processo))
        return false;
    const QString chiaveDb = chiave.isEmpty() ? db.chiaveAzienda() : chiave;
    try {
        const TipoDb tipo = db.Tipo(chiaveDb);
        if (tipo == TipoDb::SQLite) {
            const QString file = percorsoFile(db.NomeDatabase(chiaveDb), processo);
            const QByteArray nome = QFile::encodeName(file);
            const int fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                return errno == ENOENT;
            const bool preso = bloccaFile(fd);
            // Its owner is gone for good: the file goes too, under the lock just taken.
            if (preso)
                ::unlink(nome.constData());
            ::close(fd);
            return preso;
        }
        if (tipo == TipoDb::PostgreSQL) {
            const QString k = QString::number(chiaveAdvisory(processo));
            if (!valoreVero(db, chiaveDb, u"SELECT pg_try_advisory_lock("_s + k + u") AS Esito"_s))
                return false;
            db.Esegui(chiaveDb, u"SELECT pg_advisory_unlock("_s + k + u")"_s,
                      GestDatabase::OpzPassThrough);
            return true;
        }
    } catch (const VbError &e) {
        qCWarning(lcCore) << "VitaProcesso: owner" << processo << "not checked" << e.number()
                          << e.description();
    }
    return false;
}
