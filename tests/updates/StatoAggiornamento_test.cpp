#include "updates/UtilAggDdt.h"
#include "updates/UtilAggFatt.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

/// One update module's list as the test drives it: its state and its own append.
struct ModuloAggiornamento
{
    const char *nome;
    std::function<StatoAggiornamento &()> stato;
    std::function<void(qint32, const QString &)> accoda;
    QString titolare;
};

class StatoAggiornamentoTest : public testing::Test
{
protected:
    QList<ModuloAggiornamento> moduliAgg()
    {
        return {
            {"UtilAggFatt", [this]() -> StatoAggiornamento & { return fatt; },
             [this](qint32 n, const QString &t) { fatt.AccodaErroreAggFatt(n, t); },
             u" di Zorna"_s},
            {"UtilAggDdt", [this]() -> StatoAggiornamento & { return ddt; },
             [this](qint32 n, const QString &t) { ddt.AccodaErroreAggDdt(n, t); }, u" di AggDdt"_s},
        };
    }

    UtilAggFatt fatt;
    UtilAggDdt ddt;
};

TEST_F(StatoAggiornamentoTest, ThirtyEntriesAreWrittenThenThePointsWhileTheCountGoesOn)
{
    for (const ModuloAggiornamento &m : moduliAgg()) {
        StatoAggiornamento &stato = m.stato();
        stato.msFase = u"Creazione Provvigioni"_s;
        QString attese;
        for (int i = 1; i <= 30; ++i) {
            m.accoda(i, u"boom"_s);
            attese +=
                u"Errore n°%1 : boom in Creazione Provvigioni"_s.arg(i) + m.titolare + u"\r\n"_s;
        }
        EXPECT_EQ(attese, stato.msErrori) << m.nome;

        // The 31st adds the points, with no line break; the later ones only count.
        m.accoda(31, u"boom"_s);
        EXPECT_EQ(attese + u".............."_s, stato.msErrori) << m.nome;
        for (int i = 32; i <= 35; ++i)
            m.accoda(i, u"boom"_s);
        EXPECT_EQ(attese + u".............."_s, stato.msErrori) << m.nome;
        EXPECT_EQ(35, stato.miNumErrori) << m.nome;
    }
}

TEST_F(StatoAggiornamentoTest, AnEntryNamesItsNumberTextPhaseAndModule)
{
    struct Voce
    {
        QString fase;
        qint32 numero;
        QString testo;
        QString riga; ///< before the module's word
    };
    const QList<Voce> voci = {
        {u"Creazione Provvigioni"_s, 7, u"boom"_s, u"Errore n°7 : boom in Creazione Provvigioni"_s},
        // An empty text is still numbered and placed.
        {u"Creazione Provvigioni"_s, 0, QString(), u"Errore n°0 :  in Creazione Provvigioni"_s},
        // After a step changed the phase, the entry quotes the new one.
        {u"Aggiornamento della bolla"_s, -7500, u"lock"_s,
         u"Errore n°-7500 : lock in Aggiornamento della bolla"_s},
    };
    for (const ModuloAggiornamento &m : moduliAgg()) {
        StatoAggiornamento &stato = m.stato();
        QString attese;
        for (const Voce &v : voci) {
            stato.msFase = v.fase;
            m.accoda(v.numero, v.testo);
            attese += v.riga + m.titolare + u"\r\n"_s;
        }
        EXPECT_EQ(attese, stato.msErrori) << m.nome;
        EXPECT_EQ(3, stato.miNumErrori) << m.nome;
    }
}

// The count is not the legacy 16-bit Integer: a list past 32767 entries keeps counting.
TEST_F(StatoAggiornamentoTest, TheCountDoesNotWrapAtSixteenBits)
{
    for (const ModuloAggiornamento &m : moduliAgg()) {
        StatoAggiornamento &stato = m.stato();
        stato.miNumErrori = 32767;
        m.accoda(1, u"x"_s);
        EXPECT_EQ(32768, stato.miNumErrori) << m.nome;
        EXPECT_EQ(QString(), stato.msErrori) << m.nome;
    }
}

// A new call of the entry procedure starts the list afresh; the phase stays as the last step
// left it.
TEST_F(StatoAggiornamentoTest, EmptyingTheListKeepsThePhase)
{
    for (const ModuloAggiornamento &m : moduliAgg()) {
        StatoAggiornamento &stato = m.stato();
        stato.msFase = u"Aggiornamento della Fattura"_s;
        for (int i = 0; i < 31; ++i)
            m.accoda(1, u"x"_s);
        stato.AzzeraErrori();
        EXPECT_EQ(0, stato.miNumErrori) << m.nome;
        EXPECT_EQ(QString(), stato.msErrori) << m.nome;
        m.accoda(2, u"y"_s);
        EXPECT_EQ(u"Errore n°2 : y in Aggiornamento della Fattura"_s + m.titolare + u"\r\n"_s,
                  stato.msErrori)
            << m.nome;
    }
}

} // namespace
