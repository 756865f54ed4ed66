#pragma once

#include <QString>

/// How far a final run's updates got with an invoice, recorded in the Stato of the lock rows the
/// run holds (written through the refresh form of BloccaRecord). A lock left held after a
/// failure keeps the state where the work stopped.
namespace StatiLock {

// The invoice's lock (LockGest Tipo "F").
inline const QString FatturaPresa = QStringLiteral("5");    ///< taken at numbering
inline const QString FatturaNumerata = QStringLiteral("1"); ///< the invoice has its number
inline const QString FatturaRigheMov = QStringLiteral("2"); ///< own movement lines being written
inline const QString FatturaRigheScritte = QStringLiteral("3"); ///< lines written; posting follows
inline const QString FatturaBolle = QStringLiteral("C");        ///< delivery notes being re-posted
inline const QString FatturaProvvigioni = QStringLiteral("E");  ///< commissions being written
inline const QString FatturaFinita = QStringLiteral("F");       ///< commissions written

// The lock of a delivery note's movement (Tipo "M").
inline const QString MovimentoPreso = QStringLiteral("0");   ///< taken before numbering
inline const QString MovimentoInCopia = QStringLiteral("9"); ///< being copied to the scratch tables
inline const QString MovimentoCopiato = QStringLiteral("1"); ///< copied
inline const QString MovimentoStorno = QStringLiteral("2");  ///< before its reversal
inline const QString MovimentoCambio = QStringLiteral("4");  ///< before its exchange rate changes
inline const QString MovimentoInRegistrazione = QStringLiteral("B"); ///< being posted
inline const QString MovimentoRegistrato = QStringLiteral("3");      ///< posted

} // namespace StatiLock
