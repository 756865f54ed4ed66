#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <optional>

/// The unit cost or price of an article as text formatted to piDecimali decimals; "" when there
/// is none. psModo: "U" last cost (the supplier's own last cost first, when the company keeps
/// supplier data and a side of type "F" names the supplier by its account code, for the same
/// unit of measure), "M" weighted average, "S" standard cost, each from the article's
/// ArticoliCosti row of piAnno times pdFatCon, in lire or euro only; any other letter the price
/// of psListino on pvData: a promotion valid on that date (its notice shown), else the latest
/// list row started by then, less its discount chain (the row's or the list's, with psSconto
/// added under rule "M") when pbApplicaSconti is set. pbIvaInclusa becomes true only when a
/// price is returned and psIvato is "S". psMoneta is the currency wanted (the lira, the euro or
/// another code). The optional levels, when given, select the level rows through
/// CondLivelliTaglie; without them the rows without levels are read. An error is shown
/// (MsgErrore) and gives "".
QString CostoPrezzoArticolo(const QString &psModo, const QString &psTipoDest,
                            const QString &psTipoProv, const QString &psCodProv,
                            const QString &psCodDest, qint16 piAnno, const QString &psArticolo,
                            const QString &psListino, const QString &psIvato, bool &pbIvaInclusa,
                            const Variant &pvData, const QString &psMoneta, qint16 piDecimali,
                            double pdFatCon, const QString &psUM, const QString &psSconto,
                            bool pbApplicaSconti, std::optional<qint16> piLivelli = std::nullopt,
                            const std::optional<Variant> &pvLivello1 = std::nullopt,
                            const std::optional<Variant> &pvLivello2 = std::nullopt);
