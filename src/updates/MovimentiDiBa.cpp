/*
 * Builds the bill-of-materials production movements for a document's stock movement.
 * CreaMovDistintaBase resets the module's state, checks the production causal and the components'
 * causal it names (VerCausaleDiBa), then walks the movement's scratch lines whose articles have a
 * bill (ElaboraRigheDiBa), each exploded into load and unload rows. It then posts the load
 * movement when one got a header and the unload movement, settles both locks and closes the header
 * recordsets. Database errors arrive as VbError, are logged and shown, and become false; other
 * refusals are told through the common message window.
 */
#include "updates/MovimentiDiBa.h"

#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/FinestraCreaDiba.h"
#include "updates/logging.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// The common message window with one "&Ok" button in the usual layout.
void avvisoDiBa(const QString &testo)
{
    msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
}

void impossibileDiBa()
{
    avvisoDiBa(u"Impossibile creare i movimenti di Distinta Base"_s);
}

/// A movement kind with which no production movement is made: "O", "D", "T" or "V" (a Null
/// kind is none of them).
bool tipoMovNonValidoDiBa(const Variant &tipoMov)
{
    // A kind that matches none of the four, a Null one included, lets the causal through.
    for (const char16_t *tipo : {u"O", u"D", u"T", u"V"})
        if (vb::Uguale(tipoMov, Variant(QString::fromUtf16(tipo)), true))
            return true;
    return false;
}

QString sqlCausaleDiBa(const QString &causale)
{
    // The causal goes through ValoreSql as text, so the query receives it as a quoted literal.
    return u"Select * from MagCausali"_s + u" Where MagCausale = "_s
           + UtilGenerali::istanza().ValoreSql(Variant(causale), TipoValore::Testo);
}

} // namespace

bool AggiornamentiFatturaProgramma::CreaMovDistintaBase(
    const QString &psCausaleDiBa, const QString &psMagazzino, qint16 piAnnoMov, qint32 plNumMov,
    const QString &psDataReg, qint16 &piAnnoProd, qint32 &plNumProd, qint16 &piAnnoDiBa,
    qint32 &plNumDiBa, const QString &psMagazzinoAlt, const QString &psModo)
{
    // Forwarded unchanged: the module's state lives in m_movimentiDiBa between calls.
    return m_movimentiDiBa.CreaMovDistintaBase(psCausaleDiBa, psMagazzino, piAnnoMov, plNumMov,
                                               psDataReg, piAnnoProd, plNumProd, piAnnoDiBa,
                                               plNumDiBa, psMagazzinoAlt, psModo);
}

bool MovimentiDiBa::CreaMovDistintaBase(const QString &psCausaleDiBa, const QString &psMagazzino,
                                        qint16 piAnnoMov, qint32 plNumMov, const QString &psDataReg,
                                        qint16 &piAnnoProd, qint32 &plNumProd, qint16 &piAnnoDiBa,
                                        qint32 &plNumDiBa, const QString &psMagazzinoAlt,
                                        const QString &psModo)
{
    // The outputs are zeroed first, so every false return, the empty-causal one included, leaves
    // them 0.
    piAnnoProd = 0;
    plNumProd = 0;
    piAnnoDiBa = 0;
    plNumDiBa = 0;
    // An empty causal returns false with no message and no change to the module's state.
    if (UtilGenerali::istanza().Vuoto(Variant(psCausaleDiBa)))
        return false;
    msCausaleProd = psCausaleDiBa;
    msModo = psModo;
    msMagScarico = psMagazzino;
    miAnno = piAnnoMov;
    mlNumReg = plNumMov;
    msDataReg = psDataReg;
    // Cleared so that AnnullaMovDiBa takes back only the headers of this call and the cycle check
    // starts from an empty path.
    m_create.clear();
    m_percorso.clear();

    if (!VerCausaleDiBa()) {
        impossibileDiBa();
        return false;
    }
    // Only the mode "S" is the system's; another loads into the warehouse it names.
    msMagCarico = uguale(msModo, u"S") ? psMagazzino : psMagazzinoAlt;
    if (!ElaboraRigheDiBa()) {
        // Nothing of a failed walk stays: no header, scratch row or lock of this call.
        AnnullaMovDiBa();
        impossibileDiBa();
        return false;
    }

    // caricoRegistrato starts true so that a call with no load movement (no header, as outside
    // mode "S") does not fail; its year and number then stay 0.
    qint16 annoCarico = 0;
    qint32 numeroCarico = 0;
    QString errore;
    bool caricoRegistrato = true;
    if (!UtilGenerali::istanza().Vuoto(Variant(mMovCarico.ChiaveTes))) {
        caricoRegistrato = AggiornaMovDiBa(mMovCarico, &errore) == 0;
        annoCarico = miAnno;
        numeroCarico = mMovCarico.NumReg;
    }
    // The unload is posted even when the load failed, so each keeps its own outcome for the lock
    // handling below.
    const bool scaricoRegistrato = AggiornaMovDiBa(mMovScarico, &errore) == 0;
    const bool registrati = caricoRegistrato && scaricoRegistrato;
    const qint32 numeroScarico = mMovScarico.NumReg;
    // Posted, both keep their locks under the document's movement until the document records
    // their numbers with their release (one commit); when one failed, the other's goes now.
    RilasciaLockDiBa(mMovCarico, !registrati && numeroCarico > 0 && caricoRegistrato);
    RilasciaLockDiBa(mMovScarico, !registrati && numeroScarico > 0 && scaricoRegistrato);
    try {
        ChiudiMovDiBa();
    } catch (const VbError &e) {
        // Closing the header recordsets cannot undo anything posted: ignored, as the run goes on.
        qCWarning(lcUpdates) << "ChiudiMovDiBa:" << e.number() << e.description();
    }
    if (!registrati) {
        // The movement not posted keeps its lock and its scratch rows for the recovery of
        // interrupted movements; what was posted stays.
        qCWarning(lcUpdates).noquote() << "CreaMovDistintaBase:" << errore;
        impossibileDiBa();
        return false;
    }
    // The production year is miAnno only when a load existed; the unload always takes miAnno.
    piAnnoProd = annoCarico;
    plNumProd = numeroCarico;
    piAnnoDiBa = miAnno;
    plNumDiBa = numeroScarico;
    return true;
}

// Two lookups in turn: the production causal must exist, have a valid kind and name a components'
// causal; that causal must exist and have a valid kind too, and supplies the unload warehouse and
// the Dest and Prov used for pricing.
bool MovimentiDiBa::VerCausaleDiBa()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestDatabase &db = GestDatabase::globale();
    GestRecordset rs;
    try {
        QString chiave = rs.Apri(db, db.chiaveAzienda(), QString(), sqlCausaleDiBa(msCausaleProd),
                                 false, GestRecordset::TipoSnapshot);
        if (rs.Vuoto(chiave)) {
            avvisoDiBa(u"Causale "_s + msCausaleProd + u" non trovata"_s);
            return false;
        }
        if (tipoMovNonValidoDiBa(rs.ValoreGrezzo(chiave, u"TipoMov"_s))) {
            avvisoDiBa(u"La causale "_s + msCausaleProd
                       + u" non ha un tipo movimento valido per creare i movimenti di Distinta "
                         "Base"_s);
            return false;
        }
        const Variant causaleDiBa = rs.ValoreGrezzo(chiave, u"MagCausaleDiBa"_s);
        // A Null causal is stored as an empty text so that toText is never applied to Null; the
        // check below refuses it either way.
        msCausaleDiBa = causaleDiBa.isNull() ? QString() : causaleDiBa.toText();
        if (u.Vuoto(causaleDiBa)) {
            avvisoDiBa(u"La causale "_s + msCausaleProd
                       + u" non contiene la causale di Distinta Base necessaria per fare il "
                         "movimento di produzione richiesto"_s);
            return false;
        }
        rs.Chiudi(chiave);
        chiave = rs.Apri(db, db.chiaveAzienda(), QString(), sqlCausaleDiBa(msCausaleDiBa), false,
                         GestRecordset::TipoSnapshot);
        if (rs.Vuoto(chiave)) {
            avvisoDiBa(u"Causale "_s + msCausaleDiBa + u" non trovata"_s);
            return false;
        }
        const Variant scaricoComp = rs.ValoreGrezzo(chiave, u"MagScaricoComp"_s);
        // With MagScaricoComp empty, the unload warehouse stays the one the caller passed.
        if (!u.Vuoto(scaricoComp))
            msMagScarico = scaricoComp.toText();
        if (tipoMovNonValidoDiBa(rs.ValoreGrezzo(chiave, u"TipoMov"_s))) {
            avvisoDiBa(u"La causale "_s + msCausaleDiBa
                       + u" non ha un tipo movimento valido per creare i movimenti di Distinta "
                         "Base"_s);
            return false;
        }
        msDestDiBa = rs.Valore(chiave, u"Dest"_s).toText();
        msProvDiBa = rs.Valore(chiave, u"Prov"_s).toText();
        return true;
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "VerCausaleDiBa:" << e.number() << e.description();
        MsgErrfrm(e);
        return false;
    }
}

// Explodes each qualifying line at level 1 and stops at the first failure; the window, when
// installed, shows the article in hand and is unloaded at the end whatever the outcome.
bool MovimentiDiBa::ElaboraRigheDiBa()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestDatabase &db = GestDatabase::globale();
    FinestraCreaDiba *finestra = FinestraCreaDiba::installato();
    if (finestra)
        finestra->Mostra();
    // Zero numbers make the explosion create each header lazily, on its first row.
    mMovCarico.NumReg = 0;
    mMovScarico.NumReg = 0;

    GestRecordset rs;
    QString chiave;
    bool esito = false;
    try {
        // In the order of the movement's lines, so that the load rows follow them.
        chiave = rs.Apri(
            db, db.chiaveAzienda(), QString(),
            u"Select Articoli.Articolo,Articoli.Descrizione"_s
                + u", Articoli.ArtUM, MovMagDettApp.*"_s
                + u" from Articoli Inner Join MovMagDettApp"_s
                + u" On MovMagDettApp.Articolo = Articoli.Articolo"_s + u" Where Anno = "_s
                + u.ValoreSql(Variant(miAnno), TipoValore::Intero) + u" and NumReg = "_s
                + u.ValoreSql(Variant(mlNumReg), TipoValore::Lungo)
                + u" and (Articoli.DistBase = "_s + u.ValoreSql(Variant(1), TipoValore::Testo)
                + u" or Articoli.DistBase = "_s + u.ValoreSql(Variant(2), TipoValore::Testo)
                + u")"_s + u" order by MovMagDettApp.RigReg, MovMagDettApp.RigLiv"_s,
            false, GestRecordset::TipoDynaset);
        double valore = 0;
        esito = true;
        // valore is reused by every line; the walk reads no value from it.
        for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
            const QString articolo = rs.Valore(chiave, u"Articoli.Articolo"_s).toText();
            if (finestra)
                finestra->Articolo(articolo, rs.Valore(chiave, u"Articoli.Descrizione"_s).toText());
            msModoEsplosione = u"U"_s;
            // QtaAggMag is the quantity the components are scaled by; Qta and FatCon serve only
            // the level-1 load row.
            if (!EsplodiDistinta(articolo, rs.Valore(chiave, u"Articoli.ArtUM"_s).toText(),
                                 rs.Valore(chiave, u"MovMagDettApp.QtaAggMag"_s).toDouble(), 1,
                                 valore, rs.Valore(chiave, u"MovMagDettApp.Qta"_s).toDouble(),
                                 rs.Valore(chiave, u"MovMagDettApp.FatCon"_s).toDouble())) {
                esito = false;
                break;
            }
        }
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "ElaboraRigheDiBa:" << e.number() << e.description();
        MsgErrfrm(e);
        esito = false;
    }
    try {
        rs.Chiudi(chiave);
    } catch (const VbError &) {
        // The walk is over either way; a recordset that will not close changes nothing.
    }
    if (finestra)
        finestra->Scarica();
    return esito;
}
