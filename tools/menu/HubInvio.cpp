#include "HubInvio.h"

#include "logging.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/erroriSistema.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 scritturaNormale(QFile &copia, const QByteArray &blocco)
{
    return copia.write(blocco);
}

ScritturaCopiaHub g_scrittura = &scritturaNormale;
int g_attesaDocumentoMs = AttesaDocumentoHubMs;

/// Whether a name is taken in the outbox: by a file, a folder or a link, a dangling one too.
bool nomeOccupato(const QDir &uscita, const QString &nome)
{
    const QFileInfo f(uscita.filePath(nome));
    return f.exists() || f.isSymLink();
}

QString destinazioneLibera(const QDir &uscita, const QFileInfo &file)
{
    QString nome = file.fileName();
    for (int i = 1; nomeOccupato(uscita, nome); ++i)
        nome = file.completeBaseName() + QLatin1Char('_') + QString::number(i) + QLatin1Char('.')
               + file.suffix();
    return uscita.filePath(nome);
}

/// Renames da to a, never over a file: 0, or the system's error number (EEXIST when a is taken,
/// EXDEV when the two are on different file systems).
int rinominaSenzaSostituire(const QString &da, const QString &a)
{
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(),
                    RENAME_NOREPLACE)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a new link, then the old name goes.
    if (::link(origine.constData(), destinazione.constData()) != 0)
        return errno;
    ::unlink(origine.constData());
    return 0;
}

/// Renames da into the outbox under the document's free name there (the next one when another
/// takes it meanwhile): 0, or the system's error number.
int rinominaInUscita(const QString &da, const QDir &uscita, const QFileInfo &documento)
{
    int errore = EEXIST;
    for (int prova = 0; prova < 100 && errore == EEXIST; ++prova)
        errore = rinominaSenzaSostituire(da, destinazioneLibera(uscita, documento));
    return errore;
}

/// A document of the hub folder held for its move: the file open and locked, so that another
/// hand-over of the company that meets it waits, then finds it moved. Released when destroyed.
class DocumentoBloccato
{
public:
    explicit DocumentoBloccato(const QString &percorso)
    {
        m_fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0) {
            m_errore = errno;
            return;
        }
        if (!prendiBlocco()) {
            m_errore = EWOULDBLOCK;
            return;
        }
        struct stat aperto = {};
        struct stat attuale = {};
        if (::fstat(m_fd, &aperto) != 0) {
            m_errore = errno;
            return;
        }
        m_dimensione = aperto.st_size;
        // Moved while this one waited: the name is gone, or names another file.
        if (::lstat(QFile::encodeName(percorso).constData(), &attuale) != 0
            || attuale.st_dev != aperto.st_dev || attuale.st_ino != aperto.st_ino)
            m_errore = ENOENT;
    }
    ~DocumentoBloccato()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DocumentoBloccato(const DocumentoBloccato &) = delete;
    DocumentoBloccato &operator=(const DocumentoBloccato &) = delete;

    /// 0 when the document is here and held; ENOENT when another hand-over moved it;
    /// EWOULDBLOCK when another one still held it after the wait.
    int errore() const { return m_errore; }
    int fd() const { return m_fd; }
    qint64 dimensione() const { return m_dimensione; }

private:
    // The other hand-over holds a document while it moves one file and writes its row: the
    // wait, on the stand-in's window thread, is bounded, polled without blocking in the system.
    bool prendiBlocco() const
    {
        const QDeadlineTimer scadenza(g_attesaDocumentoMs);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;
            if (scadenza.hasExpired())
                return false;
            QThread::msleep(20);
        }
    }

    int m_fd = -1;
    int m_errore = 0;
    qint64 m_dimensione = 0;
};

/// Syncs the outbox's entries after a document took its name there; a failure is only logged, the
/// document being in place.
void sincronizzaUscita(const QDir &uscita)
{
    QString errore;
    if (!sincronizzaCartella(uscita.absolutePath(), &errore))
        qCWarning(lcMenu) << "cartella di uscita dell'HUB non sincronizzata:" << errore;
}

/// Copies the held document into the outbox whole or not at all: into a name aside, synced,
/// renamed to its free name, its size compared with the document's; then the document goes from
/// the hub folder. False, with the cause, when the copy cannot be completed: the outbox keeps
/// nothing of it and the document stays.
bool copiaInUscita(const DocumentoBloccato &origine, const QFileInfo &documento, const QDir &uscita,
                   QString &causa)
{
    QFile sorgente;
    QFile copia;
    if (!apriFileAccanto(copia, uscita.filePath(documento.fileName()))) {
        causa = causaErroreScrittura(copia);
        return false;
    }
    if (!sorgente.open(origine.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        causa = testoErroreSistema(sorgente.errorString());
        copia.remove();
        return false;
    }
    bool copiato = true;
    while (copiato && !sorgente.atEnd()) {
        const QByteArray blocco = sorgente.read(64 * 1024);
        if (blocco.isEmpty() && sorgente.error() != QFileDevice::NoError) {
            causa = testoErroreSistema(sorgente.errorString());
            copiato = false;
        } else if (g_scrittura(copia, blocco) != blocco.size()) {
            causa = causaErroreScrittura(copia);
            copiato = false;
        }
    }
    if (copiato && !copia.flush()) {
        causa = causaErroreScrittura(copia);
        copiato = false;
    }
    // On disk before it takes the document's name: the hub may take it at once.
    if (copiato && ::fsync(copia.handle()) != 0) {
        causa = testoErrno(errno);
        copiato = false;
    }
    copia.close();
    if (copiato && copia.size() != origine.dimensione()) {
        causa = QStringLiteral("copia incompleta (%1 byte di %2)")
                    .arg(copia.size())
                    .arg(origine.dimensione());
        copiato = false;
    }
    if (!copiato) {
        copia.remove();
        return false;
    }
    const int errore = rinominaInUscita(copia.fileName(), uscita, documento);
    if (errore != 0) {
        causa = testoErrno(errore);
        copia.remove();
        return false;
    }
    sincronizzaUscita(uscita);
    if (::unlink(QFile::encodeName(documento.filePath()).constData()) != 0 && errno != ENOENT) {
        // Sent: the copy is whole in the outbox. The file left here is marked by no record.
        const QString motivo = testoErrno(errno);
        qCWarning(lcMenu) << "file per l'HUB copiato ma non rimosso:" << documento.fileName()
                          << motivo;
    }
    return true;
}

/// Moves the held document into the outbox: a rename where the outbox is on the hub folder's
/// file system, else a whole copy (copiaInUscita). False, with the cause, when it stays.
bool spostaInUscita(const DocumentoBloccato &origine, const QFileInfo &documento,
                    const QDir &uscita, QString &causa)
{
    const int errore = rinominaInUscita(documento.filePath(), uscita, documento);
    if (errore == EXDEV)
        return copiaInUscita(origine, documento, uscita, causa);
    if (errore != 0) {
        causa = testoErrno(errore);
        return false;
    }
    sincronizzaUscita(uscita);
    return true;
}

/// Whether the outbox already holds the document whole, under its own name or one of the names
/// it takes when its own is taken ("<name>_<n>.<extension>"): a copy renamed into place by a
/// hand-over stopped before it removed the document.
bool giaInUscita(const QDir &uscita, const QFileInfo &documento)
{
    const QRegularExpression nomi(
        QLatin1Char('^') + QRegularExpression::escape(documento.completeBaseName())
        + QStringLiteral("(_[0-9]+)?\\.") + QRegularExpression::escape(documento.suffix())
        + QLatin1Char('$'));
    QFile qui(documento.filePath());
    if (!qui.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contenuto = qui.readAll();
    for (const QFileInfo &f : uscita.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.size() != contenuto.size() || !nomi.match(f.fileName()).hasMatch())
            continue;
        QFile inviato(f.filePath());
        if (inviato.open(QIODevice::ReadOnly) && inviato.readAll() == contenuto)
            return true;
    }
    return false;
}

/// Removes from the outbox the names aside of the document's copies that a stopped hand-over
/// left. Only the hand-over that holds the document copies it: none of them is being written.
void rimuoviCopieInterrotte(const QDir &uscita, const QFileInfo &documento)
{
    const QString inizio = documento.fileName() + QLatin1Char('.');
    for (const QString &nome : uscita.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (nome.startsWith(inizio) && nome.endsWith(QLatin1String(".tmp"))
            && nome.size() > inizio.size() + 4 && !QFile::remove(uscita.filePath(nome)))
            qCWarning(lcMenu) << "copia interrotta non rimossa dalla cartella di uscita:" << nome;
    }
}

/// The hub states of a record: marked to be sent, being sent (the file is moved between this
/// state and the next, so that a kill in between is found again), sent.
const QString DaInviare = QStringLiteral("A");
const QString InInvio = QStringLiteral("T");
const QString Inviato = QStringLiteral("I");

struct Segnato
{
    Variant anno;
    Variant numRif;
    bool inInvio = false; ///< left "being sent" by a hand-over that did not end
    QString file;         ///< as the record names it
};

/// The invoice of each file name marked to be sent or left being sent, by the name in lower
/// case.
QHash<QString, Segnato> documentiSegnati(GestDatabase &db, const QString &chiaveDb)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    QHash<QString, Segnato> segnati;
    GestRecordset rs;
    const QString k =
        rs.Apri(db, chiaveDb, QString(),
                QStringLiteral("SELECT Anno, NumRif, FEFileXML, FEHubInvio FROM FatTestFE WHERE "
                               "FEHubInvio IN (")
                    + u.ValoreSql(Variant(DaInviare), TipoValore::Testo) + QStringLiteral(", ")
                    + u.ValoreSql(Variant(InInvio), TipoValore::Testo) + QStringLiteral(")"),
                false, GestRecordset::TipoSnapshot);
    for (; !rs.FineRecord(k); rs.Successivo(k)) {
        const QString nome = rs.Valore(k, QStringLiteral("FEFileXML")).toText().trimmed();
        if (!nome.isEmpty())
            segnati.insert(nome.toLower(), {rs.Valore(k, QStringLiteral("Anno")),
                                            rs.Valore(k, QStringLiteral("NumRif")),
                                            rs.Valore(k, QStringLiteral("FEHubInvio"))
                                                    .toText()
                                                    .compare(InInvio, Qt::CaseInsensitive)
                                                == 0,
                                            nome});
    }
    rs.Chiudi(k);
    return segnati;
}

void segnaStato(GestDatabase &db, const QString &chiaveDb, const Segnato &fattura,
                const QString &stato)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    db.Esegui(chiaveDb, QStringLiteral("UPDATE FatTestFE SET FEHubInvio = ")
                            + u.ValoreSql(Variant(stato), TipoValore::Testo)
                            + QStringLiteral(" WHERE Anno = ")
                            + u.ValoreSql(fattura.anno, TipoValore::Intero)
                            + QStringLiteral(" AND NumRif = ")
                            + u.ValoreSql(fattura.numRif, TipoValore::Lungo));
}

/// The documents not sent, with their causes: each cause once, after the names it stopped (the
/// first few of them, then how many more); then those that cannot go, each reason once.
QString testoNonInviati(const EsitoHub &esito)
{
    QStringList cause;
    QHash<QString, QStringList> nomi;
    for (qsizetype i = 0; i < esito.nonInviati.size(); ++i) {
        const QString &causa = esito.causeNonInviati.value(i);
        if (!nomi.contains(causa))
            cause.append(causa);
        nomi[causa].append(esito.nonInviati.at(i));
    }
    QStringList parti;
    for (const QString &causa : std::as_const(cause)) {
        QString parte = elencoDocumentiHub(nomi.value(causa));
        if (!causa.isEmpty())
            parte += QStringLiteral(" - ") + causa;
        parti.append(parte);
    }
    parti.append(testiDocumentiHubGuasti(esito.guasti));
    return QStringLiteral(": ") + parti.join(QStringLiteral("; "));
}

/// Whether a record's document is in the hub folder now, a regular file: one written since the
/// folder was read. A name that is not a plain file name never names a document there.
bool documentoArrivato(const QDir &hub, const QString &nome)
{
    if (nome.contains(QLatin1Char('/')) || nome == QLatin1String("..")
        || nome == QLatin1String("."))
        return false;
    const QFileInfo f(hub.filePath(nome));
    return f.isFile() && !f.isSymLink();
}

/// A marked document that cannot go, named in the outcome and in the log.
void guasto(EsitoHub &esito, const QString &file, const Segnato &fattura, GuastoDocumentoHub perche)
{
    esito.guasti.append({file, fattura.anno, fattura.numRif, perche});
    qCWarning(lcMenu) << "file per l'HUB non inviabile:" << file
                      << (perche == GuastoDocumentoHub::FileVuoto ? "vuoto" : "mancante");
}

} // namespace

void ImpostaScritturaCopiaHub(ScritturaCopiaHub scrittura)
{
    g_scrittura = scrittura ? scrittura : &scritturaNormale;
}

void ImpostaAttesaDocumentoHub(int millisecondi)
{
    g_attesaDocumentoMs = millisecondi;
}

EsitoHub spostaFileHub(const QString &cartellaHub, const QString &cartellaUscita, GestDatabase &db,
                       const QString &chiaveDb)
{
    EsitoHub esito;
    if (cartellaHub.isEmpty() || !QFileInfo(cartellaHub).isDir()) {
        esito.codice = 2;
        esito.testo = QStringLiteral("Cartella dei file per l'HUB inesistente: ") + cartellaHub;
        return esito;
    }
    if (cartellaUscita.isEmpty() || !QDir().mkpath(cartellaUscita)) {
        esito.codice = 3;
        esito.testo =
            QStringLiteral("Cartella di uscita dell'HUB non utilizzabile: ") + cartellaUscita;
        return esito;
    }
    QHash<QString, Segnato> segnati;
    const QDir hub(cartellaHub);
    const QDir uscita(cartellaUscita);
    const QFileInfoList file =
        hub.entryInfoList({QStringLiteral("*.hub")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    try {
        segnati = documentiSegnati(db, chiaveDb);
        // A record left being sent whose file is no longer here: the file was moved before the
        // hand-over was stopped, so it is sent; its record is finished. A record marked to be sent
        // whose file is not here (deleted, never copied here) cannot go: named, it stays marked;
        // but for one whose file a run wrote and marked since the folder was read, which waits
        // for the next hand-over.
        QSet<QString> presenti;
        for (const QFileInfo &f : file)
            presenti.insert(f.fileName().toLower());
        for (auto it = segnati.begin(); it != segnati.end();) {
            if (presenti.contains(it.key())) {
                ++it;
                continue;
            }
            if (it->inInvio)
                segnaStato(db, chiaveDb, *it, Inviato);
            else if (!documentoArrivato(hub, it->file))
                guasto(esito, it->file, *it, GuastoDocumentoHub::FileMancante);
            it = segnati.erase(it);
        }
    } catch (const VbError &e) {
        esito.codice = 4;
        esito.testo = QStringLiteral("Database dell'azienda non leggibile: ") + e.description();
        return esito;
    }
    const auto nonInviato = [&esito](const QFileInfo &documento, const QString &causa) {
        esito.nonInviati.append(documento.fileName());
        esito.causeNonInviati.append(causa);
        qCWarning(lcMenu) << "file per l'HUB non inviato:" << documento.fileName() << causa;
    };
    for (const QFileInfo &documento : file) {
        if (documento.suffix().compare(QLatin1String("hub"), Qt::CaseInsensitive) != 0)
            continue;
        const auto fattura = segnati.constFind(documento.fileName().toLower());
        if (fattura == segnati.constEnd()) {
            // Never sent: no record marks it (a pre-print's copy, an interrupted run's file).
            esito.nonSegnati.append(documento.fileName());
            qCInfo(lcMenu) << "file per l'HUB non segnato da inviare, lasciato:"
                           << documento.fileName();
            continue;
        }
        const DocumentoBloccato bloccato(documento.filePath());
        bool inviato = bloccato.errore() == ENOENT;
        if (bloccato.errore() == EWOULDBLOCK) {
            nonInviato(documento, QStringLiteral("file in uso da un altro invio all'HUB"));
            continue;
        }
        if (bloccato.errore() != 0 && !inviato) {
            nonInviato(documento, testoErrno(bloccato.errore()));
            continue;
        }
        // An empty document stays where it is, marked, for the reprint that writes it again; one
        // left being sent is marked again, as the program counts the documents waiting.
        if (!inviato && bloccato.dimensione() == 0) {
            guasto(esito, documento.fileName(), *fattura, GuastoDocumentoHub::FileVuoto);
            if (fattura->inInvio) {
                try {
                    segnaStato(db, chiaveDb, *fattura, DaInviare);
                } catch (const VbError &) {
                    // Left being sent: the next hand-over finds it empty again.
                }
            }
            continue;
        }
        // Recorded as being sent before the move and as sent after it: a stop in between is
        // finished by the next hand-over, never sent twice. The states are written while the
        // document is held, so that another hand-over's never come between them.
        if (!inviato) {
            try {
                segnaStato(db, chiaveDb, *fattura, InInvio);
            } catch (const VbError &e) {
                nonInviato(documento, QStringLiteral("stato di invio non registrato: ")
                                          + testoErroreSistema(e.description()));
                continue;
            }
            QString causa;
            if (fattura->inInvio)
                rimuoviCopieInterrotte(uscita, documento);
            // A hand-over stopped between the copy's rename and the document's removal left the
            // whole copy in the outbox: it is sent, never sent again under another name.
            if (fattura->inInvio && giaInUscita(uscita, documento)) {
                QFile qui(documento.filePath());
                inviato = qui.remove();
                if (!inviato)
                    causa = testoErroreSistema(qui.errorString());
            } else {
                inviato = spostaInUscita(bloccato, documento, uscita, causa);
            }
            if (!inviato) {
                nonInviato(documento, causa);
                try {
                    segnaStato(db, chiaveDb, *fattura, DaInviare);
                } catch (const VbError &) {
                    // Left being sent: the next hand-over sends it.
                }
                continue;
            }
        }
        // Moved here, or by another hand-over of the same company since it was listed: sent
        // either way. Marking it to be sent again would leave a sent document waiting for ever.
        ++esito.inviati;
        try {
            segnaStato(db, chiaveDb, *fattura, Inviato);
        } catch (const VbError &e) {
            // Left being sent with its file gone: the next hand-over finishes the record.
            ++esito.statiSospesi;
            qCWarning(lcMenu) << "stato di invio non registrato per" << documento.fileName()
                              << e.number();
        }
    }
    std::sort(esito.guasti.begin(), esito.guasti.end(),
              [](const DocumentoHubGuasto &a, const DocumentoHubGuasto &b) {
                  return a.file.compare(b.file, Qt::CaseInsensitive) < 0;
              });
    if (!esito.nonInviati.isEmpty() || !esito.guasti.isEmpty())
        esito.testo = testoNonInviati(esito);
    return esito;
}
