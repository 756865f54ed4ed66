/*
 * Builds the SQL text of two detail queries for the invoice engine and hands it back through the
 * out parameter. The expense query reads the selected document's rows from the table named by
 * msTabSpese. The lot query reads the lot rows of the detail line that the read recordset
 * currently stands on, so it must be built again for each line.
 */
#include "invoice_base/MotoreFattureBase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

void MotoreFattureBase::PrepSqlSpese(QString &psSql) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString &e = msTabSpese;
    // Takes the rows of the selection's Anno and NumRif, each with its Spese and TabIva data, in
    // Riga order. The filter on Spese.TipoAddebito sits in the Where clause, so a row with no
    // Spese match has a null there and is dropped along with the T rows.
    psSql = u"SELECT "_s + e + u".*,Spese.*,TabIva.*"_s + u" From ("_s + e + u" left join Spese"_s
            + u" ON "_s + e + u".Spesa = Spese.Spesa)"_s + u" LEFT JOIN TabIva ON "_s + e
            + u".Iva = TabIva.Iva"_s + u" Where "_s + e + u".Anno =  "_s
            + u.ValoreSql(valoreSelezione(u"Anno"_s), TipoValore::Intero) + u" And "_s + e
            + u".NumRif =  "_s + u.ValoreSql(valoreSelezione(u"NumRif"_s), TipoValore::Lungo)
            + u" And Spese.TipoAddebito <> "_s + u.ValoreSql(Variant(u"T"_s), TipoValore::Testo)
            + u" Order By "_s + e + u".Riga"_s;
}

void MotoreFattureBase::PrepSqlLotti(QString &psSql) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString &r = msTabRintraccia;
    const GestRecordset &rs = recordsetLettura();
    // Reads a column of the current detail row: a campo of .RigLiv reads msTabDett + .RigLiv from
    // msRsDettaglio.
    auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, msTabDett + campo); };
    // The PianoConti join matches GruppoCliFor, MastroCliFor and ContoCliFor, and the Lotti join
    // matches six columns. The detail's NumRif is compared with the NumReg column of the lot
    // table.
    psSql = u"SELECT "_s + r + u".*, Articoli.Descrizione, Lotti.*"_s
            + u", PianoConti.Descrizione, PianoConti.RagSoc"_s
            + u", PianoConti.RagSoc2, PianoConti.Indirizzo, PianoConti.CAP"_s
            + u", PianoConti.Localita, PianoConti.Pr, PianoConti.Stato, PianoConti.PartIva"_s
            + u", PianoConti.CodFisc, PianoConti.Lingua, PianoConti.StRifCli"_s
            + u", PianoConti.NoteDdt, PianoConti.CodTrascodifica"_s + u" FROM (("_s + r
            + u" LEFT JOIN Articoli"_s + u" ON "_s + r + u".Articolo = Articoli.Articolo)"_s
            + u" LEFT JOIN PianoConti"_s + u" ON "_s + r + u".ContoCliFor = PianoConti.Conto"_s
            + u" AND "_s + r + u".MastroCliFor = PianoConti.Mastro"_s + u" AND "_s + r
            + u".GruppoCliFor = PianoConti.Gruppo)"_s + u" LEFT JOIN Lotti"_s + u" ON "_s + r
            + u".NrProgLotto = Lotti.NrProgLotto"_s + u" AND "_s + r + u".Lotto = Lotti.Lotto"_s
            + u" AND "_s + r + u".ContoCliFor = Lotti.ContoCliFor"_s + u" AND "_s + r
            + u".MastroCliFor = Lotti.MastroCliFor"_s + u" AND "_s + r
            + u".GruppoCliFor = Lotti.GruppoCliFor"_s + u" AND "_s + r
            + u".Articolo = Lotti.Articolo"_s + u" Where "_s + r + u".Anno =  "_s
            + u.ValoreSql(riga(u".Anno"_s), TipoValore::Intero) + u" And "_s + r + u".NumReg =  "_s
            + u.ValoreSql(riga(u".NumRif"_s), TipoValore::Lungo) + u" And "_s + r + u".RigLiv =  "_s
            + u.ValoreSql(riga(u".RigLiv"_s), TipoValore::Lungo)
            // By the rest of the lot table's key: the lots of a line in one order everywhere.
            + u" Order By "_s + r + u".Articolo, "_s + r + u".GruppoCliFor, "_s + r
            + u".MastroCliFor, "_s + r + u".ContoCliFor, "_s + r + u".Lotto, "_s + r
            + u".NrProgLotto"_s;
}
