/*
 * Builds the progress window. A frame covering the whole window holds the message, the done and
 * total counts and a bar, each placed from twips positions converted to pixels. The controls start
 * with placeholder texts ("1", "999999"), which whoever drives the progress replaces. Form_Load
 * only rescales the window. FormInElab and IstanzaInElab keep a single window through a guarded
 * pointer, which is cleared when the window is deleted.
 */
#include "warehouse/frmInElab.h"

#include "ui_common/ridimensiona.h"
#include "ui_common/twips.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// The window's size in twips; PicMsgElab below covers it, 15 twips shorter.
constexpr double LarghezzaInElab = 8715;
constexpr double AltezzaInElab = 2910;

// Unlike the error window's helper, this one always sets both the point size and the weight.
QLabel *etichettaInElab(QWidget *padre, const QString &nome, const QString &testo,
                        const QRectF &twips, double punti, bool grassetto)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    QFont f = l->font();
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    l->setFont(f);
    l->setGeometry(twipsToPixels(twips));
    return l;
}

QPointer<frmInElab> &riferimentoInElab()
{
    static QPointer<frmInElab> riferimento;
    return riferimento;
}

} // namespace

frmInElab::frmInElab(QWidget *parent)
    : FormContratto(u"frmInElab"_s, parent)
{
    setWindowTitle(u"In Elaborazione"_s);
    resize(twipsToPixelsX(LarghezzaInElab), twipsToPixelsY(AltezzaInElab));

    // Every other control is a child of this frame, so hiding or moving the frame carries all of
    // them with it.
    m_PicMsgElab = new QFrame(this);
    m_PicMsgElab->setObjectName(u"PicMsgElab"_s);
    m_PicMsgElab->setGeometry(twipsToPixels(QRectF(0, 0, 8715, 2895)));

    m_LabMsgElab = etichettaInElab(m_PicMsgElab, u"LabMsgElab"_s, u"in Elaborazione"_s,
                                   QRectF(360, 180, 7980, 1035), 18, false);
    m_LabMsgElab->setAlignment(Qt::AlignCenter);
    m_LabMsgElab->setWordWrap(true);
    // LabFatti is right-aligned and labDaFare left-aligned, so the two numbers close in on "di" at
    // 4200 twips between them.
    m_LabFatti = etichettaInElab(m_PicMsgElab, u"LabFatti"_s, u"1"_s, QRectF(2400, 1500, 1320, 375),
                                 12, true);
    m_LabFatti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_LabDi = etichettaInElab(m_PicMsgElab, u"LabDi"_s, u"di"_s, QRectF(4200, 1560, 180, 255), 9.75,
                              false);
    m_labDaFare = etichettaInElab(m_PicMsgElab, u"labDaFare"_s, u"999999"_s,
                                  QRectF(4800, 1500, 1320, 375), 12, true);
    m_labDaFare->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_proDaFare = new QProgressBar(m_PicMsgElab);
    m_proDaFare->setObjectName(u"proDaFare"_s);
    // The counts are shown by the labels, so the bar carries no percentage text.
    m_proDaFare->setTextVisible(false);
    m_proDaFare->setGeometry(twipsToPixels(QRectF(360, 2160, 8055, 435)));
}

// RidimensionaForm scales the layout before impostaLoadOk(1) reports the load as done.
void frmInElab::Form_Load()
{
    double fattore = -2;
    RidimensionaForm(this, false, fattore);
    impostaLoadOk(1);
}

frmInElab &FormInElab()
{
    // A live window is reused, so one posting keeps updating the same controls.
    if (frmInElab *finestra = IstanzaInElab())
        return *finestra;
    auto *finestra = new frmInElab();
    // A top-level window has no parent to delete it: the application does, as it quits.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, finestra,
                         [finestra] { delete finestra; });
    // Stored for IstanzaInElab; QPointer clears it when the window is deleted.
    riferimentoInElab() = finestra;
    return *finestra;
}

frmInElab *IstanzaInElab()
{
    return static_cast<frmInElab *>(FinestraViva(riferimentoInElab().data()));
}
