#include "print_output/frmVStaPar.h"

#include "print_output/finestraStampa.h"
#include "runtime/VbError.h"
#include "ui_common/formModali.h"
#include "ui_common/twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

constexpr double LarghezzaForm = 6510;
constexpr double AltezzaForm = 3480;

} // namespace

/// The sample: two lines in the picture box's font.
class frmVStaPar::Prova final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setFont(font());
        p.setPen(Qt::black);
        const QFontMetrics metriche(font());
        int y = metriche.ascent();
        p.drawText(0, y, u"Testo di Prova. Grandezza dei Caratteri in stampa, "_s);
        y += metriche.height();
        p.drawText(0, y, u"usando come Font base Arial di grandezza 10 "_s);
    }
};

frmVStaPar::frmVStaPar(QWidget *parent)
    : FormContratto(u"frmVStaPar"_s, parent)
{
    setWindowTitle(u"Grandezza visualizzazione stampe"_s);
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));

    PicProva = new Prova(this);
    PicProva->setObjectName(u"PicProva"_s);
    posiziona(PicProva, 120, 120, 5775, 1215);

    VsbProp = new QScrollBar(Qt::Vertical, this);
    VsbProp->setObjectName(u"VsbProp"_s);
    VsbProp->setRange(50, 180);
    VsbProp->setSingleStep(5);
    VsbProp->setPageStep(25);
    VsbProp->setValue(50);
    posiziona(VsbProp, 6000, 120, 255, 3135);
    connect(VsbProp, &QScrollBar::valueChanged, this,
            [this] { vb::guarded("VsbProp_Change", [&] { disegnaProva(); }); });

    LabProp = new QLabel(u"100"_s, this);
    LabProp->setObjectName(u"LabProp"_s);
    QFont arial(u"Arial"_s);
    arial.setPointSizeF(20.25);
    LabProp->setFont(arial);
    posiziona(LabProp, 2220, 1560, 1215, 555);
    LabProp->installEventFilter(this);

    CmdOk = new QPushButton(u"OK"_s, this);
    CmdOk->setObjectName(u"CmdOk"_s);
    posiziona(CmdOk, 3720, 2400, 1995, 915);
    connect(CmdOk, &QPushButton::clicked, this,
            [this] { vb::guarded("CmdOk_Click", [&] { CmdOk_Click(); }); });

    CheMemVid = new QCheckBox(u"Memorizza pagine"_s, this);
    CheMemVid->setObjectName(u"CheMemVid"_s);
    posiziona(CheMemVid, 360, 2760, 2655, 375);
}

frmVStaPar::~frmVStaPar() = default;

void frmVStaPar::Form_Load()
{
    impostaLoadOk(-1);
    ImpostaFinestraStampa(this, u"Grandezza visualizzazione stampe"_s);
    disegnaProva();
    impostaLoadOk(1);
}

void frmVStaPar::disegnaProva()
{
    const int v = VsbProp->value();
    LabProp->setText(QString::number(v));
    QFont font(u"Arial"_s);
    font.setPointSizeF(v / 100.0 * 10);
    PicProva->setFont(font);
    PicProva->update();
}

void frmVStaPar::LabProp_DblClick()
{
    VsbProp->setValue(67);
    CheMemVid->setChecked(true);
    disegnaProva();
}

void frmVStaPar::CmdOk_Click()
{
    m_confermata = true;
    hide();
}

void frmVStaPar::showEvent(QShowEvent *event)
{
    FormContratto::showEvent(event);
    m_confermata = false;
    vb::guarded("Form_Activate", [&] { disegnaProva(); });
}

bool frmVStaPar::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == LabProp && evento->type() == QEvent::MouseButtonDblClick) {
        vb::guarded("LabProp_DblClick", [&] { LabProp_DblClick(); });
        return true;
    }
    return FormContratto::eventFilter(oggetto, evento);
}

frmVStaPar *IstanzaVStaPar()
{
    return IstanzaViva<frmVStaPar>();
}

frmVStaPar &FormVStaPar()
{
    return IstanzaCreata<frmVStaPar>();
}

bool ChiediGrandezzaVideo(int &piPercentuale, bool &pbMemorizza)
{
    QPointer<frmVStaPar> frm(&FormVStaPar());
    frm->Carica();
    frm->VsbProp->setValue(piPercentuale);
    frm->CheMemVid->setChecked(pbMemorizza);
    QWidget *finestra = frm;
    MostraFormModale(finestra);
    if (!frm || frm->Distrutta())
        return false;
    const bool confermata = frm->Confermata();
    if (confermata) {
        piPercentuale = frm->VsbProp->value();
        pbMemorizza = frm->CheMemVid->isChecked();
    }
    frm->ScaricaEDistruggi();
    return confermata;
}
