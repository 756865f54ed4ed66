#pragma once

#include <QString>

/// The tables of a warehouse movement, named once for the whole posting: the header with its
/// causal, the detail, level, serial and traceability lines, and the scratch copies of the lines
/// (the same columns, the name followed by SuffissoAppoggio), into which a movement is written
/// before it is posted. A movement is keyed by its year (Integer) and number (Long).
namespace TabelleMovimento {

inline const QString Testata = QStringLiteral("MovMagTes");
inline const QString Causali = QStringLiteral("MagCausali");
inline const QString Dettaglio = QStringLiteral("MovMagDett");
inline const QString Livelli = QStringLiteral("MovMagLiv");
inline const QString Matricole = QStringLiteral("MovMagMatr");
inline const QString Rintracciabilita = QStringLiteral("MovMagRintraccia");

inline const QString SuffissoAppoggio = QStringLiteral("App");
inline const QString DettaglioApp = Dettaglio + SuffissoAppoggio;
inline const QString LivelliApp = Livelli + SuffissoAppoggio;
inline const QString MatricoleApp = Matricole + SuffissoAppoggio;
inline const QString RintracciabilitaApp = Rintracciabilita + SuffissoAppoggio;

} // namespace TabelleMovimento
