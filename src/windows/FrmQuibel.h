#pragma once

#include "ui_common/FormContratto.h"

/// Stand-in of the print window "Stampa Fatture" (one instance per variant) with the members
/// that opening, closing and the menu hand-over use; the real window replaces it. It shows a
/// plain window with its caption.
class FrmQuibel : public FormContratto
{
    Q_OBJECT

public:
    /// nome: "FrmQuibelDir", "FrmQuibelDett" or "frmQuibelAcc".
    explicit FrmQuibel(const QString &nome, QWidget *parent = nullptr);

    QString osFattAcc; ///< "N" direct and summary invoices, "D" retail, "S" accompanying

    void MenuFrm() override;
    void PassaA() override;
    /// No field of this window has a look-up: every key does nothing.
    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override;

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;
};
