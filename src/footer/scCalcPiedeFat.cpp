/*
 * Computes one document's footer: CalcPiedeFat clears every result and the per-run values, then
 * eseguiFasi runs the phases in a fixed order. Any VbError or std::exception thrown by a phase
 * becomes an entry of the error list instead of reaching the caller. Every run ends by clearing
 * the phase text and dropping the shared recordset, so each run opens its queries afresh. The
 * remaining code serves those phases: it guards the due-date stamp and discount-step arrays, keeps
 * tables across a run of documents, opens queries (reusing the owner's open ones during the
 * withholding pass) and adds amounts at once to a VAT line, its account and the account's slice.
 */
#include "footer/scCalcPiedeFat.h"

#include "common/iva.h"
#include "common/riepilogoIva.h"
#include "core/StatoProgramma.h"
#include "footer/logging.h"
#include "footer/scCalcPiedeFat_p.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/ListaErroriLimitata.h"

using namespace Qt::Literals::StringLiterals;

scCalcPiedeFat::scCalcPiedeFat() = default;

scCalcPiedeFat::~scCalcPiedeFat() = default;

void scCalcPiedeFat::CalcPiedeFat(int piAnno, qint32 plNumRif, bool pbCalcRitAcc,
                                  double pdPercRitAcc, const std::optional<QString> &pvAddBolli)
{
    try {
        // Resetting m_run first keeps one document's phase values, such as the open query keys or
        // the stamp parameters, out of the next run.
        m_run = ValoriRun{};
        // With no override given, the add-stamps text is later taken from the header.
        m_run.bBolliDaTesta = !pvAddBolli.has_value();
        AzzeraVarPiede();
        miAnno = qint16(piAnno);
        mlNumRif = plNumRif;
        eseguiFasi(pbCalcRitAcc, pdPercRitAcc, pvAddBolli);
    } catch (const VbError &e) {
        // A VbError keeps its own number; any other exception is entered as an invalid-call error
        // with its message.
        AccodaErrorePiede(qint32(e.number()), e.description());
    } catch (const std::exception &e) {
        AccodaErrorePiede(vb::ErrChiamataNonValida, QString::fromLocal8Bit(e.what()));
    }
    // The end of every run: the phase text is cleared and every query of the run is dropped.
    msFase.clear();
    mgRecordset.reset();
}

void scCalcPiedeFat::eseguiFasi(bool pbCalcRitAcc, double pdPercRitAcc,
                                const std::optional<QString> &pvAddBolli)
{
    // Only the header and line phases can end the run early; a missing stamp table does not stop
    // it.
    if (!leggiTestata())
        return;
    leggiBolli();
    if (!leggiDettagli(pbCalcRitAcc))
        return;
    leggiSpese(pbCalcRitAcc);
    // With VAT-inclusive prices the expenses' gross amounts must exist before the payment discount
    // and the VAT summary use them.
    if (uguale(m_run.sPrezziIvati, u"S"_s))
        CalcIvSpese(m_run.iNumDec);
    // With expenses still to be split the payment discount waits for the split.
    if (!ogIve.obEsiste(piede::ChiaveDaRipartire))
        CalcScontoPag(m_run.sPrezziIvati, m_run.iNumDec);
    CalcIvaPiede(m_run.sPrezziIvati, m_run.iNumDec);
    ripartisciIvaSpese();
    // pbCalcRitAcc true marks the withholding-base pass, which computes neither withholding nor
    // stamps.
    if (!pbCalcRitAcc)
        calcolaRitenuta(pdPercRitAcc);
    calcolaTotali();
    // Stamps are computed only after the totals, and only when the stamp phase left them active.
    if (!pbCalcRitAcc && m_run.bBolliAttivi)
        calcolaBolli(pvAddBolli);
    parteFinale();
}

void scCalcPiedeFat::AzzeraVarPiede()
{
    ogIve.Clear();
    odTotMerce = odTotEsente = odTotEsenteAppBol = odTotSpese = odTotFattura = Currency();
    odTotIva = odTotBolli = odAbbuono = odAcconto = odTotOmaggi = odTotOmaggiNoIva = Currency();
    obFattEsente = false;
    osErrori.clear();
    oiNumErrori = 0;
    m_vociErrore.clear();
    odTotPagare = odTotImponibile = odTotImpOmaggi = Currency();
    odTotImpRitAcc = odTotImpRitAccEff = odRitAcc = Currency();
    osGruppoBol.clear();
    osMastroBol.clear();
    osContoBol.clear();
    obApplScontoPag = false;
    odScontoPag = Currency();
    osScontoPag.clear();
    obOmaSIvaPres = obOmaTotPres = false;
    oiNumSconti = 0;
    // One element again; odTotMerceSco never returns element 0, since it reads steps from 1.
    mdTotMerceSco = {0.0};
    ogSpese.Svuota();
    ogSpesePerc.Svuota();
    // The pension fund, its account and the stamps of the due dates are reset as well: a run that
    // ends early must not hand the previous document's values to the callers.
    ouPercCassaPrev = ouTotCassaPrev = Currency();
    osCassaPrevGruppo.clear();
    osCassaPrevMastro.clear();
    osCassaPrevConto.clear();
    obCassaPrevNoImpon = false;
    odTotBolliScad = 0;
    obBolliEsenti = false;
    // Element 0 is never counted by oiSpeseScadNum; due date 1 is element 1.
    mdSpeseScad = {0.0, 0.0};
}

void scCalcPiedeFat::AccodaErrorePiede(qint32 plNumErr, const QString &psErrore)
{
    qCWarning(lcFooter) << "CalcPiedeFat" << miAnno << mlNumRif << msFase << plNumErr << psErrore;
    // oiNumErrori counts every error, but the text describes at most 30; m_vociErrore still
    // receives every entry.
    ListaErroriLimitata(osErrori, oiNumErrori)
        .accodaErrore(plNumErr, psErrore, u" CalcPiedeFat ("_s + msFase + u") "_s);
    m_vociErrore.append({plNumErr, psErrore});
}

double scCalcPiedeFat::odSpeseScad(qint16 piNumScad) const
{
    // Index 0 is accepted here, though oiSpeseScadNum never counts it.
    if (piNumScad < 0 || piNumScad >= mdSpeseScad.size())
        vb::raise(vb::ErrIndiceFuoriIntervallo, u"scCalcPiedeFat.odSpeseScad"_s);
    return mdSpeseScad.at(piNumScad);
}

void scCalcPiedeFat::odSpeseScad(qint16 piNumScad, double mdSpesaScad)
{
    if (piNumScad < 0 || piNumScad >= mdSpeseScad.size())
        vb::raise(vb::ErrIndiceFuoriIntervallo, u"scCalcPiedeFat.odSpeseScad"_s);
    mdSpeseScad[piNumScad] = mdSpesaScad;
}

qint16 scCalcPiedeFat::oiSpeseScadNum() const
{
    try {
        // Size minus one is the number of due dates stored from element 1: {0, 1.5, 1.5} gives 2,
        // while {0, 0} gives 1 and then 0 below, since its single stamp equals 0.
        const qsizetype limite = mdSpeseScad.size() - 1;
        if (limite <= 0)
            return 0;
        if (limite == 1 && ConfrontaValori(mdSpeseScad.at(1), 0, -8) == 0)
            return 0;
        return qint16(limite);
    } catch (const std::exception &) {
        // Asked while printing: a count that cannot be given is no stamp at all.
        return 0;
    }
}

double scCalcPiedeFat::odTotMerceSco(qint16 piIndSco) const
{
    // Outside 1 to oiNumSconti the answer is 0 with no error; only a step within that range but
    // past the array raises.
    if (piIndSco < 1 || piIndSco > oiNumSconti)
        return 0;
    if (piIndSco >= mdTotMerceSco.size())
        vb::raise(vb::ErrIndiceFuoriIntervallo, u"scCalcPiedeFat.odTotMerceSco"_s);
    return mdTotMerceSco.at(piIndSco);
}

void scCalcPiedeFat::ConservaTabelle(bool pbConserva)
{
    // A second true keeps what is already kept instead of starting over.
    if (!pbConserva)
        m_tabelle.reset();
    else if (!m_tabelle)
        m_tabelle = std::make_shared<TabelleConservate>();
}

TerminiConservati *scCalcPiedeFat::TerminiRun() const
{
    // The pointer lives only as long as m_tabelle, so it must not be kept past
    // ConservaTabelle(false).
    return m_tabelle ? &m_tabelle->termini : nullptr;
}

GestRecordset &scCalcPiedeFat::recordset()
{
    // Created on first use; CalcPiedeFat drops it at the end of each run.
    if (!mgRecordset)
        mgRecordset = std::make_shared<GestRecordset>();
    return *mgRecordset;
}

QString scCalcPiedeFat::apriQuery(const QString &sql)
{
    qCDebug(lcFooter) << sql;
    GestRecordset &rs = recordset();
    // Set only in the withholding pass: a statement the owner still has open is rewound and reused
    // rather than opened again.
    if (m_aperteProprietario) {
        // The same text of the same document, read moments ago with nothing of it written in
        // between: its rows again, from the first.
        if (const auto aperta = m_aperteProprietario->constFind(sql);
            aperta != m_aperteProprietario->cend() && rs.Aperto(*aperta)) {
            if (!rs.Vuoto(*aperta))
                rs.PrimoRecord(*aperta);
            return *aperta;
        }
    }
    // Otherwise a snapshot is opened on the company database, and its key is recorded by text; the
    // same text opened twice keeps only the latest key.
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoSnapshot);
    m_run.aperte.insert(sql, chiave);
    return chiave;
}

scCalcPiedeFat::ContoIva scCalcPiedeFat::preparaConto(scIva &iva, const QString &conto,
                                                      const QString &centroDiCosto,
                                                      const QString &competenza)
{
    scControP *cp = iva.ocCollControPte.Trova(conto);
    // A new account is given the account's first slice directly, without a lookup by key.
    if (!cp) {
        iva.AddControP(conto, centroDiCosto, competenza);
        cp = &iva.ogControp(conto);
        return {cp, &cp->ocCdcCompetenza.ElementoA(1)};
    }
    // An existing account is searched for the slice of this cost centre and competence, and the
    // slice is added when missing.
    const QString chiave = ChiaveRiepIva(centroDiCosto, competenza);
    scControPCDCComp *fetta = cp->ocCdcCompetenza.Trova(chiave);
    if (!fetta) {
        cp->AddCdcComp(centroDiCosto, competenza);
        fetta = &cp->ocCdcCompetenza.Elemento(chiave);
    }
    return {cp, fetta};
}

void scCalcPiedeFat::accumula(scIva &iva, const QString &conto, const QString &centroDiCosto,
                              const QString &competenza, ImportoRiep importo, Currency v)
{
    scControP &cp = iva.ogControp(conto);
    accumula(iva, {&cp, &cp.ogCdcComp(centroDiCosto, competenza)}, importo, v);
}

void scCalcPiedeFat::accumula(scIva &iva, const ContoIva &conto, ImportoRiep importo, Currency v)
{
    // The pointer-to-member adds v to the same amount at all three levels, keeping the line,
    // account and slice totals in step.
    iva.*importo += v;
    conto.conto->*importo += v;
    conto.fetta->*importo += v;
}
