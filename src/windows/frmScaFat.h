#pragma once

#include "ui_common/FormContratto.h"

/// Stand-in of the e-invoice window "Fattura Elettronica" (one instance for both variants)
/// with the members that opening, closing and the menu hand-over use; the real window replaces
/// it. It shows a plain window with its caption. While the answer to a hub request is awaited
/// its close asks for confirmation.
class frmScaFat : public FormContratto
{
    Q_OBJECT

public:
    explicit frmScaFat(QWidget *parent = nullptr);

    QString osFattAcc; ///< "N" direct and summary invoices, "S" accompanying

    void MenuFrm() override;
    void PassaA() override;
    /// No field of this window has a look-up: every key does nothing.
    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override;

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;
};
