// How a server's failure becomes the legacy error number: by the wording of the message, or by
// the codes the driver reports apart from it, never by a value of the row in the message.
#include "suite/db/ErroriDb.h"

#include <QSqlError>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ErroriDb, AServersFailureIsNumberedByItsWordingOrItsCodes)
{
    struct Caso
    {
        QString testo;
        QString codici; // the driver's native codes
        long numero;
    } casi[] = {
        // PostgreSQL through psqlODBC: the wording only.
        {u"ERROR: duplicate key value violates unique constraint \"t_pkey\"\nDETAIL: Key (a)=(5) "
         "already exists.;\nError while executing the query"_s,
         u"1"_s, 3022},
        {u"ERROR: canceling statement due to lock timeout;\nError while executing the query"_s,
         u"1"_s, 3260},
        {u"ERROR: deadlock detected"_s, u"1"_s, 3260},
        {u"ERROR: could not serialize access due to concurrent update"_s, u"1"_s, 3197},
        // The values of the row are not codes: 1222 and 2627 are codes of another server.
        {u"ERROR: null value in column \"b\" of relation \"t\" violates not-null constraint\n"
         "DETAIL: Failing row contains (1222, 2627, 40001, null).;\nError while executing the "
         "query"_s,
         u"1"_s, 3314},
        {u"ERROR: new row for relation \"t\" violates check constraint \"t_a_check\"\nDETAIL: "
         "Failing row contains (1222).;\nError while executing the query"_s,
         u"1"_s, 3146},
        // Another server's native codes, and SQLSTATEs after the text.
        {u"Violation of PRIMARY KEY constraint 'PK_T'"_s, u"2627"_s, 3022},
        {u"Lock request time out period exceeded."_s, u"1222;3621"_s, 3260},
        {u"the row changed, 40001"_s, QString(), 3197},
        {u"something failed, 23505;01000"_s, QString(), 3022},
    };
    for (const Caso &c : casi) {
        const QSqlError errore(u"QODBC: Unable to execute statement"_s, c.testo,
                               QSqlError::StatementError, c.codici);
        EXPECT_EQ(c.numero, numeroErroreDb(errore, TipoDb::PostgreSQL)) << c.testo.toStdString();
    }
}
