/*
 * Decides whether an invoice's VAT is charged under VAT for cash, and gives the note printed for
 * it. StaIvaPerCassa first answers "N" for a self-invoice, a forced setting, a zero VAT total,
 * suspended VAT or the company switch set to "N". Otherwise it gathers the inputs for
 * LeggiIvaPerCassa: the activity of the sales register, the settlement type and period from the
 * VAT summary, the reason's flags from flagCausale, and a reference date. LegendaIvaPerCassa
 * returns the printed note only for the flag "S".
 */
#include "common/decodificaDati.h"
#include "common/iva.h"
#include "common/ivaPerCassa.h"
#include "common/riepilogoIva.h"
#include "core/ValoriMenu.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_base/MotoreFattureBase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/ListaValori.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The flags of an invoice's reason that decide VAT for cash.
struct FlagCausale
{
    // Each field holds the flag's text as stored, compared later against "S".
    QString trasportatori, intraCee, revCharge, importNoCee, importAutRsm, fattDett, regimeMargine,
        notaVar;
};

/// The flags of the invoice's reason: from the header query, or, when the document type names
/// no reason, of the company's default reason for its kind, through the decode library.
FlagCausale flagCausale(const GestRecordset &rs, const QString &testata, bool ivaSosp)
{
    auto testa = [&](const QString &campo) { return rs.Valore(testata, campo).toText(); };
    // Suspended VAT reads the suspended-VAT reason column, so both the reason and its fallback
    // follow the same choice.
    const QString causale =
        testa(ivaSosp ? u"FattDocumenti.CausaleSosp"_s : u"FattDocumenti.Causale"_s);
    if (!causale.isEmpty())
        return {testa(u"Causali.Trasportatori"_s), testa(u"Causali.IntraCee"_s),
                testa(u"Causali.RevCharge"_s),     testa(u"Causali.ImportNoCee"_s),
                testa(u"Causali.ImportAutRsm"_s),  testa(u"Causali.FattDett"_s),
                testa(u"Causali.RegimeMargine"_s), testa(u"Causali.NotaVar"_s)};

    // The sign "+" marks an invoice; any other sign takes the credit-note default reason.
    const bool fattura = testa(u"fattdocumenti.segno"_s) == u"+"_s;
    const QString nome = ivaSosp ? (fattura ? u"CauCon.CausFattSosp"_s : u"CauCon.CausNCSosp"_s)
                                 : (fattura ? u"CauCon.CausFatt"_s : u"CauCon.CausNC"_s);
    Variant codice = LeggiValoreMenu(nome);
    Variant descrizione;
    Variant campi = creaLista({u"Trasportatori"_s, u"IntraCee"_s, u"RevCharge"_s, u"ImportNoCee"_s,
                               u"ImportAutRsm"_s, u"FattDett"_s, u"RegimeMargine"_s, u"NotaVar"_s});
    // The field names go in through campi and are read back by position, so the order of flag(0)
    // to flag(7) must match the order of this list.
    DecodificaCodiceDati(u"Causale"_s, codice, descrizione, std::nullopt, 0, 8, QString(), 0,
                         &campi, QString());
    auto flag = [&](qsizetype i) { return elementoLista(campi, i).toText(); };
    return {flag(0), flag(1), flag(2), flag(3), flag(4), flag(5), flag(6), flag(7)};
}

} // namespace

QString MotoreFattureBase::StaIvaPerCassa(bool pbSplitPayment)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };

    if (mbAutofattura)
        return u"N"_s;
    const QString cassaAttiva = valoreMenu(u"CoGe.IvaCassaAttiva"_s).toText();
    const Currency totIva = mgCalcPiede().odTotIva;
    const bool ivaSosp = uguale(valoreSelezione(u"IvaSosp"_s).toText(), u"S"_s);
    // The forced setting 2 and the zero-total, suspended and switched-off cases answer "N" before
    // setting 1 is looked at, so none of them can end in "S".
    if (oiStaIvaPerCassa == 2 || ConfrontaValori(Variant(totIva), Variant(0), -8) == 0 || ivaSosp
        || uguale(cassaAttiva, u"N"_s))
        return u"N"_s;
    if (oiStaIvaPerCassa == 1)
        return u"S"_s;

    qint16 meseIva = qint16(valoreSelezione(u"PeriodoIva"_s).toLong());
    qint16 annoIva = qint16(valoreSelezione(u"AnnoIva"_s).toLong());
    const vb::Date dataLetta = valoreSelezione(u"DataDoc"_s).toDate();
    // An undated invoice takes the print date, so every later year and month comes from the date
    // it will be printed with.
    const vb::Date dataDoc =
        u.Vuoto(Variant(dataLetta), TipoValore::Data) ? otDataStampa : dataLetta;
    // The register and settlement year of the reference date: an unnumbered invoice's
    // pre-print then answers as its final print will.
    const qint16 annoRif = qint16(dataDoc.date().year());

    // The activity of the invoice's VAT register, then the company's VAT-for-cash period.
    const QString chiave = rs.Apri(
        gestoreDb(), chiaveDbAzienda(), QString(),
        u"select LibriIva.* "_s + u" from LibriIva"_s + u" where"_s + u" Anno = "_s
            + u.ValoreSql(Variant(annoRif), TipoValore::Intero) + u" and TipoReg = "_s
            + u.ValoreSql(Variant(u"V"_s), TipoValore::Testo) + u" and Pref = "_s
            + u.ValoreSql(Variant(valoreSelezione(u"PreDoc"_s).toText()), TipoValore::Testo),
        false, GestRecordset::TipoSnapshot);
    const QString attivita =
        rs.Vuoto(chiave) ? QString() : rs.Valore(chiave, u"Attivita"_s).toText();
    rs.Chiudi(chiave);
    QList<Variant> riep = {u"TipoLiq"_s, u"IvaPerCassaDa"_s, u"IvaPerCassaA"_s};
    // These defaults stand when LeggiIvaRiep finds no summary for the year and activity.
    QString tipoLiq = u"M"_s, periodoDa = u"01/01/100"_s, periodoA = u"01/01/100"_s;
    if (LeggiIvaRiep(riep, annoRif, attivita, false).toBool()) {
        tipoLiq = riep[0].toText();
        periodoDa = riep[1].toText();
        periodoA = riep[2].toText();
    }

    const FlagCausale f = flagCausale(rs, msRsTestata, ivaSosp);
    if (uguale(f.trasportatori, u"S"_s) && meseIva == 0) {
        const int m = dataDoc.date().month();
        const int a = dataDoc.date().year();
        // A carrier's invoice with no VAT period falls in the following period. Monthly, December
        // gives month 13, which becomes January of the next year. Quarterly, May gives
        // ((4/3)+1)*3+1 = 7, which is July; November gives 13, which is January of the next year.
        meseIva = qint16(uguale(tipoLiq, u"M"_s) ? m + 1 : ((m - 1) / 3 + 1) * 3 + 1);
        annoIva = qint16(meseIva <= 12 ? a : a + 1);
        if (meseIva > 12)
            meseIva -= 12;
    }
    // When the company switch is "S", its own VAT-for-cash period replaces the one from the
    // summary.
    if (uguale(cassaAttiva, u"S"_s)) {
        periodoDa = valoreMenu(u"CoGe.IvaPerCassaDa"_s).toText();
        periodoA = valoreMenu(u"CoGe.IvaPerCassaA"_s).toText();
    }
    // The first day of the VAT period is used when both month and year are known; otherwise the
    // document date is used.
    const vb::Date dataRif =
        meseIva != 0 && annoIva != 0 ? vb::Date::fromQDate(QDate(annoIva, meseIva, 1)) : dataDoc;

    const bool notaVar = uguale(f.notaVar, u"S"_s);
    // Only a credit note passes the customer's account as group-mastro-conto, together with the
    // original document's fields; an invoice passes empty values instead.
    const QString conto = notaVar ? valoreSelezione(u"GruppoCli"_s).toText() + u"-"_s
                                        + valoreSelezione(u"MastroCli"_s).toText() + u"-"_s
                                        + valoreSelezione(u"ContoCli"_s).toText()
                                  : QString();
    return LeggiIvaPerCassa(testa(u"PianoConti.IvaCassaDisabil"_s), testa(u"PianoConti.PartIva"_s),
                            f.intraCee, f.revCharge, f.importNoCee, f.importAutRsm, f.fattDett,
                            f.regimeMargine, dataRif, periodoDa, periodoA, notaVar, pbSplitPayment,
                            conto, notaVar ? valoreSelezione(u"PreDocOrig"_s).toText() : QString(),
                            notaVar ? valoreSelezione(u"NumDocOrig"_s).toText() : QString(),
                            notaVar ? valoreSelezione(u"DataDocOrig"_s).toDate() : vb::Date(),
                            notaVar ? testa(u"PianoConti.DataProcConcDa"_s) : QString(),
                            notaVar ? testa(u"PianoConti.DataProcConcA"_s) : QString(), 0, 0);
}

QString MotoreFattureBase::LegendaIvaPerCassa(const QString &psFlag)
{
    if (!uguale(psFlag, u"S"_s))
        return QString();
    // The marker serves as the default value. If it comes back unchanged, no custom text is set
    // and the fixed wording is used.
    const QString marca = u"§%£&"_s;
    const QString testo =
        LeggiParPersonal(u"Zornature"_s, u"DescrIvaPerCassa"_s, Variant(marca)).toText();
    if (testo == marca)
        return u"Operazione effettuata in regime di IVA per cassa, ai sensi "
               "dell'art.32-bis del D.L. 83/2012"_s;
    return testo;
}
