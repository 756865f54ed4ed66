/*
 * Fills the body fields of one printed line according to its kind, held in TipoRigaCorpo.
 * ElabCampiCorpo empties the fields and writes defaults: blank texts, the gift total, the line
 * kind. It then dispatches to a method for each kind. Kinds it does not list go to
 * ElabCampiCorpoDet, which empties the fields again and rebuilds them. Values come from the named
 * recordsets through valoreCorpo, which returns an empty Variant when the cursor is past either
 * end. Totals come from the footer calculator mgCalcPiede.
 */
#include "footer/scCalcPiedeFat.h"
#include "invoice_base/ProceduraCorrente.h"
#include "invoice_print/Zorna.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

void Zorna::ElabCampiCorpo()
{
    const ProceduraCorrente procedura(NomeProcCorrente, u"ElabCampiCorpo"_s);
    CampiCorpo().Svuota();
    // The footer calculator supplies the totals: gifts, withholding and discounted goods at each
    // discount step.
    const scCalcPiedeFat &piede = mgCalcPiede();
    const Variant vuoto{QString()};

    // Type 8 with an empty string blanks each text field. The methods called below overwrite only
    // the fields their kind uses.
    for (const char16_t *nome : {u"C_UM", u"C_FatCon", u"C_Qta", u"C_ValUnitario", u"C_ValTotale",
                                 u"C_ValLire", u"C_ValEuro", u"C_RigCodArt", u"C_RigUM",
                                 u"C_RigQta", u"C_RigPrz", u"C_RigSco", u"C_RigScoOma"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
    // These defaults match the gift-total line, so a kind that writes nothing else prints as that
    // line.
    ScriviCorpo(u"C_PrzTot"_s, 8, Variant(piede.odTotOmaggi));
    ScriviCorpo(u"C_IVA"_s, 8, vuoto);
    ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(u"Totale omaggio:"_s));
    // The level description starts as a copy of the plain description, read back from the fields
    // just written.
    ScriviCorpo(u"C_RigDesArtLiv"_s, 8, CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true));
    for (const char16_t *nome : {u"C_ScPaAliquota", u"C_ScPaImponibile", u"C_ScPaSconto",
                                 u"C_Lotto", u"C_SimbMon", u"C_ValUnitarioScorp", u"C_RigPrzNetto"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
    // C_DettAttuale carries the line kind as a type 2 value, for use by the print module.
    ScriviCorpo(u"C_DettAttuale"_s, 2, Variant(TipoRigaCorpo));
    for (const char16_t *nome : {u"C_SpesePerc", u"C_SpesePercS", u"C_ImpCassaPrev",
                                 u"C_ImpCassaPrevS", u"C_TotCassaPrev", u"C_TotCassaPrevS"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);

    // Kinds 4 and 23 are expenses, 5 is payment discount, 10 is the gift total, and 8, 11, 40 and
    // 41 are end-of-body text. Kinds 12 to 21 except 19 are command and info lines, and 30 is a
    // lot.
    switch (TipoRigaCorpo) {
    case 4:
    case 23:
        ElabCampiCorpoSpese();
        break;
    case 5:
        ElabCampiCorpoScoPag();
        break;
    case 10:
        ElabCampiCorpoTotOmaggio();
        break;
    case 8:
    case 11:
    case 40:
    case 41:
        ElabCampiCorpoFineCorpo();
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 20:
    case 21:
        ElabCampiCorpoComando();
        break;
    case 30:
        ElabCampiCorpoLotto();
        break;
    case 22: {
        CollVett &testa = CampiTesta();
        // The withholding description is built from the header's percentage, percentage on taxable
        // amount, withholding amount and taxable amount.
        ScriviCorpo(u"C_RigDesArt"_s, 8,
                    Variant(CompRitAccDescr(
                        msRitAccDescr, testa.LeggiVar(u"T_PercRitAcc"_s, 5, true).toDouble(),
                        testa.LeggiVar(u"T_PercSuImpon"_s, 5, true).toDouble(),
                        testa.LeggiVar(u"T_RitAcc"_s, 6, true).toDouble(),
                        testa.LeggiVar(u"T_ImponRitAcc"_s, 6, true).toDouble())));
        ScriviCorpo(u"C_PrzTot"_s, 8, Variant(piede.odRitAcc));
        break;
    }
    case 24:
        // Kind 24 prints the header text T_CointDetStr as its description.
        ScriviCorpo(u"C_RigDesArt"_s, 8, CampiTesta().LeggiVar(u"T_CointDetStr"_s, 8, true));
        break;
    case 25:
        // Kind 25 prints the goods total after discount step IndiceSconto.
        ElabCampiCorpoSconto(u"Totale Merce Scontato "_s, piede.odTotMerceSco(IndiceSconto));
        break;
    case 26:
        // Kind 26 prints the discount taken up to that step. For example, with a step 1 total of
        // 1000 and IndiceSconto 3 at 900, it prints 100 as "Totale Sconto 2".
        ElabCampiCorpoSconto(u"Totale Sconto "_s,
                             piede.odTotMerceSco(1) - piede.odTotMerceSco(IndiceSconto));
        break;
    case 27:
        // Kind 27 is an attribute-total line; its text, unit and quantity come from the
        // AttrTotRiga members.
        for (const char16_t *nome : {u"C_ValLire", u"C_ValEuro", u"C_RigCodArt", u"C_RigDesArt",
                                     u"C_RigDesArtLiv", u"C_RigPrz", u"C_RigSco", u"C_PrzTot"})
            ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
        ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(AttrTotRigaTesto));
        ScriviCorpo(u"C_RigDesArtLiv"_s, 8, Variant(AttrTotRigaTesto));
        ScriviCorpo(u"C_RigUM"_s, 8, Variant(AttrTotRigaUM));
        // -999 marks the blank and title lines, which have no quantity.
        if (AttrTotRigaQta == -999)
            ScriviCorpo(u"C_RigQta"_s, 8, vuoto);
        else
            ScriviCorpo(u"C_RigQta"_s, 5, Variant(AttrTotRigaQta));
        break;
    default:
        // Every kind not listed is an article detail line, handled by ElabCampiCorpoDet, which
        // clears all the defaults written above.
        ElabCampiCorpoDet();
        break;
    }
}

void Zorna::ElabCampiCorpoSconto(const QString &psDicitura, double pdImporto)
{
    // The printed step is one less than the index; IndiceSconto 3 prints step 2.
    const qint16 passo = qint16(IndiceSconto - 1);
    // Gives, for example, "Totale Merce Scontato 2" next to the numeric step in C_IndSconto.
    ScriviCorpo(u"C_IndSconto_str"_s, 8, Variant(psDicitura + QString::number(passo)));
    ScriviCorpo(u"C_IndSconto"_s, 2, Variant(passo));
    ScriviCorpo(u"C_TotMerceSc"_s, 6, Variant(pdImporto));
    // The same amount goes out twice: as a type 6 number and as text in the currency format.
    ScriviCorpo(u"C_TotMerceStrSc"_s, 8,
                Variant(UtilGenerali::istanza().FormattaValore(Variant(pdImporto), FormatoMoneta)));
}

Variant Zorna::valoreCorpo(const QString &chiave, const QString &campo) const
{
    const GestRecordset &rs = recordsetLettura();
    // At end or beginning of file the field is not read, so a finished or empty recordset yields
    // an empty Variant.
    if (rs.FineRecord(chiave) || rs.InizioRecord(chiave))
        return Variant();
    return rs.Valore(chiave, campo);
}

bool Zorna::vuotoCorpo(const QString &chiave) const
{
    return recordsetLettura().Vuoto(chiave);
}
