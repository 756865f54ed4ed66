#pragma once

#include "runtime/VbDate.h"

#include <QString>

/// One due date as its text templates see it: the date, the instalment amount and its
/// bill-stamp charge, and whether the invoice's due dates carry charges at all.
struct DatiTestoScadenza
{
    vb::Date data;
    double importo = 0;
    double spesa = 0;
    bool conSpese = false;
    QString simbolo; ///< the currency's symbol
    QString formato; ///< the currency's amount mask
};

/// The text of one due date from a template. Placeholders (any letter case): "§Data§"
/// (dd/mm/yyyy), "§DataRid§" (dd/mm/yy), "§ImpScad§" (the amount), "§Simb§", "§ScTrat§" (the
/// charge, "" without charges), "§ScTrat0§" (the charge, "0" without charges), "§ScNoTr§" (the
/// amount less its charge). The text between "§TrI§" and "§TrF§" stays only when the due dates
/// carry charges, the text between "§TrN§" and "§TrO§" only when they do not; the markers go.
QString ComponiTestoScadenza(const QString &modello, const DatiTestoScadenza &dati);

/// The marked stretches of a template: again and again, while the text holds the opening
/// marker and, at or after it, the closing one (both the first of their kind, any letter case),
/// the two markers go and the text between them stays (pbTieni) or goes with them. A closing
/// marker before the first opening one ends the work, the rest of the text as written.
QString ElaboraTratti(QString testo, const QString &apertura, const QString &chiusura,
                      bool pbTieni);

/// The text with every stretch from the first opening marker to the end of the first closing
/// marker removed, again and again, while both are there in that order (any letter case).
inline QString TogliTrattiMarcati(const QString &testo, const QString &apertura,
                                  const QString &chiusura)
{
    return ElaboraTratti(testo, apertura, chiusura, false);
}
