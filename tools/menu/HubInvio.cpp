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
#include <QSet>

namespace {

QString destinazioneLibera(const QDir &uscita, const QFileInfo &file)
{
    QString nome = file.fileName();
    for (int i = 1; uscita.exists(nome); ++i)
        nome = file.completeBaseName() + QLatin1Char('_') + QString::number(i) + QLatin1Char('.')
               + file.suffix();
    return uscita.filePath(nome);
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
                    + u.ValoreSql(Variant(DaInviare), 8) + QStringLiteral(", ")
                    + u.ValoreSql(Variant(InInvio), 8) + QStringLiteral(")"),
                false, GestRecordset::TipoSnapshot);
    for (; !rs.FineRecord(k); rs.Successivo(k)) {
        const QString nome = rs.Valore(k, QStringLiteral("FEFileXML")).toText().trimmed();
        if (!nome.isEmpty())
            segnati.insert(nome.toLower(), {rs.Valore(k, QStringLiteral("Anno")),
                                            rs.Valore(k, QStringLiteral("NumRif")),
                                            rs.Valore(k, QStringLiteral("FEHubInvio"))
                                                    .toText()
                                                    .compare(InInvio, Qt::CaseInsensitive)
                                                == 0});
    }
    rs.Chiudi(k);
    return segnati;
}

void segnaStato(GestDatabase &db, const QString &chiaveDb, const Segnato &fattura,
                const QString &stato)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    db.Esegui(chiaveDb, QStringLiteral("UPDATE FatTestFE SET FEHubInvio = ")
                            + u.ValoreSql(Variant(stato), 8) + QStringLiteral(" WHERE Anno = ")
                            + u.ValoreSql(fattura.anno, 2) + QStringLiteral(" AND NumRif = ")
                            + u.ValoreSql(fattura.numRif, 3));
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
    QHash<QString, Segnato> segnati;
    const QDir hub(cartellaHub);
    const QDir uscita(cartellaUscita);
    const QFileInfoList file =
        hub.entryInfoList({QStringLiteral("*.hub")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    try {
        segnati = documentiSegnati(db, chiaveDb);
        // A record left being sent whose file is no longer here: the file was moved before the
        // hand-over was stopped, so it is sent; its record is finished.
        QSet<QString> presenti;
        for (const QFileInfo &f : file)
            presenti.insert(f.fileName().toLower());
        for (auto it = segnati.begin(); it != segnati.end();) {
            if (it->inInvio && !presenti.contains(it.key())) {
                segnaStato(db, chiaveDb, *it, Inviato);
                it = segnati.erase(it);
            } else {
                ++it;
            }
        }
    } catch (const VbError &e) {
        esito.codice = 4;
        esito.testo = QStringLiteral("Database dell'azienda non leggibile: ") + e.description();
        return esito;
    }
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
        // Recorded as being sent before the move and as sent after it: a stop in between is
        // finished by the next hand-over, never sent twice.
        try {
            segnaStato(db, chiaveDb, *fattura, InInvio);
        } catch (const VbError &e) {
            qCWarning(lcMenu) << "stato di invio non registrato per" << documento.fileName()
                              << e.number();
            esito.nonInviati.append(documento.fileName());
            continue;
        }
        if (!QFile::rename(documento.filePath(), destinazioneLibera(uscita, documento))) {
            // Gone from the hub folder since it was listed: another hand-over of the same
            // company moved it, so it is sent. Marking it to be sent again would leave a sent
            // document waiting for ever.
            const bool spostatoDaAltri = !QFileInfo::exists(documento.filePath());
            if (spostatoDaAltri)
                ++esito.inviati;
            else
                esito.nonInviati.append(documento.fileName());
            try {
                segnaStato(db, chiaveDb, *fattura, spostatoDaAltri ? Inviato : DaInviare);
            } catch (const VbError &) {
                // Left being sent: the next hand-over sends it, or finishes it when its file
                // is gone.
            }
            continue;
        }
        ++esito.inviati;
        try {
            segnaStato(db, chiaveDb, *fattura, Inviato);
        } catch (const VbError &e) {
            // Left being sent with its file gone: the next hand-over finishes the record.
            qCWarning(lcMenu) << "stato di invio non registrato per" << documento.fileName()
                              << e.number();
        }
    }
    if (!esito.nonInviati.isEmpty())
        esito.testo = QStringLiteral(": ") + esito.nonInviati.join(QStringLiteral(", "));
    return esito;
}
