/*
 * Checks how istruzioniScript cuts a SQL script into statements. Semicolons and double-dash
 * comments count only outside quoted text, and empty statements are dropped. An unterminated quote
 * raises a VbError that names its line.
 */
#include "ScriptSql.h"
#include "runtime/VbError.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptSql, SplitsAtSemicolonsOutsideTexts)
{
    // The header comment, the trailing comment and the empty statement before the lone semicolon
    // yield nothing. The last statement needs no semicolon, and the doubled quote in 'it''s' keeps
    // the text open.
    const QString testo = QStringLiteral("-- header; not a statement\n"
                                         "INSERT INTO T (A) VALUES ('x;y'); -- trailing\n"
                                         "\n"
                                         "INSERT INTO T (A) VALUES ('it''s -- not a comment');\n"
                                         "  ;\n"
                                         "DELETE FROM T");

    const QStringList istruzioni = istruzioniScript(testo);

    ASSERT_EQ(3, istruzioni.size());
    EXPECT_EQ(QStringLiteral("INSERT INTO T (A) VALUES ('x;y')"), istruzioni.at(0));
    EXPECT_EQ(QStringLiteral("INSERT INTO T (A) VALUES ('it''s -- not a comment')"),
              istruzioni.at(1));
    EXPECT_EQ(QStringLiteral("DELETE FROM T"), istruzioni.at(2));
}

TEST(ScriptSql, KeepsLineBreaksInsideTexts)
{
    const QStringList istruzioni =
        istruzioniScript(QStringLiteral("INSERT INTO T (A) VALUES ('one\n-- two\nthree');"));

    ASSERT_EQ(1, istruzioni.size());
    EXPECT_TRUE(istruzioni.at(0).contains(QStringLiteral("one\n-- two\nthree")));
}

TEST(ScriptSql, UnclosedTextIsAnErrorWithItsLine)
{
    try {
        // The quote opened on the second line never closes, so the description must cite riga 2,
        // not the first statement.
        istruzioniScript(QStringLiteral("SELECT 1;\nINSERT INTO T (A) VALUES ('x);\n"));
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(3290, e.number());
        EXPECT_TRUE(e.description().contains(QStringLiteral("riga 2")))
            << e.description().toStdString();
    }
}

} // namespace
