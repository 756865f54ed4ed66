#include "footer/bolli.h"

#include "core/StatoProgramma.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString apri(GestRecordset &rs, const QString &sql)
{
    return rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(), sql, false,
                   GestRecordset::TipoSnapshot);
}

Currency importo(const GestRecordset &rs, const QString &chiave, const QString &campo)
{
    return rs.Valore(chiave, campo, TipoValore::Doppio).toCurrency();
}

// The largest bound a step of the receipt ladder can have.
const Variant LimiteScaglioni = Variant(99999999999999.0);

} // namespace

bool LeggiTabBolli(GestRecordset &rs, const QString &psMoneta, ParametriBolli &par)
{
    const bool lire = uguale(psMoneta, Programma().sCodLira);
    if (!lire && !uguale(psMoneta, Programma().sCodEuro))
        return false;
    // The first row by its key, should the table hold more than one.
    const QString k = apri(rs, u"Select TaBolli.* , Tabiva.*"_s
                               u" FROM TaBolli left join Tabiva on TaBolli.CodEseBollo = "
                               u"TabIva.Iva Order By TaBolli.CodEseBollo"_s);
    if (rs.Vuoto(k))
        return false;
    par.sIvaBollo = rs.Valore(k, u"TaBolli.CodEseBollo"_s).toText();
    par.sGruppoBol = rs.Valore(k, u"TaBolli.GruppoBol"_s).toText();
    par.sMastroBol = rs.Valore(k, u"TaBolli.MastroBol"_s).toText();
    par.sContoBol = rs.Valore(k, u"TaBolli.ContoBol"_s).toText();
    par.sContoBollo = par.sGruppoBol + par.sMastroBol + par.sContoBol;
    par.dPercBollo = importo(rs, k, u"TaBolli.PercBolloTratte"_s);

    const QString suffisso = lire ? u"Lire"_s : QString();
    par.uMaxNoBollo = importo(rs, k, u"TaBolli.MaxNoBollo"_s + suffisso);
    par.uBolloEsente = importo(rs, k, u"TaBolli.BolloEsente"_s + suffisso);
    par.dArrotBollo = importo(rs, k, u"TaBolli.Arrotond"_s + suffisso);
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        const Variant limite =
            rs.Valore(k, u"TaBolli.Sca"_s + n + u"BolRB"_s + suffisso, TipoValore::Doppio);
        par.uScaglioniRB[i] =
            UtilGenerali::istanza().Minimo({limite, LimiteScaglioni}).toCurrency();
        par.uBolliRB[i] = importo(rs, k, u"TaBolli.Bollo"_s + n + u"RB"_s + suffisso);
    }
    return true;
}

bool LeggiIvaBollo(GestRecordset &rs, const QString &psIva, DatiIvaBollo &dati)
{
    const QString k =
        apri(rs, u"Select * From TabIva Where TabIva.Iva = "_s
                     + UtilGenerali::istanza().ValoreSql(Variant(psIva), TipoValore::Testo));
    const bool trovato = !rs.Vuoto(k);
    if (trovato) {
        dati.sTipoIva = rs.Valore(k, u"TabIva.TipoIva"_s).toText();
        dati.sDescrizioneBreve = rs.Valore(k, u"TabIva.DescrizioneBreve"_s).toText();
        dati.sDescrizione = rs.Valore(k, u"TabIva.Descrizione"_s).toText();
        dati.sDescrMemo = rs.Valore(k, u"TabIva.DescrMemo"_s).toText();
        dati.uAliquota = importo(rs, k, u"TabIva.Aliquota"_s);
        dati.sApplBolloEse = rs.Valore(k, u"TabIva.ApplBolloEse"_s).toText();
    }
    rs.Chiudi(k);
    return trovato;
}

bool TipoIvaBolliEsente(const QString &psTipoIva)
{
    const QString t = psTipoIva.trimmed();
    return t == u"2" || t == u"3" || t == u"4" || t == u"5";
}

Currency BolloFatturaEsente(const ParametriBolli &par, const QString &psAddBolli,
                            Currency puTotEsenteAppBol, const QString &psSegno,
                            const QString &psOnlus)
{
    if (!uguale(psAddBolli, u"S") || puTotEsenteAppBol <= Currency()
        || puTotEsenteAppBol <= par.uMaxNoBollo || uguale(psOnlus, u"S"))
        return Currency();
    return psSegno == u"-" ? -par.uBolloEsente : par.uBolloEsente;
}

qint16 NumeroEffetti(qint16 piNumScad)
{
    return piNumScad == 0 ? qint16(1) : piNumScad;
}

Currency BolloTratta(const ParametriBolli &par, Currency puBase, qint16 piNumEffetti)
{
    const double perEffetto = puBase.toDouble() / piNumEffetti * par.dPercBollo.toDouble() / 1000;
    Currency bollo = UtilGenerali::istanza()
                         .Arrotonda(Variant(Currency::fromDouble(perEffetto)), u"S"_s,
                                    par.dArrotBollo.toDouble())
                         .toCurrency();
    // The floor of a bill's stamp is the second step of the ladder, not the first.
    if (bollo < par.uBolliRB[1])
        bollo = par.uBolliRB[1];
    return bollo;
}

Currency BolloRicevuta(const ParametriBolli &par, Currency puBase, qint16 piNumEffetti)
{
    Currency bollo;
    for (int i = 0; i < 5; ++i) {
        bollo = par.uBolliRB[i];
        // The receipt carries its own stamp: the step is chosen on the amount with it.
        const double media = (puBase + bollo * piNumEffetti).toDouble() / piNumEffetti;
        if (par.uScaglioniRB[i].toDouble() >= media)
            break;
    }
    return bollo;
}

bool SpeseBolliScadenze(const ParametriBolli &par, const PagamentoDoc &pag, Currency puBase,
                        Currency puIva, QList<double> &pdSpese, QList<ErroreScad> &pvErrori,
                        TerminiConservati *pvTermini)
{
    QList<vb::Date> scadenze;
    QList<double> importi;
    qint16 numScad = 0;
    qint16 numErrori = 0;
    QString errori;
    vb::Date dataIniz;
    pdSpese = {0.0};
    pvErrori.clear();
    CalcolaScadenze(pag.tDataDoc, (puBase - puIva).toDouble(), puIva.toDouble(), pag.sPagamento,
                    pag.sGruppoCli, pag.sMastroCli, pag.sContoCli, pag.iNumDec, scadenze, importi,
                    numScad, numErrori, errori, SpeseScadCalcolate, par.dPercBollo, &pdSpese,
                    par.dArrotBollo, par.sModoArrotBollo, par.dMinBollo, par.dMaxBollo, dataIniz,
                    &pvErrori, pvTermini);
    return numScad > 0 && numErrori == 0;
}
