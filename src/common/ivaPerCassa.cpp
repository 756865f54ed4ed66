#include "common/ivaPerCassa.h"

#include "common/codiciConto.h"
#include "common/gestoreProgramma_p.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

bool si(const QString &flag)
{
    return flag.compare(u"S"_s, Qt::CaseInsensitive) == 0;
}

// The VAT-for-cash flag of the accounting entry of a document, when there is one.
std::optional<QString> ivaPerCassaMovimento(const QString &conto, const QString &preDoc,
                                            const QString &numDoc, vb::Date dataDoc)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    QString gruppo, mastro, contoPartita;
    ScomponiConto(conto, gruppo, mastro, contoPartita);
    const QString sql =
        u"Select MovPnTes.IvaPerCassa"_s + u" from MovPnTes inner Join MovPnDett"_s
        + u" on MovPnTes.Anno = MovPnDett.Anno"_s + u" and MovPnTes.NumReg = MovPnDett.NumReg"_s
        + u" Where MovPnTes.PreDoc = "_s + util.ValoreSql(Variant(preDoc), TipoValore::Testo)
        + u" And MovPnTes.NumDoc = "_s + util.ValoreSql(Variant(numDoc), TipoValore::Testo)
        + u" And MovPnTes.DataDoc = "_s + util.ValoreSql(Variant(dataDoc), TipoValore::Data)
        + u" And MovPnDett.GruppoPartita = "_s + util.ValoreSql(Variant(gruppo), TipoValore::Testo)
        + u" And MovPnDett.MastroPartita = "_s + util.ValoreSql(Variant(mastro), TipoValore::Testo)
        + u" And MovPnDett.ContoPartita = "_s
        + util.ValoreSql(Variant(contoPartita), TipoValore::Testo)
        + u" And MovPnDett.RigReg = 1"_s
        // A document posted twice: the first entry by its key, on every database.
        + u" Order By MovPnTes.Anno, MovPnTes.NumReg"_s;
    GestRecordset rs;
    const QString chiave = rs.Apri(gestoreDbProgramma(), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    std::optional<QString> risposta;
    if (!rs.Vuoto(chiave))
        risposta = rs.Valore(chiave, u"MovPnTes.IvaPerCassa"_s).toText();
    rs.Chiudi(chiave);
    return risposta;
}

} // namespace

QString LeggiIvaPerCassa(const QString &psIvaCassaDisabil, const QString &psPartIva,
                         const QString &psIntraCee, const QString &psRevCharge,
                         const QString &psImportNoCee, const QString &psImportAutRsm,
                         const QString &psFattDett, const QString &psRegimeMargine,
                         vb::Date ptDataRif, const QString &psIvaPerCassaDa,
                         const QString &psIvaPerCassaA, bool pbDaMovimento, bool pbEsclusione,
                         const QString &psConto, const QString &psPreDoc, const QString &psNumDoc,
                         vb::Date ptDataDoc, const QString &psProceduraDa,
                         const QString &psProceduraA, qint16 piNonUsato1, qint16 piNonUsato2)
{
    Q_UNUSED(piNonUsato1)
    Q_UNUSED(piNonUsato2)
    const UtilGenerali &util = UtilGenerali::istanza();
    const QString No = u"N"_s;
    if (util.Vuoto(Variant(psPartIva), TipoValore::Testo) || si(psIvaCassaDisabil))
        return No;

    // A date text that is not a date raises, so that a wrong setting is reported instead of
    // being taken as no date.
    const auto vuota = [&util](const QString &testo) {
        return util.Vuoto(Variant(testo), TipoValore::Data);
    };
    const auto data = [&util](const QString &testo) {
        return util.TestoInData(Variant(testo), false);
    };
    try {
        if (pbDaMovimento) {
            if (!vuota(psIvaPerCassaDa) && !vuota(psIvaPerCassaA)
                && (ptDataRif <= data(psIvaPerCassaDa) || ptDataRif >= data(psIvaPerCassaA)))
                return No;
            const vb::Date scadenza = vb::DateAdd(u"yyyy"_s, 1, ptDataDoc);
            if (scadenza <= ptDataRif) {
                // A procedure without an end date has not ended.
                if (vuota(psProceduraDa) || data(psProceduraDa) > scadenza
                    || (!vuota(psProceduraA) && data(psProceduraA) < ptDataRif))
                    return No;
            }
            if (const auto movimento = ivaPerCassaMovimento(psConto, psPreDoc, psNumDoc, ptDataDoc))
                return *movimento;
        }

        if (vuota(psIvaPerCassaDa))
            return No;
        if (si(psRevCharge) || psRevCharge.compare(u"M"_s, Qt::CaseInsensitive) == 0
            || si(psIntraCee) || si(psImportNoCee) || si(psImportAutRsm) || si(psFattDett)
            || si(psRegimeMargine) || pbEsclusione)
            return No;
        if (ptDataRif >= data(psIvaPerCassaDa)
            && (vuota(psIvaPerCassaA) || ptDataRif <= data(psIvaPerCassaA)))
            return u"S"_s;
    } catch (const VbError &errore) {
        MsgErrfrm(errore);
    }
    return No;
}

bool CodFiscaleEnte(const Variant &pvNumero, const QString &psStato)
{
    if (UtilGenerali::istanza().Vuoto(pvNumero, TipoValore::Testo))
        return true;
    const QString primo = vb::Left(pvNumero.toText(), 1);
    return (psStato.isEmpty() || psStato.compare(u"IT"_s, Qt::CaseInsensitive) == 0)
           && (primo == u"8"_s || primo == u"9"_s);
}

QString CodiceIsoStato(const QString &psStato, GestDatabase *db)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    if (util.Vuoto(Variant(psStato), TipoValore::Testo))
        return u"IT"_s;
    const QString sql = u"Select Iso From Stati"_s + u" Where Stato = "_s
                        + util.ValoreSql(Variant(psStato), TipoValore::Testo);
    GestRecordset rs;
    const QString chiave = rs.Apri(gestoreDbProgramma(db), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    const QString iso = rs.Vuoto(chiave) ? QString() : rs.Valore(chiave, u"Iso"_s).toText();
    rs.Chiudi(chiave);
    return iso;
}

int ContaParentesi(const QString &psTesto)
{
    return int(psTesto.count(u')') - psTesto.count(u'('));
}
