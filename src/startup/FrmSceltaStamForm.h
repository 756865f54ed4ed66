#pragma once

#include "ui_common/FormContratto.h"

/// The print destination window: one program-wide instance, created at start-up and loaded by
/// the prints that use it. Creating it sets the e-mail members and shows nothing.
// Stand-in with only what start-up and the shared window code use, until the print options
// build the window.
class FrmSceltaStamForm final : public FormContratto
{
    Q_OBJECT

public:
    explicit FrmSceltaStamForm(QWidget *parent = nullptr);

    bool obChiediEmailTo = false; ///< ask for the recipient of the e-mail
    qint16 oiQualeEmail = -1;     ///< which of the customer's e-mail addresses (1 to 4)
    qint16 oiEmailTuttiSost = -1;

    /// No field has a look-up yet: every key does nothing.
    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override;
};

/// The program's print destination window, created (not loaded) when there is none.
FrmSceltaStamForm &FormSceltaStampa();
