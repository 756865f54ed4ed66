#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/StatiLock.h"
#include "updates/UtilAggFatt.h"
#include "updates/logging.h"
#include "warehouse/MovimentiMagazzino.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DescrizioneMovimenti = u"Movimenti di magazzino"_s;

/// The lock found under the key is the current user's own (LockProprio).
bool utenteDelMenu(const QString &utente, const QString &chiaveLock)
{
    if (!Programma().ogMenuClient)
        vb::raise(vb::ErrOggettoNonImpostato, u"AggiornaMovBolleCollegate"_s);
    return LockProprio(utente, chiaveLock);
}

/// Rewrites the state of a lock held under chiave, without messages.
void statoLock(const QString &stato, QString &chiave)
{
    RiscriviStatoLock(stato, chiave, {.descrizione = u"Il movimento"_s}, false);
}

/// Closes the lock's recordset without touching its row: the lock stays held.
void lasciaLock(QString &chiave)
{
    if (!chiave.isEmpty() && Programma().ogRsLock)
        Programma().ogRsLock->Chiudi(chiave);
    chiave.clear();
}

QString sqlRigheApp(const QString &tabella, const QString &anno, const QString &numero,
                    const QString &ordine)
{
    return u"SELECT"_s + u" "_s + tabella + u".*"_s + u" FROM "_s + tabella + u" Where"_s + u" "_s
           + tabella + u".Anno = "_s + anno + u" AND "_s + tabella + u".NumReg = "_s + numero
           + u" Order by"_s + u" "_s + ordine;
}

/// The recordsets one delivery note's movement opens in the run's object: closed when the
/// movement is done, or left, however that happens.
struct ChiaviMovimento
{
    explicit ChiaviMovimento(GestRecordset &rs)
        : m_rs(rs)
    {}
    ~ChiaviMovimento()
    {
        try {
            chiudi();
        } catch (const VbError &) {
            // The keys go with their manager: nothing left to release.
        }
    }
    ChiaviMovimento(const ChiaviMovimento &) = delete;
    ChiaviMovimento &operator=(const ChiaviMovimento &) = delete;

    void chiudi()
    {
        for (QString *chiave : {&dettApp, &livApp, &testata, &righeDett, &righeLiv}) {
            const QString k = std::exchange(*chiave, QString());
            if (!k.isEmpty())
                m_rs.Chiudi(k);
        }
    }

    QString dettApp;
    QString livApp;
    QString testata;
    QString righeDett;
    QString righeLiv;

private:
    GestRecordset &m_rs;
};

QString riferimento(qint32 numero, qint16 anno)
{
    return u"Movimento n.rif "_s + QString::number(numero) + u" anno "_s + QString::number(anno);
}

/// The cause of a failure after the entry's text: ": " and the error's description, nothing
/// without one.
QString conCausa(const ErroreCorrente &errore)
{
    return errore.descrizione.isEmpty() ? QString() : u": "_s + errore.descrizione;
}

} // namespace

int UtilAggFatt::AggiornaMovBolleCollegate(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                                           QString &psRsBolle, bool pbAccumulo, bool pbRiprendi)
{
    msFase = u"Aggiornamento dei movimenti di magazzino delle bolle collegate"_s;
    GestRecordset &rs = pgRecordset;
    const UtilGenerali &u = UtilGenerali::istanza();
    MovimentiMagazzino &magazzino = MovimentiMagazzino::attivo();
    QString chiaveLock;
    try {
        statoLock(StatiLock::FatturaBolle, psChiaveLockFat);
        if (rs.Vuoto(psRsBolle))
            return 0;
        const bool taglie = uguale(LeggiValoreMenu(u"Mag.GesTaglie"_s).toText(), u"S");
        GestDatabase &db = GestDatabase::globale();

        for (rs.PrimoRecord(psRsBolle); !rs.FineRecord(psRsBolle); rs.Successivo(psRsBolle)) {
            if (!(rs.Valore(psRsBolle, u"DdtTest.NumMovim"_s).toDoubleOr0() > 0))
                continue;
            const qint16 anno = qint16(rs.Valore(psRsBolle, u"DdtTest.AnnoMovim"_s).toLong());
            const qint32 numero = rs.Valore(psRsBolle, u"DdtTest.NumMovim"_s).toLong();
            const QString lAnno = u.ValoreSql(Variant(anno), TipoValore::Intero);
            const QString lNumero = u.ValoreSql(Variant(numero), TipoValore::Lungo);

            // The lock taken before numbering, taken over whatever its state.
            chiaveLock.clear();
            LockTrovato trovato;
            ErroreCorrente errore;
            const int esito = RiprendiLock({u"M"_s, anno, numero, DescrizioneMovimenti}, chiaveLock,
                                           trovato, &errore);
            const QString &utente = trovato.utente;
            // Resuming, a movement without lock is one re-posted already.
            if (pbRiprendi && esito == BloccoAssente) {
                chiaveLock.clear();
                continue;
            }
            if (esito != BloccoPreso || !utenteDelMenu(utente, chiaveLock)) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(qint32(errore.numero),
                                    u"Errore nella riapertura del recordset di lock, "_s
                                        + riferimento(numero, anno) + u" in uso da "_s + utente
                                        + u" : "_s + errore.descrizione);
                return 2;
            }

            // Resuming: the state of the movement's lock tells the step it reached ("0", "9",
            // "1": the copy; "2": the reversal, the amounts set; "4": the rate; "B", "3": the
            // posting, whose lines posted already stay).
            const QString fase = pbRiprendi
                                     ? Programma().ogRsLock->Valore(chiaveLock, u"Stato"_s).toText()
                                     : StatiLock::MovimentoPreso;
            const bool copia = fase == StatiLock::MovimentoPreso
                               || fase == StatiLock::MovimentoInCopia
                               || fase == StatiLock::MovimentoCopiato;
            const bool registrazione = fase == StatiLock::MovimentoInRegistrazione
                                       || fase == StatiLock::MovimentoRegistrato;
            const bool storno = copia || fase == StatiLock::MovimentoStorno;
            ErroreCorrente erroreCopia;
            if (copia
                && !magazzino.CopiaMovInAppoggio(
                    anno, numero, u"MovMagDett"_s, u"MovMagDettApp"_s, u"MovMagLiv"_s,
                    u"MovMagLivApp"_s, u"MovMagMatr"_s, u"MovMagMatrApp"_s, u"MovMagRintraccia"_s,
                    u"MovMagRintracciaApp"_s, 0, true, chiaveLock, &erroreCopia)) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(qint32(erroreCopia.numero),
                                    u"Errore nella coipia dei movimenti nell'area d'appoggio, "_s
                                        + riferimento(numero, anno) + conCausa(erroreCopia));
                return 2;
            }

            ChiaviMovimento chiavi(rs);
            chiavi.dettApp = rs.Apri(db, db.chiaveAzienda(), QString(),
                                     sqlRigheApp(u"MovMagDettApp"_s, lAnno, lNumero,
                                                 u"MovMagDettApp.AnnoRifProv,"
                                                 "MovMagDettApp.NumRifProv,"
                                                 "MovMagDettApp.RigaRifProv"_s),
                                     false, GestRecordset::TipoDynaset);
            if (copia && rs.Vuoto(chiavi.dettApp)) {
                // Nothing to re-value: neither reversed nor posted again.
                chiavi.chiudi();
                SbloccaRecord(chiaveLock, -1);
                continue;
            }
            if (taglie)
                chiavi.livApp = rs.Apri(db, db.chiaveAzienda(), QString(),
                                        sqlRigheApp(u"MovMagLivApp"_s, lAnno, lNumero,
                                                    u"MovMagLivApp.RigLiv,MovMagLivApp.Livello1,"
                                                    "MovMagLivApp.Livello2"_s),
                                        false, GestRecordset::TipoDynaset);

            // Their errors are in the list already; the movement goes on with the amounts set.
            if (copia) {
                if (pbAccumulo)
                    AggiornaImportiMovConAccum(chiavi.dettApp, chiavi.livApp, rs, psRsBolle);
                else
                    AggiornaImportiMovSenzaAccum(chiavi.dettApp, chiavi.livApp, rs, psRsBolle);
                statoLock(StatiLock::MovimentoStorno, chiaveLock);
            }

            // The header is read before anything is reversed: a movement reversed without it
            // could not be posted again and would be lost to the stock. A read that failed is
            // told with its cause; only one that found no row says that the header is gone.
            ErroreCorrente erroreTestata;
            const qint32 lettura =
                magazzino.LeggiTestataMovimento(anno, numero, rs, chiavi.testata, &erroreTestata);
            if (lettura > 0 || chiavi.testata.isEmpty()) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(lettura,
                                    u"Errore nella lettura della testata del movimento n°"_s
                                        + QString::number(numero) + u" anno: "_s
                                        + QString::number(anno) + conCausa(erroreTestata));
                return 2;
            }
            if (rs.Vuoto(chiavi.testata)) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(0, u"Non trovo più la testata del movimento n°"_s
                                           + QString::number(numero) + u" anno: "_s
                                           + QString::number(anno));
                return 2;
            }

            // Both rates are read before the reversal, so that nothing but the header's write
            // stands between it and the posting.
            const Variant cambioMov = rs.ValoreGrezzo(chiavi.testata, u"MovMagTes.Cambio"_s);
            const Variant cambioFat = rs.ValoreGrezzo(msRsSelezione, u"FatTest.Cambio"_s);

            // A line the reversal gave up still holds its effect: posting again would delete
            // it without taking that back, so the movement stops here.
            for (const auto &[tipo, righe] : std::array{std::pair{u"L"_s, &chiavi.righeLiv},
                                                        std::pair{u"D"_s, &chiavi.righeDett}}) {
                if ((tipo == u"L"_s && !taglie) || !storno)
                    continue;
                qint16 modoErrore = 0;
                QString testo;
                const qint32 storno = magazzino.DisaggiornaMovimento(
                    anno, numero, rs, *righe, tipo, Variant(true), chiavi.testata, -1,
                    StatiLock::MovimentoStorno, modoErrore, &testo);
                if (storno != 0) {
                    lasciaLock(chiaveLock);
                    AccodaErroreAggFatt(storno, testo.isEmpty() ? riferimento(numero, anno)
                                                                      + u" non disaggiornato"_s
                                                                : testo);
                    return 2;
                }
            }

            if (!registrazione && vb::Diverso(cambioMov, cambioFat)) {
                statoLock(StatiLock::MovimentoCambio, chiaveLock);
                rs.Modifica(chiavi.testata);
                rs.ImpostaValore(chiavi.testata, u"MovMagTes.CambioDocOrig"_s, cambioMov);
                rs.ImpostaValore(chiavi.testata, u"MovMagTes.Cambio"_s, cambioFat);
                rs.Aggiorna(chiavi.testata);
            }

            QString testo;
            const qint32 esitoPosta = magazzino.AggiornaMovMagazzino(
                anno, numero, true, false, chiaveLock, registrazione, &testo);
            if (esitoPosta != 0) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(esitoPosta, testo.isEmpty() ? riferimento(numero, anno)
                                                                      + u" non aggiornato"_s
                                                                : testo);
                return 2;
            }

            chiavi.chiudi();
            SbloccaRecord(chiaveLock, -1);
        }
        return 0;
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "AggiornaMovBolleCollegate:" << e.number() << e.description();
        lasciaLock(chiaveLock);
        AccodaErroreAggFatt(qint32(e.number()), e.description());
        return 2;
    }
}
