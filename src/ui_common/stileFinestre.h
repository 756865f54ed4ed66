#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

/// The windows' look: the layouts' twips were measured with a font of about 5 to 6 pixels of
/// average character width and 13 pixels of line height, so the windows use an installed font of
/// the same measures, and a caption that still does not fit its control is made to fit.

/// The font of every window: DejaVu Sans Condensed at 11 pixels (Liberation Sans when it is
/// missing).
QFont CarattereFinestre();

/// Gives the application the windows' font and style (option and check marks of the legacy size;
/// a caption wider than its room drawn shortened with "…") and makes every caption fit its
/// control whenever the control is shown or its text changes. Calling it again changes nothing.
void InstallaAspettoFinestre();

/// Where a caption and what it needs, in the control's pixels.
struct MisuraTesto
{
    QRect area;  ///< where the control draws its text
    QSize testo; ///< what the text needs (icon included); empty when there is nothing to fit
};

/// The room and the need of the caption of a label or a button (push, option, check); an empty
/// need for other controls, pictures, rich text and empty captions.
MisuraTesto MisuraDidascalia(const QWidget *controllo);

/// The width in pixels a window needs for the window manager to show its whole title: the
/// title in a bold windows' font, and room for the title bar's icon and buttons.
int LarghezzaTitolo(const QString &titolo);

/// Makes a caption fit its control: a control placed by hand grows to the right (a label aligned
/// to the right grows to the left) as far as the next visible control on its line or the edge of
/// its parent, and downward as far as the next control below; a caption that still does not fit
/// is drawn shortened and shows the whole text as its tooltip.
void AdattaDidascalia(QWidget *controllo);
/// AdattaDidascalia on every visible label and button of a window.
void AdattaDidascalie(QWidget *finestra);
