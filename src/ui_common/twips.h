#pragma once

#include <QRect>
#include <QRectF>

class QWidget;

/// Twips (1/1440 inch) to screen pixels and back: every window measure of the program is kept in
/// twips and turned into pixels here only. The factors are 1440 / the screen's logical dots per
/// inch: 15 twips per pixel at 96 dpi (also when there is no screen).
double TwipsPerPixelX();
double TwipsPerPixelY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

/// A rectangle in twips as pixels: edges rounded to the nearest pixel, so that neighbouring
/// controls keep their spacing.
QRect twipsToPixels(const QRectF &twips);
/// Places a control at a position and size given in twips.
void posiziona(QWidget *w, double left, double top, double width, double height);
