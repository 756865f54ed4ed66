#include "suite/menu/NomiSegreti.h"

bool ENomeSegreto(const QString &nome)
{
    return nome.compare(QLatin1String("FEHubLogin"), Qt::CaseInsensitive) == 0
           || nome.compare(QLatin1String("FEHubPwd"), Qt::CaseInsensitive) == 0
           || nome.contains(QLatin1String("pwd"), Qt::CaseInsensitive)
           || nome.contains(QLatin1String("password"), Qt::CaseInsensitive);
}
