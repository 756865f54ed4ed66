/*
 * Fills the body fields of article-detail lines: a note above (kind 0), an article (1), a note
 * below with lots, serial numbers and attributes (2), a long description (3), a fixed note (6) and
 * a test marker (7). Values come from the detail recordset, prefixed by msTabDett or by the level
 * table msTabLiv, and from the header recordset. A row counts as a level row when Livello1 is
 * non-empty and levels are printed; it then takes its unit, quantity and amounts from the level
 * table. Kind 1 adds to mdTotParziale and sets LottoUnico, which a later kind 2 line reads to
 * decide where lots go.
 */
#include "common/iva.h"
#include "common/matricole.h"
#include "common/progressivi.h"
#include "common/sconti.h"
#include "common/testiXml.h"
#include "invoice_base/ProceduraCorrente.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "suite/util/CollVett.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/UtilLotto.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// The text with "\r\n" and the piece after it, or the piece alone when the text is empty.
void accoda(QString &testo, const QString &pezzo)
{
    // An empty piece never adds a bare line break. For example, "A" with "B" gives "A\r\nB", and
    // "A" with "" stays "A".
    if (testo.isEmpty())
        testo = pezzo;
    else if (!pezzo.isEmpty())
        testo += u"\r\n"_s + pezzo;
}

} // namespace

void Zorna::ElabCampiCorpoDet()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const ProceduraCorrente procedura(NomeProcCorrente, u"ElabCampiCorpoDet"_s);
    // Emptying the fields drops every default ElabCampiCorpo wrote, so the line kind is written
    // again next.
    CampiCorpo().Svuota();
    ScriviCorpo(u"C_DettAttuale"_s, 2, Variant(TipoRigaCorpo));

    const auto riga = [&](const QString &campo) { return valoreCorpo(msRsDettaglio, campo); };
    const auto dett = [&](const char16_t *campo) {
        return riga(msTabDett + u'.' + QString::fromUtf16(campo));
    };
    const auto liv = [&](const char16_t *campo) {
        return riga(msTabLiv + u'.' + QString::fromUtf16(campo));
    };
    const auto testata = [&](const QString &campo) { return valoreCorpo(msRsTestata, campo); };
    const Variant vuoto{QString()};

    // The values of a level row come from the level, unless levels are left out of print.
    const bool senzaLivelli = uguale(msNoStampaLivelli, u"S");
    const QString livello1 = senzaLivelli ? QString() : liv(u"Livello1").toText();
    const QString livello2 = senzaLivelli ? QString() : liv(u"Livello2").toText();
    const bool rigaLivello = !livello1.isEmpty();
    const auto fonte = [&](const char16_t *campo) {
        return rigaLivello ? liv(campo) : dett(campo);
    };
    // The article code is combined with both levels, using '-' as the separator.
    const QString codice = CodiceConLivelli(dett(u"Articolo").toText(), livello1, livello2, u'-');
    const QString um = fonte(u"UM").toText();
    const double fatCon = fonte(u"FatCon").toDouble();
    const double qta = fonte(u"Qta").toDouble();
    const double prezzo = fonte(u"ValUnitario").toDouble();
    const double totale = fonte(u"ValTotale").toDouble();
    const double lire = fonte(u"ValLire").toDouble();
    const double euro = fonte(u"ValEuro").toDouble();

    // Only kind 1 lines add to the partial total that a kind 18 line prints.
    if (TipoRigaCorpo == 1)
        mdTotParziale += totale;

    ScriviCorpo(u"C_UM"_s, 8, Variant(um));
    ScriviCorpo(u"C_FatCon"_s, 5, Variant(fatCon));
    ScriviCorpo(u"C_Qta"_s, 5, Variant(qta));
    ScriviCorpo(u"C_ValUnitario"_s, 5, Variant(prezzo));
    ScriviCorpo(u"C_ValTotale"_s, 5, Variant(totale));
    // Kinds 6, 7 and 99 never show the value columns; kinds 0 and 2 show them only when the euro
    // value is non-zero.
    const bool senzaImporti = TipoRigaCorpo == 6 || TipoRigaCorpo == 7 || TipoRigaCorpo == 99
                              || (euro == 0 && (TipoRigaCorpo == 0 || TipoRigaCorpo == 2));
    if (senzaImporti) {
        ScriviCorpo(u"C_ValLire"_s, 8, vuoto);
        ScriviCorpo(u"C_ValEuro"_s, 8, vuoto);
    } else {
        ScriviCorpo(u"C_ValLire"_s, 5, Variant(lire));
        ScriviCorpo(u"C_ValEuro"_s, 5, Variant(euro));
    }
    const QString tipoRiga = dett(u"TipoRiga").toText();

    // The level descriptions appended to a description of kinds 1 and 3.
    const auto conLivelli = [&](const QString &testo) {
        return ConDescLivelli(
            testo, msNoStampaLivelli, msDescLivNotaSot, livello1, livello2,
            [&](int n) { return riga(u"DescLiv"_s + QString::number(n)).toText(); });
    };
    // Blanks the amount columns of a text-only line; with true it also copies the description into
    // C_RigDesArtLiv.
    const auto codaVuota = [&](bool conDesLiv) {
        if (conDesLiv)
            ScriviCorpo(u"C_RigDesArtLiv"_s, 8, CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true));
        for (const char16_t *nome : {u"C_RigUM", u"C_RigQta", u"C_RigPrz", u"C_RigSco",
                                     u"C_RigScoOma", u"C_PrzTot", u"C_IVA"})
            ScriviCorpo(QString::fromUtf16(nome), 8, vuoto);
    };
    // The translation row of the article, when the invoice has a language and one was found.
    const bool tradotto = mbLingua && !ChiaveArtLingue.isEmpty() && !vuotoCorpo(ChiaveArtLingue);

    switch (TipoRigaCorpo) {
    case 0:
        ScriviCorpo(u"C_RigCodArt"_s, 8, vuoto);
        ScriviCorpo(u"C_RigDesArt"_s, 8, dett(u"NotaSopra"));
        codaVuota(true);
        break;
    case 1: {
        ScriviCorpo(u"C_RigCodArt"_s, 8, Variant(codice));
        // A "M" row prints its own description. Any other row prints the article's description,
        // translated when available, and the row's own description replaces it when non-empty.
        if (uguale(tipoRiga, u"M")) {
            ScriviCorpo(u"C_RigDesArt"_s, 8, dett(u"Descrizione"));
        } else {
            ScriviCorpo(u"C_RigDesArt"_s, 8,
                        tradotto ? valoreCorpo(ChiaveArtLingue, u"Descrizione"_s)
                                 : riga(u"Articoli.Descrizione"_s));
            const Variant propria = dett(u"Descrizione");
            if (!u.Vuoto(propria, TipoValore::Testo))
                ScriviCorpo(u"C_RigDesArt"_s, 8, propria);
        }
        ScriviCorpo(u"C_RigDesArtLiv"_s, 8,
                    Variant(conLivelli(CampiCorpo().LeggiVar(u"C_RigDesArt"_s, 8, true).toText())));
        ScriviCorpo(u"C_RigUM"_s, 8, Variant(um));
        ScriviCorpo(u"C_RigQta"_s, 5, Variant(qta));

        const QString iva = dett(u"Iva").toText();
        const QString prezziIvati =
            valoreCorpo(msRsSelezione, msTabTesta + u".PrezziIvati"_s).toText();
        const QString tipoIva = riga(u"TabIva.TipoIva"_s).toText();
        const Variant sconto = dett(u"ScontoTot");
        const double aliquota = riga(u"TabIva.Aliquota"_s).toDouble();
        const qint16 decimali = testata(u"Monete.NumDecGest"_s).toInt();
        // The net price applies the discount text ScontoTot to the unit price, rounded to the
        // currency's number of decimals.
        const double netto =
            ImportoScontatoArr(Variant(prezzo), u.TestoInDoppio(sconto, true), true, decimali);
        double scorporato = prezzo;
        // VAT is taken out of the unit price only when the rate's type is "0" or "1" and the
        // document's prices include VAT; otherwise both prices match.
        if ((tipoIva == u"0"_s || tipoIva == u"1"_s) && uguale(prezziIvati, u"S"))
            scorporato = ScorporaIva(Variant(prezzo), Variant(aliquota), decimali);

        ScriviCorpo(u"C_SimbMon"_s, 8, testata(u"Monete.Simbolo"_s).toText());
        ScriviCorpo(u"C_ValUnitarioScorp"_s, 5, Variant(scorporato));
        ScriviCorpo(u"C_RigPrz"_s, 5, Variant(prezzo));
        ScriviCorpo(u"C_RigPrzNetto"_s, 5, Variant(netto));
        ScriviCorpo(u"C_RigSco"_s, 8, Variant(sconto.toText()));
        const QString omaggio = dett(u"Omaggio").toText();
        QString scoOma = sconto.toText();
        // Omaggio "N" keeps the discount text; "I" prints "omaggio**"; any other value, empty
        // included, prints "omaggio *".
        if (!uguale(omaggio, u"N"))
            scoOma = uguale(omaggio, u"I") ? u"omaggio**"_s : u"omaggio *"_s;
        ScriviCorpo(u"C_RigScoOma"_s, 8, Variant(scoOma));
        ScriviCorpo(u"C_PrzTot"_s, 5, Variant(totale));
        ScriviCorpo(u"C_IVA"_s, 8, Variant(iva));

        QString lotti;
        // Lots go on the article line for "S" and "U"; for any other setting LottoUnico is reset
        // to false, which kind 2 reads.
        if (uguale(msStLottoDet, u"S") || uguale(msStLottoDet, u"U")) {
            lotti = PrendeDescLotti(msTabRintraccia, dett(u"Anno").toInt(),
                                    dett(u"NumRif").toLong(), dett(u"RigLiv").toLong(), QString(),
                                    msStLottoSepar, uguale(msStLottoDet, u"U"), LottoUnico, true);
        } else {
            LottoUnico = false;
        }
        ScriviCorpo(u"C_Lotto"_s, 8, Variant(lotti));
        break;
    }
    case 2: {
        ScriviCorpo(u"C_RigCodArt"_s, 8, vuoto);
        QString testo;
        // Note mode 2 prints the level descriptions instead of the note. For example, "Rosso",
        // separator " / " and "XL" give "Rosso / XL".
        if (TipoNotaSotto == 2) {
            if (uguale(msGesTaglie, u"S") && !senzaLivelli
                && !u.Vuoto(Variant(msDescLivNotaSot), TipoValore::Testo)) {
                if (!livello1.isEmpty())
                    testo = riga(u"DescLiv1"_s).toText();
                if (!livello2.isEmpty())
                    testo += msDescLivNotaSot + riga(u"DescLiv2"_s).toText();
            }
        } else {
            // The written note is used only in mode 0; other modes keep just the lots, serial
            // numbers and attribute text.
            if (TipoNotaSotto == 0)
                testo = dett(u"NotaSotto").toText();
            QString lotti;
            // Lots go below for "M", or for "U" when the article line did not already show a
            // single lot.
            const bool lottiSotto =
                uguale(msStLottoDet, u"M") || (uguale(msStLottoDet, u"U") && !LottoUnico);
            if (uguale(msStampaLotti, u"S") && riga(u"TotLotti"_s).toDoubleOr0() > 0
                && lottiSotto) {
                bool unico = false;
                lotti = PrendeDescLotti(msTabRintraccia, dett(u"Anno").toInt(),
                                        dett(u"NumRif").toLong(), dett(u"RigLiv").toLong(),
                                        msStDescLotto, msStLottoSepar, false, unico, false);
            }
            QString matricole;
            if (!u.Vuoto(Variant(msStDescMatr), TipoValore::Testo)
                && riga(u"TotMatricole"_s).toDoubleOr0() > 0)
                matricole =
                    LeggiMatricole(msTabMatr, dett(u"Anno").toInt(), dett(u"NumRif").toLong(),
                                   dett(u"RigLiv").toLong(), msStDescMatr, msStMatrSepar);
            // The pieces are stacked as note, lots, serial numbers and attribute text, each on its
            // own line.
            accoda(testo, lotti);
            accoda(testo, matricole);
            accoda(testo, TestoAttributo);
        }
        ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(testo));
        codaVuota(true);
        break;
    }
    case 3: {
        ScriviCorpo(u"C_RigCodArt"_s, 8, vuoto);
        QString lunga = tradotto ? valoreCorpo(ChiaveArtLingue, u"DesLunga"_s).toText()
                                 : riga(u"Articoli.DesLunga"_s).toText();
        // Text marked to stay out of the electronic invoice prints without its marker.
        if (uguale(lunga.left(5), u"NOXML"))
            lunga = vb::LTrim(lunga.mid(5));
        ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(lunga));
        ScriviCorpo(u"C_RigDesArtLiv"_s, 8, Variant(conLivelli(lunga)));
        codaVuota(false);
        break;
    }
    case 6: {
        ScriviCorpo(u"C_RigCodArt"_s, 8, vuoto);
        // The fixed note is read from the header column NoteF<n>.TestoNota; IndiceNotaFissa 2
        // reads "NoteF2.TestoNota".
        const QString nota =
            testata(u"NoteF"_s + QString::number(IndiceNotaFissa) + u".TestoNota"_s).toText();
        ScriviCorpo(u"C_RigDesArt"_s, 8, Variant(EspandiIndSped(nota, mgRecordset(), msRsTestata)));
        codaVuota(true);
        break;
    }
    case 7:
        ScriviCorpo(u"C_RigCodArt"_s, 8, vuoto);
        // The test line reads "*** PROVA **** rif." followed by the reference number and "del"
        // with the reference date as dd/mm/yyyy.
        ScriviCorpo(u"C_RigDesArt"_s, 8,
                    Variant(u"*** PROVA **** rif."_s
                            + valoreCorpo(msRsSelezione, u"NumRif"_s).toText() + u" del "_s
                            + vb::Format(valoreCorpo(msRsSelezione, u"DataRif"_s).toDate(),
                                         u"dd/mm/yyyy"_s)));
        codaVuota(true);
        break;
    // Other kinds keep only the unit, quantities and amounts written above.
    default:
        break;
    }
}
