#include "runtime/VbError.h"
#include "suite/decode/ContestoMenu.h"
#include "suite/decode/TeldoxAiutoInerte.h"

#include <gtest/gtest.h>

namespace {

TEST(TeldoxAiutoInerte, KeepsWhatTheProgramHandsOver)
{
    TeldoxAiutoInerte libreria;
    QObject *principale = nullptr;
    ContestoMenu contesto;
    ContestoMenu *puntatore = &contesto;

    libreria.Inizializza(principale, nullptr, puntatore, nullptr, QStringLiteral("DbAzie"),
                         Variant(), 0, 255, QStringLiteral("p"), QStringLiteral("dd/mm/yyyy"));
    libreria.ImpostaValore(QStringLiteral("PathDbMenu"), 12, QStringLiteral("/dati/menu.db"));
    libreria.FrmRicerca()->impostaOvLeggiPar(QStringLiteral("RetZeroRec"), 1);
    libreria.FrmRicerca()->ogComlin.impostaOvLeggiPar(QStringLiteral("MargSopra"), 0);

    EXPECT_TRUE(libreria.inizializzata());
    EXPECT_EQ(&contesto, puntatore);
    EXPECT_EQ(QStringLiteral("DbAzie"), libreria.idDbAzienda());
    EXPECT_EQ(Variant(QStringLiteral("/dati/menu.db")),
              libreria.valore(QStringLiteral("pathdbmenu")));
    EXPECT_EQ(Variant(1), libreria.FrmRicerca()->ovLeggiPar(QStringLiteral("retzerorec")));
    EXPECT_EQ(Variant(0), libreria.FrmRicerca()->ogComlin.ovLeggiPar(QStringLiteral("MargSopra")));
    EXPECT_EQ(Variant(), libreria.FrmDecodifica()->ovLeggiPar(QStringLiteral("RetField")));
}

TEST(TeldoxAiutoInerte, HelpFormIsNeverShown)
{
    TeldoxAiutoInerte libreria;
    FormAiuto *aiuto = libreria.FrmAiuto();
    aiuto->odRisVid = 1.25;

    EXPECT_FALSE(aiuto->Visible());
    EXPECT_EQ(QStringLiteral("Aiuto"), aiuto->Caption());
    EXPECT_EQ(nullptr, aiuto->ofrmAttiva());
    EXPECT_THROW(aiuto->SetFocus(), VbError);
    EXPECT_DOUBLE_EQ(1.25, libreria.FrmAiuto()->odRisVid);
}

TEST(TeldoxAiutoInerte, DecodingFailsWithError5)
{
    TeldoxAiutoInerte libreria;
    Variant codice{QStringLiteral("EUR")};
    Variant descrizione;
    Variant numero{0};
    Variant campo{QStringLiteral("Cee")};

    try {
        libreria.DecodificaDati(QStringLiteral("Moneta"), codice, descrizione, std::nullopt, numero,
                                0, 8, QString(), 0, campo, QString());
        FAIL() << "decoded";
    } catch (const VbError &e) {
        EXPECT_EQ(5, e.number());
        EXPECT_EQ(QStringLiteral("Libreria di decodifica non disponibile"), e.description());
    }
    double cambio = 0;
    vb::Date data;
    EXPECT_THROW(libreria.LeggiCambio(QStringLiteral("USD"), vb::Today(), cambio, data), VbError);
}

} // namespace
