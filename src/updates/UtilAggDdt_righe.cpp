/*
 * Writes one delivery-note detail line, with any level rows that follow it, into the movement's
 * scratch recordsets (msRsDettApp, msRsLivApp) inside one transaction. ScriviRigaMovBolla reads
 * the current joined row of msRsDettaglio and stores quantities scaled by the conversion factor
 * and rounded. It stores amounts converted by ConvValoriRigaDoc, or VAT-stripped per level, then
 * copies the line's serial numbers and lots. Level rows are taken by walking msRsDettaglio forward
 * while RigDet stays the same, so the cursor ends on the line's last row. On a VbError the pending
 * edits are cancelled and the error is rethrown.
 */
#include "common/iva.h"
#include "common/matricole.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/UtAggCom.h"
#include "updates/UtilAggDdt.h"
#include "updates/UtilLotto.h"
#include "updates/logging.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// FatCon as a movement line takes it: 1 when it is 0 or less.
double fattoreConversione(const Variant &valore)
{
    // A null or non-numeric value reads as 0 and so also becomes 1; for example 0 or -2 give 1,
    // while 2.5 stays 2.5.
    const double fatCon = valore.toDoubleOr0();
    return fatCon <= 0 ? 1 : fatCon;
}

/// The stock quantity of a movement line: the document's quantity times the factor, rounded
/// (mode "A") to the company's quantity decimals as posting rounds what it carries into the
/// progressives, so that the line kept and the stock it moved agree.
double qtaMagazzino(double qta, double fatCon)
{
    // For example Qta 3 and FatCon 2.5 give 7.5, which is then rounded to Programma().DecimaliQta
    // before it is stored as QtaAggMag.
    return UtilGenerali::istanza()
        .Arrotonda(Variant(qta * fatCon), u"A"_s, 1, -Programma().DecimaliQta)
        .toDouble();
}

/// What every line of the document shares for its values.
struct DatiIvaRiga
{
    QString prezziIvati;
    QString tipoIva;
    double aliquota = 0;
    // Decimals used for totals (Monete.NumDec of the header); the level code strips VAT from
    // ValTotale with these.
    qint16 decimali = 0;
    // Decimals used for unit values (Monete.NumDecGest); the level code strips VAT from
    // ValUnitario with these.
    qint16 decGest = 0;
};

// Sets the four amount fields on the row being edited under chiave; the caller must have started
// it with Aggiungi and saves it with Aggiorna.
void scriviImporti(GestRecordset &rs, const QString &chiave, double unitario, double totale,
                   double lire, double euro)
{
    rs.ImpostaValore(chiave, u"ValUnitario"_s, Variant(unitario));
    rs.ImpostaValore(chiave, u"ValTotale"_s, Variant(totale));
    rs.ImpostaValore(chiave, u"ValLire"_s, Variant(lire));
    rs.ImpostaValore(chiave, u"ValEuro"_s, Variant(euro));
}

/// The edit left pending by a failed line is dropped, so that the recordset takes new rows.
void annullaInCorso(GestRecordset &rs, const QString &chiave)
{
    // A VbError here is swallowed so that the caller's own error, not this one, reaches the
    // rethrow.
    try {
        rs.AnnullaModifica(chiave);
    } catch (const VbError &) {
        // The recordset is not open: it holds nothing pending.
    }
}

} // namespace

void UtilAggDdt::ScriviRigaMovBolla(GestRecordset &pgRecordset, qint32 plNumReg, qint32 &plRigReg,
                                    qint16 piAnno, const QString &psTipoOpe,
                                    const QString &psTabMatr, const QString &psTabRintraccia)
{
    GestRecordset &rs = pgRecordset;
    const QString &riga = msRsDettaglio;
    const QString &dett = msTabDett;
    const QString &liv = msTabLiv;
    // Reads "table.field" from the current row of msRsDettaglio, which carries both the detail
    // table's and the level table's columns.
    const auto campoRiga = [&](const QString &tabella, const char *campo) {
        return rs.Valore(riga, tabella + u'.' + QLatin1String(campo));
    };

    // The whole document line, or nothing of it: a failure anywhere rolls it back.
    Transazione transazione;
    try {
        const qint32 rigDet = campoRiga(dett, "RigDet").toLong();
        // For a gift line every stored amount stays 0, both on the detail row and on its level
        // rows.
        const bool omaggio = RigaOmaggio(campoRiga(dett, "Omaggio").toText());
        // The caller's counter advances before anything is written and stays advanced if the line
        // later rolls back.
        ++plRigReg;

        const double fatCon = fattoreConversione(campoRiga(dett, "FatCon"));
        const double qta = campoRiga(dett, "Qta").toDoubleOr0();
        rs.Aggiungi(msRsDettApp);
        rs.ImpostaValore(msRsDettApp, u"Anno"_s, Variant(piAnno));
        rs.ImpostaValore(msRsDettApp, u"NumReg"_s, Variant(plNumReg));
        rs.ImpostaValore(msRsDettApp, u"RigReg"_s, Variant(plRigReg));
        rs.ImpostaValore(msRsDettApp, u"RigLiv"_s, campoRiga(dett, "RigLiv"));
        rs.ImpostaValore(msRsDettApp, u"RigDoc"_s, Variant(rigDet));
        rs.ImpostaValore(msRsDettApp, u"Articolo"_s, campoRiga(dett, "Articolo"));
        rs.ImpostaValore(msRsDettApp, u"UM"_s, campoRiga(dett, "UM"));
        rs.ImpostaValore(msRsDettApp, u"FatCon"_s, Variant(fatCon));
        rs.ImpostaValore(msRsDettApp, u"Qta"_s, Variant(qta));
        rs.ImpostaValore(msRsDettApp, u"QtaAggMag"_s, Variant(qtaMagazzino(qta, fatCon)));

        DatiIvaRiga iva;
        iva.prezziIvati = rs.Valore(msRsSelezione, u"PrezziIvati"_s).toText();
        iva.tipoIva = rs.Valore(riga, u"TabIva.TipoIva"_s).toText();
        iva.aliquota = rs.Valore(riga, u"TabIva.Aliquota"_s).toDoubleOr0();
        iva.decimali =
            qint16(rs.Valore(msRsTestata, u"Monete.NumDec"_s, TipoValore::Intero).toLong());
        iva.decGest =
            qint16(rs.Valore(msRsTestata, u"Monete.NumDecGest"_s, TipoValore::Intero).toLong());
        double unitario = 0, totale = 0, lire = 0, euro = 0;
        // ConvValoriRigaDoc derives the four stored amounts from the document's quantity, VAT data
        // and original values.
        if (!omaggio)
            ConvValoriRigaDoc(qta, iva.tipoIva, iva.aliquota, iva.prezziIvati, iva.decimali,
                              iva.decGest, campoRiga(dett, "ValUnitario").toDoubleOr0(),
                              campoRiga(dett, "ValTotale").toDoubleOr0(),
                              campoRiga(dett, "ValLire").toDoubleOr0(),
                              campoRiga(dett, "ValEuro").toDoubleOr0(), unitario, totale, lire,
                              euro);
        scriviImporti(rs, msRsDettApp, unitario, totale, lire, euro);
        rs.ImpostaValore(msRsDettApp, u"Lunghezza"_s, campoRiga(dett, "Lunghezza"));
        rs.ImpostaValore(msRsDettApp, u"Larghezza"_s, campoRiga(dett, "Larghezza"));
        rs.ImpostaValore(msRsDettApp, u"Altezza"_s, campoRiga(dett, "Altezza"));
        rs.ImpostaValore(msRsDettApp, u"FlagStato"_s, Variant(u"0"_s));
        rs.ImpostaValore(msRsDettApp, u"CopiaTaglia"_s, Variant(qint16(0)));
        rs.ImpostaValore(msRsDettApp, u"TipoProv"_s, Variant(u"D"_s));
        rs.ImpostaValore(msRsDettApp, u"AnnoRifProv"_s, campoRiga(dett, "Anno"));
        rs.ImpostaValore(msRsDettApp, u"NumRifProv"_s, campoRiga(dett, "NumRif"));
        rs.ImpostaValore(msRsDettApp, u"RigaRifProv"_s, campoRiga(dett, "RigLiv"));
        // Copies the ten custom descriptions DescPers1 to DescPers10 unchanged from the detail
        // table.
        for (int n = 1; n <= 10; ++n) {
            const QString nome = u"DescPers"_s + QString::number(n);
            rs.ImpostaValore(msRsDettApp, nome, rs.Valore(riga, dett + u'.' + nome));
        }
        rs.Aggiorna(msRsDettApp);
        // Moving onto the saved row makes the RigLiv read next come from the stored record rather
        // than from the edit buffer.
        rs.VaiUltimoModificato(msRsDettApp);

        const qint32 rigLiv = rs.Valore(msRsDettApp, u"RigLiv"_s).toLong();
        // A false return raises ErrMatricolaNonInserita, which the catch below turns into a
        // rollback of the whole line.
        if (!CopiaMatricole(rs, riga, psTabMatr, dett, u"MovMagMatrApp"_s, u"NumReg"_s, piAnno,
                            plNumReg, rigLiv, psTipoOpe))
            vb::raise(ErrMatricolaNonInserita, u"ScriviRigaMovBolla"_s,
                      u"Matricola non inserita nel file di destinazione"_s);
        // Its result is not checked; only a thrown VbError stops the line here.
        CopiaLottiRiga(rs, riga, psTabRintraccia, dett, u"MovMagRintracciaApp"_s, piAnno, plNumReg,
                       rigLiv, QString(), false);

        // Level rows are written only when the current row has a non-empty Livello1; otherwise the
        // cursor is not moved.
        if (campoRiga(liv, "Livello1").toText().length() > 0) {
            const bool scorpora = ScorporaDaPrezziIvati(iva.tipoIva, iva.prezziIvati);
            const Variant aliquota(iva.aliquota);
            // The first pass writes the current row itself; each further pass writes the next row
            // of the same detail line.
            for (;;) {
                const double fatConLiv = fattoreConversione(campoRiga(liv, "FatCon"));
                const double qtaLiv = campoRiga(liv, "Qta").toDoubleOr0();
                rs.Aggiungi(msRsLivApp);
                rs.ImpostaValore(msRsLivApp, u"Anno"_s, Variant(piAnno));
                rs.ImpostaValore(msRsLivApp, u"NumReg"_s, Variant(plNumReg));
                rs.ImpostaValore(msRsLivApp, u"RigLiv"_s, campoRiga(liv, "RigLiv"));
                rs.ImpostaValore(msRsLivApp, u"Livello1"_s, campoRiga(liv, "Livello1"));
                rs.ImpostaValore(msRsLivApp, u"Livello2"_s, campoRiga(liv, "Livello2"));
                rs.ImpostaValore(msRsLivApp, u"RigLivDoc"_s, campoRiga(liv, "RigLiv"));
                rs.ImpostaValore(msRsLivApp, u"UM"_s, campoRiga(liv, "UM"));
                rs.ImpostaValore(msRsLivApp, u"FatCon"_s, Variant(fatConLiv));
                rs.ImpostaValore(msRsLivApp, u"Qta"_s, Variant(qtaLiv));
                rs.ImpostaValore(msRsLivApp, u"QtaAggMag"_s,
                                 Variant(qtaMagazzino(qtaLiv, fatConLiv)));
                // Each level is stripped of VAT on its own: its unit value to the unit decimals,
                // not derived from its total as the detail line's is.
                double lu = 0, lt = 0, ll = 0, le = 0;
                if (!omaggio) {
                    lu = campoRiga(liv, "ValUnitario").toDoubleOr0();
                    lt = campoRiga(liv, "ValTotale").toDoubleOr0();
                    ll = campoRiga(liv, "ValLire").toDoubleOr0();
                    le = campoRiga(liv, "ValEuro").toDoubleOr0();
                    if (scorpora) {
                        lu = ScorporaIva(Variant(lu), aliquota, iva.decGest);
                        lt = ScorporaIva(Variant(lt), aliquota, iva.decimali);
                        ll = ScorporaIva(Variant(ll), aliquota, Programma().DecimaliLira);
                        le = ScorporaIva(Variant(le), aliquota, Programma().DecimaliEuro);
                    }
                }
                scriviImporti(rs, msRsLivApp, lu, lt, ll, le);
                rs.ImpostaValore(msRsLivApp, u"FlagStato"_s, Variant(u"0"_s));
                rs.Aggiorna(msRsLivApp);

                // Ending at end of data steps back to the last row, and ending on another line's
                // row steps back one, so the caller's next Successivo lands on the following
                // detail line.
                rs.Successivo(riga);
                if (rs.FineRecord(riga)) {
                    rs.UltimoRecord(riga);
                    break;
                }
                if (campoRiga(dett, "RigDet").toLong() != rigDet) {
                    rs.Precedente(riga);
                    break;
                }
            }
        }
        // Reached only when every write and copy succeeded; it commits the detail row, its level
        // rows, serial numbers and lots together.
        transazione.conferma();
    } catch (const VbError &errore) {
        qCWarning(lcUpdates) << "ScriviRigaMovBolla: line" << plRigReg << "rolled back,"
                             << errore.number();
        // Both scratch keys are cleared because the failure may have happened while either one had
        // a row in edit.
        annullaInCorso(rs, msRsDettApp);
        annullaInCorso(rs, msRsLivApp);
        // The error goes on to the caller unchanged after it is logged with the line number.
        throw;
    }
}
