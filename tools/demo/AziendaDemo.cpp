#include "AziendaDemo.h"

#include "ConnessioneDemo.h"
#include "ScriptSql.h"
#include "runtime/VbError.h"
#include "suite/db/SchemaDdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const QString Sorgente = QStringLiteral("AziendaDemo");
const QString SegnapostoCartella = QStringLiteral("§Cartella§");

QString leggiRisorsa(const QString &nome)
{
    QFile file(QStringLiteral(":/db/demo/") + nome);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(75, Sorgente, QStringLiteral("Dati dimostrativi mancanti: ") + nome);
    return QString::fromUtf8(file.readAll());
}

/// A new SQLite database with the schema and the rows of a script, in one transaction.
void creaDatabase(const QString &percorso, const QString &schema, const QString &dati)
{
    QStringList istruzioni = SchemaDdl::istruzioni(
        SchemaDdl::analizza(SchemaDdl::schemaNeutro(schema)), SchemaDdl::Dialetto::Sqlite);
    istruzioni += AziendaDemo::istruzioniDati(dati);
    const ConnessioneDemo connessione(percorso, Sorgente);
    QSqlDatabase db = connessione.database();
    db.transaction();
    for (const QString &sql : istruzioni) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            const QString errore = query.lastError().text();
            query.finish();
            db.rollback();
            vb::raise(3146, Sorgente,
                      QStringLiteral("Istruzione rifiutata da %1 (%2): %3")
                          .arg(QFileInfo(percorso).fileName(), errore, sql.left(200)));
        }
    }
    if (!db.commit())
        vb::raise(3146, Sorgente,
                  QStringLiteral("Impossibile confermare i dati di ") + percorso
                      + QStringLiteral(": ") + db.lastError().text());
}

void scriviFile(const QString &percorso, const QString &testo, bool privato)
{
    QFile file(percorso);
    const bool aperto = privato ? file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                            QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                : file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (!aperto || file.write(testo.toUtf8()) < 0 || !file.flush())
        vb::raise(75, Sorgente,
                  QStringLiteral("Impossibile scrivere ") + percorso + QStringLiteral(": ")
                      + file.errorString());
}

/// The names of what a run leaves beside the company "nome" while it works: ".nome.sc-demo-"
/// followed by the run's process number (the scratch folder) or "vecchia-" and the process
/// number (the old company, moved aside while the new one takes its place).
QString prefissoAvanzi(const QString &nome)
{
    return u'.' + nome + QStringLiteral(".sc-demo-");
}

bool processoVivo(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

void rinomina(const QString &da, const QString &a)
{
    if (::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) != 0)
        vb::raise(75, Sorgente,
                  QStringLiteral("Impossibile spostare %1 in %2: %3")
                      .arg(da, a, QString::fromLocal8Bit(std::strerror(errno))));
}

/// Clears what runs that were stopped left beside the company: their scratch folders go; an
/// old company moved aside comes back when its place is still empty, and goes otherwise.
/// The folders of a run still going are left alone.
void ripulisciAvanzi(const QDir &padre, const QString &nome, const QString &radice)
{
    const QString prefisso = prefissoAvanzi(nome);
    const QStringList avanzi =
        padre.entryList({prefisso + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &avanzo : avanzi) {
        QString resto = avanzo.mid(prefisso.size());
        const bool vecchia = resto.startsWith(QStringLiteral("vecchia-"));
        if (vecchia)
            resto = resto.mid(8);
        const qint64 pid = resto.section(u'-', 0, 0).toLongLong();
        if (pid == QCoreApplication::applicationPid() || processoVivo(pid))
            continue;
        const QString percorso = padre.filePath(avanzo);
        if (vecchia && !QFileInfo::exists(radice)
            && ::rename(QFile::encodeName(percorso).constData(),
                        QFile::encodeName(radice).constData())
                   == 0)
            continue;
        QDir(percorso).removeRecursively();
    }
}

/// The scratch folder of this run beside the company, removed unless handed over.
class Appoggio final
{
public:
    Appoggio(const QDir &padre, const QString &nome)
    {
        static std::atomic<int> numero{0};
        m_percorso = padre.filePath(prefissoAvanzi(nome)
                                    + QString::number(QCoreApplication::applicationPid()) + u'-'
                                    + QString::number(++numero));
        QDir(m_percorso).removeRecursively();
        if (!QDir().mkdir(m_percorso))
            vb::raise(75, Sorgente,
                      QStringLiteral("Impossibile scrivere nella cartella ") + padre.path());
    }
    ~Appoggio()
    {
        if (!m_consegnata)
            QDir(m_percorso).removeRecursively();
    }
    Appoggio(const Appoggio &) = delete;
    Appoggio &operator=(const Appoggio &) = delete;

    QString percorso() const { return m_percorso; }
    void consegnata() { m_consegnata = true; }

private:
    QString m_percorso;
    bool m_consegnata = false;
};

} // namespace

QStringList AziendaDemo::fileAzienda()
{
    return {QStringLiteral("azienda.db"), QStringLiteral("menu.db"), QStringLiteral("teldox.ini"),
            QStringLiteral("menu.ini"), QStringLiteral("segreti.ini")};
}

QStringList AziendaDemo::sottocartelle()
{
    return {QStringLiteral("fe"),     QStringLiteral("pdf"),      QStringLiteral("carica"),
            QStringLiteral("stampe"), QStringLiteral("immagini"), QStringLiteral("hub-uscita")};
}

QString AziendaDemo::testoModello(const QString &nome, const QString &cartella)
{
    return leggiRisorsa(nome).replace(SegnapostoCartella, cartella);
}

QStringList AziendaDemo::istruzioniDati(const QString &nome)
{
    return istruzioniScript(leggiRisorsa(nome));
}

AziendaDemo::Esito AziendaDemo::crea(const QString &cartella, bool sovrascrivi,
                                     const std::function<void(int passo)> &dopoPasso)
{
    const QString radice = QDir::cleanPath(QDir(cartella).absolutePath());
    const QFileInfo info(radice);
    const QString nome = info.fileName();
    const QDir padre = info.dir();
    if (nome.isEmpty() || !QDir().mkpath(padre.path()))
        vb::raise(75, Sorgente, QStringLiteral("Impossibile creare la cartella ") + radice);
    int passi = 0;
    const auto passo = [&dopoPasso, &passi] {
        if (dopoPasso)
            dopoPasso(++passi);
    };
    ripulisciAvanzi(padre, nome, radice);

    const bool esiste = info.exists();
    if (esiste && !info.isDir())
        vb::raise(75, Sorgente, radice + QStringLiteral(" non è una cartella"));
    const QStringList presenti = esiste
                                     ? QDir(radice).entryList(QDir::AllEntries | QDir::Hidden
                                                              | QDir::System | QDir::NoDotAndDotDot)
                                     : QStringList();
    QStringList estranei;
    bool azienda = false;
    for (const QString &voce : presenti) {
        if (fileAzienda().contains(voce) || sottocartelle().contains(voce))
            azienda = true;
        else
            estranei << voce;
    }
    if (azienda && !sovrascrivi)
        return Esito::GiaPresente;
    // The folder is replaced as a whole: never one that holds anything but a company.
    if (!estranei.isEmpty())
        vb::raise(75, Sorgente,
                  QStringLiteral("La cartella ") + radice
                      + QStringLiteral(" contiene file che non sono dell'azienda (")
                      + estranei.mid(0, 5).join(QStringLiteral(", "))
                      + QStringLiteral("): scegliere una cartella vuota o nuova"));

    // The whole company is built in a scratch folder beside the target, which then takes the
    // target's place in one rename: a run stopped at any point leaves the old company or the
    // new one, never a part of it. What a stopped run left aside is cleared by the next one.
    Appoggio appoggio(padre, nome);
    const QString nuova = appoggio.percorso();
    passo();
    creaDatabase(QDir(nuova).filePath(QStringLiteral("azienda.db")), QStringLiteral("company"),
                 QStringLiteral("company.sql"));
    passo();
    creaDatabase(QDir(nuova).filePath(QStringLiteral("menu.db")), QStringLiteral("menu"),
                 QStringLiteral("menu.sql"));
    passo();
    for (const QString &file : {QStringLiteral("teldox.ini"), QStringLiteral("menu.ini"),
                                QStringLiteral("segreti.ini")}) {
        scriviFile(QDir(nuova).filePath(file), testoModello(file, radice),
                   file != QStringLiteral("teldox.ini"));
        passo();
    }
    for (const QString &sotto : sottocartelle())
        if (!QDir(nuova).mkdir(sotto))
            vb::raise(75, Sorgente,
                      QStringLiteral("Impossibile creare la cartella ")
                          + QDir(nuova).filePath(sotto));
    passo();

    if (!esiste || presenti.isEmpty()) {
        // rename() also replaces an empty folder in one step.
        rinomina(nuova, radice);
        appoggio.consegnata();
        passo();
        return Esito::Creata;
    }
    const QString vecchia = padre.filePath(prefissoAvanzi(nome) + QStringLiteral("vecchia-")
                                           + QString::number(QCoreApplication::applicationPid()));
    rinomina(radice, vecchia);
    passo();
    try {
        rinomina(nuova, radice);
    } catch (const VbError &) {
        ::rename(QFile::encodeName(vecchia).constData(), QFile::encodeName(radice).constData());
        throw;
    }
    appoggio.consegnata();
    passo();
    QDir(vecchia).removeRecursively();
    passo();
    return Esito::Creata;
}
