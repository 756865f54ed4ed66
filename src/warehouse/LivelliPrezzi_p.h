#pragma once

#include "common/progressivi.h"
#include "core/ValoriMenu.h"
#include "suite/util/confronti.h"

#include <QString>

/// The levels under which a movement line's cost and supplier rows are kept: both "~ç~", except
/// for a level line (kind other than "D") whose article's prices distinguish levels (piLivelli, the
/// article's FlagLivLis): level k is then the line's own when piLivelli is at least k and the
/// company manages levels ("Mag.GesTaglie" "S"), as the rows are looked up with CondLivelliTaglie.
struct LivelliPrezzi
{
    QString Livello1 = MarcaNullo();
    QString Livello2 = MarcaNullo();

    static LivelliPrezzi dellaRiga(const QString &psTipoRiga, qint16 piLivelli,
                                   const QString &psLivello1, const QString &psLivello2)
    {
        LivelliPrezzi livelli;
        if (uguale(psTipoRiga, u"D") || piLivelli < 1
            || !uguale(LeggiValoreMenu(QStringLiteral("Mag.GesTaglie")).toText(), u"S"))
            return livelli;
        livelli.Livello1 = psLivello1;
        if (piLivelli >= 2)
            livelli.Livello2 = psLivello2;
        return livelli;
    }
};
