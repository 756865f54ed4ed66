#include "print_output/frmStampaInCorso.h"

#include "core/StatoProgramma.h"
#include "print_output/ChiediDatiEmail.h"
#include "print_output/finestraStampa.h"
#include "runtime/VbError.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "ui_common/chiusuraPrg.h"
#include "ui_common/twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr double LarghezzaForm = 8160;
constexpr double AltezzaForm = 3180;
// How often the window looks again whether the run that let its job go has ended, ms.
constexpr int IntervalloFineCorsa = 100;

QLabel *etichettaGrassetto(QWidget *padre, const QString &nome, const QString &testo,
                           double punti = 0)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    QFont f = l->font();
    f.setBold(true);
    if (punti > 0)
        f.setPointSizeF(punti);
    l->setFont(f);
    return l;
}

} // namespace

frmStampaInCorso::frmStampaInCorso(QWidget *parent)
    : FormContratto(u"frmStampaInCorso"_s, parent)
{
    setWindowTitle(u"Stampa ordini in corso"_s);
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));

    lblStamp = etichettaGrassetto(this, u"lblStamp"_s, u"Stampa ordine in corso."_s);
    lblStamp->setWordWrap(true);
    lblStamp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    posiziona(lblStamp, 840, 240, 2535, 735);

    LblPrePag = etichettaGrassetto(this, u"LblPrePag"_s, u"In stampa la pagina:"_s);
    posiziona(LblPrePag, 720, 1140, 1875, 255);
    LblPrePag->hide();

    LblPag = etichettaGrassetto(this, u"LblPag"_s, u"000"_s, 12);
    posiziona(LblPag, 2640, 1080, 615, 330);
    LblPag->hide();

    ComStampa = new QPushButton(u"Interrompi la stampa"_s, this);
    ComStampa->setObjectName(u"ComStampa"_s);
    ComStampa->setIcon(QApplication::style()->standardIcon(QStyle::SP_BrowserStop));
    posiziona(ComStampa, 1020, 1680, 1995, 855);
    connect(ComStampa, &QPushButton::clicked, this,
            [this] { vb::guarded("ComStampa_Click", [&] { ComStampa_Click(); }); });

    PicVusk = new QLabel(this);
    PicVusk->setObjectName(u"PicVusk"_s);
    PicVusk->setAlignment(Qt::AlignCenter);
    PicVusk->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(96, 96));
    posiziona(PicVusk, 4200, 480, 3525, 1620);

    m_fineCorsa = new QTimer(this);
    connect(m_fineCorsa, &QTimer::timeout, this,
            [this] { vb::guarded("timFineCorsa_Timer", [&] { controllaFineCorsa(); }); });
}

frmStampaInCorso::~frmStampaInCorso() = default;

void frmStampaInCorso::Form_Load()
{
    impostaLoadOk(-1);
    // The picture keeps its size: only its place follows the scale.
    ImpostaFinestraStampa(this, u"Stampa ordini in corso"_s, QVariantList{u"PicVusk"_s, -1, 2});
    impostaLoadOk(1);
}

void frmStampaInCorso::Form_Unload(qint16 &Cancel)
{
    Q_UNUSED(Cancel);
    // The print goes on: only this window's hold on the job ends.
    m_lavoro = nullptr;
    ChiudiPrg(false);
}

void frmStampaInCorso::ChiudiAFineCorsa()
{
    m_fineCorsa->start(0);
}

void frmStampaInCorso::controllaFineCorsa()
{
    if (m_lavoro || !Caricata()) {
        m_fineCorsa->stop();
        return;
    }
    if (Programma().StaAtt == 1) {
        m_fineCorsa->start(IntervalloFineCorsa);
        return;
    }
    m_fineCorsa->stop();
    ScaricaEDistruggi();
}

bool frmStampaInCorso::InAttesaUtente() const
{
    return Programma().StaAtt != 1;
}

void frmStampaInCorso::ComStampa_Click()
{
    if (m_lavoro)
        m_lavoro->Interruzione(1);
}

bool frmStampaInCorso::ChiediEmailLogPwd()
{
    return ChiediDatiEmail(-1, -1);
}

void frmStampaInCorso::ImpostaTitolo(const QString &titolo)
{
    setWindowTitle(titolo);
    lblStamp->setText(titolo);
}

QLabel *frmStampaInCorso::etichetta(const QString &nome) const
{
    for (QLabel *l : {lblStamp, LblPrePag, LblPag}) {
        if (l->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return l;
    }
    vb::raise(vb::ErrMembroNonSupportato, objectName(), nome);
}

void frmStampaInCorso::ImpostaEtichetta(const QString &nome, const QString &testo)
{
    etichetta(nome)->setText(testo);
}

void frmStampaInCorso::MostraEtichetta(const QString &nome, bool visibile)
{
    etichetta(nome)->setVisible(visibile);
}

frmStampaInCorso *IstanzaStampaInCorso()
{
    return IstanzaViva<frmStampaInCorso>();
}

frmStampaInCorso &FormStampaInCorso()
{
    return IstanzaCreata<frmStampaInCorso>();
}
