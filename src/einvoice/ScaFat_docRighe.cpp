/*
 * Writes the goods-and-services body of the invoice XML by walking the detail recordset from its
 * first record, one DettaglioLinee group per article line. RigheDocXml numbers the lines and uses
 * the levels print setting to decide whether a line carrying levels is written as the line of its
 * levels, as each level, or both. It hands a ValoriRigaXml to DettaglioDocXml, which writes the
 * number and supply type and then calls the article, VAT and other-data writers in that order.
 * Description rows either write their own group or pass their item on to the next article line
 * through mcAltroXArt. AltroDatoXml writes one AltriDatiGestionali group for the description rows
 * and for a line's other data.
 */
#include "common/iva.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriRiga_p.h"
#include "einvoice/ValoriXml_p.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

// plCont is reset here and raised once for each article or level line written.
void ScaFat::RigheDocXml(qint32 &plCont)
{
    GestRecordset &rs = mgRecordset();
    const QString &det = msRsDettaglio;
    const auto riga = [&](const QString &campo) { return rs.Valore(det, campo); };
    const bool livelliN = uguale(msFENoStampaLivelli, u"N"_s);
    const bool livelliS = uguale(msFENoStampaLivelli, u"S"_s);

    ApriGruppoXml(u"DatiBeniServizi"_s);
    plCont = 0;
    // mvRaee is filled by AltriDatiRigaDocXml as lines are written, so it must start empty for
    // each document.
    mvRaee.clear();
    // Holds the RigDet of the line whose levels are being walked; it is empty before the first
    // one, so the first record with levels always starts a new parent.
    std::optional<qint32> rigDetLivelli;
    qint32 padre = 0;
    rs.PrimoRecord(det);
    while (!rs.FineRecord(det)) {
        bool passoPadre = false;
        mbIvaDoppiaScritta = false;
        const QString tipo = riga(u"FatDett.TipoRiga"_s).toText();
        if (uguale(tipo, u"A"_s) || uguale(tipo, u"M"_s)) {
            ++plCont;
            // A non-null level 1 value marks a record belonging to a line with levels.
            const bool livelli = !rs.ValoreGrezzo(det, u"FatLiv.livello1"_s).isNull();
            bool scrivi = true;
            if (livelli) {
                const qint32 rigDet = riga(u"FatDett.RigDet"_s).toLong();
                // A new RigDet starts a new line of levels. That record is first handled as the
                // line itself (passoPadre); because the recordset is not advanced at the end of
                // this pass, the same record is handled again on the next pass as a level.
                if (rigDetLivelli != rigDet) {
                    passoPadre = true;
                    // padre keeps the parent's number for its levels. Example: with plCont at 5
                    // and setting N, padre is 5, the count drops to 4, and the level on the next
                    // pass is numbered 5 again.
                    padre = plCont;
                    rigDetLivelli = rigDet;
                    if (livelliN) {
                        --plCont;
                        scrivi = false;
                        // The levels are the only lines written: they take the special kind of
                        // their own line.
                        QString nota = riga(u"FatDett.NotaSotto"_s).toText();
                        TipoRigaSpeciale(nota);
                    }
                } else if (livelliS) {
                    --plCont;
                    scrivi = false;
                }
            }
            if (scrivi) {
                ValoriRigaXml valori;
                // Passo tells the later writers whether this is a plain line, the line of its
                // levels, or one level.
                valori.passo = !livelli     ? ValoriRigaXml::Passo::Semplice
                               : passoPadre ? ValoriRigaXml::Passo::Padre
                                            : ValoriRigaXml::Passo::Livello;
                valori.numero = plCont;
                valori.padre = padre;
                DettaglioDocXml(valori);
            }
        } else if (uguale(tipo, u"D"_s)) {
            // viaggia is set by RigaDescInXml; when true, the row's data go to AggAltroXArt with
            // mcAltroXArt and are written by AltriDatiRigaDocXml on the next line that is not a
            // level.
            bool viaggia = false;
            if (RigaDescInXml(viaggia) && !mbNoXml) {
                RigaDescr(riga(u"FatDett.NotaSopra"_s).toText(), plCont, false);
                // The row's own item is written in its group only when it does not travel, and it
                // is labelled with the current line number.
                const QString altriTipo = riga(u"FatDetFE.FEAltriTipo"_s).toText();
                if (!UtilGenerali::istanza().Vuoto(Variant(altriTipo), TipoValore::Testo)
                    && !viaggia)
                    AltroDatoXml(altriTipo, riga(u"FatDetFE.FEAltriRifTesto"_s).toText(),
                                 NumeroPA(riga(u"FatDetFE.FEAltriRifNumero"_s), 8, true, true),
                                 riga(u"FatDetFE.FEAltriRifData"_s),
                                 u"Linea "_s + QString::number(plCont), true);
                // Closes the description row's DettaglioLinee group; article lines close theirs in
                // AltriDatiRigaDocXml.
                ChiudiGruppoXml(u"DettaglioLinee"_s);
            }
            if (viaggia)
                AggAltroXArt(mcAltroXArt);
        }
        // Not advancing after a parent makes the same record come back as its level.
        if (!passoPadre)
            rs.Successivo(det);
    }
}

// The calls must stay in this order. ArticoloDocXml fills the sign, totals, price-zero and
// VAT-inclusive values in pRiga that the VAT and other-data writers read, and AltriDatiRigaDocXml
// closes the group opened here.
void ScaFat::DettaglioDocXml(ValoriRigaXml &pRiga)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, campo); };
    const QString desc = pRiga.desc();

    ApriGruppoXml(u"DettaglioLinee"_s);
    // The schema's line numbers stop at 9999: a later line has none, and the document is not
    // taken as complete.
    if (pRiga.numero > 9999)
        msCampiMancanti += u"\r\nNumeroLinea "_s + desc + u" oltre 9999"_s;
    else
        ScriviCampoXml(QString::number(pRiga.numero), u"NumeroLinea"_s, 1, QString(), 0, 0, true);
    const QString omaggio = riga(u"FatDett.Omaggio"_s).toText();
    QString tipoCes = riga(u"FatDett.FETipoCesPrest"_s).toText();
    if ((uguale(omaggio, u"I"_s) || uguale(omaggio, u"S"_s))
        && u.Vuoto(Variant(tipoCes), TipoValore::Testo))
        tipoCes = u"AB"_s;
    ScriviCampoXml(tipoCes, u"TipoCessionePrestazione"_s, 0, desc, 2, 0, true);

    ArticoloDocXml(pRiga);
    IvaRigaDocXml(pRiga);
    AltriDatiRigaDocXml(pRiga);
}

// Type, text and number always go to ScriviCampoXml; the date is written only when it is set and
// not empty, formatted as yyyy-mm-dd.
void ScaFat::AltroDatoXml(const QString &psTipo, const QString &psTesto, const QString &psNumero,
                          const Variant &pvData, const QString &psDesc, bool pbUtente,
                          bool pbNumeroUcase)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    ApriGruppoXml(u"AltriDatiGestionali"_s);
    ScriviCampoXml(psTipo, u"TipoDato"_s, 1, psDesc, 10, 0, pbUtente);
    ScriviCampoXml(psTesto, u"RiferimentoTesto"_s, 0, psDesc, 60, 0, pbUtente);
    ScriviCampoXml(psNumero, u"RiferimentoNumero"_s, 0, psDesc, 21, 0, pbNumeroUcase, true);
    if (!pvData.isNull() && !u.Vuoto(pvData, TipoValore::Data))
        ScriviCampoXml(u.FormattaValore(pvData, u"yyyy-mm-dd"_s), u"RiferimentoData"_s, 1, psDesc,
                       0, 0, true);
    ChiudiGruppoXml(u"AltriDatiGestionali"_s);
}
