#include "suite/erroriSistema.h"

#include "runtime/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The program's words for a disk without room.
constexpr char16_t DiscoPieno[] = u"spazio su disco esaurito";

/// The errors of the file system a user meets, each with its Italian words.
const std::pair<int, const char16_t *> ErroriFile[] = {
    {ENOSPC, DiscoPieno},
    {EDQUOT, u"spazio su disco esaurito per l'utente (quota)"},
    {EROFS, u"il disco è di sola lettura"},
    {EACCES, u"permesso negato"},
    {EPERM, u"operazione non permessa"},
    {ENOENT, u"file o cartella inesistente"},
    {EIO, u"errore di lettura o scrittura sul disco"},
    {EISDIR, u"il nome indica una cartella"},
    {ENOTDIR, u"una parte del percorso non è una cartella"},
    {ENAMETOOLONG, u"nome del file troppo lungo"},
    {EMFILE, u"troppi file aperti"},
    {EFBIG, u"file troppo grande"},
};

/// SQLite's texts of the same errors, and those of Qt's safe writer (QSaveFile) that it gives in
/// place of the system's.
const std::pair<const char16_t *, const char16_t *> ErroriLibrerie[] = {
    {u"database or disk is full", DiscoPieno},
    {u"attempt to write a readonly database", u"il database è di sola lettura"},
    {u"disk I/O error", u"errore di lettura o scrittura sul disco"},
    {u"unable to open database file", u"impossibile aprire il file del database"},
    {u"Filename refers to a directory", u"il nome indica una cartella"},
};

QString sistema(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

/// Puts italiano before each occurrence of originale in testo, originale in brackets after it.
void traduci(QString &testo, const QString &originale, const QString &italiano)
{
    const QString tradotto = italiano + u" ("_s + originale + u')';
    qsizetype da = 0;
    while ((da = testo.indexOf(originale, da, Qt::CaseInsensitive)) >= 0) {
        // Already in the program's words.
        if (testo.mid(std::max<qsizetype>(0, da - italiano.size() - 2), italiano.size())
            == italiano) {
            da += originale.size();
            continue;
        }
        testo.replace(da, originale.size(), tradotto);
        da += tradotto.size();
    }
}

} // namespace

QString testoErroreSistema(const QString &testo)
{
    QString risultato = testo;
    for (const auto &[numero, italiano] : ErroriFile)
        traduci(risultato, sistema(numero), QString::fromUtf16(italiano));
    for (const auto &[originale, italiano] : ErroriLibrerie)
        traduci(risultato, QString::fromUtf16(originale), QString::fromUtf16(italiano));
    return risultato;
}

bool testoDiscoPieno(const QString &testo)
{
    return testoErroreSistema(testo).contains(QString::fromUtf16(DiscoPieno), Qt::CaseInsensitive);
}

QString testoErrno(int numero)
{
    return testoErroreSistema(sistema(numero));
}

bool discoSenzaSpazio(const QString &percorso)
{
    // Room for less than a few blocks is none for a document.
    constexpr qint64 Minimo = 64 * 1024;
    QFileInfo info(percorso);
    QString cartella = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!cartella.isEmpty() && !QFileInfo::exists(cartella)) {
        const QString sopra = QFileInfo(cartella).absolutePath();
        if (sopra == cartella)
            break;
        cartella = sopra;
    }
    const QStorageInfo disco(cartella);
    return disco.isValid() && disco.isReady() && disco.bytesAvailable() < Minimo;
}

QString causaErroreScrittura(const QFileDevice &file, bool *discoPieno)
{
    const QString testo = file.errorString();
    const QString causa = testoErroreSistema(testo);
    // A write that failed without a cause (the PDF writer's) on a disk without room met a full
    // disk.
    if (causa == testo && discoSenzaSpazio(file.fileName())) {
        if (discoPieno)
            *discoPieno = true;
        return testoErrno(ENOSPC);
    }
    return causa;
}

bool apriFileAccanto(QFile &file, const QString &percorso)
{
    for (int prova = 0; prova < 8 && !file.isOpen(); ++prova) {
        file.setFileName(percorso + u'.'
                         + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            break; // not a clash of names: the folder cannot take the file
    }
    return file.isOpen();
}

bool sincronizzaCartella(const QString &cartella, QString *errore)
{
    const int fd =
        ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool sincronizzata = fd >= 0 && ::fsync(fd) == 0;
    if (!sincronizzata && errore)
        *errore = testoErrno(errno);
    if (fd >= 0)
        ::close(fd);
    return sincronizzata;
}

void erroreScritturaFile(const QFile &file, const QString &fonte)
{
    constexpr long ErrPercorso = 75;
    constexpr long ErrDiscoPieno = 61;
    bool pieno = false;
    const QString causa = causaErroreScrittura(file, &pieno);
    const long numero =
        pieno || file.error() == QFileDevice::ResourceError ? ErrDiscoPieno : ErrPercorso;
    vb::raise(numero, fonte, file.fileName() + QStringLiteral(": ") + causa);
}
