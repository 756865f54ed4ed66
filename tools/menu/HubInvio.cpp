#include "HubInvio.h"

#include "logging.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/UtilGenerali.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

QString destinazioneLibera(const QDir &uscita, const QFileInfo &file)
{
    QString nome = file.fileName();
    for (int i = 1; uscita.exists(nome); ++i)
        nome = file.completeBaseName() + QLatin1Char('_') + QString::number(i) + QLatin1Char('.')
               + file.suffix();
    return uscita.filePath(nome);
}

/// The invoice (year, number) of each file name marked to be sent, by the name in lower case.
QHash<QString, std::pair<Variant, Variant>> documentiSegnati(GestDatabase &db,
                                                             const QString &chiaveDb)
{
    QHash<QString, std::pair<Variant, Variant>> segnati;
    GestRecordset rs;
    const QString k =
        rs.Apri(db, chiaveDb, QString(),
                QStringLiteral("SELECT Anno, NumRif, FEFileXML FROM FatTestFE WHERE FEHubInvio = ")
                    + UtilGenerali::istanza().ValoreSql(Variant(QStringLiteral("A")), 8),
                false, GestRecordset::TipoSnapshot);
    for (; !rs.FineRecord(k); rs.Successivo(k)) {
        const QString nome = rs.Valore(k, QStringLiteral("FEFileXML")).toText().trimmed();
        if (!nome.isEmpty())
            segnati.insert(nome.toLower(), {rs.Valore(k, QStringLiteral("Anno")),
                                            rs.Valore(k, QStringLiteral("NumRif"))});
    }
    rs.Chiudi(k);
    return segnati;
}

void segnaTrasferito(GestDatabase &db, const QString &chiaveDb,
                     const std::pair<Variant, Variant> &fattura)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    db.Esegui(chiaveDb, QStringLiteral("UPDATE FatTestFE SET FEHubInvio = ")
                            + u.ValoreSql(Variant(QStringLiteral("I")), 8)
                            + QStringLiteral(" WHERE Anno = ") + u.ValoreSql(fattura.first, 2)
                            + QStringLiteral(" AND NumRif = ") + u.ValoreSql(fattura.second, 3));
}

} // namespace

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
    QHash<QString, std::pair<Variant, Variant>> segnati;
    try {
        segnati = documentiSegnati(db, chiaveDb);
    } catch (const VbError &e) {
        esito.codice = 4;
        esito.testo = QStringLiteral("Database dell'azienda non leggibile: ") + e.description();
        return esito;
    }
    const QDir hub(cartellaHub);
    const QDir uscita(cartellaUscita);
    const QFileInfoList file =
        hub.entryInfoList({QStringLiteral("*.hub")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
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
        if (!QFile::rename(documento.filePath(), destinazioneLibera(uscita, documento))) {
            esito.nonInviati.append(documento.fileName());
            continue;
        }
        ++esito.inviati;
        try {
            segnaTrasferito(db, chiaveDb, *fattura);
        } catch (const VbError &e) {
            qCWarning(lcMenu) << "stato di invio non registrato per" << documento.fileName()
                              << e.number();
        }
    }
    if (!esito.nonInviati.isEmpty())
        esito.testo = QStringLiteral(": ") + esito.nonInviati.join(QStringLiteral(", "));
    return esito;
}
