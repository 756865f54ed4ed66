/*
 * Builds the SQL texts for a movement's lines and for an empty line table, and runs the two
 * queries that read a movement's header and the totals of its lines. The two builders only return
 * strings and touch no database, apart from EsisteCampo. LeggiTestataMovimento and TotaliMovimento
 * open sets on the company key of the global GestDatabase. They catch any VbError, show it, and
 * return a value rather than letting the error rise.
 */
#include "warehouse/interrogazioniMovimento.h"

#include "common/riepilogoIva.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "warehouse/tabelleMovimento.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Kind "D" selects detail lines; uguale makes the comparison, and every other kind means level
// lines.
bool righeDettaglio(const QString &tipoRiga)
{
    return uguale(tipoRiga, u"D");
}

} // namespace

QString SqlRigheMovimento(qint16 piAnno, qint32 plNumReg, const QString &psTipoRiga,
                          const QString &psTabDett, const QString &psTabLiv,
                          const std::optional<QString> &pvStato)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString &d = psTabDett;
    // The article fields are appended after the line fields in both forms of the query.
    const QString articoli = u", Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, "
                             "Articoli.GruppoForAb, Articoli.MastroForAb, Articoli.ContoForAb"_s;
    const QString joinArticoli =
        u" Inner Join Articoli ON ("_s + d + u".Articolo = Articoli.Articolo)"_s;
    QString sql;
    // For example, a detail table of MovMagDett gives "Select MovMagDett.*, Articoli.LivGruppo1,
    // ... from MovMagDett Inner Join Articoli ON (MovMagDett.Articolo = Articoli.Articolo)".
    if (righeDettaglio(psTipoRiga)) {
        sql = u"Select "_s + d + u".*"_s + articoli + u" from "_s + d + joinArticoli;
    } else {
        const QString &l = psTabLiv;
        // Level lines take all their own columns, but only Articolo and the optional price-list
        // fields from the detail line they join on NumReg, Anno and RigLiv.
        sql = u"Select "_s + l + u".*, "_s + d + u".Articolo"_s;
        // A company database may lack the price lists to update on its lines.
        for (const QString &campo : {u"ListDaAgg"_s, u"ListDaAggClie"_s}) {
            // The column check runs on every call, so the text follows the columns of the database
            // in use.
            if (EsisteCampo(d, campo))
                sql += u", "_s + d + u"."_s + campo;
        }
        sql += articoli + u" from ("_s + l + u" Inner Join "_s + d + u" ON ("_s + d
               + u".NumReg = "_s + l + u".NumReg) AND ("_s + d + u".Anno = "_s + l
               + u".Anno) AND ("_s + d + u".RigLiv = "_s + l + u".RigLiv))"_s + joinArticoli;
    }
    // The filter is always on the detail table's Anno and NumReg, also for level lines, whose join
    // makes these equal to their own.
    sql += u" Where "_s + d + u".Anno = "_s + u.ValoreSql(Variant(piAnno), TipoValore::Intero)
           + u" AND "_s + d + u".NumReg = "_s + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo);
    // Only nullopt skips the state filter; an empty string still adds "FlagStato = " with an empty
    // literal.
    if (pvStato)
        sql +=
            u" AND "_s + d + u".FlagStato = "_s + u.ValoreSql(Variant(*pvStato), TipoValore::Testo);
    return sql;
}

QString ApriTabellaVuota(const QString &psTipoRiga, const QString &psTabDett,
                         const QString &psTabLiv)
{
    // No movement has year -1, so the set is empty but carries the table's columns, ready for new
    // rows.
    const QString &t = righeDettaglio(psTipoRiga) ? psTabDett : psTabLiv;
    return u"Select "_s + t + u".* from "_s + t + u" Where "_s + t + u".Anno = -1"_s;
}

qint32 LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                             QString &psChiaveTestata, ErroreCorrente *pErrore)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        // A key already set means the header is open: nothing is read, and that set is kept as it
        // stands.
        if (!u.Vuoto(Variant(psChiaveTestata), TipoValore::Testo))
            return 0;
        const QString sql =
            u"Select MovMagTes.*,MagCausali.* from "_s + u" MovMagTes INNER JOIN MagCausali"_s
            + u" ON MovMagTes.MagCausale = MagCausali.MagCausale"_s + u" Where MovMagTes.anno = "_s
            + u.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" And MovMagTes.numreg = "_s
            + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo);
        GestDatabase &db = GestDatabase::globale();
        // The key is written back only when Apri succeeds; after an error psChiaveTestata stays
        // blank, so a later call tries again.
        psChiaveTestata = pgRecordset.Apri(db, db.chiaveAzienda(), QString(), sql, false,
                                           GestRecordset::TipoDynaset);
        return 0;
    } catch (const VbError &e) {
        // The error is shown here, so callers must not show it again; the caller receives its
        // number.
        MsgErrore(e);
        if (pErrore)
            *pErrore = ErroreCorrente::da(e);
        return qint32(e.number());
    }
}

Variant TotaliMovimento(const QString &psModo, qint16 piAnno, qint32 plNumReg,
                        const QString &psSuffisso)
{
    // The mode is checked before anything is opened, so any mode other than "Q" or "V" costs no
    // read.
    const bool quantita = uguale(psModo, u"Q");
    if (!quantita && !uguale(psModo, u"V"))
        return Variant(0);
    GestRecordset rs;
    try {
        const UtilGenerali &u = UtilGenerali::istanza();
        const QString sql = u"Select sum(Qta) as TotQta"_s + u", Sum(ValTotale) as TotVal"_s
                            + u" From "_s + TabelleMovimento::Dettaglio + psSuffisso
                            + u" Where Anno = "_s + u.ValoreSql(Variant(piAnno), TipoValore::Intero)
                            + u" And NumReg = "_s
                            + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo);
        GestDatabase &db = GestDatabase::globale();
        const QString chiave =
            rs.Apri(db, db.chiaveAzienda(), QString(), sql, false, GestRecordset::TipoSnapshot);
        // Both sums are computed, and the mode only picks which column is read.
        const Variant totale = rs.ValoreGrezzo(chiave, quantita ? u"TotQta"_s : u"TotVal"_s);
        rs.Chiudi(chiave);
        // A movement without lines sums to Null: it counts as nothing to spread over.
        return totale.isNull() || totale.isEmpty() ? Variant(0) : totale;
    } catch (const VbError &e) {
        // An error is shown and gives 0, the same value as a movement without lines.
        MsgErrfrm(e);
        return Variant(0);
    }
}
