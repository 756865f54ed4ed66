#pragma once

#include <QString>

/// The two INI files of the program: the main one (named by the menu, or found by the INI
/// search at start-up) and the optional second one (chosen at start-up; empty when none). The
/// start-up fills them once; LeggiValoreIni and AggiornaValoreIni only read them.
struct PercorsiIni
{
    QString principale;
    QString secondo;
};

/// The program-wide pair of INI paths.
PercorsiIni &percorsiIni();
