// Exempt document and the split of the expenses whose VAT follows the goods: the placeholder
// VAT line of those expenses is spread over the real VAT lines by their share of the taxable
// total, down to the accounts, and then removed.

#include "common/iva.h"
#include "footer/scCalcPiedeFat.h"
#include "footer/scCalcPiedeFat_p.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;
using piede::valuta;

namespace {

/// Adds v to one amount of an account and of its slice without cost centre and competence.
void aggiungiAlConto(scIva &iva, const QString &conto, ImportoRiep importo, Currency v)
{
    scControP &cp = iva.ogControp(conto);
    cp.*importo += v;
    cp.ogCdcComp(QString(), QString()).*importo += v;
}

bool lineaDaRipartire(const scIva &iva)
{
    return uguale(iva.osIva, piede::ChiaveDaRipartire);
}

} // namespace

void scCalcPiedeFat::ripartisciIvaSpese()
{
    msFase = u"Ripartizione IVA spese"_s;
    obFattEsente = true;
    QString primaIva;
    Currency totaleBase;
    for (const scIva &iva : ogIve.ocCollIva) {
        if (lineaDaRipartire(iva))
            continue;
        if (!iva.obIvaEsente)
            obFattEsente = false;
        if (primaIva.isEmpty())
            primaIva = iva.osIva;
        totaleBase += iva.odImpon;
    }
    if (!ogIve.obEsiste(piede::ChiaveDaRipartire))
        return;

    scIva &spese = ogIve.ogIva(piede::ChiaveDaRipartire);
    if (obFattEsente) {
        // A summary with nothing but the expenses to split has no first line: the look-up of
        // the empty key ends the run with its error.
        ripartisciSuPrima(spese, primaIva);
    } else {
        calcolaIncidenze(totaleBase);
        ripartisciQuote(spese);
    }
    ogIve.ocCollIva.Rimuovi(piede::ChiaveDaRipartire);
    CalcScontoPag(m_run.sPrezziIvati, m_run.iNumDec);
    CalcIvaPiede(m_run.sPrezziIvati, m_run.iNumDec);
}

void scCalcPiedeFat::ripartisciSuPrima(scIva &daRipartire, const QString &psPrimaIva)
{
    // Every line is exempt: the first takes everything, and its exempt taxable amount is built
    // from the net expenses, so they move there whatever the prices hold, with the accounts.
    scIva &prima = ogIve.ogIva(psPrimaIva);
    const bool ivati = uguale(m_run.sPrezziIvati, u"S"_s);
    prima.odSVal += daRipartire.odSVal;
    prima.odSValPerSco += daRipartire.odSValPerSco;
    const Currency spese = arrotondaSpesa(daRipartire.odSValSpese);
    const Currency spesePerSco = arrotondaSpesa(daRipartire.odSValSpesePerSco);
    prima.odSValSpese += spese;
    prima.odSValSpesePerSco += spesePerSco;
    prima.odSpeseRipart += spese + spesePerSco;
    if (ivati) {
        prima.odSValIvSpese += arrotondaSpesa(daRipartire.odSValIvSpese);
        prima.odSValIvSpesePerSco += arrotondaSpesa(daRipartire.odSValIvSpesePerSco);
    }
    for (const scControP &cp : daRipartire.ocCollControPte) {
        const QString &k = cp.osConto;
        preparaConto(prima, k, QString(), QString());
        aggiungiAlConto(prima, k, &ImportiRiepIva::odSVal, cp.odSVal);
        aggiungiAlConto(prima, k, &ImportiRiepIva::odSValPerSco, cp.odSValPerSco);
        aggiungiAlConto(prima, k, &ImportiRiepIva::odSValSpese, arrotondaSpesa(cp.odSValSpese));
        aggiungiAlConto(prima, k, &ImportiRiepIva::odSValSpesePerSco,
                        arrotondaSpesa(cp.odSValSpesePerSco));
        if (ivati) {
            aggiungiAlConto(prima, k, &ImportiRiepIva::odSValIvSpese,
                            arrotondaSpesa(cp.odSValIvSpese));
            aggiungiAlConto(prima, k, &ImportiRiepIva::odSValIvSpesePerSco,
                            arrotondaSpesa(cp.odSValIvSpesePerSco));
        }
    }
}

void scCalcPiedeFat::calcolaIncidenze(Currency totaleBase)
{
    // Exempt lines count in the base but take no share: what they leave of 100 goes to the last
    // taxable line. Incidences that reach 100 or more by rounding are left as they are.
    const UtilGenerali &util = UtilGenerali::istanza();
    Currency totale;
    Currency precedente;
    QString ultima;
    for (scIva &iva : ogIve.ocCollIva) {
        if (lineaDaRipartire(iva) || iva.obIvaEsente)
            continue;
        iva.odIncid =
            util.Arrotonda(util.Quoziente(iva.odImpon * qint64(100), totaleBase), u"A"_s, 1, -3)
                .toCurrency();
        precedente = totale;
        totale += iva.odIncid;
        ultima = iva.osIva;
    }
    if (Currency(100) - totale >= Currency::fromRaw(1))
        ogIve.odIncid(ultima, Currency(100) - precedente);
}

void scCalcPiedeFat::ripartisciQuote(scIva &daRipartire)
{
    // Each share is rounded by itself; nothing settles the cents the rounded shares miss or
    // exceed of the split amount.
    const bool ivati = uguale(m_run.sPrezziIvati, u"S"_s);
    // With VAT-inclusive prices the net shares are kept only when the pension-fund pass will
    // rebuild the VAT-inclusive amounts from the net ones; otherwise the net expenses stay
    // those of the expense rows, as the e-invoice summary states them as accessory expenses.
    const bool netti = !ivati || m_run.bCassaPrevDaPassare;
    const qint16 dec = m_run.iNumDec;
    for (scIva &t : ogIve.ocCollIva) {
        if (lineaDaRipartire(t) || !(t.odIncid > Currency()))
            continue;
        const auto quota = [&](Currency x) {
            return arrotondaSpesa((x * t.odIncid).toDouble() / 100.0);
        };
        const auto conIva = [&](Currency q) {
            return q + valuta(CalcolaIva(q, t.odAliquota, dec));
        };
        t.odSVal += quota(daRipartire.odSVal);
        t.odSValPerSco += quota(daRipartire.odSValPerSco);
        const Currency spese = quota(ivati ? daRipartire.odSValIvSpese : daRipartire.odSValSpese);
        const Currency spesePerSco =
            quota(ivati ? daRipartire.odSValIvSpesePerSco : daRipartire.odSValSpesePerSco);
        if (netti) {
            t.odSValSpese += spese;
            t.odSValSpesePerSco += spesePerSco;
        }
        t.odSpeseRipart += spese + spesePerSco;
        if (ivati) {
            t.odSValIvSpese += conIva(spese);
            t.odSValIvSpesePerSco += conIva(spesePerSco);
        }
        for (const scControP &cp : daRipartire.ocCollControPte) {
            const QString &k = cp.osConto;
            preparaConto(t, k, QString(), QString());
            aggiungiAlConto(t, k, &ImportiRiepIva::odSVal, quota(cp.odSVal));
            aggiungiAlConto(t, k, &ImportiRiepIva::odSValPerSco, quota(cp.odSValPerSco));
            const Currency q = quota(ivati ? cp.odSValIvSpese : cp.odSValSpese);
            const Currency qPerSco = quota(ivati ? cp.odSValIvSpesePerSco : cp.odSValSpesePerSco);
            if (netti) {
                aggiungiAlConto(t, k, &ImportiRiepIva::odSValSpese, q);
                aggiungiAlConto(t, k, &ImportiRiepIva::odSValSpesePerSco, qPerSco);
            }
            if (ivati) {
                aggiungiAlConto(t, k, &ImportiRiepIva::odSValIvSpese, conIva(q));
                aggiungiAlConto(t, k, &ImportiRiepIva::odSValIvSpesePerSco, conIva(qPerSco));
            }
        }
    }
}
