#include "common/anni.h"
#include "common/blocchi.h"
#include "common/causali.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_base/MotoreFattureBase.h"
#include "invoice_base/ProceduraCorrente.h"
#include "invoice_base/logging.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/FinituraFatture.h"
#include "updates/RigheRun.h"
#include "updates/StatiLock.h"
#include "warehouse/MovimentiMagazzino.h"

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Retries of a lock that failed on an error, before the run stops.
constexpr int MaxRitentativiLock = 3;

QString testoFattura(qint32 numRif, qint16 anno)
{
    return u"Fattura n.rif "_s + QString::number(numRif) + u" anno "_s + QString::number(anno);
}

} // namespace

int MotoreFattureBase::NumeraEBloccaFattura()
{
    m_numerata.reset();
    mbStampaConsegnata = false;
    if (oiTipoSta != 1)
        return 0;
    int risultato = 0;
    PrendeNumeroELock(risultato);
    if (risultato != 1 && risultato != 2) {
        const qint16 anno = qint16(valoreSelezione(u"Anno"_s).toLong());
        m_numerata =
            FatturaNumerata{anno, valoreSelezione(u"NumRif"_s).toLong(),
                            ComponiNumeroDocumento(msPreDoc, valoreSelezione(u"NumDoc"_s), true),
                            msErrori.size(), QString()};
        return 0;
    }
    FinAggFat();
    if (risultato == 2)
        SistemaFatturaNonNumerata();
    // A lock kept for an invoice passed by (its delivery notes' locks could not all be released)
    // stays for the settling of the next run; its key goes, for the next invoice's lock.
    if (!msLockFattura.isEmpty())
        chiudiLockNonPreso();
    return risultato;
}

void MotoreFattureBase::SistemaFatturaNonNumerata()
{
    // Without a lock kept there is nothing to settle; a lost connection settles nothing either:
    // the next run, on a new connection of its own, finds the lock stale and settles it.
    if (msLockFattura.isEmpty() || ConnessioneAziendaPersa())
        return;
    // Its entry follows the stop's, under the same step.
    const ProceduraCorrente procedura(NomeProcCorrente, u"Prende Numero Fattura E lock testata"_s);
    const qint16 anno = qint16(valoreSelezione(u"Anno"_s).toLong());
    const qint32 numRif = valoreSelezione(u"NumRif"_s).toLong();
    const QString esito = FinisceFatturaFermata(anno, numRif, msLockFattura);
    AccodaErrore(0, testoFattura(numRif, anno) + u": "_s + esito);
}

MotoreFattureBase::RilascioInTransazione::RilascioInTransazione(MotoreFattureBase &motore)
    : m_motore(motore)
    , m_tenuto(!motore.msLockFattura.isEmpty())
{
    if (!m_tenuto)
        return;
    m_anno = qint16(motore.valoreSelezione(u"Anno"_s).toLong());
    m_numRif = motore.valoreSelezione(u"NumRif"_s).toLong();
}

MotoreFattureBase::RilascioInTransazione::~RilascioInTransazione()
{
    // Nothing was released, or the release stands. A lost connection took the transaction with
    // it: the next run, on a connection of its own, finds the row stale and settles it.
    if (m_confermata || !m_tenuto || !m_motore.msLockFattura.isEmpty() || ConnessioneAziendaPersa())
        return;
    try {
        LockTrovato trovato;
        ErroreCorrente errore;
        if (RiprendiLock({u"F"_s, m_anno, m_numRif, u"La fattura"_s}, m_motore.msLockFattura,
                         trovato, &errore)
            == BloccoPreso)
            return;
        m_motore.chiudiLockNonPreso();
        qCWarning(lcMotoreFatture).noquote()
            << testoFattura(m_numRif, m_anno)
            << ": lock non ripreso dopo l'annullamento del suo rilascio:" << errore.descrizione;
    } catch (const VbError &e) {
        m_motore.msLockFattura.clear();
        qCWarning(lcMotoreFatture).noquote()
            << testoFattura(m_numRif, m_anno)
            << ": lock non ripreso dopo l'annullamento del suo rilascio:" << e.description();
    }
}

void MotoreFattureBase::PrendeNumeroELock(int &piRisultato)
{
    const ProceduraCorrente procedura(NomeProcCorrente, u"Prende Numero Fattura E lock testata"_s);
    std::optional<Transazione> transazione;
    QString fattura;
    try {
        mbCambioApplicato = false;
        GestRecordset &rs = mgRecordset();
        const UtilGenerali &u = UtilGenerali::istanza();

        const qint16 anno = qint16(valoreSelezione(u"Anno"_s).toLong());
        const qint32 numRif = valoreSelezione(u"NumRif"_s).toLong();
        fattura = testoFattura(numRif, anno);
        qint32 numDoc = valoreSelezione(u"NumDoc"_s).toLong();
        Variant dataDoc = valoreSelezione(u"DataDoc"_s);
        const QString preDoc = msPreDoc;
        const bool notaCred = rs.Valore(msRsTestata, u"FattDocumenti.Segno"_s).toText() == u"-"_s;

        piRisultato = prendeLock(anno, numRif);
        if (piRisultato != 0)
            return;

        // The row is read again under the lock: another run may have printed the invoice
        // since the selection was read.
        rs.AggiornaResta(msRsSelezione, true);
        if (!valoreSelezione(u"Stato"_s).toText().isEmpty()) {
            SbloccaRecord(msLockFattura, -1);
            AccodaErrore(0, testoFattura(numRif, anno) + u" Già stampata. "_s);
            piRisultato = 1;
            return;
        }

        if (mbMovMagazzino && mbRiepilogativa) {
            const RigheRun righe = righeRun();
            QString utente;
            qint32 errore = 0;
            QString testo;
            const int esito = AggiornamentiFattura::attivo().BloccaMovBolleFattura(
                anno, numRif, utente, mbRaggruppaDdt, righe.mgRecordset, righe.msRsMovimento,
                errore, testo, false, u"F"_s);
            if (esito != 0) {
                // An invoice left out, or a run stopped, gives the invoice back to the other
                // users now: its entry carries the lock state, so the end of the invoice would
                // keep the lock row for good, with nothing reserved under it. Only when some of
                // its delivery notes' locks could not be released (-7000 and below) does the
                // invoice's lock stay, so that they are settled with it.
                if (errore > -7000)
                    SbloccaRecord(msLockFattura, -1);
                AccodaErrore(errore, testo);
                piRisultato = esito;
                return;
            }
        }

        transazione.emplace();
        if (u.Vuoto(u.ConvertiTipo(dataDoc, TipoValore::Data), TipoValore::Data))
            dataDoc = Variant(otDataStampa);
        if (numDoc == 0) {
            const qint16 annoDoc = qint16(dataDoc.toDate().date().year());
            if (PrendeNumeroFattura(annoDoc, preDoc, numDoc, u"V"_s, notaCred, false) == 2) {
                transazione->annulla();
                piRisultato = 2;
                return;
            }
            dataDoc = Variant(otDataStampa);
        }

        if (valoreSelezione(u"Cambio"_s).toDouble() == 0 || obAggTuttiCambi) {
            const QString moneta = valoreSelezione(u"Moneta"_s).toText();
            if (ogCambi().Esiste(moneta)) {
                const double cambio = ogCambi().LeggiDouble(moneta);
                if (valoreSelezione(u"Cambio"_s).toDouble() != cambio) {
                    mbCambioApplicato = true;
                    rs.Modifica(msRsSelezione);
                    rs.ImpostaValore(msRsSelezione, campoSelezione(u"Cambio"_s), Variant(cambio));
                    rs.Aggiorna(msRsSelezione);
                    convertiRighe(msTabDett, anno, numRif, cambio, moneta, false);
                    if (uguale(valoreMenu(u"Mag.GesTaglie"_s).toText(), u"S"_s))
                        convertiRighe(msTabLiv, anno, numRif, cambio, moneta, true);
                }
            }
        }

        qint32 numMov = 0;
        qint16 annoMov = 0;
        const bool movimento = mbMovMagazzino && !mbRiepilogativa;
        if (movimento) {
            QString utente, padre;
            MovimentiMagazzino::attivo().CreaMovimentoDaDocumento(
                u"F"_s, anno, preDoc, numDoc, dataDoc.toDate(), numRif, rs, msRsSelezione,
                msRsTestata, numMov, annoMov, utente, msRsMovimento, msLockMovimento,
                u"FattDocumenti.MagCausale"_s, QString(), padre, QString());
            auto causale = [&](const QString &campo) {
                return rs.Valore(msRsTestata, u"MagCausali."_s + campo).toText();
            };
            msTipoOpCausale =
                TipoOperazioneCausale(causale(u"TipoMov"_s), causale(u"CarScar"_s),
                                      causale(u"Prov"_s), causale(u"Segno"_s), msMatrCausaliRientro,
                                      causale(u"MagCausale"_s), msMatrCausaliNoMovCar);
        }

        auto vuota = [&](const QString &campo) {
            return u.Vuoto(u.ConvertiTipo(valoreSelezione(campo), TipoValore::Data),
                           TipoValore::Data);
        };
        const bool ritiro = vuota(u"DataRitiroMerce"_s);
        const bool trasporto = vuota(u"DataInizioTrasp"_s);
        const bool numera = valoreSelezione(u"NumDoc"_s).toLong() == 0;
        rs.Modifica(msRsSelezione);
        auto scrivi = [&](const QString &campo, const Variant &valore) {
            rs.ImpostaValore(msRsSelezione, campoSelezione(campo), valore);
        };
        if (numera)
            scrivi(u"NumDoc"_s, Variant(numDoc));
        if (ritiro) {
            scrivi(u"DataRitiroMerce"_s, Variant(otDataRitiroMerce));
            scrivi(u"OraRitiroMerce"_s, Variant(otOraRitiroMerce));
        }
        if (trasporto) {
            scrivi(u"DataInizioTrasp"_s, Variant(otDataInizioTrasp));
            scrivi(u"OraInizioTrasp"_s, Variant(otOraInizioTrasp));
        }
        scrivi(u"DataDoc"_s, Variant(dataDoc.toDate()));
        if (movimento) {
            scrivi(u"NumMovim"_s, Variant(numMov));
            scrivi(u"AnnoMovim"_s, Variant(annoMov));
        }
        rs.Aggiorna(msRsSelezione);
        // The lock's state tells that the invoice has its number: both reach other users, and
        // a crash leaves both, or neither, in one commit.
        RiscriviStatoLock(StatiLock::FatturaNumerata, msLockFattura, {u"F"_s, anno, numRif}, true);
        transazione->conferma();
        piRisultato = 0;
    } catch (const VbError &e) {
        // The run stops at this invoice, and the next one too until it is mended: the entry
        // names it.
        AccodaErrore(qint32(e.number()), fattura.isEmpty()
                                             ? e.description()
                                             : e.description() + u" ("_s + fattura + u')');
        // The guard rolls back through the transaction procedures, which also restore the
        // isolation level of a server database; the invoice lock stays.
        if (transazione) {
            try {
                transazione->annulla();
            } catch (const VbError &) {
                // A failed rollback leaves the transaction to the guard's destructor.
            }
        }
        piRisultato = 2;
    }
}

int MotoreFattureBase::prendeLock(qint16 anno, qint32 numRif)
{
    // An invoice the settling left locked is skipped: its lock is this run's own now, and the
    // settling's entry already names it.
    if (mLockLasciati.contains(std::pair<qint16, qint32>(anno, numRif)))
        return 1;
    int erroriLock = 0;
    RitentativiBlocco ritentativi;
    for (;;) {
        LockTrovato trovato;
        const QString &utente = trovato.utente;
        ErroreCorrente errore;
        int esito = BloccoErrore;
        {
            // The lock row is for other users to see at once; on disk it has no use of its own
            // (after a crash it would only hold the invoice). Its commit reaches the disk with
            // the numbering's, which follows it.
            const SincroniaRimandata sincronia(gestoreDb());
            esito = PrendiLock({.documento = {u"F"_s, anno, numRif, u"La fattura"_s},
                                .stato = StatiLock::FatturaPresa,
                                .gestione = u"F"_s},
                               msLockFattura, trovato, &errore);
        }
        if (esito == BloccoPreso)
            return 0;
        if (esito == BloccoErrore) {
            // A lasting error would repeat for ever: after a few retries the run stops; at once
            // when the connection to the server is gone.
            chiudiLockNonPreso();
            if (++erroriLock <= MaxRitentativiLock && !ConnessioneAziendaPersa())
                continue;
            AccodaErrore(qint32(errore.numero),
                         testoFattura(numRif, anno)
                             + u" errore nel loccaggio della testata fattura: "_s
                             + errore.descrizione);
            return 2;
        }
        // A lock written by another user at this same moment has no holder to read yet: the
        // question says what is happening instead of naming nobody.
        const QString utenteMostrato =
            esito == BloccoConcorrente
                ? u"un altro utente, che la sta prendendo in questo momento"_s
                : utente;
        const int risposta =
            msgCom(u"Fattura in uso da "_s + utenteMostrato, u"Riprova"_s,
                   u"Continua con le altre fatture"_s, u"Esci dalla stampa"_s,
                   u"Errore nella stampa Fattura"_s, 80, false, 600, std::nullopt, 1);
        // The row found is another user's: the key must not stand on it when the invoice
        // is released, nor be looked up again while it does.
        chiudiLockNonPreso();
        if (risposta == 1 && ritentativi.RiprovaRisposta())
            continue;
        if (risposta == 1) {
            AccodaErrore(0, testoFattura(numRif, anno) + u" in uso da "_s
                                + (utente.isEmpty() ? u"un altro utente"_s : utente)
                                + u": saltata dopo %1 tentativi"_s.arg(ritentativi.Fatti() + 1));
            return 1;
        }
        if (risposta == 3)
            return 2;
        if (risposta == 0)
            AccodaErrore(0, testoFattura(numRif, anno) + u" in uso da "_s + utenteMostrato
                                + u": saltata"_s);
        return 1;
    }
}

RigheRun MotoreFattureBase::righeRun()
{
    return {mgRecordset(), msRsSelezione, msRsTestata,    msRsDettaglio,
            msRsMovimento, msLockFattura, msLockMovimento};
}

void MotoreFattureBase::chiudiLockNonPreso()
{
    if (Programma().ogRsLock)
        Programma().ogRsLock->Chiudi(msLockFattura);
    msLockFattura.clear();
}

void MotoreFattureBase::convertiRighe(const QString &tabella, qint16 anno, qint32 numRif,
                                      double cambio, const QString &moneta, bool tutte)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    const QString &t = tabella;
    QString sql = u"Select "_s + t + u".* from "_s + t + u" Where "_s + t + u".Anno = "_s
                  + u.ValoreSql(Variant(anno), TipoValore::Intero) + u" AND "_s + t
                  + u".NumRif = "_s + u.ValoreSql(Variant(numRif), TipoValore::Lungo);
    if (!tutte)
        sql += u" AND ("_s + t + u".TipoRiga = "_s + u.ValoreSql(Variant(u"A"_s), TipoValore::Testo)
               + u" OR "_s + t + u".TipoRiga = "_s + u.ValoreSql(Variant(u"M"_s), TipoValore::Testo)
               + u")"_s;
    const QString chiave =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    const QString operatore = rs.Valore(msRsTestata, u"Monete.Operatore"_s).toText();
    for (rs.PrimoRecord(chiave); !rs.FineRecord(chiave); rs.Successivo(chiave)) {
        const auto [lire, euro] = ConvertiInLireEuro(rs.Valore(chiave, u"ValTotale"_s),
                                                     Variant(cambio), operatore, moneta);
        rs.Modifica(chiave);
        rs.ImpostaValore(chiave, u"ValLire"_s, Variant(lire));
        rs.ImpostaValore(chiave, u"ValEuro"_s, Variant(euro));
        rs.Aggiorna(chiave);
    }
    rs.Chiudi(chiave);
}

void MotoreFattureBase::FinAggFat()
{
    if (miNumErrCodice <= miNumErrCodiceIniz && !msLockFattura.isEmpty())
        SbloccaRecord(msLockFattura, -1);
}

void MotoreFattureBase::SistemaFatturaFermata()
{
    const std::optional<FatturaNumerata> fattura = std::exchange(m_numerata, std::nullopt);
    // A lost connection to the server settles nothing: the run stops at once, as a lost
    // connection, and the next run settles the invoice from the lock row it left.
    if (!fattura || msLockFattura.isEmpty() || ConnessioneAziendaPersa())
        return;
    const QString esito =
        FinisceFatturaFermata(fattura->anno, fattura->numRif, msLockFattura, mbStampaConsegnata);
    // The invoice's first entry tells why it stopped: its text without the entry's heading,
    // unless a short name of the cause was given.
    QString causa = fattura->causa;
    const QStringList voci =
        causa.isEmpty() ? msErrori.mid(fattura->inizioErrori).split(u"\r\n"_s) : QStringList();
    for (const QString &voce : voci) {
        if (voce.isEmpty() || voce.startsWith(u'.'))
            continue;
        const qsizetype inizio = voce.indexOf(u" : "_s);
        causa = inizio >= 0 ? voce.mid(inizio + 3) : voce;
        break;
    }
    AccodaErrore(0, testoFattura(fattura->numRif, fattura->anno) + u" (n° "_s + fattura->numero
                        + u") non completata dopo la numerazione"_s
                        + (causa.isEmpty() ? QString() : u" per l'errore: "_s + causa) + u"; "_s
                        + esito);
}

void MotoreFattureBase::CausaFatturaFermata(const QString &psCausa)
{
    if (m_numerata)
        m_numerata->causa = psCausa;
}

void MotoreFattureBase::FinisceInterrotte()
{
    if (oiTipoSta != 1)
        return;
    mLockLasciati.clear();
    mEstratteFinite.clear();
    for (const QString &testo :
         FinisceFattureInterrotte(&mLockLasciati, &mEstratteFinite, s_runInCorso == 1))
        AccodaErrore(0, testo);
}
