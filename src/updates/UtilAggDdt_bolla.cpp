#include "common/blocchi.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/StatiLock.h"
#include "updates/UtilAggDdt.h"
#include "updates/logging.h"
#include "warehouse/MovimentiMagazzino.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// Rewrites the state of the invoice lock held under the key (the refresh form); its result is
/// not examined, BloccaRecord shows its own errors.
void statoLockBolla(const QString &psStato, QString &psChiaveLockFat)
{
    RiscriviStatoLock(psStato, psChiaveLockFat, {.descrizione = u"Il movimento"_s}, true);
}

/// A line of the line query that becomes a movement line: an article line ("A") of an article
/// kept in stock ("S"); a Null type or flag is not one.
bool rigaDiMagazzino(const GestRecordset &rs, const QString &chiave)
{
    return vb::Uguale(rs.ValoreGrezzo(chiave, u"TipoRiga"_s), Variant(u"A"_s), true)
           && vb::Uguale(rs.ValoreGrezzo(chiave, u"Articoli.ArtMag"_s), Variant(u"S"_s), true);
}

void chiudiAppoggio(GestRecordset &rs, QString &chiave)
{
    try {
        rs.Chiudi(chiave);
    } catch (const VbError &) {
        // Nothing open under the key: nothing to close.
    }
    chiave.clear();
}

} // namespace

void UtilAggDdt::AggMagDaBolla(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                               QString &psChiaveLockMov, QString &psChiaveMovMag,
                               const QString &psTabDett, const QString &psTabLiv,
                               qint32 &piNumErrori, QString &psErrori, const QString &psChiaveSelez,
                               const QString &psChiaveTestata, const QString &psChiaveDettaglio,
                               const QString &psTipoOpCausale, const QString &psTabMatr,
                               const QString &psTabRintraccia, const QString &psCampoNumMov,
                               const QString &psCampoAnnoMov, qint16 piNonLetto,
                               const QString &psTabTesta)
{
    Q_UNUSED(piNonLetto);
    GestRecordset &rs = pgRecordset;
    msFase = FaseBolla;
    AzzeraErrori();
    msTabDett = psTabDett;
    msTabLiv = psTabLiv;
    msRsSelezione = psChiaveSelez;
    msRsTestata = psChiaveTestata;
    msRsDettaglio = psChiaveDettaglio;

    try {
        statoLockBolla(StatiLock::FatturaRigheMov, psChiaveLockFat);
        const qint32 numReg = rs.Valore(psChiaveMovMag, u"MovMagTes.NumReg"_s).toLong();
        const qint16 anno = qint16(rs.Valore(psChiaveMovMag, u"MovMagTes.Anno"_s).toLong());

        GestDatabase &db = GestDatabase::globale();
        msRsDettApp = rs.Apri(db, db.chiaveAzienda(), QString(),
                              u"Select * from MovMagDettApp where Anno = -1"_s, false,
                              GestRecordset::TipoDynaset);
        msRsLivApp = rs.Apri(db, db.chiaveAzienda(), QString(),
                             u"Select * from MovMagLivApp where Anno = -1"_s, false,
                             GestRecordset::TipoDynaset);

        // An empty line query is tested too: it has no stock line, and its reservation goes back.
        qint32 rigReg = 0;
        for (rs.PrimoRecord(msRsDettaglio); !rs.FineRecord(msRsDettaglio);
             rs.Successivo(msRsDettaglio)) {
            if (rigaDiMagazzino(rs, msRsDettaglio))
                ScriviRigaMovBolla(rs, numReg, rigReg, anno, psTipoOpCausale, psTabMatr,
                                   psTabRintraccia);
        }

        if (rigReg == 0) {
            RilasciaMovFattura(rs, psChiaveMovMag, psChiaveLockMov, psChiaveSelez, false,
                               psCampoNumMov, psCampoAnnoMov);
        } else {
            statoLockBolla(StatiLock::FatturaRigheScritte, psChiaveLockFat);

            const UtilGenerali &u = UtilGenerali::istanza();
            const QString causaleDiBa =
                rs.Valore(psChiaveTestata, u"MagCausali.MagCausaleDiBa"_s).toText();
            const QString instDiBa = LeggiValoreMenu(u"Ditta.InstDiBa"_s).toText();
            if (!u.Vuoto(Variant(psTabTesta), TipoValore::Testo) && uguale(instDiBa, u"S"_s)
                && !u.Vuoto(Variant(causaleDiBa), TipoValore::Testo)) {
                const QString magazzino =
                    rs.Valore(psChiaveSelez, psTabTesta + u".MagazzProv"_s).toText();
                const QString dataReg = rs.Valore(psChiaveMovMag, u"MovMagTes.DataReg"_s).toText();
                qint16 annoProd = 0, annoDiBa = 0;
                qint32 numProd = 0, numDiBa = 0;
                // False is no error: the production movements have told the user why.
                if (AggiornamentiFattura::attivo().CreaMovDistintaBase(
                        causaleDiBa, magazzino, anno, numReg, dataReg, annoProd, numProd, annoDiBa,
                        numDiBa, QString(), u"S"_s)
                    && (numProd > 0 || numDiBa > 0)) {
                    // The document records its production movements and releases their locks
                    // (held under its movement) in one commit: after a crash either they are
                    // recorded and free, or still locked and found by their parent.
                    Transazione produzione(db, db.chiaveAzienda());
                    rs.Modifica(psChiaveSelez);
                    if (numProd > 0) {
                        rs.ImpostaValore(psChiaveSelez, psTabTesta + u".AnnoMovProd"_s,
                                         Variant(annoProd));
                        rs.ImpostaValore(psChiaveSelez, psTabTesta + u".NumMovProd"_s,
                                         Variant(numProd));
                    }
                    if (numDiBa > 0) {
                        rs.ImpostaValore(psChiaveSelez, psTabTesta + u".AnnoMovDiBa"_s,
                                         Variant(annoDiBa));
                        rs.ImpostaValore(psChiaveSelez, psTabTesta + u".NumMovDiBa"_s,
                                         Variant(numDiBa));
                    }
                    rs.Aggiorna(psChiaveSelez);
                    db.Esegui(db.chiaveAzienda(),
                              u"DELETE FROM LockGest WHERE Tipo = "_s
                                  + u.ValoreSql(Variant(u"M"_s), TipoValore::Testo)
                                  + u" AND PadreTipo = "_s
                                  + u.ValoreSql(Variant(u"M"_s), TipoValore::Testo)
                                  + u" AND PadreAnno = "_s
                                  + u.ValoreSql(Variant(anno), TipoValore::Intero)
                                  + u" AND PadreNumReg = "_s
                                  + u.ValoreSql(Variant(numReg), TipoValore::Lungo));
                    produzione.conferma();
                }
            }

            // A posting that failed is listed and keeps its lock, in the state it reached, so
            // that the movement is not taken for posted.
            QString testoPosta;
            const qint32 esitoPosta = MovimentiMagazzino::attivo().AggiornaMovMagazzino(
                anno, numReg, true, false, psChiaveLockMov, false, &testoPosta);
            if (esitoPosta != 0) {
                qCWarning(lcUpdates)
                    << "AggMagDaBolla: movement" << anno << numReg << "not posted," << esitoPosta;
                AccodaErroreAggDdt(esitoPosta, testoPosta);
            } else {
                SbloccaRecord(psChiaveLockMov, -1);
            }
        }
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "AggMagDaBolla:" << e.number() << e.description();
        AccodaErroreAggDdt(qint32(e.number()), e.description());
    }

    piNumErrori = miNumErrori;
    psErrori = msErrori;
    chiudiAppoggio(rs, msRsDettApp);
    chiudiAppoggio(rs, msRsLivApp);
}
