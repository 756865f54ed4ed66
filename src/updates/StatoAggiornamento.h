#pragma once

#include <QString>
#include <QtGlobal>

/// The state one module of the post-print updates keeps for the whole program, between a call
/// of its entry procedure and the next: the error list handed back to the run (a count and a
/// text), the phase that its entries name, and the table names and row keys copied from the
/// entry procedure's arguments for the procedures it calls.
class StatoAggiornamento
{
public:
    qint32 miNumErrori = 0; ///< entries appended, also those past the 30 written
    QString msErrori;       ///< the entries, each ended by CR LF, then ".............."
    QString msFase;         ///< the step being carried out, as the entries name it

    QString msTabDett; ///< line table ("FatDett")
    QString msTabLiv;  ///< level table ("FatLiv")
    // Keys of the run's rows in its keyed recordsets (RigheRun).
    QString msRsSelezione;
    QString msRsTestata;
    QString msRsDettaglio;

    /// Empties the error list, as an entry procedure does when it starts.
    void AzzeraErrori();

protected:
    StatoAggiornamento() = default;
    ~StatoAggiornamento() = default;
    StatoAggiornamento(const StatoAggiornamento &) = delete;
    StatoAggiornamento &operator=(const StatoAggiornamento &) = delete;

    /// Appends "Errore n°<numero> : <testo> in <phase><titolare>" and CR LF: 30 entries at most,
    /// then the row of points once; the count always grows.
    void accoda(qint32 plNumero, const QString &psTesto, const QString &psTitolare);
};
