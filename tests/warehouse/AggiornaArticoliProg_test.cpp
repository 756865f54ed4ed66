/*
 * Tests AggiornaArticoliProg, which posts or reverses one movement line into an article's
 * progressives row of a warehouse: load and unload quantities and values, replaced initial stock,
 * numbered progressives, last dates, unload valuation from ArticoliCosti, and the article's usual
 * supplier. apri opens the header, lines and costs recordsets as the line dispatch does; chiama
 * makes one call per warehouse, sharing the progressives key and the outputs held in esito; chiudi
 * closes all four keys. spostaRighe moves the scratch lines into the movement's tables, because a
 * reversal reads those instead. A case table drives one parameterised test that posts, checks,
 * moves the lines, reverses and checks again, and separate tests cover transfers, missing rows,
 * returned unload values, the supplier and levels.
 */
#include "core/StatoProgramma.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/confronti.h"
#include "support/AziendaArticoli.h"
#include "support/MovimentiProva.h"
#include "warehouse/AggiornaArticoliProg.h"
#include "warehouse/ContestoAggMagazzino.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

/// What one call hands back besides its result.
struct EsitoProg
{
    // Stock change of the last call, passed by reference; posting and reversing the same line give
    // opposite signs in the cases below.
    double varGiacenza = 0;
    // In the cases below it is non-zero only when the causal's AggMedioCar is "S" or "s", and then
    // 1 or -1.
    qint16 aggMedioCar = 0;
};

/// The header of movement 2024/1 with its causal, as the posting walk reads it.
const QString sqlTestataProg =
    u"Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali ON "
    "MovMagTes.MagCausale = MagCausali.MagCausale Where MovMagTes.anno = 2024 And "
    "MovMagTes.numreg = 1"_s;

// Article columns read with each line: level group, stock flag, price-level flag and the usual
// supplier, which a supplier movement can write.
const QString colonneArticoloProg =
    u"Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, Articoli.GruppoForAb, "
    "Articoli.MastroForAb, Articoli.ContoForAb"_s;

/// The detail lines of movement 2024/1 joined with their articles.
QString sqlDettaglioProg(const QString &d)
{
    // d is MovMagDettApp when posting and MovMagDett when reversing, so the same query serves
    // both.
    return u"Select "_s + d + u".*, "_s + colonneArticoloProg + u" from "_s + d
           + u" Inner Join Articoli ON ("_s + d + u".Articolo = Articoli.Articolo) Where "_s + d
           + u".Anno = 2024 AND "_s + d + u".NumReg = 1"_s;
}

/// The level lines of movement 2024/1 with their detail line's article.
QString sqlLivelliProg(const QString &l, const QString &d)
{
    // Level lines carry no article: the join on NumReg, Anno and RigLiv takes it from their detail
    // line.
    return u"Select "_s + l + u".*, "_s + d + u".Articolo, "_s + colonneArticoloProg + u" from ("_s
           + l + u" Inner Join "_s + d + u" ON ("_s + d + u".NumReg = "_s + l + u".NumReg) AND ("_s
           + d + u".Anno = "_s + l + u".Anno) AND ("_s + d + u".RigLiv = "_s + l
           + u".RigLiv)) Inner Join Articoli ON ("_s + d
           + u".Articolo = Articoli.Articolo) Where "_s + d + u".Anno = 2024 AND "_s + d
           + u".NumReg = 1"_s;
}

/// Movement 2024/1 of 10 March 2024 from warehouse "M1" to "M2", supplier 04-01-0007, causal
/// "CAU" (each test writes it), one scratch detail line of article "ART1"; two decimals for
/// quantities. Posting reads the scratch line, reversing the movement's own line.
class AggiornaArticoliProgTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        Programma().DecimaliQta = 2;
        // Level management is off by default; the level tests switch it per test.
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        db.inserisci("Articoli", {{"Articolo", u"ART1"_s}, {"ArtMag", u"S"_s}});
        sc_test::MovimentiProva(db).testataTrasferimento(1);
        // The line holds no quantity or values: each call takes them from contesto.ValoriRiga
        // instead.
        db.inserisci(
            "MovMagDettApp",
            {{"Anno", 2024}, {"NumReg", 1}, {"RigLiv", 1}, {"RigReg", 1}, {"Articolo", u"ART1"_s}});
    }
    void TearDown() override { rs.ChiudiTutti(); }

    // The key CAU is appended so every causal matches the header written by testataTrasferimento.
    void causale(QList<TestDb::Campo> campi)
    {
        campi.append({"MagCausale", u"CAU"_s});
        db.inserisci("MagCausali", campi);
    }
    /// A progressives row of ART1 without levels in 2024.
    void progressivo(const QString &magazzino, QList<TestDb::Campo> campi)
    {
        // "~ç~" in both level columns marks the row without levels, the one the costs query in
        // apri also reads.
        campi += {{"Anno", 2024},
                  {"Magazzino", magazzino},
                  {"Articolo", u"ART1"_s},
                  {"Livello1", u"~ç~"_s},
                  {"Livello2", u"~ç~"_s}};
        db.inserisci("ArticoliProg", campi);
    }
    void costi(QList<TestDb::Campo> campi)
    {
        campi += {{"Anno", 2024},
                  {"Articolo", u"ART1"_s},
                  {"Livello1", u"~ç~"_s},
                  {"Livello2", u"~ç~"_s}};
        db.inserisci("ArticoliCosti", campi);
    }
    /// Moves the posted scratch lines into the movement's own tables, as the posting walk does.
    void spostaRighe()
    {
        // A reversal opens MovMagDett and MovMagLiv, so the posted scratch lines must be there
        // first; the values written on the line while posting travel with it.
        db.esegui(u"INSERT INTO MovMagDett SELECT * FROM MovMagDettApp"_s);
        db.esegui(u"INSERT INTO MovMagLiv SELECT * FROM MovMagLivApp"_s);
        db.esegui(u"DELETE FROM MovMagDettApp"_s);
        db.esegui(u"DELETE FROM MovMagLivApp"_s);
    }

    /// Opens the header, the lines of the kind ("D" or "L") and the costs of ART1 as the line
    /// dispatch does, for posting (mode "A") or reversing.
    void apri(const QString &modo, const QString &tipo = u"D"_s)
    {
        // The case table's lower-case mode "d" also expects a reversal here.
        const bool storno = uguale(modo, u"D");
        // Posting reads the scratch table ("...App"), reversing reads the movement's own table.
        tabRighe =
            (tipo == u"D"_s ? u"MovMagDett"_s : u"MovMagLiv"_s) + (storno ? QString() : u"App"_s);
        const QString dett = storno ? u"MovMagDett"_s : u"MovMagDettApp"_s;
        const QString chiaveDb = gestore.chiaveAzienda();
        chiaveTes = rs.Apri(gestore, chiaveDb, QString(), sqlTestataProg);
        chiaveRighe =
            rs.Apri(gestore, chiaveDb, QString(),
                    tipo == u"D"_s ? sqlDettaglioProg(dett) : sqlLivelliProg(tabRighe, dett));
        chiaveCosti = rs.Apri(gestore, chiaveDb, QString(),
                              u"Select * from ArticoliCosti Where Anno = 2024 And Articolo = "
                              "'ART1' And Livello1 = '~ç~' And Livello2 = '~ç~'"_s);
        // The progressives key starts empty for each line and is passed by reference, so the two
        // calls of a transfer share it.
        chiaveProg.clear();
        modoAperto = modo;
        tipoAperto = tipo;
        // Resets the outputs, so each line's checks see only that line's calls.
        esito = EsitoProg();
    }
    /// One call for a warehouse, with the line's quantity and values; the outputs go to esito.
    Variant chiama(const QString &magazzino, bool scambia, bool fornAbituale = true,
                   qint16 valoriScarico = 0)
    {
        // scambia is true for the second warehouse of a transfer; a non-zero valoriScarico hands
        // the unit unload values back in valScaricoLire and valScarico instead of writing them on
        // the line.
        return AggiornaArticoliProg(contesto, magazzino, scambia, modoAperto, rs, chiaveTes,
                                    chiaveRighe, tipoAperto, tabRighe, chiaveProg, chiaveCosti,
                                    esito.varGiacenza, esito.aggMedioCar, fornAbituale,
                                    valoriScarico, valScaricoLire, valScarico);
    }
    void chiudi()
    {
        for (const QString *chiave : {&chiaveTes, &chiaveRighe, &chiaveCosti, &chiaveProg})
            rs.Chiudi(*chiave);
    }
    /// Posts or reverses the line in warehouse "M1" with quantity q and values L (lire), E.
    Variant aggiorna(const QString &modo, double q, double lire, double euro,
                     const QString &tipo = u"D"_s)
    {
        // Quantity q, the value in lire, the value in euro, and two further values left at zero by
        // every test here.
        contesto.ValoriRiga = ValoriRigaMovimento{q, lire, euro, 0, 0};
        apri(modo, tipo);
        const Variant risultato = chiama(u"M1"_s, false);
        chiudi();
        return risultato;
    }

    QString prog(const QString &colonne, const QString &magazzino = u"M1"_s)
    {
        // Reads the progressives row of one warehouse; the cases compare the columns pipe-joined
        // with "null" for null.
        return valori(u"SELECT "_s + colonne + u" FROM ArticoliProg WHERE Magazzino = '"_s
                      + magazzino + u"'"_s);
    }
    QString precedenti() const
    {
        // Initial stock values that a replacing call overwrote, in the order quantity, euro value,
        // lire value.
        const ValoriInizialiSostituiti &p = contesto.ValoriInizialiPrec;
        return QString::number(p.QtaIniziale) + u'|' + QString::number(p.ValIniziale) + u'|'
               + QString::number(p.ValInizialeLire);
    }

    GestRecordset rs;
    ContestoAggMagazzino contesto;
    QString chiaveTes, chiaveRighe, chiaveCosti, chiaveProg, tabRighe, modoAperto, tipoAperto;
    EsitoProg esito;
    double valScaricoLire = 0;
    double valScarico = 0;
};

/// One causal posted on the line, then reversed: the progressives row of "M1" before, the
/// columns compared, and what each call leaves.
struct CasoProg
{
    // Test name printed by PrintTo and used as the instance name.
    const char *nome;
    QList<TestDb::Campo> causale;
    // Columns of the progressives row of "M1" before posting; an empty list writes no row.
    QList<TestDb::Campo> riga; // the row before posting; none when empty
    // Columns of the ArticoliCosti row of ART1 without levels; an empty list writes none.
    QList<TestDb::Campo> costi;
    // The line's quantity and its values in lire and euro, used by both calls.
    double q, lire, euro;
    QString colonne;
    // The compared columns after posting, pipe-joined.
    QString dopoPost;
    EsitoProg esitoPost;
    QString lineaPost; // the line's ValScarico|ValScaricoLire after posting
    QString dopoStorno;
    EsitoProg esitoStorno;
    // Checked after posting and after reversing through precedenti.
    QString precPost = u"0|0|0"_s; // the replaced initial stock after each call
    QString precStorno = u"0|0|0"_s;
    QString primaStorno = QString(); // a change made between posting and reversing
    // First character is the posting mode, the rest the reversal mode.
    QString modi = u"AD"_s;
};

// Lets gtest print a failing case by its name.
void PrintTo(const CasoProg &caso, std::ostream *os)
{
    *os << caso.nome;
}

// Worked: CaricoConSegnoMenoScende loads 3 with sign minus, so 20 - 3 = 17 and 200 - 30 = 170, and
// reversing restores 20; ScaricoValorizzatoAlMedioDiCarico unloads 2 at the load average 26 / 4 =
// 6.5, giving ValScaUC 13, while 50.34 / 4 = 12.585 rounds to 12.59 on the line and twice that,
// 25.18, in the row; GiacenzaInizialeSostituisceNonSomma replaces the initial stock 7 with 10,
// reports a change of 3 and keeps 7|35|67.77 as the replaced values.
const QList<CasoProg> casiProg = {
    {"PrimoCaricoCreaLaRiga",
     {{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"Prov", u"M"_s}, {"ValorizzScarico", u"N"_s}},
     {},
     {},
     5,
     96.8,
     50,
     u"Livello1, Livello2, QtaCarico, ValCaricoLire, ValCarico, DataUltCarico, DataUltScarico"_s,
     u"~ç~|~ç~|5|96.8|50|2024-03-10|null"_s,
     {5, 0},
     u"null|null"_s,
     u"~ç~|~ç~|0|0|0|2024-03-10|null"_s,
     {-5, 0}},
    {"CaricoConSegnoMenoScende",
     {{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"Segno", u"-"_s}, {"AggMedioCar", u"S"_s}},
     {{"QtaCarico", 20}, {"ValCaricoLire", 387.25}, {"ValCarico", 200}},
     {},
     3,
     58.09,
     30,
     u"QtaCarico, ValCaricoLire, ValCarico"_s,
     u"17|329.16|170"_s,
     {-3, -1},
     u"null|null"_s,
     u"20|387.25|200"_s,
     {3, 1}},
    {"ScaricoMuoveIlMedioCaricoAlContrario",
     {{"TipoMov", u"N"_s},
      {"CarScar", u"S"_s},
      {"AggMedioCar", u"S"_s},
      {"ValorizzScarico", u"N"_s}},
     {{"QtaIniziale", 10}},
     {},
     4,
     7.74,
     4,
     u"QtaScarico, ValScarico, DataUltScarico, DataUltCarico"_s,
     u"4|4|2024-03-10|null"_s,
     {-4, -1},
     u"null|null"_s,
     u"0|0|2024-03-10|null"_s,
     {4, 1}},
    {"GiacenzaInizialeSostituisceNonSomma",
     {{"TipoMov", u"V"_s}, {"QualeProgrQta", 0}, {"CarScar", u"C"_s}, {"AggMedioCar", u"S"_s}},
     {{"QtaIniziale", 7}, {"ValIniziale", 35}, {"ValInizialeLire", 67.77}, {"QtaCarico", 2}},
     {},
     10,
     193.63,
     100,
     u"QtaIniziale, ValInizialeLire, ValIniziale, QtaCarico, DataUltCarico"_s,
     u"10|193.63|100|2|2024-03-10"_s,
     {3, 1},
     u"null|null"_s,
     u"10|193.63|100|2|2024-03-10"_s,
     {0, 1},
     u"7|35|67.77"_s,
     u"10|100|193.63"_s},
    {"GiacenzaInizialeSenzaCaricoNeScaricoNonTocca",
     {{"TipoMov", u"V"_s}, {"QualeProgrQta", 0}, {"CarScar", u"N"_s}, {"AggMedioCar", u"S"_s}},
     {{"QtaIniziale", 7}, {"ValIniziale", 35}},
     {},
     10,
     193.63,
     100,
     u"QtaIniziale, ValIniziale, DataUltCarico"_s,
     u"7|35|null"_s,
     {0, 0},
     u"null|null"_s,
     u"7|35|null"_s,
     {0, 0}},
    {"SoloIlProgressivoNumerato",
     {{"TipoMov", u"N"_s},
      {"CarScar", u"N"_s},
      {"QualeProgrQta", 2},
      {"Prov", u"C"_s},
      {"Dest", u"M"_s},
      {"ValorizzScarico", u"C"_s},
      {"AggMedioCar", u"S"_s}},
     {},
     {{"CostoUltimo", 2}},
     4,
     38.72,
     20,
     u"QtaCarico, QtaScarico, ProgrQta1, ProgrQta2, ValScaUC, DataUltCarico, DataUltScarico"_s,
     u"null|null|null|4|null|null|null"_s,
     {0, 0},
     u"null|null"_s,
     u"null|null|null|0|null|null|null"_s,
     {0, 0}},
    {"ScaricoValorizzatoAlMedioDellaGiacenzaIniziale",
     {{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"C"_s}},
     {{"QtaIniziale", 10}, {"ValIniziale", 50}, {"ValInizialeLire", 96.81}},
     {{"QtaMedioC", 0}, {"ValMedioC", 99}, {"ValMedioCLire", 99}},
     2,
     19.36,
     10,
     u"QtaScarico, ValScaUCLire, ValScaUC"_s,
     u"2|19.36|10"_s,
     {-2, 0},
     u"5|9.68"_s,
     u"0|0|0"_s,
     {2, 0},
     u"0|0|0"_s,
     u"0|0|0"_s,
     // Valued again, the unload would now cost 8: the reversal takes the line's 5.
     u"UPDATE ArticoliProg SET ValIniziale = 80"_s},
    {"ScaricoValorizzatoAlMedioDiCarico",
     {{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"C"_s}},
     {{"QtaIniziale", 10}, {"ValIniziale", 50}},
     {{"QtaMedioC", 4}, {"ValMedioC", 26}, {"ValMedioCLire", 50.34}},
     2,
     0,
     0,
     u"ValScaUCLire, ValScaUC"_s,
     u"25.18|13"_s,
     {-2, 0},
     u"6.5|12.59"_s,
     u"0|0"_s,
     {2, 0}},
    {"SenzaCostiValorizzaAllaGiacenzaIniziale",
     {{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"U"_s}},
     {{"QtaIniziale", 4}, {"ValIniziale", 10}, {"ValInizialeLire", 19.36}},
     {},
     2,
     0,
     0,
     u"ValScaUCLire, ValScaUC"_s,
     u"9.68|5"_s,
     {-2, 0},
     u"2.5|4.84"_s,
     u"0|0"_s,
     {2, 0}},
    {"CaricoValorizzatoAlCostoUltimoAbbassaGliScarichi",
     {{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"ValorizzScarico", u"U"_s}},
     {},
     {{"CostoUltimo", 2}, {"CostoUltimoLire", 3.87}},
     3,
     11.62,
     6,
     u"QtaCarico, ValScaUCLire, ValScaUC"_s,
     u"3|-11.61|-6"_s,
     {3, 0},
     u"2|3.87"_s,
     u"0|0|0"_s,
     {-3, 0}},
    {"ScaricoAlMedioPonderato",
     {{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"P"_s}},
     {{"QtaIniziale", 10}},
     {{"MedioPonderale", 1.255}, {"MedioPonderaleLire", 2.43}, {"CostoUltimo", 9}},
     2,
     0,
     0,
     u"ValScaUCLire, ValScaUC"_s,
     u"4.86|2.52"_s,
     {-2, 0},
     u"1.26|2.43"_s,
     u"0|0"_s,
     {2, 0}},
    {"ScaricoNonValorizzato",
     {{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"N"_s}},
     {},
     {{"CostoUltimo", 2}},
     2,
     0,
     0,
     u"QtaScarico, ValScaUCLire, ValScaUC"_s,
     u"2|null|null"_s,
     {-2, 0},
     u"null|null"_s,
     u"0|null|null"_s,
     {2, 0}},
    {"CausaleSenzaValorizzazioneNonValorizza",
     {{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}},
     {},
     {{"CostoUltimo", 2}},
     2,
     0,
     0,
     u"QtaScarico, ValScaUC"_s,
     u"2|null"_s,
     {-2, 0},
     u"null|null"_s,
     u"0|null"_s,
     {2, 0}},
    {"NeCaricoNeScaricoValorizzaComeScarico",
     {{"TipoMov", u"N"_s}, {"CarScar", u"X"_s}, {"ValorizzScarico", u"U"_s}},
     {},
     {{"CostoUltimo", 2}},
     3,
     0,
     0,
     u"QtaCarico, QtaScarico, ValScaUC, DataUltCarico, DataUltScarico"_s,
     u"null|null|6|null|null"_s,
     {0, 0},
     u"2|0"_s,
     u"null|null|0|null|null"_s,
     {0, 0}},
    {"DataPrecedenteNonSpostaLaData",
     {{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"N"_s}},
     {{"QtaIniziale", 5}, {"DataUltScarico", QDate(2024, 5, 2)}},
     {},
     1,
     0,
     0,
     u"QtaScarico, DataUltScarico"_s,
     u"1|2024-05-02"_s,
     {-1, 0},
     u"null|null"_s,
     u"0|2024-05-02"_s,
     {1, 0}},
    {"ModiECodiciInMinuscolo",
     {{"TipoMov", u"n"_s},
      {"CarScar", u"c"_s},
      {"Segno", u"-"_s},
      {"AggMedioCar", u"s"_s},
      {"ValorizzScarico", u"u"_s}},
     {{"QtaCarico", 20}},
     {{"CostoUltimo", 2}, {"CostoUltimoLire", 3.87}},
     3,
     0,
     0,
     u"QtaCarico, ValScaUC"_s,
     u"17|6"_s,
     {-3, -1},
     u"2|3.87"_s,
     u"20|0"_s,
     {3, 1},
     u"0|0|0"_s,
     u"0|0|0"_s,
     QString(),
     u"ad"_s},
};

class AggiornaArticoliProgCasi : public AggiornaArticoliProgTest,
                                 public testing::WithParamInterface<CasoProg>
{
};

TEST_P(AggiornaArticoliProgCasi, PostedThenReversed)
{
    const CasoProg &caso = GetParam();
    // Each case writes its own causal, so one fixture serves them all.
    causale(caso.causale);
    if (!caso.riga.isEmpty())
        progressivo(u"M1"_s, caso.riga);
    if (!caso.costi.isEmpty())
        costi(caso.costi);

    // Posting reads the scratch line in MovMagDettApp.
    EXPECT_EQ(Variant(qint16(0)), aggiorna(caso.modi.left(1), caso.q, caso.lire, caso.euro));
    EXPECT_EQ(caso.dopoPost, prog(caso.colonne));
    EXPECT_EQ(caso.esitoPost.varGiacenza, esito.varGiacenza);
    EXPECT_EQ(caso.esitoPost.aggMedioCar, esito.aggMedioCar);
    // After posting, the line's own ValScarico and ValScaricoLire show what valuation wrote on it.
    EXPECT_EQ(caso.lineaPost, valori(u"SELECT ValScarico, ValScaricoLire FROM MovMagDettApp"_s));
    EXPECT_EQ(caso.precPost, precedenti());

    spostaRighe();
    // An optional change between the two calls, such as one that would alter a fresh valuation, to
    // show what the reversal takes from the line instead.
    if (!caso.primaStorno.isEmpty())
        db.esegui(caso.primaStorno);
    EXPECT_EQ(Variant(qint16(0)), aggiorna(caso.modi.mid(1), caso.q, caso.lire, caso.euro));
    EXPECT_EQ(caso.dopoStorno, prog(caso.colonne));
    EXPECT_EQ(caso.esitoStorno.varGiacenza, esito.varGiacenza);
    EXPECT_EQ(caso.esitoStorno.aggMedioCar, esito.aggMedioCar);
    // After the reversal the moved line must still hold the values written while posting.
    EXPECT_EQ(caso.lineaPost, valori(u"SELECT ValScarico, ValScaricoLire FROM MovMagDett"_s));
    EXPECT_EQ(caso.precStorno, precedenti());
    // Neither call adds a second row, whether the case started with one or posting created it.
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM ArticoliProg"_s).toInt());
}

INSTANTIATE_TEST_SUITE_P(Causali, AggiornaArticoliProgCasi, testing::ValuesIn(casiProg),
                         [](const testing::TestParamInfo<CasoProg> &info) {
                             // Names each instance after the case, so failures read as
                             // Causali/.../PrimoCaricoCreaLaRiga.
                             return std::string(info.param.nome);
                         });

TEST_F(AggiornaArticoliProgTest, ATransferUnloadsTheSourceAndLoadsTheDestination)
{
    causale({{"TipoMov", u"T"_s},
             {"CarScar", u"S"_s},
             {"Prov", u"M"_s},
             {"Dest", u"M"_s},
             {"AggMedioCar", u"S"_s},
             {"ValorizzScarico", u"N"_s}});
    progressivo(u"M1"_s, {{"QtaIniziale", 10}});
    const QString colonne = u"QtaCarico, QtaScarico"_s;
    // Four units worth 40, with the row of "M1" holding an initial stock of 10.
    contesto.ValoriRiga = ValoriRigaMovimento{4, 0, 40, 0, 0};

    // Both calls of one line share the progressives key and the outputs.
    apri(u"A"_s);
    // The source warehouse is unloaded, so the stock change reads -4.
    chiama(u"M1"_s, false);
    EXPECT_EQ(-4, esito.varGiacenza);
    // The destination warehouse, called with scambia, is loaded; esito then holds this call's
    // change of 4.
    chiama(u"M2"_s, true);
    chiudi();
    EXPECT_EQ(u"null|4"_s, prog(colonne, u"M1"_s));
    EXPECT_EQ(u"4|null"_s, prog(colonne, u"M2"_s));
    EXPECT_EQ(4, esito.varGiacenza);
    EXPECT_EQ(1, esito.aggMedioCar);

    spostaRighe();
    apri(u"D"_s);
    // Reversing both warehouses returns each quantity to 0 and gives the opposite outputs.
    chiama(u"M1"_s, false);
    chiama(u"M2"_s, true);
    chiudi();
    EXPECT_EQ(u"null|0"_s, prog(colonne, u"M1"_s));
    EXPECT_EQ(u"0|null"_s, prog(colonne, u"M2"_s));
    EXPECT_EQ(-4, esito.varGiacenza);
    EXPECT_EQ(-1, esito.aggMedioCar);
}

TEST_F(AggiornaArticoliProgTest, AReversalWithoutARowCreatesNothing)
{
    // A load into numbered progressive 1, reversed with no progressives row in "M1".
    causale({{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"QualeProgrQta", 1}});
    spostaRighe();

    // Succeeds with status 0 yet writes no row and reports no stock change.
    EXPECT_EQ(Variant(qint16(0)), aggiorna(u"D"_s, 5, 0, 50));

    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM ArticoliProg"_s).toInt());
    EXPECT_EQ(0, esito.varGiacenza);
    EXPECT_EQ(0, esito.aggMedioCar);
}

TEST_F(AggiornaArticoliProgTest, UnloadValuesCanBeHandedBackInsteadOfWrittenOnTheLine)
{
    causale({{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"U"_s}});
    // Unload at last cost: 2 units at 2.5 give 5 in the row, and 4.84 lire each give 9.68.
    costi({{"CostoUltimo", 2.5}, {"CostoUltimoLire", 4.84}});
    contesto.ValoriRiga = ValoriRigaMovimento{2, 0, 0, 0, 0};

    apri(u"A"_s);
    // valoriScarico 1: the unit costs come back through valScaricoLire and valScarico and the
    // line's columns stay null.
    chiama(u"M1"_s, false, true, 1);
    chiudi();

    EXPECT_EQ(4.84, valScaricoLire);
    EXPECT_EQ(2.5, valScarico);
    EXPECT_EQ(u"9.68|5"_s, prog(u"ValScaUCLire, ValScaUC"_s));
    EXPECT_EQ(u"null|null"_s, valori(u"SELECT ValScarico, ValScaricoLire FROM MovMagDettApp"_s));
}

TEST_F(AggiornaArticoliProgTest, ASupplierMovementRecordsTheUsualSupplier)
{
    struct CasoFornitore
    {
        QString aggForArt, prov, dest;
        bool fornAbituale;
        QString atteso;
    };
    // Recorded only when Mag.AggForArt is "S" or "s", the source or destination is the supplier
    // ("F" or "f"), and fornAbituale is true; every case still loads 1.
    const QList<CasoFornitore> casiFornitore = {
        {u"S"_s, u"F"_s, u"M"_s, true, u"04|01|0007"_s},
        {u"s"_s, u"M"_s, u"f"_s, true, u"04|01|0007"_s},
        {u"N"_s, u"F"_s, u"M"_s, true, u"null|null|null"_s},
        {u"S"_s, u"M"_s, u"M"_s, true, u"null|null|null"_s},
        {u"S"_s, u"F"_s, u"M"_s, false, u"null|null|null"_s},
    };
    const QString fornitore = u"SELECT GruppoForAb, MastroForAb, ContoForAb FROM Articoli"_s;
    for (const CasoFornitore &c : casiFornitore) {
        SCOPED_TRACE(QString(c.aggForArt + c.prov + c.dest).toStdString());
        // Each case restarts with no causal, no progressives row and no usual supplier.
        db.esegui(u"DELETE FROM MagCausali"_s);
        db.esegui(u"DELETE FROM ArticoliProg"_s);
        db.esegui(
            u"UPDATE Articoli SET GruppoForAb = NULL, MastroForAb = NULL, ContoForAb = NULL"_s);
        menu.impostaValore(u"Mag.AggForArt"_s, c.aggForArt);
        causale({{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"Prov", c.prov}, {"Dest", c.dest}});
        contesto.ValoriRiga = ValoriRigaMovimento{1, 0, 10, 0, 0};

        apri(u"A"_s);
        chiama(u"M2"_s, false, c.fornAbituale);
        chiudi();
        EXPECT_EQ(c.atteso, valori(fornitore));
        EXPECT_EQ(u"1"_s, prog(u"QtaCarico"_s, u"M2"_s));
    }

    // A reversal records the supplier too.
    db.esegui(u"UPDATE Articoli SET GruppoForAb = NULL, MastroForAb = NULL, ContoForAb = NULL"_s);
    // The last case's line is reversed; its posting left no supplier, so a recorded supplier comes
    // from the reversal.
    spostaRighe();
    apri(u"D"_s);
    chiama(u"M2"_s, false);
    chiudi();
    EXPECT_EQ(u"04|01|0007"_s, valori(fornitore));
    EXPECT_EQ(u"0"_s, prog(u"QtaCarico"_s, u"M2"_s));
}

TEST_F(AggiornaArticoliProgTest, TheNumberedProgressiveFollowsTheCausalsSign)
{
    struct CasoNumerato
    {
        QString tipoMov, carScar, segno;
        QVariant prov;
        QString colonne, dopoPost;
    };
    // ProgrQta1 starts at 10 and the line moves 3: a load adds and a signed-minus load subtracts,
    // an unload adds and a signed-plus unload subtracts; with CarScar "N", source "M" or none
    // gives 13 for "-", while source "C" flips the sign's effect; TipoMov "V" leaves ProgrQta1 and
    // puts 3 in ProgrQtaIniz1.
    const QList<CasoNumerato> casiNumerato = {
        {u"N"_s, u"C"_s, QString(), u"M"_s, u"ProgrQta1"_s, u"13"_s},
        {u"N"_s, u"C"_s, u"-"_s, u"M"_s, u"ProgrQta1"_s, u"7"_s},
        {u"N"_s, u"S"_s, QString(), u"M"_s, u"ProgrQta1"_s, u"13"_s},
        {u"N"_s, u"S"_s, u"+"_s, u"M"_s, u"ProgrQta1"_s, u"7"_s},
        {u"N"_s, u"N"_s, u"+"_s, u"M"_s, u"ProgrQta1"_s, u"7"_s},
        {u"N"_s, u"N"_s, u"-"_s, u"M"_s, u"ProgrQta1"_s, u"13"_s},
        {u"N"_s, u"N"_s, u"-"_s, u"C"_s, u"ProgrQta1"_s, u"7"_s},
        {u"N"_s, u"N"_s, u"+"_s, u"C"_s, u"ProgrQta1"_s, u"13"_s},
        // An empty source is neither a warehouse nor anything else.
        {u"N"_s, u"N"_s, u"-"_s, QVariant(), u"ProgrQta1"_s, u"13"_s},
        {u"V"_s, u"N"_s, u"-"_s, u"M"_s, u"ProgrQta1, ProgrQtaIniz1"_s, u"10|3"_s},
    };
    for (const CasoNumerato &c : casiNumerato) {
        SCOPED_TRACE(QString(c.tipoMov + c.carScar + c.segno + c.prov.toString()).toStdString());
        db.esegui(u"DELETE FROM MagCausali"_s);
        db.esegui(u"DELETE FROM ArticoliProg"_s);
        causale({{"TipoMov", c.tipoMov},
                 {"CarScar", c.carScar},
                 {"Segno", c.segno},
                 {"Prov", c.prov},
                 {"QualeProgrQta", 1}});
        progressivo(u"M1"_s, {{"ProgrQta1", 10}});

        aggiorna(u"A"_s, 3, 0, 0);
        EXPECT_EQ(c.dopoPost, prog(c.colonne));

        spostaRighe();
        // The reversal must bring ProgrQta1 back to 10 in every case.
        aggiorna(u"D"_s, 3, 0, 0);
        EXPECT_EQ(u"10"_s, prog(u"ProgrQta1"_s));
        // Moves the line back to the scratch table so the next case can post it again.
        db.esegui(u"INSERT INTO MovMagDettApp SELECT * FROM MovMagDett"_s);
        db.esegui(u"DELETE FROM MovMagDett"_s);
    }
}

/// A level line of article "ART2" (sizes): level 42, colour "ROSSO".
class AggiornaArticoliProgLivelli : public AggiornaArticoliProgTest
{
protected:
    void SetUp() override
    {
        AggiornaArticoliProgTest::SetUp();
        // Gives the article a level group for the level lines below.
        db.esegui(u"UPDATE Articoli SET LivGruppo1 = 'TG'"_s);
        db.inserisci("MovMagLivApp", {{"Anno", 2024},
                                      {"NumReg", 1},
                                      {"RigLiv", 1},
                                      {"Livello1", u"42"_s},
                                      {"Livello2", u"ROSSO"_s}});
        // Every level test unloads at last cost 3, read from the costs row without levels.
        causale({{"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"ValorizzScarico", u"U"_s}});
        costi({{"CostoUltimo", 3}});
    }
};

TEST_F(AggiornaArticoliProgLivelli, WithLevelsManagedTheRowHasTheLinesLevels)
{
    menu.impostaValore(u"Mag.GesTaglie"_s, u"S"_s);

    // The level line's 2 units at 3 give ValScaUC 6, and 3, the unit cost, is written on the level
    // line.
    aggiorna(u"A"_s, 2, 0, 0, u"L"_s);

    EXPECT_EQ(u"42|ROSSO|2|6"_s, prog(u"Livello1, Livello2, QtaScarico, ValScaUC"_s));
    EXPECT_EQ(u"3"_s, valori(u"SELECT ValScarico FROM MovMagLivApp"_s));
    spostaRighe();
    aggiorna(u"D"_s, 2, 0, 0, u"L"_s);
    EXPECT_EQ(u"42|ROSSO|0|0"_s, prog(u"Livello1, Livello2, QtaScarico, ValScaUC"_s));
}

TEST_F(AggiornaArticoliProgLivelli, WithoutLevelsManagedPostingsMeetInTheRowWithoutLevels)
{
    menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);

    // Two postings of 2 and 5 land in the single row without levels, 7 in all; esito holds the
    // last call's -5.
    aggiorna(u"A"_s, 2, 0, 0, u"L"_s);
    aggiorna(u"A"_s, 5, 0, 0, u"L"_s);

    EXPECT_EQ(u"~ç~|~ç~|7"_s, prog(u"Livello1, Livello2, QtaScarico"_s));
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM ArticoliProg"_s).toInt());
    EXPECT_EQ(-5, esito.varGiacenza);
    spostaRighe();
    // Reversing the moved level line with quantity 2 leaves 7 - 2 = 5.
    aggiorna(u"D"_s, 2, 0, 0, u"L"_s);
    EXPECT_EQ(u"~ç~|~ç~|5"_s, prog(u"Livello1, Livello2, QtaScarico"_s));
}

} // namespace
