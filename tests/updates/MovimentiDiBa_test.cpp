#include "common/vitaProcesso.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "support/AziendaArticoli.h"
#include "support/ConnessioniSqlite.h"
#include "support/FakeFinestraCreaDiba.h"
#include "support/FakeFinestreMagazzino.h"
#include "support/MovimentiProva.h"
#include "support/RegistrazioniProva.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/FinituraFatture.h"
#include "updates/MovimentiDiBa.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ImpossibileDiBa = u"Impossibile creare i movimenti di Distinta Base"_s;
const QString MarcaLivelliDiBa = u"~ç~"_s;

/// A trigger that refuses the first `rifiuti` header writes as a key already taken, on either
/// engine; tentativiDiBa() then tells how many writes were tried.
class NumeroOccupatoDiBa
{
public:
    NumeroOccupatoDiBa(sc_test::TestDb &db, int rifiuti)
        : m_db(db)
    {
        if (db.postgres()) {
            // A sequence counts the attempts: its steps survive the rollbacks.
            db.esegui(u"CREATE SEQUENCE tentativi_diba"_s);
            db.esegui(u"CREATE FUNCTION occupato_diba_f() RETURNS trigger AS $$ BEGIN IF "
                      "nextval('tentativi_diba') <= %1 THEN RAISE EXCEPTION USING ERRCODE = "
                      "'unique_violation', MESSAGE = 'numero occupato'; END IF; RETURN NEW; END "
                      "$$ LANGUAGE plpgsql"_s.arg(rifiuti));
            db.esegui(u"CREATE TRIGGER occupato_diba BEFORE INSERT ON MovMagTes FOR EACH ROW "
                      "EXECUTE FUNCTION occupato_diba_f()"_s);
        } else {
            sc_test::contaChiamateSql(db.percorso(), "conta_tentativo_diba", &m_tentativi);
            db.esegui(u"CREATE TRIGGER occupato_diba BEFORE INSERT ON MovMagTes WHEN "
                      "conta_tentativo_diba() <= %1 BEGIN SELECT RAISE(ABORT, 'UNIQUE "
                      "constraint failed: MovMagTes.NumReg'); END"_s.arg(rifiuti));
        }
    }
    int tentativiDiBa()
    {
        return m_db.postgres() ? m_db.valore(u"SELECT last_value FROM tentativi_diba"_s).toInt()
                               : m_tentativi;
    }

private:
    sc_test::TestDb &m_db;
    int m_tentativi = 0;
};

/// A trigger that refuses the updates of LockGest that write the state "B", on either engine.
void rifiutaStatoBDiBa(sc_test::TestDb &db)
{
    if (db.postgres()) {
        db.esegui(u"CREATE FUNCTION rifiuta_b_f() RETURNS trigger AS $$ BEGIN IF NEW.Stato = 'B' "
                  "THEN RAISE EXCEPTION 'stato rifiutato'; END IF; RETURN NEW; END $$ LANGUAGE "
                  "plpgsql"_s);
        db.esegui(u"CREATE TRIGGER rifiuta_b BEFORE UPDATE ON LockGest FOR EACH ROW EXECUTE "
                  "FUNCTION rifiuta_b_f()"_s);
    } else {
        db.esegui(u"CREATE TRIGGER rifiuta_b BEFORE UPDATE ON LockGest WHEN NEW.Stato = 'B' "
                  "BEGIN SELECT RAISE(ABORT, 'stato rifiutato'); END"_s);
    }
}

/// The outputs of one call: "result load-year/number unload-year/number".
struct EsitoDiBa
{
    bool risultato = false;
    qint16 annoProd = -1;
    qint32 numProd = -1;
    qint16 annoDiBa = -1;
    qint32 numDiBa = -1;

    QString testo() const
    {
        return (risultato ? u"True "_s : u"False "_s) + QString::number(annoProd) + u"/"_s
               + QString::number(numProd) + u" "_s + QString::number(annoDiBa) + u"/"_s
               + QString::number(numDiBa);
    }
};

} // namespace

/// Document movement 2024/50 of warehouse "M1", its causal naming the production causal "PROD"
/// (a load into the warehouse), which names the components' causal "COMP" (an unload from it).
/// Articles: A (DistBase 1) of B (2 PZ, a sub-assembly, DistBase 2) and D (1 PZ, kind 3); B of
/// C (3 PZ, kind 3); E (2) of C (1 PZ). Last costs: C 2.5, D 1.2. The document movement's
/// scratch lines are added by each test.
class MovimentiDiBaTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        gestore.impostaChiaveAzienda(gestore.ApriDatabase(db.percorso() + opzioniOdbc()));
        GestDatabase::installa(&gestore);
        StatoProgramma &prg = Programma();
        prg.DecimaliQta = 2;
        prg.DecimaliLira = 0;
        prg.DecimaliGestLira = 0;
        prg.DecimaliEuro = 2;
        prg.DecimaliGestEuro = 3;
        prg.DecimaliAzienda = 2;
        prg.DecimaliGestAzienda = 3;
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        db.inserisci("MagCausali", {{"MagCausale", u"PROD"_s},
                                    {"TipoMov", u"C"_s},
                                    {"CarScar", u"C"_s},
                                    {"Dest", u"M"_s},
                                    {"Segno", u"+"_s},
                                    {"MagCausaleDiBa", u"COMP"_s}});
        db.inserisci("MagCausali", {{"MagCausale", u"COMP"_s},
                                    {"TipoMov", u"S"_s},
                                    {"CarScar", u"S"_s},
                                    {"Prov", u"M"_s},
                                    {"Segno", u"+"_s}});
        db.inserisci("TabIva", {{"Iva", u"22"_s}, {"Aliquota", 22}});
        db.inserisci("TabIva", {{"Iva", u"10"_s}, {"Aliquota", 10}});
        articolo(u"A"_s, u"1"_s, u"Armadio"_s);
        articolo(u"B"_s, u"2"_s, u"Anta"_s);
        articolo(u"C"_s, u"3"_s, u"Vite"_s);
        articolo(u"D"_s, u"3"_s, u"Maniglia"_s);
        articolo(u"E"_s, u"2"_s, u"Cassetto"_s);
        legame(u"A"_s, u"B"_s, 2);
        legame(u"A"_s, u"D"_s, 1);
        legame(u"B"_s, u"C"_s, 3);
        legame(u"E"_s, u"C"_s, 1);
        costo(u"C"_s, 2.5);
        costo(u"D"_s, 1.2);
    }

    /// Options added to the program's connection text on an ODBC database.
    virtual QString opzioniOdbc() const { return QString(); }

    void articolo(const QString &codice, const QString &distBase, const QString &descrizione)
    {
        db.inserisci("Articoli", {{"Articolo", codice},
                                  {"Descrizione", descrizione},
                                  {"ArtMag", u"S"_s},
                                  {"ArtUM", u"PZ"_s},
                                  {"DistBase", distBase},
                                  {"IvaAcquisti", u"10"_s},
                                  {"IvaVendite", u"22"_s}});
    }
    void legame(const QString &padre, const QString &figlio, double qta,
                const QString &um = u"PZ"_s, const QString &quale = u"U"_s,
                const QString &listino = QString())
    {
        db.inserisci("ArtLegami", {{"ArticoloPadre", padre},
                                   {"ArticoloFiglio", figlio},
                                   {"UM", um},
                                   {"Qta", qta},
                                   {"QualeImporto", quale},
                                   {"Listino", listino}});
    }
    void costo(const QString &codice, double ultimo)
    {
        db.inserisci("ArticoliCosti", {{"Anno", 2024},
                                       {"Articolo", codice},
                                       {"Livello1", MarcaLivelliDiBa},
                                       {"Livello2", MarcaLivelliDiBa},
                                       {"CostoUltimo", ultimo}});
    }
    /// A scratch line of the document movement 2024/50.
    void rigaDocumento(int riga, const QString &codice, double qta)
    {
        movimenti.riga("MovMagDettApp", 50, riga, codice, qta,
                       {{"UM", u"PZ"_s}, {"FatCon", 1}, {"FlagStato", u"0"_s}});
    }

    EsitoDiBa crea(const QString &causale = u"PROD"_s)
    {
        EsitoDiBa e;
        e.risultato =
            diba.CreaMovDistintaBase(causale, u"M1"_s, 2024, 50, u"10/03/2024"_s, e.annoProd,
                                     e.numProd, e.annoDiBa, e.numDiBa, QString(), u"S"_s);
        return e;
    }

    /// The rows of a production movement in a line table, in row order: "article qta
    /// qtaAggMag fatCon unit total" each.
    QStringList righe(qint32 numero, const QString &tabella = u"MovMagDett"_s)
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(u"SELECT RigReg, RigLiv, Articolo, UM, Qta, QtaAggMag, FatCon, "
                           "ValUnitario, ValTotale FROM %1 WHERE Anno = 2024 AND NumReg = %2 "
                           "ORDER BY RigReg"_s.arg(tabella)
                               .arg(numero)));
        QStringList elenco;
        while (q.next()) {
            EXPECT_EQ(q.value(0).toInt(), q.value(1).toInt());
            QStringList campi{q.value(0).toString(), q.value(2).toString(), q.value(3).toString()};
            for (int i = 4; i <= 8; ++i)
                campi << QString::number(q.value(i).toDouble());
            elenco << campi.join(u' ');
        }
        return elenco;
    }
    int conta(const QString &sql) { return db.valore(u"SELECT count(*) FROM "_s + sql).toInt(); }
    /// The locks left ("number state parent"): the movements posted keep theirs, under the
    /// document's movement, until the document records their numbers.
    QString lockProduzione()
    {
        QStringList righe;
        QSqlQuery q(db.database());
        q.exec(u"SELECT NumReg, Stato, PadreTipo, PadreAnno, PadreNumReg FROM LockGest ORDER BY "
               "NumReg"_s);
        while (q.next())
            righe << u"%1 %2 %3%4/%5"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                            q.value(2).toString(), q.value(3).toString(),
                                            q.value(4).toString());
        return righe.join(u'|');
    }
    double progressivo(const QString &campo, const QString &codice)
    {
        return db
            .valore(u"SELECT sum(%1) FROM ArticoliProg WHERE Anno = 2024 AND Articolo = '%2' "
                    "AND Magazzino = 'M1'"_s.arg(campo, codice))
            .toDouble();
    }
    QString testata(qint32 numero)
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(
            q.exec(u"SELECT MagCausale, MagazzinoProv, MagazzinoDest, GruppoCliFor, Listino, "
                   "Moneta, Cambio, CambioDocOrig, AutMan, DataReg FROM MovMagTes WHERE Anno = "
                   "2024 AND NumReg = %1"_s.arg(numero)));
        if (!q.next())
            return u"nessuna"_s;
        QStringList campi;
        for (int i = 0; i < 9; ++i)
            campi << q.value(i).toString();
        campi << q.value(9).toDate().toString(u"dd/MM/yyyy"_s);
        return campi.join(u'|');
    }

    sc_test::MovimentiProva movimenti{db};
    MovimentiDiBa diba;
    FakeFinestraCreaDiba finestra;
    FakeAvanzamentoElab avanzamento;
    FakeFinestraErroreAggMov erroreAggMov;
};

TEST_F(MovimentiDiBaTest, ExplodesTwoLinesIntoOnePairOfMovementsAndPostsBoth)
{
    rigaDocumento(1, u"A"_s, 10);
    rigaDocumento(2, u"E"_s, 4);
    rigaDocumento(3, u"C"_s, 7); // a component sold as it is: no explosion

    const EsitoDiBa esito = crea();

    EXPECT_EQ(u"True 2024/2 2024/1"_s, esito.testo());
    EXPECT_EQ(QStringList(), messaggi.testi());
    EXPECT_EQ(
        (QStringList{u"Mostra"_s, u"Articolo A Armadio"_s, u"Articolo E Cassetto"_s, u"Scarica"_s}),
        finestra.chiamate);
    // Unload: depth first, B's components (10 x 2 x 3) before A's next link; no row for B.
    EXPECT_EQ((QStringList{u"1 C PZ 60 60 1 2.5 150"_s, u"2 D PZ 10 10 1 1.2 12"_s,
                           u"3 C PZ 4 4 1 2.5 10"_s}),
              righe(1));
    // Load: one row per exploded line, after its components, valued at their sum.
    EXPECT_EQ((QStringList{u"1 A PZ 10 10 1 16.2 162"_s, u"2 E PZ 4 4 1 2.5 10"_s}), righe(2));
    EXPECT_EQ(290441, db.valore(u"SELECT ValLire FROM MovMagDett WHERE NumReg = 1 AND RigReg = "
                                "1"_s)
                          .toDouble());
    EXPECT_EQ(
        150,
        db.valore(u"SELECT ValEuro FROM MovMagDett WHERE NumReg = 1 AND RigReg = 1"_s).toDouble());
    EXPECT_EQ(0, conta(u"MovMagDettApp WHERE NumReg IN (1, 2)"_s));
    EXPECT_EQ(u"1 3 M2024/50|2 3 M2024/50"_s, lockProduzione());
    EXPECT_EQ(10, progressivo(u"QtaCarico"_s, u"A"_s));
    EXPECT_EQ(4, progressivo(u"QtaCarico"_s, u"E"_s));
    EXPECT_EQ(64, progressivo(u"QtaScarico"_s, u"C"_s));
    EXPECT_EQ(10, progressivo(u"QtaScarico"_s, u"D"_s));
    EXPECT_EQ(u"PROD||M1|||Euro|1|0|A|10/03/2024"_s, testata(2));
    EXPECT_EQ(u"COMP|M1||||Euro|1|0|A|10/03/2024"_s, testata(1));
    EXPECT_TRUE(diba.mMovCarico.ChiaveTes.isEmpty());
    EXPECT_TRUE(diba.mMovScarico.ChiaveTes.isEmpty());
}

TEST_F(MovimentiDiBaTest, UnloadsTheComponentsFromTheWarehouseOfTheComponentsCausal)
{
    db.esegui(u"UPDATE MagCausali SET MagScaricoComp = 'M9' WHERE MagCausale = 'COMP'"_s);
    rigaDocumento(1, u"A"_s, 1);

    EXPECT_EQ(u"True 2024/2 2024/1"_s, crea().testo());

    EXPECT_EQ(u"COMP|M9||||Euro|1|0|A|10/03/2024"_s, testata(1));
    EXPECT_EQ(u"PROD||M1|||Euro|1|0|A|10/03/2024"_s, testata(2));
}

TEST_F(MovimentiDiBaTest, MovementsWithoutAssembledArticlesCreateNothing)
{
    // A line of an assembled article without links, and one of a plain component.
    articolo(u"Z"_s, u"1"_s, u"Senza legami"_s);
    rigaDocumento(1, u"Z"_s, 3);
    rigaDocumento(2, u"C"_s, 3);

    // The load movement's year only with its header; the unload movement's always.
    EXPECT_EQ(u"True 0/0 2024/0"_s, crea().testo());

    EXPECT_EQ((QStringList{u"Mostra"_s, u"Articolo Z Senza legami"_s, u"Scarica"_s}),
              finestra.chiamate);
    EXPECT_EQ(0, conta(u"MovMagTes"_s));
    EXPECT_EQ(2, conta(u"MovMagDettApp"_s));
    EXPECT_TRUE(avanzamento.chiamate.isEmpty());

    double valore = -1;
    EXPECT_TRUE(diba.EsplodiDistinta(u"Z"_s, u"PZ"_s, 3, 1, valore, 3, 1));
    EXPECT_EQ(0, valore);
    EXPECT_EQ(0, conta(u"MovMagTes"_s));
}

TEST_F(MovimentiDiBaTest, AnEmptyCausalAnswersFalseAtOnce)
{
    rigaDocumento(1, u"A"_s, 1);

    EXPECT_EQ(u"False 0/0 0/0"_s, crea(QString()).testo());

    EXPECT_EQ(QStringList(), messaggi.testi());
    EXPECT_EQ(QStringList(), finestra.chiamate);
    EXPECT_EQ(0, conta(u"MovMagTes"_s));
}

TEST_F(MovimentiDiBaTest, ChecksTheProductionAndTheComponentsCausals)
{
    struct CasoCausaleDiBa
    {
        const char *nome;
        QString aggiorna; // statement run before the call
        QString causale;
        QStringList messaggi;
    };
    const QString tipoNonValido =
        u" non ha un tipo movimento valido per creare i movimenti di Distinta Base"_s;
    const std::vector<CasoCausaleDiBa> casi = {
        {"production kind t",
         u"UPDATE MagCausali SET TipoMov = 't' WHERE MagCausale = 'PROD'"_s,
         u"PROD"_s,
         {u"La causale PROD"_s + tipoNonValido, ImpossibileDiBa}},
        {"components kind V",
         u"UPDATE MagCausali SET TipoMov = 'V' WHERE MagCausale = 'COMP'"_s,
         u"PROD"_s,
         {u"La causale COMP"_s + tipoNonValido, ImpossibileDiBa}},
        {"no components causal",
         u"UPDATE MagCausali SET MagCausaleDiBa = NULL WHERE MagCausale = 'PROD'"_s,
         u"PROD"_s,
         {u"La causale PROD non contiene la causale di Distinta Base necessaria per fare il "
          "movimento di produzione richiesto"_s,
          ImpossibileDiBa}},
        {"missing components causal",
         u"UPDATE MagCausali SET MagCausaleDiBa = 'NOPE' WHERE MagCausale = 'PROD'"_s,
         u"PROD"_s,
         {u"Causale NOPE non trovata"_s, ImpossibileDiBa}},
        {"missing production causal",
         QString(),
         u"XPROD"_s,
         {u"Causale XPROD non trovata"_s, ImpossibileDiBa}},
        {"kind C", u"UPDATE MagCausali SET TipoMov = 'C'"_s, u"PROD"_s, {}},
        {"kind S", u"UPDATE MagCausali SET TipoMov = 'S'"_s, u"PROD"_s, {}},
        {"kind I", u"UPDATE MagCausali SET TipoMov = 'I'"_s, u"PROD"_s, {}},
        {"no kind", u"UPDATE MagCausali SET TipoMov = NULL"_s, u"PROD"_s, {}},
    };
    rigaDocumento(1, u"Z"_s, 1);
    articolo(u"Z"_s, u"1"_s, u"Senza legami"_s);
    for (const CasoCausaleDiBa &caso : casi) {
        SCOPED_TRACE(caso.nome);
        db.esegui(u"UPDATE MagCausali SET TipoMov = 'C', MagCausaleDiBa = 'COMP' WHERE "
                  "MagCausale = 'PROD'"_s);
        db.esegui(u"UPDATE MagCausali SET TipoMov = 'S' WHERE MagCausale = 'COMP'"_s);
        if (!caso.aggiorna.isEmpty())
            db.esegui(caso.aggiorna);
        messaggi.azzera();
        finestra.chiamate.clear();

        const EsitoDiBa esito = crea(caso.causale);

        EXPECT_EQ(caso.messaggi, messaggi.testi());
        EXPECT_EQ(caso.messaggi.isEmpty() ? u"True 0/0 2024/0"_s : u"False 0/0 0/0"_s,
                  esito.testo());
        // A refused causal shows no window.
        EXPECT_EQ(caso.messaggi.isEmpty(), !finestra.chiamate.isEmpty());
    }
}

TEST_F(MovimentiDiBaTest, ChoosesTheFactorAndTheValueOfAComponent)
{
    struct CasoComponenteDiBa
    {
        const char *nome;
        QString um;
        double qta;
        QString quale;
        QString destComp; // Dest of the components' causal
        QString riga;     // the unload row: article UM qta qtaAggMag fatCon unit total
    };
    // X: stock unit KG, sales unit CF (6), purchase factor 12; last cost 2.5 a KG; list LI,
    // VAT-inclusive, 122 a unit; purchase VAT 10, sales VAT 22.
    const std::vector<CasoComponenteDiBa> casi = {
        {"stock unit but for case", u"kg"_s, 2, u"U"_s, QString(), u"1 X kg 2 2 1 2.5 5"_s},
        {"sales unit", u"CF"_s, 2, u"U"_s, QString(), u"1 X CF 2 12 6 15 30"_s},
        {"another unit", u"BOX"_s, 2, u"U"_s, QString(), u"1 X BOX 2 24 12 30 60"_s},
        {"no unit", QString(), 2, u"U"_s, QString(), u"1 X  2 24 12 30 60"_s},
        {"quantity 0 after rounding", u"KG"_s, 0.001, u"U"_s, QString(), u"1 X KG 0 0 1 2.5 2.5"_s},
        {"list with VAT, sales rate", u"KG"_s, 1, u"P"_s, QString(), u"1 X KG 1 1 1 100 100"_s},
        {"list with VAT, purchase rate", u"KG"_s, 1, u"P"_s, u"F"_s,
         u"1 X KG 1 1 1 110.909 110.91"_s},
    };
    db.inserisci("Articoli", {{"Articolo", u"X"_s},
                              {"ArtMag", u"S"_s},
                              {"ArtUM", u"KG"_s},
                              {"ArtUMVen", u"CF"_s},
                              {"FatConVen", 6},
                              {"FatConAcq", 12},
                              {"DistBase", u"3"_s},
                              {"IvaAcquisti", u"10"_s},
                              {"IvaVendite", u"22"_s}});
    costo(u"X"_s, 2.5);
    db.inserisci("Listini", {{"Listino", u"LI"_s}, {"Ivato", u"S"_s}});
    db.inserisci("ArtListini", {{"Articolo", u"X"_s},
                                {"Livello1", MarcaLivelliDiBa},
                                {"Livello2", MarcaLivelliDiBa},
                                {"Listino", u"LI"_s},
                                {"DataInizio", QDate(2024, 1, 1)},
                                {"DataFine", QDate(9999, 12, 31)},
                                {"Prezzo", 122}});
    articolo(u"P"_s, u"1"_s, u"Prodotto"_s);
    rigaDocumento(1, u"P"_s, 1);
    for (const CasoComponenteDiBa &caso : casi) {
        SCOPED_TRACE(caso.nome);
        db.esegui(u"DELETE FROM ArtLegami WHERE ArticoloPadre = 'P'"_s);
        legame(u"P"_s, u"X"_s, caso.qta, caso.um, caso.quale, u"LI"_s);
        db.esegui(
            u"UPDATE MagCausali SET Dest = '%1' WHERE MagCausale = 'COMP'"_s.arg(caso.destComp));

        const EsitoDiBa esito = crea();

        ASSERT_TRUE(esito.risultato) << messaggi.testi().join(u'\n').toStdString();
        EXPECT_EQ(QStringList{caso.riga}, righe(esito.numDiBa));
    }
}

// A sub-assembly linked in a unit other than its stock unit: its components come from its
// quantity in the stock unit, the link's quantity times the unit's factor.
TEST_F(MovimentiDiBaTest, ASubAssemblyLinkedInAnotherUnitExplodesItsStockQuantity)
{
    db.inserisci("Articoli", {{"Articolo", u"S"_s},
                              {"Descrizione", u"Ripiano"_s},
                              {"ArtMag", u"S"_s},
                              {"ArtUM", u"PZ"_s},
                              {"ArtUMVen", u"CF"_s},
                              {"FatConVen", 4},
                              {"DistBase", u"2"_s},
                              {"IvaAcquisti", u"10"_s},
                              {"IvaVendite", u"22"_s}});
    articolo(u"P"_s, u"1"_s, u"Scaffale"_s);
    legame(u"P"_s, u"S"_s, 2, u"CF"_s); // two cases of four shelves
    legame(u"S"_s, u"C"_s, 3);          // three screws a shelf
    rigaDocumento(1, u"P"_s, 1);

    EXPECT_EQ(u"True 2024/2 2024/1"_s, crea().testo());

    // 2 CF are 8 shelves, of 24 screws at 2.5; no row for the sub-assembly.
    EXPECT_EQ(QStringList{u"1 C PZ 24 24 1 2.5 60"_s}, righe(1));
    EXPECT_EQ(QStringList{u"1 P PZ 1 1 1 60 60"_s}, righe(2));
    EXPECT_EQ(24, progressivo(u"QtaScarico"_s, u"C"_s));
}

TEST_F(MovimentiDiBaTest, AComponentOfNoKindCountsInItsParentWithoutARow)
{
    // DistBase 0 and a text that is no number are none of 1, 2 and 3: priced, no row.
    articolo(u"P"_s, u"1"_s, u"Prodotto"_s);
    articolo(u"V"_s, u"0"_s, u"Vernice"_s);
    articolo(u"W"_s, u"X"_s, u"Colla"_s);
    costo(u"V"_s, 0.5);
    costo(u"W"_s, 3);
    legame(u"P"_s, u"C"_s, 1);
    legame(u"P"_s, u"V"_s, 4);
    legame(u"P"_s, u"W"_s, 2);
    rigaDocumento(1, u"P"_s, 1);

    EXPECT_EQ(u"True 2024/2 2024/1"_s, crea().testo());

    EXPECT_EQ(QStringList{u"1 C PZ 1 1 1 2.5 2.5"_s}, righe(1));
    EXPECT_EQ(QStringList{u"1 P PZ 1 1 1 10.5 10.5"_s}, righe(2));
}

TEST_F(MovimentiDiBaTest, RefusesACyclicBillOfMaterials)
{
    struct CasoCicloDiBa
    {
        const char *nome;
        QList<QStringList> legami;
        QString messaggio;
    };
    const std::vector<CasoCicloDiBa> casi = {
        {"A contains B contains A",
         {{u"Q"_s, u"R"_s}, {u"R"_s, u"Q"_s}},
         u"Distinta base ciclica: Q -> R -> Q"_s},
        {"A contains itself", {{u"Q"_s, u"Q"_s}}, u"Distinta base ciclica: Q -> Q"_s},
        {"deeper, in other case",
         {{u"Q"_s, u"R"_s}, {u"R"_s, u"S"_s}, {u"S"_s, u"q"_s}},
         u"Distinta base ciclica: Q -> R -> S -> Q"_s},
    };
    articolo(u"Q"_s, u"1"_s, u"Ciclo"_s);
    articolo(u"R"_s, u"2"_s, u"Ciclo"_s);
    articolo(u"S"_s, u"1"_s, u"Ciclo"_s);
    rigaDocumento(1, u"Q"_s, 1);
    for (const CasoCicloDiBa &caso : casi) {
        SCOPED_TRACE(caso.nome);
        db.esegui(u"DELETE FROM ArtLegami WHERE ArticoloPadre IN ('Q', 'R', 'S')"_s);
        for (const QStringList &l : caso.legami)
            legame(l.at(0), l.at(1), 1);
        messaggi.azzera();

        EXPECT_EQ(u"False 0/0 0/0"_s, crea().testo());

        EXPECT_EQ((QStringList{caso.messaggio, ImpossibileDiBa}), messaggi.testi());
        EXPECT_EQ(0, conta(u"MovMagTes"_s));
        EXPECT_EQ(0, conta(u"LockGest"_s));
        EXPECT_EQ(1, conta(u"MovMagDettApp"_s));
    }
}

TEST_F(MovimentiDiBaTest, AMissingComponentLeavesNothingOfTheCallBehind)
{
    articolo(u"F"_s, u"1"_s, u"Fioriera"_s);
    legame(u"F"_s, u"GHOST"_s, 2);
    rigaDocumento(1, u"A"_s, 1);
    rigaDocumento(2, u"F"_s, 1);

    EXPECT_EQ(u"False 0/0 0/0"_s, crea().testo());

    EXPECT_EQ(
        (QStringList{u"Prodotto GHOST previsto come legame ma inesistente"_s, ImpossibileDiBa}),
        messaggi.testi());
    EXPECT_EQ(0, conta(u"MovMagTes"_s));
    EXPECT_EQ(2, conta(u"MovMagDettApp"_s));
    EXPECT_EQ(0, conta(u"MovMagDettApp WHERE NumReg <> 50"_s));
    EXPECT_EQ(0, conta(u"LockGest"_s));
    for (const MovDiBa *mov : {&diba.mMovCarico, &diba.mMovScarico}) {
        EXPECT_TRUE(mov->ChiaveTes.isEmpty());
        EXPECT_TRUE(mov->ChiaveLock.isEmpty());
        EXPECT_EQ(0, mov->NumReg);
        EXPECT_EQ(0, mov->UltimaRiga);
    }

    // The component now there: the next call starts clean.
    articolo(u"GHOST"_s, u"3"_s, u"Ritrovato"_s);
    costo(u"GHOST"_s, 1);
    messaggi.azzera();
    EXPECT_EQ(u"True 2024/2 2024/1"_s, crea().testo());
    EXPECT_EQ(QStringList(), messaggi.testi());
    EXPECT_EQ((QStringList{u"1 C PZ 6 6 1 2.5 15"_s, u"2 D PZ 1 1 1 1.2 1.2"_s,
                           u"3 GHOST PZ 2 2 1 1 2"_s}),
              righe(1));
    EXPECT_EQ((QStringList{u"1 A PZ 1 1 1 16.2 16.2"_s, u"2 F PZ 1 1 1 2 2"_s}), righe(2));
    EXPECT_EQ(u"1 3 M2024/50|2 3 M2024/50"_s, lockProduzione());
}

TEST_F(MovimentiDiBaTest, APostingRefusedKeepsItsLockAndAnswersFalse)
{
    rigaDocumento(1, u"A"_s, 1);
    rifiutaStatoBDiBa(db);

    EXPECT_EQ(u"False 0/0 0/0"_s, crea().testo());

    ASSERT_FALSE(messaggi.testi().isEmpty());
    EXPECT_EQ(ImpossibileDiBa, messaggi.testi().constLast());
    EXPECT_EQ(2, conta(u"MovMagTes"_s));
    EXPECT_EQ(2, conta(u"LockGest WHERE Tipo = 'M' AND Anno = 2024 AND NumReg IN (1, 2)"_s));
    EXPECT_EQ(3, conta(u"MovMagDettApp WHERE NumReg IN (1, 2)"_s));
}

TEST_F(MovimentiDiBaTest, ANumberTakenMeanwhileIsTakenAgain)
{
    // Each refused write goes back to its savepoint: the header's transaction goes on.
    NumeroOccupatoDiBa occupato(db, 3);
    rigaDocumento(1, u"E"_s, 1);

    EXPECT_EQ(u"True 2024/2 2024/1"_s, crea().testo());

    EXPECT_EQ(QStringList(), messaggi.testi());
    EXPECT_EQ(5, occupato.tentativiDiBa());
    EXPECT_EQ(2, conta(u"MovMagTes"_s));
    EXPECT_EQ(u"1 3 M2024/50|2 3 M2024/50"_s, lockProduzione());
}

TEST_F(MovimentiDiBaTest, ANumberTakenAgainAndAgainGivesUpAfterTenAttempts)
{
    NumeroOccupatoDiBa occupato(db, 1000);
    rigaDocumento(1, u"A"_s, 1);

    EXPECT_EQ(u"False 0/0 0/0"_s, crea().testo());

    EXPECT_EQ(10, occupato.tentativiDiBa());
    ASSERT_EQ(2, messaggi.testi().size());
    EXPECT_TRUE(messaggi.testi().at(0).startsWith(u"Errore(3022): "_s))
        << messaggi.testi().at(0).toStdString();
    EXPECT_EQ(ImpossibileDiBa, messaggi.testi().at(1));
    EXPECT_EQ(0, gestore.LivelloTrans(gestore.chiaveAzienda()));
    EXPECT_EQ(0, conta(u"MovMagTes"_s));
    EXPECT_EQ(0, conta(u"LockGest"_s));
}

/// The same on the PostgreSQL test server, through a driver that, as a site may set it, leaves a
/// refused statement's transaction unusable until rolled back (psqlODBC's rollback level 0).
class MovimentiDiBaPostgresTest : public MovimentiDiBaTest
{
protected:
    void SetUp() override
    {
        if (!db.postgres())
            GTEST_SKIP() << "a PostgreSQL driver option";
        MovimentiDiBaTest::SetUp();
    }
    QString opzioniOdbc() const override { return u";Protocol=7.4-0"_s; }
};

TEST_F(MovimentiDiBaPostgresTest,
       ANumberTakenMeanwhileIsTakenAgainWhereARefusalSpoilsTheTransaction)
{
    NumeroOccupatoDiBa occupato(db, 3);
    rigaDocumento(1, u"E"_s, 1);

    EXPECT_EQ(u"True 2024/2 2024/1"_s, crea().testo());

    EXPECT_EQ(QStringList(), messaggi.testi());
    EXPECT_EQ(5, occupato.tentativiDiBa());
    EXPECT_EQ(2, conta(u"MovMagTes"_s));
    EXPECT_EQ(u"1 3 M2024/50|2 3 M2024/50"_s, lockProduzione());
    EXPECT_EQ((QStringList{u"1 E PZ 1 1 1 2.5 2.5"_s}), righe(2));
}

TEST_F(MovimentiDiBaTest, AHeaderWhoseLockIsHeldElsewhereIsNotKept)
{
    // A stale lock of another user on the number the header gets.
    db.inserisci("LockGest", {{"Tipo", u"M"_s},
                              {"Anno", 2024},
                              {"NumReg", 1},
                              {"Utente", u"ALTRO"_s},
                              {"Stato", u"0"_s},
                              {"Gestione", u"M"_s}});
    rigaDocumento(1, u"A"_s, 1);

    EXPECT_EQ(u"False 0/0 0/0"_s, crea().testo());

    ASSERT_EQ(2, messaggi.testi().size());
    EXPECT_TRUE(
        messaggi.testi().at(0).startsWith(u"Errore(3260): Movimento 2024/1 in uso da ALTRO"_s))
        << messaggi.testi().at(0).toStdString();
    EXPECT_EQ(ImpossibileDiBa, messaggi.testi().at(1));
    EXPECT_EQ(0, conta(u"MovMagTes"_s));
    EXPECT_EQ(1, conta(u"LockGest WHERE Utente = 'ALTRO'"_s));
    EXPECT_EQ(1, conta(u"LockGest"_s));
}

TEST_F(MovimentiDiBaTest, HeadersTakeTheNextFreeNumberOfTheYear)
{
    // Movements of the year taken above the greatest number found: the header skips them.
    db.inserisci("MovMagTes", {{"Anno", 2023}, {"NumReg", 40}});
    db.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 7}});
    rigaDocumento(1, u"A"_s, 1);

    EXPECT_EQ(u"True 2024/9 2024/8"_s, crea().testo());
}

TEST_F(MovimentiDiBaTest, PostingOrClosingWithoutHeadersDoesNothing)
{
    MovDiBa vuoto;
    vuoto.ChiaveLock = u"chiave"_s;

    EXPECT_EQ(0, diba.AggiornaMovDiBa(vuoto));
    diba.ChiudiMovDiBa();

    EXPECT_EQ(u"chiave"_s, vuoto.ChiaveLock);
    EXPECT_TRUE(avanzamento.chiamate.isEmpty());
    EXPECT_TRUE(diba.mMovCarico.ChiaveTes.isEmpty());
    EXPECT_EQ(0, conta(u"MovMagTes"_s));
}

TEST_F(MovimentiDiBaTest, ThePostingsUpdatesReachTheProgramsProductionMovements)
{
    sc_test::RegistrazioniProva registrazioni;
    rigaDocumento(1, u"E"_s, 2);
    qint16 annoProd = -1;
    qint32 numProd = -1;
    qint16 annoDiBa = -1;
    qint32 numDiBa = -1;

    EXPECT_TRUE(AggiornamentiFattura::attivo().CreaMovDistintaBase(
        u"PROD"_s, u"M1"_s, 2024, 50, u"10/03/2024"_s, annoProd, numProd, annoDiBa, numDiBa,
        QString(), u"S"_s));

    EXPECT_EQ(2024, annoProd);
    EXPECT_EQ(2, numProd);
    EXPECT_EQ(2024, annoDiBa);
    EXPECT_EQ(1, numDiBa);
    EXPECT_EQ((QStringList{u"1 E PZ 2 2 1 2.5 5"_s}), righe(2));
    EXPECT_EQ(u"1 3 M2024/50|2 3 M2024/50"_s, lockProduzione());
}

/// Invoice 2024/57 selling from "M1" through the causal "VEN", which names the production
/// causal "PROD", its own movement 2024/50 (one line of the assembled article A) written into
/// the scratch tables, and its run gone at state "3": both its locks owned by a process that
/// has ended.
class FinituraDiBaTest : public MovimentiDiBaTest
{
protected:
    void SetUp() override
    {
        MovimentiDiBaTest::SetUp();
        menu.utente = u"MROSSI"_s;
        menu.impostaValore(u"Ditta.InstDiBa"_s, u"S"_s);
        movimenti.causaleVendita(u"VEN"_s, {{"TipoMov", u"S"_s}, {"MagCausaleDiBa", u"PROD"_s}});
        db.inserisci("FattDocumenti",
                     {{"FattDocumento", u"FT"_s}, {"MagCausale", u"VEN"_s}, {"Segno", u"+"_s}});
        movimenti.testataVendita(50, u"VEN"_s);
        db.inserisci("FatTest", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"NumDoc", 9},
                                 {"FattDocumento", u"FT"_s},
                                 {"Moneta", u"Euro"_s},
                                 {"Cambio", 1},
                                 {"MagazzProv", u"M1"_s},
                                 {"AnnoMovim", 2024},
                                 {"NumMovim", 50},
                                 {"Stato", u""_s}});
        rigaDocumento(1, u"A"_s, 1);
        altroDb.ApriDatabase(db.percorso() + opzioniOdbc());
        VitaProcesso vita;
        vita.garantisci(altroDb, QString());
        andato = vita.token();
    }
    void lockAndato(const QString &tipo, int numReg, const QString &stato)
    {
        db.inserisci("LockGest", {{"Tipo", tipo},
                                  {"Anno", 2024},
                                  {"NumReg", numReg},
                                  {"Utente", u"MROSSI"_s},
                                  {"Stato", stato},
                                  {"Processo", andato}});
    }
    /// Invoice 57 stopped at state "3" of its lock, its movement 50 locked at "0", by a process
    /// that is gone.
    void fermataATre()
    {
        lockAndato(u"F"_s, 57, u"3"_s);
        lockAndato(u"M"_s, 50, u"0"_s);
    }
    /// What finishing invoice 57 says once its posting was completed.
    static QStringList finitaCompletata()
    {
        return {u"Fattura n.rif 57 anno 2024: elaborazione interrotta dopo la registrazione, "
                "completata; la stampa potrebbe mancare: ristampare la fattura"_s};
    }
    QString fine()
    {
        return db.valore(u"SELECT Stato || ' ' || NumMovProd || ' ' || NumMovDiBa FROM FatTest"_s)
            .toString();
    }
    /// The invoice ended with both production movements recorded, nothing left locked or in the
    /// scratch tables, the three movements made once and the invoice's own line posted.
    void controllaFinitaConProduzione()
    {
        EXPECT_EQ(u"S 52 51"_s, fine());
        EXPECT_EQ(0, conta(u"LockGest"_s));
        EXPECT_EQ(0, conta(u"MovMagDettApp"_s));
        EXPECT_EQ(3, conta(u"MovMagTes"_s));
        EXPECT_EQ(1, conta(u"MovMagDett WHERE NumReg = 50"_s));
    }

    GestDatabase altroDb;
    QString andato;
};

// Stopped before the production movements: they are made, recorded with their locks' release,
// then the invoice's own movement is posted and the invoice ended.
TEST_F(FinituraDiBaTest, AtThreeTheProductionAndThePostingAreMadeThenTheInvoiceEnded)
{
    fermataATre();

    EXPECT_EQ(finitaCompletata(), FinisceFattureInterrotte());

    controllaFinitaConProduzione();
}

// Stopped once the production movements were posted, their numbers not yet recorded: they are
// not made again, only recorded; the invoice's movement is posted.
TEST_F(FinituraDiBaTest, AtThreePostedProductionMovementsAreRecordedNotMadeAgain)
{
    ASSERT_EQ(u"True 2024/52 2024/51"_s, crea().testo());
    db.esegui(u"UPDATE LockGest SET Processo = '%1', Utente = 'MROSSI'"_s.arg(andato));
    fermataATre();

    const QStringList testi = FinisceFattureInterrotte();

    EXPECT_EQ(1, testi.size());
    controllaFinitaConProduzione();
    EXPECT_EQ(1, progressivo(u"QtaCarico"_s, u"A"_s));
}

// Stopped inside the explosion: the production headers made, their lines written in part, their
// locks all still at "0". What they left is deleted and they are made again, once.
TEST_F(FinituraDiBaTest, AtThreeProductionMovementsNeverPostedAreMadeAgainOnce)
{
    rifiutaStatoBDiBa(db);
    ASSERT_EQ(u"False 0/0 0/0"_s, crea().testo());
    db.togliRifiuto(u"rifiuta_b"_s, u"LockGest"_s);
    ASSERT_EQ(u"51 0 M2024/50|52 0 M2024/50"_s, lockProduzione());
    // The components' movement cut short: its last line not written.
    ASSERT_EQ(3, conta(u"MovMagDettApp WHERE NumReg IN (51, 52)"_s));
    db.esegui(u"DELETE FROM MovMagDettApp WHERE NumReg = 51 AND Articolo = 'D'"_s);
    db.esegui(u"UPDATE LockGest SET Processo = '%1', Utente = 'MROSSI'"_s.arg(andato));
    fermataATre();

    EXPECT_EQ(finitaCompletata(), FinisceFattureInterrotte());

    controllaFinitaConProduzione();
    EXPECT_EQ(3, conta(u"MovMagDett WHERE NumReg IN (51, 52)"_s));
    EXPECT_EQ(1, progressivo(u"QtaCarico"_s, u"A"_s));
    EXPECT_EQ(6, progressivo(u"QtaScarico"_s, u"C"_s));
    EXPECT_EQ(1, progressivo(u"QtaScarico"_s, u"D"_s));
}
