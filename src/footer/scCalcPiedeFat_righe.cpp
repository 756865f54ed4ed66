// Line accumulation: the document's lines into the VAT summary, with the goods' discount steps.

#include "common/iva.h"
#include "common/sconti.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "footer/scCalcPiedeFat_p.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;
using piede::valuta;

/// The fields of the lines query, resolved to their positions once per query: the lines read
/// fifteen fields each. A field the query lacks is read by name, which gives the recordset's
/// error with that name.
struct scCalcPiedeFat::CampiRiga
{
    struct Campo
    {
        QString nome;
        int indice = -1;
    };

    CampiRiga(const GestRecordset &rs, const QString &k, const QString &d, const QString &l)
        : m_rs(rs)
        , m_k(k)
        , tipoRiga(campo(u"TipoRiga"_s))
        , conto(campo(u"Conto"_s))
        , centroDiCosto(campo(u"CentroDiCosto"_s))
        , compGiornMens(campo(u"CompGiornMens"_s))
        , dataCompDa(campo(u"DataCompDa"_s))
        , dataCompA(campo(u"DataCompA"_s))
        , beneUsato(campo(u"BeneUsato"_s))
        , aliquota(campo(u"TabIva.Aliquota"_s))
        , tipoIva(campo(u"TabIva.TipoIva"_s))
        , descrizioneBreve(campo(u"TabIva.DescrizioneBreve"_s))
        , descrizione(campo(u"TabIva.Descrizione"_s))
        , descrMemo(campo(u"TabIva.DescrMemo"_s))
        , applBolloEse(campo(u"TabIva.ApplBolloEse"_s))
        , artCauzione(campo(u"ArtCauzione"_s))
        , scontoTot(campo(u"Scontotot"_s))
        , soggRitAcc(campo(d + u".SoggRitAcc"_s))
        , omaggio(campo(d + u".Omaggio"_s))
        , iva(campo(d + u".Iva"_s))
        , flScontoPag(campo(d + u".FlScontoPag"_s))
        , qta(campo(d + u".qta"_s))
        , valTotale(campo(d + u".ValTotale"_s))
        , valUnitario(campo(d + u".ValUnitario"_s))
        , livello1(campo(l + u".Livello1"_s))
        , valTotaleLiv(campo(l + u".ValTotale"_s))
        , valUnitarioLiv(campo(l + u".ValUnitario"_s))
    {}

    /// The field on the current line.
    Variant leggi(const Campo &c, int tipo = 0) const
    {
        return c.indice >= 0 ? m_rs.ValoreIndice(m_k, c.indice, tipo)
                             : m_rs.Valore(m_k, c.nome, tipo);
    }

private:
    Campo campo(const QString &nome) const { return Campo{nome, m_rs.IndiceCampo(m_k, nome)}; }
    const GestRecordset &m_rs;
    const QString &m_k;

public:
    const Campo tipoRiga;
    const Campo conto;
    const Campo centroDiCosto;
    const Campo compGiornMens;
    const Campo dataCompDa;
    const Campo dataCompA;
    const Campo beneUsato;
    const Campo aliquota;
    const Campo tipoIva;
    const Campo descrizioneBreve;
    const Campo descrizione;
    const Campo descrMemo;
    const Campo applBolloEse;
    const Campo artCauzione;
    const Campo scontoTot;
    const Campo soggRitAcc;
    const Campo omaggio;
    const Campo iva;
    const Campo flScontoPag;
    const Campo qta;
    const Campo valTotale;
    const Campo valUnitario;
    const Campo livello1;
    const Campo valTotaleLiv;
    const Campo valUnitarioLiv;
};

QList<scCalcPiedeFat::CampoLetto> scCalcPiedeFat::campiLettiDett() const
{
    // The names CampiRiga reads.
    const QString &d = osTabDett;
    const QString &l = osTabLiv;
    const QString iva = u"TabIva"_s;
    return {{{}, u"TipoRiga"_s},          {{}, u"Conto"_s},        {{}, u"CentroDiCosto"_s},
            {{}, u"CompGiornMens"_s},     {{}, u"DataCompDa"_s},   {{}, u"DataCompA"_s},
            {{}, u"BeneUsato"_s},         {iva, u"Aliquota"_s},    {iva, u"TipoIva"_s},
            {iva, u"DescrizioneBreve"_s}, {iva, u"Descrizione"_s}, {iva, u"DescrMemo"_s},
            {iva, u"ApplBolloEse"_s},     {{}, u"ArtCauzione"_s},  {{}, u"Scontotot"_s},
            {d, u"SoggRitAcc"_s},         {d, u"Omaggio"_s},       {d, u"Iva"_s},
            {d, u"FlScontoPag"_s},        {d, u"qta"_s},           {d, u"ValTotale"_s},
            {d, u"ValUnitario"_s},        {l, u"Livello1"_s},      {l, u"ValTotale"_s},
            {l, u"ValUnitario"_s}};
}

bool scCalcPiedeFat::leggiDettagli(bool pbCalcRitAcc)
{
    msFase = u"Lettura Dettagli Normali"_s;
    PrepSqlDettPiede(m_run.sSql, m_run.bGestVuotiCauz);
    msKeyDett = apriQuery(m_run.sSql);
    GestRecordset &rs = *mgRecordset;
    if (rs.Vuoto(msKeyDett)) {
        if (obErrNoDett)
            AccodaErrorePiede(0, u"Documento senza dettagli: "_s + QString::number(mlNumRif)
                                     + u" "_s + QString::number(miAnno));
        return false;
    }
    oiNumSconti = 0;
    const CampiRiga campi(rs, msKeyDett, osTabDett, osTabLiv);
    const bool livelli = mbGesTaglie && !UtilGenerali::istanza().Vuoto(osTabLiv, TipoValore::Testo);
    for (; !rs.FineRecord(msKeyDett); rs.Successivo(msKeyDett))
        accumulaRiga(campi, livelli, pbCalcRitAcc);

    // Goods net of VAT, the base of the expenses computed on the goods.
    Currency totale;
    const bool ivati = uguale(m_run.sPrezziIvati, u"S"_s);
    for (const scIva &iva : ogIve.ocCollIva) {
        totale +=
            ivati ? valuta(ScorporaIva(iva.odMerce, iva.odAliquota, m_run.iNumDec)) : iva.odMerce;
    }
    m_run.dTotMerceImpon = totale;
    return true;
}

void scCalcPiedeFat::accumulaRiga(const CampiRiga &campi, bool livelli, bool pbCalcRitAcc)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    const QString tipoRiga = campi.leggi(campi.tipoRiga).toText();
    const QString soggRitAcc = campi.leggi(campi.soggRitAcc).toText();
    if (!(uguale(tipoRiga, u"A"_s) || uguale(tipoRiga, u"M"_s))
        || !(uguale(soggRitAcc, u"S"_s) || !pbCalcRitAcc))
        return;

    const QString omaggio = campi.leggi(campi.omaggio).toText();
    if (uguale(omaggio, u"I"_s))
        obOmaSIvaPres = true;
    else if (uguale(omaggio, u"S"_s))
        obOmaTotPres = true;

    QString conto = campi.leggi(campi.conto).toText();
    if (conto.isEmpty())
        conto = m_run.sContoVenDef;
    const QString centroDiCosto = campi.leggi(campi.centroDiCosto).toText();
    const Variant compGiornMens = campi.leggi(campi.compGiornMens);
    const Variant dataCompDa = campi.leggi(campi.dataCompDa);
    QString competenza;
    if (!util.Vuoto(compGiornMens, TipoValore::Testo)
        && !util.Vuoto(dataCompDa, TipoValore::Data)) {
        competenza = compGiornMens.toText() + vb::Format(dataCompDa.toDate(), u"dd/mm/yyyy"_s)
                     + vb::Format(campi.leggi(campi.dataCompA).toDate(), u"dd/mm/yyyy"_s);
    }
    QString chiave = campi.leggi(campi.iva).toText();
    const Variant beneUsato = campi.leggi(campi.beneUsato);
    if (!util.Vuoto(beneUsato, TipoValore::Testo) && uguale(msRegimeMargine, u"S"_s))
        chiave += u"~§"_s + beneUsato.toText();
    const bool rigaLivello = livelli && !campi.leggi(campi.livello1).toText().isEmpty();
    const Currency valore =
        util.Arrotonda(campi.leggi(rigaLivello ? campi.valTotaleLiv : campi.valTotale, 5), u"A"_s,
                       1, -m_run.iNumDec)
            .toCurrency();
    const bool perSconto = odScontoPag != Currency()
                           && uguale(campi.leggi(campi.flScontoPag).toText(), u"S"_s)
                           && !mbScoPagSuDett;

    if (!ogIve.obEsiste(chiave)) {
        // Only the first line of each VAT line needs its rate and kind.
        const Currency aliquota = campi.leggi(campi.aliquota).toCurrency();
        const QString tipoIva = campi.leggi(campi.tipoIva).toText();
        ogIve.AddIva(chiave);
        ogIve.osDescrizione(chiave, campi.leggi(campi.descrizioneBreve).toText());
        ogIve.osDescrLunga(chiave, campi.leggi(campi.descrizione).toText());
        ogIve.osDescrMemo(chiave, campi.leggi(campi.descrMemo).toText());
        ogIve.osTipoIva(chiave, tipoIva);
        ogIve.odAliquota(chiave, aliquota);
        ogIve.obIvaEsente(chiave, piede::tipoEsente(tipoIva));
        ogIve.osApplBolloEse(chiave, campi.leggi(campi.applBolloEse).toText());
    }
    scIva &iva = ogIve.ogIva(chiave);
    const ContoIva contoIva = preparaConto(iva, conto, centroDiCosto, competenza);

    const auto aggiungi = [&](ImportoRiep importo) { accumula(iva, contoIva, importo, valore); };
    if (uguale(omaggio, u"I"_s)) {
        aggiungi(perSconto ? &ImportiRiepIva::odSValOmaggioPerSco : &ImportiRiepIva::odSValOmaggio);
        return;
    }
    if (uguale(omaggio, u"S"_s)) {
        aggiungi(&ImportiRiepIva::odSValOmaggioT);
        return;
    }
    aggiungi(perSconto ? &ImportiRiepIva::odSValPerSco : &ImportiRiepIva::odSVal);
    if (!uguale(omaggio, u"N"_s))
        return;
    // Deposit containers handled apart are no goods.
    if (uguale(campi.leggi(campi.artCauzione).toText(), u"S"_s) && m_run.bGestVuotiCauz)
        return;
    aggiungi(&ImportiRiepIva::odMerce);

    const Currency prezzo =
        campi.leggi(rigaLivello ? campi.valUnitarioLiv : campi.valUnitario, 5).toCurrency();
    const Variant qta = campi.leggi(campi.qta);
    accumulaGradini(iva, prezzo, qta, campi.leggi(campi.scontoTot));
}

void scCalcPiedeFat::accumulaGradini(scIva &iva, Currency prezzo, const Variant &qta,
                                     const Variant &scontoTot)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    const qint16 dec = m_run.iNumDec;
    const bool arrUnitIntermedio = Programma().bArrUnitIntermedio;
    const auto aggiungi = [&iva](qint16 s, double v) { iva.odMerceSco(s, iva.odMerceSco(s) + v); };
    const auto arrotonda = [&](const Variant &v) {
        return util.Arrotonda(v, u"A"_s, 1, -dec).toDouble();
    };
    // The goods after the discounts of a total percentage applied to the unit price, the steps
    // rounded to the document's decimals unless intermediate prices are.
    const auto scontato = [&](double perc) {
        const double v = TotaleRigaScontato(prezzo, qta, perc, arrUnitIntermedio, dec);
        return arrUnitIntermedio ? v : arrotonda(v);
    };

    const double intero = TotaleRigaScontato(prezzo, qta, 0.0, false, dec);
    if (!util.Vuoto(scontoTot, TipoValore::Testo) && vb::Trim(scontoTot.toText()) != u"0"_s) {
        const QList<double> &gradini = percentualiGradini(scontoTot.toText());
        const qint16 n = qint16(gradini.size());
        iva.PrepMerceSco(n);
        const qint16 m = iva.oiNumSconti;
        // Step s holds the goods after the first s - 1 discounts; a line with fewer discounts
        // gives its fully discounted value to the later steps.
        for (qint16 s = 2; s <= m; ++s)
            aggiungi(s, scontato(gradini.at(std::min(s - 2, n - 1))));
    } else {
        if (iva.oiNumSconti == 0)
            iva.PrepMerceSco(1);
        const double pieno = arrotonda(intero);
        for (qint16 s = 2; s <= iva.oiNumSconti; ++s)
            aggiungi(s, pieno);
    }
    aggiungi(1, intero);
}

const QList<double> &scCalcPiedeFat::percentualiGradini(const QString &sconti)
{
    auto gradini = m_run.gradiniCatene.constFind(sconti);
    if (gradini != m_run.gradiniCatene.constEnd())
        return *gradini;
    // The chain of the first k discounts for each k, then the whole chain with the sign that
    // would open one more; each totalled once per run.
    const auto percentuale = [this](const QString &catena) {
        auto perc = m_run.percentualiCatene.constFind(catena);
        if (perc == m_run.percentualiCatene.constEnd())
            perc =
                m_run.percentualiCatene.insert(catena, CalcolaScontoTotale(catena, nullptr, 0, 6));
        return *perc;
    };
    QList<double> percentuali;
    QString catena;
    for (const QString &sconto : UtilGenerali::istanza().DividiTesto(sconti, u"+"_s)) {
        catena += sconto;
        percentuali.append(percentuale(catena));
        catena += u"+"_s;
    }
    percentuali.append(percentuale(catena));
    return *m_run.gradiniCatene.insert(sconti, percentuali);
}
