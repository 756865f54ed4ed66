#pragma once

#include <QList>
#include <QStringList>

#include <utility>

/// Settles, at the start of a final run (either engine, before its selection), the invoices whose
/// final run was interrupted: each invoice lock (LockGest "F") whose owner process is gone is
/// taken over (its owner rewritten) and settled by the state where the work stopped:
/// - "5" or "1" (numbered at most, nothing posted): rolled back as a failed output is: the
///   reserved movement given back (its header, its lock, the invoice's movement fields), the
///   delivery-note movement locks that name the invoice as parent released whatever their user,
///   the document's files named in Varie deleted with the writer's temporary files, the lock
///   released, in one commit after the files; the invoice keeps its number, if any, and the run
///   outputs it again;
/// - "F" (posted, commissions written): the end of the invoice in one commit: marked printed,
///   for an extraction (Varie naming the document's hub file, "!" before it when the document
///   goes to no hub, the run's initial hub state after it when it goes: VarieDocumento) its
///   e-invoice record and hub marking, and the lock released; an extraction
///   whose document is not on disk is ended without it (marked printed, no record, the lock
///   released) and listed to be reprinted, which writes the document and marks it for the hub;
///   an invoice of a print run (Varie empty), whose copies had not left the run, is listed to
///   be reprinted; an invoice to reprint is kept in that commit among those to reprint
///   (RicordaDaRistampare), listed first by every later settling until its reprint;
/// - "2" (an invoice's own movement lines being written): the movement's scratch rows emptied,
///   then the invoice's update from its start (AggiornaFattura: posting, commissions);
/// - "3" (lines written): the production movements found by their parent (the document's
///   movement): none yet or all still in "0" (an explosion that stopped: what they left is
///   deleted) made again, else each posted or finished; their numbers recorded with their locks'
///   release; then the document's movement by its own lock ("0" posted, "B" or "3" finished:
///   only the scratch lines left are posted), then the commissions;
/// - "C" (a summary invoice's delivery-note movements being re-posted): the locks of those
///   movements that the gone run held become this process's and user's, and the re-posting is
///   resumed, each movement from the step its lock's state tells, one without lock being done;
///   then the commissions;
///   after "2", "3" and "C" the end of the invoice as for "F";
/// - any other state ("E", or an invoice whose kind does not match its state) is left held,
///   to be completed, and listed.
/// A lock without owner, or whose owner lives, is left alone; with pbPropri, the caller's run being
/// the only one of this process, the locks of this process are settled too as those of a process
/// gone: no run holds them, and they are what a settling of the process that failed left (an
/// invoice whose print its run delivered, StampeConsegnate, is then not listed to be reprinted).
/// Each invoice met is logged and described in one text of the result, for the run's list. Errors
/// of one invoice are part of its text; the others go on. The invoices whose lock is still there
/// afterwards (left held, or an error stopped their settling) are added to lasciate as (year,
/// reference number): the run that follows must pass them by, not ask about a lock that is now its
/// own. The invoices completed with their document for the hub (an extraction's, in "F" or after
/// the posting) are added to estratte as (year, reference number): the run that follows writes
/// their lines in its log, as the interrupted run would have.
QStringList FinisceFattureInterrotte(QList<std::pair<qint16, qint32>> *lasciate = nullptr,
                                     QList<std::pair<qint16, qint32>> *estratte = nullptr,
                                     bool pbPropri = false);

/// Between the document's file and the initial hub state in the Varie of an extraction's lock.
inline constexpr QChar SeparatoreStatoHub = u'\t';

/// The Varie of an extraction's lock whose document goes to the hub: its hub file and the
/// initial hub state the run gives its record, which a settling after an interruption writes as
/// the run would have.
QString VarieDocumento(const QString &fileHub, const QString &statoIniziale);

/// Settles at once an invoice that an error stopped after its number, in the run that numbered
/// it, as the next run would settle it were the run interrupted there: its lock row, which this
/// process holds under chiave, is settled by its state as above (the invoice back to be issued,
/// or its posting finished and the invoice ended, or left held and listed). Returns what became
/// of the invoice, without naming it; an error of the settling is part of that text. chiave is
/// emptied: the row is released, or left with its key closed for the next run to settle.
/// pbStampaConsegnata: the run delivered the invoice's print before the error, so that an invoice
/// of a print run it completes is not listed to be reprinted (nor later in this process, should
/// the settling fail).
QString FinisceFatturaFermata(qint16 anno, qint32 numRif, QString &chiave,
                              bool pbStampaConsegnata = false);
