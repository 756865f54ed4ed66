// Expenses of the document: percentage, weight and fixed expenses into the VAT summary and the
// expense stores; the "T" rows that set the stamp on bills.

#include "common/iva.h"
#include "common/sconti.h"
#include "footer/scCalcPiedeFat.h"
#include "footer/scCalcPiedeFat_p.h"
#include "footer/scCalcPiedeFat_spese_p.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;
using piede::valuta;

void scCalcPiedeFat::leggiSpese(bool pbCalcRitAcc)
{
    msFase = u"Lettura Spese"_s;
    m_run.bolloSpesa.bBolliDaSpesa = false;
    if (UtilGenerali::istanza().Vuoto(osTabSpese, TipoValore::Testo))
        return;
    PrepSqlSpesePiede(m_run.sSql);
    msKeySpese = apriQuery(m_run.sSql);
    GestRecordset &rs = *mgRecordset;
    const CampiSpesa campi(osTabSpese);
    for (; !rs.FineRecord(msKeySpese); rs.Successivo(msKeySpese))
        accumulaSpesa(campi, pbCalcRitAcc);
    // Kept for the pension-fund pass; the run's end drops it with every other query.
    m_run.sKeySpese = msKeySpese;
}

void scCalcPiedeFat::accumulaSpesa(const CampiSpesa &campi, bool pbCalcRitAcc)
{
    GestRecordset &rs = *mgRecordset;
    const QString &k = msKeySpese;
    // The pension fund has a pass of its own, after the withholding base is known.
    const bool cassaPrev = uguale(rs.Valore(k, campi.cassaPrev).toText(), u"S"_s);
    if (cassaPrev && !pbCalcRitAcc)
        m_run.bCassaPrevDaPassare = true;
    if (!(uguale(rs.Valore(k, campi.soggRitAcc).toText(), u"S"_s) || !pbCalcRitAcc) || cassaPrev)
        return;
    if (uguale(rs.Valore(k, campi.tipoAddebitoRiga).toText(), u"T"_s)) {
        if (uguale(m_run.sTipoEffetto, u"3"_s))
            leggiBolloSpesa(campi);
        return;
    }

    const QString conto = rs.Valore(k, campi.speseGruppo).toText()
                          + rs.Valore(k, campi.speseMastro).toText()
                          + rs.Valore(k, campi.speseConto).toText();
    const IvaSpesa datiIva = leggiIvaSpesa(campi);
    const QString tipo = rs.Valore(k, campi.tipoAddebito).toText();
    const Currency massimo = arrotondaSpesa(rs.Valore(k, campi.importoMax));
    const Currency minimo = arrotondaSpesa(rs.Valore(k, campi.importoMin));
    const Currency zero;
    Currency importo;
    if (uguale(tipo, u"P"_s) || uguale(tipo, u"S"_s)) {
        if (uguale(tipo, u"P"_s)) {
            const Currency perc = rs.Valore(k, campi.percentuale, TipoValore::Valuta).toCurrency();
            importo = arrotondaSpesa((m_run.dTotMerceImpon * perc).toDouble() / 100.0);
        } else {
            const double peso =
                rs.Valore(msKeyTesta, osTabTesta + u".Peso"_s, TipoValore::Doppio).toDouble();
            importo = arrotondaSpesa(
                peso * rs.Valore(k, campi.importo, TipoValore::Valuta).toCurrency().toDouble());
        }
        // A minimum above the maximum wins: it is applied last.
        if (massimo > zero && importo > massimo)
            importo = massimo;
        if (minimo > zero && importo < minimo)
            importo = minimo;
        ogSpesePerc.ScriviValuta(
            QString::number(rs.Valore(k, campi.riga, TipoValore::Lungo).toLong()), true, importo);
    } else if (spesaFissaApplicabile(minimo, massimo)) {
        importo = arrotondaSpesa(rs.Valore(k, campi.importo));
    }

    scIva &iva = prenotaSpesa(datiIva, conto);
    const bool perSconto =
        uguale(rs.Valore(k, campi.soggScontoPagam).toText(), u"S"_s) && odScontoPag != Currency();
    if (perSconto && mbScoPagSuDett)
        importo = valuta(ImportoScontato(importo, odScontoPag.toDouble(), m_run.iNumDec, true));
    accumula(iva, conto, QString(), QString(),
             perSconto && !mbScoPagSuDett ? &ImportiRiepIva::odSValSpesePerSco
                                          : &ImportiRiepIva::odSValSpese,
             importo);
    aggiungiSpesaStampa(rs.Valore(k, campi.rifStampa).toText(), importo);
}

void scCalcPiedeFat::leggiBolloSpesa(const CampiSpesa &campi)
{
    const GestRecordset &rs = *mgRecordset;
    const QString &k = msKeySpese;
    ValoriRun::BolloSpesa &b = m_run.bolloSpesa;
    m_run.bBolliAttivi = true;
    b.bBolliDaSpesa = true;
    b.sIvaBollo = rs.Valore(k, campi.iva).toText();
    osGruppoBol = rs.Valore(k, campi.speseGruppo).toText();
    osMastroBol = rs.Valore(k, campi.speseMastro).toText();
    osContoBol = rs.Valore(k, campi.speseConto).toText();
    b.sContoBollo = osGruppoBol + osMastroBol + osContoBol;
    b.dPercBollo = rs.Valore(k, campi.percentuale, TipoValore::Valuta).toCurrency();
    b.dArrotBollo = rs.Valore(k, campi.importoLire, TipoValore::Valuta).toCurrency();
    // On a stamp row the master record's discount flag holds the stamp's rounding mode, "N"
    // standing for mode "5".
    b.sModoArrotBollo = rs.Valore(k, campi.soggScontoPagam).toText();
    if (uguale(b.sModoArrotBollo, u"N"_s))
        b.sModoArrotBollo = u"5"_s;
    b.dMinBollo = rs.Valore(k, campi.importoMinSpesa, TipoValore::Doppio).toDouble();
    b.dMaxBollo = rs.Valore(k, campi.importoMaxSpesa, TipoValore::Doppio).toDouble();
}

scCalcPiedeFat::IvaSpesa scCalcPiedeFat::leggiIvaSpesa(const CampiSpesa &campi) const
{
    const GestRecordset &rs = *mgRecordset;
    const QString &k = msKeySpese;
    IvaSpesa d;
    d.applBolloEse = rs.Valore(k, campi.applBolloEse).toText();
    if (uguale(rs.Valore(k, campi.addebitoIva).toText(), u"R"_s)) {
        d.chiave = piede::ChiaveDaRipartire;
        d.descrizione = d.descrLunga = u"Da ripartire"_s;
        return d;
    }
    d.chiave = rs.Valore(k, campi.iva).toText();
    d.aliquota = rs.Valore(k, campi.aliquota, TipoValore::Valuta).toCurrency();
    d.descrizione = rs.Valore(k, campi.descrizioneBreve).toText();
    d.descrLunga = rs.Valore(k, campi.descrizione).toText();
    d.descrMemo = rs.Valore(k, campi.descrMemo).toText();
    d.tipoIva = rs.Valore(k, campi.tipoIva).toText();
    d.esente = piede::tipoEsente(d.tipoIva);
    return d;
}

scIva &scCalcPiedeFat::prenotaSpesa(const IvaSpesa &datiIva, const QString &conto)
{
    // A VAT line already in the summary keeps its own data.
    const QString &chiave = datiIva.chiave;
    if (!ogIve.obEsiste(chiave)) {
        ogIve.AddIva(chiave);
        scIva &nuova = ogIve.ogIva(chiave);
        nuova.osDescrizione = datiIva.descrizione;
        nuova.osDescrLunga = datiIva.descrLunga;
        nuova.osDescrMemo = datiIva.descrMemo;
        nuova.osTipoIva = datiIva.tipoIva;
        nuova.odAliquota = datiIva.aliquota;
        nuova.obIvaEsente = datiIva.esente;
        nuova.osApplBolloEse = datiIva.applBolloEse;
    }
    scIva &iva = ogIve.ogIva(chiave);
    preparaConto(iva, conto, QString(), QString());
    return iva;
}

Currency scCalcPiedeFat::arrotondaSpesa(const Variant &valore) const
{
    return UtilGenerali::istanza().Arrotonda(valore, u"A"_s, 1, -m_run.iNumDec).toCurrency();
}

bool scCalcPiedeFat::spesaFissaApplicabile(Currency minimo, Currency massimo) const
{
    // A minimum alone charges the expense up to it, a maximum alone from it upwards, both
    // together between them; the limits themselves included.
    const Currency zero;
    const Currency &base = m_run.dTotMerceImpon;
    if (massimo > zero && minimo > zero)
        return ConfrontaValori(base, minimo, -8) != -1 && ConfrontaValori(base, massimo, -8) != 1;
    if (minimo > zero)
        return ConfrontaValori(base, minimo, -8) != 1;
    if (massimo > zero)
        return ConfrontaValori(base, massimo, -8) != -1;
    return true;
}

void scCalcPiedeFat::aggiungiSpesaStampa(const QString &rifStampa, Currency importo)
{
    if (!ogSpese.Esiste(rifStampa))
        ogSpese.ScriviValuta(rifStampa, true, Currency());
    ogSpese.ScriviValuta(rifStampa, true, ogSpese.LeggiValuta(rifStampa, true) + importo);
    odTotSpese += importo;
}
