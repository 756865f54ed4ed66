/*
 * Builds and runs the print preview window: a grey bar with the exit button, four arrow buttons,
 * the page number and a message label, over a grey viewport that holds the page picture and two
 * scroll bars. The print job hands each page to MostraPagina, which sizes the picture in twips and
 * lays everything out through DisponiAnteprima. Continua then runs a local event loop, kept in
 * m_attesa, until an arrow asks for the next page or ComEsci ends the wait through fineAttesa. The
 * scroll bars and the wheel move the page to negative offsets through posizionaPagina, and resize,
 * show and activation events redo the layout. GeometriaNelloSchermo keeps the window inside the
 * screen's free area, using the frame of this window or of another visible one.
 */
#include "print_output/FrmVStampa.h"

#include "core/StatoProgramma.h"
#include "print_output/finestraStampa.h"
#include "runtime/VbError.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "ui_common/guida.h"
#include "ui_common/twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Layout in twips.
constexpr double AltezzaTasti = 495;
constexpr double LarghezzaEsci = 975;
constexpr double LatoFreccia = 495;
// Left edges of arrows 1 to 4. The gap between arrow 2, which ends at 1560 + 495 = 2055, and arrow
// 3 at 3960 holds labPage, placed from 2100 to 3900.
constexpr double SinistraFrecce[] = {1080, 1560, 3960, 4440};
constexpr double LarghezzaForm = 12000;
constexpr double AltezzaForm = 9000;
constexpr int LatoImmagine = 32;
// At 1440 twips per inch this is half an inch of page movement for each 120 units of wheel angle,
// one usual notch.
constexpr double TwipsPerScatto = 720;

// A child widget paints its palette's Window colour only with autoFillBackground set, so both
// settings are needed for the colour to show.
void colora(QWidget *w, const QColor &colore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Arrow i (1 first, 2 previous, 3 next, 4 last), in black when enabled, grey when not.
QPixmap disegnaFreccia(int i, bool abilitata)
{
    QPixmap pixmap(LatoImmagine, LatoImmagine);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colore = abilitata ? QColor(0, 0, 128) : QColor(160, 160, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(colore);
    // Arrows 1 and 2 point left, with the tip at x 8 and the base at x 22. Arrows 3 and 4 point
    // right, with the tip at 24 and the base at 10. All are centred on y 16 of the 32-pixel
    // square.
    const bool indietro = i <= 2;
    const double punta = indietro ? 8 : 24;
    const double base = indietro ? 22 : 10;
    p.drawPolygon(QPolygonF{QPointF(punta, 16), QPointF(base, 6), QPointF(base, 26)});
    // First and last add a bar just past the tip: x 5 to 8 for arrow 1, x 24 to 27 for arrow 4.
    if (i == 1)
        p.drawRect(QRectF(5, 6, 3, 20));
    if (i == 4)
        p.drawRect(QRectF(24, 6, 3, 20));
    return pixmap;
}

QString numeroPagina(int pagina)
{
    // The field width is a minimum: page 7 gives "Pag.007", while page 1234 gives "Pag.1234".
    return u"Pag."_s + u"%1"_s.arg(pagina, 3, 10, QChar(u'0'));
}

} // namespace

/// The page picture: the page image drawn over its whole size on the window colour.
class FrmVStampa::PaginaImmagine final : public QWidget
{
public:
    // Holds a pointer to the form's m_immagine, so the form only assigns that member and calls
    // update to change what is painted.
    PaginaImmagine(const QImage *immagine, QWidget *parent)
        : QWidget(parent)
        , m_immagine(immagine)
    {
        colora(this, Qt::white);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A null image, as set while the next page is awaited, leaves only the white background.
        if (m_immagine->isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is stretched to the widget's rect, whose size dimensionaPagina derives from
        // the job's page size in twips.
        p.drawImage(rect(), *m_immagine);
    }

private:
    const QImage *m_immagine;
};

FrmVStampa::FrmVStampa(QWidget *parent)
    : FormContratto(u"FrmVStampa"_s, parent)
{
    setWindowTitle(u"Visualizzazione Stampa"_s);
    // Pictures 1 to 4 are the enabled arrows and 5 to 8 the greyed ones. (i - 1) % 4 + 1 maps i =
    // 6 back to arrow 2.
    for (int i = 1; i <= 8; ++i)
        ImlFrecce << disegnaFreccia((i - 1) % 4 + 1, i <= 4);
    creaControlli();
}

FrmVStampa::~FrmVStampa()
{
    // A job waiting in Continua goes on: the window it waited on is gone.
    if (m_attesa)
        m_attesa->quit();
}

void FrmVStampa::creaControlli()
{
    // Design size of 12000 by 9000 twips. Form_Load can later fit it to the screen.
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));

    PicTasti = new QWidget(this);
    PicTasti->setObjectName(u"PicTasti"_s);
    colora(PicTasti, QColor(0xC0, 0xC0, 0xC0));
    posiziona(PicTasti, 0, 0, LarghezzaForm, AltezzaTasti);

    ComEsci = new QPushButton(u"&Esci"_s, PicTasti);
    ComEsci->setObjectName(u"ComEsci"_s);
    posiziona(ComEsci, 0, 0, LarghezzaEsci, AltezzaTasti);
    connect(ComEsci, &QPushButton::clicked, this,
            [this] { vb::guarded("ComEsci_Click", [&] { ComEsci_Click(); }); });

    for (int i = 1; i <= 4; ++i) {
        auto *freccia = new QToolButton(PicTasti);
        freccia->setObjectName(u"imaMuovi"_s);
        // The lambda captures i by value, so each arrow calls imaMuovi_Click with its own number 1
        // to 4.
        freccia->setProperty("Index", i);
        freccia->setAutoRaise(true);
        freccia->setFocusPolicy(Qt::NoFocus);
        freccia->setIconSize(QSize(LatoImmagine, LatoImmagine));
        posiziona(freccia, SinistraFrecce[i - 1], 0, LatoFreccia, LatoFreccia);
        connect(freccia, &QToolButton::clicked, this,
                [this, i] { vb::guarded("imaMuovi_Click", [&] { imaMuovi_Click(i); }); });
        imaMuovi << freccia;
    }

    labPage = new QLabel(u"Pag.000"_s, PicTasti);
    labPage->setObjectName(u"labPage"_s);
    QFont arial(u"Arial"_s, 10);
    arial.setBold(true);
    labPage->setFont(arial);
    labPage->setAlignment(Qt::AlignCenter);
    posiziona(labPage, 2100, 60, 1800, 375);

    LabMsg = new QLabel(PicTasti);
    LabMsg->setObjectName(u"LabMsg"_s);
    QFont grande = LabMsg->font();
    grande.setPointSize(18);
    grande.setBold(true);
    LabMsg->setFont(grande);
    LabMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Starts right of arrow 4, which ends at 4440 + 495 = 4935, and stops 120 twips short of the
    // design width.
    posiziona(LabMsg, 5040, 0, LarghezzaForm - 5160, AltezzaTasti);

    PicPrinc = new QWidget(this);
    PicPrinc->setObjectName(u"PicPrinc"_s);
    colora(PicPrinc, QColor(0x80, 0x80, 0x80));
    // Placed below the button bar. DisponiAnteprima later sets its real size from the window.
    posiziona(PicPrinc, 0, AltezzaTasti, LarghezzaForm, AltezzaForm - AltezzaTasti);

    // A child of the viewport, so a page larger than the viewport is clipped, and negative
    // positions show its lower and right parts.
    PicSec = new PaginaImmagine(&m_immagine, PicPrinc);
    PicSec->setObjectName(u"PicSec"_s);
    // The wheel over the page scrolls it.
    PicPrinc->installEventFilter(this);
    PicSec->installEventFilter(this);
    // No page size yet, so the picture starts empty.
    dimensionaPagina(0, 0);

    // The bars are children of the form, not of the viewport. Sized to their hint so that
    // DisponiAnteprima can read their thickness. They stay hidden until a page overflows.
    hscPosOri = new QScrollBar(Qt::Horizontal, this);
    hscPosOri->setObjectName(u"hscPosOri"_s);
    hscPosOri->resize(hscPosOri->sizeHint());
    hscPosOri->hide();
    connect(hscPosOri, &QScrollBar::valueChanged, this,
            [this](int v) { vb::guarded("hscPosOri_Change", [&] { hscPosOri_Change(v); }); });
    vscPosVert = new QScrollBar(Qt::Vertical, this);
    vscPosVert->setObjectName(u"vscPosVert"_s);
    vscPosVert->resize(vscPosVert->sizeHint());
    vscPosVert->hide();
    connect(vscPosVert, &QScrollBar::valueChanged, this,
            [this](int v) { vb::guarded("vscPosVert_Change", [&] { vscPosVert_Change(v); }); });
}

void FrmVStampa::Form_Load()
{
    impostaLoadOk(-1);
    // A new instance: no job, no stem, no page.
    m_lavoro = nullptr;
    msRadiceFile.clear();
    miPaginaDa = 0;
    mbProsegui = false;
    m_immagine = QImage();
    m_paginaNuova = QImage();
    dimensionaPagina(0, 0);

    mbEsci = false;
    obAttivo = true;
    // All arrows start disabled until the job calls AbilitaFrecce. SistImgFrecce then shows the
    // greyed pictures.
    for (QToolButton *freccia : std::as_const(imaMuovi))
        freccia->setEnabled(false);
    SistImgFrecce();
    LabMsg->clear();
    ImpostaFinestraStampa(this, u"Visualizzazione Stampa"_s);
    // Without a size of its own (a factor under "Risoluzione Video") the preview takes the
    // screen's whole free height; with one it still stays on the screen.
    adattaAlloSchermo(odRisVidVal == 1);
    posizionaPagina(0, 0);
    impostaLoadOk(1);
}

namespace {

/// The frame the window manager gives a window: this one's once it has been shown, before that
/// that of another window of the program on screen; none without either.
QMargins corniceFinestra(const QWidget *finestra)
{
    // The frame is the difference between frameGeometry and geometry. A frame top at 100 and an
    // inside top at 130 give a top margin of 30. Before the window manager frames the window all
    // four are zero, which isNull detects.
    const auto cornice = [](const QWidget *w) {
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    if (const QMargins propria = cornice(finestra); !propria.isNull())
        return propria;
    // Falls back to the first visible top-level window that already has a frame.
    for (const QWidget *altra : QApplication::topLevelWidgets()) {
        if (altra != finestra && altra->isVisible() && !cornice(altra).isNull())
            return cornice(altra);
    }
    return QMargins();
}

} // namespace

QRect FrmVStampa::GeometriaNelloSchermo(const QRect &interno, const QMargins &cornice,
                                        const QRect &libero, bool tuttaAltezza)
{
    // std::max keeps each limit at least 1 even when the frame is larger than the free area. For a
    // free area of 1920 by 1040 and a frame of 8, 31, 8, 8, the limits are 1904 by 1001.
    const int larghezzaMassima = std::max(1, libero.width() - cornice.left() - cornice.right());
    const int altezzaMassima = std::max(1, libero.height() - cornice.top() - cornice.bottom());
    QRect r(interno.topLeft(),
            QSize(std::min(interno.width(), larghezzaMassima),
                  tuttaAltezza ? altezzaMassima : std::min(interno.height(), altezzaMassima)));
    const int sinistra = libero.left() + cornice.left();
    const int alto = libero.top() + cornice.top();
    // Because the width never exceeds larghezzaMassima, the upper bound is never below the lower
    // one, as std::clamp requires. Inside (1500,100) 800 by 600 with the example above gives left
    // clamp(1500, 8, 1112) = 1112 and top clamp(100, 31, 432) = 100.
    r.moveLeft(std::clamp(r.left(), sinistra, sinistra + larghezzaMassima - r.width()));
    r.moveTop(tuttaAltezza ? alto : std::clamp(r.top(), alto, alto + altezzaMassima - r.height()));
    return r;
}

void FrmVStampa::adattaAlloSchermo(bool tuttaAltezza)
{
    // Before the window is on a screen the primary one is used. With no screen at all, nothing
    // changes.
    const QScreen *schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QMargins cornice = corniceFinestra(this);
    const QRect r =
        GeometriaNelloSchermo(geometry(), cornice, schermo->availableGeometry(), tuttaAltezza);
    // The size is that of the inside. The move below then accounts for the frame.
    resize(r.size());
    // A window's position is that of its frame.
    move(r.topLeft() - QPoint(cornice.left(), cornice.top()));
}

bool FrmVStampa::scorriConRotella(QWheelEvent *event)
{
    // A notch of the wheel moves the page half an inch; with Shift, or a sideways wheel, across.
    const QPoint gradi = event->angleDelta();
    // A sideways wheel or Shift picks the horizontal bar. A plain vertical wheel picks the
    // vertical one.
    const bool diTraverso = gradi.x() != 0 || event->modifiers() & Qt::ShiftModifier;
    QScrollBar *barra = diTraverso ? hscPosOri : vscPosVert;
    // The x delta wins when present, so Shift with a vertical wheel uses its y delta on the
    // horizontal bar.
    const int scatti = gradi.x() != 0 ? gradi.x() : gradi.y();
    // Returning false lets wheelEvent pass the event to the base class, and lets the filter
    // deliver it to its target.
    if (!barra->isVisible() || !barra->isEnabled() || scatti == 0)
        return false;
    // Wheel away from the user gives a positive delta and lowers the value. One notch toward the
    // user (y = -120) raises the value by 720, moving the page up 720 twips.
    barra->setValue(barra->value() - int(std::lround(scatti / 120.0 * TwipsPerScatto)));
    event->accept();
    return true;
}

void FrmVStampa::wheelEvent(QWheelEvent *event)
{
    if (!scorriConRotella(event))
        FormContratto::wheelEvent(event);
}

bool FrmVStampa::eventFilter(QObject *oggetto, QEvent *event)
{
    // Wheel events on the viewport or the page are taken by scorriConRotella. Those it leaves
    // unused go on through the base class.
    if (event->type() == QEvent::Wheel && (oggetto == PicPrinc || oggetto == PicSec))
        return scorriConRotella(static_cast<QWheelEvent *>(event));
    return FormContratto::eventFilter(oggetto, event);
}

void FrmVStampa::Continua()
{
    // The nested loop runs every event, including ones that destroy this window. The guard tells
    // whether members may still be touched after exec returns.
    QPointer<FrmVStampa> guardia(this);
    mbProsegui = false;
    if (m_lavoro)
        mostraNumero(m_lavoro->PaginaCorrente());
    // ComEsci sets mbEsci before the call, so Continua returns without waiting. mbEsci is cleared
    // at the end so the next call waits again.
    if (!mbEsci) {
        QEventLoop attesa;
        // m_attesa points to a loop on this stack. fineAttesa or the destructor quits it, and it
        // is cleared here before the loop goes out of scope.
        m_attesa = &attesa;
        attesa.exec();
        if (!guardia)
            return;
        m_attesa = nullptr;
    }
    mbEsci = false;
}

bool FrmVStampa::InAttesaUtente() const
{
    // Also true outside any wait whenever Programma().StaAtt is not 1.
    return m_attesa != nullptr || Programma().StaAtt != 1;
}

void FrmVStampa::fineAttesa()
{
    // Asked to end, the wait is over: the window no longer waits for the user, even before
    // its loop has returned.
    if (m_attesa)
        std::exchange(m_attesa, nullptr)->quit();
}

void FrmVStampa::SistImgFrecce()
{
    for (int i = 1; i <= 4; ++i) {
        QToolButton *freccia = imaMuovi.at(i - 1);
        // An enabled arrow i uses picture i - 1 and a disabled one uses i + 3. A disabled arrow 3
        // shows picture 6, the greyed next arrow.
        freccia->setIcon(QIcon(ImlFrecce.at(freccia->isEnabled() ? i - 1 : i + 3)));
    }
}

void FrmVStampa::MostraPagina(const QImage &immagine, QSize twips)
{
    // Loading comes first because Form_Load clears both images and the page size.
    if (!Caricata())
        Carica();
    // Kept as the newest page, for muovi to save as a file and for disabilitaMemorizzazione to
    // show again.
    m_paginaNuova = immagine;
    dimensionaPagina(twips.width(), twips.height());
    mostraImmagine(immagine);
    if (!isVisible())
        show();
    // Run after show so that the layout uses the window's real size.
    DisponiAnteprima();
}

void FrmVStampa::ScriviMessaggio(const QString &testo)
{
    LabMsg->setText(testo);
    // A next page asked after the last one was never drawn: the last page is the one shown.
    if (m_lavoro && stampaTerminata() && m_lavoro->PagineStampate() > 0
        && m_lavoro->PaginaCorrente() > m_lavoro->PagineStampate()) {
        m_lavoro->PaginaCorrente(m_lavoro->PagineStampate());
        mostraNumero(m_lavoro->PaginaCorrente());
    }
}

void FrmVStampa::AbilitaFrecce(bool prima, bool precedente, bool successiva, bool ultima)
{
    // Same order as imaMuovi, indices 0 to 3.
    const bool abilitate[] = {prima, precedente, successiva, ultima};
    for (int i = 0; i < 4; ++i)
        imaMuovi.at(i)->setEnabled(abilitate[i]);
    SistImgFrecce();
}

bool FrmVStampa::stampaTerminata() const
{
    // The print's end is known only from the message label's text, compared without regard to
    // case.
    return LabMsg->text().compare(u"Stampa Terminata"_s, Qt::CaseInsensitive) == 0;
}

void FrmVStampa::mostraImmagine(const QImage &immagine)
{
    m_immagine = immagine;
    PicSec->update();
}

void FrmVStampa::mostraNumero(int pagina)
{
    labPage->setText(numeroPagina(pagina));
}

void FrmVStampa::posizionaPagina(double left, double top)
{
    m_secLeft = left;
    m_secTop = top;
    // posizionaPagina and dimensionaPagina each pass all four stored values, so moving keeps the
    // size and resizing keeps the position.
    posiziona(PicSec, m_secLeft, m_secTop, m_secWidth, m_secHeight);
}

void FrmVStampa::dimensionaPagina(double width, double height)
{
    m_secWidth = width;
    m_secHeight = height;
    posiziona(PicSec, m_secLeft, m_secTop, m_secWidth, m_secHeight);
}

void FrmVStampa::DisponiAnteprima()
{
    if (isMinimized())
        return;
    // Window and bar sizes in pixels are turned into twips to compare with the page size.
    const double t = pixelsToTwipsY(PicTasti->height());
    const double sw = pixelsToTwipsX(width());
    const double sh = pixelsToTwipsY(height());
    const double altezza = std::max(0.0, sh - t);
    posiziona(PicPrinc, 0, t, sw, altezza);
    // A page that fits in both directions needs no bars and sits at the viewport's corner.
    if (altezza >= m_secHeight && sw >= m_secWidth) {
        hscPosOri->hide();
        vscPosVert->hide();
        posizionaPagina(0, 0);
        return;
    }

    const double barraH = pixelsToTwipsY(hscPosOri->height());
    const double barraV = pixelsToTwipsX(vscPosVert->width());
    // The vertical bar takes width only when the page is taller than the viewport, and the
    // horizontal one takes height only when it is wider. Each test uses the space before the other
    // bar is subtracted.
    const double w = std::max(0.0, sw - (altezza < m_secHeight ? barraV : 0));
    const double h = std::max(0.0, sh - t - (sw < m_secWidth ? barraH : 0));
    posiziona(PicPrinc, 0, t, w, h);
    posiziona(hscPosOri, 0, h + t, w, barraH);
    posiziona(vscPosVert, w, t, barraV, h);

    // The page can be moved 100 twips beyond each edge. No 16-bit limit: any height scrolls.
    const int dx = int(m_secWidth - w);
    const int dy = int(m_secHeight - h);
    hscPosOri->setRange(-100, std::max(0, dx + 100));
    vscPosVert->setRange(-100, std::max(-100, dy + 100));
    const bool orizzontale = w < m_secWidth;
    const bool verticale = h < m_secHeight;
    hscPosOri->setEnabled(orizzontale);
    hscPosOri->setVisible(orizzontale);
    vscPosVert->setEnabled(verticale);
    vscPosVert->setVisible(verticale);
    if (orizzontale) {
        hscPosOri->setPageStep(dx / 10 + 1);
        hscPosOri->setSingleStep(dx / 100 + 1);
    }
    if (verticale) {
        vscPosVert->setPageStep(dy / 10 + 1);
        vscPosVert->setSingleStep(dy / 100 + 1);
    }
}

void FrmVStampa::hscPosOri_Change(int valore)
{
    // Value v puts the page's left edge at -v. In the example above, 306 puts the right edge of an
    // 11906-wide page at 11600, leaving 100 twips of grey in the 11700-wide viewport.
    posizionaPagina(-valore, m_secTop);
}

void FrmVStampa::vscPosVert_Change(int valore)
{
    posizionaPagina(m_secLeft, -valore);
}

void FrmVStampa::ComEsci_Click()
{
    QPointer<FrmVStampa> guardia(this);
    // The job is told of the exit, then events run so that it can react. The guard covers the
    // window being destroyed meanwhile.
    if (m_lavoro)
        m_lavoro->Uscita(true);
    QCoreApplication::processEvents();
    if (!guardia)
        return;
    // mbEsci makes any later Continua return at once, and fineAttesa ends a wait already running.
    mbEsci = true;
    fineAttesa();
    if (m_lavoro)
        m_lavoro->Interruzione(2);
    // The window unloads and destroys itself only when Programma().StaAtt is 0.
    if (Programma().StaAtt == 0)
        ScaricaEDistruggi();
}

void FrmVStampa::Form_KeyDown(int &KeyCode, int &Shift)
{
    qint32 contesto = -1;
    MostraGuida(KeyCode, Shift, this, contesto);
}

void FrmVStampa::Form_KeyPress(int &KeyAscii)
{
    // Typed characters are ignored.
    Q_UNUSED(KeyAscii);
}

void FrmVStampa::resizeEvent(QResizeEvent *event)
{
    FormContratto::resizeEvent(event);
    // The button bar follows the window's width and keeps its own height.
    PicTasti->resize(width(), PicTasti->height());
    vb::guarded("Form_Resize", [&] { DisponiAnteprima(); });
}

void FrmVStampa::showEvent(QShowEvent *event)
{
    FormContratto::showEvent(event);
    vb::guarded("Form_Activate", [&] { DisponiAnteprima(); });
    // The window manager's frame is known only once the window is on screen: a window that
    // then sticks out of the free area is brought back in.
    QTimer::singleShot(0, this, [this] {
        vb::guarded("Form_Activate", [&] {
            const QScreen *schermo = screen();
            if (schermo && isVisible() && !schermo->availableGeometry().contains(frameGeometry()))
                adattaAlloSchermo(false);
        });
    });
}

void FrmVStampa::changeEvent(QEvent *event)
{
    FormContratto::changeEvent(event);
    // Each time the window becomes active the layout and the arrow pictures are redone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        vb::guarded("Form_Activate", [&] {
            DisponiAnteprima();
            SistImgFrecce();
        });
    }
}

FrmVStampa *IstanzaVStampa()
{
    return IstanzaViva<FrmVStampa>();
}

FrmVStampa &FormVStampa()
{
    return IstanzaCreata<FrmVStampa>();
}
