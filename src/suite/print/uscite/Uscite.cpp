#include "suite/print/uscite/Uscite.h"

#include "runtime/VbError.h"
#include "suite/PassiProva.h"
#include "suite/erroriSistema.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/logging.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/print/uscite/DisegnaPagina.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr long ErrPercorso = 75;
constexpr long ErrDiscoPieno = 61;
/// How long a job asks again for the lock of its working file that someone holds, in ms.
constexpr int AttesaBloccoPdfMs = 1000;

[[noreturn]] void erroreFile(const QFile &file)
{
    erroreScritturaFile(file, u"LavoroStampa"_s);
}

/// Whether the open file fd is the one the name names now.
bool stessoFile(int fd, const QString &nome)
{
    struct stat aperto
    {
    };
    struct stat nominato
    {
    };
    return ::fstat(fd, &aperto) == 0 && ::stat(QFile::encodeName(nome).constData(), &nominato) == 0
           && aperto.st_dev == nominato.st_dev && aperto.st_ino == nominato.st_ino;
}

QPageSize formato(const PaginaStampa &pagina)
{
    const QSize t = DimensioneTwips(pagina);
    return QPageSize(QSizeF(t.width() / 20.0, t.height() / 20.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

} // namespace

// ---- PDF

UscitaPdf::UscitaPdf(const QString &percorso_, const QString &suffisso)
    : percorso(percorso_)
    , file(percorso_ + suffisso)
{
    const QString cartella = QFileInfo(file.fileName()).absolutePath();
    if (!QDir().mkpath(cartella))
        vb::raise(ErrPercorso, u"LavoroStampa"_s, u"Impossibile creare la cartella "_s + cartella);
    // The working file is held by a lock while it is written, so that a file left by a run
    // that was killed can be told from one being written (RimuoviPdfAbbandonati), and two jobs
    // of one name never write into the same file. It is emptied only once held. Another run's
    // clean-up holds the lock of each working file for a moment while it looks at it: a lock
    // refused is asked again for a while, and only one still held then is another job's.
    const QDeadlineTimer attesa(AttesaBloccoPdfMs);
    for (int prova = 0;;) {
        if (!file.open(QIODevice::ReadWrite))
            erroreFile(file);
        if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) {
            const int codice = errno;
            file.close();
            if ((codice == EWOULDBLOCK || codice == EINTR) && !attesa.hasExpired()) {
                QThread::msleep(5);
                continue;
            }
            vb::raise(ErrPercorso, u"LavoroStampa"_s,
                      file.fileName() + u": "_s
                          + (codice == EWOULDBLOCK ? u"file in scrittura da un'altra stampa"_s
                                                   : testoErrno(codice)));
        }
        // A file renamed or removed between the opening and the lock is another one's.
        if (stessoFile(file.handle(), file.fileName()))
            break;
        file.close();
        if (++prova == 9)
            vb::raise(ErrPercorso, u"LavoroStampa"_s,
                      file.fileName() + u": file in scrittura da un'altra stampa"_s);
    }
    if (!file.resize(0))
        erroreFile(file);
}

UscitaPdf::~UscitaPdf()
{
    if (!chiusa) {
        painter.reset();
        writer.reset();
        file.close();
        file.remove();
    }
}

void UscitaPdf::Pagina(const PaginaStampa &pagina)
{
    if (!writer) {
        writer = std::make_unique<QPdfWriter>(&file);
        writer->setResolution(600);
        writer->setPageMargins(QMarginsF());
        writer->setPageSize(formato(pagina));
        writer->setCreator(u"StampaFatture"_s);
        painter = std::make_unique<QPainter>();
        if (!painter->begin(writer.get()))
            erroreFile(file);
    } else {
        writer->setPageSize(formato(pagina));
        if (!writer->newPage())
            erroreFile(file);
    }
    DisegnaPagina(*painter, pagina);
    ++pagine;
    if (file.error() != QFileDevice::NoError)
        erroreFile(file);
}

int UscitaPdf::Termina()
{
    if (painter)
        painter->end();
    painter.reset();
    writer.reset();
    const bool errore = file.error() != QFileDevice::NoError || !file.flush();
    // A file renamed into place once complete is on disk before its name is: whoever finds the
    // name finds the whole document.
    int codice = 0;
    if (!errore && passiProva::discoPieno()) [[unlikely]]
        codice = ENOSPC;
    else if (!errore && file.fileName() != percorso && ::fsync(file.handle()) != 0)
        codice = errno;
    if (codice != 0) {
        file.close();
        file.remove();
        vb::raise(codice == ENOSPC || codice == EDQUOT ? ErrDiscoPieno : ErrPercorso,
                  u"LavoroStampa"_s, file.fileName() + u": "_s + testoErrno(codice));
    }
    if (errore) {
        file.close();
        file.remove();
        erroreFile(file);
    }
    // A file still to be renamed stays open, and held, until it is (Chiudi).
    if (file.fileName() == percorso)
        file.close();
    chiusa = true;
    passiProva::passo(passiProva::Passo::Scrittura, file.fileName());
    return pagine;
}

void UscitaPdf::Chiudi()
{
    if (chiusa)
        return;
    Termina();
    if (file.fileName() == percorso)
        return;
    // One rename puts the document in place of any file of its name: there is never a moment
    // without a file under the name, and a rename that fails leaves the file that was there.
    const int esito = ::rename(QFile::encodeName(file.fileName()).constData(),
                               QFile::encodeName(percorso).constData());
    const int codice = errno;
    file.close();
    if (esito != 0) {
        file.remove();
        vb::raise(ErrPercorso, u"LavoroStampa"_s,
                  percorso + u": impossibile completare il file PDF ("_s + testoErrno(codice)
                      + u")"_s);
    }
    // The folder's entry synced too; a failure is left to the system, the rename being done.
    sincronizzaCartella(QFileInfo(percorso).absolutePath());
    passiProva::passo(passiProva::Passo::Rinomina, percorso);
}

void RimuoviPdfAbbandonati(const QString &cartella)
{
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return;
    QDirIterator voci(cartella, {u"*.pdf.tmp"_s}, QDir::Files | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (voci.hasNext()) {
        const QString nome = voci.next();
        const int fd = ::open(QFile::encodeName(nome).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Held: a job is writing it. Free and still under its name: nobody is. The lock is
        // let go at once, before anything else: a job opening the name meanwhile waits for it.
        const bool rimosso = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stessoFile(fd, nome)
                             && ::unlink(QFile::encodeName(nome).constData()) == 0;
        ::close(fd);
        if (rimosso)
            qCInfo(lcPrint).noquote() << "file PDF di una stampa interrotta rimosso:" << nome;
    }
}

// ---- Printer

UscitaStampante::UscitaStampante(const QString &spool, InvioStampante invio_,
                                 SistemaStampanti &sistema_)
    : pdf(spool, QString())
    , invio(std::move(invio_))
    , sistema(sistema_)
{}

UscitaStampante::~UscitaStampante()
{
    if (!chiusa)
        QFile::remove(pdf.FileLavoro());
}

void UscitaStampante::Pagina(const PaginaStampa &pagina)
{
    pdf.Pagina(pagina);
}

void UscitaStampante::Chiudi()
{
    if (chiusa)
        return;
    chiusa = true;
    const QString spool = pdf.FileLavoro();
    try {
        if (pdf.Termina() > 0)
            sistema.Invia(invio.coda, spool, invio.titolo, invio.opzioni, false);
    } catch (const VbError &) {
        // Pages the printer did not take stay on disk, to be printed once it is back.
        if (QFileInfo(spool).size() > 0)
            conservato = spool;
        else
            QFile::remove(spool);
        throw;
    }
    QFile::remove(spool);
}

// ---- Fixed pitch

UscitaTestoFisso::UscitaTestoFisso(Impostazioni impostazioni, SistemaStampanti &sistema_)
    : imp(std::move(impostazioni))
    , sistema(sistema_)
{
    if (!imp.stampante) {
        const QString cartella = QFileInfo(imp.destinazione).absolutePath();
        QFile prova(imp.destinazione);
        if (imp.destinazione.isEmpty() || !QDir().mkpath(cartella)
            || !prova.open(QIODevice::WriteOnly | QIODevice::Truncate))
            vb::raise(ErrPercorso, u"LavoroStampa"_s,
                      u"Impossibile scrivere il file "_s + imp.destinazione);
    }
}

QStringList UscitaTestoFisso::Righe(const PaginaStampa &pagina, int colonne)
{
    QStringList righe;
    auto scrivi = [&](int riga, int colonna, const QString &testo) {
        if (riga < 0 || colonna < 0 || colonna >= colonne)
            return;
        while (righe.size() <= riga)
            righe.append(QString());
        QString &r = righe[riga];
        const QString t = testo.left(colonne - colonna);
        if (r.size() < colonna + t.size())
            r = r.leftJustified(colonna + t.size(), u' ');
        r.replace(colonna, t.size(), t);
    };
    for (const ElementoPagina &e : pagina.elementi) {
        if (e.testo.isEmpty())
            continue;
        if (pagina.fissa)
            scrivi(e.rett.y(), ColonnaFissa(e), e.testo);
        else if (e.genere == GenereElemento::Campo || e.genere == GenereElemento::Etichetta)
            scrivi(e.rett.y() / TwipsRiga, e.rett.x() / TwipsColonna, e.testo);
    }
    for (QString &r : righe) {
        while (r.endsWith(u' '))
            r.chop(1);
    }
    while (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

void UscitaTestoFisso::Pagina(const PaginaStampa &pagina)
{
    for (int i = 0; i < imp.righeAlto; ++i)
        testo += u"\r\n"_s;
    for (const QString &r : Righe(pagina, imp.colonne))
        testo += r + u"\r\n"_s;
    testo += u'\f';
}

QByteArray UscitaTestoFisso::Codifica(const QString &testo, const QString &codifica)
{
    const QByteArray nome = codifica.toLatin1();
    iconv_t cd = iconv_open(nome.constData(), "UTF-8");
    if (cd == iconv_t(-1))
        vb::raise(ErrPercorso, u"LavoroStampa"_s, u"Codifica sconosciuta: "_s + codifica);
    QByteArray in = testo.toUtf8();
    QByteArray out;
    char *pin = in.data();
    size_t nin = size_t(in.size());
    char buffer[4096];
    while (nin > 0) {
        char *pout = buffer;
        size_t nout = sizeof buffer;
        if (iconv(cd, &pin, &nin, &pout, &nout) == size_t(-1) && errno != E2BIG) {
            // A character the code page lacks becomes "?".
            out.append(buffer, pout - buffer);
            out.append('?');
            const int salta = std::max(1, int(QString::fromUtf8(pin, 4).left(1).toUtf8().size()));
            pin += salta;
            nin -= std::min(nin, size_t(salta));
            continue;
        }
        out.append(buffer, pout - buffer);
    }
    iconv_close(cd);
    return out;
}

void UscitaTestoFisso::Chiudi()
{
    if (chiusa)
        return;
    chiusa = true;
    QByteArray dati = imp.codiceInizio;
    dati += imp.stampante ? Codifica(testo, imp.codifica) : testo.toUtf8();
    dati += imp.codiceFine;
    const QString destinazione = imp.stampante ? imp.spool : imp.destinazione;
    QFile file(destinazione);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(dati) != dati.size()
        || !file.flush())
        erroreFile(file);
    file.close();
    if (!imp.stampante)
        return;
    try {
        if (!testo.isEmpty())
            sistema.Invia(imp.destinazione, destinazione, imp.titolo, {}, true);
    } catch (const VbError &) {
        conservato = destinazione;
        throw;
    }
    QFile::remove(destinazione);
}

// ---- Preview

UscitaAnteprima::UscitaAnteprima(AnteprimaStampa *anteprima_, Stato stato_)
    : anteprima(anteprima_)
    , stato(std::move(stato_))
{}

void UscitaAnteprima::Pagina(const PaginaStampa &pagina)
{
    if (!anteprima || stato.fermata())
        return;
    const double fatt = stato.fatt() > 0 ? stato.fatt() : 1.0;
    const QSize twips = DimensioneTwips(pagina);
    const double dpi = 96 * fatt;
    QImage img(std::max(1, qRound(twips.width() * dpi / 1440)),
               std::max(1, qRound(twips.height() * dpi / 1440)), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DisegnaPagina(p, pagina);
    }
    // The job's own page number, so that the preview's page files and its page range agree
    // when the first pages of the range are left out.
    pagine = pagina.numero > 0 ? pagina.numero : pagine + 1;
    ultima = img;
    ultimaTwips = QSize(qRound(twips.width() * fatt), qRound(twips.height() * fatt));
    anteprima->MostraPagina(img, ultimaTwips);
    stato.mostrata(pagine);
    const bool m = stato.memorizza();
    anteprima->AbilitaFrecce(m, m, true, m);
    anteprima->Continua();
}

void UscitaAnteprima::Chiudi()
{
    if (chiusa)
        return;
    chiusa = true;
    if (!anteprima)
        return;
    anteprima->ScriviMessaggio(u"Stampa Terminata"_s);
    if (pagine > 0 && stato.richiesta() > pagine)
        anteprima->MostraPagina(ultima, ultimaTwips);
}
