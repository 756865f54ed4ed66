// The body-line dispatcher and the article and description lines of the print engine.

#include "ZornaCorpoFixture.h"
#include "support/AziendaDemoFixture.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

// The eight field names that kind 99 leaves in the body fields, in the order Chiavi returns them.
// NumberedSectionGetsOnlyTheCommonValues compares the whole list, so adding or reordering a common
// value breaks that test.
const QStringList ValoriComuniDet = {u"C_DettAttuale"_s, u"C_UM"_s,          u"C_FatCon"_s,
                                     u"C_Qta"_s,         u"C_ValUnitario"_s, u"C_ValTotale"_s,
                                     u"C_ValLire"_s,     u"C_ValEuro"_s};

} // namespace

// Adds nothing to CorpoTest; every helper used below comes from it.
class ZornaCorpoTest : public CorpoTest
{
};

TEST_F(ZornaCorpoTest, EveryKindStoresItselfAsTheCurrentDetail)
{
    rigaArticolo();
    // The list mixes the kinds tested further down with others such as 4, 5, 8 and 20. Whatever
    // the kind, its number lands in C_DettAttuale with type code 2.
    for (const qint16 kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 17, 18, 20, 22, 24, 27, 30, 99}) {
        m.mbTitoloScoPag = true;
        componi(kind);
        EXPECT_EQ(kind, val(u"C_DettAttuale"_s).toInt()) << kind;
        EXPECT_EQ(2, tipo(u"C_DettAttuale"_s)) << kind;
    }
}

TEST_F(ZornaCorpoTest, CommonValuesCarryTheFreeGoodsTotal)
{
    piede().odTotOmaggi = Currency::fromDouble(12.5);
    // Kind 10 writes the footer's free-goods total into C_PrzTot, with type code 8 here, under the
    // fixed label in both description fields. The code and cash-fund fields stay blank.
    componi(10);
    EXPECT_EQ(u"Totale omaggio:"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"Totale omaggio:"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(Currency::fromDouble(12.5), val(u"C_PrzTot"_s).toCurrency());
    EXPECT_EQ(8, tipo(u"C_PrzTot"_s));
    EXPECT_EQ(u""_s, txt(u"C_RigCodArt"_s));
    EXPECT_EQ(u""_s, txt(u"C_TotCassaPrevS"_s));

    // Co-holders change only the description.
    m.ScriviTesta(u"T_CointDetStr"_s, 8, Variant(u"Rossi 50%, Bianchi 50%"_s));
    componi(24);
    EXPECT_EQ(u"Rossi 50%, Bianchi 50%"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"Totale omaggio:"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(Currency::fromDouble(12.5), val(u"C_PrzTot"_s).toCurrency());
    // Kind 24 leaves 31 fields, so a kind that adds or drops a field changes this count.
    EXPECT_EQ(31, m.CampiCorpo().Conteggio());
}

TEST_F(ZornaCorpoTest, WithholdingLineDescribesTheHeadersWithholding)
{
    // §PercRit§ is replaced by T_PercRitAcc (20), and §SuPercTesto§ by a phrase built from
    // T_PercSuImpon (50), which gives the text checked below.
    m.msRitAccDescr = u"Ritenuta d'acconto del §PercRit§% §SuPercTesto§"_s;
    m.ScriviTesta(u"T_PercRitAcc"_s, 5, Variant(20.0));
    m.ScriviTesta(u"T_PercSuImpon"_s, 5, Variant(50.0));
    m.ScriviTesta(u"T_RitAcc"_s, 6, Variant(Currency(100)));
    m.ScriviTesta(u"T_ImponRitAcc"_s, 6, Variant(Currency(1000)));
    piede().odRitAcc = Currency(100);

    componi(22);

    EXPECT_EQ(u"Ritenuta d'acconto del 20% sul 50% dell'imponibile"_s, txt(u"C_RigDesArt"_s));
    // T_RitAcc and the footer's odRitAcc are both 100, so this check does not tell which of them
    // the amount comes from.
    EXPECT_EQ(Currency(100), val(u"C_PrzTot"_s).toCurrency());
    EXPECT_EQ(u"Totale omaggio:"_s, txt(u"C_RigDesArtLiv"_s));
}

TEST_F(ZornaCorpoTest, DiscountStepsFromTheFootersGoodsTotals)
{
    tdb.inserisci("FatDett", {{"Anno", 2024},
                              {"NumRif", 57},
                              {"RigLiv", 1},
                              {"TipoRiga", u"A"_s},
                              {"Qta", 2},
                              {"ValUnitario", 100},
                              {"ValTotale", 171},
                              {"ValEuro", 171},
                              {"ScontoTot", u"10+5"_s},
                              {"Iva", u"22"_s},
                              {"Omaggio", u"N"_s}});
    tdb.inserisci("FatDett", {{"Anno", 2024},
                              {"NumRif", 57},
                              {"RigLiv", 2},
                              {"TipoRiga", u"A"_s},
                              {"Qta", 1},
                              {"ValUnitario", 50},
                              {"ValTotale", 50},
                              {"ValEuro", 50},
                              {"Iva", u"22"_s},
                              {"Omaggio", u"N"_s}});
    piede().CalcPiedeFat(2024, 57, false, -1);
    ASSERT_EQ(3, piede().oiNumSconti) << piede().osErrori.toStdString();
    ASSERT_EQ(230.0, piede().odTotMerceSco(2));
    // IndiceSconto 2 is shown as step 1 in the labels below, so the printed number is one less
    // than the index.
    m.IndiceSconto = 2;

    componi(25);
    EXPECT_EQ(u"Totale Merce Scontato 1"_s, txt(u"C_IndSconto_str"_s));
    EXPECT_EQ(1, val(u"C_IndSconto"_s).toInt());
    EXPECT_EQ(2, tipo(u"C_IndSconto"_s));
    EXPECT_EQ(230.0, val(u"C_TotMerceSc"_s).toDouble());
    EXPECT_EQ(6, tipo(u"C_TotMerceSc"_s));
    EXPECT_EQ(u"230,00"_s, txt(u"C_TotMerceStrSc"_s));
    EXPECT_EQ(u"Totale omaggio:"_s, txt(u"C_RigDesArt"_s));

    // Kind 26 gives the discount rather than the discounted goods: 20 here and 29 at index 3.
    // These match 250 less 230 and 250 less 221 (171 + 50).
    componi(26);
    EXPECT_EQ(u"Totale Sconto 1"_s, txt(u"C_IndSconto_str"_s));
    EXPECT_EQ(20.0, val(u"C_TotMerceSc"_s).toDouble());
    EXPECT_EQ(u"20,00"_s, txt(u"C_TotMerceStrSc"_s));

    m.IndiceSconto = 3;
    componi(26);
    EXPECT_EQ(u"Totale Sconto 2"_s, txt(u"C_IndSconto_str"_s));
    EXPECT_EQ(29.0, val(u"C_TotMerceSc"_s).toDouble());
}

TEST_F(ZornaCorpoTest, AttributeTotalsWithoutQuantityStoreAnEmptyText)
{
    m.AttrTotRigaTesto = u"Riepilogo Adr"_s;
    m.AttrTotRigaUM = QString();
    // With AttrTotRigaQta at -999, the quantity is stored as empty text with type code 8 and the
    // total is blank. The second half shows that a quantity of 0 is still a number: 0.0 with type
    // code 5.
    m.AttrTotRigaQta = -999;
    componi(27);
    EXPECT_EQ(u"Riepilogo Adr"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"Riepilogo Adr"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(u""_s, txt(u"C_RigQta"_s));
    EXPECT_EQ(8, tipo(u"C_RigQta"_s));
    EXPECT_EQ(u""_s, txt(u"C_PrzTot"_s));

    m.AttrTotRigaTesto = u"UN1203"_s;
    m.AttrTotRigaUM = u"LT"_s;
    m.AttrTotRigaQta = 0;
    componi(27);
    EXPECT_EQ(u"LT"_s, txt(u"C_RigUM"_s));
    EXPECT_EQ(0.0, val(u"C_RigQta"_s).toDouble());
    EXPECT_EQ(5, tipo(u"C_RigQta"_s));
}

// One row of the level-code table: the two FatLiv levels, the msNoStampaLivelli flag, and the code
// and quantity expected on the article line.
struct CasoCodice
{
    const char *nome;
    QString livello1, livello2, noStampaLivelli;
    QString codice;
    double qta; // from FatLiv (5) on a level row, else FatDett (2)
};

class CodiceArticolo : public CorpoTest, public testing::WithParamInterface<CasoCodice>
{
};

TEST_P(CodiceArticolo, LevelCodesFollowTheArticle)
{
    const CasoCodice &c = GetParam();
    // The level row carries its own unit, quantity and amounts (CF, 5), unlike the line's (PZ, 2).
    // The checks can therefore tell which row the values came from.
    rigaArticolo({{u"FatLiv.Livello1"_s, Variant(c.livello1)},
                  {u"FatLiv.Livello2"_s, Variant(c.livello2)},
                  {u"FatLiv.UM"_s, Variant(u"CF"_s)},
                  {u"FatLiv.FatCon"_s, Variant(6.0)},
                  {u"FatLiv.Qta"_s, Variant(5.0)},
                  {u"FatLiv.ValUnitario"_s, Variant(3.0)},
                  {u"FatLiv.ValTotale"_s, Variant(Currency(15))},
                  {u"FatLiv.ValLire"_s, Variant(Currency(0))},
                  {u"FatLiv.ValEuro"_s, Variant(Currency(15))}});
    m.msNoStampaLivelli = c.noStampaLivelli;

    componi(1);

    EXPECT_EQ(c.codice, txt(u"C_RigCodArt"_s));
    EXPECT_EQ(c.qta, val(u"C_Qta"_s).toDouble());
    EXPECT_EQ(c.qta, val(u"C_RigQta"_s).toDouble());
    // The unit follows the quantity's source: CF with the level row's 5, PZ with the line's 2.
    EXPECT_EQ(c.qta == 5 ? u"CF"_s : u"PZ"_s, txt(u"C_UM"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Livelli, CodiceArticolo,
    testing::Values(CasoCodice{"DueLivelli", u"42"_s, u"BLU"_s, u"N"_s, u"ART01-42-BLU"_s, 5},
                    CasoCodice{"SecondoNullo", u"42"_s, u"~ç~"_s, u"N"_s, u"ART01-42"_s, 5},
                    CasoCodice{"NonStampati", u"42"_s, u"BLU"_s, u"s"_s, u"ART01"_s, 2},
                    CasoCodice{"SenzaLivello", QString(), QString(), u"N"_s, u"ART01"_s, 2}),
    [](const testing::TestParamInfo<CasoCodice> &info) { return info.param.nome; });

TEST_F(ZornaCorpoTest, LevelDescriptionsFollowTheDescriptionWhenLevelsAreManaged)
{
    // msGesTaglie "S" appends the level descriptions to the description with '-' in
    // C_RigDesArtLiv, while C_RigDesArt keeps the bare description.
    m.msGesTaglie = u"S"_s;
    rigaArticolo({{u"FatLiv.Livello1"_s, Variant(u"42"_s)},
                  {u"FatLiv.Livello2"_s, Variant(u"BLU"_s)},
                  {u"DescLiv1"_s, Variant(u"Taglia 42"_s)},
                  {u"DescLiv2"_s, Variant(u"Blu"_s)},
                  {u"FatLiv.UM"_s, Variant(u"PZ"_s)},
                  {u"FatLiv.FatCon"_s, Variant(1.0)},
                  {u"FatLiv.Qta"_s, Variant(1.0)},
                  {u"FatLiv.ValUnitario"_s, Variant(3.0)},
                  {u"FatLiv.ValTotale"_s, Variant(Currency(3))},
                  {u"FatLiv.ValLire"_s, Variant(Currency(0))},
                  {u"FatLiv.ValEuro"_s, Variant(Currency(3))}});
    componi(1);
    EXPECT_EQ(u"Articolo uno"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"Articolo uno-Taglia 42-Blu"_s, txt(u"C_RigDesArtLiv"_s));
    // Kind 3 builds the same suffix onto the article's long description.
    componi(3);
    EXPECT_EQ(u"Descrizione lunga-Taglia 42-Blu"_s, txt(u"C_RigDesArtLiv"_s));

    // With a separator of their own they print on the note-below line instead.
    m.msDescLivNotaSot = u" / "_s;
    componi(1);
    EXPECT_EQ(u"Articolo uno"_s, txt(u"C_RigDesArtLiv"_s));
    // TipoNotaSotto 2 selects that note, and msDescLivNotaSot, not '-', joins the two level
    // descriptions.
    m.TipoNotaSotto = 2;
    componi(2);
    EXPECT_EQ(u"Taglia 42 / Blu"_s, txt(u"C_RigDesArt"_s));
}

// One precedence case: the line type, the line's own description, whether language printing is on,
// whether a translated row exists, and the description expected.
struct CasoDescrizione
{
    const char *nome;
    QString tipoRiga, propria;
    bool lingua, traduzione;
    QString attesa;
};

class DescrizioneArticolo : public CorpoTest, public testing::WithParamInterface<CasoDescrizione>
{
};

TEST_P(DescrizioneArticolo, TheLinesOwnDescriptionWinsThenTheTranslation)
{
    const CasoDescrizione &c = GetParam();
    // The line's own description comes first. Next comes the translated row, when mbLingua is on
    // and the row exists. Otherwise the article's description is used. For line types m and M, an
    // empty own description stays empty even when a translation exists.
    rigaArticolo({{u"FatDett.TipoRiga"_s, Variant(c.tipoRiga)},
                  {u"FatDett.Descrizione"_s, Variant(c.propria)}});
    m.mbLingua = c.lingua;
    // ChiaveArtLingue names the row key, so it has to match the "AL" under which the translated
    // row is stored.
    m.ChiaveArtLingue = u"AL"_s;
    if (c.traduzione)
        m.riga(u"AL"_s, {{u"Descrizione"_s, Variant(u"Article one"_s)},
                         {u"DesLunga"_s, Variant(u"Long text"_s)}});

    componi(1);

    EXPECT_EQ(c.attesa, txt(u"C_RigDesArt"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Precedenza, DescrizioneArticolo,
    testing::Values(
        CasoDescrizione{"Propria", u"A"_s, u"Mia"_s, true, true, u"Mia"_s},
        CasoDescrizione{"Traduzione", u"A"_s, QString(), true, true, u"Article one"_s},
        CasoDescrizione{"SenzaRigaTradotta", u"A"_s, QString(), true, false, u"Articolo uno"_s},
        CasoDescrizione{"SenzaLingua", u"A"_s, QString(), false, true, u"Articolo uno"_s},
        CasoDescrizione{"OmaggioVuota", u"m"_s, QString(), true, true, QString()},
        CasoDescrizione{"OmaggioPropria", u"M"_s, u"Mia"_s, true, true, u"Mia"_s}),
    [](const testing::TestParamInfo<CasoDescrizione> &info) { return info.param.nome; });

TEST_F(ZornaCorpoTest, PricesNetOfDiscountAndOfVat)
{
    struct Caso
    {
        QString prezziIvati, tipoIva;
        double scorporato;
    };
    // C_ValUnitarioScorp takes the 22% VAT out (12.2 / 1.22 = 10.0) only in the cases where
    // PrezziIvati is "S" or "s" and TipoIva is 0 or 1. With TipoIva 2, or PrezziIvati "N", it
    // stays 12.2.
    for (const Caso &c : {Caso{u"S"_s, u"2"_s, 12.2}, Caso{u"s"_s, u"0"_s, 10.0},
                          Caso{u"S"_s, u"1"_s, 10.0}, Caso{u"N"_s, u"0"_s, 12.2}}) {
        rigaArticolo({{u"TabIva.TipoIva"_s, Variant(c.tipoIva)}});
        m.riga(u"S"_s, {{u"FatTest.PrezziIvati"_s, Variant(c.prezziIvati)}});
        componi(1);
        EXPECT_EQ(c.scorporato, val(u"C_ValUnitarioScorp"_s).toDouble())
            << qPrintable(c.prezziIvati + c.tipoIva);
        // These fields come out the same in all four cases: 10.98 is 12.2 less the line's 10%
        // discount, and 24.4 is 2 × 12.2.
        EXPECT_EQ(12.2, val(u"C_RigPrz"_s).toDouble());
        EXPECT_EQ(10.98, val(u"C_RigPrzNetto"_s).toDouble());
        EXPECT_EQ(u"€"_s, txt(u"C_SimbMon"_s));
        EXPECT_EQ(24.4, val(u"C_PrzTot"_s).toDouble());
        EXPECT_EQ(5, tipo(u"C_PrzTot"_s));
        EXPECT_EQ(u"22"_s, txt(u"C_IVA"_s));
    }
}

TEST_F(ZornaCorpoTest, GiftMarkersTakeThePlaceOfTheDiscount)
{
    // C_RigSco keeps "10" in every case, while C_RigScoOma shows the marker instead: "S" and "X"
    // give "omaggio *", "i" gives "omaggio**", and "N" leaves the discount.
    for (const auto &[omaggio, atteso] :
         {std::pair{u"S"_s, u"omaggio *"_s}, std::pair{u"i"_s, u"omaggio**"_s},
          std::pair{u"X"_s, u"omaggio *"_s}, std::pair{u"N"_s, u"10"_s}}) {
        rigaArticolo({{u"FatDett.Omaggio"_s, Variant(omaggio)}});
        componi(1);
        EXPECT_EQ(u"10"_s, txt(u"C_RigSco"_s));
        EXPECT_EQ(atteso, txt(u"C_RigScoOma"_s)) << qPrintable(omaggio);
    }
}

TEST_F(ZornaCorpoTest, ZeroAmountsAreBlankOnlyOnNoteLines)
{
    rigaArticolo({{u"FatDett.ValEuro"_s, Variant(Currency(0))}});
    // On kinds 0 and 2 a zero ValEuro is blank, and C_ValLire is stored as text with type code 8.
    // Kind 1 keeps 0.0 as a number with type code 5.
    for (const qint16 kind : {0, 2}) {
        componi(kind);
        EXPECT_EQ(u""_s, txt(u"C_ValEuro"_s)) << kind;
        EXPECT_EQ(8, tipo(u"C_ValLire"_s)) << kind;
    }
    componi(1);
    EXPECT_EQ(0.0, val(u"C_ValEuro"_s).toDouble());
    EXPECT_EQ(5, tipo(u"C_ValEuro"_s));

    // A non-zero amount still prints on kind 0, whose description is the fixture's note above and
    // whose total is blank.
    rigaArticolo();
    componi(0);
    EXPECT_EQ(24.4, val(u"C_ValEuro"_s).toDouble());
    EXPECT_EQ(u"sopra"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"sopra"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(u""_s, txt(u"C_PrzTot"_s));
}

TEST_F(ZornaCorpoTest, MarkerFixedNoteAndLongDescription)
{
    rigaArticolo({{u"Articoli.DesLunga"_s, Variant(u"noxml  word"_s)}});
    // Kind 7 prints a fixed marker line and leaves the amount blank.
    componi(7);
    EXPECT_EQ(u"*** PROVA **** rif.1234 del 05/03/2019"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u""_s, txt(u"C_ValEuro"_s));
    // Kind 3 prints the article's long description, which comes out as "word" here, in both
    // description fields and leaves the VAT code blank.
    componi(3);
    EXPECT_EQ(u"word"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"word"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(u""_s, txt(u"C_IVA"_s));
    // IndiceNotaFissa picks which fixed note kind 6 prints.
    m.IndiceNotaFissa = 2;
    componi(6);
    EXPECT_EQ(u"Nota due"_s, txt(u"C_RigDesArt"_s));

    // The fixed notes print after the last line: the line's values are then empty.
    m.righe.remove(u"D"_s);
    componi(6);
    EXPECT_EQ(u"Nota due"_s, txt(u"C_RigDesArt"_s));
    // With no line row, the quantity reads as 0.
    EXPECT_EQ(0.0, val(u"C_Qta"_s).toDouble());
}

TEST_F(ZornaCorpoTest, NumberedSectionGetsOnlyTheCommonValues)
{
    rigaArticolo();
    // Kind 99 writes only the eight common names and none of the article fields. C_ValEuro is
    // blank text, while C_Qta still carries the line's 2.
    componi(99);
    EXPECT_EQ(ValoriComuniDet, m.CampiCorpo().Chiavi());
    EXPECT_FALSE(esiste(u"C_RigCodArt"_s));
    EXPECT_EQ(u""_s, txt(u"C_ValEuro"_s));
    EXPECT_EQ(2.0, val(u"C_Qta"_s).toDouble());
}

TEST_F(ZornaCorpoTest, OnlyArticleLinesRaiseTheRunningTotal)
{
    m.mdTotParziale = 0;
    rigaArticolo({{u"FatDett.ValTotale"_s, Variant(Currency(10))}});
    componi(1);
    // Only kind 1 adds the line's ValTotale to mdTotParziale, so the result is 10 + 20 = 30. The
    // kinds composed in between add nothing.
    for (const qint16 kind : {0, 2, 3, 6, 7, 99})
        componi(kind);
    rigaArticolo({{u"FatDett.ValTotale"_s, Variant(Currency(20))}});
    componi(1);
    EXPECT_EQ(30.0, m.mdTotParziale);
}

// Fixture for lot printing: three quantity decimals, so 3 prints as 3,000, and one article line
// for the lots to hang on.
class LottiCorpoTest : public CorpoTest
{
protected:
    LottiCorpoTest()
    {
        Programma().DecimaliQta = 3;
        rigaArticolo();
    }
    void lotto(const QString &codice, double qta)
    {
        tdb.inserisci("FattRintraccia", {{"Anno", 2024},
                                         {"NumReg", 57},
                                         {"RigLiv", 1},
                                         {"Articolo", u"ART01"_s},
                                         {"GruppoCliFor", u"12"_s},
                                         {"MastroCliFor", u"20"_s},
                                         {"ContoCliFor", u"0001"_s},
                                         {"Lotto", codice},
                                         {"NrProgLotto", 1},
                                         {"Qta", qta}});
        m.riga(u"D"_s, {{u"TotLotti"_s, Variant(++lotti)}});
    }
    // Number of lots added so far, which is the value written to TotLotti.
    int lotti = 0;
};

TEST_F(LottiCorpoTest, SingleLotModeMovesSeveralLotsBelowTheLine)
{
    // With mode "U" and two lots, C_Lotto is empty and LottoUnico is false. Both lots go to the
    // note below (TipoNotaSotto 1), joined by CRLF.
    m.msStLottoDet = u"U"_s;
    lotto(u"L1"_s, 3);
    lotto(u"L2"_s, 1.5);
    componi(1);
    EXPECT_EQ(u""_s, txt(u"C_Lotto"_s));
    EXPECT_FALSE(m.LottoUnico);
    m.TipoNotaSotto = 1;
    componi(2);
    EXPECT_EQ(u"Lotto: L1 quantità: 3,000\r\nLotto: L2 quantità: 1,500"_s, txt(u"C_RigDesArt"_s));
}

TEST_F(LottiCorpoTest, SingleLotModeShowsTheOneLotOnTheLine)
{
    // Lower-case "u" with one lot puts it on the line. With TipoNotaSotto 0, the note below keeps
    // only the fixture's text and no lot.
    m.msStLottoDet = u"u"_s;
    lotto(u"L1"_s, 3);
    componi(1);
    EXPECT_EQ(u"L1"_s, txt(u"C_Lotto"_s));
    EXPECT_TRUE(m.LottoUnico);
    m.TipoNotaSotto = 0;
    componi(2);
    EXPECT_EQ(u"sotto"_s, txt(u"C_RigDesArt"_s));
}

TEST_F(LottiCorpoTest, NoteLotsSerialsAndAttributeJoinedByLineBreaks)
{
    // Mode "M" leaves C_Lotto empty. With TipoNotaSotto 0, the note text, lots, serials and
    // attribute are joined by CRLF. With TipoNotaSotto 1 and msStampaLotti "N", the note text and
    // the lots drop out.
    m.msStLottoDet = u"M"_s;
    m.msStDescMatr = u"Matricole: "_s;
    m.msStMatrSepar = u", "_s;
    m.TestoAttributo = u"Classe A"_s;
    lotto(u"L1"_s, 3);
    tdb.inserisci("FatMatr",
                  {{"Anno", 2024}, {"NumRif", 57}, {"RigLiv", 1}, {"Matricola", u"M1"_s}});
    tdb.inserisci("FatMatr",
                  {{"Anno", 2024}, {"NumRif", 57}, {"RigLiv", 1}, {"Matricola", u"M2"_s}});
    m.riga(u"D"_s, {{u"TotMatricole"_s, Variant(2)}});

    componi(1);
    EXPECT_EQ(u""_s, txt(u"C_Lotto"_s));
    m.TipoNotaSotto = 0;
    componi(2);
    EXPECT_EQ(u"sotto\r\nLotto: L1 quantità: 3,000\r\nMatricole: M1, M2\r\nClasse A"_s,
              txt(u"C_RigDesArt"_s));
    m.TipoNotaSotto = 1;
    m.msStampaLotti = u"N"_s;
    componi(2);
    EXPECT_EQ(u"Matricole: M1, M2\r\nClasse A"_s, txt(u"C_RigDesArt"_s));

    // Mode 1 without lots, serials or attribute: nothing.
    m.msStDescMatr.clear();
    m.TestoAttributo.clear();
    componi(2);
    EXPECT_EQ(u""_s, txt(u"C_RigDesArt"_s));
}

/// Demo invoice 7 (accompanying, lots on its first line) with its selection, header and line
/// queries open as a copy has them.
class ZornaCorpoDemoTest : public AziendaDemoTest
{
protected:
    ZornaCorpoDemoTest()
    {
        Programma().DecimaliQta = 2;
        m.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        m.oiTipoSta = 1;
        m.osFattAcc = u"S"_s;
        m.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        // Order matters: the selection is opened first, and the check on NumRif 7 confirms it
        // holds the demo invoice. The header and line queries are prepared only after it.
        QString sql;
        m.PrepSql(sql);
        m.msRsSelezione = m.apri(sql, GestRecordset::TipoSnapshot);
        GestRecordset &rs = m.mgRecordset();
        EXPECT_EQ(7, rs.Valore(m.msRsSelezione, u"FatTest.NumRif"_s).toLong());
        m.PrepSqlTestata(sql);
        m.msRsTestata = m.apri(sql, GestRecordset::TipoSnapshot);
        m.PrepSqlDettaglio(sql);
        m.msRsDettaglio = m.apri(sql, GestRecordset::TipoSnapshot);
        m.msNoStampaLivelli = u"N"_s;
        m.msStampaLotti = u"S"_s;
        m.msStDescLotto = u"Lotto: §lt§ quantità: §qta§"_s;
        m.msStLottoSepar = u"\r\n"_s;
    }
    // Closes every recordset, including the three the constructor opened.
    ~ZornaCorpoDemoTest() override { m.mgRecordset().ChiudiTutti(); }
    // Reads a body field as text; this fixture derives from AziendaDemoTest, not CorpoTest, so it
    // brings its own helper.
    QString txt(const QString &nome) { return m.CampiCorpo().LeggiVar(nome).toText(); }

    ZornaCorpo m;
};

TEST_F(ZornaCorpoDemoTest, TheFirstLineWithItsLotsFromTheLineQuery)
{
    // Mode "S" puts both lots on the line, joined by msStLottoSepar, so LottoUnico stays false.
    // The total is 223.2 = 36 × 6.2.
    m.msStLottoDet = u"S"_s;
    m.TipoRigaCorpo = 1;
    m.ElabCampiCorpo();
    EXPECT_EQ(u"SIL-300"_s, txt(u"C_RigCodArt"_s));
    EXPECT_EQ(u"Sigillante siliconico neutro 300 ml"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(36.0, m.CampiCorpo().LeggiVar(u"C_RigQta"_s).toDouble());
    EXPECT_EQ(6.2, m.CampiCorpo().LeggiVar(u"C_ValUnitarioScorp"_s).toDouble());
    EXPECT_EQ(223.2, m.CampiCorpo().LeggiVar(u"C_PrzTot"_s).toDouble());
    EXPECT_EQ(u"22"_s, txt(u"C_IVA"_s));
    EXPECT_EQ(u"L2601A\r\nL2602B"_s, txt(u"C_Lotto"_s));
    EXPECT_FALSE(m.LottoUnico);

    // Mode "M" with TipoNotaSotto 1 moves the lots to the note below through msStDescLotto. Their
    // quantities, 20 + 16, add up to the line's 36, shown with two decimals.
    m.msStLottoDet = u"M"_s;
    m.TipoRigaCorpo = 2;
    m.TipoNotaSotto = 1;
    m.ElabCampiCorpo();
    EXPECT_EQ(u"Lotto: L2601A quantità: 20,00\r\nLotto: L2602B quantità: 16,00"_s,
              txt(u"C_RigDesArt"_s));

    // The second line has no lots; after the last line a fixed note still composes.
    m.mgRecordset().Successivo(m.msRsDettaglio);
    m.ElabCampiCorpo();
    EXPECT_EQ(u""_s, txt(u"C_RigDesArt"_s));
    // Advancing again moves past the last line, yet kind 6 still composes, with the line's unit
    // empty.
    m.mgRecordset().Successivo(m.msRsDettaglio);
    m.TipoRigaCorpo = 6;
    m.ElabCampiCorpo();
    EXPECT_EQ(u""_s, txt(u"C_UM"_s));
}
