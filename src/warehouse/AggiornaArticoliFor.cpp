/*
 * Records an article's last purchase from a supplier in ArticoliFor. For a line with a positive
 * unit value and a non-negative stock quantity, it looks up the row for the article, the line's
 * levels and the supplier account. It creates the row when none exists; otherwise it updates the
 * row only when the movement is not older than DataUltAcq. The stored last cost is the unit value
 * plus the line's share of the movement's expenses. RecordsetFornitore closes the lookup on every
 * exit, including early returns and errors. Every path returns 0.
 */
#include "warehouse/AggiornaArticoliFor.h"

#include "common/progressivi.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "warehouse/AggiornaArticoliCosti.h"
#include "warehouse/LivelliPrezzi_p.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// The recordset of the supplier's row, closed however the procedure ends.
class RecordsetFornitore
{
public:
    explicit RecordsetFornitore(GestRecordset &rs)
        : m_rs(rs)
    {}
    // A destructor that throws while an error is unwinding ends the program, so close errors are
    // swallowed here.
    ~RecordsetFornitore()
    {
        // A failure to close changes nothing the line wrote.
        try {
            m_rs.Chiudi(chiave);
        } catch (const VbError &) {
        }
    }
    RecordsetFornitore(const RecordsetFornitore &) = delete;
    RecordsetFornitore &operator=(const RecordsetFornitore &) = delete;

    QString chiave;

private:
    GestRecordset &m_rs;
};

} // namespace

Variant AggiornaArticoliFor(GestRecordset &pgRecordset, const QString &psChiaveTes,
                            const QString &psChiaveRighe, const QString &psTipoRiga,
                            const QString &psTabRighe, const double &pdTotaleSpese,
                            const QString &psRipartSpesePercVal)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = pgRecordset;
    const bool dettaglio = uguale(psTipoRiga, u"D");
    // Detail lines read their fixed fields from MovMagDett, level lines from MovMagLiv.
    const QString tabFissa = dettaglio ? u"MovMagDett."_s : u"MovMagLiv."_s;
    const auto testa = [&](const QString &campo) { return rs.Valore(psChiaveTes, campo); };
    const auto riga = [&](const QString &campo) { return rs.Valore(psChiaveRighe, campo); };

    // 1. Only a positive unit value and a stock quantity of 0 or more; a line without a unit value
    // has no cost to record.
    const Variant valUnitario = rs.ValoreGrezzo(psChiaveRighe, tabFissa + u"ValUnitario"_s);
    // A null, zero or negative unit value records nothing.
    if (valUnitario.isNull() || valUnitario.toDouble() <= 0)
        return Variant(qint16(0));
    const Variant qtaAggMag =
        vb::Compare(rs.ValoreGrezzo(psChiaveRighe, tabFissa + u"QtaAggMag"_s), Variant(0.0));
    // A null QtaAggMag gives a null comparison and lets the line through; only a negative quantity
    // stops it.
    if (!qtaAggMag.isNull() && qtaAggMag.toInt() < 0)
        return Variant(qint16(0));

    // 2. and 3. The row of the article, its levels and the supplier.
    const qint16 livelliPrezzi = u.TestoInIntero(riga(u"Articoli.FlagLivLis"_s), true, true);
    const Variant articolo = riga(psTabRighe + u".Articolo"_s);
    QString livello1;
    QString livello2;
    QString condLivelli;
    // Detail lines carry no levels, so the condition is built from empty levels and livello1 and
    // livello2 stay empty.
    if (dettaglio) {
        condLivelli =
            CondLivelliTaglie(livelliPrezzi, Variant(QString()), Variant(QString()), true, false);
    } else {
        const Variant rigaLiv1 = riga(psTabRighe + u".Livello1"_s);
        const Variant rigaLiv2 = riga(psTabRighe + u".Livello2"_s);
        condLivelli = CondLivelliTaglie(livelliPrezzi, rigaLiv1, rigaLiv2, false, false);
        livello1 = rigaLiv1.toText();
        livello2 = rigaLiv2.toText();
    }
    // Every value in the filter goes through ValoreSql as text.
    const QString sql =
        u"Select * from ArticoliFor"_s + u" Where Articolo = "_s
        + u.ValoreSql(articolo, TipoValore::Testo) + condLivelli + u" And GruppoFor = "_s
        + u.ValoreSql(testa(u"GruppoCliFor"_s), TipoValore::Testo) + u" And MastroFor = "_s
        + u.ValoreSql(testa(u"MastroCliFor"_s), TipoValore::Testo) + u" And ContoFor = "_s
        + u.ValoreSql(testa(u"ContoCliFor"_s), TipoValore::Testo);
    RecordsetFornitore fornitore(rs);
    GestDatabase &db = GestDatabase::globale();
    fornitore.chiave =
        rs.Apri(db, db.chiaveAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    const QString &chiave = fornitore.chiave;

    const Variant dataReg = rs.ValoreGrezzo(psChiaveTes, u"DataReg"_s);
    if (rs.Vuoto(chiave)) {
        // 4. A new row, under the levels it was looked up with.
        const LivelliPrezzi livelli =
            LivelliPrezzi::dellaRiga(psTipoRiga, livelliPrezzi, livello1, livello2);
        rs.Aggiungi(chiave);
        rs.ImpostaValore(chiave, u"Articolo"_s, articolo);
        rs.ImpostaValore(chiave, u"Livello1"_s, Variant(livelli.Livello1));
        rs.ImpostaValore(chiave, u"Livello2"_s, Variant(livelli.Livello2));
        rs.ImpostaValore(chiave, u"GruppoFor"_s, testa(u"GruppoCliFor"_s));
        rs.ImpostaValore(chiave, u"MastroFor"_s, testa(u"MastroCliFor"_s));
        rs.ImpostaValore(chiave, u"ContoFor"_s, testa(u"ContoCliFor"_s));
    } else {
        // 5. An older purchase never overwrites a newer one; an empty date is no date.
        const Variant confronto = vb::Compare(dataReg, rs.ValoreGrezzo(chiave, u"DataUltAcq"_s));
        // When either date is missing, the comparison is null and the row is overwritten. A
        // movement of 1 March against a stored 5 March gives a negative result and leaves the row
        // as it is.
        if (!confronto.isNull() && confronto.toInt() < 0)
            return Variant(qint16(0));
        rs.Modifica(chiave);
    }

    // 6. and 7. The purchase, and the one write of the row.
    const double unitario = valUnitario.toDouble();
    // With "V" spreading, expenses of 30 over a total of 300 and a line worth 100 for 10 units
    // give (100/300·30)/10 = 1, so the stored cost is the unit value + 1.
    const double quota = CalcolaValoreUnitario(
        testa(u"MagCausali.RipartSpese"_s).toText(), testa(u"MovMagTes.ImportoSpese"_s).toDouble(),
        pdTotaleSpese, psRipartSpesePercVal, riga(u"MovMagDett.Qta"_s).toDouble(),
        riga(u"MovMagDett.ValTotale"_s).toDouble(), unitario);
    rs.ImpostaValore(chiave, u"Moneta"_s, testa(u"Moneta"_s));
    rs.ImpostaValore(chiave, u"CostoUltimo"_s, Variant(unitario + quota));
    rs.ImpostaValore(chiave, u"UltUM"_s, riga(tabFissa + u"UM"_s));
    rs.ImpostaValore(chiave, u"DataUltAcq"_s, dataReg);
    // A single Aggiorna writes the row, whether it was just added or is being edited.
    rs.Aggiorna(chiave);
    return Variant(qint16(0));
}
