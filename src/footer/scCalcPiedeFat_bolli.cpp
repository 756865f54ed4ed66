// Stamp duty: the stamp table after the header, the stamps of the document after its totals.

#include "common/iva.h"
#include "core/ValoriMenu.h"
#include "footer/bolli.h"
#include "footer/scCalcPiedeFat.h"
#include "footer/scCalcPiedeFat_p.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"

using namespace Qt::Literals::StringLiterals;

void scCalcPiedeFat::leggiBolli()
{
    m_run.bBolliAttivi = false;
    msFase = u"Lettura bolli"_s;
    ParametriBolli &par = m_run.bolli;
    if (!leggiTabBolli(par))
        return;
    m_run.bBolliAttivi = true;
    osGruppoBol = par.sGruppoBol;
    osMastroBol = par.sMastroBol;
    osContoBol = par.sContoBol;
}

namespace {

/// Reads with leggi, or once a run through memoria when the run keeps the table: a key without
/// a row is kept as such, and gives false again without reading.
template <typename Dati, typename Leggi>
bool letturaConservata(MemoriaRisposte<QString, std::optional<Dati>> *memoria,
                       const QString &chiave, Dati &dati, Leggi &&leggi)
{
    if (!memoria)
        return leggi(dati);
    const std::optional<Dati> kept = memoria->risposta(chiave, [&] {
        Dati letti;
        return leggi(letti) ? std::optional(letti) : std::nullopt;
    });
    if (!kept)
        return false;
    dati = *kept;
    return true;
}

} // namespace

bool scCalcPiedeFat::leggiTabBolli(ParametriBolli &par)
{
    return letturaConservata(
        m_tabelle ? &m_tabelle->bolli : nullptr, m_run.sMoneta, par,
        [&](ParametriBolli &letti) { return LeggiTabBolli(recordset(), m_run.sMoneta, letti); });
}

bool scCalcPiedeFat::leggiIvaBollo(const QString &iva, DatiIvaBollo &dati)
{
    return letturaConservata(
        m_tabelle ? &m_tabelle->ivaBolli : nullptr, iva, dati,
        [&](DatiIvaBollo &letti) { return LeggiIvaBollo(recordset(), iva, letti); });
}

ParametriBolli scCalcPiedeFat::parametriBolli() const
{
    // A per-bill expense takes the place of the table's code, account and bill parameters; the
    // exempt-invoice stamp and the receipt ladder stay the table's.
    ParametriBolli par = m_run.bolli;
    const ValoriRun::BolloSpesa &spesa = m_run.bolloSpesa;
    if (spesa.bBolliDaSpesa) {
        par.bBolliDaSpesa = true;
        par.sIvaBollo = spesa.sIvaBollo;
        par.sContoBollo = spesa.sContoBollo;
        par.dPercBollo = spesa.dPercBollo;
        par.dArrotBollo = spesa.dArrotBollo;
        par.sModoArrotBollo = spesa.sModoArrotBollo;
        par.dMinBollo = spesa.dMinBollo;
        par.dMaxBollo = spesa.dMaxBollo;
    }
    return par;
}

void scCalcPiedeFat::calcolaBolli(const std::optional<QString> &pvAddBolli)
{
    const ParametriBolli par = parametriBolli();
    // The kind of the stamps is that of their own VAT code: the summary's line when the document
    // has one, else the code's row of TabIva (read once, kept for the booking below).
    DatiIvaBollo datiIva;
    bool ivaTrovata = false;
    QString tipoIva;
    if (ogIve.obEsiste(par.sIvaBollo)) {
        tipoIva = ogIve.osTipoIva(par.sIvaBollo);
    } else {
        ivaTrovata = leggiIvaBollo(par.sIvaBollo, datiIva);
        tipoIva = datiIva.sTipoIva;
    }
    obBolliEsenti = TipoIvaBolliEsente(tipoIva);

    msFase = u"Calcolo Bolli"_s;
    const GestRecordset &rs = *mgRecordset;
    const QString addBolli =
        pvAddBolli ? *pvAddBolli : rs.Valore(msKeyTesta, osTabTesta + u".Bolli"_s).toText();
    const QString segno = rs.Valore(msKeyTesta, u"FattDocumenti.Segno"_s).toText();
    aggiungiBolli(BolloFatturaEsente(par, addBolli, odTotEsenteAppBol, segno,
                                     valoreMenu(u"Fat.Onlus"_s).toText()));
    if (uguale(addBolli, u"S"_s) && segno == u"+"
        && uguale(rs.Valore(msKeyTesta, u"PagTipi.AddBolli"_s).toText(), u"S"_s))
        bolliEffetti(par);

    if (ConfrontaValori(Variant(odTotBolli), Variant(0), -8) != 0)
        registraBolli(par, ivaTrovata ? &datiIva : nullptr);
}

void scCalcPiedeFat::bolliEffetti(const ParametriBolli &par)
{
    const GestRecordset &rs = *mgRecordset;
    // The amount to pay before the stamps on bills.
    Currency base = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
    if (obCassaPrevNoImpon)
        base -= ouTotCassaPrev;
    const qint16 n = NumeroEffetti(rs.Valore(msKeyTesta, u"Pagamenti.NumScad"_s).toInt());
    if (m_run.sTipoEffetto == u"3") {
        if (par.bBolliDaSpesa) {
            const QString &t = osTabTesta;
            speseBolliScadenze(
                par, base,
                PagamentoDoc{.tDataDoc = rs.Valore(msKeyTesta, t + u".DataRif"_s).toDate(),
                             .sPagamento = rs.Valore(msKeyTesta, t + u".Pagamento"_s).toText(),
                             .sGruppoCli = rs.Valore(msKeyTesta, t + u".GruppoCli"_s).toText(),
                             .sMastroCli = rs.Valore(msKeyTesta, t + u".MastroCli"_s).toText(),
                             .sContoCli = rs.Valore(msKeyTesta, t + u".ContoCli"_s).toText(),
                             .iNumDec = m_run.iNumDec});
        } else {
            aggiungiBolli(BolloTratta(par, base, n) * n);
        }
    } else if (m_run.sTipoEffetto == u"1") {
        aggiungiBolli(BolloRicevuta(par, base, n) * n);
    }
}

void scCalcPiedeFat::speseBolliScadenze(const ParametriBolli &par, Currency puBase,
                                        const PagamentoDoc &pag)
{
    QList<double> spese;
    QList<ErroreScad> errori;
    if (!SpeseBolliScadenze(par, pag, puBase, odTotIva, spese, errori, TerminiRun())) {
        // The charge of the bills cannot be computed: the document says why instead of
        // leaving it out unnoticed.
        for (const ErroreScad &e : errori)
            AccodaErrorePiede(e.numero, e.testo);
        return;
    }
    odTotBolliScad = 0;
    mdSpeseScad = QList<double>(spese.size(), 0.0);
    for (qsizetype i = 1; i < spese.size(); ++i) {
        odTotBolliScad += spese.at(i);
        mdSpeseScad[i] = spese.at(i);
    }
    aggiungiBolli(piede::valuta(odTotBolliScad));
}

void scCalcPiedeFat::aggiungiBolli(Currency puBolli)
{
    odTotBolli += puBolli;
    if (obBolliEsenti)
        odTotEsente += puBolli;
    odTotFattura += puBolli;
}

void scCalcPiedeFat::registraBolli(const ParametriBolli &par, const DatiIvaBollo *pDatiIva)
{
    if (!ogIve.obEsiste(par.sIvaBollo)) {
        if (!pDatiIva)
            vb::raise(0, u"scCalcPiedeFat"_s, u"Manca il codice IVA dei bolli :"_s + par.sIvaBollo);
        ogIve.AddIva(par.sIvaBollo);
        scIva &nuova = ogIve.ogIva(par.sIvaBollo);
        nuova.osDescrizione = pDatiIva->sDescrizioneBreve;
        nuova.osDescrLunga = pDatiIva->sDescrizione;
        nuova.osDescrMemo = pDatiIva->sDescrMemo;
        nuova.odAliquota = pDatiIva->uAliquota;
        nuova.osTipoIva = pDatiIva->sTipoIva;
        nuova.osApplBolloEse = pDatiIva->sApplBolloEse;
        nuova.obIvaEsente = obBolliEsenti;
    }
    scIva &iva = ogIve.ogIva(par.sIvaBollo);
    preparaConto(iva, par.sContoBollo, QString(), QString());
    // Booked as a value and a taxable amount, with no VAT of its own.
    accumula(iva, par.sContoBollo, QString(), QString(), &ImportiRiepIva::odSVal, odTotBolli);
    accumula(iva, par.sContoBollo, QString(), QString(), &ImportiRiepIva::odImpon, odTotBolli);
    iva.obIvaBolli = true;
}
