#pragma once

#include <QString>
#include <QStringList>

namespace sc_test {

/// Checks that the stock progressives of a company database (a SQLite file) are what the posted
/// movement lines make of them, as posting moves them:
/// - each line of MovMagDett (of an article without size levels) or of MovMagLiv (of one with
///   them) moves, when its article is kept in stock and its causal's kind is neither "O" nor
///   "D", the row of its year, article and levels (the line's own levels only when levels are
///   managed) in the source warehouse (causal's Prov "M") and in the destination one (Dest "M",
///   load and unload swapped when both are warehouses);
/// - loads and unloads (causal's CarScar "C"/"S", Segno "-" negative) add the line's QtaAggMag
///   to QtaCarico/QtaScarico and its ValEuro/ValLire to ValCarico/ValScarico(Lire); a causal
///   that values unloads adds the line's recorded unit unload value times its quantity to
///   ValScaUC(Lire), with the sign of the unload;
/// - an initial stock line (TipoMov "V") replaces QtaIniziale, ValIniziale and ValInizialeLire
///   of its row, or sets ProgrQtaIniz<n> when the causal names a numbered progressive n;
///   numbered progressives of other lines add up in ProgrQta<n>.
/// The starting values are a row's initial stock fields (QtaIniziale, ValIniziale,
/// ValInizialeLire) when no initial stock line sets them; every other progressive starts at 0.
/// Quantities must match exactly, values to half a unit of their last decimal (cent, lira) per
/// line that moved them (posting rounds the row after each line). No row may be left in the scratch
/// tables (MovMagDettApp, MovMagLivApp, MovMagMatrApp, MovMagRintracciaApp) nor in LockGest.
/// Returns one readable line per discrepancy; empty when the database is consistent.
QStringList ControlloGiacenze(const QString &fileAzienda, bool livelliGestiti = false);

} // namespace sc_test
