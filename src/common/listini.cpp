/*
 * Re-chains the start and end dates of price-list rows in ArtListini. It opens the rows of one
 * article, levels and list as a writable dynaset ordered by DataInizio, then moves the cursor to
 * find the row that starts on the given date. It reads the next row's start, returns to the found
 * row to write its end, then steps back one row to write that row's end. Each write goes to
 * whatever row the cursor is on, so the order of the moves matters.
 */
#include "common/listini.h"

#include "common/gestoreProgramma_p.h"
#include "common/progressivi.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

namespace {

// Edit, set and update the row the cursor is on under this key, so callers must position the
// cursor first.
void scriviDataFine(GestRecordset &rs, const QString &chiave, vb::Date fine)
{
    rs.Modifica(chiave);
    rs.ImpostaValore(chiave, QStringLiteral("DataFine"), Variant(fine));
    rs.Aggiorna(chiave);
}

// Works on the serial day count, so a month or year boundary needs no special case: 01/03 gives
// 28/02 or 29/02.
vb::Date giornoPrima(vb::Date data)
{
    return vb::Date(data.serial() - 1);
}

} // namespace

void LeggiRigaListino(QString &psArticolo, QString &psLivello1, QString &psLivello2,
                      QString &psListino, const QString &psDataInizio)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    const QString sql =
        QStringLiteral("SELECT ArtListini.* FROM ArtListini WHERE") + QStringLiteral(" Articolo = ")
        + util.ValoreSql(psArticolo, TipoValore::Testo) + QStringLiteral(" and Livello1 = ")
        + util.ValoreSql(MettiMarcaNullo(psLivello1), TipoValore::Testo)
        + QStringLiteral(" and Livello2 = ")
        + util.ValoreSql(MettiMarcaNullo(psLivello2), TipoValore::Testo)
        + QStringLiteral(" and Listino = ") + util.ValoreSql(psListino, TipoValore::Testo)
        + QStringLiteral(" order by DataInizio");

    GestRecordset rs;
    const QString chiave =
        rs.Apri(gestoreDbProgramma(), QString(), QString(), sql, false, GestRecordset::TipoDynaset);
    const long righe = rs.NumRecord(chiave);
    const vb::Date senzaFine = vb::DateSerial(9999, 12, 31);
    if (righe == 0)
        return;
    // A single row is closed without checking its start date against psDataInizio.
    if (righe == 1) {
        scriviDataFine(rs, chiave, senzaFine);
        return;
    }

    const QString criterio =
        QStringLiteral("datainizio = ") + util.ValoreSql(psDataInizio, TipoValore::Data);
    rs.CercaPrimo(chiave, criterio);
    if (rs.NonTrovato(chiave))
        return;
    vb::Date fine = senzaFine;
    // Reading the next row moves the cursor off the found row, so the search is repeated before
    // writing.
    rs.Successivo(chiave);
    if (!rs.FineRecord(chiave))
        fine =
            giornoPrima(rs.Valore(chiave, QStringLiteral("DataInizio"), TipoValore::Data).toDate());
    rs.CercaPrimo(chiave, criterio);
    scriviDataFine(rs, chiave, fine);
    // Example: rows start 01/01, 01/04 and 01/07, and psDataInizio is 01/04; the 01/04 row ends
    // 30/06 and the 01/01 row ends 31/03.
    rs.Precedente(chiave);
    if (!rs.InizioRecord(chiave))
        scriviDataFine(rs, chiave, giornoPrima(util.TestoInData(psDataInizio, false)));
}

void ChiudiPeriodiListino(QString &psArticolo, QString &psLivello1, QString &psLivello2,
                          QString &psListino, const QString &psDataInizio)
{
    LeggiRigaListino(psArticolo, psLivello1, psLivello2, psListino, psDataInizio);
}
