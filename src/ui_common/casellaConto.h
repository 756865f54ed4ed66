#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <QtGlobal>

class QWidget;

// Text boxes that hold an account code: shown "GG-MM-CCCC", edited "GGMMCCCC".

/// The box gets the focus: its code in the editing form, the whole text selected.
void FormattaContoInEntrata(QWidget *txtConto);

/// The box loses the focus: its code in the display form, decoded as an account of the given
/// kind into the label (DecodificaConHelp with the text the user left as editing text, so that
/// a code that does not exist may open the look-up). Returns the decoding's answer. The last
/// text is not used.
Variant ControllaContoInUscita(QWidget *&txtConto, QWidget *&labDescr, const Variant &pvValore3,
                               qint16 piTipoConto, Variant *pvValore5 = nullptr,
                               bool pbRicercaAbil = true, const QString &psTesto = QString());
