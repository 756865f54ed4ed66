/*
 * Gives the lines of a warehouse movement the amounts of the invoice they were billed in. Each
 * public method opens a query that joins the MovMagDettApp lines of the movement named by the
 * current delivery note's DdtTest.AnnoMovim and NumMovim to their invoice lines and VAT codes. It
 * then walks that query in step with the scratch recordset app by RigaRifProv. For every matched
 * line whose ValUnitDocOrig is still 0, the delivery-note unit value and total are kept in
 * ValUnitDocOrig and ValTotDocOrig, and the invoice-derived unit, total, lire and euro values are
 * written in the same edit. A VbError cancels the pending edit, is logged and queued with
 * AccodaErroreAggFatt, and goes no further.
 */
#include "common/iva.h"
#include "common/valute.h"
#include "runtime/VbError.h"
#include "suite/db/ChiusuraRecordset.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/UtAggCom.h"
#include "updates/UtilAggFatt.h"
#include "updates/logging.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Movement lines matched to invoice lines directly by provenance type, year, number and row. anno
// and numero go into the text as they are, so they must already be SQL literals. The left join
// keeps a line whose VAT code has no TabIva row, with its TabIva columns Null. The ordering is
// what lets abbinaRighe walk the result as a merge.
QString sqlImportiSenzaAccum(const QString &anno, const QString &numero)
{
    return u"SELECT"_s
           u" MovMagDettApp.Anno, MovMagDettApp.NumReg, MovMagDettApp.RigReg, "_s
           u"MovMagDettApp.RigaRifProv"_s
           u" , MovMagDettApp.AnnoRifProv, MovMagDettApp.NumRifProv"_s
           u" , FatDett.*"_s
           u" , TabIva.*"_s
           u" FROM (MovMagDettApp"_s
           u" INNER JOIN FatDett"_s
           u" ON MovMagDettApp.TipoProv = FatDett.TipoProv"_s
           u" AND MovMagDettApp.AnnoRifProv = FatDett.AnnoRifProv"_s
           u" AND MovMagDettApp.NumRifProv = FatDett.NumRifProv"_s
           u" AND MovMagDettApp.RigaRifProv = FatDett.RigaRifProv)"_s
           u" Left join TabIva"_s
           u" On FatDett.Iva = TabIva.Iva"_s
           u" WHERE"_s
           u" MovMagDettApp.Anno = "_s
           + anno + u" AND MovMagDettApp.NumReg = "_s + numero
           + u" Order by"_s
             u" MovMagDettApp.AnnoRifProv,MovMagDettApp.NumRifProv,MovMagDettApp.RigaRifProv"_s;
}

// Movement lines reach their invoice line through the delivery-note line they came from (DdtDett)
// and FatAccum, which links a delivery-note line to the invoice line it went into. Several
// movement lines can meet the same invoice line, so AggiornaImportiMovConAccum takes only its unit
// value and recomputes the total on each movement line's own quantity.
QString sqlImportiConAccum(const QString &anno, const QString &numero)
{
    return u"SELECT"_s
           u" MovMagDettApp.Anno, MovMagDettApp.NumReg, MovMagDettApp.RigReg"_s
           u" , MovMagDettApp.AnnoRifProv, MovMagDettApp.NumRifProv, MovMagDettApp.RigaRifProv"_s
           u" , FatDett.*"_s
           u" , TabIva.*"_s
           u" FROM"_s
           u" (MovMagDettApp"_s
           u" INNER JOIN ((FatDett"_s
           u" INNER JOIN FatAccum"_s
           u" ON FatDett.RigLiv = FatAccum.FatRigDet"_s
           u" AND FatDett.NumRif = FatAccum.FatNumRif"_s
           u" AND FatDett.Anno = FatAccum.FatAnno)"_s
           u" INNER JOIN DdtDett"_s
           u" ON FatAccum.DdtRigDet = DdtDett.RigLiv"_s
           u" AND FatAccum.DdtNumRif = DdtDett.NumRif"_s
           u" AND FatAccum.DdtAnno = DdtDett.Anno)"_s
           u" ON MovMagDettApp.RigaRifProv = DdtDett.RigLiv"_s
           u" AND MovMagDettApp.NumRifProv = DdtDett.NumRif"_s
           u" AND MovMagDettApp.AnnoRifProv = DdtDett.Anno)"_s
           u" Left join TabIva"_s
           u" On FatDett.Iva = TabIva.Iva"_s
           u" WHERE"_s
           u" MovMagDettApp.Anno = "_s
           + anno + u" And MovMagDettApp.NumReg = "_s + numero
           + u" Order by"_s
             u" MovMagDettApp.AnnoRifProv,MovMagDettApp.NumRifProv,MovMagDettApp.RigaRifProv"_s;
}

// No row number at all means Null or Empty; a 0 still counts as a row.
bool rigaVuota(const Variant &valore)
{
    return vb::IsNull(valore) || vb::IsEmpty(valore);
}

/// Walks the scratch lines (app) and the joined rows (abb) together by RigaRifProv, both in that
/// order, and hands each pair to gestisci. A row without a RigaRifProv cannot be placed against
/// the other side: it is passed over.
void abbinaRighe(GestRecordset &rs, const QString &app, const QString &abb,
                 const std::function<void()> &gestisci)
{
    // Both sides start at their first row, and the walk stops when either side runs out, so rows
    // left on the other side are not handed on. Example: app rows 1, 2, 4 against abb rows 2, 3,
    // 4. 1 < 2 moves app; 2 = 2 calls gestisci and moves both; 4 > 3 moves abb; 4 = 4 calls
    // gestisci.
    rs.PrimoRecord(app);
    rs.PrimoRecord(abb);
    while (!rs.FineRecord(app) && !rs.FineRecord(abb)) {
        const Variant rigaApp = rs.ValoreGrezzo(app, u"RigaRifProv"_s);
        const Variant rigaAbb = rs.ValoreGrezzo(abb, u"MovMagDettApp.RigaRifProv"_s);
        if (rigaVuota(rigaApp)) {
            rs.Successivo(app);
            continue;
        }
        if (rigaVuota(rigaAbb)) {
            rs.Successivo(abb);
            continue;
        }
        const double a = rigaApp.toDouble();
        const double b = rigaAbb.toDouble();
        // gestisci runs with both sides on the matched pair and must leave them there, since both
        // are advanced right after it.
        if (a == b) {
            gestisci();
            rs.Successivo(app);
            rs.Successivo(abb);
        } else if (a > b) {
            rs.Successivo(abb);
        } else {
            rs.Successivo(app);
        }
    }
}

/// What the amounts of the invoice are read with: its prices-include-VAT flag and rate, its
/// currency and the currency's decimals.
struct DatiValutaFattura
{
    QString prezziIvati;
    // Passed to ConvertiInLireEuro as read, together with operatore and moneta.
    Variant cambio;
    qint16 decimali = 0;
    qint16 decGest = 0;
    QString operatore;
    QString moneta;
};

// Read once per call: the flag and the rate from the selection row, and the decimals, operator and
// currency code from the Monete columns of the header query. Both recordsets must already be on
// the invoice.
DatiValutaFattura leggiDatiFattura(GestRecordset &rs, const QString &selezione,
                                   const QString &testata)
{
    DatiValutaFattura d;
    d.prezziIvati = rs.Valore(selezione, u"PrezziIvati"_s).toText();
    d.cambio = rs.Valore(selezione, u"FatTest.Cambio"_s);
    d.decimali = qint16(rs.Valore(testata, u"Monete.NumDec"_s, TipoValore::Intero).toLong());
    d.decGest = qint16(rs.Valore(testata, u"Monete.NumDecGest"_s, TipoValore::Intero).toLong());
    d.operatore = rs.Valore(testata, u"Monete.Operatore"_s).toText();
    d.moneta = rs.Valore(testata, u"Monete.Moneta"_s).toText();
    return d;
}

/// Opens the joined rows of the movement of the current delivery note.
QString apriAbbinamento(GestRecordset &rs, const QString &bolle, bool accumulo)
{
    // Year and number are turned into SQL literals here, as both queries expect. The returned key
    // names a new dynaset in rs, which the caller closes.
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString anno = u.ValoreSql(rs.Valore(bolle, u"DdtTest.AnnoMovim"_s), TipoValore::Intero);
    const QString numero = u.ValoreSql(rs.Valore(bolle, u"DdtTest.NumMovim"_s), TipoValore::Lungo);
    GestDatabase &db = GestDatabase::globale();
    return rs.Apri(db, db.chiaveAzienda(), QString(),
                   accumulo ? sqlImportiConAccum(anno, numero) : sqlImportiSenzaAccum(anno, numero),
                   false, GestRecordset::TipoDynaset);
}

/// Starts the edit of the scratch line keeping its delivery-note values in the two marks.
void segnaValoriBolla(GestRecordset &rs, const QString &app)
{
    // Read before Modifica, while the fields still hold the delivery-note values that scriviValori
    // overwrites in the same edit; the caller ends the edit with Aggiorna.
    const Variant unitario = rs.Valore(app, u"ValUnitario"_s);
    const Variant totale = rs.Valore(app, u"ValTotale"_s);
    rs.Modifica(app);
    rs.ImpostaValore(app, u"ValUnitDocOrig"_s, unitario);
    rs.ImpostaValore(app, u"ValTotDocOrig"_s, totale);
}

void scriviValori(GestRecordset &rs, const QString &app, double unitario, double totale,
                  double lire, double euro)
{
    rs.ImpostaValore(app, u"ValUnitario"_s, Variant(unitario));
    rs.ImpostaValore(app, u"ValTotale"_s, Variant(totale));
    rs.ImpostaValore(app, u"ValLire"_s, Variant(lire));
    rs.ImpostaValore(app, u"ValEuro"_s, Variant(euro));
}

// A mark of 0 means the line has not been given invoice amounts yet. After a pass the mark holds
// the delivery-note unit value, so a rerun skips the line, unless that value was 0 too.
bool daAggiornare(const GestRecordset &rs, const QString &app)
{
    return vb::Uguale(rs.ValoreGrezzo(app, u"ValUnitDocOrig"_s), Variant(0));
}

/// The error of a step: the line being written is left as it was.
void annullaRigaInCorso(GestRecordset &rs, const QString &app)
{
    // Its own error is swallowed so that the error the caller reports stays the first one.
    try {
        rs.AnnullaModifica(app);
    } catch (const VbError &) {
        // No edit was pending, or the recordset is gone: nothing was left half written.
    }
}

} // namespace

void UtilAggFatt::AggiornaImportiMovSenzaAccum(const QString &psRsDettApp, const QString &,
                                               GestRecordset &pgRecordset, const QString &psRsBolle)
{
    msFase = u"Aggiornamento degli importi nei movimenti generati da evasione senza accumulo di "
             u"articoli uguali"_s;
    GestRecordset &rs = pgRecordset;
    const QString &app = psRsDettApp;
    try {
        const QString abb = apriAbbinamento(rs, psRsBolle, false);
        ChiusuraRecordset chiusura(rs, abb);
        // No movement line matched: there is nothing to write.
        if (rs.Vuoto(abb))
            return;
        const DatiValutaFattura fattura = leggiDatiFattura(rs, msRsSelezione, msRsTestata);
        abbinaRighe(rs, app, abb, [&] {
            if (!daAggiornare(rs, app))
                return;
            double unitario = 0, totale = 0, lire = 0, euro = 0;
            // A gift line keeps all four values at 0 and is written with no amounts. Any other
            // line gets them from ConvValoriRigaDoc, which fills its last four arguments from the
            // invoice line's quantity, amounts and VAT and from the invoice's price flag and
            // decimals.
            if (!RigaOmaggio(rs.Valore(abb, u"FatDett.Omaggio"_s).toText()))
                ConvValoriRigaDoc(rs.Valore(abb, u"FatDett.Qta"_s).toDoubleOr0(),
                                  rs.Valore(abb, u"TabIva.TipoIva"_s).toText(),
                                  rs.Valore(abb, u"TabIva.Aliquota"_s).toDoubleOr0(),
                                  fattura.prezziIvati, fattura.decimali, fattura.decGest,
                                  rs.Valore(abb, u"FatDett.ValUnitario"_s).toDoubleOr0(),
                                  rs.Valore(abb, u"FatDett.ValTotale"_s).toDoubleOr0(),
                                  rs.Valore(abb, u"FatDett.ValLire"_s).toDoubleOr0(),
                                  rs.Valore(abb, u"FatDett.ValEuro"_s).toDoubleOr0(), unitario,
                                  totale, lire, euro);
            // The order matters: the marks take ValUnitario and ValTotale before scriviValori
            // replaces them.
            segnaValoriBolla(rs, app);
            scriviValori(rs, app, unitario, totale, lire, euro);
            rs.Aggiorna(app);
        });
        chiusura.chiudi();
    } catch (const VbError &errore) {
        // The error is handled here and not rethrown; lines the walk had not reached are left
        // unchanged.
        annullaRigaInCorso(rs, app);
        qCWarning(lcUpdates) << "AggiornaImportiMovSenzaAccum:" << errore.number();
        AccodaErroreAggFatt(qint32(errore.number()), errore.description());
    }
}

void UtilAggFatt::AggiornaImportiMovConAccum(const QString &psRsDettApp, const QString &,
                                             GestRecordset &pgRecordset, const QString &psRsBolle)
{
    msFase = u"Aggiornamento degli importi nei movimenti generati da evasione con accumulo di "
             u"articoli uguali"_s;
    GestRecordset &rs = pgRecordset;
    const QString &app = psRsDettApp;
    try {
        const QString abb = apriAbbinamento(rs, psRsBolle, true);
        ChiusuraRecordset chiusura(rs, abb);
        if (rs.Vuoto(abb))
            return;
        const DatiValutaFattura fattura = leggiDatiFattura(rs, msRsSelezione, msRsTestata);
        abbinaRighe(rs, app, abb, [&] {
            if (!daAggiornare(rs, app))
                return;
            double unitario = 0;
            // On a gift line the unit value stays 0. Otherwise it is the invoice line's, with VAT
            // taken off at the invoice's management decimals when ScorporaDaPrezziIvati says so
            // for this VAT type and the invoice's flag.
            if (!RigaOmaggio(rs.Valore(abb, u"FatDett.Omaggio"_s).toText())) {
                unitario = rs.Valore(abb, u"FatDett.ValUnitario"_s).toDoubleOr0();
                if (ScorporaDaPrezziIvati(rs.Valore(abb, u"TabIva.TipoIva"_s).toText(),
                                          fattura.prezziIvati))
                    unitario = ScorporaIva(Variant(unitario), rs.Valore(abb, u"TabIva.Aliquota"_s),
                                           fattura.decGest);
            }
            // Read raw before the edit, since the comparison below needs the delivery-note value
            // itself.
            const Variant unitarioBolla = rs.ValoreGrezzo(app, u"ValUnitario"_s);
            const double qta = rs.Valore(app, u"Qta"_s).toDoubleOr0();
            segnaValoriBolla(rs, app);
            // When the invoice unit value equals the delivery note's, the line keeps its total,
            // lire and euro and only gains the two marks. Example: invoice 12.5 against note 12
            // with Qta 4 gives a total of 50, then converted with the invoice's rate, operator and
            // currency.
            if (vb::Diverso(unitarioBolla, Variant(unitario))) {
                // The total on the line's own quantity, not rounded; lire and euro as the
                // numbering converts the invoice's lines.
                const double totale = unitario * qta;
                const LireEuro valori = ConvertiInLireEuro(Variant(totale), fattura.cambio,
                                                           fattura.operatore, fattura.moneta);
                scriviValori(rs, app, unitario, totale, valori.lire, valori.euro);
            }
            rs.Aggiorna(app);
        });
        chiusura.chiudi();
    } catch (const VbError &errore) {
        annullaRigaInCorso(rs, app);
        qCWarning(lcUpdates) << "AggiornaImportiMovConAccum:" << errore.number();
        AccodaErroreAggFatt(qint32(errore.number()), errore.description());
    }
}
