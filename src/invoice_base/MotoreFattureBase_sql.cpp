/*
 * Builds the pieces of SQL that the invoice header and line queries share: column lists, joins
 * from the header, line and level tables (named by msTabTesta, msTabDett and msTabLiv) to
 * customers, addresses, causals, notes, agents, items and VAT codes, and the filter on one
 * invoice's Anno and NumRif. Correlated subqueries add the customer's dated record, the item
 * attribute descriptions and the serial and lot counts. Every join text ends with a closing
 * parenthesis, so the FROM clause that takes them must open one for each join, in the nested form
 * of Access SQL. Some pieces name columns of others: the column lists need the joins that bring
 * their aliases in.
 */
#include "common/riepilogoIva.h"
#include "invoice_base/MotoreFattureBase.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

// Pieces of the header and line queries that both engines write alike.

QString MotoreFattureBase::sqlColonneCliente()
{
    // The header's and the causal tables' columns come first, then a chosen set of the customer's
    // PianoConti fields. Causali, MagCausali and PianoConti must all be joined for these names to
    // resolve.
    return u"SELECT FattDocumenti.*,Causali.*"_s
           u", MagCausali.*, PianoConti.Descrizione, PianoConti.RagSoc"_s
           u", PianoConti.RagSoc2, PianoConti.Indirizzo, PianoConti.CAP"_s
           u", PianoConti.Localita, PianoConti.Pr, PianoConti.Stato, PianoConti.PartIva"_s
           u", PianoConti.CodFisc, PianoConti.Lingua,PianoConti.DicIntenti"_s
           u", PianoConti.Fax, PianoConti.Telefono,PianoConti.Telefono1, PianoConti.EMail, "
           u"PianoConti.PersRiferimento"_s;
}

QString MotoreFattureBase::sqlColonneIndirizzi()
{
    // Begins with a comma, so it can only follow another column list. IndSped and its alias
    // Ammistr are the two address joins of sqlJoinConto.
    return u", IndSped.RagSoc, IndSped.RagSoc2, IndSped.Indirizzo, IndSped.CAP, IndSped.Localita"_s
           u", IndSped.Pr, IndSped.Stato, IndSped.Comune, IndSped.IndPrincFatt, IndSped.NoteSped"_s
           u", Ammistr.RagSoc, Ammistr.RagSoc2, Ammistr.Indirizzo, Ammistr.CAP, Ammistr.Localita"_s
           u", Ammistr.Pr, Ammistr.Stato, Ammistr.Comune, Ammistr.IndPrincFatt, "
           u"Ammistr.NoteSped"_s;
}

QString MotoreFattureBase::sqlAnagStorico() const
{
    // Without a PdcStorico table the AnagStorico column is still in the result, as an empty text.
    if (!EsisteTabella(u"PdcStorico"_s, QString()))
        return u",'' as AnagStorico"_s;
    const QString &h = msTabTesta;
    // The separator placed between the fields, so that the one AnagStorico column carries nine
    // fields that can be split on it.
    const QString sep = u"ç§^#"_s;
    // A correlated subquery on the header's three-part customer key. The branches below add the
    // reference date, the order by Datavar and the closing parenthesis, so top 1 picks the
    // earliest PdcStorico row changed after that date.
    QString s = u",(Select top 1 RagSoc & '"_s + sep + u"' & Descrizione & '"_s + sep
                + u"' & RagSoc2 & '"_s + sep + u"' & Indirizzo & '"_s + sep + u"'& CAP & '"_s + sep
                + u"' & Localita & '"_s + sep + u"' & Pr & '"_s + sep + u"' & Stato & '"_s + sep
                + u"' & Comune"_s + u" from PDCStorico"_s + u" where PDCStorico.Conto = "_s + h
                + u".ContoCli"_s + u" AND PDCStorico.Mastro = "_s + h + u".MastroCli"_s
                + u" AND PDCStorico.Gruppo = "_s + h + u".GruppoCli"_s;
    // The customer's data as at the document date: in a final run the print date stands in
    // for an invoice that has none yet, a pre-print takes the registration date.
    if (oiTipoSta == 1)
        s += u" and Datavar > iif (isnull("_s + h + u".DataDoc),"_s
             + UtilGenerali::istanza().ValoreSql(Variant(otDataStampa), TipoValore::Data) + u","_s
             + h + u".DataDoc) order by datavar) as AnagStorico"_s;
    else if (oiTipoSta == 0)
        s += u" and Datavar > "_s + h + u".DataRif order by datavar) as AnagStorico"_s;
    else
        s += u" and Datavar > "_s + h + u".DataDoc order by datavar) as AnagStorico"_s;
    return s;
}

QString MotoreFattureBase::sqlJoinTesta(std::initializer_list<JoinTesta> joins) const
{
    QString s;
    // For a join with tabella T, campo C and chiave T.K, the text is " LEFT JOIN T ON H.C = T.K)",
    // where H is msTabTesta.
    for (const JoinTesta &j : joins)
        s += u" LEFT JOIN "_s + QString::fromUtf16(j.tabella) + u" ON "_s + msTabTesta + u"."_s
             + QString::fromUtf16(j.campo) + u" = "_s + QString::fromUtf16(j.chiave) + u")"_s;
    return s;
}

QString MotoreFattureBase::sqlJoinCausali()
{
    // Names FattDocumenti directly rather than msTabTesta. Like the other joins, each one closes a
    // parenthesis.
    return u" LEFT JOIN MagCausali ON FattDocumenti.MagCausale = MagCausali.MagCausale)"_s
           u" LEFT JOIN Causali ON FattDocumenti.Causale = Causali.Causale)"_s;
}

QString MotoreFattureBase::sqlJoinConto() const
{
    const QString &h = msTabTesta;
    // Three joins on the header's customer key (Gruppo, Mastro, Conto): PianoConti, IndSped by the
    // header's IndSped, and IndSped again as Ammistr by IndAmm. Both address joins also match the
    // customer's key, so an address that belongs to another account is not joined.
    return u" LEFT JOIN PianoConti"_s + u" ON ("_s + h + u".ContoCli = PianoConti.Conto)"_s
           + u" AND ("_s + h + u".MastroCli = PianoConti.Mastro)"_s + u" AND ("_s + h
           + u".GruppoCli = PianoConti.Gruppo))"_s + u" LEFT JOIN IndSped"_s + u" ON ("_s + h
           + u".IndSped = IndSped.IndSped)"_s + u" AND ("_s + h + u".ContoCli = IndSped.Conto)"_s
           + u" AND ("_s + h + u".MastroCli = IndSped.Mastro)"_s + u" AND ("_s + h
           + u".GruppoCli = IndSped.Gruppo))"_s + u" LEFT JOIN IndSped AS Ammistr"_s + u" ON ("_s
           + h + u".IndAmm = Ammistr.IndSped)"_s + u" AND ("_s + h + u".ContoCli = Ammistr.Conto)"_s
           + u" AND ("_s + h + u".MastroCli = Ammistr.Mastro)"_s + u" AND ("_s + h
           + u".GruppoCli = Ammistr.Gruppo))"_s;
}

QString MotoreFattureBase::sqlJoinNoteAgenti() const
{
    const QString &h = msTabTesta;
    // The Stati join is on PianoConti.Stato, so sqlJoinConto must come earlier in the FROM clause.
    // The aliases NoteF1 to NoteF3 and Agenti1 to Agenti2 let one header row join the same table
    // several times.
    return u" LEFT JOIN NoteFisse AS NoteF1 ON "_s + h + u".NumNota1 = NoteF1.NotaFissa)"_s
           + u" LEFT JOIN NoteFisse AS NoteF2 ON "_s + h + u".NumNota2 = NoteF2.NotaFissa)"_s
           + u" LEFT JOIN NoteFisse AS NoteF3 ON "_s + h + u".NumNota3 = NoteF3.NotaFissa)"_s
           + u" LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato)"_s
           + u" LEFT JOIN Agenti AS Agenti1 ON "_s + h + u".Agente1 = Agenti1.Agente)"_s
           + u" LEFT JOIN Agenti AS Agenti2 ON "_s + h + u".Agente2 = Agenti2.Agente)"_s
           + u" LEFT JOIN Contratti ON "_s + h + u".Contratto = Contratti.Contratto)"_s;
}

QString MotoreFattureBase::sqlColonneRiga() const
{
    const QString &d = msTabDett;
    QString s;
    for (int n = 1; n <= 5; ++n) {
        const QString c = QString::number(n);
        // For each of the five item attribute classes, this subquery gives the description of the
        // item's attribute in that class, as DescAttr1 to DescAttr5. It needs the Articoli join of
        // sqlJoinRiga.
        s += u"  ,(select left$(ArtClasseAttr.Descrizione,100000) from ArtClasseAttr"_s
             + u"  where ArtClasseAttr.ArtClasse = "_s + c
             + u"  and ArtClasseAttr.ArtClasseAttr = Articoli.ArtClasseAttr"_s + c
             + u"  ) as DescAttr"_s + c;
    }
    // When msMatrGest is "S" (any letter case), TotMatricole counts the serial rows that share the
    // line's Anno, NumRif and RigLiv. Otherwise the column is a constant 0, so the result has the
    // same columns either way.
    if (msMatrGest.compare(u"S"_s, Qt::CaseInsensitive) == 0)
        s += u", (SELECT Count(*) AS Espr1 From "_s + msTabMatr
             + u" GROUP BY Anno, NumRif, RigLiv"_s + u" HAVING Anno="_s + d + u".Anno"_s
             + u" AND NumRif="_s + d + u".NumRif"_s + u" AND RigLiv="_s + d + u".RigLiv"_s
             + u") as TotMatricole"_s;
    else
        s += u", 0 as TotMatricole"_s;
    // The lot rows name the invoice number NumReg.
    s += u", (SELECT Count(*) AS Espr1 From "_s + msTabRintraccia
         + u" GROUP BY Anno, NumReg, RigLiv"_s + u" HAVING Anno="_s + d + u".Anno"_s
         + u" AND NumReg="_s + d + u".NumRif"_s + u" AND RigLiv="_s + d + u".RigLiv"_s
         + u") as TotLotti"_s;
    // DescLiv1 and DescLiv2 need the Liv1 and Liv2 joins. sqlJoinLivelli adds them under this same
    // test, so the two calls must be used together.
    if (gestioneTaglie())
        s += u", Liv1.Descrizione as DescLiv1"_s
             u", Liv2.Descrizione as DescLiv2"_s;
    return s;
}

QString MotoreFattureBase::sqlJoinRiga() const
{
    const QString &d = msTabDett;
    const QString &l = msTabLiv;
    // The level table is joined on the line's full key (Anno, NumRif, RigLiv), so a line with
    // several level rows appears once for each of them.
    return u" LEFT JOIN "_s + l + u" ON ("_s + d + u".Anno = "_s + l + u".Anno)"_s + u" AND ("_s + d
           + u".NumRif = "_s + l + u".NumRif)"_s + u" AND ("_s + d + u".RigLiv = "_s + l
           + u".RigLiv))"_s + u" LEFT JOIN Articoli"_s + u" ON "_s + d
           + u".Articolo = Articoli.Articolo)"_s + u" LEFT JOIN TabIva"_s + u" ON "_s + d
           + u".Iva = TabIva.Iva)"_s;
}

QString MotoreFattureBase::sqlJoinLivelli() const
{
    // Empty without size management, as sqlColonneRiga then asks for no DescLiv columns.
    if (!gestioneTaglie())
        return QString();
    const QString &l = msTabLiv;
    return u" LEFT JOIN Livelli as Liv1"_s + u" ON "_s + l + u".Livello1 = Liv1.Livello)"_s
           + u" LEFT JOIN Livelli as Liv2"_s + u" ON "_s + l + u".Livello2 = Liv2.Livello)"_s;
}

QString MotoreFattureBase::sqlDoveFattura(const QString &tabella) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // Takes the Anno and NumRif that the selection holds at the moment of the call, so the text
    // must be built after the selection has moved to the invoice.
    return u" Where "_s + tabella + u".Anno =  "_s
           + u.ValoreSql(valoreSelezione(u"Anno"_s), TipoValore::Intero) + u" And "_s + tabella
           + u".NumRif =  "_s + u.ValoreSql(valoreSelezione(u"NumRif"_s), TipoValore::Lungo);
}

bool MotoreFattureBase::gestioneTaglie() const
{
    // "S" in any letter case turns size management on. Any other value, including an empty one,
    // turns it off.
    return msGesTaglie.compare(u"S"_s, Qt::CaseInsensitive) == 0;
}

// pbNomi adds RagSoc2 and the Cognome, Nome and StatoGiurid columns. psGruppo, the co-holder
// group's code, is written into the text as a text literal.
QString MotoreFattureBase::sqlCointestatari(const QString &psGruppo, bool pbNomi)
{
    // Ordered by the key, so that every backend lists the co-holders, and keeps the first
    // twenty of them, alike.
    return u"SELECT PdcCointTest.Descrizione, PdcCointDett.*"_s
           + (pbNomi ? u", PianoConti.RagSoc, PianoConti.RagSoc2, PianoConti.Descrizione, "
                       "PianoConti.CodFisc"_s
                     : u", PianoConti.RagSoc, PianoConti.Descrizione, PianoConti.CodFisc"_s)
           + u", PianoConti.Indirizzo, PianoConti.Localita, PianoConti.CAP"_s
             u", PianoConti.Pr, PianoConti.Stato, PianoConti.PartIva"_s
           + (pbNomi ? u", PianoConti.Cognome, PianoConti.Nome, PianoConti.StatoGiurid"_s
                     : QString())
           + u" FROM (PdcCointTest INNER JOIN PdcCointDett"_s
             u" ON PdcCointTest.Cointest = PdcCointDett.Cointest)"_s
             u" INNER JOIN PianoConti"_s
             u" ON PdcCointDett.Conto = PianoConti.Conto"_s
             u" AND PdcCointDett.Mastro = PianoConti.Mastro"_s
             u" AND PdcCointDett.Gruppo = PianoConti.Gruppo"_s
             u" WHERE PdcCointTest.Cointest = "_s
           + UtilGenerali::istanza().ValoreSql(Variant(psGruppo), TipoValore::Testo)
           + u" ORDER BY PdcCointDett.Gruppo, PdcCointDett.Mastro, PdcCointDett.Conto"_s;
}
