#include "ZornaStampaFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/util/CollVett.h"
#include "support/AnagraficheFattura.h"

using namespace Qt::Literals::StringLiterals;

/// The end of the body on its own, after the lines: the sections asked of the scripted engine,
/// whose negative sections report a line, with the kind of each line and its text.
class ZornaFineCorpoTest : public ZornaStampaTest
{
protected:
    ZornaFineCorpoTest()
    {
        copione->nota = [this] {
            QString testo = u"tipo %1"_s.arg(m.TipoRigaCorpo);
            if (m.TipoRigaCorpo == 25 || m.TipoRigaCorpo == 26)
                testo += u" sconto %1"_s.arg(m.IndiceSconto);
            if (m.TipoRigaCorpo == 6)
                testo += u" nota %1"_s.arg(m.IndiceNotaFissa);
            if (m.TipoRigaCorpo == 8 || m.TipoRigaCorpo == 40)
                testo += u" "_s + m.TestoRigaCorpo;
            if (m.TipoRigaCorpo == 27)
                testo += u" "_s + m.AttrTotRigaTesto;
            if (m.TipoRigaCorpo == 9)
                testo += u" "_s + m.ElencoRiepDoc;
            return testo;
        };
        copione->corpo = [](int sezione, int &, int &, int &prodotto, bool &) {
            if (sezione < 0)
                prodotto = 1;
        };
        copione->righeLibere = 10;
        m.msCointStaDet = u"P"_s;
    }
    QStringList fine()
    {
        copione->chiamate.clear();
        bool piena = false;
        m.StampaFineCorpo(piena, QString());
        return copione->Solo({u"StampaCorpo"_s, u"ChiudiSezione"_s});
    }
    /// The blank lines that push the closing group down.
    static QStringList bianche(int n) { return QStringList(n, u"StampaCorpo(27) tipo 8  "_s); }
};

TEST_F(ZornaFineCorpoTest, TheClosingGroupIsPushedToTheBottom)
{
    m.FlagPrezziIvati = u"S"_s;
    m.TestoDichIntenti = u"Dichiarazione 12"_s;
    const QString prezzi = u"tipo 8 I prezzi stampati nel corpo fattura sono comprensivi di iva"_s;
    const QString dich = u"tipo 8 Dichiarazione 12"_s;
    const QStringList conteggio = {u"StampaCorpo(-27) "_s + prezzi, u"StampaCorpo(-27) "_s + dich,
                                   u"ChiudiSezione"_s};
    const QStringList gruppo = {u"StampaCorpo(27) "_s + prezzi, u"StampaCorpo(27) "_s + dich};
    struct Caso
    {
        QString dove;
        int libere, bianche;
        bool salto; ///< the group does not fit the room left: measured again on a new page
    };
    for (const Caso &c :
         {Caso{u"L"_s, 10, 8, false}, Caso{u"M"_s, 10, 7, false}, Caso{u"L"_s, 1, 1, true}}) {
        SCOPED_TRACE(qPrintable(c.dove + QString::number(c.libere)));
        opzioni.doveStampo = c.dove;
        copione->righeLibere = c.libere;
        const QStringList salto = c.salto ? QStringList{u"ChiudiSezione"_s} : QStringList();
        EXPECT_EQ(conteggio + salto + bianche(c.bianche) + gruppo, fine());
    }
}

// The engine measures each closing section at its laid-out height (a wrapped declaration takes
// three lines): the blank lines push the group down by that height, and a group taller than the
// room left goes whole to the next page.
TEST_F(ZornaFineCorpoTest, TheClosingGroupIsMeasuredByItsHeight)
{
    m.TestoDichIntenti = u"Dichiarazione 12"_s;
    copione->corpo = [](int sezione, int &, int &, int &prodotto, bool &) {
        if (sezione < 0)
            prodotto = 3;
    };
    const QStringList conteggio = {u"StampaCorpo(-27) tipo 8 Dichiarazione 12"_s,
                                   u"ChiudiSezione"_s};
    const QStringList gruppo = {u"StampaCorpo(27) tipo 8 Dichiarazione 12"_s};

    copione->righeLibere = 10;
    EXPECT_EQ(conteggio + bianche(7) + gruppo, fine());

    copione->righeLibere = 2;
    copione->chiamate.clear();
    bool piena = false;
    m.StampaFineCorpo(piena, QString());
    const QStringList chiamate =
        copione->Solo({u"StampaCorpo"_s, u"ChiudiSezione"_s, u"NuovaPagina"_s});
    const QStringList salto = {u"NuovaPagina"_s, u"ChiudiSezione"_s};
    EXPECT_EQ(conteggio + salto + bianche(1) + gruppo, chiamate);
}

TEST_F(ZornaFineCorpoTest, NoMeasuredLineNoBlankLines)
{
    m.FlagPrezziIvati = u"N"_s;
    EXPECT_EQ(QStringList(), fine());
}

TEST_F(ZornaFineCorpoTest, PricesWithVatAreNotSaidWhenTheUserDoesNotWantIt)
{
    menu.impostaValore(u"Personal.Zornature.§NoDescPrezziIvati"_s, u"s"_s);
    m.FlagPrezziIvati = u"S"_s;
    EXPECT_EQ(QStringList(), fine());
}

TEST_F(ZornaFineCorpoTest, CoHoldersPrintByTheListingOption)
{
    struct Caso
    {
        QString opzione;
        int tipo;
        bool stampa;
    };
    m.CampiTesta().ScriviVar(u"T_CointNum"_s, 2, true, Variant(qint16(2)));
    for (const Caso &c : {Caso{u"P"_s, 2, true}, Caso{u"P"_s, 1, false}, Caso{u"S"_s, 1, true},
                          Caso{u"S"_s, 2, true}, Caso{u"N"_s, 2, false}}) {
        SCOPED_TRACE(qPrintable(c.opzione + QString::number(c.tipo)));
        m.msCointStaDet = c.opzione;
        m.CampiTesta().ScriviVar(u"T_CointTipo"_s, 2, true, Variant(qint16(c.tipo)));
        const QStringList righe = fine();
        EXPECT_EQ(c.stampa ? 2 : 0, righe.count(u"StampaCorpo(27) tipo 24"_s)
                                        + righe.count(u"StampaCorpo(-27) tipo 24"_s));
    }
}

TEST_F(ZornaFineCorpoTest, VatForCashPrintsOnlyUnderVatForCash)
{
    m.StaIvaPerCassaCorpo = u"N"_s;
    m.TestoIvaPerCassa = u"Operazione con IVA per cassa"_s;
    EXPECT_EQ(0, fine().count(u"StampaCorpo(-27) tipo 41"_s));

    m.StaIvaPerCassaCorpo = u"S"_s;
    const QStringList righe = fine();
    EXPECT_EQ(1, righe.count(u"StampaCorpo(-27) tipo 41"_s));
    EXPECT_EQ(1, righe.count(u"StampaCorpo(27) tipo 41"_s));
}

TEST_F(ZornaFineCorpoTest, TheSummaryLineNamesTheDocuments)
{
    tdb.esegui(u"UPDATE FattDocumenti SET RiepDoc = 'Rif. DDT:'"_s);
    apri();
    m.ElencoRiepDoc = u"ABC, DEF, "_s;

    EXPECT_EQ(QStringList{u"StampaCorpo(20) tipo 9 Rif. DDT: ABC, DEF"_s}, fine());
}

TEST_F(ZornaFineCorpoTest, ThePaymentDiscountHasATitleAndALinePerRate)
{
    scCalcPiedeFat &piede = m.mgCalcPiede();
    piede.obApplScontoPag = true;
    for (const auto &[iva, base] :
         QList<std::pair<QString, int>>{{u"22"_s, 100}, {u"10"_s, 0}, {u"4"_s, 50}}) {
        piede.ogIve.AddIva(iva);
        piede.ogIve.ogIva(iva).odSValPerSco = Currency(base);
    }
    // A rate whose base is made only of expenses still has its line.
    piede.ogIve.ogIva(u"10"_s).odSValSpesePerSco = Currency(0);
    piede.ogIve.ogIva(u"4"_s).odSValPerSco = Currency(0);
    piede.ogIve.ogIva(u"4"_s).odSValOmaggioPerSco = Currency(5);

    EXPECT_EQ((QStringList{u"StampaCorpo(26) tipo 5"_s, u"StampaCorpo(25) tipo 5"_s,
                           u"StampaCorpo(25) tipo 5"_s}),
              fine());
}

TEST_F(ZornaFineCorpoTest, DiscountStepsPrintDiscountedTotalsFirst)
{
    sc_test::inserisciRigaFattura(tdb, 57, 3,
                                  {{"Qta", 2},
                                   {"ValUnitario", 100},
                                   {"ValTotale", 171},
                                   {"ValEuro", 171},
                                   {"ScontoTot", u"10+5"_s},
                                   {"Omaggio", u"N"_s}});
    m.mgCalcPiede().CalcPiedeFat(2024, 57, false, -1);
    ASSERT_EQ(3, m.mgCalcPiede().oiNumSconti);

    m.mbNoErrSezSconti = true;
    EXPECT_EQ(
        (QStringList{u"StampaCorpo(52) tipo 25 sconto 2"_s, u"StampaCorpo(52) tipo 25 sconto 3"_s,
                     u"StampaCorpo(53) tipo 26 sconto 2"_s, u"StampaCorpo(53) tipo 26 sconto 3"_s}),
        fine().filter(u"sconto"_s));

    m.mbNoErrSezSconti = false;
    EXPECT_TRUE(fine().filter(u"sconto"_s).isEmpty());
}

TEST_F(ZornaFineCorpoTest, ExtraSectionsThenTheFixedNotesAtTheEnd)
{
    m.mbFineCorpo = true;
    m.mvSotAgg = {Variant(qint16(45)), Variant(qint16(41))};
    m.PosNotaFissa = {u"f"_s, u"I"_s, QString()};
    m.msSezStaTotAttr.clear();
    m.miSezTotAttr = 60;
    m.msStTotAttrTit = u"Riepilogo Adr"_s;
    m.msTotAttrCod = {u"ADR 3"_s};
    m.msTotAttrDes = {u"KG"_s};
    m.mdTotAttr = {4};

    EXPECT_EQ(
        (QStringList{u"StampaCorpo(60) tipo 27 "_s, u"StampaCorpo(60) tipo 27 Riepilogo Adr"_s,
                     u"StampaCorpo(60) tipo 27 ADR 3"_s, u"StampaCorpo(45) tipo 99"_s,
                     u"StampaCorpo(41) tipo 99"_s, u"StampaCorpo(23) tipo 6 nota 1"_s}),
        fine());
}
