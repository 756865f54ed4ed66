// Withholding tax, from a second run of the document on the rows subject to it, and the
// pension-fund pass over the expenses.

#include "common/iva.h"
#include "footer/scCalcPiedeFat.h"
#include "footer/scCalcPiedeFat_p.h"
#include "footer/scCalcPiedeFat_spese_p.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

void scCalcPiedeFat::calcolaRitenuta(double pdPercRitAcc)
{
    double dPercRitAcc = pdPercRitAcc;
    if (dPercRitAcc < 0) {
        dPercRitAcc = UtilGenerali::istanza().TestoInDoppio(
            mgRecordset->Valore(msKeyTesta, osTabTesta + u".PercRitAcc"_s), true);
    }
    msFase = u"Calcola ritenuta d'acconto"_s;
    if (ConfrontaValori(dPercRitAcc, 0, -8) == 1) {
        CalcRitAcc(dPercRitAcc, m_run.iNumDec);
    } else {
        odRitAcc = Currency();
        odTotImpRitAcc = Currency();
        odTotImpRitAccEff = Currency();
    }
    ouPercCassaPrev = Currency();
    ouTotCassaPrev = Currency();
    passaCassaPrev(dPercRitAcc);
}

void scCalcPiedeFat::CalcRitAcc(double pdPercRitAcc, qint16 piNumDec)
{
    scCalcPiedeFat interna;
    interna.osTabTesta = osTabTesta;
    interna.osTabDett = osTabDett;
    interna.osTabLiv = osTabLiv;
    interna.osTabSpese = osTabSpese;
    interna.obErrNoDett = obErrNoDett;
    interna.m_colonneLette = m_colonneLette; // the same tables: their columns are known already
    interna.m_tabelle = m_tabelle;           // and the same run
    // The same document's rows: the pass reads them through this run's queries.
    GestRecordset &rs = recordset();
    interna.mgRecordset = mgRecordset;
    interna.m_aperteProprietario = &m_run.aperte;
    // The pass may come in the middle of a walk over these rows (the pension-fund pass asks for
    // the base at each of its rows): each of them goes back where it was.
    struct Posto
    {
        QString chiave;
        long riga;
        bool fine;
    };
    QList<Posto> posti;
    for (const QString &chiave : std::as_const(m_run.aperte)) {
        if (rs.Aperto(chiave))
            posti.append({chiave, rs.Posizione(chiave), rs.FineRecord(chiave)});
    }
    interna.CalcPiedeFat(miAnno, mlNumRif, true, -1);
    for (const Posto &p : std::as_const(posti)) {
        if (p.riga >= 0) {
            rs.VaiAPosizione(p.chiave, p.riga);
        } else if (p.fine && !rs.FineRecord(p.chiave)) {
            rs.UltimoRecord(p.chiave);
            rs.Successivo(p.chiave);
        }
    }
    if (interna.oiNumErrori <= 0) {
        odTotImpRitAcc = interna.odTotEsente + interna.odTotImponibile;
        odTotImpRitAccEff = odTotImpRitAcc;
        // A composite code replaces the effective base with its share subject to withholding.
        const double ritenuta = CalcolaRitenuta(odTotImpRitAccEff, pdPercRitAcc, piNumDec);
        odRitAcc = UtilGenerali::istanza().Arrotonda(ritenuta, u"A"_s, 1, -piNumDec).toCurrency();
        return;
    }
    // The withholding keeps its previous values; its errors join this run's list, so that a
    // footer without its withholding is never taken for a computed one.
    for (const VoceErrore &voce : interna.m_vociErrore)
        AccodaErrorePiede(voce.numero, voce.testo);
    msgCom(interna.osErrori + u"Totali ritenuta d'acconto non aggiornati"_s, u"&Ok"_s, std::nullopt,
           std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 1, std::nullopt, false);
}

void scCalcPiedeFat::passaCassaPrev(double dPercRitAcc)
{
    // The same rows, in the same order, as the expense phase read: nothing of the document is
    // written in between, so its snapshot is walked again from the first row.
    if (m_run.sKeySpese.isEmpty())
        return;
    msKeySpese = m_run.sKeySpese;
    m_run.sKeySpese.clear();
    GestRecordset &rs = *mgRecordset;
    if (rs.Vuoto(msKeySpese)) {
        rs.Chiudi(msKeySpese);
        return;
    }
    rs.PrimoRecord(msKeySpese);
    bool bCassaPrevTrovata = false;
    const CampiSpesa campi(osTabSpese);
    for (; !rs.FineRecord(msKeySpese); rs.Successivo(msKeySpese)) {
        if (accumulaCassaPrev(campi, dPercRitAcc))
            bCassaPrevTrovata = true;
    }
    // The VAT takes in the pension fund; the payment discount is not computed again.
    if (bCassaPrevTrovata) {
        if (uguale(m_run.sPrezziIvati, u"S"_s))
            CalcIvSpese(m_run.iNumDec);
        CalcIvaPiede(m_run.sPrezziIvati, m_run.iNumDec);
    }
    rs.Chiudi(msKeySpese);
}

bool scCalcPiedeFat::accumulaCassaPrev(const CampiSpesa &campi, double dPercRitAcc)
{
    GestRecordset &rs = *mgRecordset;
    const QString &k = msKeySpese;
    if (!uguale(rs.Valore(k, campi.cassaPrev).toText(), u"S"_s))
        return false;
    const QString conto = rs.Valore(k, campi.speseGruppo).toText()
                          + rs.Valore(k, campi.speseMastro).toText()
                          + rs.Valore(k, campi.speseConto).toText();
    const QString rifStampa = rs.Valore(k, campi.rifStampa).toText();
    const IvaSpesa datiIva = leggiIvaSpesa(campi);
    const Currency massimo = arrotondaSpesa(rs.Valore(k, campi.importoMax, TipoValore::Doppio));
    const Currency minimo = arrotondaSpesa(rs.Valore(k, campi.importoMin, TipoValore::Doppio));

    // Without a withholding rate the base has not been computed yet; it is, for each row.
    if (ConfrontaValori(dPercRitAcc, 0, -8) != 1)
        CalcRitAcc(dPercRitAcc, m_run.iNumDec);

    const Currency zero;
    Currency importo;
    if (uguale(rs.Valore(k, campi.tipoAddebito).toText(), u"I"_s) && !obCassaPrevNoImpon) {
        if (spesaFissaApplicabile(minimo, massimo))
            importo = arrotondaSpesa(rs.Valore(k, campi.importo, TipoValore::Doppio));
        ouPercCassaPrev = rs.Valore(k, campi.percentualeSpesa, TipoValore::Valuta).toCurrency();
    } else {
        ouPercCassaPrev = rs.Valore(k, campi.percentuale, TipoValore::Valuta).toCurrency();
        importo = arrotondaSpesa(odTotImpRitAcc.toDouble()
                                 * rs.Valore(k, campi.percentuale, TipoValore::Doppio).toDouble()
                                 / 100.0);
        if (massimo > zero && importo > massimo)
            importo = massimo;
        if (minimo > zero && importo < minimo)
            importo = minimo;
        ogSpesePerc.ScriviValuta(
            QString::number(rs.Valore(k, campi.riga, TipoValore::Lungo).toLong()), true,
            obCassaPrevNoImpon ? zero : importo);
    }
    ouTotCassaPrev += importo;
    osCassaPrevGruppo = rs.Valore(k, campi.gruppo).toText();
    osCassaPrevMastro = rs.Valore(k, campi.mastro).toText();
    osCassaPrevConto = rs.Valore(k, campi.conto).toText();

    // A pension fund taken off the amount to pay is no part of the invoice's amounts.
    if (!obCassaPrevNoImpon) {
        scIva &iva = prenotaSpesa(datiIva, conto);
        accumula(iva, conto, QString(), QString(), &ImportiRiepIva::odSValSpese, importo);
        aggiungiSpesaStampa(rifStampa, importo);
    }
    return true;
}
