/*
 * Implements the exchange-rate dialog on top of FormContratto's load cycle. Mostra copies a
 * request's rows into a local CollVett, points ogCambi at it, loads and shows the dialog modally,
 * and afterwards reads the rates and the check box back before forcing the unload. Form_Load fills
 * and sizes the grid from ogCambi. ComChiudi_Click checks every rate and writes them back, and a
 * title-bar close is routed to it while the dialog is loaded. resizeEvent keeps the button and
 * check box at the distances from the bottom that Form_Load measured.
 */
#include "windows/FrmInpCambi.h"

#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/util/CollVett.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/formModali.h"
#include "ui_common/impostaForm.h"
#include "ui_common/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

enum Colonna : int
{
    // Column indexes in the order of the header labels; campioni in Form_Load is indexed by them
    // as well.
    ColMoneta = 0,
    ColDescrizione = 1,
    ColData = 2,
    ColCambio = 3,
};

// Layout in twips.
constexpr double LarghezzaForm = 6600;
constexpr double AltezzaForm = 4200;

QTableWidgetItem *cellaFissa(const QString &testo)
{
    auto *cella = new QTableWidgetItem(testo);
    // Used for the code, description and date columns, so only the rate cell keeps ItemIsEditable.
    cella->setFlags(cella->flags() & ~Qt::ItemIsEditable);
    return cella;
}

} // namespace

FrmInpCambi::FrmInpCambi(QWidget *parent)
    : FormContratto(u"FrmInpCambi"_s, parent)
    , m_dbgCambi(new QTableWidget(0, 4, this))
    , m_CheAggTutti(new QCheckBox(u"Aggiorna tutti i cambi"_s, this))
    , m_ComChiudi(new QPushButton(u"&Chiudi"_s, this))
{
    setWindowTitle(u"Cambi"_s);
    m_dbgCambi->setObjectName(u"dbgCambi"_s);
    m_CheAggTutti->setObjectName(u"CheAggTutti"_s);
    m_ComChiudi->setObjectName(u"ComChiudi"_s);
    m_dbgCambi->setHorizontalHeaderLabels({u"Cod. Moneta"_s, u"Moneta"_s, u"Data"_s, u"Cambio"_s});
    m_dbgCambi->verticalHeader()->setVisible(false);
    m_dbgCambi->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dbgCambi->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_CheAggTutti->setGeometry(twipsToPixels(QRectF(120, 3240, 2775, 255)));
    m_ComChiudi->setGeometry(twipsToPixels(QRectF(2700, 3600, 1215, 375)));
    connect(m_ComChiudi, &QPushButton::clicked, this,
            [this] { vb::guarded("ComChiudi_Click", [&] { ComChiudi_Click(); }); });
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));
}

FrmInpCambi::~FrmInpCambi() = default;

void FrmInpCambi::Form_Load()
{
    // The load state is -1 while loading and is set to 1 only after the grid has been filled and
    // sized.
    impostaLoadOk(-1);
    ImpostaForm(this);
    // Measured after ImpostaForm has scaled the window; while m_distChiudi is still 0, resizeEvent
    // skips its own layout.
    m_distChiudi = height() - m_ComChiudi->y();
    m_distAgg = height() - m_CheAggTutti->y();

    const UtilGenerali &u = UtilGenerali::istanza();
    m_dbgCambi->setRowCount(0);
    if (ogCambi) {
        for (const QString &moneta : ogCambi->Chiavi()) {
            const int riga = m_dbgCambi->rowCount();
            m_dbgCambi->insertRow(riga);
            m_dbgCambi->setItem(riga, ColMoneta, cellaFissa(moneta));
            m_dbgCambi->setItem(riga, ColDescrizione, cellaFissa(ogCambi->LeggiStringa(moneta)));
            const vb::Date data = ogCambi->LeggiData(moneta);
            // A date that UtilGenerali reports as empty shows as a blank cell rather than a
            // formatted date.
            m_dbgCambi->setItem(riga, ColData,
                                cellaFissa(u.Vuoto(Variant(data), TipoValore::Data)
                                               ? QString()
                                               : vb::Format(data, u"dd/mm/yyyy"_s)));
            m_dbgCambi->setItem(
                riga, ColCambio,
                new QTableWidgetItem(u.NumeroInTesto(Variant(ogCambi->LeggiDouble(moneta)))));
        }
    }
    // The window is scaled first: the widths are measured in its final fonts.
    CompletaImpostaForm(this);
    // Each column as wide as its measure in the grid's font, and never narrower than its
    // heading in the heading's font.
    const QFontMetrics misura(m_dbgCambi->font());
    const QHeaderView *intestazione = m_dbgCambi->horizontalHeader();
    const int margine = 2 * intestazione->style()->pixelMetric(QStyle::PM_HeaderMargin);
    // One sample text per column: 20 "M"s for the description, 12 zeros for the rate.
    const QString campioni[] = {u"Cod. Moneta  "_s, QString(20, u'M'), u"31/12/2000   "_s,
                                QString(12, u'0')};
    for (int c = ColMoneta; c <= ColCambio; ++c) {
        const QString titolo = m_dbgCambi->model()->headerData(c, Qt::Horizontal).toString();
        // Each width is the largest of three values: the sample's width, the header's size hint,
        // and the title's width plus two header margins.
        m_dbgCambi->setColumnWidth(
            c, std::max({misura.horizontalAdvance(campioni[c]), intestazione->sectionSizeHint(c),
                         intestazione->fontMetrics().horizontalAdvance(titolo) + margine}));
    }
    // The first row's rate becomes current so that typing edits it; this is skipped on an empty
    // grid.
    if (m_dbgCambi->rowCount() > 0)
        m_dbgCambi->setCurrentCell(0, ColCambio);
    m_dbgCambi->horizontalScrollBar()->setValue(0);
    impostaLoadOk(1);
}

void FrmInpCambi::ComChiudi_Click()
{
    // A rate still being typed counts.
    if (QWidget *editor = m_dbgCambi->focusWidget(); editor && editor != m_dbgCambi)
        QMetaObject::invokeMethod(m_dbgCambi, "commitData", Q_ARG(QWidget *, editor));
    const UtilGenerali &u = UtilGenerali::istanza();
    QList<std::pair<QString, double>> cambi;
    // Every row is checked before anything is written, so a single zero rate leaves ogCambi
    // untouched.
    for (int riga = 0; riga < m_dbgCambi->rowCount(); ++riga) {
        const double cambio =
            u.TestoInDoppio(Variant(m_dbgCambi->item(riga, ColCambio)->text()), true);
        // A rate that reads as 0 stops the close with a message, and the dialog stays shown.
        if (cambio == 0) {
            msgCom(u"Si prega di inserire tutti i cambi"_s, u"&Ok"_s);
            return;
        }
        cambi.append({m_dbgCambi->item(riga, ColMoneta)->text(), cambio});
    }
    if (ogCambi) {
        for (const auto &[moneta, cambio] : cambi)
            ogCambi->ScriviDouble(moneta, true, cambio);
    }
    // The dialog is hidden rather than closed, so the caller can still read its check box
    // afterwards.
    hide();
}

void FrmInpCambi::closeEvent(QCloseEvent *event)
{
    // Before the load has finished, the close is left to the base class; once loaded, it runs
    // ComChiudi_Click instead.
    if (!Caricata()) {
        FormContratto::closeEvent(event);
        return;
    }
    vb::guarded("Form_QueryUnload", [&] { ComChiudi_Click(); });
    // The event is ignored even when ComChiudi_Click refused, so a zero rate keeps the dialog
    // open, and only hide() takes it away.
    event->ignore();
}

void FrmInpCambi::resizeEvent(QResizeEvent *event)
{
    FormContratto::resizeEvent(event);
    if (m_distChiudi == 0)
        return;
    // The grid ends above the check box, so that its scroll bar never covers it.
    const int minimo = twipsToPixelsY(120);
    const int sopraCasella = height() - m_distAgg - twipsToPixelsY(60);
    m_dbgCambi->setGeometry(
        0, 0, width(), std::max(std::min(height() - m_distChiudi - minimo, sopraCasella), minimo));
    m_CheAggTutti->move(m_CheAggTutti->x(), std::max(height() - m_distAgg, 1));
    m_ComChiudi->move(
        std::max((width() - m_ComChiudi->width()) / 2, m_CheAggTutti->x() + m_CheAggTutti->width()),
        std::max(height() - m_distChiudi, 1));
}

RichiestaCambi FrmInpCambi::Mostra(const RichiestaCambi &richiesta)
{
    // The store lives in this frame; ogCambi is reset to null before the dialog is destroyed, so
    // the dialog never keeps a pointer to it afterwards.
    CollVett cambi;
    for (const RigaCambio &r : richiesta.righe) {
        cambi.ScriviStringa(r.moneta, true, r.descrizione);
        cambi.ScriviDouble(r.moneta, true, r.cambio);
        // An invalid date writes no date, which Form_Load then shows as a blank cell.
        if (r.data.isValid())
            cambi.ScriviData(r.moneta, true, vb::Date::fromQDate(r.data));
    }
    // Guarded, so that a dialog deleted while it was shown is seen as null afterwards.
    QPointer<FrmInpCambi> finestra = new FrmInpCambi;
    finestra->setOsKeySec(richiesta.chiaveFinestra);
    finestra->ogCambi = &cambi;
    finestra->Carica();
    finestra->m_CheAggTutti->setChecked(richiesta.aggiornaTutti);
    QWidget *mostrata = finestra;
    MostraFormModale(mostrata);

    RichiestaCambi risposta = richiesta;
    for (RigaCambio &r : risposta.righe)
        r.cambio = cambi.LeggiDouble(r.moneta);
    // If the dialog is already gone, aggiornaTutti keeps the request's value.
    if (finestra) {
        risposta.aggiornaTutti = finestra->m_CheAggTutti->isChecked();
        finestra->ogCambi = nullptr;
        finestra->ScaricaForzata();
        finestra->Distruggi();
    }
    return risposta;
}
