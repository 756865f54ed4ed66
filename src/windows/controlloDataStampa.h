#pragma once

#include <QString>

#include <optional>

/// Whether a print date may be used for a pre-print or a final run: refuses a date after the
/// working date, outside the usable accounting years, and, unless the user confirms ("Confermo
/// la stampa" / "Esco"), earlier than invoices already numbered in the sales VAT registers of
/// the accounting year (of psPrefisso only, when given). Every refusal shows its message
/// ("Attenzione!" and the reason) before false comes back. Errors rise.
bool ControllaDataStampaOk(const QString &psDataStampa, const std::optional<QString> &psPrefisso);
