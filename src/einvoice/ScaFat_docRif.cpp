#include "common/iva.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

void ScaFat::RiferimentiDocXml()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    const QString &det = msRsDettaglio;
    const auto riga = [&](const QString &campo) { return rs.Valore(det, campo); };
    // Links each reference kind to its collection and to the XML element it is written under; the
    // table fixes both the gathering and the writing order.
    struct TipoRif
    {
        QString tipo;
        CollDatiRif *coll;
        QString elemento;
    };
    const TipoRif tipi[] = {{u"OrdAcq"_s, &mcOrdAcq, u"DatiOrdineAcquisto"_s},
                            {u"Contr"_s, &mcContr, u"DatiContratto"_s},
                            {u"Conv"_s, &mcConv, u"DatiConvenzione"_s},
                            {u"Ricez"_s, &mcRicez, u"DatiRicezione"_s},
                            {u"FatCol"_s, &mcFatCol, u"DatiFattureCollegate"_s}};

    // -9999 marks that no rate has been found yet; the loop and the fallback below both test for
    // it.
    muAliquotaDescr = Currency(-9999);
    msNaturaDescr.clear();
    for (const TipoRif &t : tipi)
        t.coll->clear();
    mcDdt.clear();

    for (const TipoRif &t : tipi)
        AggDatiRif(msRsSelezione, u"FatTestFe"_s, t.tipo, *t.coll, 0);
    bool ddtNoOrig = false;
    AggDatiDdt(msRsSelezione, mcDdt, 0, ddtNoOrig, true);

    // The pass numbers the rows as the line loop will write them.
    qint32 linea = 0;
    ddtNoOrig = false;
    std::optional<qint32> rigDetLivello;
    for (rs.PrimoRecord(det); !rs.FineRecord(det); rs.Successivo(det)) {
        bool conRiferimenti = true;
        const QString tipoRiga = riga(u"FatDett.TipoRiga"_s).toText();
        // Article and M rows count one line. When levels are printed and the row belongs to one, a
        // new RigDet adds an extra line unless the flag is "S". Under "S" a repeated RigDet undoes
        // its count and drops its references. For example, under "S" two rows with the same RigDet
        // count 1 line.
        if (uguale(tipoRiga, u"A"_s) || uguale(tipoRiga, u"M"_s)) {
            ++linea;
            if (!uguale(msFENoStampaLivelli, u"N"_s)
                && !rs.ValoreGrezzo(det, u"FatLiv.Livello1"_s).isNull()) {
                const qint32 rigDet = riga(u"FatDett.RigDet"_s).toLong();
                if (rigDetLivello != rigDet) {
                    rigDetLivello = rigDet;
                    if (!uguale(msFENoStampaLivelli, u"S"_s))
                        ++linea;
                } else if (uguale(msFENoStampaLivelli, u"S"_s)) {
                    --linea;
                    conRiferimenti = false;
                }
            }
        } else if (uguale(tipoRiga, u"D"_s)) {
            // A description row counts only when RigaDescInXml says it is written and XML output
            // is on.
            bool altroXArt = false;
            if (RigaDescInXml(altroXArt) && !mbNoXml)
                ++linea;
        }

        if (conRiferimenti) {
            for (const TipoRif &t : tipi)
                AggDatiRif(det, u"FatDetFE"_s, t.tipo, *t.coll, linea);
            AggDatiDdt(det, mcDdt, linea, ddtNoOrig, false);
            // From the first line on, the header branch of AggDatiDdt also runs for the row.
            if (linea > 0) {
                AggDatiDdt(det, mcDdt, linea, ddtNoOrig, true);
            } else {
                // Before the first line the row's own transport document is the document's:
                // the header's branch of AggDatiDdt would read header columns the line query
                // does not have.
                const QString numero = riga(u"FatDetFE.FEDdtNumero"_s).toText();
                if (!u.Vuoto(Variant(numero), TipoValore::Testo))
                    AddCollDdt(numero, u.TestoInData(riga(u"FatDetFE.FEDdtData"_s)), mcDdt, 0);
            }
        }

        // A row without a VAT code (a description row) gives no rate: its 0 without a nature
        // would have the descriptive lines rejected.
        if (muAliquotaDescr == Currency(-9999)
            && !rs.ValoreGrezzo(det, u"Tabiva.Aliquota"_s).isNull()) {
            const Variant aliquota = riga(u"Tabiva.Aliquota"_s);
            muAliquotaDescr = aliquota.toCurrency();
            msNaturaDescr = ConfrontaValori(aliquota, Variant(0), -8) == 0
                                ? riga(u"Tabiva.FENatura"_s).toText()
                                : QString();
        }
    }
    // Without line rows the descriptive and information lines take the first VAT code of the
    // summary, so that no placeholder rate reaches the document.
    if (muAliquotaDescr == Currency(-9999)) {
        muAliquotaDescr = Currency();
        const auto &voci = mgCalcPiede().ogIve.ocCollIva;
        if (voci.Conteggio() > 0) {
            const scIva &prima = voci.ElementoA(1);
            muAliquotaDescr = prima.odAliquota;
            if (ConfrontaValori(Variant(prima.odAliquota), Variant(0), -8) == 0) {
                QString rifNorma, codAsso;
                DecTabiva(prima.osIva, msNaturaDescr, rifNorma, codAsso);
            }
        }
    }

    // A credit note with an original document number but no collected linked invoices takes the
    // linked invoice from the header.
    if (mcFatCol.isEmpty() && uguale(msNotaVar, u"S"_s)
        && valoreSelezione(u"NumDocOrig"_s).toLong() > 0)
        AggDatiNotaVar(msRsSelezione, u"FatTest"_s, mcFatCol);

    for (const TipoRif &t : tipi)
        ScriviDatiRif(*t.coll, t.tipo, t.elemento);

    const Variant fase = rs.Valore(msRsSelezione, u"FatTestFe.FEFaseRiferim"_s);
    // DatiSAL is written only for a phase number above zero.
    if (fase.toLong() > 0) {
        ApriGruppoXml(u"DatiSAL"_s);
        ScriviCampoXml(u.FormattaValore(fase, u"0"_s), u"RiferimentoFase"_s, 1, QString(), 3, 1,
                       true);
        ChiudiGruppoXml(u"DatiSAL"_s);
    }
    ScriviDatiDdt(mcDdt, ddtNoOrig);
    // mcAltroXArt is cleared before the main invoice is written.
    mcAltroXArt.clear();
    if (oiVersione == 0)
        ScriviCampoXml(rs.Valore(msRsSelezione, u"FatTestFe.FENormaDiRiferimento"_s).toText(),
                       u"NormaDiRiferimento"_s, 0, QString(), 100, 0, true);
    FatturaPrincipale();
    // This closes the DatiGenerali group that DatiGeneraliDocXml opened.
    ChiudiGruppoXml(u"DatiGenerali"_s);
}
