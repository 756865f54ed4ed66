// The destination window: the printer and model grids and the saved defaults of the print.

#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "print_output/ContestoStampanti.h"
#include "print_output/FrmSceltaStamForm.h"
#include "print_output/stampanti.h"
#include "print_output/stampantiSessione.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QLabel>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Appends one row with one new item per cell. The grid owns the items, and cells beyond the list
// stay empty.
void aggiungiRiga(QTableWidget *griglia, const QStringList &celle)
{
    const int r = griglia->rowCount();
    griglia->insertRow(r);
    for (int c = 0; c < celle.size(); ++c)
        griglia->setItem(r, c, new QTableWidgetItem(celle.at(c)));
}

// clearContents deletes the items but keeps the header labels, and the row count of 0 removes the
// rows themselves.
void svuota(QTableWidget *griglia)
{
    griglia->clearContents();
    griglia->setRowCount(0);
}

} // namespace

// The section goes through ValoreSql as a text value. For example, the table "StaLasTes" with
// ordina true gives "Select * from StaLasTes where Programma = " followed by the section as an SQL
// text value, then " order by modello".
QString FrmSceltaStamForm::QueryModelli(const QString &tabella, const QString &sezione, bool ordina)
{
    QString sql = u"Select * from "_s + tabella + u" where Programma = "_s
                  + UtilGenerali::istanza().ValoreSql(Variant(sezione), TipoValore::Testo);
    if (ordina)
        sql += u" order by modello"_s;
    return sql;
}

void FrmSceltaStamForm::riempiGrigliaStampanti(QTableWidget *griglia, const QStringList &nomi,
                                               const QStringList &porte)
{
    svuota(griglia);
    // Column 0 holds the 0-based position and column 1 the name. porte.value gives an empty port
    // when the ports list is shorter than the names.
    for (int i = 0; i < nomi.size(); ++i)
        aggiungiRiga(griglia, {QString::number(i), nomi.at(i), porte.value(i)});
}

// This needs m_rsModelli to be open, which is only the case inside CompilaForm. The rows are
// numbered from 1, with the Modello and Descrizione fields in columns 1 and 2.
void FrmSceltaStamForm::riempiGrigliaModelli(const QString &chiave, QTableWidget *griglia)
{
    GestRecordset &rs = *m_rsModelli;
    svuota(griglia);
    if (rs.Vuoto(chiave))
        return;
    rs.PrimoRecord(chiave);
    for (int n = 1; !rs.FineRecord(chiave); ++n) {
        aggiungiRiga(griglia, {QString::number(n), rs.Valore(chiave, u"Modello"_s, 10).toString(),
                               rs.Valore(chiave, u"Descrizione"_s, 10).toString()});
        rs.Successivo(chiave);
    }
}

void FrmSceltaStamForm::CompilaForm(bool pbEtichette)
{
    try {
        // Label prints read the label model tables, and other prints read the standard tables.
        // scegliModello and ripristinaModello only use the grids, not the table names.
        m_tabellaLaser = pbEtichette ? u"StEtLasTes"_s : u"StaLasTes"_s;
        m_tabellaAghi = pbEtichette ? u"StEtModTes"_s : u"StaModTes"_s;

        QStringList nomi, porte;
        try {
            CompilaListaStampanti(nomi, porte);
        } catch (const VbError &) {
            // Without the printer entries the installed printers are listed.
            nomi.clear();
            porte.clear();
            for (const StampanteInstallata &s : ContestoStampanti::istanza().Printers()) {
                nomi.append(s.DeviceName);
                porte.append(s.Port);
            }
        }
        // With no printer at all the grid keeps its heading only, and the models are still
        // listed, so a model can be chosen for PDF or file output.
        riempiGrigliaStampanti(griglia(u"GriPri"_s), nomi, porte);
        // labTotStamp counts the GriPri list, which may be the installed-printer fallback;
        // GriPorte always lists the installed printers.
        qobject_cast<QLabel *>(controllo(u"labTotStamp"_s))->setText(QString::number(nomi.size()));
        QStringList installate, porteInstallate;
        for (const StampanteInstallata &s : ContestoStampanti::istanza().Printers()) {
            installate.append(s.DeviceName);
            porteInstallate.append(s.Port);
        }
        riempiGrigliaStampanti(griglia(u"GriPorte"_s), installate, porteInstallate);

        const QString sezione = opzioni().Sezione();
        m_rsModelli = std::make_unique<GestRecordset>();
        // One recordset key serves both grids: it is opened on the proportional query (ordered by
        // model) and then reopened on the fixed-pitch query (unordered), so the proportional grid
        // must be filled first.
        const QString chiave =
            m_rsModelli->Apri(GestDatabase::globale(), Programma().sIdDbMenu, QString(),
                              QueryModelli(m_tabellaLaser, sezione, true), false, 4);
        riempiGrigliaModelli(chiave, griglia(u"GriModelliLas"_s));
        m_rsModelli->Riapri(chiave, QueryModelli(m_tabellaAghi, sezione, false), 4);
        riempiGrigliaModelli(chiave, griglia(u"GriModelliMod"_s));
        // The recordset is released on both the normal path and the error path. A failure is shown
        // with the window's prefix and not raised further, so the grids filled so far stay as they
        // are.
        m_rsModelli.reset();
    } catch (const VbError &e) {
        m_rsModelli.reset();
        MsgErrfrm(e, u"frmSceltaStamForm:"_s);
    }
}

// A grid with no current row changes nothing. A missing cell gives an empty code or description.
// The choice is also remembered for its print type: GriModelliLas gives slot 0, and any other grid
// slot 1.
void FrmSceltaStamForm::scegliModello(QTableWidget *griglia)
{
    if (griglia->currentRow() < 0)
        return;
    OpzioniStampa &o = opzioni();
    const auto testo = [griglia](int colonna) {
        const QTableWidgetItem *item = griglia->item(griglia->currentRow(), colonna);
        return item ? item->text() : QString();
    };
    o.Modello(testo(1));
    o.DesModello(testo(2));
    m_modelloTipo.at(griglia->objectName() == u"GriModelliLas"_s ? 0 : 1) = {o.Modello(),
                                                                             o.DesModello()};
    VisStaAttuale();
}

// Any type other than 0 uses slot 1. With nothing remembered, the options keep the empty model
// left by OptTipoStampa_Click. Otherwise every row whose code matches is selected in its grid.
void FrmSceltaStamForm::ripristinaModello(int tipo)
{
    const auto &[modello, descrizione] = m_modelloTipo.at(tipo == 0 ? 0 : 1);
    if (modello.isEmpty())
        return;
    OpzioniStampa &o = opzioni();
    o.Modello(modello);
    o.DesModello(descrizione);
    QTableWidget *g = griglia(tipo == 0 ? u"GriModelliLas"_s : u"GriModelliMod"_s);
    for (int r = 0; g && r < g->rowCount(); ++r) {
        if (g->item(r, 1) && g->item(r, 1)->text() == modello)
            g->selectRow(r);
    }
}

void FrmSceltaStamForm::GriModelliLas_Click()
{
    scegliModello(griglia(u"GriModelliLas"_s));
}

void FrmSceltaStamForm::GriModelliMod_Click()
{
    scegliModello(griglia(u"GriModelliMod"_s));
}

// Defaults are saved only for the printer (StaVid 0), or for fixed-pitch output sent to a printer
// queue (StaVid 3 with FisStampante); all keys go to the print's section.
void FrmSceltaStamForm::ComSalvaDef_Click()
{
    const OpzioniStampa &o = opzioni();
    if (!(o.StaVid() == 0 || (o.StaVid() == 3 && o.FisStampante()))) {
        vb::MsgBox(u"Non sono memorizzabili valori predefiniti per stampe su file o video"_s,
                   vb::vbOKOnly);
        return;
    }
    const QString sezione = o.Sezione();
    const auto scrivi = [&sezione](const QString &chiave, const QString &valore) {
        AggiornaValoreIni(sezione, chiave, valore, false, true, 1);
    };
    scrivi(u"DoveStampo"_s, o.DoveStampo());
    scrivi(u"Modello"_s, o.Modello());
    scrivi(u"DesModello"_s, o.DesModello());
    // The printer name is stored through NomeStampanteSessioneDef rather than as it stands in the
    // options.
    scrivi(u"NomeStampante"_s, NomeStampanteSessioneDef(o.NomeStampante()));
    scrivi(u"NomePorta"_s, o.NomePorta());
    scrivi(u"FisFileName"_s, o.FisFileName());
    scrivi(u"FisStampante"_s, o.FisStampante() ? u"S"_s : u"N"_s);
    scrivi(u"StaVid"_s, QString::number(o.StaVid()));
    // A tray of 0 writes an empty Cassetto through the longer form of the call; any other tray is
    // written as its number.
    const qint16 cassetto =
        UtilGenerali::istanza().TestoInIntero(o.ValoreOpzione(u"NumCassetto"_s, 12));
    if (cassetto == 0)
        AggiornaValoreIni(sezione, u"Cassetto"_s, QString(), false, true, 1, false, true);
    else
        scrivi(u"Cassetto"_s, QString::number(cassetto));
}

// The same eight keys that ComSalvaDef_Click writes are blanked here; Cassetto is not among them,
// so it keeps its saved value.
void FrmSceltaStamForm::ComCancDef_Click()
{
    const QString sezione = opzioni().Sezione();
    for (const QString &chiave :
         {u"DoveStampo"_s, u"Modello"_s, u"DesModello"_s, u"NomeStampante"_s, u"NomePorta"_s,
          u"FisFileName"_s, u"FisStampante"_s, u"StaVid"_s})
        AggiornaValoreIni(sezione, chiave, QString(), false, true, 1);
}
