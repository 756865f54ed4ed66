#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <QStringList>

#include <optional>

// Article data keyed by levels, and SQL fragments built from outside values. Every value goes into
// the SQL text as a literal of UtilGenerali::ValoreSql; table and field names are the callers'
// own constants.

/// The marker that a level column (Livello1, Livello2) holds when the row has no such level.
QString MarcaNullo();

/// Removes the leading blanks of the level text (in place) and returns it, or the marker
/// "~ç~" when it is then empty.
QString MettiMarcaNullo(QString &psLivello);
/// The empty text for the marker "~ç~" (any letter case), any other text unchanged.
QString TogliMarcaNullo(const QString &psLivello);

/// The level condition that ends a query on a per-article record: " And Livello1 = " and
/// " And Livello2 = ", each followed by the literal of the level's value when the company value
/// "Mag.GesTaglie" is "S", the value is given, pbSopprimi is false and either pbForza is true or
/// piLivelli is at least the level's number; otherwise by the literal of the marker. Errors of the
/// menu client rise.
QString CondLivelliTaglie(qint16 piLivelli, const std::optional<Variant> &pvLivello1 = std::nullopt,
                          const std::optional<Variant> &pvLivello2 = std::nullopt,
                          bool pbSopprimi = false, bool pbForza = false);

/// Stock figures of an article in a year from ArticoliProg, summed over the rows that match: of
/// one warehouse when pvMagazzino is given and not empty, else of all; of one Livello1 (Livello2)
/// when that value is given and not Null, else of all. Availability = opening + loaded - unloaded
/// + ordered from suppliers - committed to customers; stock = opening + loaded - unloaded; both
/// rounded to the quantity decimals; ordered rounded by UtilGenerali::Arrotonda with no exponent.
/// Returns the availability for kind "D" (any case), the stock for any other kind; the kind
/// defaults to "D" when pvDisponibilita is given, else "G". An article without rows gives 0.
/// Database errors rise.
Variant LeggiProgressiviArticolo(const QString &psArticolo, qint16 piAnno,
                                 const std::optional<Variant> &pvMagazzino = std::nullopt,
                                 const std::optional<Variant> &pvLivello1 = std::nullopt,
                                 const std::optional<Variant> &pvLivello2 = std::nullopt,
                                 Variant *pvDisponibilita = nullptr, Variant *pvGiacenza = nullptr,
                                 Variant *pvOrdinato = nullptr,
                                 const std::optional<QString> &psTipo = std::nullopt);

/// Appends the range conditions on the five fields psCampo & "1" .. psCampo & "5" of psTabella:
/// " AND T.F1>=" & literal of pvDa[1] when pvDa[1] is not empty, then " AND T.F1<=" & literal of
/// pvA[1], and so on to 5. Index 0 of the lists is never read; error 9 when a list has no index 5.
void AggiungiCondDaA(QString &psSql, const QString &psTabella, const QString &psCampo,
                     const QStringList &pvDa, const QStringList &pvA);
