#pragma once

#include <QVariantList>

class QFont;
class QWidget;
struct InfoSchermo;

/// Scales a window to the screen by a zoom factor and keeps it inside the screen.
///
/// pdFattore (in-out): -2 finds the window's factor: the program-wide general factor, or with
/// a general factor of -2 the INI section "Risoluzione Video" under the window's member
/// "osRisVidKey" (else the program key, "-" and the member "osKeySec"), falling back to the
/// base personal factor; then -1 leaves the window untouched, 0 (or -2) computes the factor from
/// the screen (limited to the screen's width and height), 1 changes nothing, any other positive
/// factor is applied as given (limited in height only when a panel is docked at the bottom);
/// other values count as 1. The factor used goes back in pdFattore and into the window's member
/// "odRisVidVal" (1 when nothing was scaled). pbSoloCalcolo: only compute, unlimited.
/// pvEccezioni: a flat list of triples (control name, index or -1, flags: 1 keep the position,
/// 2 the size, 4 the font). Returns the factor, or 1 when the window is left untouched.
/// Window members are read and written as properties; every failing step is passed over.
double RidimensionaForm(QWidget *frm, bool pbSoloCalcolo, double &pdFattore,
                        const QVariantList &pvEccezioni = QVariantList());
/// The same on a given screen.
double RidimensionaForm(QWidget *frm, bool pbSoloCalcolo, double &pdFattore,
                        const QVariantList &pvEccezioni, const InfoSchermo &schermo);

/// Multiplies the window's size and font, and the position, size and font of each of its
/// controls, by the factor (nothing unless it is above 0 and not 1); pvEccezioni as above.
/// Images shown at their own size stay as they are; a list box that becomes lower than 61 twips
/// grows back until it is higher; controls placed by a layout keep the layout's geometry.
void RidimensionaControlli(QWidget *frm, double pdFattore,
                           const QVariantList &pvEccezioni = QVariantList());

/// The font with its size multiplied by fattore, whether the size is set in points or, as the
/// windows' own font is, in pixels (at least one pixel).
QFont CarattereScalato(QFont carattere, double fattore);
