#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace sc_test {

/// When the reliability check runs: after a run that may have been killed (one invoice may be
/// left interrupted), or after the last run (every invoice settled).
enum class FaseAffidabilita
{
    DopoArresto,
    Finale,
};

/// What the reliability check looks at: the company database (a SQLite file) and the folder
/// that holds every document its records name.
struct AziendaAffidabilita
{
    QString fileAzienda;
    QString cartellaHub = {};
    /// Whether a lock's owner (the LockGest column Processo, once the database has it) is a
    /// live process; unset, owners are not checked.
    std::function<bool(const QString &processo)> proprietarioVivo = {};
    /// Whether the company manages size levels ("Mag.GesTaglie"): the stock check then files
    /// each line under its own levels.
    bool livelliGestiti = true;
    /// The hub's outbox, when the company's documents were handed over: then each record sent
    /// ("I") has its document there, whole and valid, and each document there has its record.
    QString cartellaUscitaHub = {};
    /// The folder of the final print's PDFs, and how the name of an invoice's PDF begins, from its
    /// number and prefix; unset, PDFs are not checked.
    QString cartellaPdf = {};
    std::function<QString(qint64 numDoc, const QString &preDoc)> inizioNomePdf = {};
    /// The invoices ("year/reference number") a final print to PDF printed.
    QStringList fatturePdf = {};
    /// The invoices ("year/reference number") recorded sent before the hand-overs checked: the
    /// hub took their documents from the outbox long ago, so the outbox need not hold them.
    QStringList inviateInPrecedenza = {};
};

/// Checks what no kill, no second user and no odd data may break in a company:
/// - the stock progressives agree with the posted lines (ControlloGiacenze);
/// - the invoices of each VAT-register counter (year, prefix, and credit notes apart where the
///   register numbers them apart) carry contiguous numbers up to the counter's, none twice;
/// - after a kill, the lock rows and the scratch rows belong to one interrupted invoice at
///   most: its "F" lock, the locks whose parent is the invoice or its movement, the scratch
///   rows of those movements and of its own; its owner, when known, dead;
/// - every invoice record marked for the hub (FatTestFE.FEHubInvio "A") has its ".hub"
///   (FEFileXML) in the folder, decoded and valid as a FatturaPA document (when the schema is
///   here); a ".hub" or ".xht" without a record is
///   only the one named in the interrupted invoice's lock (LockGest.Varie), with the writer's
///   temporary files beside it;
/// - with the hub's outbox: every record sent ("I"), but those sent before (inviateInPrecedenza),
///   has its document there, decoded and valid; a
///   ".hub" there without a record (one sent twice under another name) or a copy's name aside
///   ("<name>.<suffix>") after the last run is a fault;
/// - commissions at most once per invoice and agent; each production movement named by one
///   document header, none made by posting and named by none;
/// - finally: no lock, no scratch row, no record left being sent ("T"), every invoice complete
///   (printed with its record, each ".hub" with its record), commissions exactly where the
///   invoice's agents earn them;
/// - with a PDF folder: every invoice that the final print printed (fatturePdf, printed) has its
///   whole PDF there, and finally no working file ("*.pdf.tmp") is left in the folder.
/// Returns one readable line per fault; empty when everything holds.
QStringList ControlloAffidabilita(const AziendaAffidabilita &azienda, FaseAffidabilita fase);

/// Whether the reliability tests run at their long sizes: SC_TEST_AFFIDABILITA=lungo.
bool AffidabilitaLunga();

} // namespace sc_test
