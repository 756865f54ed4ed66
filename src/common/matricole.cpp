/*
 * Two readers of a serial-number table whose rows are keyed by Anno, NumRif and RigLiv. The first
 * joins the Matricola values of one document line into a single text. The second copies them into
 * another table, one INSERT per serial through InserisciSalvoDuplicato. Each refused serial is
 * logged and shown, and the copy goes on with the rest.
 */
#include "common/matricole.h"

#include "common/gestoreProgramma_p.h"
#include "common/inserimenti.h"
#include "core/logging.h"
#include "suite/db/ChiusuraRecordset.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

QString LeggiMatricole(const QString &psTabella, qint16 piAnno, qint32 plNumero, qint32 plRiga,
                       const QString &psPrefisso, const QString &psSeparatore)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    // The blank-prefix check comes before the query, so no database access happens in that case.
    if (util.Vuoto(psPrefisso, TipoValore::Testo))
        return QString();

    const QString sql = QStringLiteral("Select * from ") + psTabella
                        + QStringLiteral(" Where Anno = ") + util.ValoreSql(Variant(piAnno))
                        + QStringLiteral(" and NumRif = ") + util.ValoreSql(Variant(plNumero))
                        + QStringLiteral(" and RigLiv = ")
                        + util.ValoreSql(Variant(plRiga))
                        // The text lists them by number, in one order on every database.
                        + QStringLiteral(" Order By Matricola");
    GestRecordset rs;
    const QString chiave = rs.Apri(gestoreDbProgramma(), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    // Example: prefix "S/N: ", separator ", " and serials A1 and B2 give "S/N: A1, B2".
    QString testo = psPrefisso;
    bool primo = true;
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
        if (!primo)
            testo += psSeparatore;
        testo += rs.Valore(chiave, QStringLiteral("Matricola")).toText();
        primo = false;
    }
    rs.Chiudi(chiave);
    return testo;
}

bool CopiaMatricole(GestRecordset &pgRs, const QString &psChiave, const QString &psTabMatricole,
                    const QString &psTabRighe, const QString &psTabDestinazione,
                    const QString &psCampoNumero, qint16 piAnno, qint32 plNumero, qint32 plRiga,
                    const QString &psTipoOpe)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    // A missing or non-numeric total reads as 0, so the line has no serials to copy.
    if (pgRs.Valore(psChiave, QStringLiteral("TotMatricole")).toDoubleOr0() <= 0)
        return true;

    GestDatabase &db = gestoreDbProgramma();
    // The line's key values are read from the caller's current row through table-qualified names
    // such as psTabRighe plus ".Anno".
    const auto campoRiga = [&](const char *campo) {
        return util.ValoreSql(pgRs.Valore(psChiave, psTabRighe + u'.' + QLatin1String(campo)));
    };
    const QString sql = QStringLiteral("Select * from ") + psTabMatricole
                        + QStringLiteral(" Where Anno = ") + campoRiga("Anno")
                        + QStringLiteral(" and NumRif = ") + campoRiga("NumRif")
                        + QStringLiteral(" and RigLiv = ") + campoRiga("RigLiv");
    // A second key on the same recordset object, so the caller's row under psChiave keeps its
    // position while the serials are walked.
    const QString chiave =
        pgRs.Apri(db, QString(), QString(), sql, false, GestRecordset::TipoSnapshot);
    // Bound to the new key, so the serials' recordset is closed through it when the copy ends.
    ChiusuraRecordset chiusura(pgRs, chiave);

    bool tutteInserite = true;
    for (; !pgRs.FineRecord(chiave); pgRs.Successivo(chiave)) {
        // A negative plRiga keeps each serial's own line number instead of forcing one.
        const Variant riga =
            plRiga >= 0 ? Variant(plRiga) : pgRs.Valore(chiave, QStringLiteral("RigLiv"));
        const Variant tipoOpe = !psTipoOpe.isEmpty()
                                    ? Variant(psTipoOpe)
                                    : pgRs.Valore(chiave, QStringLiteral("TipOpe"));
        const QString insert =
            QStringLiteral("INSERT INTO ") + psTabDestinazione + QStringLiteral(" (Anno")
            + QStringLiteral(", ") + psCampoNumero + QStringLiteral(", RigLiv")
            + QStringLiteral(", Matricola") + QStringLiteral(", TipOpe") + QStringLiteral(")")
            + QStringLiteral(" VALUES ") + QStringLiteral("(") + util.ValoreSql(Variant(piAnno))
            + u',' + util.ValoreSql(Variant(plNumero)) + u',' + util.ValoreSql(riga) + u','
            + util.ValoreSql(pgRs.Valore(chiave, QStringLiteral("Matricola")), TipoValore::Testo)
            + u',' + util.ValoreSql(tipoOpe, TipoValore::Testo) + QStringLiteral(")");
        // Fewer than one row written counts as refused; the flag turns false, but the loop goes on
        // so the other serials are still copied.
        if (InserisciSalvoDuplicato(db, insert) < 1) {
            tutteInserite = false;
            qCWarning(lcCore) << "CopiaMatricole: serial number not written into"
                              << psTabDestinazione;
            // The message carries the full INSERT text so the user can see which serial and table
            // failed.
            msgCom(QStringLiteral("Matricola non inserita nel file di destinazione\r\n") + insert,
                   QStringLiteral("&Ok"));
        }
    }
    chiusura.chiudi();
    return tutteInserite;
}
