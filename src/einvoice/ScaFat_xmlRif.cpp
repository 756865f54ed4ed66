/*
 * Collects and writes the reference blocks of the electronic invoice: orders, contracts,
 * agreements, receipts, linked invoices, the original invoice of a credit note, the main invoice
 * and delivery notes. The Agg* and Add* methods read the current record through recordsetLettura
 * and fill a scFEDatiRif. Most of them merge it into a CollDatiRif through UnisciDatiRif, together
 * with the invoice line it belongs to. The Scrivi* methods later walk the same collection and
 * write one XML group per reference, listing its lines through ScriviLineeRif, which writes only
 * positive line numbers. Read errors are shown and recorded in msCampiMancanti as a lost block
 * instead of stopping the invoice.
 */
#include "common/causali.h"
#include "einvoice/Consultazione_p.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The element a reference kind is written as.
QString elementoRif(const QString &psQuale)
{
    // Each reference kind maps to its element; for example, "Ricez" gives "DatiRicezione". A kind
    // not in this table is returned unchanged.
    static const std::pair<const char16_t *, const char16_t *> Tipi[] = {
        {u"OrdAcq", u"DatiOrdineAcquisto"},
        {u"Contr", u"DatiContratto"},
        {u"Conv", u"DatiConvenzione"},
        {u"Ricez", u"DatiRicezione"},
        {u"FatCol", u"DatiFattureCollegate"}};
    for (const auto &[quale, elemento] : Tipi) {
        if (uguale(psQuale, QString::fromUtf16(quale)))
            return QString::fromUtf16(elemento);
    }
    return psQuale;
}

/// The columns of a reference, in this order: table.FE<kind>Cod, IdDoc, Data, NumItem, CodComm,
/// CUP, CIG.
using CampiRif = std::array<QString, 7>;

// Returns the seven column names for a table and kind; for example, FatTestFe with Contr gives
// FatTestFe.FEContrCod, FatTestFe.FEContrIdDoc and so on up to FatTestFe.FEContrCIG. Known pairs
// come from a static list. Any other pair is built into altri and a reference to altri is
// returned, so the caller must keep altri alive while it uses the result.
const CampiRif &campiRif(const QString &psTabella, const QString &psQuale, CampiRif &altri)
{
    const auto componi = [](const QString &tabella, const QString &quale) {
        const QString base = tabella + u".FE"_s + quale;
        return CampiRif{base + u"Cod"_s,     base + u"IdDoc"_s,   base + u"Data"_s,
                        base + u"NumItem"_s, base + u"CodComm"_s, base + u"CUP"_s,
                        base + u"CIG"_s};
    };
    // The names the document writer asks for, made once: a name kept as the same text is
    // found again by the recordset without a look-up.
    struct Voce
    {
        QString tabella, quale;
        CampiRif campi;
    };
    // Built once, on the first call: two tables times five kinds give ten entries. The comparison
    // below is case-sensitive, so a name in another case is built into altri instead.
    static const std::vector<Voce> noti = [&] {
        std::vector<Voce> v;
        for (const char16_t *tabella : {u"FatTestFe", u"FatDetFE"}) {
            for (const char16_t *quale : {u"OrdAcq", u"Contr", u"Conv", u"Ricez", u"FatCol"}) {
                const QString t = QString::fromUtf16(tabella), q = QString::fromUtf16(quale);
                v.push_back(Voce{t, q, componi(t, q)});
            }
        }
        return v;
    }();
    for (const Voce &voce : noti) {
        if (voce.tabella == psTabella && voce.quale == psQuale)
            return voce.campi;
    }
    altri = componi(psTabella, psQuale);
    return altri;
}

QString dataPA(vb::Date data)
{
    // Every XML date in this file is written in this yyyy-mm-dd form.
    return UtilGenerali::istanza().FormattaValore(Variant(data), u"yyyy-mm-dd"_s);
}

} // namespace

void ScaFat::AggDatiRif(const QString &psRecFat, const QString &psNomeFile, const QString &psQuale,
                        CollDatiRif &pcColl, qint32 plLinea)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    CampiRif altri;
    // altri is declared in this scope because campi may refer to it for as long as the method
    // runs.
    const CampiRif &campi = campiRif(psNomeFile, psQuale, altri);
    // Indexes into CampiRif, in the same order that campiRif builds the names.
    enum
    {
        Cod,
        IdDoc,
        Data,
        NumItem,
        CodComm,
        CUP,
        CIG
    };
    const auto campo = [&](int quale) { return rs.Valore(psRecFat, campi[quale]); };
    const QString codice = campo(Cod).toText();
    // A reference with neither a contract code nor a document id has nothing to write, so it is
    // left out.
    if (u.Vuoto(Variant(codice), TipoValore::Testo) && u.Vuoto(campo(IdDoc), TipoValore::Testo))
        return;

    try {
        scFEDatiRif rif;
        rif.osFEIdDoc = campo(IdDoc).toText();
        rif.otFEData = u.TestoInData(campo(Data));
        rif.osFENumItem = campo(NumItem).toText();
        rif.osFECodComm = campo(CodComm).toText();
        rif.osFECUP = campo(CUP).toText();
        rif.osFECIG = campo(CIG).toText();
        // With a contract code, the Contratti row of that code fills only the fields still empty
        // on the record, so a value typed on the invoice wins. For example, an empty CUP takes
        // Contratti.CUP, while a CIG already set stays as it is.
        if (!u.Vuoto(Variant(codice), TipoValore::Testo)) {
            const auto contratto = PrimaRigaRun(
                u"Select * from Contratti"_s + u" Where Contratti.Contratto = "_s
                    + u.ValoreSql(Variant(codice), TipoValore::Testo),
                {u"Contratti.FEIdDoc"_s, u"Contratti.FEData"_s, u"Contratti.FENumItem"_s,
                 u"Contratti.FECodComm"_s, u"Contratti.CUP"_s, u"Contratti.CIG"_s});
            if (contratto) {
                // colonna indexes the column list passed to PrimaRigaRun above: 0 is FEIdDoc, 2
                // FENumItem, 3 FECodComm, 4 CUP and 5 CIG. The date in column 1 is handled
                // separately, with a date emptiness test.
                const auto completa = [&](QString &valore, qsizetype colonna) {
                    if (u.Vuoto(Variant(valore), TipoValore::Testo))
                        valore = contratto->at(colonna).toText();
                };
                completa(rif.osFEIdDoc, 0);
                if (u.Vuoto(Variant(rif.otFEData), TipoValore::Data))
                    rif.otFEData = u.TestoInData(contratto->at(1));
                completa(rif.osFENumItem, 2);
                completa(rif.osFECodComm, 3);
                completa(rif.osFECUP, 4);
                completa(rif.osFECIG, 5);
            }
        }
        // A merged reference keeps the text of its first occurrence.
        UnisciDatiRif(pcColl, rif, plLinea);
    } catch (const VbError &e) {
        MsgErrfrm(e);
        // The element name tells which block was lost; for example, Contr is reported as
        // DatiContratto.
        msCampiMancanti += BloccoPerso(elementoRif(psQuale), plLinea, e);
    }
}

void ScaFat::AggDatiNotaVar(const QString &psRecFat, const QString &psNomeFile, CollDatiRif &pcColl)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    scFEDatiRif rif;
    // Numbered after the references already collected: with two present, the new one gets oiCont
    // 3.
    rif.oiCont = qint16(pcColl.size() + 1);
    rif.otFEData = u.TestoInData(rs.Valore(psRecFat, psNomeFile + u".DataDocOrig"_s));
    // The invoice is named as its own document numbered it: the receiver matches the two.
    rif.osFEIdDoc =
        ComponiNumeroXml(rs.Valore(psRecFat, psNomeFile + u".NumDocOrig"_s),
                         rs.Valore(psRecFat, psNomeFile + u".PreDocOrig"_s).toText(), rif.otFEData);
    rif.AddLinea(0);
    pcColl.append(rif);
}

void ScaFat::ScriviLineeRif(const scFEDatiRif &pRif, const QString &psDesc)
{
    // Line slots are 1-based and run up to oiTotLinee.
    for (qint16 i = 1; i <= pRif.oiTotLinee; ++i) {
        const qint32 linea = pRif.olNumLinea(i);
        // Zero or negative entries, such as the 0 that AggDatiNotaVar adds, are not line numbers
        // and are skipped.
        if (linea <= 0)
            continue;
        // Four digits at most: a cut number would name another line.
        if (linea > 9999) {
            msCampiMancanti += u"\r\nRiferimentoNumeroLinea "_s + psDesc + u' '
                               + QString::number(linea) + u" oltre 9999"_s;
            continue;
        }
        ScriviCampoXml(QString::number(linea), u"RiferimentoNumeroLinea"_s, 1, psDesc, 4, 0, true);
    }
}

void ScaFat::ScriviDatiRif(const CollDatiRif &pcColl, const QString &psQuale, const QString &psDesc)
{
    // The group name comes from psDesc; psQuale is not read.
    Q_UNUSED(psQuale);
    const UtilGenerali &u = UtilGenerali::istanza();
    for (const scFEDatiRif &rif : pcColl) {
        ApriGruppoXml(psDesc);
        ScriviLineeRif(rif, psDesc);
        ScriviCampoXml(rif.osFEIdDoc, u"IdDocumento"_s, 1, psDesc, 20, 0, true);
        // The date is written only when set, so an empty date leaves no Data element.
        if (!u.Vuoto(Variant(rif.otFEData), TipoValore::Data))
            ScriviCampoXml(dataPA(rif.otFEData), u"Data"_s, 1, psDesc, 0, 0, true);
        ScriviCampoXml(rif.osFENumItem, u"NumItem"_s, 0, psDesc, 20, 0, true);
        ScriviCampoXml(rif.osFECodComm, u"CodiceCommessaConvenzione"_s, 0, psDesc, 100, 0, true);
        ScriviCampoXml(rif.osFECUP, u"CodiceCUP"_s, 0, psDesc, 15, 0, true);
        ScriviCampoXml(rif.osFECIG, u"CodiceCIG"_s, 0, psDesc, 15, 0, true);
        ChiudiGruppoXml(psDesc);
    }
}

void ScaFat::FatturaPrincipale()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    // The main invoice group is written only when FEFatPrincNr holds a number. Its date is then
    // always written.
    const QString numero = rs.Valore(msRsSelezione, u"FatTestFe.FEFatPrincNr"_s).toText();
    if (u.Vuoto(Variant(numero), TipoValore::Testo))
        return;
    ApriGruppoXml(u"FatturaPrincipale"_s);
    ScriviCampoXml(numero, u"NumeroFatturaPrincipale"_s, 1, QString(), 20, 0, true);
    ScriviCampoXml(dataPA(u.TestoInData(rs.Valore(msRsSelezione, u"FatTestFe.FEFatPrincData"_s))),
                   u"DataFatturaPrincipale"_s, 1, QString(), 0, 0, true);
    ChiudiGruppoXml(u"FatturaPrincipale"_s);
}

void ScaFat::AggDatiDdt(const QString &psRecFat, CollDatiRif &pcColl, qint32 plLinea,
                        bool &pbDdtNoOrig, bool pbDdtManuale)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        const GestRecordset &rs = recordsetLettura();
        const auto valore = [&](const QString &campo) { return rs.Valore(psRecFat, campo); };
        QString numero;
        Variant data;
        // Manual mode reads the number typed on the FE record: for the header (plLinea 0) from
        // FatTestFe, for a line from FatDetFE.
        if (pbDdtManuale) {
            const bool testa = plLinea == 0;
            // The header first adds every delivery note of the accumulated invoice, before the
            // note typed on the header itself, which may be empty.
            if (testa)
                AddDdtAccum(psRecFat, pcColl, plLinea);
            numero =
                valore(testa ? u"FatTestFe.FEDdtNumero"_s : u"FatDetFE.FEDdtNumero"_s).toText();
            if (u.Vuoto(Variant(numero), TipoValore::Testo))
                return;
            data = valore(testa ? u"FatTestFe.FEDdtData"_s : u"FatDetFE.FEDdtData"_s);
        } else {
            const Variant numDoc = valore(u"DDTTest.NumDoc"_s);
            // In automatic mode, a line not coming from a delivery note (TipoProv not D), or a
            // line with no document number whose TipoRiga is not D, marks the invoice as having
            // lines without an origin. ScriviDatiDdt then lists line numbers even for a single
            // note.
            if (!uguale(valore(u"FatDett.TipoProv"_s).toText(), u"D"_s)
                || (u.Vuoto(numDoc, TipoValore::Doppio)
                    && !uguale(valore(u"FatDett.TipoRiga"_s).toText(), u"D"_s))) {
                pbDdtNoOrig = true;
                return;
            }
            // The document types whose delivery notes stay out, as whole codes.
            if (CausaleInLista(valore(u"DDTTest.FattDocumento"_s).toText(), msDdtDocNoXml))
                return;
            // For example, NumDoc 103 with PreDoc "B" gives "103/B", and a number that formats as
            // empty becomes "0".
            numero = u.FormattaValore(numDoc, u"0"_s).trimmed();
            if (numero.isEmpty())
                numero = u"0"_s;
            // An empty prefix, like ".", leaves the bare number: "103", never "103/".
            const QString prefisso = valore(u"DDTTest.PreDoc"_s).toText();
            if (prefisso != u"."_s && !prefisso.trimmed().isEmpty())
                numero += u'/' + prefisso;
            data = valore(u"DDTTest.DataDoc"_s);
        }
        // AddCollDdt passes the note to UnisciDatiRif together with this line number.
        AddCollDdt(numero, u.TestoInData(data), pcColl, plLinea);
    } catch (const VbError &e) {
        MsgErrfrm(e);
        msCampiMancanti += BloccoPerso(u"DatiDDT"_s, plLinea, e);
    }
}

void ScaFat::AddDdtAccum(const QString &psRecFat, CollDatiRif &pcColl, qint32 plLinea)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &testa = recordsetLettura();
    // Reads the delivery notes linked to this invoice through FatAccum, matched on the year and
    // NumRif of the header record. Grouping gives each note number and date only once.
    Consultazione accum(
        gestoreDb(), chiaveDbAzienda(),
        u"Select DdtTest.NumDoc, DdtTest.DataDoc From FatAccum"_s + u" inner join DdtTest"_s
            + u" On FatAccum.DdtAnno = DdtTest.Anno"_s
            + u" And FatAccum.DdtNumRif = DdtTest.NumRif"_s + u" Where FatAnno = "_s
            + u.ValoreSql(testa.Valore(psRecFat, u"FatTest.Anno"_s), TipoValore::Intero)
            + u" And FatNumRif = "_s
            + u.ValoreSql(testa.Valore(psRecFat, u"FatTest.NumRif"_s), TipoValore::Lungo)
            + u" Group By DdtTest.NumDoc, DdtTest.DataDoc"_s
            // A server database groups in any order: by number, as SQLite does.
            + u" Order By DdtTest.NumDoc, DdtTest.DataDoc"_s);
    // Every note is added with the same plLinea, which is the header's 0 when this is called from
    // AggDatiDdt.
    for (; !accum.fine(); accum.successivo())
        AddCollDdt(accum.valore(u"DdtTest.NumDoc"_s).toText(),
                   u.TestoInData(accum.valore(u"DdtTest.DataDoc"_s)), pcColl, plLinea);
}

void ScaFat::AddCollDdt(const QString &psNumDoc, vb::Date ptFEData, CollDatiRif &pcColl,
                        qint32 plLinea)
{
    scFEDatiRif ddt;
    ddt.osFEIdDoc = psNumDoc;
    ddt.otFEData = ptFEData;
    UnisciDatiRif(pcColl, ddt, plLinea);
}

void ScaFat::ScriviDatiDdt(const CollDatiRif &pcColl, bool pbDdtNoOrig)
{
    // A single delivery note, with no line lacking an origin, covers the whole document, so its
    // line numbers are left out. Otherwise each note lists the lines it came from.
    const bool tuttoIlDocumento = pcColl.size() == 1 && !pbDdtNoOrig;
    for (const scFEDatiRif &ddt : pcColl) {
        ApriGruppoXml(u"DatiDDT"_s);
        ScriviCampoXml(ddt.osFEIdDoc, u"NumeroDDT"_s, 1, QString(), 20, 0, true);
        ScriviCampoXml(dataPA(ddt.otFEData), u"DataDDT"_s, 1, QString(), 0, 0, true);
        if (!tuttoIlDocumento)
            ScriviLineeRif(ddt, u"DatiDdt"_s);
        ChiudiGruppoXml(u"DatiDDT"_s);
    }
}
