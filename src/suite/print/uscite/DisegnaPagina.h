#pragma once

#include <QFont>
#include <QSize>

class QPainter;
struct ElementoPagina;
struct PaginaStampa;
struct StileFont;

/// Draws a page on any painter, from twips (or the fixed-pitch grid) to the device's units:
/// the painter's device resolution sets the scale. Text uses the fonts the layout measured
/// with, so lines break where the layout broke them on every device.
void DisegnaPagina(QPainter &painter, const PaginaStampa &pagina);

/// The page's size in twips: fixed-pitch pages at 10 columns an inch and 6 lines an inch.
QSize DimensioneTwips(const PaginaStampa &pagina);

/// The font of an item, at 20 pixels a point (one pixel a twip).
QFont FontTwips(const StileFont &stile);

/// The grid column where a fixed-pitch item's text starts: its field's column, moved within
/// the field's width for a right-aligned or centred item.
int ColonnaFissa(const ElementoPagina &elemento);

/// Twips of one column and one line of the fixed-pitch grid.
constexpr int TwipsColonna = 144;
constexpr int TwipsRiga = 240;
