/*
 * Builds the SQL text of the two queries an invoice print reads: the header query and the row
 * query. PrepSqlTestata lists the customer account columns and the lookup-table columns, then
 * opens one parenthesis per join before the header table. The join helpers then append the joins,
 * and sqlDoveFattura adds the document condition. The letters in msTabNo decide which lookup
 * tables give all their columns, a few, or none. PrepSqlDettaglio does the same for the row table,
 * its levels and the extra tables of msTabFromCor, and ends with the row order.
 */
#include "common/ivaPerCassa.h"
#include "invoice_print/Zorna.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool contieneLettera(const QString &tabNo, const QString &lettera)
{
    return tabNo.contains(lettera + u","_s, Qt::CaseInsensitive);
}

} // namespace

void Zorna::PrepSqlTestata(QString &psSql)
{
    const QString &h = msTabTesta;
    QString s = sqlColonneCliente()
                + u", PianoConti.NoteFattura, PianoConti.NoteFatacc, PianoConti.Cointest"_s
                  u", PianoConti.NrPrgIntenti,PianoConti.DataRicComIntenti,"
                  u"PianoConti.NrDichIntenti,PianoConti.DataDichIntenti"_s
                  u", PianoConti.EMail2, PianoConti.EMail3, PianoConti.EMail4, "
                  u"PianoConti.EmailFat"_s
                  u", PianoConti.EmailPEC, PianoConti.FECodIPA"_s
                  u", PianoConti.IvaCassaDisabil, PianoConti.DataProcConcA, "
                  u"PianoConti.DataProcConcDa"_s
                  u", PianoConti.Cognome, PianoConti.Nome, PianoConti.StatoGiurid"_s
                  u", Listini.Descrizione, Pagamenti.Descrizione,PianoConti.Comune"_s;
    s += contieneLettera(msTabNo, u"B"_s) ? u", Banche.Descrizione"_s : u", Banche.*"_s;
    s += contieneLettera(msTabNo, u"I"_s) ? u", TabIva.TipoIva, TabIva.Aliquota, Tabiva.Iva"_s
                                          : u", TabIva.*"_s;
    // A listed M drops the warehouse columns entirely, but the Magazzini join below is still made.
    if (!contieneLettera(msTabNo, u"M"_s))
        s += u", Magazzini.*"_s;
    s += u", Monete.*"_s
         u", Agenti1.RagSoc, Agenti2.RagSoc"_s
         u", NoteF1.TestoNota, NoteF1.NotaDove"_s
         u", NoteF2.TestoNota, NoteF2.NotaDove"_s
         u", NoteF3.TestoNota, NoteF3.NotaDove"_s
         + sqlColonneIndirizzi() + u", Stati.Iso, Stati.Descrizione"_s + sqlBanche()
         + u", Contratti.FEUfficioIPA"_s;
    // With an empty msTabNo, none of the optional tables below adds columns. The controlled field
    // list under CampiStDecDef is added instead. With any letter present, each table whose letter
    // is missing adds all its columns.
    if (UtilGenerali::istanza().Vuoto(Variant(msTabNo), TipoValore::Testo)) {
        s += ElencoCampiControllato(u"CampiStDecDef"_s, msCampiStDecDef);
    } else {
        const std::pair<const char16_t *, const char16_t *> facoltative[] = {
            {u"V", u", Vettori.*"},
            {u"C", u", CauTrasporti.*"},
            {u"A", u", AspettoBeni.*"},
            {u"R", u", Rese.*"},
            {u"T", u", Trasporti.*"}};
        for (const auto &[lettera, colonne] : facoltative) {
            if (!contieneLettera(msTabNo, QString::fromUtf16(lettera)))
                s += QString::fromUtf16(colonne);
        }
    }
    s += ElencoCampiControllato(u"CampiStAggDec"_s, msCampiStAggDec);
    s += sqlAnagStorico();

    // One opening parenthesis per join: every join closes one.
    s += u" FROM "_s
         u" (((((((((((((((((((((((("_s
         + h;
    // Each triple gives sqlJoinTesta a table, a field name and a qualified column. Adding a join
    // here or in any helper below needs one more parenthesis in the run above.
    s += sqlJoinTesta({{u"FattDocumenti", u"FattDocumento", u"FattDocumenti.FattDocumento"},
                       {u"Pagamenti", u"Pagamento", u"Pagamenti.Pagamento"},
                       {u"Listini", u"Listino", u"Listini.Listino"},
                       {u"Banche", u"Banca", u"Banche.Banca"},
                       {u"TabIva", u"Iva", u"TabIva.Iva"},
                       {u"Monete", u"Moneta", u"Monete.Moneta"},
                       {u"Vettori", u"Vettore", u"Vettori.Vettore"},
                       {u"CauTrasporti", u"CauTrasporto", u"CauTrasporti.CauTrasporto"},
                       {u"AspettoBeni", u"AspettoBene", u"AspettoBeni.AspettoBene"},
                       {u"Trasporti", u"Trasporto", u"Trasporti.Trasporto"},
                       {u"Rese", u"Resa", u"Rese.Resa"}});
    s += sqlJoinCausali();
    s += sqlJoinConto();
    s += sqlJoinTesta({{u"Magazzini", u"MagazzProv", u"Magazzini.Magazzino"}});
    s += sqlJoinNoteAgenti();
    s += sqlDoveFattura(h);
    psSql = s;
}

QString Zorna::sqlBanche() const
{
    // The IBAN of a bank row: country and check digits, CIN, ABI, CAB and account.
    const auto iban = [](const QString &tabella) -> QString {
        // For "Banche" this gives "Banche.CodContrIban & Banche.Cin & Banche.ABI & Banche.CAB &
        // Banche.CCorrente", joined by the SQL & string operator.
        return tabella + u".CodContrIban & "_s + tabella + u".Cin & "_s + tabella + u".ABI & "_s
               + tabella + u".CAB & "_s + tabella + u".CCorrente"_s;
    };
    const QString &h = msTabTesta;
    // The customer's IBAN comes from the joined Banche row. The crediting bank's description and
    // IBAN come from correlated subqueries on the header's FEBanca, under the alias BancheAcc so
    // they do not clash with the join.
    return QString(
        u", "_s + iban(u"Banche"_s) + u" as IbanCliente"_s
        + u",(Select BancheAcc.Descrizione from Banche as BancheAcc where BancheAcc.Banca = "_s + h
        + u".FEBanca) as BancaAccredito"_s + u",(Select "_s + iban(u"BancheAcc"_s)
        + u" from Banche as BancheAcc where BancheAcc.Banca = "_s + h
        + u".FEBanca) as IbanAccredito"_s);
}

void Zorna::PrepSqlDettaglio(QString &psSql)
{
    const QString &d = msTabDett;
    QString s = u"SELECT "_s + d + u".*,"_s + msTabLiv + u".*, Articoli.*,TabIva.*"_s;
    s += sqlColonneRiga();
    s += ElencoCampiControllato(u"CampiStAggCor"_s, msCampiStAggCor);
    s += u" FROM "_s;
    // With size management the FROM text opens two more parentheses. These must be balanced by the
    // joins that follow.
    if (gestioneTaglie())
        s += u" (("_s;
    // The extra joins close the parentheses opened for them here.
    const int extra = ContaParentesi(msTabFromCor);
    if (extra >= 1)
        s += QString(extra, u'(');
    // The three parentheses here are balanced by the row-table joins and level joins that follow.
    s += u"((("_s + d + sqlJoinRiga() + sqlJoinLivelli();
    s += u" "_s + msTabFromCor;
    s += sqlDoveFattura(d);
    s += sqlOrdineRighe();
    psSql = s;
}
