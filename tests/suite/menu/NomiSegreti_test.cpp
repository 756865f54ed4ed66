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

} // namespace
