// The company and menu schemas of db/schema, loaded into SQLite.
#include "runtime/VbError.h"
#include "suite/db/SchemaDdl.h"
#include "support/TestDb.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

struct ColonnaSqlite
{
    QString nome;
    QString tipo;
    bool nonNullo = false;
    int posizioneChiave = 0; // 1-based position in the primary key, 0 outside it
};

QList<ColonnaSqlite> colonneSqlite(TestDb &db, const QString &tabella)
{
    QList<ColonnaSqlite> colonne;
    QSqlQuery q(db.database());
    q.exec(u"PRAGMA table_info(%1)"_s.arg(tabella));
    while (q.next())
        colonne.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0,
                        q.value(5).toInt()});
    return colonne;
}

QStringList colonneIndice(TestDb &db, const QString &indice)
{
    QStringList colonne;
    QSqlQuery q(db.database());
    q.exec(u"PRAGMA index_info(%1)"_s.arg(indice));
    while (q.next())
        colonne.append(q.value(2).toString());
    return colonne;
}

} // namespace

TEST(SchemaDb, NeutralSchemasAreEmbedded)
{
    EXPECT_TRUE(SchemaDdl::schemaNeutro(u"company"_s).contains(u"CREATE TABLE FatTest ("_s));
    EXPECT_TRUE(SchemaDdl::schemaNeutro(u"menu"_s).contains(u"CREATE TABLE StaLasTes ("_s));
    try {
        SchemaDdl::schemaNeutro(u"ditta"_s);
        ADD_FAILURE() << "an unknown schema was found";
    } catch (const VbError &e) {
        EXPECT_EQ(3290, e.number());
    }
}

TEST(SchemaDb, EachSchemaLoadsIntoSqliteAsWritten)
{
    for (TestDb::Tipo tipo : {TestDb::Tipo::Azienda, TestDb::Tipo::Menu}) {
        TestDb db(tipo);
        const SchemaDdl::Schema &schema = db.schema();
        ASSERT_FALSE(schema.tabelle.isEmpty());
        for (const SchemaDdl::Tabella &tabella : schema.tabelle) {
            SCOPED_TRACE(tabella.nome.toStdString());
            EXPECT_FALSE(tabella.commento.isEmpty());
            const QList<ColonnaSqlite> colonne = colonneSqlite(db, tabella.nome);
            ASSERT_EQ(tabella.colonne.size(), colonne.size());
            for (qsizetype i = 0; i < colonne.size(); ++i) {
                const SchemaDdl::Colonna &attesa = tabella.colonne.at(i);
                EXPECT_EQ(attesa.nome, colonne.at(i).nome);
                EXPECT_EQ(attesa.nonNullo, colonne.at(i).nonNullo) << attesa.nome.toStdString();
                EXPECT_EQ(tabella.chiavePrimaria.indexOf(attesa.nome) + 1,
                          colonne.at(i).posizioneChiave)
                    << attesa.nome.toStdString();
            }
        }
        for (const SchemaDdl::Indice &indice : schema.indici)
            EXPECT_EQ(indice.colonne, colonneIndice(db, indice.nome)) << indice.nome.toStdString();
        EXPECT_EQ(schema.tabelle.size(),
                  db.valore(u"SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                            " AND name NOT LIKE 'sqlite%'"_s)
                      .toInt());
    }
}

// The tables the program writes, and the keys by which it finds their rows.
TEST(SchemaDb, TablesWrittenByTheProgramHaveTheirKeys)
{
    const QList<std::pair<QString, QStringList>> attese = {
        {u"FatTest"_s, {u"Anno"_s, u"NumRif"_s}},
        {u"FatDett"_s, {u"Anno"_s, u"NumRif"_s, u"RigLiv"_s}},
        {u"FatTestFE"_s, {u"Anno"_s, u"NumRif"_s}},
        {u"LibriIva"_s, {u"Anno"_s, u"TipoReg"_s, u"Pref"_s}},
        {u"Numeratori"_s, {u"Anno"_s, u"Codice"_s}},
        {u"FattProvTes"_s, {u"IdTest"_s}},
        {u"FattProvDett"_s, {u"IdTest"_s, u"RigDet"_s}},
        {u"DdtTest"_s, {u"Anno"_s, u"NumRif"_s}},
        {u"MovMagTes"_s, {u"Anno"_s, u"NumReg"_s}},
        {u"MovMagDett"_s, {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s}},
        {u"MovMagDettApp"_s, {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s}},
        {u"MovMagLiv"_s, {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s, u"Livello1"_s, u"Livello2"_s}},
        {u"MovMagLivApp"_s, {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s, u"Livello1"_s, u"Livello2"_s}},
        {u"MovMagMatr"_s, {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s, u"Matricola"_s}},
        {u"MovMagMatrApp"_s, {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s, u"Matricola"_s}},
        {u"MovMagRintraccia"_s,
         {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s, u"Articolo"_s, u"GruppoCliFor"_s, u"MastroCliFor"_s,
          u"ContoCliFor"_s, u"Lotto"_s, u"NrProgLotto"_s}},
        {u"MovMagRintracciaApp"_s,
         {u"Anno"_s, u"NumReg"_s, u"RigLiv"_s, u"Articolo"_s, u"GruppoCliFor"_s, u"MastroCliFor"_s,
          u"ContoCliFor"_s, u"Lotto"_s, u"NrProgLotto"_s}},
        {u"ArticoliProg"_s,
         {u"Anno"_s, u"Magazzino"_s, u"Articolo"_s, u"Livello1"_s, u"Livello2"_s}},
        {u"ArticoliCosti"_s, {u"Anno"_s, u"Articolo"_s, u"Livello1"_s, u"Livello2"_s}},
        {u"ArticoliFor"_s,
         {u"Articolo"_s, u"Livello1"_s, u"Livello2"_s, u"GruppoFor"_s, u"MastroFor"_s,
          u"ContoFor"_s}},
        {u"ArtListini"_s,
         {u"Articolo"_s, u"Livello1"_s, u"Livello2"_s, u"Listino"_s, u"DataInizio"_s}},
        {u"LockGest"_s, {u"Tipo"_s, u"Anno"_s, u"NumReg"_s}},
        {u"DocDaElab"_s, {u"Utente"_s, u"Programma"_s, u"Anno"_s, u"NumReg"_s}},
    };
    TestDb db;
    for (const auto &[nome, chiave] : attese) {
        SCOPED_TRACE(nome.toStdString());
        const SchemaDdl::Tabella *tabella = db.schema().tabella(nome);
        ASSERT_NE(nullptr, tabella);
        EXPECT_EQ(chiave, tabella->chiavePrimaria);
        QStringList chiaveSqlite(chiave.size());
        for (const ColonnaSqlite &c : colonneSqlite(db, nome)) {
            if (c.posizioneChiave > 0)
                chiaveSqlite[c.posizioneChiave - 1] = c.nome;
        }
        EXPECT_EQ(chiave, chiaveSqlite);
    }
}

TEST(SchemaDb, ScratchTablesHaveTheColumnsOfTheirTables)
{
    TestDb db;
    for (const QString &nome :
         {u"MovMagDett"_s, u"MovMagLiv"_s, u"MovMagMatr"_s, u"MovMagRintraccia"_s}) {
        SCOPED_TRACE(nome.toStdString());
        QStringList vere;
        QStringList copie;
        for (const ColonnaSqlite &c : colonneSqlite(db, nome))
            vere.append(c.nome + u' ' + c.tipo);
        for (const ColonnaSqlite &c : colonneSqlite(db, nome + u"App"_s))
            copie.append(c.nome + u' ' + c.tipo);
        EXPECT_FALSE(vere.isEmpty());
        EXPECT_EQ(vere, copie);
    }
}

TEST(SchemaDb, LockGestRefusesASecondLockOfTheSameDocument)
{
    TestDb db;
    db.inserisci("LockGest", {{"Tipo", u"F"_s},
                              {"Anno", 2024},
                              {"NumReg", 15},
                              {"Utente", u"anna"_s},
                              {"Stato", u"5"_s}});

    EXPECT_TRUE(db.provaInserisci(
                      "LockGest",
                      {{"Tipo", u"F"_s}, {"Anno", 2024}, {"NumReg", 15}, {"Utente", u"bruno"_s}})
                    .isValid());
    EXPECT_TRUE(db.provaInserisci("LockGest", {{"Tipo", u"f"_s}, {"Anno", 2024}, {"NumReg", 15}})
                    .isValid());
    EXPECT_FALSE(db.provaInserisci("LockGest", {{"Tipo", u"F"_s}, {"Anno", 2024}, {"NumReg", 16}})
                     .isValid());
    EXPECT_FALSE(db.provaInserisci("LockGest", {{"Tipo", u"M"_s}, {"Anno", 2024}, {"NumReg", 15}})
                     .isValid());
    EXPECT_EQ(
        u"anna"_s,
        db.valore(u"SELECT Utente FROM LockGest WHERE Tipo = 'F' AND NumReg = 15"_s).toString());
}

TEST(SchemaDb, TextIsComparedWithoutRegardToCase)
{
    TestDb db;
    db.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"Cee", u"S"_s}});
    db.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 1}, {"Moneta", u"EURO"_s}});
    db.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                {"Mastro", u"01"_s},
                                {"Conto", u"001"_s},
                                {"PdcClasseAttr2", u"b10"_s},
                                {"Descrizione", u"bianchi"_s}});
    db.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                {"Mastro", u"01"_s},
                                {"Conto", u"002"_s},
                                {"PdcClasseAttr2", u"A99"_s},
                                {"Descrizione", u"Rossi"_s}});

    EXPECT_EQ(2, db.valore(u"SELECT NumDec FROM Monete WHERE moneta = 'euro'"_s).toInt());
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM Monete WHERE Moneta IN ('EURO')"_s).toInt());
    EXPECT_EQ(2, db.valore(u"SELECT Monete.NumDec FROM FatTest LEFT JOIN Monete"
                           " ON FatTest.Moneta = Monete.Moneta"_s)
                     .toInt());
    EXPECT_EQ(
        u"001"_s,
        db.valore(u"SELECT Conto FROM PianoConti WHERE PdcClasseAttr2 >= 'B10'"_s).toString());
    EXPECT_EQ(u"bianchi"_s,
              db.valore(u"SELECT Descrizione FROM PianoConti ORDER BY Descrizione"_s).toString());
    EXPECT_TRUE(db.provaInserisci("Monete", {{"Moneta", u"EURO"_s}}).isValid());
}

TEST(SchemaDb, MenuTextsAreFoundWithoutRegardToCase)
{
    TestDb db(TestDb::Tipo::Menu);
    db.inserisci("Appoggio", {{"Codice", u"PdfEmail"_s}, {"Memo1", u"Gentile cliente"_s}});
    db.inserisci(
        "Decodifiche",
        {{"TipoTab", u"AFETipPag"_s}, {"Codice", u"01"_s}, {"Descrizione", u"Contanti - MP01"_s}});

    EXPECT_EQ(u"Gentile cliente"_s,
              db.valore(u"Select Memo1 from Appoggio Where Codice = 'pdfemail'"_s).toString());
    EXPECT_EQ(u"01"_s, db.valore(u"Select Codice from decodifiche Where Descrizione ="
                                 " 'CONTANTI - mp01' And TipoTab = 'afetippag'"_s)
                           .toString());
}

TEST(SchemaDb, NewInvoicesAreNotPrintedYet)
{
    TestDb db;
    db.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 1}, {"DataRif", QDate(2024, 3, 15)}});
    db.inserisci(
        "FatTest",
        {{"Anno", 2024}, {"NumRif", 2}, {"DataRif", QDate(2024, 3, 16)}, {"Stato", u"S"_s}});

    EXPECT_EQ(1, db.valore(u"SELECT NumRif FROM FatTest WHERE Stato = ''"_s).toInt());
}

TEST(SchemaDb, StoredDatesCompareWithLiteralsOfTheSameForm)
{
    TestDb db;
    db.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 1}, {"DataRif", QDate(2024, 3, 15)}});
    db.inserisci(
        "FatTest",
        {{"Anno", 2024}, {"NumRif", 2}, {"DataRif", QDateTime(QDate(2024, 3, 15), QTime(18, 30))}});
    db.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 3}, {"DataRif", QDate(2024, 3, 16)}});

    const QString limite = SchemaDdl::dataPerSqlite(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(
        1, db.valore(u"SELECT count(*) FROM FatTest WHERE DataRif <= '%1'"_s.arg(limite)).toInt());
    EXPECT_EQ(
        2, db.valore(u"SELECT count(*) FROM FatTest WHERE date(DataRif) = '2024-03-15'"_s).toInt());
    EXPECT_EQ(QDateTime(QDate(2024, 3, 15), QTime(18, 30)),
              db.valore(u"SELECT DataRif FROM FatTest WHERE NumRif = 2"_s).toDateTime());
    EXPECT_EQ(
        u"2024"_s,
        db.valore(u"SELECT strftime('%Y', DataRif) FROM FatTest WHERE NumRif = 3"_s).toString());
}
