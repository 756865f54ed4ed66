/*
 * Tests AggiornaRigaMovimento, the dispatch of one movement line. It reads the header and line
 * recordsets, computes the line's values into the context, and calls the progressives, costs and
 * supplier updates that the causal, the article and the flags call for. The fixture reads lines
 * with the same queries the walks use and dispatches each one. Its recording routines replace the
 * real updates, log each call with its key figures, and can return a scripted result or throw. A
 * parameterised table maps causals to expected call sequences; other tests cover table choice,
 * value conversion, level lines, early stops, recordset cleanup, expenses, and one run through the
 * real routines.
 */
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/confronti.h"
#include "support/AziendaArticoli.h"
#include "support/MovimentiProva.h"
#include "warehouse/AggiornaRigaMovimento.h"
#include "warehouse/ContestoAggMagazzino.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

// The header is joined with its causal, so the causal's fields are read as columns of the header
// recordset.
const QString sqlTestataSmistamento =
    u"Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali ON "
    "MovMagTes.MagCausale = MagCausali.MagCausale Where MovMagTes.anno = 2024 And "
    "MovMagTes.numreg = 1"_s;

// Article columns appended to every line query, read by the dispatch alongside the line's own
// fields.
const QString colonneArticoloSmistamento =
    u"Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, Articoli.GruppoForAb, "
    "Articoli.MastroForAb, Articoli.ContoForAb"_s;

QString sqlDettaglioSmistamento(const QString &d)
{
    // For d = MovMagDettApp: the scratch detail lines of 2024/1 with their article columns, in
    // RigLiv order.
    return u"Select "_s + d + u".*, "_s + colonneArticoloSmistamento + u" from "_s + d
           + u" Inner Join Articoli ON ("_s + d + u".Articolo = Articoli.Articolo) Where "_s + d
           + u".Anno = 2024 AND "_s + d + u".NumReg = 1 Order By "_s + d + u".RigLiv"_s;
}

QString sqlLivelliSmistamento(const QString &l, const QString &d)
{
    // Each level line is joined to its detail line on year, number and RigLiv to get Articolo, and
    // then to the article.
    return u"Select "_s + l + u".*, "_s + d + u".Articolo, "_s + colonneArticoloSmistamento
           + u" from ("_s + l + u" Inner Join "_s + d + u" ON ("_s + d + u".NumReg = "_s + l
           + u".NumReg) AND ("_s + d + u".Anno = "_s + l + u".Anno) AND ("_s + d + u".RigLiv = "_s
           + l + u".RigLiv)) Inner Join Articoli ON ("_s + d
           + u".Articolo = Articoli.Articolo) Where "_s + d + u".Anno = 2024 AND "_s + d
           + u".NumReg = 1"_s;
}

QString testoSiNo(bool valore)
{
    // Appended to progressives calls, where "sì" marks a call with load and unload swapped.
    return valore ? u"sì"_s : u"no"_s;
}

} // namespace

/// Movement 2024/1 of 10 March 2024 from warehouse "M1" to "M2", supplier 04-01-0007, in euro,
/// causal "CAU" (each test writes it), one detail line of article "ART1" (Qta 4 at 2.5, value 10)
/// both in the scratch table and in the movement's own. The update routines are replaced by
/// recording ones unless a test asks for the real ones: the progressives hand back a stock change
/// of 1 (source) or 2 (destination) and a load direction of -1 or 1.
class AggiornaRigaMovimentoTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        SvuotaCacheValute();
        sc_test::MovimentiProva::impostaDecimali();
        // Supplier articles are managed by default; dispatch cases change this.
        Programma().MagGesArtFor = u"S"_s;
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        db.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 3}});
        // USD has operator "/" and CHF "*", which decide how the rate converts values into euro.
        db.inserisci("Monete", {{"Moneta", u"USD"_s}, {"Operatore", u"/"_s}});
        db.inserisci("Monete", {{"Moneta", u"CHF"_s}, {"Operatore", u"*"_s}});
        db.inserisci("Articoli", {{"Articolo", u"ART1"_s}, {"ArtMag", u"S"_s}});
        sc_test::MovimentiProva(db).testataTrasferimento(1);
        // The same line sits in both tables, so both posting and reversal find it.
        for (const char *tabella : {"MovMagDettApp", "MovMagDett"})
            db.inserisci(tabella, {{"Anno", 2024},
                                   {"NumReg", 1},
                                   {"RigLiv", 1},
                                   {"RigReg", 1},
                                   {"Articolo", u"ART1"_s},
                                   {"UM", u"PZ"_s},
                                   {"Qta", 4},
                                   {"QtaAggMag", 4},
                                   {"ValUnitario", 2.5},
                                   {"ValTotale", 10},
                                   {"ValLire", 19363},
                                   {"ValEuro", 10}});
        registra();
    }
    void TearDown() override
    {
        rs.ChiudiTutti();
        SvuotaCacheValute();
    }

    void causale(QList<TestDb::Campo> campi)
    {
        // Each test writes its own causal fields; the code CAU is always added.
        campi.append({"MagCausale", u"CAU"_s});
        db.inserisci("MagCausali", campi);
    }

    /// Replaces the recorded routines with recording ones: each call is written to chiamate,
    /// gives back the result set for it in esiti (Empty for the costs, 0 otherwise) and raises
    /// error 3260 when it is the one named in lancia.
    void registra()
    {
        RoutineAggRiga &r = contesto.Routine;
        r.AggiornaArticoliProg = [this](ContestoAggMagazzino &c, const QString &psMagazzino,
                                        bool pbScambiaCarScar, const QString &, GestRecordset &g,
                                        const QString &, const QString &, const QString &,
                                        const QString &psTabRighe, QString &psChiaveProg,
                                        const QString &psChiaveCosti, double &pdVarGiacenza,
                                        qint16 &piAggMedioCar, bool, qint16, double &, double &) {
            const QString nome = u"Prog "_s + psMagazzino;
            // Records the warehouse and the swap flag, for example "Prog M2 no".
            chiamate << nome + u' ' + testoSiNo(pbScambiaCarScar);
            valoriVisti = c.ValoriRiga;
            tabRigheVista = psTabRighe;
            chiaviViste << psChiaveCosti;
            // As the real update does: the previous row's recordset closed, the new one stays
            // open under its key.
            if (!psChiaveProg.isEmpty())
                g.Chiudi(psChiaveProg);
            psChiaveProg = g.Apri(gestore, gestore.chiaveAzienda(), QString(),
                                  u"Select * from ArticoliProg Where Anno = -1"_s);
            chiaviViste << psChiaveProg;
            // M1 gives a stock change of 1 and direction -1, M2 gives 2 and 1, so "Costi 2 1"
            // shows that costs received the destination's figures.
            pdVarGiacenza = psMagazzino == u"M1"_s ? 1 : 2;
            piAggMedioCar = psMagazzino == u"M1"_s ? -1 : 1;
            return esito(nome, Variant(qint16(0)));
        };
        r.AggiornaArticoliCosti =
            [this](ContestoAggMagazzino &c, const QString &, GestRecordset &g, const QString &,
                   const QString &, const QString &, const QString &psTabRighe,
                   const QString &psChiaveCosti, double pdVarGiacenza, qint16 piAggMedioCar,
                   const double &pdTotaleSpese, const QString &psRipartSpesePercVal) {
                chiamate << u"Costi %1 %2"_s.arg(pdVarGiacenza).arg(piAggMedioCar);
                valoriVisti = c.ValoriRiga;
                tabRigheVista = psTabRighe;
                chiaviViste << psChiaveCosti;
                // The levels of the cost row the dispatch positioned, or "-" when the costs
                // recordset is empty.
                rigaCostiVista = g.Vuoto(psChiaveCosti)
                                     ? u"-"_s
                                     : g.Valore(psChiaveCosti, u"Livello1"_s).toText() + u'/'
                                           + g.Valore(psChiaveCosti, u"Livello2"_s).toText();
                speseViste << u"%1 %2"_s.arg(pdTotaleSpese).arg(psRipartSpesePercVal);
                return esito(u"Costi"_s, Variant());
            };
        r.AggiornaArticoliFor = [this](GestRecordset &, const QString &, const QString &,
                                       const QString &, const QString &, const double &,
                                       const QString &) {
            chiamate << u"For"_s;
            return esito(u"For"_s, Variant(qint16(0)));
        };
    }
    Variant esito(const QString &nome, const Variant &normale)
    {
        // lancia names a call such as "Prog M1", "Costi" or "For"; that call throws instead of
        // returning.
        if (nome == lancia)
            throw VbError(3260, u"Dati bloccati"_s);
        // A scripted result from esiti takes precedence over the normal one.
        return esiti.value(nome, normale);
    }

    /// Dispatches every line of the kind of movement 2024/1, read as the walks read it: from the
    /// scratch tables when posting, else from the movement's own. The result of the last line.
    Variant smista(const QString &modo = u"A"_s, const QString &tipo = u"D"_s,
                   bool tabReale = false)
    {
        // Reads the movement's own tables when reversing or when the flag is set; otherwise it
        // reads the scratch ones.
        const bool reale = uguale(modo, u"D") || tabReale;
        const QString d = reale ? u"MovMagDett"_s : u"MovMagDettApp"_s;
        const QString l = reale ? u"MovMagLiv"_s : u"MovMagLivApp"_s;
        const QString chiaveDb = gestore.chiaveAzienda();
        const QString chiaveTes = rs.Apri(gestore, chiaveDb, QString(), sqlTestataSmistamento);
        const QString chiaveRighe =
            rs.Apri(gestore, chiaveDb, QString(),
                    tipo == u"D"_s ? sqlDettaglioSmistamento(d) : sqlLivelliSmistamento(l, d));
        Variant ultimo;
        for (; !rs.FineRecord(chiaveRighe); rs.Successivo(chiaveRighe)) {
            // Fresh unload values for each line, unlike the expenses fields.
            double valScaricoLire = 0;
            double valScarico = 0;
            // totaleSpese and ripartSpese are fixture fields handed to every line, so a change by
            // one line is seen by the next and by the test.
            ultimo = AggiornaRigaMovimento(contesto, modo, tabReale, rs, chiaveTes, chiaveRighe,
                                           tipo, true, 0, valScaricoLire, valScarico, aggProg,
                                           aggCosti, totaleSpese, ripartSpese);
        }
        rs.Chiudi(chiaveTes);
        rs.Chiudi(chiaveRighe);
        return ultimo;
    }

    /// Replaces the lines by a detail line of article "ARTL", whose sizes are kept (LivGruppo1)
    /// and whose prices distinguish piLivelli levels, with its one level line XL/ROSSO of 3 pieces.
    void rigaConTaglie(int piLivelli)
    {
        db.inserisci("Articoli", {{"Articolo", u"ARTL"_s},
                                  {"ArtMag", u"S"_s},
                                  {"LivGruppo1", u"TG"_s},
                                  {"FlagLivLis", QString::number(piLivelli)}});
        for (const QString &suffisso : {QString(), u"App"_s}) {
            db.esegui(u"UPDATE MovMagDett"_s + suffisso + u" SET Articolo = 'ARTL'"_s);
            // The level line is written to both level tables, matching the detail line in both.
            db.inserisci(u"MovMagLiv"_s + suffisso, {{"Anno", 2024},
                                                     {"NumReg", 1},
                                                     {"RigLiv", 1},
                                                     {"Livello1", u"XL"_s},
                                                     {"Livello2", u"ROSSO"_s},
                                                     {"Qta", 3},
                                                     {"QtaAggMag", 3},
                                                     {"ValUnitario", 2},
                                                     {"ValEuro", 6}});
        }
    }

    GestRecordset rs;
    ContestoAggMagazzino contesto;
    bool aggProg = true;
    bool aggCosti = true;
    double totaleSpese = 0;
    QString ripartSpese = u"V"_s;

    QStringList chiamate;
    QMap<QString, Variant> esiti;
    QString lancia;
    ValoriRigaMovimento valoriVisti;
    QString tabRigheVista;
    QString rigaCostiVista;
    QStringList chiaviViste;
    QStringList speseViste;
};

namespace {

/// A causal and the updates its line reaches, in order.
struct CasoSmistamento
{
    const char *nome;
    QList<TestDb::Campo> causale;
    QString atteso; // the calls joined by "|"
    QString modo = u"A"_s;
    QString gesArtFor = u"S"_s;
    // Written into the UPDATE as it stands, so NULL can be tested as well as quoted values.
    QString artMag = u"'S'"_s; // as an SQL literal
    bool aggProg = true;
    bool aggCosti = true;
};

void PrintTo(const CasoSmistamento &caso, std::ostream *os)
{
    *os << caso.nome;
}

const QList<TestDb::Campo> acquistoSmistamento = {
    {"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"Prov", u"F"_s}, {"Dest", u"M"_s}};
const QList<TestDb::Campo> trasferimentoSmistamento = {
    {"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"Prov", u"M"_s}, {"Dest", u"M"_s}};

QList<TestDb::Campo> conCampi(QList<TestDb::Campo> campi, const QList<TestDb::Campo> &altri)
{
    for (const TestDb::Campo &altro : altri) {
        // Fields of altri replace those of the same name; the others are appended. Purchase plus
        // CarScar S gives a purchase with the direction changed.
        campi.removeIf([&](const TestDb::Campo &c) { return c.nome == altro.nome; });
        campi.append(altro);
    }
    return campi;
}

// Posted into M2, a purchase calls the destination's progressives unswapped, then costs with 2 and
// 1, then the supplier record; reversed, it skips the supplier. A transfer calls M1, then M2
// swapped. Kinds O and d reach nothing. Without progressives, costs get 0 and 0; without costs,
// the supplier call is skipped too.
const QList<CasoSmistamento> casiSmistamento = {
    {"PurchasePostedWithSupplierArticles", acquistoSmistamento, u"Prog M2 no|Costi 2 1|For"_s},
    {"PurchaseWithSupplierArticlesInLowerCase", acquistoSmistamento, u"Prog M2 no|Costi 2 1|For"_s,
     u"A"_s, u"s"_s},
    {"PurchaseReversed", acquistoSmistamento, u"Prog M2 no|Costi 2 1"_s, u"D"_s},
    {"PurchaseWithoutSupplierArticles", acquistoSmistamento, u"Prog M2 no|Costi 2 1"_s, u"A"_s,
     u"N"_s},
    {"ReturnToTheSupplier",
     conCampi(acquistoSmistamento, {{"CarScar", u"S"_s}, {"Prov", u"M"_s}, {"Dest", u"F"_s}}),
     u"Prog M1 no|Costi 1 -1|For"_s},
    {"TransferHandsOnTheDestination", trasferimentoSmistamento,
     u"Prog M1 no|Prog M2 sì|Costi 2 1"_s},
    {"TransferReversed", trasferimentoSmistamento, u"Prog M1 no|Prog M2 sì|Costi 2 1"_s, u"D"_s},
    {"NoLoadNorUnload", conCampi(acquistoSmistamento, {{"CarScar", u"N"_s}}), u"Prog M2 no"_s},
    {"InventoryKind", conCampi(acquistoSmistamento, {{"TipoMov", u"I"_s}}), u"Prog M2 no"_s},
    {"InitialStockIntoANumberedProgressive",
     conCampi(acquistoSmistamento, {{"TipoMov", u"V"_s}, {"QualeProgrQta", 2}}), u"Prog M2 no"_s},
    {"InitialStock",
     conCampi(acquistoSmistamento,
              {{"TipoMov", u"v"_s}, {"QualeProgrQta", 0}, {"Prov", QVariant()}}),
     u"Prog M2 no|Costi 2 1"_s},
    {"NumberedProgressiveOfAnotherKind", conCampi(acquistoSmistamento, {{"QualeProgrQta", 2}}),
     u"Prog M2 no|Costi 2 1|For"_s},
    {"OrderKind", conCampi(acquistoSmistamento, {{"TipoMov", u"O"_s}}), QString()},
    {"KindDInLowerCase", conCampi(acquistoSmistamento, {{"TipoMov", u"d"_s}}), QString()},
    {"ArticleNotInStock", acquistoSmistamento, QString(), u"A"_s, u"S"_s, u"'N'"_s},
    {"ArticleWithoutStockFlag", acquistoSmistamento, u"Prog M2 no|Costi 2 1|For"_s, u"A"_s, u"S"_s,
     u"NULL"_s},
    // An empty source is no warehouse: the destination alone, and no transfer.
    {"EmptySource", conCampi(trasferimentoSmistamento, {{"Prov", QVariant()}}),
     u"Prog M2 no|Costi 2 1"_s},
    // "Not I" and "not N" are not met by an empty kind or direction.
    {"EmptyKind", conCampi(acquistoSmistamento, {{"TipoMov", QVariant()}}), u"Prog M2 no"_s},
    {"EmptyDirection", conCampi(acquistoSmistamento, {{"CarScar", QVariant()}}), u"Prog M2 no"_s},
    {"ProgressivesNotAllowed", acquistoSmistamento, u"Costi 0 0|For"_s, u"A"_s, u"S"_s, u"'S'"_s,
     false},
    {"CostsNotAllowed", acquistoSmistamento, u"Prog M2 no"_s, u"A"_s, u"S"_s, u"'S'"_s, true,
     false},
};

} // namespace

class AggiornaRigaMovimentoCasi : public AggiornaRigaMovimentoTest,
                                  public testing::WithParamInterface<CasoSmistamento>
{
};

TEST_P(AggiornaRigaMovimentoCasi, ReachesTheUpdatesOfItsCausal)
{
    const CasoSmistamento &caso = GetParam();
    causale(caso.causale);
    // Sets the stock flag of every article from the case literal, including NULL.
    db.esegui(u"UPDATE Articoli SET ArtMag = "_s + caso.artMag);
    Programma().MagGesArtFor = caso.gesArtFor;
    aggProg = caso.aggProg;
    aggCosti = caso.aggCosti;

    const Variant esitoRiga = smista(caso.modo);

    EXPECT_EQ(caso.atteso, chiamate.join(u'|'));
    // Every recording routine returns 0 or Empty, so the last line's result is 0.
    EXPECT_EQ(Variant(qint16(0)), esitoRiga);
}

INSTANTIATE_TEST_SUITE_P(Causali, AggiornaRigaMovimentoCasi, testing::ValuesIn(casiSmistamento),
                         [](const testing::TestParamInfo<CasoSmistamento> &info) {
                             return std::string(info.param.nome);
                         });

TEST_F(AggiornaRigaMovimentoTest, ReadsTheLineFromTheTableOfItsModeAndFlag)
{
    causale(acquistoSmistamento);
    struct CasoTabella
    {
        QString modo;
        bool tabReale;
        QString tipo;
        QString tabella;
    };
    // Lower-case "a" still reads the scratch table. The flag or a reversal reads the movement's
    // own.
    const QList<CasoTabella> dettagli = {
        {u"A"_s, false, u"D"_s, u"MovMagDettApp"_s}, {u"a"_s, false, u"D"_s, u"MovMagDettApp"_s},
        {u"A"_s, true, u"D"_s, u"MovMagDett"_s},     {u"D"_s, false, u"D"_s, u"MovMagDett"_s},
        {u"d"_s, true, u"D"_s, u"MovMagDett"_s},
    };
    const QList<CasoTabella> livelli = {
        {u"A"_s, false, u"L"_s, u"MovMagLivApp"_s},
        {u"A"_s, true, u"L"_s, u"MovMagLiv"_s},
        {u"D"_s, false, u"L"_s, u"MovMagLiv"_s},
    };
    const auto prova = [this](const QList<CasoTabella> &casi) {
        for (const CasoTabella &caso : casi) {
            SCOPED_TRACE(QString(caso.modo + u' ' + testoSiNo(caso.tabReale) + u' ' + caso.tipo)
                             .toStdString());
            tabRigheVista.clear();
            smista(caso.modo, caso.tipo, caso.tabReale);
            EXPECT_EQ(caso.tabella, tabRigheVista);
        }
    };

    prova(dettagli);
    // The level cases need a level line; 0 levels, because only the table read matters here.
    rigaConTaglie(0);
    prova(livelli);
}

TEST_F(AggiornaRigaMovimentoTest, ComputesTheLineValuesBeforeTheUpdates)
{
    causale(acquistoSmistamento);
    struct CasoValori
    {
        const char *nome;
        QString moneta;
        double cambio, qta, qtaAggMag;
        ValoriRigaMovimento atteso; // Qta, ValLire, ValEuro, ValUnitLire, ValUnitEuro
    };
    // Every line is worth 19363 lire, 10 euro, at a unit value of 10 in its currency; the lira's
    // unit values have 1 decimal, the euro's 3.
    const QList<CasoValori> casi = {
        {"NoStockQuantityConvertsTheUnitValue", u"USD"_s, 2, 3, 0, {0, 19363, 10, 9681.4, 5}},
        {"CurrencyThatMultiplies", u"CHF"_s, 2, 4, 4, {4, 19363, 10, 38725.4, 20}},
        {"SameQuantitiesConvertTheUnitValue", u"Euro"_s, 1, 4, 4, {4, 19363, 10, 19362.7, 10}},
        {"StockQuantityDividesTheValues", u"USD"_s, 2, 3, 6.004, {6, 19363, 10, 3227.2, 1.667}},
        {"StockQuantityRoundedToZero", u"USD"_s, 2, 3, 0.004, {0, 19363, 10, 9681.4, 5}},
    };
    for (const CasoValori &caso : casi) {
        SCOPED_TRACE(caso.nome);
        db.esegui(
            u"UPDATE MovMagTes SET Moneta = '%1', Cambio = %2"_s.arg(caso.moneta).arg(caso.cambio));
        db.esegui(
            u"UPDATE MovMagDettApp SET Qta = %1, QtaAggMag = %2, ValUnitario = 10"_s.arg(caso.qta)
                .arg(caso.qtaAggMag));
        // Reset so that each case checks the values it computed.
        valoriVisti = ValoriRigaMovimento();

        smista();

        EXPECT_EQ(u"Prog M2 no|Costi 2 1|For"_s, chiamate.join(u'|'));
        EXPECT_DOUBLE_EQ(caso.atteso.Qta, valoriVisti.Qta);
        EXPECT_DOUBLE_EQ(caso.atteso.ValLire, valoriVisti.ValLire);
        EXPECT_DOUBLE_EQ(caso.atteso.ValEuro, valoriVisti.ValEuro);
        EXPECT_DOUBLE_EQ(caso.atteso.ValUnitLire, valoriVisti.ValUnitLire);
        EXPECT_DOUBLE_EQ(caso.atteso.ValUnitEuro, valoriVisti.ValUnitEuro);
        chiamate.clear();
    }
}

TEST_F(AggiornaRigaMovimentoTest, UnitValueInACurrencyWithoutARateIsAnErrorOfTheLine)
{
    causale(acquistoSmistamento);
    // With no stock quantity the unit value must be converted, and a rate of 0 makes that an error
    // before any update is called.
    db.esegui(u"UPDATE MovMagTes SET Moneta = 'USD', Cambio = 0"_s);
    db.esegui(u"UPDATE MovMagDettApp SET QtaAggMag = 0"_s);

    try {
        smista();
        ADD_FAILURE() << "no error raised";
    } catch (const VbError &errore) {
        EXPECT_EQ(ErrCambioMancante, errore.number());
    }
    EXPECT_TRUE(chiamate.isEmpty());
}

TEST_F(AggiornaRigaMovimentoTest, CostRowOfALevelLineHasTheLevelsItsPricesDistinguish)
{
    causale(acquistoSmistamento);
    rigaConTaglie(1);
    // Cost rows for the first level only, both levels, and neither level, written as "~ç~".
    for (const auto &[livello1, livello2] :
         {std::pair(u"XL"_s, u"~ç~"_s), std::pair(u"XL"_s, u"ROSSO"_s),
          std::pair(u"~ç~"_s, u"~ç~"_s)})
        db.inserisci("ArticoliCosti", {{"Anno", 2024},
                                       {"Articolo", u"ARTL"_s},
                                       {"Livello1", livello1},
                                       {"Livello2", livello2}});
    struct CasoLivelli
    {
        const char *flagLivLis;
        QString gesTaglie;
        QString riga;
    };
    // FlagLivLis 1 keeps the first level when GesTaglie is S in either case, and neither level
    // with N; 2 keeps both; 0 keeps none.
    const QList<CasoLivelli> casi = {
        {"1", u"S"_s, u"XL/~ç~"_s},   {"1", u"s"_s, u"XL/~ç~"_s},  {"1", u"N"_s, u"~ç~/~ç~"_s},
        {"2", u"S"_s, u"XL/ROSSO"_s}, {"0", u"S"_s, u"~ç~/~ç~"_s},
    };
    for (const CasoLivelli &caso : casi) {
        SCOPED_TRACE(std::string(caso.flagLivLis) + ' ' + caso.gesTaglie.toStdString());
        db.esegui(
            u"UPDATE Articoli SET FlagLivLis = '%1'"_s.arg(QLatin1StringView(caso.flagLivLis)));
        menu.impostaValore(u"Mag.GesTaglie"_s, caso.gesTaglie);
        rigaCostiVista.clear();

        smista(u"A"_s, u"L"_s);

        EXPECT_EQ(caso.riga, rigaCostiVista);
    }
}

TEST_F(AggiornaRigaMovimentoTest, ArticleWithLevelsMovesThroughItsLevelLinesOnly)
{
    causale(acquistoSmistamento);
    rigaConTaglie(1);

    // An article with levels reaches no update from its detail line.
    smista(u"A"_s, u"D"_s);
    EXPECT_TRUE(chiamate.isEmpty());

    smista(u"A"_s, u"L"_s);
    EXPECT_EQ(u"Prog M2 no|Costi 2 1|For"_s, chiamate.join(u'|'));
    // The values come from the level line: 3 pieces at 2.
    EXPECT_DOUBLE_EQ(3, valoriVisti.Qta);
    EXPECT_DOUBLE_EQ(2, valoriVisti.ValUnitEuro);
}

TEST_F(AggiornaRigaMovimentoTest, FirstNonZeroResultSkipsTheLaterUpdatesAndClosesTheLine)
{
    struct CasoEsito
    {
        QString chiamata;
        Variant esito;
        const QList<TestDb::Campo> &causale;
        QString chiamate;
        Variant atteso;
    };
    // A transfer whose Prog M1 returns 7 stops before Prog M2. A qint32 5 comes back with its
    // type. Costs returning 0 let the supplier update run.
    const QList<CasoEsito> casi = {
        {u"Prog M1"_s, Variant(qint16(7)), trasferimentoSmistamento, u"Prog M1 no"_s,
         Variant(qint16(7))},
        {u"Prog M2"_s, Variant(qint32(5)), trasferimentoSmistamento, u"Prog M1 no|Prog M2 sì"_s,
         Variant(qint32(5))},
        {u"Costi"_s, Variant(qint16(3)), acquistoSmistamento, u"Prog M2 no|Costi 2 1"_s,
         Variant(qint16(3))},
        {u"Costi"_s, Variant(qint16(0)), acquistoSmistamento, u"Prog M2 no|Costi 2 1|For"_s,
         Variant(qint16(0))},
        {u"For"_s, Variant(qint16(4)), acquistoSmistamento, u"Prog M2 no|Costi 2 1|For"_s,
         Variant(qint16(4))},
    };
    for (const CasoEsito &caso : casi) {
        SCOPED_TRACE(caso.chiamate.toStdString());
        db.esegui(u"DELETE FROM MagCausali"_s);
        causale(caso.causale);
        chiamate.clear();
        chiaviViste.clear();
        esiti = {{caso.chiamata, caso.esito}};

        const Variant esitoRiga = smista();

        EXPECT_EQ(caso.chiamate, chiamate.join(u'|'));
        EXPECT_EQ(caso.atteso, esitoRiga);
        // Every key a routine saw, including the progressives recordsets the fakes opened, must be
        // closed when the line ends.
        ASSERT_FALSE(chiaviViste.isEmpty());
        for (const QString &chiave : std::as_const(chiaviViste)) {
            EXPECT_FALSE(chiave.isEmpty());
            EXPECT_FALSE(rs.Aperto(chiave)) << chiave.toStdString();
        }
    }
}

TEST_F(AggiornaRigaMovimentoTest, ErrorOfAnUpdateLeavesNoRecordsetOfTheLineOpen)
{
    causale(trasferimentoSmistamento);
    // Destination F turns the transfer into a return from M1, so progressives, costs and supplier
    // are all reached and each can throw in turn.
    db.esegui(u"UPDATE MagCausali SET Dest = 'F'"_s);
    for (const QString &chiamata : {u"Prog M1"_s, u"Costi"_s, u"For"_s}) {
        SCOPED_TRACE(chiamata.toStdString());
        chiaviViste.clear();
        lancia = chiamata;

        try {
            smista();
            ADD_FAILURE() << "no error raised";
        } catch (const VbError &errore) {
            EXPECT_EQ(3260, errore.number());
        }

        ASSERT_FALSE(chiaviViste.isEmpty());
        for (const QString &chiave : std::as_const(chiaviViste))
            EXPECT_FALSE(rs.Aperto(chiave)) << chiave.toStdString();
    }
}

TEST_F(AggiornaRigaMovimentoTest, ExpensesTotalOfMinusOneIsSpreadOnEveryLine)
{
    causale(acquistoSmistamento);
    // A second line with a negative quantity, so the total is shown reaching every line.
    db.inserisci("MovMagDettApp", {{"Anno", 2024},
                                   {"NumReg", 1},
                                   {"RigLiv", 2},
                                   {"RigReg", 2},
                                   {"Articolo", u"ART1"_s},
                                   {"Qta", -5},
                                   {"QtaAggMag", -5}});
    totaleSpese = -1;
    ripartSpese = u"Q"_s;

    smista();

    // -1 is handed unchanged to both lines and stays in the fields afterwards.
    EXPECT_EQ(QStringList({u"-1 Q"_s, u"-1 Q"_s}), speseViste);
    EXPECT_EQ(-1, totaleSpese);
    EXPECT_EQ(u"Q"_s, ripartSpese);
}

TEST_F(AggiornaRigaMovimentoTest, WalkThatSpreadsNoExpensesClearsTheTotalAndTheSetting)
{
    causale(acquistoSmistamento);
    contesto.NonRipartireSpese = true;
    totaleSpese = 250;
    ripartSpese = u"V"_s;

    // When expenses are not spread, costs see 0 with an empty setting, and the fixture's fields
    // are cleared as well.
    smista(u"D"_s);

    EXPECT_EQ(QStringList({u"0 "_s}), speseViste);
    EXPECT_EQ(0, totaleSpese);
    EXPECT_EQ(QString(), ripartSpese);
}

TEST_F(AggiornaRigaMovimentoTest, PurchasePostedAndReversedThroughTheArticleRecords)
{
    // Default routines replace the recording ones, so the real updates write to the article
    // tables.
    contesto.Routine = RoutineAggRiga();
    causale({{"TipoMov", u"N"_s},
             {"CarScar", u"C"_s},
             {"Prov", u"F"_s},
             {"Dest", u"M"_s},
             {"Segno", u"+"_s},
             {"AggCostoUlt", u"S"_s},
             {"AcqVen", u"A"_s}});
    // The numbers of the one row of a query, joined by blanks; "-" without a row.
    const auto numeri = [this](const QString &sql) {
        QSqlQuery query(db.database());
        // A failed query or no row gives "-".
        if (!query.exec(sql) || !query.next())
            return u"-"_s;
        QStringList parti;
        for (int i = 0; i < query.record().count(); ++i)
            parti << QString::number(query.value(i).toDouble());
        return parti.join(u' ');
    };
    const QString progressivi =
        u"SELECT QtaCarico, ValCarico FROM ArticoliProg WHERE Anno = 2024 AND Magazzino = 'M2' "
        "AND Articolo = 'ART1' AND Livello1 = '~ç~' AND Livello2 = '~ç~'"_s;
    const QString costi = u"SELECT CostoUltimo, QtaAcquisti, ValAcquisti FROM ArticoliCosti "
                          "WHERE Anno = 2024 AND Articolo = 'ART1'"_s;
    const QString fornitore = u"SELECT CostoUltimo FROM ArticoliFor WHERE Articolo = 'ART1' AND "
                              "GruppoFor = '04' AND MastroFor = '01' AND ContoFor = '0007'"_s;

    EXPECT_EQ(Variant(qint16(0)), smista());
    // Posting loads 4 pieces worth 10 into M2; the last cost is 10/4 = 2.5, for the article and
    // for supplier 04-01-0007.
    EXPECT_EQ(u"4 10"_s, numeri(progressivi));
    EXPECT_EQ(u"2.5 4 10"_s, numeri(costi));
    EXPECT_EQ(u"2.5"_s, numeri(fornitore));

    EXPECT_EQ(Variant(qint16(0)), smista(u"D"_s));
    // Reversing zeroes the progressives and purchases but keeps the rows and the last cost of 2.5.
    EXPECT_EQ(u"0 0"_s, numeri(progressivi));
    EXPECT_EQ(u"2.5 0 0"_s, numeri(costi));
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM ArticoliProg"_s).toInt());
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM ArticoliFor"_s).toInt());
}
