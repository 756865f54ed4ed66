// The selection windows' checks before a pre-print or a final print: the print date and the
// exchange rates of the selected invoices.
#include "core/StatoProgramma.h"
#include "invoice_print/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/decode/TeldoxAiuto.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"
#include "windows/FinestraSelezioneFatture.h"
#include "windows/controlloDataStampa.h"

using namespace Qt::StringLiterals;

bool FinestraSelezioneFatture::controllaDataStampa(const QString &psDataStampa,
                                                   bool pbFatturaSingola,
                                                   const QString &psPrefissoSingola)
{
    try {
        std::optional<QString> prefisso;
        if (pbFatturaSingola)
            prefisso = psPrefissoSingola;
        else if (!UtilGenerali::istanza().Vuoto(Variant(testo(90))))
            prefisso = testo(90);
        return ControllaDataStampaOk(psDataStampa, prefisso);
    } catch (const VbError &e) {
        MsgErrfrm(e);
        return false;
    }
}

const QString FinestraSelezioneFatture::TabelleCambi =
    u"(FatTest LEFT JOIN Monete"_s + u" ON FatTest.Moneta = Monete.Moneta)"_s
    + u" left join PianoConti"_s + u" on PianoConti.Gruppo = FatTest.GruppoCli"_s
    + u" and PianoConti.Mastro = FatTest.MastroCli"_s
    + u" and PianoConti.Conto = FatTest.ContoCli"_s;

bool FinestraSelezioneFatture::caricaCambi(MotoreFattureBase &motore, const QString &psTabelle,
                                           const QString &psDove)
{
    CollVett &cambi = motore.ogCambi();
    cambi.Svuota();
    const QString sql = u"SELECT FatTest.Moneta, Monete.Descrizione"_s + u" FROM "_s + psTabelle
                        + psDove + u" GROUP BY FatTest.Moneta, Monete.Descrizione"_s
                        + u" , Monete.NumDec, Monete.NumDecGest"_s;
    GestRecordset rs;
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoSnapshot);
    const bool righe = !rs.Vuoto(chiave);
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
        const QString moneta = rs.Valore(chiave, u"Moneta"_s).toText();
        cambi.ScriviStringa(moneta, true, rs.Valore(chiave, u"Descrizione"_s).toText());
        double cambio = 0;
        vb::Date dataCambio;
        TeldoxAiuto *libreria = Programma().ogTeldoxAiuto;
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
    richiesta.aggiornaTutti = motore.obAggTuttiCambi;
    for (const QString &moneta : cambi.Chiavi()) {
        const vb::Date dataCambio = cambi.LeggiData(moneta);
        richiesta.righe.append(
            {moneta, cambi.LeggiStringa(moneta),
             UtilGenerali::istanza().Vuoto(Variant(dataCambio), 7) ? QDate() : dataCambio.date(),
             cambi.LeggiDouble(moneta)});
    }
    const RichiestaCambi risposta = MessageService::attivo().chiediCambi(richiesta);
    bool completi = true;
    for (const RigaCambio &r : risposta.righe) {
        cambi.ScriviDouble(r.moneta, true, r.cambio);
        completi = completi && r.cambio != 0;
    }
    motore.obAggTuttiCambi = risposta.aggiornaTutti;
    // Without a user to set them (a whole run logged), a missing rate ends the command.
    if (!completi)
        msgCom(u"Si prega di inserire tutti i cambi"_s, u"&Ok"_s);
    return completi;
}
