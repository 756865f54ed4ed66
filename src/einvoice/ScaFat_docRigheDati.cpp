/*
 * Writes a line's VAT fields and its closing items, after ArticoloDocXml has filled pRiga.
 * IvaRigaDocXml writes the rate, withholding flag, nature and administration reference.
 * AltriDatiRigaDocXml writes the AltriDatiGestionali items, from level references and gift notes
 * down to serial numbers, and then closes the DettaglioLinee group that DettaglioDocXml opened. It
 * carries state from one line to the next through mvRaee, mvRigheScoPag and mcAltroXArt, so lines
 * must arrive in document order.
 */
#include "common/decodificaDati.h"
#include "common/iva.h"
#include "common/matricole.h"
#include "common/sconti.h"
#include "core/StatoProgramma.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriRiga_p.h"
#include "einvoice/ValoriXml_p.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

void ScaFat::IvaRigaDocXml(const ValoriRigaXml &pRiga)
{
    const GestRecordset &rs = recordsetLettura();
    const auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, campo); };
    const QString desc = pRiga.desc();
    const Variant aliquota = riga(u"TabIva.Aliquota"_s);

    ScriviCampoXml(NumeroPA(aliquota, 2), u"AliquotaIVA"_s, 1, desc, 6, 4, true, true);
    // Ritenuta is written only when the line is subject to withholding and the footer holds a
    // withholding amount above zero.
    if (uguale(riga(u"FatDett.SoggRitAcc"_s).toText(), u"S"_s)
        && mgCalcPiede().odRitAcc > Currency(0))
        ScriviCampoXml(u"SI"_s, u"Ritenuta"_s, 1, QString(), 0, 0, true);
    // Natura is written only for a zero rate.
    if (ConfrontaValori(aliquota, Variant(0), -8) == 0)
        ScriviCampoXml(riga(u"TabIva.FENatura"_s).toText(), u"Natura"_s,
                       aliquota.toDouble() == 0 ? 1 : 0, QString(), 4, 0, true);
    ScriviCampoXml(riga(u"FatDetFE.FERifAmmin"_s).toText(), u"RiferimentoAmministrazione"_s, 0,
                   desc, 20, 0, true);
}

void ScaFat::AltriDatiRigaDocXml(const ValoriRigaXml &pRiga)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, campo); };
    const auto testo = [&](const QString &campo) { return riga(campo).toText(); };
    const auto vuoto = [&](const QString &valore) {
        return u.Vuoto(Variant(valore), TipoValore::Testo);
    };
    const QString desc = pRiga.desc();
    const QString n = QString::number(pRiga.numero);
    const QString p = QString::number(pRiga.padre);
    const bool propria = !pRiga.livello(); // a plain line or the line of its levels
    const bool prezzata = !pRiga.prezzoZero;
    const bool livelliN = uguale(msFENoStampaLivelli, u"N"_s);
    const bool livelliS = uguale(msFENoStampaLivelli, u"S"_s);
    // Under setting F the KitPadre reference carries number 2.00 instead of 1.00; under setting S
    // the line of levels writes no reference at all.
    const bool livelliF = uguale(msFENoStampaLivelli, u"F"_s);

    // References between the line of the levels and its levels.
    if (pRiga.passo == ValoriRigaXml::Passo::Padre && !livelliS)
        AltroDatoXml(u"ZurRifRiga"_s, u"KitPadre #"_s + p + u'#', livelliF ? u"2.00"_s : u"1.00"_s,
                     Variant(), desc);
    // Under setting N, levels refer to their parent's number with a Fashion reference; under any
    // other setting they carry KitFiglio with their own unit price.
    if (pRiga.livello() && livelliN)
        AltroDatoXml(u"ZurRifRiga"_s, u"Fashion #"_s + p + u'#', QString(), Variant(), desc);
    if (pRiga.livello() && !livelliN) {
        double prezzo = riga(u"FatLiv.ValUnitario"_s).toDouble();
        qint16 decimali = 0;
        if (pRiga.ivato || uguale(valoreSelezione(u"PrezziIvati"_s).toText(), u"S"_s)) {
            prezzo = ScorporaIva(riga(u"FatLiv.ValUnitario"_s), riga(u"TabIva.Aliquota"_s), 8);
            decimali = 8;
        } else {
            // Without VAT-inclusive prices, the level price keeps the company's decimals but at
            // least 5; for example, 3 company decimals give 5 and 6 give 6.
            decimali = qint16(std::max<int>(Programma().DecimaliGestAzienda, 5));
        }
        // The quantity's sign from pRiga is applied to the rounded price.
        prezzo = u.Arrotonda(Variant(prezzo), u"A"_s, 1, -decimali).toDouble() * pRiga.segno;
        AltroDatoXml(u"ZurRifRiga"_s, u"KitFiglio #"_s + p + u'#',
                     NumeroPA(Variant(prezzo), decimali, false, true), Variant(), desc);
    }

    // The line's own item, and the gift unless that item already tells of it.
    bool omaggioDaScrivere = true;
    const QString altriTipo = testo(u"FatDetFE.FEAltriTipo"_s);
    if (propria && !vuoto(altriTipo)) {
        const QString altriTesto = testo(u"FatDetFE.FEAltriRifTesto"_s);
        AltroDatoXml(altriTipo, altriTesto,
                     NumeroPA(riga(u"FatDetFE.FEAltriRifNumero"_s), 8, true, true),
                     riga(u"FatDetFE.FEAltriRifData"_s), desc, true);
        // An own item whose text mentions omaggio, in any case, replaces the gift item.
        if (altriTesto.contains(u"omaggio"_s, Qt::CaseInsensitive))
            omaggioDaScrivere = false;
    }
    // An empty gift flag is no gift: only "I" and "S" mark one.
    const QString omaggio = testo(u"FatDett.Omaggio"_s);
    if (prezzata && omaggioDaScrivere && !vuoto(omaggio) && !uguale(omaggio, u"N"_s)) {
        ApriGruppoXml(u"AltriDatiGestionali"_s);
        ScriviCampoXml(u"ZurTRiga"_s, u"TipoDato"_s, 1, desc, 10);
        ScriviCampoXml(uguale(omaggio, u"I"_s)
                           ? u"Omaggio ex art.2 c.2(4) DPR 633/72 con rivalsa IVA #OC#"_s
                           : u"Omaggio fuori campo Iva ex art.2 c.2(4) DPR 633/72 #OS#"_s,
                       u"RiferimentoTesto"_s, 0, desc, 60);
        SegnIveDoppie(QString(), false, true);
        ChiudiGruppoXml(u"AltriDatiGestionali"_s);
    }

    // VAT-inclusive lines record the gross unit price, with its sign, as ArticoloDocXml kept it.
    if (propria && pRiga.ivato)
        AltroDatoXml(u"ZurPrLordo"_s, QString(),
                     NumeroPA(Variant(pRiga.prezzoLordo), 8, false, true), Variant(), desc, false,
                     false);

    const QString codEsenzione = testo(u"TabIva.AFEIvaEse"_s);
    if (propria && !vuoto(codEsenzione)) {
        Variant codice(codEsenzione);
        Variant descrizione;
        // The exemption code's description is looked up in Decodifiche among rows of type
        // AFEIvaEse and is written with the code between '#'.
        DecodificaCodiceDati(
            u"Decodifiche"_s, codice, descrizione, std::nullopt, 0, 8, QString(), 0, nullptr,
            u"TipoTab = "_s + u.ValoreSql(Variant(u"AFEIvaEse"_s), TipoValore::Testo));
        const QString descEse = u"CodIvaEse: "_s + desc;
        AltroDatoXml(u"ZurCodIVA"_s, descrizione.toText() + u'#' + codEsenzione + u'#', QString(),
                     Variant(), descEse);
    }

    // miTipoRiga is 1-based and is set by TipoRigaSpeciale from the note below; its entry supplies
    // the text (index 1) and the code (index 0).
    if (propria && miTipoRiga > 0 && miTipoRiga <= mvTipiRiga.size()) {
        const QStringList &tipo = mvTipiRiga.at(miTipoRiga - 1);
        ApriGruppoXml(u"AltriDatiGestionali"_s);
        ScriviCampoXml(u"ZurTRiga"_s, u"TipoDato"_s, 1, desc, 10);
        ScriviCampoXml(tipo.value(1) + u" #"_s + tipo.value(0) + u'#', u"RiferimentoTesto"_s, 0,
                       desc, 60);
        SegnIveDoppie(QString(), false, true);
        ChiudiGruppoXml(u"AltriDatiGestionali"_s);
    }

    // One item per step of the discount chain; the last may be the payment discount.
    if (prezzata) {
        QList<Variant> passi;
        const qint16 numPassi = ScomponiSconti(testo(u"FatDett.ScontoTot"_s), passi);
        for (qint16 i = 1; i <= numPassi; ++i) {
            // Only the last step can be the payment discount: it must equal the selection's
            // ScontoPag and mbScoPagSuDett must be set, and it then gets number 1.00.
            const bool pagamento =
                mbScoPagSuDett && i == numPassi
                && ConfrontaValori(passi.at(i),
                                   Variant(u.TestoInDoppio(valoreSelezione(u"ScontoPag"_s), true)),
                                   -8)
                       == 0;
            ApriGruppoXml(u"AltriDatiGestionali"_s);
            ScriviCampoXml(u"ZurSconMag"_s, u"TipoDato"_s, 1, u"CodIvaEse: "_s + desc, 10);
            if (pagamento) {
                ScriviCampoXml(u"Sconto pagamento (vecchio codice X01) #EAB#"_s,
                               u"RiferimentoTesto"_s, 0, u"Sconto pagamento: "_s + desc, 60);
                ScriviCampoXml(u"1.00"_s, u"RiferimentoNumero"_s, 0, desc, 21, 0, false, true);
            } else {
                ScriviCampoXml(u"Sconto incondizionato #DI#"_s, u"RiferimentoTesto"_s, 0,
                               u"Sconto: "_s + desc, 60);
            }
            ChiudiGruppoXml(u"AltriDatiGestionali"_s);
        }
    }

    // The items the description rows before the line sent on.
    if (propria && !mcAltroXArt.isEmpty()) {
        // Items held by description rows go on the first line that is not a level; the list is
        // then emptied so they are written only once.
        for (const scAltroXArt &voce : std::as_const(mcAltroXArt))
            AltroDatoXml(voce.osTipoDato, voce.osRiferimentoTesto,
                         NumeroPA(Variant(voce.odAltriRifNumero), 8, true, true),
                         Variant(voce.otAltriRifData), desc, true);
        mcAltroXArt.clear();
    }

    // RAEE: a line named by an earlier line's RigLivRaee carries that line's number.
    const qint32 rigLiv = riga(u"FatDett.RigLiv"_s).toLong();
    // The lookup runs before this line's own entry is added, so a line never names itself, and the
    // first match wins.
    for (const auto &[linea, raee] : std::as_const(mvRaee)) {
        if (raee == rigLiv) {
            AltroDatoXml(u"ZurSconMag"_s, u"Eco contributo RAEE (WEEE) #AEO#"_s,
                         NumeroPA(Variant(linea), 2, false, true), Variant(), desc);
            break;
        }
    }
    const qint32 rigLivRaee = riga(u"FatDett.RigLivRaee"_s).toLong();
    // Pairs this line's number with the RigLiv it names, so a later line can find it.
    if (rigLivRaee != 0)
        mvRaee.append({pRiga.numero, rigLivRaee});
    // Lines flagged for the payment discount are kept with their number and VAT code.
    if (uguale(testo(u"FatDett.FlScontoPag"_s), u"S"_s))
        mvRigheScoPag.append({pRiga.numero, testo(u"TabIva.Iva"_s)});

    if (uguale(testo(u"Articoli.Cauzione"_s), u"S"_s))
        AltroDatoXml(u"ZurSconMag"_s, u"Cauzione vuoto #RAD#"_s, QString(), Variant(), desc);
    if (uguale(testo(u"FatDett.Promozione"_s), u"S"_s))
        AltroDatoXml(u"ZurPromo"_s, QString(), QString(), Variant(), desc);

    if (propria) {
        // The line query counts the line's lot rows: a line without any opens no lot query.
        if (u.ConvertiNumero(riga(u"TotLotti"_s)) > 0)
            EstraiLotti(pRiga.numero);

        // The count is null for a line without serial numbers.
        if (u.ConvertiNumero(riga(u"TotMatricole"_s)) > 0) {
            // Serial numbers come joined by the separator passed in. The first two characters, the
            // length of the M: prefix passed in, are dropped before splitting, and each serial
            // gets its own item.
            const QString matricole =
                LeggiMatricole(u"FatMatr"_s, qint16(riga(u"FatDett.Anno"_s).toLong()),
                               riga(u"FatDett.NumRif"_s).toLong(), rigLiv, u"M:"_s, u"£$%"_s)
                    .mid(2)
                    .trimmed();
            if (!matricole.isEmpty()) {
                for (const QString &matricola : matricole.split(u"£$%"_s))
                    AltroDatoXml(u"ZurMatric"_s, matricola, QString(), Variant(),
                                 u"Matricole "_s + desc);
            }
        }

        const QString tipoSpesa = testo(u"Articoli.TSTipoSpesa"_s);
        if (!vuoto(tipoSpesa)) {
            // A spending type whose decoded description is empty writes nothing.
            const QString descSpesa = DecodTSTipoSpesa(tipoSpesa);
            if (!vuoto(descSpesa))
                AltroDatoXml(u"ZurSpSanit"_s, descSpesa + u" #"_s + tipoSpesa + u'#', QString(),
                             Variant(), u"TS "_s + n);
        }

        // The last argument is true when the code came from the note or the line has no article.
        SegnIveDoppie(QString(), true, pRiga.posCodice > 0 || vuoto(testo(u"FatDett.Articolo"_s)));
    }
    // Closes the group opened in DettaglioDocXml.
    ChiudiGruppoXml(u"DettaglioLinee"_s);
}
