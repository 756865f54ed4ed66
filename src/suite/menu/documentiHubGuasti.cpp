#include "suite/menu/documentiHubGuasti.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

/// What each reason says, for one document and for more, and what brings them back.
QString testoGuasto(GuastoDocumentoHub guasto, bool uno)
{
    const QString stato =
        guasto == GuastoDocumentoHub::FileVuoto
            ? (uno ? QStringLiteral("file vuoto") : QStringLiteral("file vuoti"))
            : (uno ? QStringLiteral("file mancante") : QStringLiteral("file mancanti"));
    return stato + QStringLiteral(" nella cartella dell'Hub: ") + ristampaDocumentoFE(uno)
           + (uno ? QStringLiteral(" per scriverlo di nuovo")
                  : QStringLiteral(" per scriverli di nuovo"));
}

} // namespace

QHash<QString, qint64> fileHubPresenti(const QString &cartella)
{
    QHash<QString, qint64> presenti;
    const QFileInfoList file =
        QDir(cartella).entryInfoList({QStringLiteral("*.hub")}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &f : file) {
        if (f.suffix().compare(QLatin1String("hub"), Qt::CaseInsensitive) == 0)
            presenti.insert(f.fileName().toLower(), f.size());
    }
    return presenti;
}

std::optional<GuastoDocumentoHub> guastoDocumentoHub(const QHash<QString, qint64> &presenti,
                                                     const QString &file)
{
    const auto f = presenti.constFind(file.trimmed().toLower());
    if (f == presenti.constEnd())
        return GuastoDocumentoHub::FileMancante;
    if (*f == 0)
        return GuastoDocumentoHub::FileVuoto;
    return std::nullopt;
}

QString elencoDocumentiHub(const QStringList &nomi)
{
    constexpr qsizetype MassimoNomi = 10;
    QString elenco = nomi.mid(0, MassimoNomi).join(QStringLiteral(", "));
    if (nomi.size() > MassimoNomi)
        elenco += QStringLiteral(" e altre ") + QString::number(nomi.size() - MassimoNomi);
    return elenco;
}

QString ristampaDocumentoFE(bool una)
{
    return (una ? QStringLiteral("ristampare la fattura") : QStringLiteral("ristampare le fatture"))
           + QStringLiteral(" dalla finestra Fattura Elettronica (Ristampa)");
}

QStringList testiDocumentiHubGuasti(const QList<DocumentoHubGuasto> &guasti)
{
    QStringList testi;
    for (const GuastoDocumentoHub guasto :
         {GuastoDocumentoHub::FileMancante, GuastoDocumentoHub::FileVuoto}) {
        QStringList nomi;
        for (const DocumentoHubGuasto &d : guasti) {
            if (d.guasto == guasto)
                nomi.append(d.file + QStringLiteral(" (fattura n.rif ") + d.numRif.toText()
                            + QStringLiteral(" anno ") + d.anno.toText() + u')');
        }
        if (nomi.isEmpty())
            continue;
        testi.append(elencoDocumentiHub(nomi) + QStringLiteral(" - ")
                     + testoGuasto(guasto, nomi.size() == 1));
    }
    return testi;
}
