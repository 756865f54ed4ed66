#include "common/iva.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_print/Zorna.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TipoIntero = 2, TipoDouble = 5, TipoValuta = 6, TipoTesto = 8;

/// The figures of a deposit slot (besides its description "T_CauzDescr"): quantity, unit value
/// and line value of its positive and of its negative lines.
constexpr const char16_t *CifreCauzione[] = {u"T_CauzQta",    u"T_CauzUni",    u"T_CauzRig",
                                             u"T_CauzQtaNeg", u"T_CauzUniNeg", u"T_CauzRigNeg"};

/// The number of deposit slots to reset: 20, or more when an earlier copy wrote more.
int slotCauzioni(const CollVett &campi)
{
    const auto scritto = [&](int slot) {
        const QString n = QString::number(slot);
        if (campi.Esiste(u"T_CauzDescr"_s + n))
            return true;
        for (const char16_t *cifra : CifreCauzione)
            if (campi.Esiste(QString::fromUtf16(cifra) + n))
                return true;
        return false;
    };
    int n = 20;
    while (scritto(n + 1))
        ++n;
    return n;
}

} // namespace

void Zorna::ElabTestaTotali()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const scCalcPiedeFat &piede = mgCalcPiede();

    ScriviTesta(u"T_TotLitri"_s, TipoDouble, Variant(0));
    // Every slot an earlier copy wrote, also beyond 20: none of another invoice's deposits
    // may stay on this one.
    const int slot = slotCauzioni(CampiTesta());
    for (int n = 1; n <= slot; ++n) {
        const QString i = QString::number(n);
        ScriviTesta(u"T_CauzDescr"_s + i, TipoTesto, Variant(QString()));
        for (const char16_t *cifra : CifreCauzione)
            ScriviTesta(QString::fromUtf16(cifra) + i, TipoDouble, Variant(0));
    }
    ScriviTesta(u"T_CauzTot"_s, TipoDouble, Variant(0));
    ScriviTesta(u"T_CauzTotNeg"_s, TipoDouble, Variant(0));

    // The two variants without stamp duty are asymmetric: the stamps are in the exempt total
    // when they count as exempt, and otherwise taken off the goods total.
    ScriviTesta(u"T_TotMerce"_s, TipoValuta, Variant(piede.odTotMerce));
    ScriviTesta(
        u"T_TotMerceNoBolli"_s, TipoValuta,
        Variant(piede.obBolliEsenti ? piede.odTotMerce : piede.odTotMerce - piede.odTotBolli));
    ScriviTesta(u"T_TotEsente"_s, TipoValuta, Variant(piede.odTotEsente));
    ScriviTesta(
        u"T_TotEsenteNoBolli"_s, TipoValuta,
        Variant(piede.obBolliEsenti ? piede.odTotEsente - piede.odTotBolli : piede.odTotEsente));

    for (qint16 i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        if (i > piede.oiNumSconti) {
            ScriviTesta(u"T_TotMerceSc_"_s + n, TipoValuta, Variant(0));
            ScriviTesta(u"T_TotMerceStrSc_"_s + n, TipoTesto, Variant(QString()));
        } else {
            const double totale = piede.odTotMerceSco(i);
            ScriviTesta(u"T_TotMerceSc_"_s + n, TipoValuta, Variant(totale));
            ScriviTesta(u"T_TotMerceStrSc_"_s + n, TipoTesto,
                        Variant(u.FormattaValore(Variant(totale), FormatoMoneta)));
        }
    }
    ScriviTesta(u"T_TotMerce_Ind"_s, TipoIntero, Variant(piede.oiNumSconti));

    ScriviTesta(u"T_TotSpese"_s, TipoValuta, Variant(piede.odTotSpese));
    ScriviTesta(u"T_TotImpOmaggi"_s, TipoValuta, Variant(piede.odTotImpOmaggi));
    ScriviTesta(u"T_TotFattura"_s, TipoValuta, Variant(piede.odTotFattura));
    ScriviTesta(u"T_TotImponibile"_s, TipoValuta, Variant(piede.odTotImponibile));
    ScriviTesta(u"T_TotIva"_s, TipoValuta, Variant(piede.odTotIva));
    ScriviTesta(u"T_TotBolli"_s, TipoValuta, Variant(piede.odTotBolli));
    ScriviTesta(u"T_Abbuono"_s, TipoValuta, Variant(piede.odAbbuono));
    ScriviTesta(u"T_Acconto"_s, TipoValuta, Variant(piede.odAcconto));
    ScriviTesta(u"T_Omaggio"_s, TipoValuta, Variant(piede.odTotOmaggi));
    ScriviTesta(u"T_TotPagare"_s, TipoValuta, Variant(piede.odTotPagare));
    if (mbTotPagareSplit)
        ScriviTesta(
            u"T_TotPagare"_s, TipoValuta,
            Variant(mbSplitPayment ? piede.odTotPagare - piede.odTotIva : piede.odTotPagare));

    ScriviTesta(
        u"T_DesOmaggio1"_s, TipoTesto,
        Variant(piede.obOmaSIvaPres ? u"** = Merce omaggio con addebito di IVA"_s : QString()));
    ScriviTesta(u"T_DesOmaggio2"_s, TipoTesto,
                Variant(piede.obOmaTotPres ? u"* = Merce omaggio"_s : QString()));
}

void Zorna::ElabTestaRitenuta()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &programma = Programma();
    const scCalcPiedeFat &piede = mgCalcPiede();
    const auto importo = [&](Currency valore) {
        return Variant(u.FormattaValore(Variant(valore), FormatoMoneta));
    };

    // A withholding code of 100 or more holds the rate and the share of the taxable amount.
    const double codice = valoreSelezione(u"PercRitAcc"_s).toDoubleOr0();
    double aliquota = codice, quota = 100;
    if (ConfrontaValori(Variant(codice), Variant(100), -8) != -1)
        ScomponiPercRitenuta(codice, aliquota, quota);
    ScriviTesta(u"T_PercRitAcc"_s, TipoDouble, Variant(aliquota));
    ScriviTesta(u"T_PercSuImpon"_s, TipoDouble, Variant(quota));
    ScriviTesta(u"T_ImponRitAcc"_s, TipoValuta, Variant(piede.odTotImpRitAccEff));
    ScriviTesta(u"T_RitAcc"_s, TipoValuta, Variant(piede.odRitAcc));
    ScriviTesta(u"T_ImponRitAccS"_s, TipoTesto, importo(piede.odTotImpRitAccEff));
    ScriviTesta(u"T_RitAccS"_s, TipoTesto, importo(piede.odRitAcc));
    ScriviTesta(u"T_RitAccDescr"_s, TipoTesto,
                Variant(CompRitAccDescr(msRitAccDescr, aliquota, quota, piede.odRitAcc.toDouble(),
                                        piede.odTotImpRitAccEff.toDouble())));

    // The total in the other currency of the lira/euro pair; the euro is tested first.
    const QString moneta = valoreSelezione(u"Moneta"_s).toText();
    if (moneta.compare(programma.sCodEuro, Qt::CaseInsensitive) == 0) {
        ScriviTesta(u"T_PariEuroLireDes"_s, TipoTesto, Variant(u"Pari Lire:"_s));
        ScriviTesta(u"T_PariEuroLire"_s, TipoTesto,
                    Variant(u.FormattaValore(
                        Variant(ConvertiDaEuro(Variant(piede.odTotFattura), false, true)),
                        programma.FormatoLira)));
    } else if (moneta.compare(programma.sCodLira, Qt::CaseInsensitive) == 0) {
        ScriviTesta(u"T_PariEuroLireDes"_s, TipoTesto, Variant(u"Pari Euro:"_s));
        ScriviTesta(u"T_PariEuroLire"_s, TipoTesto,
                    Variant(u.FormattaValore(
                        Variant(ConvertiDaLire(Variant(piede.odTotFattura), false, true)),
                        programma.FormatoEuro)));
    } else {
        ScriviTesta(u"T_PariEuroLireDes"_s, TipoTesto, Variant(QString()));
        ScriviTesta(u"T_PariEuroLire"_s, TipoTesto, Variant(QString()));
    }

    ScriviTesta(u"T_SimbMon"_s, TipoTesto, Variant(SimboloMoneta));
    ScriviTesta(u"T_PercScoPag"_s, TipoValuta, Variant(piede.odScontoPag));
    ScriviTesta(u"T_ApplScoPag"_s, TipoTesto, Variant(piede.obApplScontoPag ? u"S"_s : u"N"_s));

    // The VAT codes behind the "T_Iva" and "T_ScPa" families, from element 1.
    CodiciIvaPiede = {QString()};
    CodiciIvaScoPag = {QString()};
    for (const scIva &voce : piede.ogIve.ocCollIva) {
        CodiciIvaPiede.append(voce.osIva);
        if (voce.odBaseScoPagam > Currency())
            CodiciIvaScoPag.append(voce.osIva);
    }
    NumCodiciIvaPiede = qint16(CodiciIvaPiede.size() - 1);
    NumCodiciIvaScoPag = qint16(CodiciIvaScoPag.size() - 1);

    const bool conPerc = piede.ouPercCassaPrev != Currency();
    const bool conImporto =
        conPerc || ConfrontaValori(Variant(piede.ouTotCassaPrev), Variant(0), -8) != 0;
    ScriviTesta(u"T_PercCassaPrev"_s, TipoTesto,
                conPerc ? Variant(piede.ouPercCassaPrev) : Variant(QString()));
    ScriviTesta(
        u"T_PercCassaPrevS"_s, TipoTesto,
        Variant(conPerc ? u.FormattaValore(Variant(piede.ouPercCassaPrev), u"0.^^"_s) : QString()));
    ScriviTesta(u"T_TotCassaPrev"_s, TipoTesto,
                conImporto ? Variant(piede.ouTotCassaPrev) : Variant(QString()));
    ScriviTesta(u"T_TotCassaPrevS"_s, TipoTesto,
                conImporto ? importo(piede.ouTotCassaPrev) : Variant(QString()));
}

QString Zorna::CompRitAccDescr(const QString &psRitAccDescr, double pdPercRit, double pdPercSuImpon,
                               double pdRitAcc, double pdTotImpRitAcc) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto sostituisci = [&](const QString &testo, const QString &segnaposto,
                                 const QString &valore) {
        return u.SostituisciTesti(
            {Variant(qint16(1)), testo, segnaposto, valore, Variant(qint16(1))});
    };
    const auto percentuale = [&](double valore) {
        return u
            .CreaFormato(Variant(valore), 3, u"#"_s, false, u"#,##0"_s, false, QString(), u"^"_s)
            .trimmed();
    };
    const auto importo = [&](double valore) {
        return u
            .CreaFormato(Variant(valore), NumDecMoneta, u"0"_s, false, u"#,##0"_s, false, QString(),
                         u"^"_s)
            .trimmed();
    };

    const QString su = percentuale(pdPercSuImpon);
    QString t = sostituisci(psRitAccDescr, u"§PercRit§"_s, percentuale(pdPercRit));
    t = sostituisci(t, u"§PercSuImpon§"_s, su);
    t = sostituisci(t, u"§SuPercTesto§"_s,
                    ConfrontaValori(Variant(pdPercSuImpon), Variant(100), -8) == 0
                        ? QString()
                        : u"sul "_s + su + u"% dell'imponibile"_s);
    t = sostituisci(t, u"§RitAcc§"_s, importo(pdRitAcc));
    return sostituisci(t, u"§TotImpon§"_s, importo(pdTotImpRitAcc));
}
