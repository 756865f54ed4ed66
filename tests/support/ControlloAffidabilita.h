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
    QString cartellaHub;
    /// Whether a lock's owner (the LockGest column Processo, once the database has it) is a
    /// live process; unset, owners are not checked.
    std::function<bool(const QString &processo)> proprietarioVivo;
    /// Whether the company manages size levels ("Mag.GesTaglie"): the stock check then files
    /// each line under its own levels.
    bool livelliGestiti = true;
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
/// - commissions at most once per invoice and agent; each production movement named by one
///   document header, none made by posting and named by none;
/// - finally: no lock, no scratch row, every invoice complete (printed with its record, each
///   ".hub" with its record), commissions exactly where the invoice's agents earn them.
/// Returns one readable line per fault; empty when everything holds.
QStringList ControlloAffidabilita(const AziendaAffidabilita &azienda, FaseAffidabilita fase);

/// Whether the reliability tests run at their long sizes: SC_TEST_AFFIDABILITA=lungo.
bool AffidabilitaLunga();

} // namespace sc_test
