/*
 * Tests MostraErroreAggMov, which reports a movement's posting error with the header and one
 * detail or level line. Each test builds the movement of MovimentoErroreAggMov and creates a fake
 * error window, whose mostrati list records what it was given. It then calls the function with an
 * error text, a title and the keys of the header and line recordsets. The checks cover the order
 * and format of the fifteen values, the mouse pointer around the wait, a line recordset lacking a
 * field, and the message log named by SC_MESSAGES_LOG replacing the window.
 */
#include "MovimentoErroreAggMov.h"
#include "core/clessidra.h"
#include "runtime/Variant.h"
#include "support/ConProgramma.h"
#include "support/FakeFinestreMagazzino.h"
#include "warehouse/MostraErroreAggMov.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// The message log of whole runs, named for the life of the object.
class RegistroMessaggiProva final
{
public:
    explicit RegistroMessaggiProva(const QString &file)
    {
        // While the object lives, SC_MESSAGES_LOG names the file that messages are written to.
        qputenv("SC_MESSAGES_LOG", file.toLocal8Bit());
    }
    // Unset on destruction, so later tests show windows again.
    ~RegistroMessaggiProva() { qunsetenv("SC_MESSAGES_LOG"); }
    // Not copyable, so the variable is unset exactly once.
    RegistroMessaggiProva(const RegistroMessaggiProva &) = delete;
    RegistroMessaggiProva &operator=(const RegistroMessaggiProva &) = delete;
};

class MostraErroreAggMovTest : public sc_test::ConProgramma
{
protected:
    MostraErroreAggMovTest()
    {
        // Each test starts from pointer 0 with a saved pointer of 0.
        PuntatoreMouse::attivo().imposta(0);
        PuntatoreMouse::attivo().PuntatoreSalvato = 0;
    }
    ~MostraErroreAggMovTest() override
    {
        // The hourglass a test left on goes back to the default pointer.
        PuntatoreMouse::attivo().imposta(0);
        PuntatoreMouse::attivo().PuntatoreSalvato = 0;
    }

    // The error text is fixed. The line recordset is opened anew for each call through
    // movimento.righe.
    void mostra(const QString &tabella, const QString &titolo = u"Errore durante l'Aggiornamento"_s)
    {
        MostraErroreAggMov(Variant(u"Errore (3022) Chiave duplicata"_s), Variant(titolo),
                           movimento.rs, movimento.chiaveTes, movimento.righe(tabella), tabella);
    }

    MovimentoErroreAggMov movimento;
};

TEST_F(MostraErroreAggMovTest, TheHeaderAndTheLineAreShownInTheOrderOfTheLabels)
{
    struct CasoRigaErrore
    {
        const char16_t *tabella;
        QStringList valori;
    };
    // Header values in label order. The date reads dd/MM/yyyy, and Cambio 1936.27 reads "1.936,27"
    // with dot thousands and comma decimals.
    const QStringList testata = {u"1534"_s, u"10/03/2024"_s, u"VEN"_s, u"M1"_s,
                                 u"M2"_s,   u"L1"_s,         u"EUR"_s, u"1.936,27"_s};
    // Quantities take the three decimals of DecimaliQta, so 1234.5 reads "1.234,500". Prices keep
    // their own decimals: 12.5 reads "12,5" and 125.0 reads "125". ValLire 29879083 reads
    // "29.879.083".
    const QList<CasoRigaErrore> casiRigaErrore = {
        {u"MovMagDett",
         {u"ART-0042"_s, u"1.234,500"_s, u"12,5"_s, u"15.431,25"_s, u"1.234,500"_s, u"29.879.083"_s,
          u"15.431,25"_s}},
        // A level line names its article through the detail line joined with it.
        {u"MovMagLiv",
         {u"ART-0042"_s, u"10,000"_s, u"12,5"_s, u"125"_s, u"10,000"_s, u"242.034"_s, u"125"_s}},
    };
    for (const CasoRigaErrore &caso : casiRigaErrore) {
        const QString tabella = QString::fromUtf16(caso.tabella);
        // A new fake for each case, so mostrati holds only this case's call.
        FakeFinestraErroreAggMov finestra;

        mostra(tabella);

        ASSERT_EQ(1, finestra.mostrati.size()) << qPrintable(tabella);
        const DatiErroreAggMov &dati = finestra.mostrati.first();
        EXPECT_EQ(u"Errore durante l'Aggiornamento"_s, dati.titolo);
        EXPECT_EQ(u"Errore (3022) Chiave duplicata"_s, dati.messaggio);
        // Eight header values followed by seven line values make fifteen.
        EXPECT_EQ(testata + caso.valori, dati.valori) << qPrintable(tabella);
    }
}

TEST_F(MostraErroreAggMovTest, TheArrowShowsWhileTheWindowWaitsAndTheHourglassComesBack)
{
    FakeFinestraErroreAggMov finestra;
    ImpostaClessidra(true);

    mostra(u"MovMagDett"_s, u"Errore durante il Disaggiornamento"_s);

    // The fake saw pointer 1, once, while it was shown.
    EXPECT_EQ(QList<int>{1}, finestra.puntatori);
    // After the call the pointer is 11 again, as the hourglass set it; switching the hourglass off
    // brings it to 0.
    EXPECT_EQ(11, PuntatoreMouse::attivo().attuale());
    ImpostaClessidra(false);
    EXPECT_EQ(0, PuntatoreMouse::attivo().attuale());
}

TEST_F(MostraErroreAggMovTest, AFieldThatCannotBeReadReachesTheWalkAndNothingIsShown)
{
    FakeFinestraErroreAggMov finestra;
    ImpostaClessidra(true);
    // A line recordset with only three of the columns the window reads.
    const QString righe = movimento.rs.Apri(movimento.db, QString(), QString(),
                                            u"SELECT Anno, NumReg, Articolo FROM MovMagDett"_s);

    try {
        MostraErroreAggMov(Variant(u"Errore (3260) Bloccato"_s),
                           Variant(u"Errore durante l'Aggiornamento"_s), movimento.rs,
                           movimento.chiaveTes, righe, u"MovMagDett"_s);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        // The error from reading the missing field, 3265, comes out of the call instead of the
        // window.
        EXPECT_EQ(3265, e.number());
    }

    EXPECT_TRUE(finestra.mostrati.isEmpty());
    // The hourglass pointer is left as it was before the call.
    EXPECT_EQ(11, PuntatoreMouse::attivo().attuale());
}

TEST_F(MostraErroreAggMovTest, WithTheMessageLogOneLineIsWrittenAndNoWindowShows)
{
    FakeFinestraErroreAggMov finestra;
    QTemporaryDir cartella;
    const QString registro = cartella.filePath(u"messaggi.jsonl"_s);
    {
        // The log is active only inside this block.
        const RegistroMessaggiProva log(registro);
        mostra(u"MovMagDett"_s, u"Errore durante il Disaggiornamento"_s);
    }

    EXPECT_TRUE(finestra.mostrati.isEmpty());
    QFile file(registro);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One JSON object per line; the single message makes a single line.
    const QList<QByteArray> righe = file.readAll().trimmed().split('\n');
    ASSERT_EQ(1, righe.size());
    const QJsonObject riga = QJsonDocument::fromJson(righe.first()).object();
    EXPECT_EQ(u"ErroreAggMov"_s, riga.value(u"kind"_s).toString());
    EXPECT_EQ(u"Errore durante il Disaggiornamento"_s, riga.value(u"title"_s).toString());
    EXPECT_EQ(u"Errore (3022) Chiave duplicata"_s, riga.value(u"text"_s).toString());
    const QJsonArray valori = riga.value(u"values"_s).toArray();
    // Same fifteen values as the window: index 0 is the movement number and index 9 the line's
    // quantity.
    ASSERT_EQ(15, valori.size());
    EXPECT_EQ(u"1534"_s, valori.at(0).toString());
    EXPECT_EQ(u"1.234,500"_s, valori.at(9).toString());
    // Prosegui is the only button the message offers.
    EXPECT_EQ(QJsonArray{u"Prosegui"_s}, riga.value(u"buttons"_s).toArray());
}

} // namespace
