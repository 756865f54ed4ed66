/*
 * Tests UtilAggDdt::ScriviRigaMovBolla, which copies the document line the line query stands on
 * into the scratch movement tables MovMagDettApp, MovMagLivApp, MovMagMatrApp and
 * MovMagRintracciaApp as movement 2026/77. SetUp builds invoice 2024/57 and points the module at
 * FatDett and FatLiv. apri then opens the five recordsets the module reads and writes, so any
 * UPDATE a test makes to the source rows must come before it. scrivi and scriviTutte drive the
 * write, advancing rigReg by one per line written. dettagli, livelli, matricole and lotti read the
 * results back as "|"-joined rows for comparison.
 */
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "support/MovimentiProva.h"
#include "updates/UtilAggDdt.h"
#include "updates/UtilLotto.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One FatLiv row for rigaConLivelli: its two level codes, then conversion factor, quantity and
// amounts, in the order they are written to the table.
struct LivelloProva
{
    const char *livello1, *livello2;
    double fatCon, qta, unitario, totale, lire, euro;
};

} // namespace

/// Invoice 2024/57 (euro, lire without decimals) written as movement 2026/77:
/// line 1 (RigDet 1) without levels, FatCon 0, with serials SN-A and SN-B;
/// line 2 (RigDet 2) with levels L, M, S, FatCon -1, with lot L9;
/// line 3 (RigDet 3) a gift ("s") with levels A and C, the last line.
class ScriviRigaMovBollaTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        // Lire without decimals, so 122 euro is stored as 236225 lire.
        Programma().DecimaliLira = 0;
        movimenti.euroEIva22();
        // An exempt VAT code (kind E, rate 0), which OtherVatKindsKeepTheLevelValues switches
        // every line to.
        db.inserisci("TabIva", {{"Iva", u"ES"_s}, {"TipoIva", u"E"_s}, {"Aliquota", 0}});
        movimenti.fattura(57);
        db.inserisci("FatDett", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"RigLiv", 1},
                                 {"RigDet", 1},
                                 {"Articolo", u"ART01"_s},
                                 {"UM", u"PZ"_s},
                                 {"FatCon", 0},
                                 {"Qta", 4},
                                 {"ValUnitario", 30},
                                 {"ValTotale", 122},
                                 {"ValLire", 236225},
                                 {"ValEuro", 122},
                                 {"Iva", u"22"_s},
                                 {"Lunghezza", 1.5},
                                 {"Larghezza", 2},
                                 {"Altezza", 3},
                                 {"DescPers1", u"uno"_s},
                                 {"DescPers10", u"dieci"_s}});
        for (const char *matricola : {"SN-A", "SN-B"})
            db.inserisci("FatMatr", {{"Anno", 2024},
                                     {"NumRif", 57},
                                     {"RigLiv", 1},
                                     {"Matricola", QString::fromLatin1(matricola)},
                                     {"TipOpe", u"G"_s}});
        rigaConLivelli(2, -1, 6, QString(),
                       {{"L", "R", 0, 1, 12.2, 12.2, 23622, 12.2},
                        {"M", "R", 2, 2, 12.2, 24.4, 47245, 24.4},
                        {"S", "R", -1, 3, 12.2, 36.6, 70867, 36.6}});
        // Lot L9 for quantity 6 on RigLiv 2, counted by the line query as TotLotti 1.
        movimenti.lottoVenduto("FattRintraccia", 57, 2, u"ART02"_s, u"L9"_s, 6);
        rigaConLivelli(3, 2.5, 2, u"s"_s,
                       {{"A", "B", 1, 1, 20, 20, 38725, 20}, {"C", "D", 1, 1, 20, 20, 38725, 20}});

        modulo.msTabDett = u"FatDett"_s;
        modulo.msTabLiv = u"FatLiv"_s;
    }
    // Closes every recordset opened through rs, including those apri opened.
    void TearDown() override { rs.ChiudiTutti(); }

    // Inserts a FatDett line with RigLiv and RigDet both equal to riga and article ART0<riga>. Its
    // total is summed from its levels and its lire are the total times 1936.27, rounded. One
    // FatLiv row follows per level.
    void rigaConLivelli(int riga, double fatCon, double qta, const QString &omaggio,
                        const QList<LivelloProva> &livelli)
    {
        double totale = 0;
        for (const LivelloProva &l : livelli)
            totale += l.totale;
        db.inserisci("FatDett", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"RigLiv", riga},
                                 {"RigDet", riga},
                                 {"Articolo", QString(u"ART0"_s + QString::number(riga))},
                                 {"UM", u"PZ"_s},
                                 {"FatCon", fatCon},
                                 {"Qta", qta},
                                 {"ValTotale", totale},
                                 {"ValLire", qRound64(totale * 1936.27)},
                                 {"ValEuro", totale},
                                 {"Iva", u"22"_s},
                                 {"Omaggio", omaggio}});
        for (const LivelloProva &l : livelli)
            db.inserisci("FatLiv", {{"Anno", 2024},
                                    {"NumRif", 57},
                                    {"RigLiv", riga},
                                    {"Livello1", QString::fromLatin1(l.livello1)},
                                    {"Livello2", QString::fromLatin1(l.livello2)},
                                    {"UM", u"CF"_s},
                                    {"FatCon", l.fatCon},
                                    {"Qta", l.qta},
                                    {"ValUnitario", l.unitario},
                                    {"ValTotale", l.totale},
                                    {"ValLire", l.lire},
                                    {"ValEuro", l.euro}});
    }

    /// The run's rows: the invoice, its header with its currency, its line query (counting the
    /// lines' serials and lots) on the first line, and the empty scratch movement rows.
    void apri()
    {
        modulo.msRsSelezione =
            rs.Apri(gestore, QString(), QString(),
                    u"Select * from FatTest Where Anno = 2024 And NumRif = 57"_s);
        modulo.msRsTestata =
            rs.Apri(gestore, QString(), QString(),
                    u"Select FatTest.*, Monete.* from FatTest LEFT JOIN Monete ON FatTest.Moneta "
                    "= Monete.Moneta Where FatTest.Anno = 2024 And FatTest.NumRif = 57"_s,
                    false, GestRecordset::TipoSnapshot);
        modulo.msRsDettaglio = rs.Apri(
            gestore, QString(), QString(),
            u"SELECT FatDett.*, FatLiv.*, TabIva.*"
            " , (SELECT Count(*) FROM FatMatr WHERE FatMatr.Anno = FatDett.Anno AND "
            "FatMatr.NumRif = FatDett.NumRif AND FatMatr.RigLiv = FatDett.RigLiv) as TotMatricole"
            " , (SELECT Count(*) FROM FattRintraccia WHERE FattRintraccia.Anno = FatDett.Anno AND "
            "FattRintraccia.NumReg = FatDett.NumRif AND FattRintraccia.RigLiv = FatDett.RigLiv) "
            "as TotLotti"
            " FROM ((FatDett LEFT JOIN FatLiv ON (FatDett.Anno = FatLiv.Anno) AND (FatDett.NumRif "
            "= FatLiv.NumRif) AND (FatDett.RigLiv = FatLiv.RigLiv)) LEFT JOIN TabIva ON "
            "FatDett.Iva = TabIva.Iva) Where FatDett.Anno = 2024 And FatDett.NumRif = 57"
            " Order By FatDett.RigDet, FatLiv.Livello1"_s,
            false, GestRecordset::TipoSnapshot);
        // Anno = -1 matches no row, opening the scratch tables empty so rows can be added to them.
        modulo.msRsDettApp = rs.Apri(gestore, QString(), QString(),
                                     u"Select * from MovMagDettApp Where Anno = -1"_s);
        modulo.msRsLivApp =
            rs.Apri(gestore, QString(), QString(), u"Select * from MovMagLivApp Where Anno = -1"_s);
    }
    /// Writes the document line the line query stands on.
    void scrivi(const QString &tipoOpe = u"S"_s)
    {
        // Serials are read from FatMatr and lots from FattRintraccia. A non-empty tipoOpe replaces
        // each serial's operation letter, while an empty one keeps FatMatr's own letter.
        modulo.ScriviRigaMovBolla(rs, 77, rigReg, 2026, tipoOpe, u"FatMatr"_s, u"FattRintraccia"_s);
    }
    /// Writes every line as the posting does; the error of a line ends it.
    void scriviTutte()
    {
        // Each call leaves the query on its line's last level row, so Successivo moves to the next
        // line rather than to another level of the same one.
        for (rs.PrimoRecord(modulo.msRsDettaglio); !rs.FineRecord(modulo.msRsDettaglio);
             rs.Successivo(modulo.msRsDettaglio))
            scrivi();
    }
    QString livelloCorrente() const
    {
        return rs.Valore(modulo.msRsDettaglio, u"FatDett.RigLiv"_s).toText() + u"/"_s
               + rs.Valore(modulo.msRsDettaglio, u"FatLiv.Livello1"_s).toText();
    }

    QStringList righe(const QString &sql) { return movimenti.righeLette(sql); }
    QStringList dettagli()
    {
        return righe(u"SELECT Anno, NumReg, RigReg, RigLiv, RigDoc, Articolo, UM, FatCon, Qta, "
                     "QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, Lunghezza, Larghezza, "
                     "Altezza, FlagStato, CopiaTaglia, TipoProv, AnnoRifProv, NumRifProv, "
                     "RigaRifProv, DescPers1, DescPers2, DescPers10 FROM MovMagDettApp ORDER BY "
                     "RigReg"_s);
    }
    QStringList livelli()
    {
        return righe(u"SELECT Anno, NumReg, RigLiv, Livello1, Livello2, RigLivDoc, UM, FatCon, "
                     "Qta, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, FlagStato FROM "
                     "MovMagLivApp ORDER BY RigLiv, Livello1"_s);
    }
    QStringList matricole()
    {
        return righe(u"SELECT Anno, NumReg, RigLiv, Matricola, TipOpe FROM MovMagMatrApp ORDER BY "
                     "RigLiv, Matricola"_s);
    }
    QStringList lotti()
    {
        return righe(u"SELECT Anno, NumReg, RigLiv, Lotto, Qta FROM MovMagRintracciaApp ORDER BY "
                     "RigLiv, Lotto"_s);
    }

    // movimenti inserts into the fixture's db; modulo holds the recordset handles apri stores in
    // its ms fields; rigReg starts at 0 and holds the last movement line number written.
    sc_test::MovimentiProva movimenti{db};
    GestRecordset rs;
    UtilAggDdt modulo;
    qint32 rigReg = 0;
};

TEST_F(ScriviRigaMovBollaTest, ALineWithoutLevelsBecomesOneMovementLine)
{
    apri();
    scrivi();

    // One line has been written, so the counter has gone from 0 to 1.
    EXPECT_EQ(1, rigReg);
    // FatCon 0 is written as 1, so the stock quantity is 4 and the unit value is 122 / 4 = 30.5.
    // TipoProv D with 2024/57/1 records the source line.
    EXPECT_EQ(QStringList{u"2026|77|1|1|1|ART01|PZ|1|4|4|30.5|122|236225|122|1.5|2|3|0|0|D|2024|"
                          "57|1|uno||dieci"_s},
              dettagli());
    EXPECT_TRUE(livelli().isEmpty());
    EXPECT_EQ(u"1/"_s, livelloCorrente());
    // No transaction is left open once the line is written.
    EXPECT_EQ(0, gestore.LivelloTrans());
}

// Prices with VAT: the detail line's amounts come without VAT, its unit value from its total; each
// level is stripped on its own, its unit value included.
TEST_F(ScriviRigaMovBollaTest, PricesWithVatAreWrittenWithout)
{
    // Must come before apri, whose header query reads PrezziIvati.
    db.esegui(u"UPDATE FatTest SET PrezziIvati = 'S'"_s);
    apri();
    scriviTutte();

    const QStringList d = dettagli();
    ASSERT_EQ(3, d.size());
    EXPECT_EQ(
        u"2026|77|1|1|1|ART01|PZ|1|4|4|25|100|193627|100|1.5|2|3|0|0|D|2024|57|1|uno||dieci"_s,
        d.at(0));
    // 73.2 with VAT, 141735 lire: 60 and 116176 without.
    EXPECT_EQ(u"2026|77|2|2|2|ART02|PZ|1|6|6|10|60|116176|60|0|0|0|0|0|D|2024|57|2|||"_s, d.at(1));
    EXPECT_EQ((QStringList{u"2026|77|2|L|R|2|CF|1|1|1|10|10|19362|10|0"_s,
                           u"2026|77|2|M|R|2|CF|2|2|4|10|20|38725|20|0"_s,
                           u"2026|77|2|S|R|2|CF|1|3|3|10|30|58087|30|0"_s,
                           u"2026|77|3|A|B|3|CF|1|1|1|0|0|0|0|0"_s,
                           u"2026|77|3|C|D|3|CF|1|1|1|0|0|0|0|0"_s}),
              livelli());
}

TEST_F(ScriviRigaMovBollaTest, OtherVatKindsKeepTheLevelValues)
{
    db.esegui(u"UPDATE FatTest SET PrezziIvati = 'S'"_s);
    db.esegui(u"UPDATE FatDett SET Iva = 'ES'"_s);
    apri();
    scriviTutte();

    EXPECT_TRUE(dettagli().at(1).contains(u"|6|6|12.2|73.2|141735|73.2|"_s))
        << dettagli().at(1).toStdString();
    EXPECT_EQ(u"2026|77|2|M|R|2|CF|2|2|4|12.2|24.4|47245|24.4|0"_s, livelli().at(1));
}

// One detail line and a level line per level row; the line query is left on the line's last
// level row, so the next move reaches the next line, and at the end of the rows on the last one.
TEST_F(ScriviRigaMovBollaTest, LevelRowsAndWhereTheLineQueryIsLeft)
{
    apri();
    rs.PrimoRecord(modulo.msRsDettaglio);
    scrivi();
    rs.Successivo(modulo.msRsDettaglio);
    EXPECT_EQ(u"2/L"_s, livelloCorrente());

    scrivi();
    EXPECT_EQ(2, rigReg);
    EXPECT_EQ(u"2/S"_s, livelloCorrente());
    EXPECT_EQ(2, dettagli().size());
    EXPECT_TRUE(dettagli().at(1).startsWith(u"2026|77|2|2|2|ART02|PZ|1|6|6|"_s));
    EXPECT_EQ(3, livelli().size());

    rs.Successivo(modulo.msRsDettaglio);
    scrivi();
    EXPECT_EQ(u"3/C"_s, livelloCorrente());
    // 3/C is the last row, yet the end is reached only by the next move.
    EXPECT_FALSE(rs.FineRecord(modulo.msRsDettaglio));
    rs.Successivo(modulo.msRsDettaglio);
    EXPECT_TRUE(rs.FineRecord(modulo.msRsDettaglio));
    EXPECT_EQ(3, rigReg);
}

// FatCon 0 or below counts as 1, on the line and on its levels; a gift line ("s") keeps its
// quantities and has no value, on the line and on every level.
TEST_F(ScriviRigaMovBollaTest, ConversionFactorsAndGiftLines)
{
    apri();
    scriviTutte();

    const QStringList d = dettagli();
    ASSERT_EQ(3, d.size());
    // FatCon -1 is written as 1, so the stock quantity equals the quantity, 6.
    EXPECT_TRUE(d.at(1).startsWith(u"2026|77|2|2|2|ART02|PZ|1|6|6|12.2|73.2|141735|73.2|"_s))
        << d.at(1).toStdString();
    // 2.5 * 2 = 5 in stock, with all four values 0 because the line is a gift.
    EXPECT_TRUE(d.at(2).startsWith(u"2026|77|3|3|3|ART03|PZ|2.5|2|5|0|0|0|0|"_s))
        << d.at(2).toStdString();
    EXPECT_EQ((QStringList{u"2026|77|2|L|R|2|CF|1|1|1|12.2|12.2|23622|12.2|0"_s,
                           u"2026|77|2|M|R|2|CF|2|2|4|12.2|24.4|47245|24.4|0"_s,
                           u"2026|77|2|S|R|2|CF|1|3|3|12.2|36.6|70867|36.6|0"_s,
                           u"2026|77|3|A|B|3|CF|1|1|1|0|0|0|0|0"_s,
                           u"2026|77|3|C|D|3|CF|1|1|1|0|0|0|0|0"_s}),
              livelli());
}

// The stock quantity is rounded to the company's quantity decimals, as posting carries it; the
// document's quantity stays as it is.
TEST_F(ScriviRigaMovBollaTest, TheStockQuantityTakesTheQuantityDecimals)
{
    Programma().DecimaliQta = 2;
    db.esegui(u"UPDATE FatDett SET Qta = 1.123456789012345, FatCon = 1 WHERE RigLiv = 1"_s);
    db.esegui(u"UPDATE FatLiv SET Qta = 1.0049 WHERE Livello1 = 'M'"_s);
    apri();
    scriviTutte();

    EXPECT_EQ((QStringList{u"1.123456789012345|1.12"_s, u"6|6"_s, u"2|5"_s}),
              righe(u"SELECT Qta, QtaAggMag FROM MovMagDettApp ORDER BY RigReg"_s));
    EXPECT_EQ(u"1.0049|2.01"_s,
              righe(u"SELECT Qta, QtaAggMag FROM MovMagLivApp WHERE Livello1 = 'M'"_s).value(0));
}

TEST_F(ScriviRigaMovBollaTest, SerialsAndLotsOfTheLine)
{
    // Line 3 has a serial but counts none: it is not copied.
    db.inserisci("FatMatr", {{"Anno", 2024},
                             {"NumRif", 57},
                             {"RigLiv", 3},
                             {"Matricola", u"SN-Z"_s},
                             {"TipOpe", u"G"_s}});
    apri();
    // The lines read again with their serials and lots counted.
    rs.Riapri(
        modulo.msRsDettaglio,
        u"SELECT FatDett.*, FatLiv.*, TabIva.*, IIf(FatDett.RigLiv = 1, 2, 0) as TotMatricole,"
        " IIf(FatDett.RigLiv = 2, 1, 0) as TotLotti FROM ((FatDett LEFT JOIN FatLiv ON "
        "(FatDett.Anno = FatLiv.Anno) AND (FatDett.NumRif = FatLiv.NumRif) AND (FatDett.RigLiv = "
        "FatLiv.RigLiv)) LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva) Order By FatDett.RigDet, "
        "FatLiv.Livello1"_s,
        GestRecordset::TipoSnapshot);
    scriviTutte();

    // tipoOpe "S" replaced the G of both serials.
    EXPECT_EQ((QStringList{u"2026|77|1|SN-A|S"_s, u"2026|77|1|SN-B|S"_s}), matricole());
    // The lot keeps its quantity 6.
    EXPECT_EQ(QStringList{u"2026|77|2|L9|6"_s}, lotti());

    // Without an operation letter each serial keeps its own.
    db.esegui(u"DELETE FROM MovMagMatrApp"_s);
    db.esegui(u"DELETE FROM MovMagDettApp"_s);
    rs.PrimoRecord(modulo.msRsDettaglio);
    scrivi(QString());
    EXPECT_EQ((QStringList{u"2026|77|1|SN-A|G"_s, u"2026|77|1|SN-B|G"_s}), matricole());
}

// A row of line 2 that cannot be written rolls back the whole of line 2 and rises; line 1 stays
// written, and no transaction is left open.
TEST_F(ScriviRigaMovBollaTest, ALotOrSerialNotWrittenRollsTheLineBack)
{
    // One refusal case: the table given a conflicting row beforehand, that row, the expected error
    // number and the expected start of the logged message.
    struct CasoRifiuto
    {
        const char *nome;
        const char *tabella;
        QList<sc_test::TestDb::Campo> riga;
        long errore;
        QString messaggio;
    };
    const QList<CasoRifiuto> rifiuti = {
        {"lot",
         "MovMagRintracciaApp",
         {{"Anno", 2026},
          {"NumReg", 77},
          {"RigLiv", 2},
          {"Articolo", u"ART02"_s},
          {"GruppoCliFor", u"12"_s},
          {"MastroCliFor", u"20"_s},
          {"ContoCliFor", u"0001"_s},
          {"Lotto", u"L9"_s},
          {"NrProgLotto", 1}},
         ErrLottoNonInserito,
         u"Lotto non inserito nel file di destinazione\r\nINSERT INTO MovMagRintracciaApp"_s},
        {"serial",
         "MovMagMatrApp",
         {{"Anno", 2026}, {"NumReg", 77}, {"RigLiv", 2}, {"Matricola", u"SN-C"_s}},
         ErrMatricolaNonInserita,
         u"Matricola non inserita nel file di destinazione\r\nINSERT INTO MovMagMatrApp"_s},
    };
    db.inserisci("FatMatr", {{"Anno", 2024},
                             {"NumRif", 57},
                             {"RigLiv", 2},
                             {"Matricola", u"SN-C"_s},
                             {"TipOpe", u"G"_s}});
    for (const CasoRifiuto &c : rifiuti) {
        SCOPED_TRACE(c.nome);
        // Scratch tables are emptied so each case starts with only its conflicting row.
        for (const char *tabella :
             {"MovMagDettApp", "MovMagLivApp", "MovMagMatrApp", "MovMagRintracciaApp"})
            db.esegui(u"DELETE FROM "_s + QLatin1String(tabella));
        db.inserisci(QLatin1String(c.tabella), c.riga);
        messaggi.azzera();
        // The message list and line counter are reset so each case is checked on its own.
        rigReg = 0;
        apri();

        try {
            scriviTutte();
            ADD_FAILURE() << "no error";
        } catch (const VbError &errore) {
            EXPECT_EQ(c.errore, errore.number());
        }

        // The rollback also closed the transaction.
        EXPECT_EQ(0, gestore.LivelloTrans());
        // Exactly one message, whose text names the error and the INSERT that failed.
        ASSERT_EQ(1, messaggi.messaggi().size());
        EXPECT_TRUE(messaggi.messaggi().at(0).testo.startsWith(c.messaggio))
            << messaggi.messaggi().at(0).testo.toStdString();
        const QStringList d = dettagli();
        ASSERT_EQ(1, d.size());
        EXPECT_TRUE(d.at(0).startsWith(u"2026|77|1|1|"_s));
        EXPECT_TRUE(livelli().isEmpty());
        EXPECT_EQ(QLatin1String(c.tabella) == u"MovMagMatrApp"_s ? 3 : 2, matricole().size());
        EXPECT_EQ(QLatin1String(c.tabella) == u"MovMagRintracciaApp"_s ? 1 : 0, lotti().size());
        // Closed here so the next case's apri opens fresh recordsets.
        rs.ChiudiTutti();
    }
}
