/*
 * Recomputes the unload values of the detail lines of one movement whose articles have size
 * levels, using the level lines under each one. One query picks the detail rows. For each row, a
 * snapshot query sums its level lines; the row is put in edit, given new lire and euro values and
 * written back, and the snapshot is closed before moving on. A progress window is restarted with
 * the row count and advanced per row. If an error rises, the helper struct closes whatever is
 * still open.
 */
#include "warehouse/AggiornaValoriScarico.h"

#include "common/iva.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/progress/AvanzamentoElab.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString TestoValoriScarico = u"Aggiornamento valori scarico"_s;

/// The sums read as numbers (Null, with no level lines, as 0).
constexpr int TipoDouble = 5;

// Rounds to decimali places, so each unit value is cut to its own currency's decimals.
double arrotondaValoreScarico(double valore, qint16 decimali)
{
    return UtilGenerali::istanza().Arrotonda(Variant(valore), u"A"_s, 1, -decimali).toDouble();
}

/// Both recordsets are closed however the procedure ends.
struct ChiaviValoriScarico
{
    GestRecordset &rs;
    QString dettaglio;
    QString livelli;
    // Levels are closed before detail, so a level snapshot still open when an error rises is
    // closed first.
    ~ChiaviValoriScarico()
    {
        rs.Chiudi(livelli);
        rs.Chiudi(dettaglio);
    }
};

} // namespace

void AggiornaValoriScarico(AvanzamentoElab &pAvanzamento, qint16 piAnno, qint32 plNumReg,
                           const QString &psArticoloDa, const QString &psArticoloA)
{
    Q_UNUSED(psArticoloDa);
    Q_UNUSED(psArticoloA);
    const UtilGenerali &u = UtilGenerali::istanza();
    GestDatabase &db = GestDatabase::globale();
    const StatoProgramma &prg = Programma();

    // The article join keeps the detail lines of other articles in the database.
    const QString sql =
        u"Select MovMagDett.Articolo, MovMagDett.NumReg, MovMagDett.RigLiv,"
        "MovMagDett.ValScaricoLire,MovMagDett.ValScarico"_s
        + u" FROM (MovMagDett INNER JOIN Articoli"_s
        + u" ON MovMagDett.Articolo = Articoli.Articolo)"_s + u" INNER JOIN MovMagTes"_s
        + u" ON MovMagDett.NumReg = MovMagTes.NumReg"_s + u" AND MovMagDett.Anno = MovMagTes.Anno"_s
        + u" Where MovMagDett.Anno = "_s + u.ValoreSql(Variant(piAnno), TipoValore::Intero)
        + u" AND Articoli.LivGruppo1 Is Not Null"_s + u" and MovMagDett.NumReg = "_s
        + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo);

    GestRecordset rs;
    ChiaviValoriScarico chiavi{rs, {}, {}};
    chiavi.dettaglio =
        rs.Apri(db, db.chiaveAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    // The row count sizes the progress bar; Avanza later gets each row's 1-based position.
    const qint32 righe = qint32(rs.NumRecord(chiavi.dettaglio));
    pAvanzamento.Riavvia(righe, TestoValoriScarico, 0, true, true, std::nullopt, TestoValoriScarico,
                         2, true);

    while (!rs.FineRecord(chiavi.dettaglio)) {
        pAvanzamento.Avanza(qint32(rs.Posizione(chiavi.dettaglio) + 1), std::nullopt, false);
        // Lets the progress window repaint during the loop while keeping user input out.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        // Type 2 literals are not narrowed to 16 bits here: numbers above 32767 stay whole.
        const QString sqlLivelli =
            u"Select sum(iif (QtaAggMag > 0,ValScaricoLire * QtaAggMag,ValScaricoLire)) as "
            "CostoLire"_s
            + u", sum(iif (QtaAggMag > 0,ValScarico * QtaAggMag,ValScarico)) as Costo "_s
            + u", sum(QtaAggMag) as QtaTot "_s + u" from MovMagLiv"_s + u" Where Anno = "_s
            + u.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" AND NumReg = "_s
            + u.ValoreSql(rs.Valore(chiavi.dettaglio, u"MovMagDett.NumReg"_s), TipoValore::Intero)
            + u" AND RigLiv = "_s
            + u.ValoreSql(rs.Valore(chiavi.dettaglio, u"MovMagDett.RigLiv"_s), TipoValore::Intero);
        // Reopened for each detail row with that row's NumReg and RigLiv, so it holds one row of
        // three sums.
        chiavi.livelli = rs.Apri(db, db.chiaveAzienda(), QString(), sqlLivelli, false,
                                 GestRecordset::TipoSnapshot);

        // The detail row goes into edit before its values are set; Aggiorna below writes them.
        rs.Modifica(chiavi.dettaglio);
        const double qtaTot = rs.Valore(chiavi.livelli, u"QtaTot"_s, TipoDouble).toDouble();
        const double costoLire = rs.Valore(chiavi.livelli, u"CostoLire"_s, TipoDouble).toDouble();
        const double costo = rs.Valore(chiavi.livelli, u"Costo"_s, TipoDouble).toDouble();
        // A zero total would divide by zero, so the raw sums go in unchanged. Example: level lines
        // of quantity 2 at 10 and 3 at 20 give Costo 20 + 60 = 80 and QtaTot 5, so ValScarico
        // becomes 16.
        if (ConfrontaValori(Variant(qtaTot), Variant(0)) == 0) {
            rs.ImpostaValore(chiavi.dettaglio, u"ValScaricoLire"_s, Variant(costoLire));
            rs.ImpostaValore(chiavi.dettaglio, u"ValScarico"_s, Variant(costo));
        } else {
            rs.ImpostaValore(chiavi.dettaglio, u"ValScaricoLire"_s,
                             Variant(arrotondaValoreScarico(costoLire / qtaTot, prg.DecimaliLira)));
            rs.ImpostaValore(chiavi.dettaglio, u"ValScarico"_s,
                             Variant(arrotondaValoreScarico(costo / qtaTot, prg.DecimaliEuro)));
        }

        rs.Chiudi(chiavi.livelli);
        // Cleared once closed, so the struct's destructor is not handed this key again.
        chiavi.livelli.clear();
        rs.Aggiorna(chiavi.dettaglio);
        rs.Successivo(chiavi.dettaglio);
    }

    rs.Chiudi(chiavi.dettaglio);
    chiavi.dettaglio.clear();
    pAvanzamento.Chiudi(true);
}
