/*
 * Builds the query that selects the documents to print. It selects either the header rows named in
 * the DocDaElab work list, matched on year and registration number, or the header rows passing the
 * conditions composed by Selezioni. The selection limit, the join to the account and the ordering
 * come from shared helpers.
 */
#include "invoice_print/Zorna.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

// The selection of a print: FatTest with the customer account; the conditions are the shared
// ones of MotoreFattureBase, with the invoice variant after the print type and the agents after
// the account.

void Zorna::PrepSql(QString &psSq)
{
    const QString &t = msTabTesta;
    // From a work list, DocDaElab.NumReg is matched against the header's NumRif, and the condition
    // comes from sqlDoveListaLavoro instead of Selezioni.
    if (obSelDaFile) {
        psSq = u"SELECT "_s + sqlLimiteSelezione() + t + u".*"_s + u" FROM "_s + u"("_s
               + u" DocDaElab inner join "_s + t + u" on DocDaElab.Anno = "_s + t + u".Anno"_s
               + u" and DocDaElab.NumReg = "_s + t + u".NumRif"_s + u")"_s
               + sqlJoinPianoContiSelezione() + sqlDoveListaLavoro(osProgramma);
    } else {
        psSq = u"SELECT "_s + sqlLimiteSelezione() + t + u".*"_s + u" FROM "_s + t
               + sqlJoinPianoContiSelezione() + Selezioni(QString()).toText();
    }
    psSq += sqlOrdineSelezione();
}

Variant Zorna::Selezioni(const QString &psAltro)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString &t = msTabTesta;
    QString w = condTipoStampa();
    // The variant is checked in upper case, but the literal uses osFattAcc as typed. Any value
    // other than N, S or D adds no condition.
    const QString variante = osFattAcc.toUpper();
    if (variante == u"N"_s || variante == u"S"_s || variante == u"D"_s)
        w += u" and "_s + t + u".FattAccomp = "_s
             + u.ValoreSql(Variant(osFattAcc), TipoValore::Testo);
    w += condIntervalli();
    // An invoice matches through its first or its second agent.
    const bool da = !u.Vuoto(Variant(osAgenteDA), TipoValore::Testo);
    const bool a = !u.Vuoto(Variant(osAgenteA), TipoValore::Testo);
    const QString litDa = u.ValoreSql(Variant(osAgenteDA), TipoValore::Testo);
    const QString litA = u.ValoreSql(Variant(osAgenteA), TipoValore::Testo);
    // With both bounds set, a document matches when either agent lies in the range. For bounds
    // "A01" and "A05", an invoice with Agente1 "B02" and Agente2 "A03" is selected. With one
    // bound, either agent need only pass that bound.
    if (da && a)
        w += u" AND (("_s + t + u".Agente1 >= "_s + litDa + u" AND "_s + t + u".Agente1 <= "_s
             + litA + u") OR ("_s + t + u".Agente2 >= "_s + litDa + u" AND "_s + t
             + u".Agente2 <= "_s + litA + u"))"_s;
    else if (da)
        w += u" AND ("_s + t + u".Agente1 >= "_s + litDa + u" OR "_s + t + u".Agente2 >= "_s + litDa
             + u")"_s;
    else if (a)
        w += u" AND ("_s + t + u".Agente1 <= "_s + litA + u" OR "_s + t + u".Agente2 <= "_s + litA
             + u")"_s;
    w += condCliente() + condAltroEmail(psAltro);
    const QString dove = sqlDove(w);
    // An empty condition gives an empty Variant, so callers can tell "no filter" from a condition
    // text.
    return dove.isEmpty() ? Variant() : Variant(dove);
}
