/*
 * Reads VAT data from the company database for the electronic invoice writer: the nature, law
 * reference and exemption code of a VAT code, the VAT code and rate used for stamp duty, the
 * cash-basis VAT period of a year, and whether a code forces split payment. Each query goes
 * through PrimaRigaRun or a Consultazione and uses only the first row it returns. Except in
 * IvaForzaSplit, read errors are shown through MsgErrfrm instead of stopping the invoice. Where
 * the missing value leaves the document incomplete, the error is also added as a line to
 * msCampiMancanti.
 */
#include "common/riepilogoIva.h"
#include "einvoice/Consultazione_p.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString letterale(const QString &testo)
{
    // Quotes the text as an SQL text literal through ValoreSql, so each VAT code below is compared
    // as a string in the Where clause.
    return UtilGenerali::istanza().ValoreSql(Variant(testo), TipoValore::Testo);
}

} // namespace

void ScaFat::DecTabiva(const QString &psIva, QString &psNatura, QString &psRifNorma,
                       QString &psCodIvaAsso)
{
    // Cleared first so that a missing row or a failed read returns an empty nature and law
    // reference.
    psNatura.clear();
    psRifNorma.clear();
    try {
        // The columns come back in the order listed: index 0 is FENatura, 1 is DescrMemo and 2 is
        // AFEIvaEse.
        const auto riga = PrimaRigaRun(u"Select FENatura, DescrMemo, AFEIvaEse From Tabiva"_s
                                           + u" Where Iva = "_s + letterale(psIva),
                                       {u"FENatura"_s, u"DescrMemo"_s, u"AFEIvaEse"_s});
        // Without a row the associated code keeps what the caller had.
        if (riga) {
            psNatura = riga->at(0).toText();
            psRifNorma = riga->at(1).toText();
            psCodIvaAsso = riga->at(2).toText();
        }
    } catch (const VbError &e) {
        MsgErrfrm(e);
        // Without the code's nature the document is not complete.
        msCampiMancanti += u"\r\nNatura IVA "_s + psIva + u" non letta (errore "_s
                           + QString::number(e.number()) + u')';
    }
}

void ScaFat::DecTabolli(QString &psIvaBolli, double &pdIvaAliquota, QString &psNatura,
                        QString &psRifNorma)
{
    psNatura.clear();
    psRifNorma.clear();
    try {
        // The left join keeps TaBolli rows that have no matching Tabiva code. Ordered by
        // CodEseBollo, only the first row (the lowest code) is used. Without any TaBolli row, the
        // code and rate keep the values the caller passed in.
        const auto riga = PrimaRigaRun(
            u"Select Tabiva.*"_s
                + u" FROM TaBolli left join Tabiva on TaBolli.CodEseBollo = "
                  u"TabIva.Iva Order By TaBolli.CodEseBollo"_s,
            {u"TabIva.Iva"_s, u"TabIva.Aliquota"_s, u"Tabiva.FENatura"_s, u"Tabiva.DescrMemo"_s});
        if (riga) {
            psIvaBolli = riga->at(0).toText();
            pdIvaAliquota = UtilGenerali::istanza().ConvertiNumero(riga->at(1));
            psNatura = riga->at(2).toText();
            psRifNorma = riga->at(3).toText();
        }
    } catch (const VbError &e) {
        MsgErrfrm(e);
        msCampiMancanti +=
            u"\r\nIVA bolli non letta (errore "_s + QString::number(e.number()) + u')';
    }
}

void ScaFat::LeggiDateIvaCassa(qint16 piAnno, const QString &psPreDoc, QString &psDataIvaPerCassaDa,
                               QString &psDataIvaPerCassaA)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        QString attivita;
        {
            // The sales register (TipoReg V) of the year and document prefix supplies the activity
            // for which the VAT summary is read.
            const Consultazione q(
                gestoreDb(), chiaveDbAzienda(),
                u"select LibriIva.* "_s + u" from LibriIva"_s + u" where Anno = "_s
                    + u.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" and TipoReg = "_s
                    + letterale(u"V"_s) + u" and Pref = "_s + letterale(psPreDoc),
                GestRecordset::TipoDynaset);
            // A year without its register has no activity.
            if (!q.vuoto())
                attivita = q.valore(u"Attivita"_s).toText();
        }
        QList<Variant> campi = {Variant(u"IvaPerCassaDa"_s), Variant(u"IvaPerCassaA"_s)};
        // The two dates are read back from campi after the call, in the order the columns were
        // named. A false result sends both dates to the same fixed text.
        if (LeggiIvaRiep(campi, piAnno, attivita, false).toBool()) {
            psDataIvaPerCassaDa = campi.value(0).toText();
            psDataIvaPerCassaA = campi.value(1).toText();
        } else {
            psDataIvaPerCassaDa = u"01/01/100"_s;
            psDataIvaPerCassaA = u"01/01/100"_s;
        }
    } catch (const VbError &e) {
        // An error is only shown here, and the dates keep whatever they held before.
        MsgErrfrm(e);
    }
}

bool ScaFat::IvaForzaSplit(const QString &psIva)
{
    const auto riga =
        PrimaRigaRun(u"Select FEForzaSplit from Tabiva"_s + u" Where Iva = "_s + letterale(psIva),
                     {u"FEForzaSplit"_s});
    // Only an S, in either case, counts. A missing row or any other value gives false. No error is
    // caught here, so a failed read reaches the caller.
    return riga && riga->at(0).toText().compare(u"S"_s, Qt::CaseInsensitive) == 0;
}
