#include "support/ElencoErrori.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace sc_test {

void controllaElencoConArresto(int saltate, const QString &arresto, const QString &elenco,
                               int numErrori, const QStringList &mostrati)
{
    SCOPED_TRACE(testing::Message() << saltate << " entries before the stop");
    const QString puntini = u"..............\r\n"_s;
    const bool oltre = saltate >= 30;
    EXPECT_EQ(saltate + 1, numErrori);
    EXPECT_TRUE(elenco.startsWith(u"Errore n°"_s)) << elenco.toStdString();
    EXPECT_EQ(1, elenco.count(arresto)) << elenco.toStdString();
    EXPECT_EQ(qMin(saltate, 30) + 1, elenco.count(u"Errore n°"_s));
    EXPECT_EQ(oltre ? 1 : 0, elenco.count(puntini)) << elenco.toStdString();
    EXPECT_TRUE(elenco.endsWith((oltre ? puntini : QString()) + arresto)) << elenco.toStdString();
    EXPECT_TRUE(mostrati.contains(elenco));
}

} // namespace sc_test
