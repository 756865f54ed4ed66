#include "core/StatoProgramma.h"
#include "print_output/UtilDocFattStampe.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/ConProgramma.h"
#include "support/FakeMessageService.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A menu database with the page-printer model FAT1 and the fixed-pitch model MOD1 of the
/// section "StampaFattureFrmQuibelDir", and FAT9 only under another section.
class ControllaModelloTest : public sc_test::ConProgramma
{
protected:
    ControllaModelloTest()
    {
        const QString sezione = u"StampaFattureFrmQuibelDir"_s;
        menuDb.inserisci(
            "StaLasTes",
            {{"Programma", sezione}, {"Modello", u"FAT1"_s}, {"Descrizione", u"Fattura laser"_s}});
        menuDb.inserisci(
            "StaModTes",
            {{"Programma", sezione}, {"Modello", u"MOD1"_s}, {"Descrizione", u"Fattura modulo"_s}});
        menuDb.inserisci("StaLasTes", {{"Programma", u"StampaFattureFrmQuibelDett"_s},
                                       {"Modello", u"FAT9"_s},
                                       {"Descrizione", u"Altra sezione"_s}});
        try {
            Programma().sIdDbMenu = db.ApriDatabase(menuDb.percorso());
        } catch (const VbError &e) {
            ADD_FAILURE() << e.what();
        }
        GestDatabase::installa(&db);
        opzioni.Sezione(sezione);
        opzioni.DesModello(u"prima"_s);
    }
    ~ControllaModelloTest() override { GestDatabase::installa(nullptr); }

    bool controlla(const QString &doveStampo, const QString &modello)
    {
        opzioni.DoveStampo(doveStampo);
        opzioni.Modello(modello);
        return ControllaModelloOk(opzioni);
    }

    sc_test::TestDb menuDb{sc_test::TestDb::Tipo::Menu};
    GestDatabase db;
    OpzioniStampa opzioni;
};

} // namespace

TEST_F(ControllaModelloTest, TheKindOfModelChoosesTheTable)
{
    const struct
    {
        const char16_t *doveStampo;
        const char16_t *modello;
        bool esiste;
        const char16_t *descrizione;
    } casi[] = {
        {u"L", u"FAT1", true, u"Fattura laser"},
        {u"l", u"fat1", true, u"Fattura laser"},
        {u"L", u"MOD1", false, u"MANCA IL MODELLO MOD1"},
        {u"M", u"MOD1", true, u"Fattura modulo"},
        {u"", u"MOD1", true, u"Fattura modulo"},
        {u"X", u"MOD1", true, u"Fattura modulo"},
        {u"M", u"FAT1", false, u"MANCA IL MODELLO FAT1"},
        // Both the section and the model must match.
        {u"L", u"FAT9", false, u"MANCA IL MODELLO FAT9"},
        {u"L", u"", false, u"MANCA IL MODELLO "},
    };
    for (const auto &c : casi) {
        const QString caso =
            QString::fromUtf16(c.doveStampo) + u'/' + QString::fromUtf16(c.modello);
        EXPECT_EQ(c.esiste,
                  controlla(QString::fromUtf16(c.doveStampo), QString::fromUtf16(c.modello)))
            << caso.toStdString();
        EXPECT_EQ(QString::fromUtf16(c.descrizione), opzioni.DesModello()) << caso.toStdString();
    }
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(ControllaModelloTest, AnUnreadableMenuDatabaseIsShownAndAnswersFalse)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(u"rotto.db"_s);
    QFile rotto(percorso);
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    rotto.write(QByteArray(4096, 'x'));
    rotto.close();
    try {
        Programma().sIdDbMenu = db.ApriDatabase(percorso);
    } catch (const VbError &) {
        // The engine may refuse at once; the check then meets a key that is not open.
        Programma().sIdDbMenu = u"menu rotto"_s;
    }

    EXPECT_FALSE(controlla(u"L"_s, u"FAT1"_s));

    ASSERT_EQ(1, messaggi.testi().size());
    EXPECT_TRUE(messaggi.testi().first().startsWith(u"In ControllaModelloOk Errore("_s))
        << messaggi.testi().first().toStdString();
    EXPECT_EQ(u"prima"_s, opzioni.DesModello());
}
