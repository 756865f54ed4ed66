/*
 * Prints a closing document after the invoice run. StampaDocFine looks up the document path in the
 * personal parameters of the Zornature section. It tries the print-type suffix plus model first,
 * then the suffix alone, then no suffix. It then reads the printer under the same suffix and hands
 * both to InviaDocFine, which sends the file to a print queue. A document that is not a PDF is
 * first converted by the office suite run headless into a temporary folder that lasts only for
 * that call. VbError failures raised while sending are shown to the user by StampaDocFine instead
 * of being passed on.
 */
#include "common/testiXml.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/print/sistema/SistemaStampanti.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

QString parametro(const QString &chiave)
{
    // A missing key reads as the empty text passed as default.
    return LeggiParPersonal(u"Zornature"_s, chiave, Variant(QString())).toText();
}

bool vuoto(const QString &testo)
{
    return UtilGenerali::istanza().Vuoto(Variant(testo), TipoValore::Testo);
}

[[noreturn]] void errore(const QString &testo)
{
    vb::raise(vb::ErrChiamataNonValida, u"StampaDocFine"_s, testo);
}

/// The default queue of the printing system; 30202 when there is none.
QString codaPredefinita(SistemaStampanti &sistema)
{
    for (const VoceStampante &voce : sistema.Elenco()) {
        if (voce.predefinita)
            return voce.nome;
    }
    vb::raise(ErrStampaSenzaCoda, u"StampaDocFine"_s, u"Nessuna stampante predefinita"_s);
}

/// Converts the document into a PDF in the folder with the office suite run headless, waiting
/// in the event loop up to the limit; the process is ended on every path.
QString convertiInPdf(const QString &documento, const QString &cartella, int limiteMs)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        errore(u"Nessun programma di videoscrittura trovato (soffice) per stampare "_s
               + QFileInfo(documento).fileName());
    QProcess processo;
    QEventLoop attesa;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    QObject::connect(&processo, &QProcess::errorOccurred, &attesa, &QEventLoop::quit);
    // Any of the three signals ends the wait: the process finishing, an error such as a failed
    // start, or the time limit.
    QObject::connect(&limite, &QTimer::timeout, &attesa, &QEventLoop::quit);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(soffice, {u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, cartella,
                             documento});
    limite.start(limiteMs);
    // A failed start can already have emitted its signal before the loop runs, so exec is entered
    // only while the process is still running.
    if (processo.state() != QProcess::NotRunning)
        attesa.exec();
    const bool finito = processo.state() == QProcess::NotRunning;
    if (!finito) {
        processo.kill();
        // Killed and briefly awaited so the QProcess is not destroyed while it still runs.
        processo.waitForFinished(5000);
        errore(u"Il programma di videoscrittura non ha finito entro il tempo limite"_s);
    }
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        errore(u"Conversione del documento non riuscita: "_s
               + QString::fromLocal8Bit(processo.readAll()).trimmed());
    // The converter names its output after the input's complete base name, so a.b.docx becomes
    // a.b.pdf in the folder.
    const QString pdf = cartella + u"/"_s + QFileInfo(documento).completeBaseName() + u".pdf"_s;
    if (!QFileInfo(pdf).isFile())
        errore(u"Conversione del documento non riuscita: pdf non prodotto"_s);
    return pdf;
}

} // namespace

void Zorna::StampaDocFine()
{
    static const QString suffissi[] = {u"Pre"_s, u"Sta"_s, u"Ris"_s};
    // oiTipoSta values 0, 1 and 2 select Pre, Sta and Ris; any other value uses no suffix.
    QString suffisso = oiTipoSta >= 0 && oiTipoSta <= 2 ? suffissi[oiTipoSta] : QString();
    const QString modello = ogOpzSta->Modello();
    QString documento = parametro(u"StDocFine"_s + suffisso + modello);
    if (!vuoto(documento)) {
        // The suffix kept for the printer key follows the level at which the document was found.
        // For example, type 1 with model X found under StDocFineStaX reads StDocPrnStaX. A
        // document found only under StDocFine reads StDocPrn.
        suffisso += modello;
    } else {
        documento = parametro(u"StDocFine"_s + suffisso);
        if (vuoto(documento)) {
            documento = parametro(u"StDocFine"_s);
            suffisso.clear();
        }
    }
    if (vuoto(documento))
        return;
    QCoreApplication::processEvents();
    QString primo, valore;
    // Variables between § signs in the stored path are substituted before the path is made local.
    documento = percorsi::locale(SostVariabiliIni(documento, u"§"_s, u"Base"_s, primo, valore));
    if (!QFileInfo(documento).isFile()) {
        msgCom(u"File documento finale inesistente"_s, u"&Ok"_s, std::nullopt, std::nullopt,
               std::nullopt, 80, false, 600);
        return;
    }
    try {
        InviaDocFine(documento, parametro(u"StDocPrn"_s + suffisso));
    } catch (const VbError &e) {
        MsgErrfrm(e, QString(), u"\r\nErrore nella stampa del documento finale"_s);
    }
}

void Zorna::InviaDocFine(const QString &psDocumento, const QString &psStampante)
{
    SistemaStampanti &sistema = SistemaStampantiCorrente();
    QString coda = psStampante.trimmed();
    // Idem takes the printer currently set in the program. An empty value takes the system's
    // default queue, which raises when there is none.
    if (uguale(coda, u"Idem"_s))
        coda = Programma().StampanteCorrente;
    if (coda.isEmpty())
        coda = codaPredefinita(sistema);
    QString pdf = psDocumento;
    // The temporary folder must outlive the send, so it is declared here. It and the converted PDF
    // are removed when this method returns.
    QTemporaryDir cartella;
    if (!psDocumento.endsWith(u".pdf"_s, Qt::CaseInsensitive)) {
        if (!cartella.isValid())
            errore(u"Cartella temporanea non disponibile"_s);
        pdf = convertiInPdf(psDocumento, cartella.path(), miLimiteDocFineMs);
    }
    // The job is named after the original document, not the converted PDF.
    sistema.Invia(coda, pdf, QFileInfo(psDocumento).fileName(), {}, false);
}
