#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <ostream>

namespace sc_test {

/// One combination of the facts that decide what a final run posts for an invoice after its
/// output, and the calls of the updates expected (as RegistrazioniProva records them).
struct RegolaRegistrazione
{
    const char *nome;
    bool fatta;         ///< the output (print or FatturaPA document) ended without failure
    bool magazzino;     ///< the invoice touches the warehouse
    bool riepilogativa; ///< a summary invoice (touches the warehouse)
    bool rigaMagazzino; ///< one of its lines is a stock article
    bool segnoMeno;     ///< a document type of sign "-"
    qint32 errori;      ///< the errors the update answers
    QStringList chiamate;
    bool segnata; ///< marked printed (Stato "S")
};

inline std::ostream &operator<<(std::ostream &os, const RegolaRegistrazione &r)
{
    return os << r.nome;
}

/// Every combination, with the mended rows: no commissions after a failed output, the
/// delivery-note locks of a summary invoice without stock lines given back.
inline QList<RegolaRegistrazione> regoleRegistrazione()
{
    const QString rilascia = QStringLiteral("RilasciaMovFattura");
    const QString provvigioni = QStringLiteral("CreaProvvigioni");
    const QString aggiorna = QStringLiteral("AggiornaFattura(FatTest)");
    return {
        {"failed, stock line", false, true, false, true, false, 0, {rilascia}, false},
        {"failed, no stock line", false, true, false, false, false, 0, {rilascia}, false},
        {"failed, summary, stock line", false, true, true, true, false, 0, {rilascia}, false},
        {"failed, summary, no stock line", false, true, true, false, false, 0, {rilascia}, false},
        {"failed, no warehouse, stock line", false, false, false, true, false, 0, {}, false},
        {"failed, no warehouse, no stock line", false, false, false, false, false, 0, {}, false},
        {"done, stock line", true, true, false, true, false, 0, {aggiorna}, true},
        {"done, summary, stock line", true, true, true, true, false, 0, {aggiorna}, true},
        {"done, credit note, stock line",
         true,
         true,
         false,
         true,
         true,
         0,
         {QStringLiteral("AggiornaFattura()")},
         true},
        {"done, stock line, posting errors", true, true, false, true, false, 2, {aggiorna}, false},
        {"done, no stock line", true, true, false, false, false, 0, {rilascia, provvigioni}, true},
        {"done, summary, no stock line",
         true,
         true,
         true,
         false,
         false,
         0,
         {rilascia, provvigioni},
         true},
        {"done, no warehouse, stock line", true, false, false, true, false, 0, {provvigioni}, true},
        {"done, no warehouse, no stock line",
         true,
         false,
         false,
         false,
         false,
         0,
         {provvigioni},
         true},
    };
}

} // namespace sc_test
