#pragma once

#include "einvoice/ControlloFatturaPA.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <libxml/tree.h>
#include <optional>

// What the files of ControlloFatturaPA share.

namespace controllo_fatturapa {

/// The installed share folder as configured at build time, and the source tree's data folder
/// (written by the build).
QString cartellaInstallata();
QString cartellaSorgente();

/// The content rules on a parsed document.
QList<ProblemaFatturaPA> controlliContenuto(xmlDocPtr pDoc);

/// An exact decimal: value = m / 10^scala. Operations that would overflow give an invalid
/// value (valido false), on which a check gives up rather than guess.
struct Decimale
{
    __int128 m = 0;
    int scala = 0;
    bool valido = true;

    /// A decimal as the schema writes it ("-12.3456"), nullopt when it is not one.
    static std::optional<Decimale> leggi(QStringView psTesto);
    static Decimale intero(qint64 pValore) { return {pValore, 0, true}; }

    Decimale operator+(const Decimale &b) const;
    Decimale operator-(const Decimale &b) const;
    Decimale operator*(const Decimale &b) const;
    /// The value divided by 100 (exact).
    Decimale centesimi() const { return {m, scala + 2, valido}; }
    /// Rounded to `cifre` decimals, halves away from zero.
    Decimale arrotondato(int cifre) const;
    Decimale assoluto() const { return {m < 0 ? -m : m, scala, valido}; }
    bool zero() const { return m == 0; }
    /// -1, 0, 1 as a is below, equal to or above b (both valid).
    static int confronta(const Decimale &a, const Decimale &b);
    /// The value with `cifre` decimals (rounded), decimal comma: "557,27".
    QString testo(int cifre = 2) const;
};

/// Within tolerance: |a - b| <= pTolleranza; also true when the difference overflowed.
bool entro(const Decimale &a, const Decimale &b, const Decimale &pTolleranza);

} // namespace controllo_fatturapa
