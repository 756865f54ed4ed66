/*
 * Tests that recording a purchase line writes the supplier's last purchase of an article into
 * ArticoliFor: date, currency, unit cost and unit of measure, keyed by article, levels and
 * supplier. The fixture builds one article, a causal, a purchase header in USD from supplier
 * 04-01-0007, and one scratch detail line. aggiornaFornitore opens the header and line recordsets
 * the way the posting walk does, calls AggiornaArticoliFor, then closes both keys. fornitori reads
 * every supplier row back as a pipe-joined string so each case compares whole rows at once.
 */
#include "core/StatoProgramma.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "support/MovimentiProva.h"
#include "warehouse/AggiornaArticoliFor.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

/// Purchase 2024/1 of 10 March 2024 in USD from supplier 04-01-0007, causal "CAU" spreading its
/// expenses by value; one scratch detail line of article "ART1" (prices by both levels): 10 PZ
/// at 20, worth 200. Levels are managed.
class AggiornaArticoliForTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        Programma().DecimaliGestEuro = 2;
        // Level management is on for the fixture; the last test switches it off to show level
        // lines meeting in the row without levels.
        menu.impostaValore(u"Mag.GesTaglie"_s, u"S"_s);
        // FlagLivLis 2 keeps both levels in the supplier row; the level tests set it to 1 and 0 to
        // drop Livello2, then both levels, to the "~ç~" mark.
        db.inserisci("Articoli", {{"Articolo", u"ART1"_s}, {"ArtMag", u"S"_s}, {"FlagLivLis", 2}});
        // RipartSpese "V" is the causal's own spreading mode; the expense tests also pass "V"
        // explicitly to the call.
        db.inserisci("MagCausali", {{"MagCausale", u"CAU"_s},
                                    {"TipoMov", u"N"_s},
                                    {"CarScar", u"C"_s},
                                    {"Prov", u"F"_s},
                                    {"Dest", u"M"_s},
                                    {"RipartSpese", u"V"_s}});
        // The header's currency and supplier become the Moneta and supplier columns of the
        // recorded row.
        sc_test::MovimentiProva(db).testata(1, u"CAU"_s,
                                            {{"Moneta", u"USD"_s},
                                             {"GruppoCliFor", u"04"_s},
                                             {"MastroCliFor", u"01"_s},
                                             {"ContoCliFor", u"0007"_s}});
        // ValUnitario 20 becomes CostoUltimo 20 in acquistoRegistrato; the filter test rewrites
        // ValUnitario and QtaAggMag to see which lines are skipped.
        db.inserisci("MovMagDettApp", {{"Anno", 2024},
                                       {"NumReg", 1},
                                       {"RigLiv", 1},
                                       {"RigReg", 1},
                                       {"Articolo", u"ART1"_s},
                                       {"UM", u"PZ"_s},
                                       {"Qta", 10},
                                       {"QtaAggMag", 10},
                                       {"ValUnitario", 20},
                                       {"ValTotale", 200}});
    }
    // Closes every recordset still open, so a failed assertion between Apri and Chiudi leaves
    // nothing behind for the next test.
    void TearDown() override { rs.ChiudiTutti(); }

    /// Opens the header and the scratch line of the kind as the posting walk does and records
    /// the purchase.
    Variant aggiornaFornitore(const QString &tipo = u"D"_s, double totaleSpese = 0,
                              const QString &ripartSpese = QString())
    {
        // The article's FlagLivLis is joined into the lines so the code under test can tell which
        // levels the supplier row keeps.
        const QString articolo = u"Articoli.FlagLivLis"_s;
        QString sqlRighe;
        QString tabRighe;
        // A detail line ("D") is read directly; any other kind reads level lines joined to their
        // detail line by year, number and RigLiv to get the article.
        if (tipo == u"D"_s) {
            tabRighe = u"MovMagDettApp"_s;
            sqlRighe = u"Select MovMagDettApp.*, "_s + articolo
                       + u" from MovMagDettApp Inner Join Articoli ON (MovMagDettApp.Articolo"
                         " = Articoli.Articolo) Where MovMagDettApp.Anno = 2024"_s;
        } else {
            tabRighe = u"MovMagLivApp"_s;
            sqlRighe = u"Select MovMagLivApp.*, MovMagDettApp.Articolo, "_s + articolo
                       + u" from (MovMagLivApp Inner Join MovMagDettApp ON (MovMagDettApp.NumReg"
                         " = MovMagLivApp.NumReg) AND (MovMagDettApp.Anno = MovMagLivApp.Anno)"
                         " AND (MovMagDettApp.RigLiv = MovMagLivApp.RigLiv)) Inner Join"
                         " Articoli ON (MovMagDettApp.Articolo = Articoli.Articolo) Where"
                         " MovMagDettApp.Anno = 2024"_s;
        }
        const QString chiaveDb = gestore.chiaveAzienda();
        const QString chiaveTes =
            rs.Apri(gestore, chiaveDb, QString(),
                    u"Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali ON"
                    " MovMagTes.MagCausale = MagCausali.MagCausale Where MovMagTes.anno = 2024"
                    " And MovMagTes.numreg = 1"_s);
        const QString chiaveRighe = rs.Apri(gestore, chiaveDb, QString(), sqlRighe);
        // The function returns a status Variant; every test that checks it expects qint16 0.
        const Variant esito = AggiornaArticoliFor(rs, chiaveTes, chiaveRighe, tipo, tabRighe,
                                                  totaleSpese, ripartSpese);
        rs.Chiudi(chiaveTes);
        rs.Chiudi(chiaveRighe);
        return esito;
    }

    /// Every supplier row as "levels|supplier|date|currency|cost|unit".
    QStringList fornitori()
    {
        QSqlQuery query(db.database());
        EXPECT_TRUE(query.exec(u"SELECT Articolo, Livello1, Livello2, GruppoFor, MastroFor,"
                               " ContoFor, DataUltAcq, Moneta, CostoUltimo, UltUM FROM ArticoliFor"
                               " ORDER BY Livello1, Livello2"_s));
        QStringList righe;
        while (query.next()) {
            QStringList parti;
            // Ten columns, in the order of the SELECT above.
            for (int i = 0; i < 10; ++i) {
                const QVariant v = query.value(i);
                parti << (v.isNull() ? u"null"_s
                          : i == 6   ? v.toString().left(10)
                          : i == 8   ? QString::number(v.toDouble())
                                     : v.toString());
            }
            righe << parti.join(u'|');
        }
        return righe;
    }
    // Seeds an older-looking row for the same article and supplier, without levels, in EUR at 5
    // per KG, so a test can see whether the purchase overwrites it.
    void rigaFornitore(const QVariant &dataUltAcq)
    {
        db.inserisci("ArticoliFor", {{"Articolo", u"ART1"_s},
                                     {"Livello1", u"~ç~"_s},
                                     {"Livello2", u"~ç~"_s},
                                     {"GruppoFor", u"04"_s},
                                     {"MastroFor", u"01"_s},
                                     {"ContoFor", u"0007"_s},
                                     {"DataUltAcq", dataUltAcq},
                                     {"Moneta", u"EUR"_s},
                                     {"CostoUltimo", 5},
                                     {"UltUM", u"KG"_s}});
    }

    GestRecordset rs;
};

namespace {

// The row the fixture's purchase should leave: no levels, supplier 04-01-0007, 10 March 2024, USD,
// unit cost 20, unit PZ.
const QString acquistoRegistrato = u"ART1|~ç~|~ç~|04|01|0007|2024-03-10|USD|20|PZ"_s;

} // namespace

TEST_F(AggiornaArticoliForTest, TheFirstPurchaseCreatesTheRowWithoutLevelsForADetailLine)
{
    EXPECT_EQ(Variant(qint16(0)), aggiornaFornitore());

    EXPECT_EQ(QStringList{acquistoRegistrato}, fornitori());
}

TEST_F(AggiornaArticoliForTest, OnlyAPositiveUnitValueAndNoNegativeStockQuantityAreRecorded)
{
    struct CasoFiltro
    {
        const char *nome;
        QVariant valUnitario, qtaAggMag;
        bool registrato;
    };
    // A unit value of zero, below zero or null skips the line, as does a negative stock quantity;
    // a zero or null stock quantity still records it.
    const CasoFiltro casiFiltro[] = {
        {"unit value 0", 0, 10, false},           {"negative unit value", -1, 10, false},
        {"no unit value", QVariant(), 10, false}, {"negative stock quantity", 20, -1, false},
        {"stock quantity 0", 20, 0, true},        {"no stock quantity", 20, QVariant(), true},
    };
    for (const CasoFiltro &c : casiFiltro) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no supplier row, so an empty result means this case recorded
        // nothing.
        db.esegui(u"DELETE FROM ArticoliFor"_s);
        QSqlQuery query(db.database());
        query.prepare(u"UPDATE MovMagDettApp SET ValUnitario = ?, QtaAggMag = ?"_s);
        query.addBindValue(c.valUnitario);
        query.addBindValue(c.qtaAggMag);
        ASSERT_TRUE(query.exec());

        EXPECT_EQ(Variant(qint16(0)), aggiornaFornitore());

        EXPECT_EQ(c.registrato ? QStringList{acquistoRegistrato} : QStringList(), fornitori());
    }
}

TEST_F(AggiornaArticoliForTest, AnOlderPurchaseNeverOverwritesANewerOne)
{
    const QString invariato = u"ART1|~ç~|~ç~|04|01|0007|2024-03-11|EUR|5|KG"_s;
    // A stored date after 10 March keeps the stored row unchanged; the same date, an earlier date
    // or no date is replaced by the purchase.
    const QList<std::pair<QVariant, QString>> casiData = {
        {QDate(2024, 3, 11), invariato},
        {QDate(2024, 3, 10), acquistoRegistrato},
        {QDate(2024, 1, 2), acquistoRegistrato},
        {QVariant(), acquistoRegistrato},
    };
    for (const auto &[memorizzata, attesa] : casiData) {
        SCOPED_TRACE(memorizzata.toString().toStdString());
        db.esegui(u"DELETE FROM ArticoliFor"_s);
        rigaFornitore(memorizzata);

        aggiornaFornitore();

        EXPECT_EQ(QStringList{attesa}, fornitori());
    }
}

TEST_F(AggiornaArticoliForTest, TheCostBearsTheLinesShareOfTheExpenses)
{
    // Spreading by value: the line's share is 200 of 1,000 of the 100 of expenses, 20, spread over
    // 10 units, 2 each, so the cost becomes 20 + 2 = 22.
    db.esegui(u"UPDATE MovMagTes SET ImportoSpese = 100"_s);

    aggiornaFornitore(u"D"_s, 1000, u"V"_s);

    EXPECT_EQ(QStringList{u"ART1|~ç~|~ç~|04|01|0007|2024-03-10|USD|22|PZ"_s}, fornitori());
}

/// A scratch level line of ART1: size 42, colour ROSSO, 6 CF at 20 worth 120.
class AggiornaArticoliForLivelli : public AggiornaArticoliForTest
{
protected:
    // Adds a level line under the detail line and gives the article a level group, with 100 of
    // expenses on the header.
    void SetUp() override
    {
        AggiornaArticoliForTest::SetUp();
        db.esegui(u"UPDATE Articoli SET LivGruppo1 = 'TG'"_s);
        db.inserisci("MovMagLivApp", {{"Anno", 2024},
                                      {"NumReg", 1},
                                      {"RigLiv", 1},
                                      {"Livello1", u"42"_s},
                                      {"Livello2", u"ROSSO"_s},
                                      {"UM", u"CF"_s},
                                      {"Qta", 6},
                                      {"QtaAggMag", 6},
                                      {"ValUnitario", 20},
                                      {"ValTotale", 120}});
        db.esegui(u"UPDATE MovMagTes SET ImportoSpese = 100"_s);
    }
};

TEST_F(AggiornaArticoliForLivelli, ALevelLineKeepsTheLevelsItsArticlesPricesDistinguish)
{
    // The level line's own quantity and value bear the expenses: 120 of 1,000 over 6 units.
    const QList<std::pair<int, QString>> casiLivelli = {
        {2, u"ART1|42|ROSSO|04|01|0007|2024-03-10|USD|22|CF"_s},
        {1, u"ART1|42|~ç~|04|01|0007|2024-03-10|USD|22|CF"_s},
        {0, u"ART1|~ç~|~ç~|04|01|0007|2024-03-10|USD|22|CF"_s},
    };
    for (const auto &[livelli, attesa] : casiLivelli) {
        SCOPED_TRACE(livelli);
        db.esegui(u"DELETE FROM ArticoliFor"_s);
        // Sets how many levels the article's prices distinguish for this case; the call then reads
        // the level line, not the detail line.
        db.esegui(u"UPDATE Articoli SET FlagLivLis = "_s + QString::number(livelli));

        aggiornaFornitore(u"L"_s, 1000, u"V"_s);

        EXPECT_EQ(QStringList{attesa}, fornitori());
    }
}

TEST_F(AggiornaArticoliForLivelli, WithoutLevelsManagedPurchasesMeetInTheRowWithoutLevels)
{
    // With levels off, both calls land in the no-level row; the second, at the same date, replaces
    // the cost 20 with 25.
    menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);

    aggiornaFornitore(u"L"_s);
    db.esegui(u"UPDATE MovMagLivApp SET ValUnitario = 25"_s);
    aggiornaFornitore(u"L"_s);

    EXPECT_EQ(QStringList{u"ART1|~ç~|~ç~|04|01|0007|2024-03-10|USD|25|CF"_s}, fornitori());
}
