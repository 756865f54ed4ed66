#include "suite/menu/NomiSegreti.h"

bool ENomeSegreto(const QString &nome)
{
    return nome.compare(QLatin1String("FEHubLogin"), Qt::CaseInsensitive) == 0
           || nome.compare(QLatin1String("FEHubPwd"), Qt::CaseInsensitive) == 0
           || nome.contains(QLatin1String("pwd"), Qt::CaseInsensitive)
           || nome.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

bool EValoreSegreto(const QString &valore)
{
    // The fields of a connect text are "name=value" parts separated by ";", in any case and
    // with blanks around the name.
    for (const QStringView parte : QStringView(valore).tokenize(u';')) {
        const qsizetype uguale = parte.indexOf(u'=');
        if (uguale < 0)
            continue;
        const QStringView nome = parte.left(uguale).trimmed();
        if (nome.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0
            || nome.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
