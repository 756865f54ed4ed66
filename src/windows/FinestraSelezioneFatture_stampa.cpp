// Starting a run from the selection windows: the checks of the ranges, the rate and the print
// date, the ranges handed to the engine, the exchange rates of the selected invoices.
#include "common/codiciConto.h"
#include "core/StatoProgramma.h"
#include "invoice_base/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/decode/TeldoxAiuto.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/CollVett.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/UtilFinestre.h"
#include "ui_common/coloriVb.h"
#include "windows/FinestraSelezioneFatture.h"
#include "windows/controlloDataStampa.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

bool FinestraSelezioneFatture::controllaDataStampa(const QString &psDataStampa,
                                                   bool pbFatturaSingola,
                                                   const QString &psPrefissoSingola)
{
    // ControllaDataStampaOk can throw VbError; the error is shown with MsgErrfrm and the date is
    // refused.
    try {
        // The single invoice's prefix comes first, then txt(90) when it is not empty; with no
        // prefix every sales register is checked.
        std::optional<QString> prefisso;
        if (pbFatturaSingola)
            prefisso = psPrefissoSingola;
        else if (!UtilGenerali::istanza().Vuoto(Variant(testo(90))))
            prefisso = testo(90);
        return ::ControllaDataStampaOk(psDataStampa, prefisso);
    } catch (const VbError &e) {
        MsgErrfrm(e);
        return false;
    }
}

// The LEFT JOINs keep every invoice header even when its currency or its account has no row; the
// Monete and PianoConti columns are then empty.
const QString FinestraSelezioneFatture::TabelleCambi =
    u"(FatTest LEFT JOIN Monete"_s + u" ON FatTest.Moneta = Monete.Moneta)"_s
    + u" left join PianoConti"_s + u" on PianoConti.Gruppo = FatTest.GruppoCli"_s
    + u" and PianoConti.Mastro = FatTest.MastroCli"_s
    + u" and PianoConti.Conto = FatTest.ContoCli"_s;

bool FinestraSelezioneFatture::caricaCambi(MotoreFattureBase &motore, const QString &psTabelle,
                                           const QString &psDove)
{
    CollVett &cambi = motore.ogCambi();
    // The store is emptied first so that currencies from an earlier run do not reach the dialog.
    cambi.Svuota();
    // The grouping reduces the selected invoices to their currencies, so each currency is written
    // once to the store however many invoices use it.
    const QString sql = u"SELECT FatTest.Moneta, Monete.Descrizione"_s + u" FROM "_s + psTabelle
                        + psDove + u" GROUP BY FatTest.Moneta, Monete.Descrizione"_s
                        + u" , Monete.NumDec, Monete.NumDecGest"_s
                        + u" ORDER BY FatTest.Moneta, Monete.Descrizione"_s;
    GestRecordset rs;
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoSnapshot);
    // This is read before the loop moves the cursor; with no rows the store stays empty and no
    // dialog is shown.
    const bool righe = !rs.Vuoto(chiave);
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
        const QString moneta = rs.Valore(chiave, u"Moneta"_s).toText();
        // Each currency is a key of the store, holding a description, a rate and possibly a date.
        cambi.ScriviStringa(moneta, true, rs.Valore(chiave, u"Descrizione"_s).toText());
        double cambio = 0;
        vb::Date dataCambio;
        TeldoxAiuto *libreria = Programma().ogTeldoxAiuto;
        // When there is no decode library, or it knows no rate at otDataStampa, the rate is 0 and
        // no date is written; the dialog row then gets an empty QDate.
        if (libreria && libreria->LeggiCambio(moneta, motore.otDataStampa, cambio, dataCambio)) {
            cambi.ScriviDouble(moneta, true, cambio);
            cambi.ScriviData(moneta, true, dataCambio);
        } else {
            cambi.ScriviDouble(moneta, true, 0);
        }
    }
    rs.Chiudi(chiave);
    if (!righe)
        return true;

    RichiestaCambi richiesta;
    richiesta.chiaveFinestra = osKeySec();
    // The dialog starts from the engine's current flag.
    richiesta.aggiornaTutti = motore.obAggTuttiCambi;
    for (const QString &moneta : cambi.Chiavi()) {
        const vb::Date dataCambio = cambi.LeggiData(moneta);
        richiesta.righe.append({moneta, cambi.LeggiStringa(moneta),
                                UtilGenerali::istanza().Vuoto(Variant(dataCambio), TipoValore::Data)
                                    ? QDate()
                                    : dataCambio.date(),
                                cambi.LeggiDouble(moneta)});
    }
    const RichiestaCambi risposta = MessageService::attivo().chiediCambi(richiesta);
    bool completi = true;
    for (const RigaCambio &r : risposta.righe) {
        // Every returned rate overwrites the store, including a 0; one 0 is enough to make the
        // result false.
        cambi.ScriviDouble(r.moneta, true, r.cambio);
        completi = completi && r.cambio != 0;
    }
    // The flag is taken from the dialog even when a rate is still missing.
    motore.obAggTuttiCambi = risposta.aggiornaTutti;
    // Without a user to set them (a whole run logged), a missing rate ends the command.
    if (!completi)
        msgCom(u"Si prega di inserire tutti i cambi"_s, u"&Ok"_s);
    return completi;
}

bool FinestraSelezioneFatture::intervalliCrescenti(bool pbAgenti)
{
    // The rows are checked in order, so the message shown belongs to the first range out of order;
    // each row carries the comparison kind passed to VerificaIntervalli.
    const struct
    {
        int da, a, tipo;
        const char16_t *testo;
    } intervalli[] = {
        {10, 20, 8, u"Si prega di inserire i tipi documento Fattura in ordine crescente"},
        {30, 40, 7, u"Si prega di inserire le date riferimento in ordine crescente"},
        {50, 60, 3, u"Si prega di inserire i numeri riferimento in ordine crescente"},
        {70, 80, 7, u"Si prega di inserire le date di Fattura in ordine crescente"},
        {100, 120, 3, u"Si prega di inserire i numeri di Fattura in ordine crescente"},
        {140, 150, 8, u"Si prega di inserire i codici in ordine crescente"},
        {235, 240, 8, u"Si prega di inserire i codici agente in ordine crescente"},
    };
    const UtilGenerali &u = UtilGenerali::istanza();
    for (const auto &i : intervalli) {
        // The agents row must stay last: the break would skip any row placed after it when
        // pbAgenti is false.
        if (i.da == 235 && !pbAgenti)
            break;
        // Only the answer 1 refuses a range; any other answer lets it pass.
        if (u.VerificaIntervalli(Variant(testo(i.da)), Variant(testo(i.a)), i.tipo) == 1) {
            vb::MsgBox(QString::fromUtf16(i.testo));
            return false;
        }
    }
    return true;
}

bool FinestraSelezioneFatture::numeriValidi(std::initializer_list<int> campi)
{
    static const QHash<int, QString> messaggi = {
        {50, u"Il numero riferimento iniziale non è valido"_s},
        {60, u"Il numero riferimento finale non è valido"_s},
        {100, u"Il numero documento iniziale non è valido"_s},
        {120, u"Il numero documento finale non è valido"_s},
        {160, u"Il numero di copie non è valido"_s},
        {230, u"Il numero di fatture da stampare non è valido"_s},
    };
    // Fields are checked in the caller's order and the first failure stops the loop, so only one
    // field is turned red and reported.
    for (const int Index : campi) {
        if (!numeroValido(Index)) {
            coloriVb::impostaSfondo(txtCampo(Index), Finestre().glColoreErrore);
            vb::MsgBox(messaggi.value(Index) + u": inserire un numero intero"_s);
            return false;
        }
    }
    return true;
}

bool FinestraSelezioneFatture::cambioPresente()
{
    // isVisibleTo(Pic(2)) reads the row's own visibility, so the check holds even while the window
    // itself is hidden.
    if (txtCampo(220)->isVisibleTo(controllo(u"Pic"_s, 2))
        && UtilGenerali::istanza().TestoInDoppio(Variant(testo(220)), true) == 0) {
        vb::MsgBox(u"Si prega di inserire il cambio"_s);
        return false;
    }
    return true;
}

void FinestraSelezioneFatture::impostaIntervalliDocumento(MotoreFattureBase &m)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto data = [&](int Index) { return u.TestoInData(Variant(testo(Index)), true); };
    // Numbers are read with false, while dates use true.
    const auto numero = [&](int Index) { return u.TestoInLong(Variant(testo(Index)), false); };
    // The document types and the prefix go to the engine as typed, without trimming.
    m.osTipoDocDa = testo(10);
    m.osTipoDocA = testo(20);
    m.otDataRifDa = data(30);
    m.otDataRifA = data(40);
    m.olNumRifDa = numero(50);
    m.olNumRifA = numero(60);
    m.otDataDocDa = data(70);
    m.otDataDocA = data(80);
    m.osTipoCliFor = testo(130);
    m.osPrefDa = testo(90);
    m.olNumDocDa = numero(100);
    m.olNumDocA = numero(120);
}

void FinestraSelezioneFatture::impostaConti(MotoreFattureBase &m)
{
    // ScomponiConto fills the three engine fields of each end of the range.
    ScomponiConto(testo(140), m.osGruppoCliForDa, m.osMastroCliForDa, m.osContoCliForDa);
    ScomponiConto(testo(150), m.osGruppoCliForA, m.osMastroCliForA, m.osContoCliForA);
}

void FinestraSelezioneFatture::impostaClassiTrasporto(MotoreFattureBase &m)
{
    // Only class elements 1 to 5 are used; element 0 of the lists is never read.
    for (int i = 1; i <= 5; ++i) {
        m.osPdcClasseAttrDa(i, msClasseAttrDa.value(i));
        m.osPdcClasseAttrA(i, msClasseAttrA.value(i));
    }
    m.osCatDa = msCatDa;
    m.osCatA = msCatA;
    m.osZonDa = msZonDa;
    m.osZonA = msZonA;
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto data = [&](int Index) { return u.TestoInData(Variant(testo(Index)), true); };
    // The time boxes hold "hh.mm" as the window fills them in, or any time their check reads;
    // a date reading would lose those, so they are read as times first.
    const auto ora = [&](int Index) { return TestoInOra(testo(Index)).value_or(data(Index)); };
    m.otDataInizioTrasp = data(180);
    m.otOraInizioTrasp = ora(190);
    m.otDataRitiroMerce = data(200);
    m.otOraRitiroMerce = ora(210);
}

void FinestraSelezioneFatture::leggiOpzione(const QString &nome, qint16 &valore) const
{
    // When no option is chosen, the caller's value survives, so it acts as the default.
    if (const int scelta = opzioneScelta(nome); scelta >= 0)
        valore = qint16(scelta);
}

bool FinestraSelezioneFatture::dataStampaAccettata(const vb::Date &ptData, qint16 piTipoSta)
{
    const vb::Date oggi = Programma().gtDataLavoro;
    // For example, with the working date 10/05 a print date of 11/05 is refused for every print
    // type.
    if (ptData > oggi) {
        vb::MsgBox(u"La data di stampa non può essere superiore a "_s
                   + vb::Format(oggi, u"dd/mm/yyyy"_s));
        return false;
    }
    // Only print types 0 and 1 are checked further; any other type is accepted after the
    // working-date test.
    if (piTipoSta != 0 && piTipoSta != 1)
        return true;
    // An empty txt(170) gets the "obbligatoria" message; text that is present gets "non è valida".
    if (UtilGenerali::istanza().Vuoto(Variant(ptData), TipoValore::Data)) {
        // A text that is no date ("31/02/2026") converts to the empty date too.
        vb::MsgBox(testo(170).trimmed().isEmpty() ? u"La data di stampa è obbligatoria"_s
                                                  : u"La data di stampa non è valida"_s);
        return false;
    }
    // A field still showing the error colour is refused even when its text converts to a date.
    if (coloriVb::sfondo(txtCampo(170)) == Finestre().glColoreErrore) {
        vb::MsgBox(u"La data di stampa è Errata"_s);
        return false;
    }
    // This calls the window's own override with the text of txt(170), not the shared function used
    // by controllaDataStampa.
    return ControllaDataStampaOk(testo(170));
}

bool FinestraSelezioneFatture::impostaCambi(MotoreFattureBase &m, bool pbFatturaSingola,
                                            const QString &psMoneta)
{
    if (!pbFatturaSingola)
        return CaricaCambi();
    // A single invoice takes its rate from txt(220) under that invoice's currency, with no query
    // and no dialog, and sets obAggTuttiCambi.
    m.ogCambi().ScriviDouble(psMoneta, true,
                             UtilGenerali::istanza().TestoInDoppio(Variant(testo(220)), false));
    m.obAggTuttiCambi = true;
    return true;
}

bool FinestraSelezioneFatture::lasciaSoloRistampa(bool pbSelDaFile, qint16 piTipoSta)
{
    QRadioButton *ristampa = opzione(u"OptTipoSta"_s, 2);
    // All three must hold: the selection comes from a work list, Ristampa is hidden and the print
    // was final; otherwise the options stay as they are.
    if (!pbSelDaFile || !ristampa->isHidden() || piTipoSta != 1)
        return false;
    ristampa->setChecked(true);
    // The other two options are hidden before Ristampa is shown, so the chosen Ristampa is the
    // only visible option.
    opzione(u"OptTipoSta"_s, 0)->setVisible(false);
    opzione(u"OptTipoSta"_s, 1)->setVisible(false);
    ristampa->setVisible(true);
    return true;
}
