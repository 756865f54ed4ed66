#include "footer/ScadUtil.h"

#include "common/iva.h"
#include "core/StatoProgramma.h"
#include "footer/logging.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/ListaErroriLimitata.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

namespace {

UtilGenerali &util()
{
    return UtilGenerali::istanza();
}

/// Element i of a list numbered from 1; error 9 outside it, as a legacy array.
template <typename T> T &elemento(QList<T> &lista, qsizetype i)
{
    if (i < 0 || i >= lista.size())
        vb::raise(vb::ErrIndiceFuoriIntervallo, u"CalcolaScadenze"_s);
    return lista[i];
}

/// The payment terms and the customer's exceptions that the calculation works with.
struct Termini
{
    QString sDecorrenza;
    QString sPeriodicita;
    QString sTrattamIva;
    qint16 iGiornoFisso = 0;
    qint16 iNumGGMM = 0;
    qint16 iMeseNoEf1 = 0;
    qint16 iMeseNoEf2 = 0;
    qint16 iGioMesSucc1 = 0;
    qint16 iGioMesSucc2 = 0;
    QList<qint16> periodi;     // period before due date n, from 1
    QList<double> percentuali; // share of due date n, from 1
};

/// The charge arguments of a calculation.
struct ParametriSpese
{
    qint16 tipo = SpeseScadNessuna;
    double perc = 0;
    double arrot = 0;
    QString modo;
    double min = 0;
    double max = 0;
};

/// The arguments a calculation fills.
struct Uscite
{
    QList<vb::Date> &scadenze;
    QList<double> &importi;
    qint16 &numScad;
    QList<double> &spese;
    vb::Date &dataIniz;
};

/// One due-date calculation: the steps after the payment code is known to be given.
class Calcolo
{
public:
    Calcolo(Uscite uscite, ParametriSpese spese, qint16 numDec, ListaErroriScad &lista,
            TerminiConservati *termini)
        : u(uscite)
        , s(std::move(spese))
        , m_numDec(numDec)
        , m_lista(lista)
        , m_termini(termini)
    {}

    /// Fills the outputs; false where the calculation ends without handing back its error list
    /// (a negative number of due dates, or payment on the document date).
    bool esegui(vb::Date dataDoc, double imponibile, double iva, const QString &pagamento,
                const QString &gruppo, const QString &mastro, const QString &conto);

private:
    bool leggiTermini(const QString &pagamento, const QString &gruppo, const QString &mastro,
                      const QString &conto);
    void leggiPeriodi();
    vb::Date dataIniziale(vb::Date dataDoc) const;
    void rateUguali(double daRipartire, qint16 primo);
    void ratePercentuali(double daRipartire, qint16 primo);
    vb::Date prossimaScadenza(qint16 indicePeriodo);
    double arrotonda(double v) const;
    double spesa(double base) const;
    bool mensile() const;
    void svuota();

    Uscite u;
    ParametriSpese s;
    qint16 m_numDec;
    ListaErroriScad &m_lista;
    GestRecordset m_rs; // the queries of the calculation, closed when it ends
    TerminiConservati *m_termini;
    GestRecordset *m_rsPag = &m_rs; // the payment terms' row: here or kept for the run
    QString m_chiavePag;
    Termini t;
    vb::Date m_data;    // the running date
    vb::Date m_salvata; // the date to run on from after a move to a following month's day
    bool m_ripristina = false;
};

double Calcolo::arrotonda(double v) const
{
    return util().Arrotonda(Variant(v), u"A"_s, 1, -m_numDec).toDouble();
}

// Rounded first, bounded second.
double Calcolo::spesa(double base) const
{
    const Variant arrotondata = util().Arrotonda(Variant(s.perc * base / 100), s.modo, s.arrot);
    return ApplicaMinMax(s.min, s.max, arrotondata.toDouble());
}

void Calcolo::svuota()
{
    u.numScad = 0;
    u.scadenze = {vb::Date()};
    u.importi = {0.0};
    if (s.tipo == SpeseScadCalcolate)
        u.spese = {0.0};
}

bool Calcolo::mensile() const
{
    return uguale(t.sPeriodicita, u"M") || uguale(t.sPeriodicita, u"T");
}

bool Calcolo::leggiTermini(const QString &pagamento, const QString &gruppo, const QString &mastro,
                           const QString &conto)
{
    GestDatabase &db = GestDatabase::globale();
    const QString idDb = Programma().sIdDbAzienda;
    const QString sqlPag = u"Select * From Pagamenti Where Pagamenti.Pagamento = "_s
                           + util().ValoreSql(Variant(pagamento), TipoValore::Testo);
    if (m_termini) {
        m_rsPag = &m_termini->recordset();
        m_chiavePag = m_termini->chiave(pagamento);
        if (m_chiavePag.isEmpty()) {
            const QString k =
                m_rsPag->Apri(db, idDb, QString(), sqlPag, false, GestRecordset::TipoSnapshot);
            m_rsPag->NumRecord(k); // read whole: nothing of the statement stays in use
            m_termini->conserva(pagamento, k);
            m_chiavePag = k;
        }
    } else {
        m_chiavePag = m_rs.Apri(db, idDb, QString(), sqlPag, false, GestRecordset::TipoSnapshot);
    }
    if (m_rsPag->Vuoto(m_chiavePag)) {
        // An unknown code must not pass for terms without due dates.
        svuota();
        AccodaErroreScad(m_lista, 0, u"Manca il pagamento con codice :"_s + pagamento);
        return false;
    }
    const QString kCli = m_rs.Apri(
        db, idDb, QString(),
        u"Select * From PianoConti Where"_s + u" PianoConti.Gruppo = "_s
            + util().ValoreSql(Variant(gruppo), TipoValore::Testo) + u" And PianoConti.Mastro = "_s
            + util().ValoreSql(Variant(mastro), TipoValore::Testo) + u" And PianoConti.Conto = "_s
            + util().ValoreSql(Variant(conto), TipoValore::Testo),
        false, GestRecordset::TipoSnapshot);
    if (m_rs.Vuoto(kCli)) {
        AccodaErroreScad(m_lista, 0,
                         u"Manca il cliente con codice :"_s + gruppo + u"-"_s + mastro + u"-"_s
                             + conto);
        return false;
    }
    t.sDecorrenza = m_rsPag->Valore(m_chiavePag, u"Decorrenza"_s).toText();
    t.sPeriodicita = m_rsPag->Valore(m_chiavePag, u"Periodicita"_s).toText();
    u.numScad = m_rsPag->Valore(m_chiavePag, u"NumScad"_s).toInt();
    t.sTrattamIva = m_rsPag->Valore(m_chiavePag, u"TrattamIva"_s).toText();
    t.iGiornoFisso = m_rsPag->Valore(m_chiavePag, u"GiornoFisso"_s).toInt();
    t.iNumGGMM = m_rsPag->Valore(m_chiavePag, u"NumGGMM"_s).toInt();
    t.iMeseNoEf1 = m_rs.Valore(kCli, u"MeseNoEf1"_s).toInt();
    t.iMeseNoEf2 = m_rs.Valore(kCli, u"MeseNoEf2"_s).toInt();
    t.iGioMesSucc1 = m_rs.Valore(kCli, u"GioMesSucc1"_s).toInt();
    t.iGioMesSucc2 = m_rs.Valore(kCli, u"GioMesSucc2"_s).toInt();
    return true;
}

void Calcolo::leggiPeriodi()
{
    const qint16 n = u.numScad;
    t.periodi = QList<qint16>(n + 1, 0);
    t.percentuali = QList<double>(n + 1, 0.0);
    for (qint16 i = 1; i <= n; ++i) {
        const QString numero = QString::number(i);
        t.periodi[i] = m_rsPag->Valore(m_chiavePag, u"Periodo"_s + numero).toInt();
        t.percentuali[i] = m_rsPag->Valore(m_chiavePag, u"Percentuale"_s + numero).toDouble();
    }
}

vb::Date Calcolo::dataIniziale(vb::Date dataDoc) const
{
    vb::Date data = dataDoc;
    if (uguale(t.sDecorrenza, u"F") || uguale(t.sDecorrenza, u"S")) {
        if (uguale(t.sDecorrenza, u"S"))
            data = vb::DateAdd(u"m"_s, 1, data);
        data = util().FineMese(data);
        if (t.iGiornoFisso > 0)
            data = vb::DateAdd(u"d"_s, t.iGiornoFisso, data);
    } else if (uguale(t.sDecorrenza, u"D") && t.iGiornoFisso > 0) {
        data = vb::DateSerial(vb::Year(dataDoc), vb::Month(dataDoc), t.iGiornoFisso);
        if (t.iGiornoFisso < vb::Day(dataDoc))
            data = vb::DateAdd(u"m"_s, 1, data);
    }
    return data;
}

vb::Date Calcolo::prossimaScadenza(qint16 indicePeriodo)
{
    if (m_ripristina) {
        m_ripristina = false;
        m_data = m_salvata;
    }
    const QString &p = t.sPeriodicita;
    if (uguale(p, u"M"))
        m_data = vb::DateAdd(u"m"_s, t.iNumGGMM, m_data);
    else if (uguale(p, u"T"))
        m_data = vb::DateAdd(u"m"_s, elemento(t.periodi, indicePeriodo), m_data);
    else if (uguale(p, u"G"))
        m_data = vb::DateAdd(u"d"_s, t.iNumGGMM, m_data);
    else if (uguale(p, u"A"))
        m_data = vb::DateAdd(u"d"_s, elemento(t.periodi, indicePeriodo), m_data);
    if (mensile() && (uguale(t.sDecorrenza, u"F") || uguale(t.sDecorrenza, u"S"))
        && t.iGiornoFisso == 0)
        m_data = util().FineMese(m_data);

    vb::Date scadenza = m_data;
    const int mese = vb::Month(m_data);
    if (mese == t.iMeseNoEf1 || mese == t.iMeseNoEf2) {
        const qint16 giornoMeseSucc = mese == t.iMeseNoEf1 ? t.iGioMesSucc1 : t.iGioMesSucc2;
        scadenza = vb::DateAdd(u"m"_s, 1, m_data);
        // The fixed day holds unless the customer names a day of the following month.
        const bool preso = t.iGiornoFisso <= 0 || giornoMeseSucc > 0;
        const int giorno = preso ? giornoMeseSucc : t.iGiornoFisso;
        if (preso && giornoMeseSucc > 0) {
            // Moved to the customer's day: the next due dates run on from the unmoved date.
            m_salvata = m_data;
            m_ripristina = true;
        }
        if (giorno != 0)
            scadenza = vb::DateSerial(vb::Year(scadenza), vb::Month(scadenza), giorno);
        m_data = scadenza;
    }
    return scadenza;
}

void Calcolo::rateUguali(double daRipartire, qint16 primo)
{
    const qint16 n = u.numScad;
    const double rata = arrotonda(daRipartire / (n - primo + 1));
    const double residuo = daRipartire - rata * (n - primo + 1);
    for (qint16 i = primo; i <= n; ++i) {
        u.scadenze[i] = prossimaScadenza(i);
        u.importi[i] = rata;
        if (s.tipo == SpeseScadCalcolate && i < n)
            elemento(u.spese, i) = spesa(u.importi[i]);
    }
    u.importi[n] = arrotonda(u.importi[n] + residuo);
    if (s.tipo == SpeseScadCalcolate)
        elemento(u.spese, n) = spesa(u.importi[n]);
}

void Calcolo::ratePercentuali(double daRipartire, qint16 primo)
{
    const qint16 n = u.numScad;
    double residuo = daRipartire;
    for (qint16 i = primo; i <= n; ++i) {
        u.scadenze[i] = prossimaScadenza(i);
        const double perc = t.percentuali[i];
        u.importi[i] = perc == 0 ? arrotonda(daRipartire / (n - primo + 1))
                                 : arrotonda(daRipartire * perc / 100);
        residuo -= u.importi[i];
        if (s.tipo == SpeseScadCalcolate && i < n)
            elemento(u.spese, i) = spesa(u.importi[i]);
    }
    // Shares that do not add up to 100 are made good on the last due date.
    u.importi[n] = arrotonda(u.importi[n] + residuo);
    if (s.tipo == SpeseScadCalcolate)
        elemento(u.spese, n) = spesa(u.importi[n]);
}

bool Calcolo::esegui(vb::Date dataDoc, double imponibile, double iva, const QString &pagamento,
                     const QString &gruppo, const QString &mastro, const QString &conto)
{
    if (!leggiTermini(pagamento, gruppo, mastro, conto))
        return true;
    if (u.numScad < 0)
        return false;
    if (u.numScad == 0) {
        // Payment on the document date.
        u.numScad = 1;
        u.scadenze = {vb::Date(), dataDoc};
        u.importi = {0.0, arrotonda(imponibile + iva)};
        if (s.tipo == SpeseScadCalcolate)
            u.spese = {0.0, spesa(imponibile + iva)};
        if (s.tipo > SpeseScadNessuna)
            u.importi[1] += elemento(u.spese, 1);
        u.dataIniz = dataDoc;
        return false;
    }
    if (uguale(t.sTrattamIva, u"U") && u.numScad == 1)
        t.sTrattamIva = u"P"_s;
    const bool uguali = uguale(t.sPeriodicita, u"M") || uguale(t.sPeriodicita, u"G");
    if (!uguali && !uguale(t.sPeriodicita, u"T") && !uguale(t.sPeriodicita, u"A")) {
        // Without a known periodicity no due date can be told: zero dates would pass for real.
        svuota();
        AccodaErroreScad(m_lista, 0,
                         u"Periodicità non valida ("_s + t.sPeriodicita
                             + u") nel pagamento con codice :"_s + pagamento);
        return true;
    }

    const qint16 n = u.numScad;
    u.scadenze = QList<vb::Date>(n + 1);
    u.importi = QList<double>(n + 1, 0.0);
    if (s.tipo == SpeseScadCalcolate)
        u.spese = QList<double>(n + 1, 0.0);
    leggiPeriodi();

    m_data = dataIniziale(dataDoc);
    u.dataIniz = m_data;

    double daRipartire = imponibile;
    qint16 primo = 1;
    if (uguale(t.sTrattamIva, u"U")) {
        // The VAT is a due date of its own.
        u.scadenze[1] = prossimaScadenza(1);
        u.importi[1] = arrotonda(iva);
        if (s.tipo == SpeseScadCalcolate)
            u.spese[1] = spesa(iva);
        primo = 2;
    } else if (!uguale(t.sTrattamIva, u"P")) {
        daRipartire = imponibile + iva;
    }

    if (uguali)
        rateUguali(daRipartire, primo);
    else
        ratePercentuali(daRipartire, primo);

    if (uguale(t.sTrattamIva, u"P")) {
        // The VAT joins the first due date.
        u.importi[1] = arrotonda(u.importi[1] + iva);
        if (s.tipo == SpeseScadCalcolate)
            u.spese[1] = spesa(u.importi[1]);
    }
    if (s.tipo > SpeseScadNessuna) {
        for (qint16 i = 1; i <= n; ++i)
            u.importi[i] += elemento(u.spese, i);
    }
    return true;
}

} // namespace

void CalcolaScadenze(vb::Date ptDataDoc, double pdImponibile, double pdIva,
                     const QString &psPagamento, const QString &psGruppo, const QString &psMastro,
                     const QString &psConto, qint16 piNumDec, QList<vb::Date> &ptScadenze,
                     QList<double> &pdImporti, qint16 &piNumScad, qint16 &piNumErrori,
                     QString &psErrori, qint16 piTipoSpese, Currency puPercSpese,
                     QList<double> *pvSpese, Currency puArrotSpese, const QString &psModoArrot,
                     double pdMinSpese, double pdMaxSpese, vb::Date &ptDataIniz,
                     QList<ErroreScad> *pvDettaglio, TerminiConservati *pvTermini)
{
    // Supplied charges come out of the amount before it is split and are added back to their
    // own due dates at the end.
    double imponibile = pdImponibile;
    if (piTipoSpese == SpeseScadFornite && pvSpese) {
        for (qsizetype i = 1; i < pvSpese->size(); ++i)
            imponibile -= pvSpese->at(i);
    }
    ListaErroriScad lista;
    if (pvDettaglio)
        pvDettaglio->clear();
    if (UtilGenerali::istanza().Vuoto(Variant(psPagamento), TipoValore::Testo)) {
        piNumScad = 0;
        ptScadenze = {vb::Date()};
        pdImporti = {0.0};
        return;
    }

    QList<double> speseProprie{0.0}; // the charges of a caller that passes no list
    ParametriSpese spese{
        piTipoSpese, puPercSpese.toDouble(), puArrotSpese.toDouble(), psModoArrot, pdMinSpese,
        pdMaxSpese};
    Calcolo calcolo(
        Uscite{ptScadenze, pdImporti, piNumScad, pvSpese ? *pvSpese : speseProprie, ptDataIniz},
        std::move(spese), piNumDec, lista, pvTermini);
    bool consegna = true;
    try {
        consegna =
            calcolo.esegui(ptDataDoc, imponibile, pdIva, psPagamento, psGruppo, psMastro, psConto);
    } catch (const VbError &e) {
        AccodaErroreScad(lista, qint32(e.number()), e.description());
    } catch (const std::exception &e) {
        AccodaErroreScad(lista, vb::ErrChiamataNonValida, QString::fromLocal8Bit(e.what()));
    }
    if (!consegna)
        return;
    if (lista.iNumErrori > 0)
        qCWarning(lcFooter) << "CalcolaScadenze" << psPagamento << lista.sErrori;
    piNumErrori = lista.iNumErrori;
    psErrori = lista.sErrori;
    if (pvDettaglio)
        *pvDettaglio = lista.voci;
}

TerminiConservati::TerminiConservati() = default;

TerminiConservati::~TerminiConservati() = default;

GestRecordset &TerminiConservati::recordset()
{
    if (!m_rs)
        m_rs = std::make_unique<GestRecordset>();
    return *m_rs;
}

void AccodaErroreScad(ListaErroriScad &lista, qint32 plNumErr, const QString &psErrore)
{
    ListaErroriLimitata(lista.sErrori, lista.iNumErrori)
        .accodaErrore(plNumErr, psErrore, lista.sFase);
    lista.voci.append({plNumErr, psErrore});
}

double ApplicaMinMax(double pdMin, double pdMax, double pdValore)
{
    if (ConfrontaValori(Variant(pdValore), Variant(pdMin), -8) == -1 && pdMin > 0)
        return pdMin;
    if (ConfrontaValori(Variant(pdValore), Variant(pdMax), -8) == 1 && pdMax > 0)
        return pdMax;
    return pdValore;
}
