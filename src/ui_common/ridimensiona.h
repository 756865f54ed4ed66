#pragma once

#include <QVariantList>

class QWidget;

/// Scales a window and its controls to the screen by a zoom factor (-2: read it from the
/// settings); pdFattore holds the factor used on return. Returns the factor, or 1 when nothing
/// was scaled. pvEccezioni: triples (control name, index or -1, flags) of controls to keep.
double RidimensionaForm(QWidget *frm, bool pbSoloCalcolo, double &pdFattore,
                        const QVariantList &pvEccezioni = QVariantList());
