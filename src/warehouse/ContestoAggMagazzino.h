#pragma once

#include "warehouse/AggiornaArticoliCosti.h"
#include "warehouse/AggiornaArticoliFor.h"
#include "warehouse/AggiornaArticoliProg.h"

#include <functional>

/// The values of the movement line being posted or reversed: set by the line dispatch before it
/// calls the updates, read by them and never written. They carry no sign: a reversal passes the
/// same values as the posting.
struct ValoriRigaMovimento
{
    double Qta = 0;         ///< quantity in stock units, rounded to the quantity decimals
    double ValLire = 0;     ///< line value in lire
    double ValEuro = 0;     ///< line value in euro
    double ValUnitLire = 0; ///< unit value in lire
    double ValUnitEuro = 0; ///< unit value in euro
};

/// The initial stock that an initial-stock line replaced in a progressives row: kept by the
/// progressives update, read and set back to 0 by the costs update of the same line.
struct ValoriInizialiSostituiti
{
    double QtaIniziale = 0;
    double ValIniziale = 0;
    double ValInizialeLire = 0;
};

/// The update routines that the line dispatch calls, in its order: the real ones unless replaced
/// (a test that checks only which updates a line reaches records the calls instead).
struct RoutineAggRiga
{
    std::function<decltype(::AggiornaArticoliProg)> AggiornaArticoliProg = ::AggiornaArticoliProg;
    std::function<decltype(::AggiornaArticoliCosti)> AggiornaArticoliCosti =
        ::AggiornaArticoliCosti;
    std::function<decltype(::AggiornaArticoliFor)> AggiornaArticoliFor = ::AggiornaArticoliFor;
};

/// What the update routines of one posting or reversal share, line after line: one instance per
/// walk, handed to each routine by the caller (nothing program-wide).
struct ContestoAggMagazzino
{
    ValoriRigaMovimento ValoriRiga;
    ValoriInizialiSostituiti ValoriInizialiPrec;
    /// Set by a walk whose movement's expenses are not to be spread (a reversal): each line it
    /// dispatches then clears the walk's expenses total and spreading setting before the costs.
    bool NonRipartireSpese = false;
    RoutineAggRiga Routine;
};
