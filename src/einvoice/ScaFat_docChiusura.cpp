#include "common/base64.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/Percorsi.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The path with its extension replaced by psEstensione (".hub", ".err").
QString conEstensione(const QString &psPercorso, const QString &psEstensione)
{
    const QFileInfo info(psPercorso);
    return info.dir().filePath(info.completeBaseName() + psEstensione);
}

/// Syncs the folder's entries (a file just linked under its name). False with psErrore.
bool sincronizzaCartella(const QString &psCartella, QString &psErrore)
{
    const int fd = ::open(QFile::encodeName(psCartella).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::fsync(fd) != 0) {
        psErrore = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

/// Writes psPercorso whole or not at all: the bytes go to a file aside in the same folder,
/// renamed over the name once complete. With pbSincrono the file is on disk before the rename
/// and linked (a row will name it); without, the disk is left to the system. False with psErrore.
bool scriviIntero(const QString &psPercorso, const QByteArray &dati, bool pbSincrono,
                  QString &psErrore)
{
    if (pbSincrono) {
        QSaveFile file(psPercorso);
        file.setDirectWriteFallback(false);
        if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size() || !file.commit()) {
            psErrore = file.errorString();
            return false;
        }
        // The new name itself on disk too: the folder's entry is what a reader finds.
        if (sincronizzaCartella(QFileInfo(psPercorso).absolutePath(), psErrore))
            return true;
        QFile::remove(psPercorso);
        return false;
    }
    QFile file;
    for (int prova = 0; prova < 8 && !file.isOpen(); ++prova) {
        file.setFileName(psPercorso + u'.'
                         + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            break; // not a clash of names: the folder cannot take the file
    }
    if (!file.isOpen()) {
        psErrore = file.errorString();
        return false;
    }
    const bool scritto = file.write(dati) == dati.size() && file.flush();
    psErrore = file.errorString();
    file.close();
    if (scritto
        && std::rename(QFile::encodeName(file.fileName()).constData(),
                       QFile::encodeName(psPercorso).constData())
               == 0)
        return true;
    if (scritto)
        psErrore = QString::fromLocal8Bit(std::strerror(errno));
    file.remove();
    return false;
}

} // namespace

void ScaFat::AllegatiDocXml()
{
    QString resto = osAllegati;
    while (!resto.isEmpty()) {
        ApriGruppoXml(u"Allegati"_s);
        QString voce;
        const qsizetype fine = resto.indexOf(u"\r\n"_s);
        if (fine < 0) {
            voce = resto;
            resto.clear();
        } else {
            voce = resto.left(fine);
            resto = resto.mid(fine + 2);
        }
        QString percorso = voce, descrizione;
        if (const qsizetype sep = voce.indexOf(u" --> "_s); sep >= 0) {
            percorso = voce.left(sep);
            descrizione = voce.mid(sep + 5).trimmed();
        }
        while (percorso.endsWith(u' '))
            percorso.chop(1);
        const QString contenuto = FileInBase64(percorso);
        // The name follows the last folder separator, of either kind.
        const QString nome =
            percorso.mid(std::max(percorso.lastIndexOf(u'\\'), percorso.lastIndexOf(u'/')) + 1);
        ScriviCampoXml(nome, u"NomeAttachment"_s, 1, QString(), 60, 1, true);
        if (const qsizetype punto = nome.lastIndexOf(u'.'); punto >= 0)
            ScriviCampoXml(nome.mid(punto + 1), u"FormatoAttachment"_s, 1, QString(), 10, 1, true);
        if (!descrizione.isEmpty())
            ScriviCampoXml(uguale(descrizione, u"AL01"_s) ? u"Fattura #"_s + descrizione + u'#'
                                                          : descrizione,
                           u"DescrizioneAttachment"_s, 1, QString(), 100, 0, true);
        ScriviRigaXml(u"<Attachment>"_s + contenuto + u"</Attachment>"_s);
        ChiudiGruppoXml(u"Allegati"_s);
    }
}

QString ScaFat::NomeFileHub() const
{
    return msFileHub.isEmpty() ? conEstensione(percorsi::locale(osNomeFileXml), u".hub"_s)
                               : percorsi::locale(msFileHub);
}

bool ScaFat::ConvFileHub()
{
    const QString documento = percorsi::locale(osNomeFileXml);
    try {
        if (!miFileXml)
            vb::raise(53, u"ConvFileHub"_s, documento);

        // The hub file appears whole or not at all. A final run or a reprint marks it for the
        // hub in its next commit, so it must be on disk first; a pre-print's is named by no row.
        const QString nomeHub = NomeFileHub();
        QString errore;
        if (!scriviIntero(nomeHub, Base64InByte(miFileXml->data(), "\r\n"),
                          oiTipoSta == 1 || oiTipoSta == 2, errore))
            vb::raise(75, u"ConvFileHub"_s, nomeHub + u": "_s + errore);
        // The hub file replaces a document of the same name that an earlier run left.
        QFile::remove(documento);

        if (obMsgXml)
            msgCom(u"Controllare porta aperta"_s, u"&Ok"_s, std::nullopt, std::nullopt,
                   std::nullopt, 80, false, 600);
        return true;
    } catch (const VbError &e) {
        // Without its hub file the document stays, for its reader.
        if (miFileXml) {
            QFile f(documento);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(miFileXml->data());
        }
        MsgErrfrm(e, QString(), QString(), u"Invio file hub"_s);
        return false;
    }
}
