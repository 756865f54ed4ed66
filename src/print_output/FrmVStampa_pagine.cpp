/*
 * Manages the preview's page files and navigation. ogStampa gives each job a file stem made of the
 * job's work folder, its id and the current minutes and seconds, and resets the job's page
 * counters. muovi, reached through imaMuovi_Click, first saves the newest page as a PNG when it is
 * the current, still unsaved page. It then moves PaginaCorrente and either shows a kept page from
 * its file or asks the job for the next one. imaMuovi_Click catches and reports the VbError raised
 * on the way, and for some numbers switches off keeping pages. Form_Unload refuses to close during
 * a print run; otherwise it deletes the files and resets and releases the job.
 */
#include "core/StatoProgramma.h"
#include "core/clessidra.h"
#include "core/logging.h"
#include "print_output/FrmVStampa.h"
#include "print_output/frmStampaInCorso.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/chiusuraPrg.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTime>
#include <QToolButton>

#include <algorithm>

// The preview's pages: the stem of a job's page files, the navigation between the pages kept as
// files and the close, which deletes them.

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;
constexpr long ErrMemoria = 7;
constexpr long ErrFileNonTrovato = 53;
constexpr long ErrDiscoPieno = 61;
constexpr long ErrAccessoFile = 75;

// Deletes every file named after the stem, a point and any extension.
void eliminaFilePagine(const QString &radice)
{
    // Before any job the stem is empty and nothing is deleted.
    if (radice.isEmpty())
        return;
    const QFileInfo info(radice);
    QDir cartella = info.dir();
    // The point makes "stem.001" match while "stem1.001" does not.
    const QString prefisso = info.fileName() + u'.';
    const QStringList nomi = cartella.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nome : nomi) {
        // Failure counts only when the file is still there after the remove, so a file already
        // gone is no error. The first real failure raises and stops the loop.
        if (nome.startsWith(prefisso) && !cartella.remove(nome) && cartella.exists(nome))
            vb::raise(ErrAccessoFile, u"FrmVStampa"_s,
                      vb::descrizioneErrore(ErrAccessoFile) + u": "_s + cartella.filePath(nome));
    }
}

QString testoErrore(const VbError &e, const QString &dove)
{
    // Gives, for example, "Errore <description> in gestione pagine a video ( 75)".
    return u"Errore "_s + e.description() + u" in "_s + dove + u" ( "_s
           + QString::number(e.number()) + u')';
}

} // namespace

void FrmVStampa::ogStampa(LavoroStampa *pgStampa)
{
    m_lavoro = pgStampa;
    if (pgStampa == nullptr)
        return;
    // The previous job's pages are of no more use: they would pile up in the work folder.
    try {
        // Runs before msRadiceFile takes the new stem. A failed deletion is only logged, so the
        // new job still starts.
        eliminaFilePagine(msRadiceFile);
    } catch (const VbError &e) {
        qCWarning(lcUi).noquote() << "Pagine della stampa precedente non eliminate:"
                                  << e.description();
    }
    // At minute 07 and second 42, the stem ends in "0742".
    msRadiceFile =
        pgStampa->DirLavoro() + pgStampa->IdLavoro() + QTime::currentTime().toString(u"mmss"_s);
    pgStampa->UltimaPaginaSalvata(0);
    pgStampa->PaginaCorrente(1);
    pgStampa->PaginaRichiesta(1);
    mostraNumero(1);
    // Without options the start page is 0, which the first and previous arrows treat as page 1.
    if (OpzioniStampa *opzioni = pgStampa->Opzioni())
        miPaginaDa = UtilGenerali::istanza().TestoInIntero(
            opzioni->ValoreOpzione(u"PaginaDa"_s, 12), true, true);
    else
        miPaginaDa = 0;
}

QString FrmVStampa::FilePagina(int n) const
{
    // FilePagina(5) gives the stem followed by ".005".
    return msRadiceFile + u'.' + u"%1"_s.arg(n, 3, 10, QChar(u'0'));
}

void FrmVStampa::imaMuovi_Click(int Index)
{
    // Bars at 0 put the new page at the viewport's top-left corner, through their valueChanged
    // handlers.
    hscPosOri->setValue(0);
    vscPosVert->setValue(0);
    try {
        muovi(Index);
    } catch (const VbError &e) {
        const long n = e.number();
        if (n == ErrMemoria) {
            vb::MsgBox(u"Non c'è abbastanza memoria per memorizzare le pagine:"_s + CrLf
                       + u"Provare con una dimensione di caratteri minore."_s + CrLf
                       + u"MEMORIZZAZIONE DISABILITATA"_s);
            // Keeping pages is switched off here for memory errors, and below for file errors.
            disabilitaMemorizzazione();
        } else {
            vb::MsgBox(testoErrore(e, u"gestione pagine a video"_s));
            // A page file that cannot be written or read stops the keeping of pages: the user
            // can still go on page by page.
            if (n == ErrAccessoFile || n == ErrDiscoPieno || n == ErrFileNonTrovato)
                disabilitaMemorizzazione();
        }
    }
}

void FrmVStampa::muovi(int Index)
{
    LavoroStampa *l = m_lavoro;
    if (l == nullptr)
        return;
    const bool memorizza = l->MemorizzaPagine();
    // Example: with 3 pages printed, current page 3 and last saved page 2, page 3 is written to
    // stem.003 and the last saved page becomes 3. The scope guard restores the cursor even when
    // raise throws.
    if (memorizza && l->PaginaCorrente() == l->PagineStampate()
        && l->PaginaCorrente() > l->UltimaPaginaSalvata() && !m_paginaNuova.isNull()) {
        ImpostaClessidra(true);
        const auto ripristina = qScopeGuard([] { ImpostaClessidra(false); });
        const QString file = FilePagina(l->PaginaCorrente());
        if (!m_paginaNuova.save(file, "PNG"))
            vb::raise(ErrAccessoFile, u"FrmVStampa"_s,
                      vb::descrizioneErrore(ErrAccessoFile) + u": "_s + file);
        l->UltimaPaginaSalvata(l->PaginaCorrente());
    }

    switch (Index) {
    case 1:
        // Jumps to PaginaDa, or to page 1 when it is 0, only while pages are kept and the current
        // page is not before it.
        if (memorizza && l->PaginaCorrente() >= miPaginaDa) {
            l->PaginaCorrente(miPaginaDa > 0 ? miPaginaDa : 1);
            mostraDaFile(l->PaginaCorrente());
        }
        break;
    case 2:
        // Goes back one page, never below max(1, PaginaDa).
        if (l->PaginaCorrente() > std::max(1, miPaginaDa) && memorizza) {
            l->PaginaCorrente(l->PaginaCorrente() - 1);
            mostraDaFile(l->PaginaCorrente());
        }
        break;
    case 3: {
        const int nuova = l->PaginaCorrente() + 1;
        l->PaginaCorrente(nuova);
        // A page already printed and kept comes from its file. Otherwise, while printing is still
        // going, the page is requested, the picture cleared and the wait ended so that Continua
        // returns to the job. After the print has ended the counter is put back.
        if (nuova <= l->PagineStampate() && memorizza) {
            mostraDaFile(nuova);
        } else if (!stampaTerminata()) {
            mostraNumero(nuova);
            l->PaginaRichiesta(nuova);
            mostraImmagine(QImage());
            mbProsegui = true;
            fineAttesa();
        } else {
            l->PaginaCorrente(nuova - 1);
        }
        break;
    }
    case 4:
        if (memorizza) {
            // Jumps to the last printed page.
            l->PaginaCorrente(l->PagineStampate());
            mostraDaFile(l->PaginaCorrente());
        }
        break;
    default:
        break;
    }
}

void FrmVStampa::mostraDaFile(int n)
{
    // The number changes before the file is read, so a failed read leaves the new number over the
    // old image.
    mostraNumero(n);
    ImpostaClessidra(true);
    const auto ripristina = qScopeGuard([] { ImpostaClessidra(false); });
    const QString file = FilePagina(n);
    // A missing file raises ErrFileNonTrovato and an unreadable one ErrAccessoFile. imaMuovi_Click
    // switches off keeping pages for both.
    if (!QFileInfo::exists(file))
        vb::raise(ErrFileNonTrovato, u"FrmVStampa"_s,
                  vb::descrizioneErrore(ErrFileNonTrovato) + u": "_s + file);
    QImage immagine;
    if (!immagine.load(file, "PNG"))
        vb::raise(ErrAccessoFile, u"FrmVStampa"_s,
                  vb::descrizioneErrore(ErrAccessoFile) + u": "_s + file);
    mostraImmagine(immagine);
}

void FrmVStampa::disabilitaMemorizzazione()
{
    if (m_lavoro == nullptr)
        return;
    m_lavoro->MemorizzaPagine(false);
    // First, previous and last are disabled. Next stays as it was, since further pages can still
    // be asked of the job.
    imaMuovi.at(0)->setEnabled(false);
    imaMuovi.at(1)->setEnabled(false);
    imaMuovi.at(3)->setEnabled(false);
    SistImgFrecce();
    m_lavoro->PaginaCorrente(m_lavoro->PagineStampate());
    mostraNumero(m_lavoro->PaginaCorrente());
    // The newest page, which the page number now names.
    mostraImmagine(m_paginaNuova);
}

void FrmVStampa::Form_Unload(qint16 &Cancel)
{
    // While Programma().StaAtt is 1, Cancel = 1 keeps the window open.
    if (Programma().StaAtt == 1) {
        vb::MsgBox(u"Non si puo' uscire"_s + CrLf + u"Stampa ancora attiva"_s, vb::vbCritical,
                   u"Visualizzazione Stampe"_s);
        Cancel = 1;
        return;
    }
    try {
        obAttivo = false;
        eliminaFilePagine(msRadiceFile);
        if (m_lavoro) {
            m_lavoro->UltimaPaginaSalvata(0);
            m_lavoro->PaginaCorrente(1);
            m_lavoro->PaginaRichiesta(1);
            m_lavoro->Uscita(true);
            m_lavoro->Interruzione(1);
        }
    } catch (const VbError &e) {
        // A missing file during cleanup is ignored. Any other error is reported, then ChiudiPrg
        // runs and the rest of the unload is skipped.
        if (e.number() != ErrFileNonTrovato) {
            vb::MsgBox(testoErrore(e, u"chiusura stampa a video"_s));
            ChiudiPrg(false);
            return;
        }
    }
    // The job's progress window goes with the preview; the job is released.
    if (frmStampaInCorso *progresso = IstanzaStampaInCorso()) {
        vb::guarded("Form_Unload", [&] { progresso->ScaricaEDistruggi(); });
    }
    if (m_lavoro)
        m_lavoro->FormProgresso(nullptr);
    m_lavoro = nullptr;
    // Ends a wait still running, so that Continua returns to the job.
    fineAttesa();
    ChiudiPrg(false);
}
