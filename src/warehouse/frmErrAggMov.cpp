/*
 * Builds and fills the error window shown when a movement line cannot be posted or reversed. The
 * constructor lays out fifteen caption and value label pairs from two constant tables of columns
 * and row tops in twips, then adds the title, the message and the "Prosegui" button. Riempi later
 * writes the data into those labels by position, and lab() maps the legacy indices 10 to 150 back
 * to them. FormErrAggMov and IstanzaErrAggMov keep one window through a guarded pointer, which
 * becomes null when the window is deleted, so the next request builds a new one.
 */
#include "warehouse/frmErrAggMov.h"

#include "runtime/VbError.h"
#include "ui_common/controlli.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/twips.h"
#include "warehouse/MostraErroreAggMov.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The window's size in twips; the constructor converts it to pixels before placing any control.
constexpr double LarghezzaErrAggMov = 9225;
constexpr double AltezzaErrAggMov = 6495;

// The three columns of captions and values: the caption's left and width, the value's left and
// width, in twips.
struct ColonnaErrAggMov
{
    double didascalia;
    double larghezzaDidascalia;
    double valore;
    double larghezzaValore;
};
// The columns sit side by side without overlapping: in the second, the caption runs from 3090 to
// 4305 and its value starts at 4365.
constexpr std::array<ColonnaErrAggMov, 3> ColonneErrAggMov = {{
    {120, 1560, 1740, 1230},
    {3090, 1215, 4365, 1620},
    {6105, 1215, 7380, 1725},
}};
// The tops of the rows: three of the header, a gap, three of the line.
constexpr std::array<double, 6> RigheErrAggMov = {300, 780, 1260, 2100, 2580, 3060};
// The caption is 30 twips shorter than its value box, so the constructor lowers it by (285 - 255)
// / 2 = 15 twips to centre it on the box.
constexpr double AltezzaValoreErrAggMov = 285;
constexpr double AltezzaDidascaliaErrAggMov = 255;

// One caption and value pair: riga indexes RigheErrAggMov, colonna indexes ColonneErrAggMov.
struct VoceErrAggMov
{
    const char16_t *didascalia;
    int riga;
    int colonna;
    bool intera; ///< the value runs to the last column's end
};
// lab(10) to lab(150), in order.
constexpr std::array<VoceErrAggMov, 15> VociErrAggMov = {{
    {u"Movimento Numero:", 0, 0, false},
    {u"Del:", 0, 1, false},
    {u"Causale:", 0, 2, false},
    {u"Unità da: ", 1, 0, false},
    {u"Unità a: ", 1, 1, false},
    {u"Listino:", 2, 0, false},
    {u"Moneta:", 2, 1, false},
    {u"Cambio:", 2, 2, false},
    {u"Articolo", 3, 0, true},
    {u"Quantità", 4, 0, false},
    {u"Prezzo", 4, 1, false},
    {u"Importo", 4, 2, false},
    {u"Qta agg magaz.", 5, 0, false},
    {u"Prezzo In Lire", 5, 1, false},
    {u"Prezzo in Euro", 5, 2, false},
}};

// A punti of 0 or less keeps the font the label inherits; any other value sets its point size.
QLabel *etichettaErrAggMov(QWidget *padre, const QString &nome, const QString &testo,
                           const QRectF &twips, double punti = 0)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    if (punti > 0) {
        QFont f = l->font();
        f.setPointSizeF(punti);
        l->setFont(f);
    }
    l->setGeometry(twipsToPixels(twips));
    return l;
}

// A function-local static, so the pointer exists before first use. QPointer clears itself when the
// window is destroyed.
QPointer<frmErrAggMov> &riferimentoErrAggMov()
{
    static QPointer<frmErrAggMov> riferimento;
    return riferimento;
}

} // namespace

frmErrAggMov::frmErrAggMov(QWidget *parent)
    : FormContratto(u"frmErrAggMov"_s, parent)
{
    setWindowTitle(u"Errore"_s);
    resize(twipsToPixelsX(LarghezzaErrAggMov), twipsToPixelsY(AltezzaErrAggMov));

    const ColonnaErrAggMov &ultima = ColonneErrAggMov.back();
    // indice steps 10, 20, ... 150, giving each value label "lab" its legacy index and each
    // caption "Label1" the index indice / 10 - 1, which is 0 to 14.
    int indice = 10;
    for (const VoceErrAggMov &voce : VociErrAggMov) {
        const ColonnaErrAggMov &c = ColonneErrAggMov.at(voce.colonna);
        const double top = RigheErrAggMov.at(voce.riga);
        QLabel *didascalia = etichettaErrAggMov(
            this, u"Label1"_s, QString::fromUtf16(voce.didascalia),
            QRectF(c.didascalia, top + (AltezzaValoreErrAggMov - AltezzaDidascaliaErrAggMov) / 2,
                   c.larghezzaDidascalia, AltezzaDidascaliaErrAggMov));
        controlli::impostaIndice(didascalia, u"Label1"_s, indice / 10 - 1);
        // The single full-width value ("Articolo") spans from its own column's value left to the
        // last column's end: 7380 + 1725 - 1740 = 7365 twips.
        const double larghezza =
            voce.intera ? ultima.valore + ultima.larghezzaValore - c.valore : c.larghezzaValore;
        QLabel *valore = etichettaErrAggMov(
            this, u"lab"_s, QString(), QRectF(c.valore, top, larghezza, AltezzaValoreErrAggMov));
        valore->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        controlli::impostaIndice(valore, u"lab"_s, indice);
        // m_lab keeps the order of VociErrAggMov, and both lab() and Riempi rely on that position.
        m_lab << valore;
        indice += 10;
    }

    m_labErrore = etichettaErrAggMov(this, u"labErrore"_s, u"Errore durante il disaggiornamento"_s,
                                     QRectF(1980, 4260, 5955, 375), 13.5);
    m_labErrore->setAlignment(Qt::AlignCenter);
    m_LabMsgErr =
        etichettaErrAggMov(this, u"LabMsgErr"_s, QString(), QRectF(120, 4740, 8955, 945), 12);
    m_LabMsgErr->setWordWrap(true);
    m_LabMsgErr->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_comPresegui = new QPushButton(u"Prosegui"_s, this);
    m_comPresegui->setObjectName(u"comPresegui"_s);
    m_comPresegui->setGeometry(twipsToPixels(QRectF(3840, 5880, 1455, 495)));
    m_comPresegui->setDefault(true);
    connect(m_comPresegui, &QPushButton::clicked, this,
            [this] { vb::guarded("comPresegui_Click", [&] { comPresegui_Click(); }); });
}

QLabel *frmErrAggMov::lab(int Index) const
{
    // Only positive multiples of 10 up to ten times the label count are accepted. For example, 150
    // maps to position 14, while 0, 155 and 160 give nullptr.
    if (Index < 10 || Index % 10 != 0 || Index / 10 > m_lab.size())
        return nullptr;
    return m_lab.at(Index / 10 - 1);
}

void frmErrAggMov::Riempi(const DatiErroreAggMov &dati)
{
    setWindowTitle(dati.titolo);
    m_labErrore->setText(dati.titolo);
    // Each label takes the value at its own position in dati.valori, so the values must follow the
    // order of VociErrAggMov.
    for (int i = 0; i < m_lab.size(); ++i)
        m_lab.at(i)->setText(dati.valori.value(i));
    m_LabMsgErr->setText(dati.messaggio);
}

void frmErrAggMov::comPresegui_Click()
{
    ScaricaEDistruggi();
}

void frmErrAggMov::Form_Load()
{
    // RidimensionaForm scales the window before impostaLoadOk(1) reports the load as done.
    double fattore = -2;
    RidimensionaForm(this, false, fattore);
    impostaLoadOk(1);
}

frmErrAggMov &FormErrAggMov()
{
    // A live window is reused, so repeated errors fill the same window instead of opening new
    // ones.
    if (frmErrAggMov *finestra = IstanzaErrAggMov())
        return *finestra;
    auto *finestra = new frmErrAggMov();
    // A top-level window has no parent to delete it: the application does, as it quits.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, finestra,
                         [finestra] { delete finestra; });
    // Stored so that IstanzaErrAggMov, and the next call here, find this window.
    riferimentoErrAggMov() = finestra;
    return *finestra;
}

frmErrAggMov *IstanzaErrAggMov()
{
    // The pointer is null once the window has been deleted; FinestraViva's result is cast back to
    // the concrete window type.
    return static_cast<frmErrAggMov *>(FinestraViva(riferimentoErrAggMov().data()));
}
