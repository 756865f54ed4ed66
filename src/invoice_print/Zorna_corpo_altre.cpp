/*
 * Fills the body fields of non-article lines: expenses, payment discount, gift total, end-of-body
 * text, command and info lines, and lots. Each method blanks the columns its line does not use. It
 * writes a description and mostly copies it into C_RigDesArtLiv. StampaRigheFinali prints the
 * non-empty RigheFinali slots through StampaDettaglio, first setting TipoRigaCorpo to the slot's
 * kind. slotFinale and EtichetteFinali turn kinds 20, 21 and 12 to 16 back into a slot, a label
 * and a value.
 */
#include "common/sconti.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "footer/scIva.h"
#include "invoice_base/ProceduraCorrente.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// The labels of the final info lines, by slot of RigheFinali (slot 6 has none).
constexpr std::array<const char16_t *, 7> EtichetteFinali = {u"Banca d'appoggio: ",
                                                             u"Modalita' di pagamento: ",
                                                             u"Data consegna: ",
                                                             u"Validita' offerta: ",
                                                             u"Tipo di resa: ",
                                                             u"Consegna mezzo: ",
                                                             u""};

/// The slot of RigheFinali of an info-line kind (20, 21, 12 to 16), -1 for another kind.
int slotFinale(qint16 tipo)
{
    // Kind 20 maps to slot 0, 21 to 1, and 12 to 16 map to 2 to 6; for example 14 gives 4. Kinds
    // 17, 18 and all others give -1.
    switch (tipo) {
    case 20:
        return 0;
    case 21:
        return 1;
    default:
        return tipo >= 12 && tipo <= 16 ? tipo - 10 : -1;
    }
}

} // namespace

// Builds one expense line from the current row of the expense recordset msRsSpese.
void Zorna::ElabCampiCorpoSpese()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const ProceduraCorrente procedura(NomeProcCorrente, u"ElabCampiCorpoSpese"_s);
    scCalcPiedeFat &piede = mgCalcPiede();
    const Variant vuoto{QString()};
    // Reads a column of the current expense row; when the recordset is at either end the result is
    // an empty Variant.
    const auto spesa = [&](const char16_t *campo) {
        return valoreCorpo(msRsSpese, QString::fromUtf16(campo));
    };

    ScriviCorpo(u"C_RigCodArt"_s, 8, vuoto);
    ScriviCorpo(u"C_RigDesArt"_s, 8, spesa(u"Spese.Descrizione"));
    ScriviCorpo(u"C_RigDesArtLiv"_s, 8, CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true));
    ScriviCorpo(u"C_RigUM"_s, 8, vuoto);
    ScriviCorpo(u"C_RigQta"_s, 8, vuoto);

    const bool cassaPrev = uguale(spesa(u"FatSpese.CassaPrev").toText(), u"S");
    // The payment discount applies to the expense only when it is non-zero, discounts on detail
    // are enabled, the expense is marked "S" as subject to it, and it is not a social-security
    // fund expense.
    const bool scontata = piede.odScontoPag != Currency() && FlagScoPagSuDett
                          && uguale(spesa(u"Spese.SoggScontoPagam").toText(), u"S") && !cassaPrev;
    // The expense row number, as text, is the key into the footer's store; row 3 gives "3".
    const QString chiave = QString::number(spesa(u"FatSpese.Riga").toLong());
    const QString tipoAddebito = spesa(u"Spese.TipoAddebito").toText();
    // Percentage ("P") and "S" expenses take their amount from the footer's store.
    const bool memorizzata = uguale(tipoAddebito, u"P") || uguale(tipoAddebito, u"S");
    // A stored expense can still be missing from the store, and then its price and total print
    // blank.
    const bool presente = memorizzata && piede.ogSpesePerc.Esiste(chiave);

    // A "P" expense shows its percentage as a type 6 number; an "S" expense shows its amount in
    // the same fields. Both are also formatted with "0.^^".
    const auto percentuali = [&]() {
        if (uguale(tipoAddebito, u"P")) {
            const Variant perc = spesa(u"FatSpese.Percentuale");
            ScriviCorpo(u"C_SpesePerc"_s, 6, perc);
            ScriviCorpo(u"C_SpesePercS"_s, 8, Variant(u.FormattaValore(perc, u"0.^^"_s)));
        } else {
            const Variant importo = spesa(u"FatSpese.Importo");
            ScriviCorpo(u"C_SpesePerc"_s, 8, importo);
            ScriviCorpo(u"C_SpesePercS"_s, 8, Variant(u.FormattaValore(importo, u"0.^^"_s)));
        }
    };
    const auto senzaPercentuali = [&]() {
        ScriviCorpo(u"C_SpesePerc"_s, 8, vuoto);
        ScriviCorpo(u"C_SpesePercS"_s, 8, vuoto);
    };

    // Discounted expenses show the price, the discount and the discounted total. The price comes
    // from the store, or from the row's Importo when the expense is not stored.
    if (scontata) {
        double prezzo = 0;
        if (memorizzata) {
            if (presente) {
                prezzo = piede.ogSpesePerc.LeggiValuta(chiave, true).toDouble();
                ScriviCorpo(u"C_RigPrz"_s, 8, Variant(prezzo));
            } else {
                ScriviCorpo(u"C_RigPrz"_s, 8, vuoto);
            }
            percentuali();
        } else {
            prezzo = spesa(u"FatSpese.Importo").toDouble();
            ScriviCorpo(u"C_RigPrz"_s, 8, Variant(prezzo));
            senzaPercentuali();
        }
        // The discounted total is derived from the price and odScontoPag, then printed as currency
        // text.
        const double scontato =
            ImportoScontato(Variant(prezzo), piede.odScontoPag.toDouble(), 9, false);
        ScriviCorpo(u"C_PrzTot"_s, 8, Variant(u.FormattaValore(Variant(scontato), FormatoMoneta)));
        const QString sconto = u.FormattaValore(Variant(piede.odScontoPag), u"0.^^"_s);
        ScriviCorpo(u"C_RigSco"_s, 8, Variant(sconto));
        ScriviCorpo(u"C_RigScoOma"_s, 8, Variant(sconto));
    } else {
        ScriviCorpo(u"C_RigPrz"_s, 8, vuoto);
        ScriviCorpo(u"C_RigSco"_s, 8, vuoto);
        ScriviCorpo(u"C_RigScoOma"_s, 8, vuoto);
        if (memorizzata) {
            // A stored social-security fund expense prints the footer's fund total ouTotCassaPrev,
            // not its own stored amount.
            if (presente && cassaPrev) {
                ScriviCorpo(u"C_TotCassaPrev"_s, 6, Variant(piede.ouTotCassaPrev));
                ScriviCorpo(
                    u"C_TotCassaPrevS"_s, 8,
                    Variant(u.FormattaValore(Variant(piede.ouTotCassaPrev), FormatoMoneta)));
                ScriviCorpo(u"C_PrzTot"_s, 8, Variant(piede.ouTotCassaPrev));
            } else if (presente) {
                ScriviCorpo(u"C_PrzTot"_s, 8, Variant(piede.ogSpesePerc.LeggiValuta(chiave, true)));
            } else {
                ScriviCorpo(u"C_PrzTot"_s, 8, vuoto);
            }
            percentuali();
        } else {
            ScriviCorpo(u"C_PrzTot"_s, 8, spesa(u"FatSpese.Importo"));
            senzaPercentuali();
        }
    }

    // The VAT code stays blank when the expense's AddebitoIva is "R".
    ScriviCorpo(u"C_IVA"_s, 8,
                uguale(spesa(u"Spese.AddebitoIva").toText(), u"R") ? vuoto
                                                                   : spesa(u"FatSpese.Iva"));
    // Fund expenses also show the amount the fund is charged on, taken from the footer's
    // odTotImpRitAccEff, as a number and as currency text.
    if (cassaPrev) {
        ScriviCorpo(u"C_ImpCassaPrev"_s, 6, Variant(piede.odTotImpRitAccEff));
        ScriviCorpo(u"C_ImpCassaPrevS"_s, 8,
                    Variant(u.FormattaValore(Variant(piede.odTotImpRitAccEff), FormatoMoneta)));
    } else {
        ScriviCorpo(u"C_ImpCassaPrev"_s, 8, vuoto);
        ScriviCorpo(u"C_ImpCassaPrevS"_s, 8, vuoto);
    }
}

// Writes either the title of the payment-discount block or one line of it for the VAT rate in
// IvaCorrente, as chosen by mbTitoloScoPag.
void Zorna::ElabCampiCorpoScoPag()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const ProceduraCorrente procedura(NomeProcCorrente, u"ElabCampiCorpoScoPag"_s);
    const Variant vuoto{QString()};
    for (const char16_t *nome : {u"C_RigCodArt", u"C_RigUM", u"C_RigQta", u"C_RigPrz", u"C_RigSco",
                                 u"C_RigScoOma", u"C_PrzTot", u"C_IVA"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
    if (mbTitoloScoPag) {
        ScriviCorpo(u"C_RigDesArt"_s, 8,
                    Variant(u"Sconto pagamento %: "_s + mgCalcPiede().osScontoPag));
        for (const char16_t *nome : {u"C_ScPaAliquota", u"C_ScPaImponibile", u"C_ScPaSconto"})
            ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
    } else {
        // Without a current VAT entry this raises ErrOggettoNonImpostato instead of dereferencing
        // a null pointer.
        if (!IvaCorrente)
            vb::raise(vb::ErrOggettoNonImpostato, u"ElabCampiCorpoScoPag"_s,
                      u"Variabile oggetto non impostata"_s);
        const scIva &iva = *IvaCorrente;
        // Gives, for example, "C.I.:22 Imp.: <base> sc.: <discount>", with both amounts in the
        // currency format.
        ScriviCorpo(u"C_RigDesArt"_s, 8,
                    Variant(u"C.I.:"_s + iva.osIva + u" Imp.: "_s
                            + u.FormattaValore(Variant(iva.odBaseScoPagam), FormatoMoneta)
                            + u" sc.: "_s
                            + u.FormattaValore(Variant(iva.odTotScoPagam), FormatoMoneta)));
        // The same rate, base and discount are also written as separate fields, with the amounts
        // as type 6 numbers.
        ScriviCorpo(u"C_ScPaAliquota"_s, 8, Variant(iva.osIva));
        ScriviCorpo(u"C_ScPaImponibile"_s, 6, Variant(iva.odBaseScoPagam));
        ScriviCorpo(u"C_ScPaSconto"_s, 6, Variant(iva.odTotScoPagam));
    }
    ScriviCorpo(u"C_RigDesArtLiv"_s, 8, CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true));
}

// Writes the gift-total line with the total from the footer, the same values ElabCampiCorpo writes
// by default.
void Zorna::ElabCampiCorpoTotOmaggio()
{
    const ProceduraCorrente procedura(NomeProcCorrente, u"ElabCampiCorpoTotOmaggio"_s);
    const Variant vuoto{QString()};
    for (const char16_t *nome :
         {u"C_RigCodArt", u"C_RigUM", u"C_RigQta", u"C_RigPrz", u"C_RigSco", u"C_RigScoOma"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
    ScriviCorpo(u"C_PrzTot"_s, 8, Variant(mgCalcPiede().odTotOmaggi));
    ScriviCorpo(u"C_IVA"_s, 8, vuoto);
    ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(u"Totale omaggio:"_s));
    ScriviCorpo(u"C_RigDesArtLiv"_s, 8, CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true));
    for (const char16_t *nome : {u"C_ScPaAliquota", u"C_ScPaImponibile", u"C_ScPaSconto"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
}

// An end-of-body line prints only TestoRigaCorpo as its description; every amount column is blank.
void Zorna::ElabCampiCorpoFineCorpo()
{
    const ProceduraCorrente procedura(NomeProcCorrente, u"ElabCampiCorpoFineCorpo"_s);
    const Variant vuoto{QString()};
    for (const char16_t *nome : {u"C_RigCodArt", u"C_RigUM", u"C_RigQta", u"C_RigPrz", u"C_RigSco",
                                 u"C_RigScoOma", u"C_PrzTot", u"C_IVA"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
    ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(TestoRigaCorpo));
    ScriviCorpo(u"C_RigDesArtLiv"_s, 8, CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true));
    for (const char16_t *nome : {u"C_ScPaAliquota", u"C_ScPaImponibile", u"C_ScPaSconto"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
}

void Zorna::ElabCampiCorpoComando()
{
    const Variant vuoto{QString()};
    // C_Comando holds the Comando column of the current detail row, read from the detail table
    // msTabDett.
    ScriviCorpo(u"C_Comando"_s, 8, valoreCorpo(msRsDettaglio, msTabDett + u".Comando"_s));
    for (const char16_t *nome : {u"C_RigCodArt", u"C_RigUM", u"C_RigQta", u"C_RigPrz", u"C_RigSco",
                                 u"C_PrzTot", u"C_IVA", u"C_DataCons"})
        ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);

    // Info kinds print a label and the slot's value, both separately and joined. For example, kind
    // 14 gives "Validita' offerta: " followed by RigheFinali[4].
    const int slot = slotFinale(TipoRigaCorpo);
    if (slot >= 0) {
        const QString etichetta = QString::fromUtf16(EtichetteFinali[size_t(slot)]);
        const QString &valore = RigheFinali[size_t(slot)];
        ScriviCorpo(u"C_SSDescr"_s, 8, Variant(etichetta));
        ScriviCorpo(u"C_SSValore"_s, 8, Variant(valore));
        ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(etichetta + valore));
    } else {
        ScriviCorpo(u"C_SSDescr"_s, 8, vuoto);
        ScriviCorpo(u"C_SSValore"_s, 8, vuoto);
        // Kind 18 is the partial total: it prints mdTotParziale, which ElabCampiCorpoDet
        // accumulates from kind 1 lines, as a type 5 number.
        if (TipoRigaCorpo == 18) {
            ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(TestoRigaCorpo));
            ScriviCorpo(u"C_DescTot"_s, 8, Variant(TestoRigaCorpo));
            ScriviCorpo(u"C_DataCons"_s, 8, vuoto);
            ScriviCorpo(u"C_PrzTot"_s, 5, Variant(mdTotParziale));
            ScriviCorpo(u"C_TotParz"_s, 5, Variant(mdTotParziale));
            ScriviCorpo(u"C_IVA"_s, 8, vuoto);
        } else {
            // All other command kinds print an empty description.
            ScriviCorpo(u"C_RigDesArt"_s, 8, vuoto);
        }
    }
    ScriviCorpo(u"C_RigDesArtLiv"_s, 8, CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true));
}

// Prints each filled final info slot as its own detail, passing pbPagPiena through to
// StampaDettaglio.
void Zorna::StampaRigheFinali(bool &pbPagPiena)
{
    // Slots 3, 5 and 6 have no section of their own here.
    constexpr std::array<std::pair<int, qint16>, 4> righe = {{{0, 20}, {1, 21}, {2, 12}, {4, 14}}};
    for (const auto &[slot, tipo] : righe) {
        if (RigheFinali[size_t(slot)].isEmpty())
            continue;
        // TipoRigaCorpo is set before printing. The kinds used here, 20, 21, 12 and 14, map back
        // through slotFinale to slots 0, 1, 2 and 4.
        TipoRigaCorpo = tipo;
        // The section number is 30 plus the slot; slot 4 prints in section 34.
        qint16 sezione = qint16(30 + slot);
        StampaDettaglio(sezione, pbPagPiena, QString());
    }
}

// Fills a lot line from the row under ChiaveLotti. Each lot value goes into an L_ field and is
// mirrored into the matching C_ column.
void Zorna::ElabCampiCorpoLotto()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const Variant vuoto{QString()};
    const auto lotto = [&](const char16_t *campo) {
        return valoreCorpo(ChiaveLotti, QString::fromUtf16(campo));
    };
    CollVett &corpo = CampiCorpo();

    ScriviCorpo(u"L_CodLotto"_s, 8, lotto(u"FattRintraccia.Lotto"));
    ScriviCorpo(u"C_RigCodArt"_s, 8, corpo.LeggiVar(u"L_CodLotto"_s, 8, true));
    ScriviCorpo(u"L_RigDesLotto"_s, 8, lotto(u"Lotti.Descrizione"));
    ScriviCorpo(u"C_RigDesArt"_s, 8, corpo.LeggiVar(u"L_RigDesLotto"_s, 8, true));
    ScriviCorpo(u"C_RigDesArtLiv"_s, 8, corpo.LeggiVar(u"C_RigDesArt"_s, 8, true));
    const Variant qta = lotto(u"FattRintraccia.Qta");
    ScriviCorpo(u"L_RigQta"_s, 5, qta);
    ScriviCorpo(u"C_RigQta"_s, 5, corpo.LeggiVar(u"L_RigQta"_s, 5, true));
    // The quantity texts only when the line has more than one lot.
    const bool piuLotti = valoreCorpo(msRsDettaglio, u"TotLotti"_s).toDoubleOr0() > 1;
    // The quantity is formatted with the number of quantity decimals taken from Programma().
    const qint16 decimali = Programma().DecimaliQta;
    ScriviCorpo(u"L_RigQtaStr"_s, 8,
                piuLotti ? Variant(u.CreaFormato(qta, decimali, u"#"_s, false, u"#,##0"_s, false,
                                                 QString(), u"^"_s))
                         : vuoto);
    ScriviCorpo(u"L_RigQtaStrG"_s, 8,
                piuLotti ? Variant(u.CreaFormato(qta, decimali, u"0"_s, false, u"#,##0"_s, false,
                                                 QString(), u"^"_s))
                         : vuoto);
    // The price, unit and value columns of the article line are blanked, so a lot line shows only
    // code, description and quantity.
    ScriviCorpo(u"C_RigUM"_s, 8, vuoto);
    ScriviCorpo(u"C_RigPrz"_s, 8, vuoto);
    ScriviCorpo(u"C_FatCon"_s, 5, vuoto);
    ScriviCorpo(u"C_PrzTot"_s, 8, vuoto);
    ScriviCorpo(u"C_RigSco"_s, 8, vuoto);
    ScriviCorpo(u"C_ValUnitario"_s, 5, vuoto);
    ScriviCorpo(u"C_ValTotale"_s, 5, vuoto);
    ScriviCorpo(u"C_ValLire"_s, 8, vuoto);
    ScriviCorpo(u"C_ValEuro"_s, 8, vuoto);
    // The supplier code joins group, ledger and account with "-"; when all three are empty it
    // prints "--".
    ScriviCorpo(u"L_CodForn"_s, 8,
                Variant(lotto(u"FattRintraccia.GruppoCliFor").toText() + u"-"_s
                        + lotto(u"FattRintraccia.MastroCliFor").toText() + u"-"_s
                        + lotto(u"FattRintraccia.ContoCliFor").toText()));
    ScriviCorpo(u"L_DescForn"_s, 8, lotto(u"Pianoconti.Descrizione"));
    ScriviCorpo(u"L_NrProgLotto"_s, 2, lotto(u"FattRintraccia.NrProgLotto"));
    ScriviCorpo(u"L_Articolo"_s, 8, lotto(u"FattRintraccia.Articolo"));
    ScriviCorpo(u"L_DescArt"_s, 8, lotto(u"Articoli.Descrizione"));
    ScriviCorpo(u"L_DataScad"_s, 7, lotto(u"Lotti.DataScadenza"));
    ScriviCorpo(u"L_Categoria"_s, 8, lotto(u"Lotti.Categoria"));
    ScriviCorpo(u"L_Trattamento"_s, 8, lotto(u"Lotti.Trattamento"));
    ScriviCorpo(u"L_Confezione"_s, 8, lotto(u"Lotti.Confezione"));
    ScriviCorpo(u"L_Specie"_s, 8, lotto(u"Lotti.Specie"));
}
