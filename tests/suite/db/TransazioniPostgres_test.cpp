// Transactions on a PostgreSQL server: each begins at READ COMMITTED whatever the server's
// default, and a row being edited inside one is held for it until it ends. Skipped, with the
// reason, when no test server answers (./test.sh starts one).
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "support/TestDb.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

// The column "v" of the first row of a query.
Variant primo(GestDatabase &db, const QString &k, const QString &sql)
{
    GestRecordset rs;
    const QString r = rs.Apri(db, k, QString(), sql, false, GestRecordset::TipoSnapshot);
    const Variant v = rs.Valore(r, u"v"_s);
    rs.Chiudi(r);
    return v;
}

} // namespace

TEST(TransazioniPostgres, EachTransactionBeginsAtReadCommittedWhateverTheServersDefault)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    QString nome = tdb.percorso();
    nome.replace(u"public}"_s, u"public;SET default_transaction_isolation TO 'serializable'}"_s);
    GestDatabase db;
    const QString k = db.ApriDatabase(nome);
    const QString livello = u"Select current_setting('transaction_isolation') AS v"_s;
    ASSERT_EQ(Variant(u"serializable"_s), primo(db, k, livello));

    IniziaTransazione(Variant(), Variant(true), &db, 0, k);
    EXPECT_EQ(Variant(u"read committed"_s), primo(db, k, livello));
    // A nested begin is a savepoint: the level stays and the transaction stays usable.
    IniziaTransazione(Variant(), Variant(true), &db, 0, k);
    EXPECT_EQ(2, db.LivelloTrans(k));
    EXPECT_EQ(Variant(u"read committed"_s), primo(db, k, livello));
    AnnullaTransazione(Variant(), Variant(true), &db, 0, k);
    ConfermaTransazione(Variant(), Variant(true), &db, 0, k);
    EXPECT_EQ(0, db.LivelloTrans(k));
}

TEST(TransazioniPostgres, ARowEditedInsideATransactionIsHeldUntilItEnds)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC"_s}, {"Numero", 7}});
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    GestDatabase altro;
    const QString k2 = altro.ApriDatabase(tdb.percorso());
    altro.ImpostaAttesaBlocco(k2, 100);
    const QString aggiorna = u"UPDATE Numeratori SET Numero = 30 WHERE Anno = 2024"_s;
    GestRecordset rs;
    const QString r = rs.Apri(db, k, QString(), u"Select * from Numeratori"_s);

    // Outside a transaction an edit holds nothing.
    rs.Modifica(r);
    EXPECT_EQ(1, altro.Esegui(k2, u"UPDATE Numeratori SET Numero = 8 WHERE Anno = 2024"_s));
    rs.AnnullaModifica(r);

    db.IniziaTrans(k);
    rs.Modifica(r);
    EXPECT_EQ(Variant(8), rs.Valore(r, u"Numero"_s));
    EXPECT_EQ(3260, vbtest::errorOf([&] { altro.Esegui(k2, aggiorna); }));
    rs.ImpostaValore(r, u"Numero"_s, Variant(9));
    rs.Aggiorna(r);
    // A re-read inside the transaction holds the row too.
    rs.AggiornaResta(r, true);
    EXPECT_EQ(3260, vbtest::errorOf([&] { altro.Esegui(k2, aggiorna); }));
    db.ConfermaTrans(k);

    EXPECT_EQ(9, tdb.valore(u"SELECT Numero FROM Numeratori"_s).toInt());
    EXPECT_EQ(1, altro.Esegui(k2, aggiorna));
}
