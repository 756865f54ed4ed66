#include "ui_common/stileFinestre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int PixelCarattere = 11;
// The option and check marks of the legacy windows: 13 pixels, the caption 4 pixels after.
constexpr int LatoSegno = 13;
constexpr int DistanzaSegno = 4;
constexpr int DistanzaIcona = 4;
constexpr char ProprietaSuggerimento[] = "sc_suggerimentoDidascalia";

/// The width a caption shows: blanks at its end take no room on screen.
int larghezzaVisibile(const QFontMetrics &fm, int flags, QString testo)
{
    while (testo.endsWith(u' '))
        testo.chop(1);
    return fm.size(flags, testo).width();
}

/// A caption too wide for one line goes on over more lines when its room is high enough for
/// two, as the legacy controls wrapped their captions.
bool aCapo(const QFontMetrics &fm, const QRect &area)
{
    return area.height() >= 2 * fm.height();
}

/// The application's style with the legacy marks, drawing a caption that does not fit its room
/// shortened with "…" instead of cut.
class StileFinestre final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metrica, const QStyleOption *opzione,
                    const QWidget *widget) const override
    {
        switch (metrica) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return LatoSegno;
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return DistanzaSegno;
        default:
            return QProxyStyle::pixelMetric(metrica, opzione, widget);
        }
    }

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal,
                      bool enabled, const QString &text,
                      QPalette::ColorRole textRole) const override
    {
        QString mostrato = text;
        if (!(flags & Qt::TextWordWrap) && !text.contains(u'\n')) {
            const QFontMetrics fm = painter->fontMetrics();
            const int segni = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
            if (larghezzaVisibile(fm, segni, text) > rect.width()) {
                if (aCapo(fm, rect))
                    flags |= Qt::TextWordWrap;
                else
                    mostrato = fm.elidedText(text, Qt::ElideRight, rect.width(), segni);
            }
        }
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, mostrato, textRole);
    }
};

bool inLayout(const QWidget *w)
{
    const QWidget *padre = w->parentWidget();
    return padre && padre->layout() && padre->layout()->indexOf(w) >= 0;
}

bool didascalia(const QObject *o)
{
    return qobject_cast<const QLabel *>(o) || qobject_cast<const QPushButton *>(o)
           || qobject_cast<const QCheckBox *>(o) || qobject_cast<const QRadioButton *>(o);
}

/// Fits captions when a control shows or changes its text or font, and when a window placed by
/// hand is asked to arrange its children again (a child's text changed).
class AdattatoreDidascalie final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::Show:
        case QEvent::FontChange:
            if (didascalia(oggetto) && static_cast<QWidget *>(oggetto)->isVisible())
                AdattaDidascalia(static_cast<QWidget *>(oggetto));
            break;
        case QEvent::LayoutRequest:
            if (oggetto->isWidgetType() && !static_cast<QWidget *>(oggetto)->layout()) {
                for (QObject *figlio : oggetto->children()) {
                    if (didascalia(figlio) && static_cast<QWidget *>(figlio)->isVisible())
                        AdattaDidascalia(static_cast<QWidget *>(figlio));
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};

QStyleOptionButton opzionePulsante(const QAbstractButton *b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    return o;
}

/// The room the parent leaves to its children: inside its frame.
QRect spazioPadre(const QWidget *padre)
{
    QRect spazio = padre->contentsRect();
    if (qobject_cast<const QGroupBox *>(padre))
        spazio.adjust(2, 0, -2, -2);
    return spazio;
}

/// The visible controls beside c under the same parent.
QList<QRect> vicini(const QWidget *c)
{
    QList<QRect> rettangoli;
    const QWidget *padre = c->parentWidget();
    for (const QObject *o : padre->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (w && w != c && !w->isWindow() && w->isVisibleTo(padre))
            rettangoli << w->geometry();
    }
    return rettangoli;
}

/// How far the control's right edge (or, to the left, its left edge) may move.
int limiteOrizzontale(const QWidget *c, bool aSinistra)
{
    const QRect g = c->geometry();
    const QRect spazio = spazioPadre(c->parentWidget());
    int limite = aSinistra ? spazio.left() : spazio.right();
    for (const QRect &v : vicini(c)) {
        if (v.top() > g.bottom() || v.bottom() < g.top())
            continue;
        if (!aSinistra && v.left() > g.left())
            limite = std::min(limite, v.left() - 1);
        else if (aSinistra && v.right() < g.right())
            limite = std::max(limite, v.right() + 1);
    }
    return limite;
}

int limiteInBasso(const QWidget *c)
{
    const QRect g = c->geometry();
    int limite = spazioPadre(c->parentWidget()).bottom();
    for (const QRect &v : vicini(c)) {
        if (v.left() > g.right() || v.right() < g.left() || v.top() <= g.top())
            continue;
        limite = std::min(limite, v.top() - 1);
    }
    return limite;
}

void cresci(QWidget *c, QSize manca)
{
    QRect g = c->geometry();
    const auto *etichetta = qobject_cast<const QLabel *>(c);
    const bool aSinistra = etichetta && (etichetta->alignment() & Qt::AlignRight);
    if (manca.width() > 0) {
        if (aSinistra)
            g.setLeft(
                std::min(g.left(), std::max(g.left() - manca.width(), limiteOrizzontale(c, true))));
        else
            g.setRight(std::max(g.right(),
                                std::min(g.right() + manca.width(), limiteOrizzontale(c, false))));
    }
    if (manca.height() > 0)
        g.setBottom(std::max(g.bottom(), std::min(g.bottom() + manca.height(), limiteInBasso(c))));
    if (g != c->geometry())
        c->setGeometry(g);
}

/// What a caption needs in its room: one line, or the wrapped lines when it is too wide for one
/// and the room is high enough for two.
QSize ingombro(const QFontMetrics &fm, const QRect &area, int flags, const QString &testo)
{
    const QSize riga(larghezzaVisibile(fm, flags, testo), fm.size(flags, testo).height());
    if (riga.width() <= area.width() || testo.contains(u'\n') || !aCapo(fm, area))
        return riga;
    return fm
        .boundingRect(QRect(0, 0, area.width(), std::numeric_limits<int>::max() / 2),
                      flags | Qt::TextWordWrap, testo)
        .size();
}

QString testoDidascalia(const QWidget *c)
{
    if (const auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    // A button's caption as shown: "&" marks the access key, "&&" stands for "&".
    QString testo = static_cast<const QAbstractButton *>(c)->text();
    testo.replace(u"&&"_s, QString(QChar(0)));
    testo.remove(u'&');
    testo.replace(QChar(0), u'&');
    return testo;
}

} // namespace

QFont CarattereFinestre()
{
    QFont carattere(u"DejaVu Sans Condensed"_s);
    carattere.setFamilies({u"DejaVu Sans Condensed"_s, u"Liberation Sans"_s});
    carattere.setStyleHint(QFont::SansSerif);
    carattere.setPixelSize(PixelCarattere);
    return carattere;
}

void InstallaAspettoFinestre()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || app->property("sc_stileFinestre").toBool())
        return;
    app->setProperty("sc_stileFinestre", true);
    QApplication::setFont(CarattereFinestre());
    QApplication::setStyle(new StileFinestre(QStyleFactory::create(QApplication::style()->name())));
    app->installEventFilter(new AdattatoreDidascalie(app));
}

MisuraTesto MisuraDidascalia(const QWidget *controllo)
{
    MisuraTesto misura;
    if (!didascalia(controllo))
        return misura;
    const QFontMetrics fm = controllo->fontMetrics();
    if (const auto *l = qobject_cast<const QLabel *>(controllo)) {
        const bool ricco = l->textFormat() == Qt::RichText
                           || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (l->text().isEmpty() || !l->pixmap().isNull() || ricco)
            return misura;
        misura.area =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap())
            misura.testo = fm.boundingRect(QRect(0, 0, misura.area.width(),
                                                 std::numeric_limits<int>::max() / 2),
                                           Qt::TextWordWrap | Qt::TextExpandTabs, l->text())
                               .size();
        else
            misura.testo = ingombro(fm, misura.area, Qt::TextExpandTabs, l->text());
        return misura;
    }
    const auto *b = static_cast<const QAbstractButton *>(controllo);
    if (b->text().isEmpty())
        return misura;
    const QStyleOptionButton o = opzionePulsante(b);
    const QStyle::SubElement elemento =
        qobject_cast<const QPushButton *>(b)
            ? QStyle::SE_PushButtonContents
            : (qobject_cast<const QCheckBox *>(b) ? QStyle::SE_CheckBoxContents
                                                  : QStyle::SE_RadioButtonContents);
    misura.area = b->style()->subElementRect(elemento, &o, b);
    if (b->icon().isNull()) {
        misura.testo = ingombro(fm, misura.area, Qt::TextShowMnemonic, b->text());
        return misura;
    }
    const int icona = b->iconSize().width() + DistanzaIcona;
    const QSize testo =
        ingombro(fm, misura.area.adjusted(icona, 0, 0, 0), Qt::TextShowMnemonic, b->text());
    misura.testo = QSize(testo.width() + icona, std::max(testo.height(), b->iconSize().height()));
    return misura;
}

int LarghezzaTitolo(const QString &titolo)
{
    // The title bars of the usual window managers: an icon, three buttons and their margins.
    constexpr int SpazioPulsantiTitolo = 120;
    QFont carattere = CarattereFinestre();
    carattere.setPixelSize(13);
    carattere.setBold(true);
    return QFontMetrics(carattere).horizontalAdvance(titolo) + SpazioPulsantiTitolo;
}

void AdattaDidascalia(QWidget *controllo)
{
    if (!controllo || controllo->isWindow() || !controllo->parentWidget() || inLayout(controllo))
        return;
    MisuraTesto misura = MisuraDidascalia(controllo);
    if (misura.testo.isEmpty())
        return;
    const QSize manca(misura.testo.width() - misura.area.width(),
                      misura.testo.height() - misura.area.height());
    if (manca.width() > 0 || manca.height() > 0) {
        cresci(controllo, manca);
        misura = MisuraDidascalia(controllo);
    }
    const bool nonEntra =
        misura.testo.width() > misura.area.width() || misura.testo.height() > misura.area.height();
    const bool nostro = controllo->property(ProprietaSuggerimento).toBool();
    if (nonEntra && (nostro || controllo->toolTip().isEmpty())) {
        controllo->setToolTip(testoDidascalia(controllo));
        controllo->setProperty(ProprietaSuggerimento, true);
    } else if (!nonEntra && nostro) {
        controllo->setToolTip(QString());
        controllo->setProperty(ProprietaSuggerimento, false);
    }
}

void AdattaDidascalie(QWidget *finestra)
{
    if (!finestra)
        return;
    const QList<QWidget *> figli = finestra->findChildren<QWidget *>();
    for (QWidget *w : figli) {
        if (didascalia(w) && w->isVisibleTo(finestra))
            AdattaDidascalia(w);
    }
}
