#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/messaggiErrore.h"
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

bool utenteDelMenu(const QString &utente)
{
    MenuClient *menu = Programma().ogMenuClient;
    if (!menu)
        vb::raise(vb::ErrOggettoNonImpostato, u"AggiornaMovBolleCollegate"_s);
    return utente.compare(UtenteMenu(), Qt::CaseInsensitive) == 0;
}

/// Rewrites the state of a lock held under chiave (the refresh form of BloccaRecord).
void statoLock(const QString &stato, QString &chiave)
{
    QString utente, varie, statoTrovato;
    QString gestione = u"M"_s;
    BloccaRecord(stato, QString(), 0, 0, 0, 0, chiave, u"Il movimento"_s, utente, gestione, varie,
                 0, QString(), 0, 0, 0, statoTrovato);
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

} // namespace

int UtilAggFatt::AggiornaMovBolleCollegate(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                                           QString &psRsBolle, bool pbAccumulo)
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
            const QString lAnno = u.ValoreSql(Variant(anno), 2);
            const QString lNumero = u.ValoreSql(Variant(numero), 3);

            // The lock taken before numbering, taken over whatever its state.
            chiaveLock.clear();
            QString utente, varie, stato;
            QString gestione = u"F"_s;
            ErroreCorrente errore;
            const int esito = BloccaRecord(StatiLock::MovimentoPreso, u"M"_s, anno, numero, -1, 0,
                                           chiaveLock, DescrizioneMovimenti, utente, gestione,
                                           varie, -1, QString(), 0, 0, 0, stato, &errore);
            if (esito != BloccoPreso || !utenteDelMenu(utente)) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(qint32(errore.numero),
                                    u"Errore nella riapertura del recordset di lock, "_s
                                        + riferimento(numero, anno) + u" in uso da "_s + utente
                                        + u" : "_s + errore.descrizione);
                return 2;
            }

            if (!magazzino.CopiaMovInAppoggio(anno, numero, u"MovMagDett"_s, u"MovMagDettApp"_s,
                                              u"MovMagLiv"_s, u"MovMagLivApp"_s, u"MovMagMatr"_s,
                                              u"MovMagMatrApp"_s, u"MovMagRintraccia"_s,
                                              u"MovMagRintracciaApp"_s, 0, true, chiaveLock)) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(0, u"Errore nella coipia dei movimenti nell'area d'appoggio, "_s
                                           + riferimento(numero, anno));
                return 2;
            }

            ChiaviMovimento chiavi(rs);
            chiavi.dettApp = rs.Apri(db, db.chiaveAzienda(), QString(),
                                     sqlRigheApp(u"MovMagDettApp"_s, lAnno, lNumero,
                                                 u"MovMagDettApp.AnnoRifProv,"
                                                 "MovMagDettApp.NumRifProv,"
                                                 "MovMagDettApp.RigaRifProv"_s),
                                     false, GestRecordset::TipoDynaset);
            if (rs.Vuoto(chiavi.dettApp)) {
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
            if (pbAccumulo)
                AggiornaImportiMovConAccum(chiavi.dettApp, chiavi.livApp, rs, psRsBolle);
            else
                AggiornaImportiMovSenzaAccum(chiavi.dettApp, chiavi.livApp, rs, psRsBolle);

            statoLock(StatiLock::MovimentoStorno, chiaveLock);

            // The header is read before anything is reversed: a movement reversed without it
            // could not be posted again and would be lost to the stock.
            if (magazzino.LeggiTestataMovimento(anno, numero, rs, chiavi.testata) > 0
                || chiavi.testata.isEmpty() || rs.Vuoto(chiavi.testata)) {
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
                if (tipo == u"L"_s && !taglie)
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

            if (vb::Diverso(cambioMov, cambioFat)) {
                statoLock(StatiLock::MovimentoCambio, chiaveLock);
                rs.Modifica(chiavi.testata);
                rs.ImpostaValore(chiavi.testata, u"MovMagTes.CambioDocOrig"_s, cambioMov);
                rs.ImpostaValore(chiavi.testata, u"MovMagTes.Cambio"_s, cambioFat);
                rs.Aggiorna(chiavi.testata);
            }

            QString testo;
            const qint32 registrazione = magazzino.AggiornaMovMagazzino(anno, numero, true, false,
                                                                        chiaveLock, false, &testo);
            if (registrazione != 0) {
                lasciaLock(chiaveLock);
                AccodaErroreAggFatt(registrazione, testo.isEmpty() ? riferimento(numero, anno)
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
