/*
 * Reads and copies the lot rows of a document line, keyed by year, registration number and line
 * (RigLiv). PrendeDescLotti builds a printable text from them through a snapshot on the company
 * database. CopiaLottiRiga copies them row by row with INSERT statements into another lot table.
 * When asked, it falls back on sommaLotto to add the quantity to an existing row of the same key.
 * lottoNonInserito shows and raises the failure of a row; other errors are shown by
 * CopiaLottiRiga, and all of them rise to its caller.
 */
#include "updates/UtilLotto.h"

#include "common/inserimenti.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/ChiusuraRecordset.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/logging.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows the failing statement and then always raises ErrLottoNonInserito; that number tells the
// catch in CopiaLottiRiga that the message was shown already.
[[noreturn]] void lottoNonInserito(const QString &sql)
{
    const QString testo = u"Lotto non inserito nel file di destinazione\r\n"_s + sql;
    qCWarning(lcUpdates) << "CopiaLottiRiga: lot row not written";
    msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600, std::nullopt,
           1);
    vb::raise(ErrLottoNonInserito, u"CopiaLottiRiga"_s, testo);
}

/// Merge: adds the source row's Qta to the destination row of the same key; false without one.
bool sommaLotto(GestRecordset &rs, const QString &origine, const QString &psTabDestinazione,
                qint16 piAnno, qint32 plNumReg, const Variant &rigLiv, QString &sql)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto campo = [&](const QString &nome, int tipo) {
        return u.ValoreSql(rs.Valore(origine, nome), tipo);
    };
    sql = u"Select qta from "_s + psTabDestinazione + u" Where Anno = "_s
          + u.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" and NumReg = "_s
          + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo) + u" and RigLiv = "_s
          + u.ValoreSql(rigLiv, TipoValore::Lungo) + u" and Articolo = "_s
          + campo(u"Articolo"_s, TipoValore::Testo) + u" and GruppoCliFor = "_s
          + campo(u"GruppoCliFor"_s, TipoValore::Testo) + u" and MastroCliFor = "_s
          + campo(u"MastroCliFor"_s, TipoValore::Testo) + u" and ContoCliFor = "_s
          + campo(u"ContoCliFor"_s, TipoValore::Testo) + u" and Lotto = "_s
          + campo(u"Lotto"_s, TipoValore::Testo) + u" and NrProgLotto = "_s
          + campo(u"NrProgLotto"_s, TipoValore::Intero);
    GestDatabase &db = GestDatabase::globale();
    const QString chiave =
        rs.Apri(db, db.chiaveAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    ChiusuraRecordset chiusura(rs, chiave);
    if (rs.Vuoto(chiave))
        return false;
    rs.Modifica(chiave);
    rs.ImpostaValore(chiave, u"qta"_s,
                     Variant(rs.Valore(chiave, u"qta"_s).toDoubleOr0()
                             + rs.Valore(origine, u"Qta"_s).toDoubleOr0()));
    rs.Aggiorna(chiave);
    chiusura.chiudi();
    return true;
}

} // namespace

QString PrendeDescLotti(const QString &psTabella, qint16 piAnno, qint32 plNumReg, qint32 plRigLiv,
                        const QString &psModello, const QString &psSeparatore, bool pbSoloSeUnico,
                        bool &pbLottoUnico, bool pbSoloCodici)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // Reset first, so both early returns leave it false.
    pbLottoUnico = false;
    if (u.Vuoto(Variant(psModello), TipoValore::Testo) && !pbSoloCodici)
        return QString();

    // Ordered by the rest of the lot table's key, so the text is the same on every database.
    const QString sql = u"Select * from "_s + psTabella + u" Where Anno = "_s
                        + u.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" and NumReg = "_s
                        + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo) + u" and RigLiv = "_s
                        + u.ValoreSql(Variant(plRigLiv), TipoValore::Lungo)
                        + u" Order By Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, "
                          u"NrProgLotto"_s;
    GestRecordset rs;
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoSnapshot);
    ChiusuraRecordset chiusura(rs, chiave);
    // One row sets the flag whatever pbSoloSeUnico says; with pbSoloSeUnico, no rows or several
    // rows give "".
    if (rs.NumRecord(chiave) == 1)
        pbLottoUnico = true;
    else if (pbSoloSeUnico)
        return QString();

    QString testo;
    // The separator goes only between pieces: lots A and B with ", " give "A, B".
    bool primo = true;
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
        if (!primo)
            testo += psSeparatore;
        primo = false;
        const Variant lotto = rs.Valore(chiave, u"Lotto"_s);
        if (pbSoloCodici) {
            testo += lotto.toText();
            continue;
        }
        // Two passes: §lt§ in the template is replaced by the lot, then §qta§ in that result by
        // the quantity as CreaFormato formats it with the company's quantity decimals.
        const QString conLotto =
            u.SostituisciTesti({Variant(psModello), Variant(u"§lt§"_s), lotto});
        const QString quantita = u.CreaFormato(rs.Valore(chiave, u"Qta"_s), Programma().DecimaliQta,
                                               u"0"_s, false, u"0"_s, false, QString(), u"^"_s);
        testo += u.SostituisciTesti({Variant(conLotto), Variant(u"§qta§"_s), Variant(quantita)});
    }
    chiusura.chiudi();
    return testo;
}

void CopiaLottiRiga(GestRecordset &pgRs, const QString &psChiave, const QString &psTabOrigine,
                    const QString &psTabRighe, const QString &psTabDestinazione, qint16 piAnno,
                    qint32 plNumReg, qint32 plRigLiv, const QString &psTipOpe, bool pbUnisci)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = pgRs;
    try {
        if (rs.Valore(psChiave, u"TotLotti"_s).toDoubleOr0() <= 0)
            return;
        GestDatabase &db = GestDatabase::globale();
        const auto campoRiga = [&](const char *campo, int tipo) {
            return u.ValoreSql(rs.Valore(psChiave, psTabRighe + u'.' + QLatin1String(campo)), tipo);
        };
        // The line's NumRif is the lot table's NumReg.
        const QString sql = u"Select * from "_s + psTabOrigine + u" Where Anno = "_s
                            + campoRiga("Anno", TipoValore::Intero) + u" and NumReg = "_s
                            + campoRiga("NumRif", TipoValore::Lungo) + u" and RigLiv = "_s
                            + campoRiga("RigLiv", TipoValore::Lungo);
        const QString origine =
            rs.Apri(db, db.chiaveAzienda(), QString(), sql, false, GestRecordset::TipoSnapshot);
        ChiusuraRecordset chiusura(rs, origine);
        for (; !rs.FineRecord(origine); rs.Successivo(origine)) {
            const Variant rigLiv =
                plRigLiv >= 0 ? Variant(plRigLiv) : rs.Valore(origine, u"RigLiv"_s);
            const Variant tipOpe =
                psTipOpe.isEmpty() ? rs.Valore(origine, u"TipOpe"_s) : Variant(psTipOpe);
            // The previous-lot and production columns, and the date, go in as stored: Null stays.
            const auto letto = [&](const QString &campo, int tipo) {
                return u.ValoreSql(rs.Valore(origine, campo), tipo);
            };
            const auto grezzo = [&](const QString &campo, int tipo) {
                return u.ValoreSql(rs.ValoreGrezzo(origine, campo), tipo);
            };
            // Twenty values, in the order of the column list of the INSERT below; a change to
            // either must be made to both.
            const QStringList valori = {
                u.ValoreSql(Variant(piAnno), TipoValore::Intero),
                u.ValoreSql(Variant(plNumReg), TipoValore::Lungo),
                u.ValoreSql(rigLiv, TipoValore::Lungo),
                letto(u"Articolo"_s, TipoValore::Testo),
                letto(u"GruppoCliFor"_s, TipoValore::Testo),
                letto(u"MastroCliFor"_s, TipoValore::Testo),
                letto(u"ContoCliFor"_s, TipoValore::Testo),
                letto(u"Lotto"_s, TipoValore::Testo),
                letto(u"NrProgLotto"_s, TipoValore::Intero),
                grezzo(u"DataReg"_s, TipoValore::Data),
                letto(u"Qta"_s, TipoValore::Doppio),
                u.ValoreSql(tipOpe, TipoValore::Testo),
                grezzo(u"LottoPrec"_s, TipoValore::Testo),
                grezzo(u"NrProgLottoPrec"_s, TipoValore::Intero),
                grezzo(u"ArticoloProd"_s, TipoValore::Testo),
                grezzo(u"GruppoProd"_s, TipoValore::Testo),
                grezzo(u"MastroProd"_s, TipoValore::Testo),
                grezzo(u"ContoProd"_s, TipoValore::Testo),
                grezzo(u"LottoProd"_s, TipoValore::Testo),
                grezzo(u"NrProgLottoProd"_s, TipoValore::Intero),
            };
            const QString insert =
                u"INSERT INTO "_s + psTabDestinazione
                + u" (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, "
                  "Lotto, NrProgLotto, DataReg, Qta, TipOpe, LottoPrec, NrProgLottoPrec, "
                  "ArticoloProd, GruppoProd, MastroProd, ContoProd, LottoProd, NrProgLottoProd)"
                  " VALUES ("_s
                + valori.join(u',') + u")"_s;
            // At least one row written means this lot is done; otherwise the destination did not
            // take it.
            if (InserisciSalvoDuplicato(db, insert) >= 1)
                continue;
            // Without merging, the first row not taken stops the copy; rows inserted before it
            // stay in the destination.
            if (!pbUnisci)
                lottoNonInserito(insert);
            QString somma;
            // somma receives the lookup, which is shown instead of the INSERT when no row of that
            // key exists either.
            if (!sommaLotto(rs, origine, psTabDestinazione, piAnno, plNumReg, rigLiv, somma))
                lottoNonInserito(somma);
        }
        chiusura.chiudi();
    } catch (const VbError &errore) {
        // A row not written was shown already; any other error is shown as it happened. Either
        // way the line cannot be written whole, so the error rises to the line's writer.
        if (errore.number() != ErrLottoNonInserito)
            MsgErrfrm(errore);
        // Rethrown as is, keeping its number for the caller.
        throw;
    }
}
