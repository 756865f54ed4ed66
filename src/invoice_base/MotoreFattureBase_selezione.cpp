#include "common/progressivi.h"
#include "core/StatoProgramma.h"
#include "invoice_base/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

// The selection of the invoices of a run: every value goes into the text as a literal of
// UtilGenerali::ValoreSql; a bound is set when it is not empty (UtilGenerali::Vuoto) or, for
// numbers, when it is 1 or more.

namespace {

QString lit(const Variant &v, int tipo)
{
    return UtilGenerali::istanza().ValoreSql(v, tipo);
}

bool impostato(const Variant &v, int tipo)
{
    return !UtilGenerali::istanza().Vuoto(v, tipo);
}

} // namespace

QString MotoreFattureBase::sqlLimiteSelezione() const
{
    return oiMaxFatture >= 1 ? u" TOP "_s + QString::number(oiMaxFatture) + u" "_s : QString();
}

QString MotoreFattureBase::sqlJoinPianoContiSelezione() const
{
    const QString &t = msTabTesta;
    return u" left join PianoConti"_s + u" on PianoConti.Gruppo = "_s + t + u".GruppoCli"_s
           + u" and PianoConti.Mastro = "_s + t + u".MastroCli"_s + u" and PianoConti.Conto = "_s
           + t + u".ContoCli"_s;
}

QString MotoreFattureBase::sqlDoveListaLavoro(const QString &psProgramma) const
{
    MenuClient *menu = Programma().ogMenuClient;
    if (!menu)
        vb::raise(vb::ErrOggettoNonImpostato, u"MenuClient"_s);
    return u" Where DocDaElab.Utente = "_s + lit(Variant(menu->Utente()), TipoValore::Testo)
           + u" And DocDaElab.Programma = "_s + lit(Variant(psProgramma), TipoValore::Testo);
}

QString MotoreFattureBase::sqlOrdineSelezione() const
{
    const QString &t = msTabTesta;
    QString s = u" ORDER BY "_s;
    if (uguale(msDataDoc, u"S"_s) && oiOrdine != 2)
        s += t + (oiTipoSta == 2 ? u".DataDoc,"_s : u".DataRif,"_s);
    switch (oiOrdine) {
    case 0:
        s += t + (oiTipoSta == 2 ? u".NumDoc,"_s : u".NumRif,"_s);
        break;
    case 1:
        s += t + u".GruppoCli, "_s + t + u".MastroCli, "_s + t + u".ContoCli,"_s;
        break;
    case 2:
        s += u"PianoConti.Descrizione,"_s;
        break;
    default:
        break;
    }
    // Then the header's key: invoices of equal sort keys (one customer, one name, one number
    // in two years or under two prefixes) are numbered in the order they come, and a server
    // database gives equal keys in any order.
    return s + t + u".Anno, "_s + t + u".NumRif"_s;
}

QString MotoreFattureBase::sqlOrdineRighe() const
{
    // The lines' own key, then the level row's, after the order asked: lines of equal order
    // keys, and the level rows of one line, which share its RigLiv, come in one order on every
    // database (the order SQLite gives them, by the tables' keys).
    const QString spareggio =
        msTabDett + u".RigLiv, "_s + msTabLiv + u".Livello1, "_s + msTabLiv + u".Livello2"_s;
    if (msOrdStaDettBy.trimmed().isEmpty())
        return u" Order By "_s + spareggio;
    return u" Order By "_s + msOrdStaDettBy + u", "_s + spareggio;
}

QString MotoreFattureBase::condTipoStampa() const
{
    const QString &t = msTabTesta;
    if (oiTipoSta == 0 || oiTipoSta == 1)
        return u" and "_s + t + u".DataRif <= "_s + lit(Variant(otDataStampa), TipoValore::Data)
               + u" and "_s + t + u".Stato = "_s + lit(Variant(QString()), TipoValore::Testo);
    if (oiTipoSta == 2)
        return u" and ( "_s + t + u".Stato = "_s + lit(Variant(u"S"_s), TipoValore::Testo)
               + u" or "_s + t + u".Stato = "_s + lit(Variant(u"C"_s), TipoValore::Testo) + u")"_s;
    return QString();
}

QString MotoreFattureBase::condIntervalli() const
{
    const QString &t = msTabTesta;
    QString w;
    // One bound of the form " and T.<campo> >=<literal>": no blank before the literal.
    auto limite = [&](const Variant &v, int tipo, const char16_t *campo) {
        if (impostato(v, tipo))
            w += u" and "_s + t + QString::fromUtf16(campo) + lit(v, tipo);
    };
    auto numero = [&](qint32 n, const char16_t *campo) {
        if (n > 0)
            w += u" and "_s + t + QString::fromUtf16(campo) + lit(Variant(n), TipoValore::Lungo);
    };
    limite(Variant(osTipoDocDa), TipoValore::Testo, u".FattDocumento >=");
    limite(Variant(osTipoDocA), TipoValore::Testo, u".FattDocumento <=");
    limite(Variant(otDataRifDa), TipoValore::Data, u".DataRif >=");
    limite(Variant(otDataRifA), TipoValore::Data, u".DataRif <=");
    numero(olNumRifDa, u".NumRif >=");
    numero(olNumRifA, u".NumRif <=");
    limite(Variant(otDataDocDa), TipoValore::Data, u".DataDoc >=");
    limite(Variant(otDataDocA), TipoValore::Data, u".DataDoc <=");
    limite(Variant(osPrefDa), TipoValore::Testo, u".PreDoc =");
    numero(olNumDocDa, u".NumDoc >=");
    numero(olNumDocA, u".NumDoc <=");
    if (uguale(osTipoCliFor, u"C"_s))
        w += u" and "_s + t + u".Tipo="_s + lit(Variant(u"3"_s), TipoValore::Testo);
    else if (uguale(osTipoCliFor, u"F"_s))
        w += u" and "_s + t + u".Tipo="_s + lit(Variant(u"2"_s), TipoValore::Testo);
    // Only the group decides whether an account bound applies; the three parts are compared
    // joined.
    const QString conto = t + u".GruppoCli & "_s + t + u".MastroCli & "_s + t + u".ContoCli "_s;
    if (impostato(Variant(osGruppoCliForDa), TipoValore::Testo))
        w += u" and "_s + conto + u">="_s
             + lit(Variant(osGruppoCliForDa + osMastroCliForDa + osContoCliForDa),
                   TipoValore::Testo);
    if (impostato(Variant(osGruppoCliForA), TipoValore::Testo))
        w += u" and "_s + conto + u"<="_s
             + lit(Variant(osGruppoCliForA + osMastroCliForA + osContoCliForA), TipoValore::Testo);
    return w;
}

QString MotoreFattureBase::condCliente() const
{
    QString w;
    QStringList da, a;
    for (int n = 0; n <= 5; ++n) {
        da.append(osPdcClasseAttrDa(n));
        a.append(osPdcClasseAttrA(n));
    }
    AggiungiCondDaA(w, u"PianoConti"_s, u"PdcClasseAttr"_s, da, a);
    if (impostato(Variant(osCatDa), TipoValore::Testo))
        w += u" AND PianoConti.Categoria >= "_s + lit(Variant(osCatDa), TipoValore::Testo);
    if (impostato(Variant(osCatA), TipoValore::Testo))
        w += u" AND PianoConti.Categoria <= "_s + lit(Variant(osCatA), TipoValore::Testo);
    if (impostato(Variant(osZonDa), TipoValore::Testo))
        w += u" AND PianoConti.Zona >= "_s + lit(Variant(osZonDa), TipoValore::Testo);
    if (impostato(Variant(osZonA), TipoValore::Testo))
        w += u" AND PianoConti.Zona <= "_s + lit(Variant(osZonA), TipoValore::Testo);
    return w;
}

QString MotoreFattureBase::condAltroEmail(const QString &psAltro) const
{
    const QString &t = msTabTesta;
    QString w;
    if (!psAltro.isEmpty())
        w += u" and "_s + psAltro;
    switch (oiInvEmail) {
    case 1:
        // Never sent: also a state left Null in the database.
        w += u" and ("_s + t + u".StatoInvEmail="_s + lit(Variant(u"N"_s), TipoValore::Testo)
             + u" or isnull("_s + t + u".StatoInvEmail))"_s;
        break;
    case 2:
        w += u" and "_s + t + u".StatoInvEmail="_s + lit(Variant(u"F"_s), TipoValore::Testo);
        break;
    case 3:
        w += u" and "_s + t + u".StatoInvEmail="_s + lit(Variant(u"R"_s), TipoValore::Testo);
        break;
    case 4:
        w += u" and "_s + t + u".StatoInvEmail <> "_s + lit(Variant(u"X"_s), TipoValore::Testo);
        break;
    default:
        break;
    }
    return w;
}

QString MotoreFattureBase::sqlDove(const QString &psCondizioni)
{
    if (psCondizioni.isEmpty())
        return QString();
    // Each piece begins with " and " or " AND ": dropping four characters keeps the blank that
    // followed the first conjunction.
    return u" Where "_s + psCondizioni.mid(4);
}
