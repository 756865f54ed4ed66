#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_print/Zorna.h"
#include "print_output/ValoreParStampa.h"
#include "print_output/stampanti.h"
#include "runtime/VbError.h"
#include "startup/apriDatabase.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/messages/MessageService.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

void Zorna::CicloStampa()
{
    GestRecordset &rs = mgRecordset();
    while (!rs.FineRecord(msRsSelezione) && !mgStampa->Interrotta()) {
        mbStampaOk = false;
        const qint32 erroriPrima = miNumErrori;
        msFatturaInCorso = FatturaCorrente();
        const int esito = LeggiFattura();
        // A lost connection to the server stops the run at this invoice, whatever caught it.
        if (esito == 2 || ConnessioneAziendaPersa()) {
            ErroreArrestoInElenco(erroriPrima);
            return;
        }
        if (esito == 0) {
            if (!StampaFattura() || ConnessioneAziendaPersa())
                return;
            ChiudiSenzaErrori(msRsDettaglio);
            ChiudiSenzaErrori(msRsSpese);
        }
        // The invoice's keys go with their recordsets: none names a query of the next one.
        ChiudiSenzaErrori(msRsTestata);
        ChiudiSenzaErrori(msRsMovimento);
        rs.Successivo(msRsSelezione);
        msFatturaInCorso.clear();
        if (rs.FineRecord(msRsSelezione) || !mbStampaOk)
            continue;
        ProssimaFattura();
        // A job the printer did not take ends the run: the next invoices stay unnumbered.
        if (!msConsegnaFallita.isEmpty())
            return;
    }
}

int Zorna::LeggiFattura()
{
    mdTotParziale = 0;
    if (uguale(msDataDoc, u"S"_s))
        otDataStampa = valoreSelezione(u"DataRif"_s).toDate();
    miNumErrCodiceIniz = miNumErrCodice;

    QString sql;
    PrepSqlTestata(sql);
    if (!ApriTestata(sql, NomeDbOdbc(Programma().NomeDbAzienda) ? 64 : 0))
        return 1;
    ImpostaFlagStampa();
    ImpostaCopieFattura(miCopieFattura = oiNumCopie);

    PrepSqlDettaglio(msSqlDettaglio);
    if (!ApriDettaglio(msSqlDettaglio, u"La fattura"_s))
        return 1;
    // Values that the fields or the document cannot hold refuse the invoice before its number.
    if (!ControllaValoriRighe())
        return 1;
    miAnnoEmail = valoreSelezione(u"Anno"_s).toInt();
    mlNumRifEmail = valoreSelezione(u"NumRif"_s).toLong();
    mtDataEmail = valoreSelezione(u"DataInvEmail"_s).toDate();

    if (const int esito = NumeraEBloccaFattura(); esito != 0)
        return esito;
    mbFatturaNumerata = oiTipoSta == 1;
    mbPdfNominato = false;
    if ((msPdfFattura.isEmpty() || !obPdfUno) && ogOpzSta->StaVid() == 0 && obPdfAutom) {
        msPdfFattura = NomePdfFattura();
        mbPdfNominato = true;
    }
    return 0;
}

void Zorna::ImpostaFlagStampa()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    ImpostaFlagDocumento(mbSplitPayment);
    const QString descrTotale =
        LeggiParPersonal(u"EvasioneDDT"_s, u"RigaDescrTotale"_s, Variant(QString())).toText();
    mbRigaDescrTotale = uguale(descrTotale, u"S"_s) || uguale(descrTotale, u"P"_s);
    msLingua = sel(u"Lingua"_s);
    mbLingua = !u.Vuoto(Variant(msLingua), TipoValore::Testo);

    mbTipoDocIntegr = false;
    const QString tipoDoc =
        mgRecordset().Valore(msRsTestata, u"FattDocumenti.FETipoDoc"_s).toText();
    if (uguale(tipoDoc.left(2), u"TD"_s)) {
        const qint16 numero = u.TestoInIntero(Variant(tipoDoc.mid(2)));
        mbTipoDocIntegr = numero >= 16 && numero <= 20;
    }
    msPreDoc = sel(u"PreDoc"_s);
}

bool Zorna::StampaFattura()
{
    GestRecordset &rs = mgRecordset();
    if (mbPdfNominato) {
        if (auto *opzioni = dynamic_cast<OpzioniStampa *>(ogOpzSta))
            ImpostaStampantePredefinita(*opzioni, 0);
        const StatoProgramma &p = Programma();
        ogOpzSta->ValoreOpzione(u"PdfAutomImpPar"_s, 12,
                                QList<Variant>{Variant(p.PathIniPrincipale),
                                               Variant(p.PathIniSecondario),
                                               Variant(ValoreParStampa(u"UsaPdfCreator"_s)),
                                               Variant(ValoreParStampa(u"CreatorAutosaveStart"_s)),
                                               Variant(ValoreParStampa(u"UsaPdf995"_s))});
        ogOpzSta->ValoreOpzione(u"PdfNomeFile"_s, 12, Variant(msPdfFattura));
        Variant attiva;
        mgStampa->LeggiValoreLavoro(u"AttivaPdfAutom"_s, 12, attiva);
        if (attiva.toBool() && ogOpzSta->ValoreOpzione(u"EmailInvia"_s, 12).toBool()) {
            miEsitoEmail = PrepDatiEmail().toInt();
            mbEmailPreparata = true;
            miAnnoEmailPrep = miAnnoEmail;
            mlNumRifEmailPrep = mlNumRifEmail;
            mtDataEmailPrep = mtDataEmail;
            RicordaFatturaEmail();
            if (miEsitoEmail == 2) {
                const int risposta = msgCom(
                    u"Ci sono stati errori nella preparazione dati invio email"_s, u"&Uscire"_s,
                    u"&Proseguire"_s, std::nullopt, std::nullopt, 80, false, 600);
                // Only "&Proseguire" goes on: no answer is no consent.
                if (risposta != 2)
                    return false;
            }
        }
    }
    if (mbCambioApplicato)
        rs.Riapri(msRsDettaglio, msSqlDettaglio, 2);
    StampaCopie();
    if (oiTipoSta == 1)
        AggiornaDopoStampa();
    // Only a reprint that reaches a printer, a file or a PDF makes up for the print that may be
    // missing; one shown on screen alone leaves the invoice to be reprinted.
    else if (oiTipoSta == 2 && mbStampaOk && ogOpzSta->StaVid() != 1)
        mRistampateNelLavoro.append(
            {qint16(valoreSelezione(u"Anno"_s).toLong()), valoreSelezione(u"NumRif"_s).toLong()});
    return true;
}

void Zorna::StampaCopie()
{
    GestRecordset &rs = mgRecordset();
    const qint16 copie = miCopieFattura;
    for (miCopia = 1; miCopia <= copie; ++miCopia) {
        mbStampaOk = false;
        mdTotVuoti = 0;
        msRiepCod = QStringList{QString()};
        msRiepDes = QStringList{QString()};
        for (QList<double> *riep : {&mdRiep1, &mdRiep2, &mdRiep3, &mdRiep4, &mdRiep5, &mdRiep6})
            *riep = QList<double>{0};
        mdProgr1 = 0;
        mdProgr2 = 0;
        // Each copy starts its own page count and its own per-attribute totals.
        NumPag = 1;
        msTotAttrCod = QStringList{QString()};
        msTotAttrDes = QStringList{QString()};
        mdTotAttr = QList<double>{0};
        rs.PrimoRecord(msRsDettaglio);
        StampaCopia(mbStampaOk);
        QCoreApplication::processEvents();
        if (mgStampa->Annullata() || !mbStampaOk)
            break;
        if (miCopia < copie) {
            ++miPagina;
            mgStaMod->NuovaPagina();
        }
    }
}

void Zorna::AggiornaDopoStampa()
{
    if (!mbStampaOk) {
        // Copies that failed leave the invoice unposted: it keeps its number, is not marked
        // printed and stays selectable for a new final print.
        AccodaErrore(0, FatturaCorrente() + u": stampa non completata, fattura non aggiornata"_s);
    }
    RegistraFatturaFinale(mbStampaOk);

    const bool stampata = mbStampaOk && miNumErrCodice <= miNumErrCodiceIniz;
    // A job of this invoice alone is handed over before the invoice is marked printed: its PDF
    // is in place (written, synced, renamed) or its pages with the printer before any row says
    // it printed. A kill in between leaves the invoice posted under its lock, which the next run
    // completes and lists to be reprinted. A job that fails is told as before, the invoice
    // marked printed. Its copies whole, it is handed over also when the posting failed (it would
    // be with the next invoice): the settling that follows then knows the print delivered, and
    // does not list the invoice to be reprinted.
    if (mbStampaOk && LavoroPerFattura()) {
        if (stampata)
            RegistraFatturaNelLavoro();
        mbStampaConsegnata = ConsegnaLavoro(false);
        mbLavoroConsegnato = true;
    }
    // The invoice printed and its lock released reach other users together, and a crash
    // leaves both or neither: one commit. One that fails gives the lock back, for the settling
    // of the invoice.
    {
        RilascioInTransazione rilascio(*this);
        Transazione fine(gestoreDb(), chiaveDbAzienda());
        if (stampata) {
            GestRecordset &rs = mgRecordset();
            rs.Modifica(msRsSelezione);
            rs.ImpostaValore(msRsSelezione, u"Stato"_s, Variant(u"S"_s));
            rs.Aggiorna(msRsSelezione);
        }
        FinAggFat();
        fine.conferma();
        rilascio.confermata();
    }
    mbFatturaNumerata = false;
    SistemaFatturaFermata();
    if (stampata && !mbLavoroConsegnato)
        RegistraFatturaNelLavoro();
}

void Zorna::RilasciaFatturaNumerata()
{
    if (!mbFatturaNumerata)
        return;
    mbFatturaNumerata = false;
    SistemaFatturaFermata();
}
