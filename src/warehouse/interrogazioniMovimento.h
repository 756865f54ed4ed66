#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <optional>

class GestRecordset;
struct ErroreCorrente;

// The queries of a warehouse movement that the posting shares: its lines with their articles,
// an empty line table to add rows into, its header with the causal and the totals of its lines.
// Literals come from UtilGenerali::ValoreSql; the texts keep the legacy dialect.

/// The lines of movement piAnno/plNumReg with the article fields LivGruppo1, ArtMag, FlagLivLis,
/// GruppoForAb, MastroForAb, ContoForAb: detail lines of psTabDett for kind "D" (any case),
/// otherwise level lines of psTabLiv joined with their detail line (its Articolo, and ListDaAgg
/// and ListDaAggClie when psTabDett has them). A state keeps only the lines whose detail line
/// has that FlagStato. No order.
QString SqlRigheMovimento(qint16 piAnno, qint32 plNumReg, const QString &psTipoRiga,
                          const QString &psTabDett, const QString &psTabLiv,
                          const std::optional<QString> &pvStato = std::nullopt);

/// An empty selection of psTabDett (kind "D", any case) or psTabLiv, to add rows into:
/// "Select T.* from T Where T.Anno = -1".
QString ApriTabellaVuota(const QString &psTipoRiga, const QString &psTabDett,
                         const QString &psTabLiv);

/// Opens the header of movement piAnno/plNumReg joined with its causal (fields read as
/// "MovMagTes.Campo", "MagCausali.Campo") in pgRecordset, only when psChiaveTestata is blank: the
/// new key is written back, and a key already set keeps the set it names. A missing movement
/// gives an empty set. 0, or the number of an error, which is shown (MsgErrore) and given back in
/// pErrore when that is given: a read that failed is never an empty set.
qint32 LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                             QString &psChiaveTestata, ErroreCorrente *pErrore = nullptr);

/// The sum of Qta (mode "Q") or ValTotale ("V"), any case, over the detail lines of movement
/// piAnno/plNumReg in MovMagDett & psSuffisso ("App": the scratch table); 0 for another mode,
/// without reading, and for a movement without lines. An error is shown (MsgErrfrm) and gives 0.
Variant TotaliMovimento(const QString &psModo, qint16 piAnno, qint32 plNumReg,
                        const QString &psSuffisso);
