#pragma once

#include <QColor>
#include <QtGlobal>

class QWidget;

/// The legacy colour values: &HBBGGRR for a colour of its own, &H800000nn for the system colour
/// number nn (&H80000005 the window background of text boxes, &H8000000F the button face).
namespace coloriVb {

constexpr qint32 SfondoFinestra = qint32(0x80000005u); ///< system window background
constexpr qint32 FacciaPulsante = qint32(0x8000000Fu); ///< system button face

/// The colour a legacy value stands for: the system colours through the application's palette.
QColor coloreQt(qint32 colore);

/// A control's background colour as a legacy value (the control's "BackColor"): the value last
/// given to it, else the default of its kind (the window background for text boxes, lists and
/// combo boxes, the button face for the window and every other control).
qint32 sfondo(const QWidget *controllo);

/// Gives a control (or a window) a background colour: the value is kept as its "BackColor" and
/// shown through its palette (the base of text boxes, the window colour of the others).
void impostaSfondo(QWidget *controllo, qint32 colore);

} // namespace coloriVb
