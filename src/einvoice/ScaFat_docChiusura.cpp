#include "common/base64.h"
#include "common/fileIntero.h"
#include "einvoice/ControlloFatturaPA.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "invoice_base/logging.h"
#include "runtime/VbError.h"
#include "suite/PassiProva.h"
#include "suite/erroriSistema.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/ListaErroriLimitata.h"
#include "suite/util/Percorsi.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The path with its extension replaced by psEstensione (".hub", ".err").
QString conEstensione(const QString &psPercorso, const QString &psEstensione)
{
    const QFileInfo info(psPercorso);
    return info.dir().filePath(info.completeBaseName() + psEstensione);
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
        if (!ScriviFileIntero(nomeHub, Base64InByte(miFileXml->data(), "\r\n"),
                              oiTipoSta == 1 || oiTipoSta == 2, errore)) {
            mbDiscoPieno = testoDiscoPieno(errore) || discoSenzaSpazio(nomeHub);
            FileHubNonScritto(nomeHub + u": "_s + errore);
            return false;
        }
        // The hub file replaces a document of the same name that an earlier run left.
        QFile::remove(documento);

        mbDocScritto = true;
        // A pre-print marks nothing: its hub files are what it wrote.
        if (oiTipoSta == 0)
            ++miDocumentiHub;
        if (obMsgXml)
            msgCom(u"Controllare porta aperta"_s, u"&Ok"_s, std::nullopt, std::nullopt,
                   std::nullopt, 80, false, 600);
        return true;
    } catch (const VbError &e) {
        // Without its hub file the document stays, for its reader.
        if (miFileXml)
            LasciaDocumento();
        MsgErrfrm(e, QString(), QString(), u"Invio file hub"_s);
        return false;
    }
}

void ScaFat::FileHubNonScritto(const QString &psErrore)
{
    msErroreHub = psErrore;
    // The file system's refusal is no fault of the document: one counted entry names the file
    // and the cause, without a message in the middle of the run. On a full disk a final run stops
    // at this invoice (ElaboraFattura), and the entry says so.
    AccodaErrore(75, FatturaCorrente() + u": "_s + psErrore
                         + (ArrestoPerDiscoPieno() ? u", estrazione interrotta"_s : QString()));
    // Its settling names it briefly: this entry has told the cause.
    CausaFatturaFermata(u"file hub non scritto"_s);
    // Without its hub file the document stays, for its reader.
    LasciaDocumento();
}

void ScaFat::LasciaDocumento()
{
    if (passiProva::discoPieno())
        return;
    QFile documento(percorsi::locale(osNomeFileXml));
    if (documento.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && documento.write(miFileXml->data()) == miFileXml->data().size() && documento.flush()) {
        passiProva::passo(passiProva::Passo::Scrittura, documento.fileName());
        mbDocScritto = true;
    }
}

bool ScaFat::ControllaDocumento()
{
    // A document the writer already refused for a missing field goes to no hub anyway.
    if (!miFileXml || !msCampiMancanti.isEmpty())
        return true;
    const QList<ProblemaFatturaPA> problemi =
        ControlloFatturaPA::controlla(QString::fromUtf8(miFileXml->data()));
    if (problemi.isEmpty())
        return true;

    mbDocumentoRifiutato = true;
    const QString fattura = FatturaCorrente() + u": "_s;
    QString elenco;
    ListaErroriLimitata errori(msErrori, miNumErrori);
    for (const ProblemaFatturaPA &problema : problemi) {
        errori.accoda(fattura + problema.messaggio);
        elenco += u"\r\n"_s + problema.messaggio;
    }
    mvTotRifiutate.aggiungi(valoreSelezione(u"Anno"_s), valoreSelezione(u"NumRif"_s),
                            valoreSelezione(u"NumDoc"_s), msPreDoc,
                            valoreSelezione(u"DataDoc"_s).toDate(), elenco);
    qCWarning(lcMotoreFatture).noquote()
        << "Documento rifiutato dal controllo:" << fattura << problemi.size() << "problemi";

    // No hub file: the document stays under its own name, for its reader.
    LasciaDocumento();
    return false;
}
