#include "suite/menu/NomiSegreti.h"

#include <gtest/gtest.h>

namespace {

TEST(NomiSegreti, NamesHoldingCredentials)
{
    for (const char *nome : {"FEHubLogin", "fehublogin", "FEHubPwd", "SqlPwd", "PwdDbAzie",
                             "AccMenuPwd", "EmailPwd", "EmailPwd2", "SmtpPassword"})
        EXPECT_TRUE(ENomeSegreto(QString::fromUtf8(nome))) << nome;
    for (const char *nome :
         {"SqlLogin", "EmailLogin", "DescAzie", "Personal.Tutti.§DataMinima", "FEHubLoginX", ""})
        EXPECT_FALSE(ENomeSegreto(QString::fromUtf8(nome))) << nome;
}

TEST(NomiSegreti, ValuesHoldingAPasswordField)
{
    for (const char *valore : {"Driver={PostgreSQL};Server=db;UID=rossi;PWD=x", "pwd=x",
                               "DSN=a; Password = x ;", "uid=a;PASSWORD="})
        EXPECT_TRUE(EValoreSegreto(QString::fromUtf8(valore))) << valore;
    for (const char *valore : {"DSN=prova", "Driver=x;PwdFile=/tmp/a", "Password", "la pwd=x è qui",
                               "C:\\dati\\azienda.db", ""})
        EXPECT_FALSE(EValoreSegreto(QString::fromUtf8(valore))) << valore;
}

} // namespace
