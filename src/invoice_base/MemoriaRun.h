#pragma once

#include "runtime/Variant.h"
#include "suite/util/MemoriaRisposte.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// What a run of an invoice engine keeps, for its length only, of the answers of look-ups that
/// nothing changes while it runs: the menu's named values and rows of code tables the run never
/// writes. Made when the run starts and dropped when it ends (MotoreFattureBase::GuardiaRun).
/// std::nullopt keeps "no row".
struct MemoriaRun
{
    /// The menu's named values, by name.
    MemoriaRisposte<QString, Variant> valoriMenu;
    /// The menu's answers to its other questions ("NomeTerminale"), by question.
    MemoriaRisposte<QString, QString> chiamateMenu;
    /// Stati.Iso by country code (CodiceIsoStato).
    MemoriaRisposte<QString, QString> isoStati;
    /// The first row of a query, the values of the columns asked, by the query's text (its
    /// literals hold the key) and those columns.
    MemoriaRisposte<std::pair<QString, QStringList>, std::optional<QList<Variant>>> primeRighe;
    /// Rows of a query read as texts, by the query's text.
    MemoriaRisposte<QString, QList<QStringList>> righeTesto;
    /// Parts of the document queries' texts made of the run's settings and the schema only, by
    /// the settings they are made of.
    MemoriaRisposte<QString, QString> partiSql;
};
