/*
 * Checks a print destination before a run, collects the invoices sent to the current print job,
 * and hands that job over to its destination. ControllaDestinazioneStampa runs first and refuses
 * the run with a message. RegistraFatturaNelLavoro appends each invoice's number and date to
 * msFattureNelLavoro. ConsegnaLavoro then closes or ends the job. On success it empties that list
 * and takes the reprinted invoices off the reprint list. On a VbError it turns the list into the
 * text kept in msConsegnaFallita. LavoroPerFattura tells whether the current settings allow a job
 * per invoice.
 */
#include "common/anni.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/messages/MessageService.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/util/confronti.h"
#include "updates/FattureDaRistampare.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows the text as a message whose only button is "&Ok".
void mostraMessaggio(const QString &testo)
{
    msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
}

} // namespace

bool Zorna::ControllaDestinazioneStampa()
{
    QString motivo;
    // PDF output counts as automatic only when StaVid() returns 0 and obPdfAutom is set.
    const bool pdfAutom = ogOpzSta->StaVid() == 0 && obPdfAutom;
    // One PDF for the run is named by its setting alone: without it the file would be ".pdf".
    if (pdfAutom && obPdfUno && osPdfNomeRiep.trimmed().isEmpty() && !uguale(osPdfRiepData, u"S"_s))
        motivo = u"manca il nome del file di \"Unico file pdf per tutte le fatture\" (parametro "
                 "personale PdfNomeRiep della sezione Zornature)"_s;
    // A final print numbers its invoices before any page reaches the destination: the
    // destination must be able to take them first, or they would be marked printed unprinted.
    if (motivo.isEmpty() && oiTipoSta == 1) {
        // A writable folder is required only for automatic PDF output that has a folder set;
        // otherwise the job's own destination check decides.
        if (pdfAutom && !msDirPdf.isEmpty())
            motivo = ControllaCartellaScrivibile(msDirPdf);
        if (motivo.isEmpty())
            motivo = mgStampa->ControllaDestinazione();
    }
    if (motivo.isEmpty())
        return true;
    // The refusal is recorded in mbDestinazioneRifiutata, and nothing in this method ever clears
    // it.
    mbDestinazioneRifiutata = true;
    // The message tells a final print (oiTipoSta 1) apart from any other, because only a final
    // print would already have numbered invoices.
    mostraMessaggio((oiTipoSta == 1 ? u"Stampa definitiva non avviata, nessuna fattura è stata "
                                      "numerata: "_s
                                    : u"Stampa non avviata: "_s)
                    + motivo);
    return false;
}

bool Zorna::ConsegnaLavoro(bool pbFineRun)
{
    try {
        // At the end of a run the job is closed with ChiudiLavoro; in the middle of a run it is
        // ended with FineStampa.
        if (pbFineRun)
            mgStampa->ChiudiLavoro();
        else
            mgStampa->FineStampa();
        msFattureNelLavoro.clear();
        // std::exchange hands over the reprinted invoices and leaves mRistampateNelLavoro empty
        // for the next job. They leave the reprint list only after the job has been delivered.
        TogliDaRistampare(gestoreDb(), chiaveDbAzienda(), DaRistampare::Stampa,
                          std::exchange(mRistampateNelLavoro, {}));
        return true;
    } catch (const VbError &e) {
        // On failure the reprinted invoices are dropped from the job but stay on the reprint list.
        mRistampateNelLavoro.clear();
        QString testo = u"Stampa non consegnata: "_s + e.description();
        if (!msFattureNelLavoro.isEmpty()) {
            testo += u"\r\nFatture numerate e segnate come stampate ma non stampate: "_s
                     + msFattureNelLavoro.join(u", "_s)
                     + u".\r\nPer stamparle usare la ristampa di questi numeri."_s;
        }
        const QString file = mgStampa->FileConservato();
        if (!file.isEmpty())
            testo += u"\r\nLe pagine non stampate sono conservate nel file "_s + file;
        // The failure text is stored rather than shown here; it lists the numbered invoices and
        // the file, if any, that holds the unprinted pages.
        msConsegnaFallita = testo;
        msFattureNelLavoro.clear();
        return false;
    }
}

bool Zorna::LavoroPerFattura() const
{
    // True only when the job was not interrupted, no single PDF covers the whole run, and StaVid()
    // returns 0.
    return !mgStampa->Interrotta() && !obPdfUno && ogOpzSta->StaVid() == 0;
}

void Zorna::RegistraFatturaNelLavoro()
{
    vb::Date data = valoreSelezione(u"DataDoc"_s).toDate();
    msFattureNelLavoro << u"n° "_s
                              + ComponiNumeroDocumento(msPreDoc, valoreSelezione(u"NumDoc"_s), true)
                              + u" del "_s + vb::Format(data, u"dd/mm/yyyy"_s);
}
