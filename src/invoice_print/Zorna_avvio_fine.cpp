#include "common/blocchi.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/util/ListaErroriLimitata.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

void messaggio(const QString &testo)
{
    msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
}

/// One step of the end of the run: an error is shown and the next step follows.
template <class F> void passo(F &&azione)
{
    try {
        azione();
    } catch (const VbError &e) {
        MsgErrfrm(e);
    }
}

/// The failed e-mails of a run, one line each; past the list's limit, how many there were.
QString elencoErroriEmail(const QString &elenco, qint32 numero)
{
    QString testo = u"Ci sono stati errori nell'invio delle email:\r\n"_s + elenco;
    if (testo.endsWith(u"\r\n"_s))
        testo.chop(2);
    if (numero > ListaErroriLimitata::LimiteRighe)
        testo += u"\r\nEmail non inviate: "_s + QString::number(numero)
                 + u" (l'elenco completo è nel file del log)"_s;
    return testo;
}

/// Lets the job's windows go of it.
void staccaFinestre(LavoroStampa &lavoro)
{
    if (ProgressoStampa *progresso = lavoro.FormProgresso())
        progresso->ImpostaLavoro(nullptr);
    if (AnteprimaStampa *anteprima = lavoro.FormAnteprima())
        anteprima->ImpostaLavoro(nullptr);
}

} // namespace

void Zorna::ProssimaFattura()
{
    ++miPagina;
    if (!LavoroPerFattura() && !mbLavoroConsegnato) {
        mgStaMod->NuovaPagina();
        return;
    }
    // The invoice's job was handed over before it was marked printed (AggiornaDopoStampa).
    if (!std::exchange(mbLavoroConsegnato, false) && !ConsegnaLavoro(false))
        return;
    if (!msConsegnaFallita.isEmpty())
        return;
    if (ogOpzSta->StaVid() == 0 && obPdfAutom) {
        Variant fine;
        mgStampa->LeggiValoreLavoro(u"FinePdfAutom"_s, 12, fine);
        if (!fine.toBool())
            messaggio(u"Errore nella chiusura del pdf"_s);
        AggDataInvioEmail(miEsitoEmail);
        Variant errori;
        mgStampa->LeggiValoreLavoro(u"EmailErr"_s, 12, errori);
        mdErroriEmail += std::abs(errori.toDouble());
    }
    NuovoLavoroFattura();
}

void Zorna::RilasciaRecordset()
{
    ChiaveArtLingue.clear();
    ChiaveLotti.clear();
    MotoreFattureBase::RilasciaRecordset();
}

void Zorna::NuovoLavoroFattura()
{
    try {
        // The old job is let go of by everything that held it.
        mgStaMod->Lavoro(nullptr);
        staccaFinestre(*mgStampa);
        mgStampa->FormProgresso(nullptr);
        mgStampa->FornitoreDati(nullptr);
        mgStampa->Opzioni(nullptr);
    } catch (const VbError &) {
        // The job is released in any case.
    }
    mgStampa.reset();
    QCoreApplication::processEvents();
    mgStampa = NuovoLavoro();
    InizializzaLavoro();
    if (ProgressoStampa *progresso = mgStampa->FormProgresso()) {
        progresso->ImpostaTitolo(msCaptionStampa);
        progresso->ImpostaLavoro(mgStampa.get());
    }
    if (AnteprimaStampa *anteprima = mgStampa->FormAnteprima())
        anteprima->ImpostaLavoro(mgStampa.get());
    mgStaMod->Lavoro(mgStampa.get());
    ParametriLavoro(ogOpzSta->StaVid() == 0 && obPdfAutom ? 2 : 0);
    mgStaMod->ApriModello(msSezione, ogOpzSta->DoveStampo(), ogOpzSta->Modello());
    mgStampa->ImpostaValoreLavoro(u"EmailErrMsg"_s, 12, Variant(false));
    if (mbFineCorpoIniz) {
        mbFineCorpo = true;
        mvSotAgg = mvSotAggIniz;
        mgStaMod->ImpostaValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
        mgStaMod->LeggiValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
    }
}

void Zorna::FineStampa()
{
    // A run stopped by a lost connection is told once, by its window, with the run's list: the
    // print model's errors go at its end instead of a message of their own.
    passo([&] {
        if (!mgStaMod || mgStaMod->NumErrori() <= 0)
            return;
        if (!ConnessioneAziendaPersa())
            messaggio(mgStaMod->TestoErrori());
        else
            AccodaTestoInElenco(mgStaMod->TestoErrori());
    });
    // A run stopped by a lost connection is told once, by its window, with this list.
    passo([&] {
        if (miNumErrori > 0 && !ConnessioneAziendaPersa())
            messaggio(msErrori);
    });
    passo([&] {
        if (haRecordset())
            mgRecordset().ChiudiTutti();
        RilasciaRecordset();
    });
    passo([&] {
        if (mgStampa && msConsegnaFallita.isEmpty())
            ConsegnaLavoro(true);
        if (!msConsegnaFallita.isEmpty())
            messaggio(msConsegnaFallita);
    });
    passo([&] { AggDataInvioEmail(miEsitoEmail); });
    passo([&] {
        if (mgStampa) {
            Variant errori;
            mgStampa->LeggiValoreLavoro(u"EmailErr"_s, 12, errori);
            mdErroriEmail += std::abs(errori.toDouble());
        }
    });
    passo([&] {
        if (mgStaMod)
            mgStaMod->Lavoro(nullptr);
        if (mgStampa) {
            staccaFinestre(*mgStampa);
            mgStampa->FornitoreDati(nullptr);
            mgStampa->Opzioni(nullptr);
        }
    });
    mgStampa.reset();
    passo([&] {
        // One message for the whole run: each failed e-mail with its invoice, recipients and
        // cause; the log tells only of failures the run could not name.
        if (miNumErroriEmail > 0)
            messaggio(elencoErroriEmail(msErroriEmail, miNumErroriEmail));
        else if (mdErroriEmail != 0)
            messaggio(u"Ci sono stati errori nell'invio delle email: leggere il file del log"_s);
    });
    passo([&] {
        if (!mbStampato) {
            // A refused print date or destination, or an error that stopped the run, has its
            // own message: the range is not what was empty.
            if (!mbDataRifiutata && !mbDestinazioneRifiutata && !RunArrestato())
                messaggio(u"Non ci sono dati nell'intervallo richiesto"_s);
        } else if (obStaDocFine && msConsegnaFallita.isEmpty()) {
            StampaDocFine();
        }
    });
    obStaAtt = false;
    mgStaMod.reset();
}
