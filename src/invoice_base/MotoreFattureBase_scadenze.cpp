/*
 * Builds the instalment table of an invoice. Due dates, amounts and their side data sit in
 * parallel columns indexed from 1, with element 0 unused, and miScadNum gives the row count.
 * CalcolaTabScadenze computes the schedule from the footer totals through CalcolaScadenze, then
 * LeggiTabScadenze replaces it with the rows stored in FatScadenze when there are any.
 * SvuotTabScadenze sizes the side columns to the current count, so it must run after miScadNum
 * changes and before those columns are filled.
 */
#include "footer/ScadUtil.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_base/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// A column sized to rows 1 to n (element 0 unused), every row holding the value.
template <typename T> void dimensiona(QList<T> &colonna, qint16 n, const T &valore)
{
    // An n of 3 gives four elements, rows 1 to 3 plus the unused 0; a negative n gives only
    // element 0.
    colonna = QList<T>(qsizetype(qMax<qint16>(n, 0)) + 1, valore);
}

} // namespace

void MotoreFattureBase::CalcolaTabScadenze(qint16 piNumDecMoneta, bool pbSplitPayment)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    scCalcPiedeFat &piede = mgCalcPiede();

    vb::Date dataDoc = valoreSelezione(u"DataDoc"_s).toDate();
    // An empty document date falls back to the print date.
    if (u.Vuoto(Variant(dataDoc), TipoValore::Data))
        dataDoc = otDataStampa;
    miNumBolliScad = piede.oiSpeseScadNum();
    qint16 modoSpese = SpeseScadNessuna;
    // The list handed over as mdBolliScad also keeps element 0 unused: it is {0, 0} when the
    // footer gives none, or 0 followed by the footer's amounts 1 to n.
    mdBolliScad = {0.0, 0.0};
    if (miNumBolliScad > 0) {
        modoSpese = SpeseScadFornite;
        mdBolliScad = {0.0};
        for (qint16 i = 1; i <= miNumBolliScad; ++i)
            mdBolliScad.append(piede.odSpeseScad(i));
    }
    // The VAT is taken out of the amount to pay also under split payment, where the VAT part
    // handed to the calculation is 0.
    const double iva = pbSplitPayment ? 0.0 : piede.odTotIva.toDouble();
    // Example: a total to pay of 122 with VAT 22 gives an amount of 100, with 22 as the VAT part,
    // or 0 under split payment.
    const double importo = (piede.odTotPagare - piede.odTotIva).toDouble();
    qint16 numErrori = 0;
    QString errori;
    CalcolaScadenze(
        dataDoc, importo, iva, valoreSelezione(u"Pagamento"_s).toText(),
        valoreSelezione(u"GruppoCli"_s).toText(), valoreSelezione(u"MastroCli"_s).toText(),
        valoreSelezione(u"ContoCli"_s).toText(), piNumDecMoneta, mtScadData, mdScadImporto,
        miScadNum, numErrori, errori, modoSpese, Currency(), &mdBolliScad,
        Currency::fromDouble(0.1), u"5"_s, 0, 0, mtScadDataIniz, nullptr, piede.TerminiRun());
    // Any calculation error is queued and leaves no computed rows, though stored rows can still be
    // read below.
    if (numErrori >= 1) {
        AccodaErroriCalcolo(numErrori, errori);
        miScadNum = 0;
    }
    // The print engine loads no stored rows after a negative count; the e-invoice engine does.
    if (miScadNum < 0 && !m_regole.scadenzeConTipiPag)
        return;

    qint16 anno = qint16(valoreSelezione(u"Anno"_s).toLong());
    qint32 numRif = valoreSelezione(u"NumRif"_s).toLong();
    // With no stored rows, SvuotTabScadenze inside LeggiTabScadenze has just sized
    // mdScadImportoEuro to miScadNum, so rows 1 to miScadNum can take the computed amounts.
    if (!LeggiTabScadenze(anno, numRif)) {
        for (qint16 i = 1; i <= miScadNum; ++i)
            mdScadImportoEuro[i] = mdScadImporto.value(i);
    }
}

// Returns true only when stored rows were read. It returns false when there are none or the read
// failed, and the computed table then stays in place.
bool MotoreFattureBase::LeggiTabScadenze(qint16 &piAnno, qint32 &plNumRif)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const bool tipiPag = m_regole.scadenzeConTipiPag;
    // The computed table, put back when the stored rows cannot be read to their end: a copy
    // with half its due dates zero would otherwise be printed.
    const qint16 numCalcolate = miScadNum;
    const QList<vb::Date> dateCalcolate = mtScadData;
    const QList<double> importiCalcolati = mdScadImporto;

    GestRecordset rs;
    QString chiave;
    try {
        QString sql = tipiPag ? u"Select FatScadenze.*, PagTipi.FETipPag, PagTipi.AFeTipPag"_s
                                    + u" from FatScadenze"_s + u" Left Join PagTipi"_s
                                    + u" On FatScadenze.PagTipo = PagTipi.PagTipo"_s
                              : u"Select * from FatScadenze"_s;
        // Ordered, so that every backend gives the instalments in the same order.
        sql += u" Where Anno = "_s + u.ValoreSql(Variant(piAnno), TipoValore::Intero)
               + u" And NumRif = "_s + u.ValoreSql(Variant(plNumRif), TipoValore::Lungo)
               + u" Order By FatScadenze.DataScad, FatScadenze.Rata"_s;
        chiave = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false,
                         GestRecordset::TipoSnapshot);
        // With no stored rows, the computed count stays and the side columns are sized to it.
        if (rs.Vuoto(chiave)) {
            rs.Chiudi(chiave);
            SvuotTabScadenze();
            return false;
        }
        // The stored row count replaces the computed one. Dates and amounts are resized here and
        // the side columns by SvuotTabScadenze, all to that same count.
        miScadNum = qint16(rs.NumRecord(chiave));
        const vb::Date vuota = vb::DataVuota();
        dimensiona(mtScadData, miScadNum, vuota);
        dimensiona(mdScadImporto, miScadNum, 0.0);
        SvuotTabScadenze();
        qint16 i = 1;
        // Stops at the end of the rows or after miScadNum rows, whichever comes first; rows that
        // were not read keep their empty values.
        for (rs.PrimoRecord(chiave); !rs.FineRecord(chiave) && i <= miScadNum;
             rs.Successivo(chiave), ++i) {
            // A null date column becomes the empty date.
            auto data = [&](const QString &campo) {
                const Variant v = rs.ValoreGrezzo(chiave, campo);
                return v.isNull() ? vuota : v.toDate();
            };
            mtScadData[i] = data(u"DataScad"_s);
            mdScadImporto[i] = rs.Valore(chiave, u"Importo"_s).toDouble();
            mdScadImportoEuro[i] = rs.Valore(chiave, u"ImportoEuro"_s).toDouble();
            mdScadScontoPagAnt[i] = rs.Valore(chiave, u"ScontoPagAnt"_s).toDouble();
            mtScadDataLimAnt[i] = data(u"DataLimAnt"_s);
            mdScadPenPagRit[i] = rs.Valore(chiave, u"PenPagRit"_s).toDouble();
            mtScadDataDecPen[i] = data(u"DataDecPen"_s);
            msScadCodPag[i] = rs.Valore(chiave, u"CodPag"_s).toText();
            msScadPagTipo[i] = rs.Valore(chiave, u"PagTipo"_s).toText();
            if (tipiPag) {
                msScadFETipPag[i] = rs.Valore(chiave, u"PagTipi.FETipPag"_s).toText();
                msScadAFeTipPag[i] = rs.Valore(chiave, u"PagTipi.AFeTipPag"_s).toText();
            }
            msScadStDatRifPag[i] = rs.Valore(chiave, u"StDatRifPag"_s).toText();
            if (tipiPag)
                mtScadDataRifPag[i] = data(u"DataRifPag"_s);
        }
        rs.Chiudi(chiave);
        return true;
    } catch (const VbError &e) {
        // Puts back the computed count, dates and amounts, then sizes the side columns to that
        // count again. The error is queued under the name LeggiTabScadenze, and the previous
        // procedure name is restored afterwards.
        miScadNum = numCalcolate;
        mtScadData = dateCalcolate;
        mdScadImporto = importiCalcolati;
        SvuotTabScadenze();
        const QString proc = NomeProcCorrente;
        NomeProcCorrente = u"LeggiTabScadenze"_s;
        AccodaErrore(qint32(e.number()), e.description());
        NomeProcCorrente = proc;
        return false;
    }
}

// Resizes eleven side columns to miScadNum rows, all empty except StDatRifPag, which starts at S.
// The date and amount columns are left to the callers.
void MotoreFattureBase::SvuotTabScadenze()
{
    // The print engine loads no stored rows after a negative count; the e-invoice engine does.
    if (miScadNum < 0 && !m_regole.scadenzeConTipiPag)
        return;
    const vb::Date vuota = vb::DataVuota();
    dimensiona(mdScadImportoEuro, miScadNum, 0.0);
    dimensiona(mdScadScontoPagAnt, miScadNum, 0.0);
    dimensiona(mtScadDataLimAnt, miScadNum, vuota);
    dimensiona(mdScadPenPagRit, miScadNum, 0.0);
    dimensiona(mtScadDataDecPen, miScadNum, vuota);
    dimensiona(msScadCodPag, miScadNum, QString());
    dimensiona(msScadPagTipo, miScadNum, QString());
    dimensiona(msScadFETipPag, miScadNum, QString());
    dimensiona(msScadAFeTipPag, miScadNum, QString());
    dimensiona(msScadStDatRifPag, miScadNum, u"S"_s);
    dimensiona(mtScadDataRifPag, miScadNum, vuota);
}
