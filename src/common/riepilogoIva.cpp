/*
 * Reads the IvaRiep row of a year and activity into a caller's target: either a list of field
 * names or one name. Both LeggiIvaRiep overloads do their own early checks and then share
 * leggiRiga, which runs the query, catches database errors and picks the result by mode.
 * CopiaRecordInVettore turns names into values and AzzeraVettore blanks a target when no row
 * exists. The file also holds checks on affected rows, on whether a table or field exists, and a
 * key builder for the VAT summary.
 */
#include "common/riepilogoIva.h"

#include "common/gestoreProgramma_p.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

// Matched without regard to case, so "null_Importo" reads the stored value of field Importo.
const QString PrefissoNull = u"Null_"_s;

Variant valoreCampo(const GestRecordset &rs, const QString &chiave, const QString &nome)
{
    if (nome.startsWith(PrefissoNull, Qt::CaseInsensitive))
        return rs.ValoreGrezzo(chiave, nome.mid(PrefissoNull.size()));
    return rs.Valore(chiave, nome);
}

// The common part of both forms: opens the row and hands it to the target's own copy.
template <typename Bersaglio, typename Primo>
Variant leggiRiga(Bersaglio &bersaglio, qint16 anno, const QString &attivita, bool singolo,
                  GestDatabase *db, Primo primo)
{
    // The default result depends on the mode: "" for one value, false for the list form.
    Variant risultato = singolo ? Variant(QString()) : Variant(false);
    try {
        const UtilGenerali &util = UtilGenerali::istanza();
        const QString sql = u"SELECT * FROM IvaRiep"_s + u" WHERE Anno = "_s
                            + util.ValoreSql(Variant(anno), TipoValore::Intero)
                            + u" AND DitAttivita = "_s
                            + util.ValoreSql(Variant(attivita), TipoValore::Testo);
        GestRecordset rs;
        const QString chiave = rs.Apri(gestoreDbProgramma(db), QString(), QString(), sql, false,
                                       GestRecordset::TipoSnapshot);
        if (!rs.Vuoto(chiave)) {
            if (!singolo) {
                // The overload is chosen by the target's type, so the list and single forms share
                // this code.
                CopiaRecordInVettore(bersaglio, rs, chiave);
                risultato = true;
            } else {
                risultato = primo(rs, chiave);
            }
        } else if (!singolo) {
            // Without a row, only the list form blanks its target; in single mode the target is
            // left as passed.
            AzzeraVettore(bersaglio);
        }
        rs.Chiudi(chiave);
    } catch (const VbError &errore) {
        MsgErrfrm(errore);
        // After an error the result is "" in both modes, even where false would mean "no row".
        risultato = QString();
    }
    return risultato;
}

} // namespace

Variant LeggiIvaRiep(QList<Variant> &pvCampi, qint16 piAnno, const QString &psAttivita,
                     bool pbValoreSingolo, GestDatabase *db)
{
    // These checks run before the database is touched, so a bad key costs no query.
    if (psAttivita.isEmpty() || piAnno == 0)
        return pbValoreSingolo ? Variant(QString()) : Variant(false);
    return leggiRiga(pvCampi, piAnno, psAttivita, pbValoreSingolo, db,
                     [&pvCampi](const GestRecordset &rs, const QString &chiave) {
                         CopiaRecordInVettore(pvCampi, rs, chiave);
                         // The whole list is copied, and element 0 becomes the result; an empty
                         // list gives a default Variant.
                         return pvCampi.value(0);
                     });
}

Variant LeggiIvaRiep(Variant &pvCampo, qint16 piAnno, const QString &psAttivita,
                     bool pbValoreSingolo, GestDatabase *db)
{
    if (psAttivita.isEmpty() || piAnno == 0
        || UtilGenerali::istanza().Vuoto(pvCampo, TipoValore::Testo))
        return pbValoreSingolo ? Variant(QString()) : Variant(false);
    return leggiRiga(pvCampo, piAnno, psAttivita, pbValoreSingolo, db,
                     [&pvCampo](const GestRecordset &rs, const QString &chiave) {
                         return rs.Valore(chiave, pvCampo.toText());
                     });
}

void CopiaRecordInVettore(QList<Variant> &pvCampi, const GestRecordset &rs, const QString &psChiave,
                          const QString &psPrefisso)
{
    for (Variant &elemento : pvCampi) {
        // An empty element keeps its place, so indexes still match the caller's layout.
        if (elemento.isEmpty())
            continue;
        QString nome = elemento.toText();
        // Example: prefix "T." turns "Anno" into "T.Anno", while "R.Anno" already has a dot and
        // stays as it is.
        if (!psPrefisso.isEmpty() && !nome.contains(u'.'))
            nome = psPrefisso + nome;
        elemento = valoreCampo(rs, psChiave, nome);
    }
}

void CopiaRecordInVettore(Variant &pvCampo, const GestRecordset &rs, const QString &psChiave)
{
    if (!pvCampo.toText().isEmpty())
        pvCampo = rs.Valore(psChiave, pvCampo.toText());
}

void AzzeraVettore(QList<Variant> &pvCampi)
{
    for (Variant &elemento : pvCampi)
        elemento = QString();
}

void AzzeraVettore(Variant &pvCampo)
{
    pvCampo = QString();
}

bool EseguiSqlControllato(GestDatabase &db, const QString &psChiaveDb, const QString &psMessaggio,
                          qint32 plAttesi)
{
    // More rows than expected also counts as success; only a shortfall is reported.
    if (db.RecordsAffected(psChiaveDb) >= plAttesi)
        return true;
    msgCom(psMessaggio, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600,
           std::nullopt, 1, std::nullopt, false);
    return false;
}

bool EsisteTabella(const QString &psTabella, const QString &psChiaveDb, GestDatabase *db)
{
    try {
        return gestoreDbProgramma(db).EsisteTabella(psChiaveDb, psTabella);
    } catch (const VbError &) {
        // Whatever keeps the table from being looked at means it is not there for the caller.
        return false;
    }
}

bool EsisteCampo(const QString &psTabella, const QString &psCampo, const QString &psChiaveDb,
                 GestDatabase *db)
{
    try {
        return gestoreDbProgramma(db).EsisteCampo(psChiaveDb, psTabella, psCampo);
    } catch (const VbError &) {
        // As in EsisteTabella.
        return false;
    }
}

QString ChiaveRiepIva(const QString &psCentroDiCosto, const QString &psCompetenza)
{
    // Example: cost centre "A" and competence "B" give "CADB".
    return u"C"_s + psCentroDiCosto + u"D"_s + psCompetenza;
}
