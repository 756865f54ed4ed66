#include "ui_common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double DpiPredefiniti = 96.0;

double perPixel(double dpi)
{
    return TwipsPerInch / (dpi > 0 ? dpi : DpiPredefiniti);
}

const QScreen *schermo()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

int arrotondaPixel(double valore)
{
    return int(std::lround(valore));
}

} // namespace

double TwipsPerPixelX()
{
    const QScreen *s = schermo();
    return perPixel(s ? s->logicalDotsPerInchX() : DpiPredefiniti);
}

double TwipsPerPixelY()
{
    const QScreen *s = schermo();
    return perPixel(s ? s->logicalDotsPerInchY() : DpiPredefiniti);
}

int twipsToPixelsX(double twips)
{
    return arrotondaPixel(twips / TwipsPerPixelX());
}

int twipsToPixelsY(double twips)
{
    return arrotondaPixel(twips / TwipsPerPixelY());
}

double pixelsToTwipsX(int pixels)
{
    return pixels * TwipsPerPixelX();
}

double pixelsToTwipsY(int pixels)
{
    return pixels * TwipsPerPixelY();
}

QRect twipsToPixels(const QRectF &twips)
{
    const int left = twipsToPixelsX(twips.left());
    const int top = twipsToPixelsY(twips.top());
    const int right = twipsToPixelsX(twips.left() + twips.width());
    const int bottom = twipsToPixelsY(twips.top() + twips.height());
    return QRect(left, top, right - left, bottom - top);
}

void posiziona(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(twipsToPixels(QRectF(left, top, width, height)));
}
