#include "suite/menu/ParamDbMenu.h"

#include "runtime/Variant.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString Richiesta = u"GetParamDbMenu"_s;
const QString Separatore = u"§~"_s;

QString letterale(const QString &testo)
{
    return UtilGenerali::istanza().ValoreSql(Variant(testo), TipoValore::Testo);
}

/// The text of a literal: the outer quotes taken away, each doubled quote made single.
QString testoLetterale(const QString &letterale)
{
    return letterale.mid(1, letterale.size() - 2).replace(u"''"_s, u"'"_s);
}

} // namespace

QString NomeGetParamDbMenu(const QString &sql, const QString &campi)
{
    return Richiesta + Separatore + sql + Separatore + campi;
}

bool ScomponiGetParamDbMenu(const QString &nome, QString &sql, QString &campi)
{
    const QStringList parti = nome.split(Separatore);
    if (parti.size() != 3 || parti.at(0).compare(Richiesta, Qt::CaseInsensitive) != 0)
        return false;
    sql = parti.at(1);
    campi = parti.at(2);
    return true;
}

QString SqlVoceMenuDett(const QString &chiave, const QString &chiaveSec)
{
    return u"SELECT * From MenuDett WHERE Chiave="_s + letterale(chiave) + u" AND ChiaveSec="_s
           + letterale(chiaveSec);
}

bool ScomponiSqlVoceMenuDett(const QString &sql, QString &chiave, QString &chiaveSec)
{
    static const QRegularExpression forma(
        uR"(\ASELECT \* From MenuDett WHERE Chiave=('(?:[^']|'')*') AND ChiaveSec=('(?:[^']|'')*')\z)"_s);
    const QRegularExpressionMatch m = forma.match(sql);
    if (!m.hasMatch())
        return false;
    const QString c = testoLetterale(m.captured(1));
    const QString s = testoLetterale(m.captured(2));
    // Only the statement the program builds: the same keys must give back the same text.
    if (SqlVoceMenuDett(c, s) != sql)
        return false;
    chiave = c;
    chiaveSec = s;
    return true;
}
