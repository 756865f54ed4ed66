#include "HubInvio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString destinazioneLibera(const QDir &uscita, const QFileInfo &file)
{
    QString nome = file.fileName();
    for (int i = 1; uscita.exists(nome); ++i)
        nome = file.completeBaseName() + QLatin1Char('_') + QString::number(i) + QLatin1Char('.')
               + file.suffix();
    return uscita.filePath(nome);
}

} // namespace

EsitoHub spostaFileHub(const QString &cartellaHub, const QString &cartellaUscita)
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
    const QDir hub(cartellaHub);
    const QDir uscita(cartellaUscita);
    const QFileInfoList file =
        hub.entryInfoList({QStringLiteral("*.hub")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &documento : file) {
        if (documento.suffix().compare(QLatin1String("hub"), Qt::CaseInsensitive) != 0)
            continue;
        if (QFile::rename(documento.filePath(), destinazioneLibera(uscita, documento)))
            ++esito.inviati;
        else
            esito.nonInviati.append(documento.fileName());
    }
    if (!esito.nonInviati.isEmpty())
        esito.testo = QStringLiteral(": ") + esito.nonInviati.join(QStringLiteral(", "));
    return esito;
}
