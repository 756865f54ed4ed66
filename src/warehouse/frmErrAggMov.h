#pragma once

#include "ui_common/FormContratto.h"

#include <QList>

class QLabel;
class QPushButton;
struct DatiErroreAggMov;

/// "Errore", the window of a movement line that could not be posted or reversed: the title
/// (labErrore), the error (LabMsgErr), the movement's header and line in the value labels
/// lab(10) to lab(150), each named by its caption Label1() on its left, and "Prosegui"
/// (comPresegui), which unloads the window.
class frmErrAggMov final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmErrAggMov(QWidget *parent = nullptr);

    QLabel *labErrore() const { return m_labErrore; }
    QLabel *LabMsgErr() const { return m_LabMsgErr; }
    QPushButton *comPresegui() const { return m_comPresegui; }
    /// The value label of that index (10, 20, ... 150); nullptr for any other index.
    QLabel *lab(int Index) const;

    /// Fills the window: caption and labErrore the title, lab(10) to lab(150) the values in
    /// order, LabMsgErr the message.
    void Riempi(const DatiErroreAggMov &dati);

    /// Unloads the window.
    void comPresegui_Click();

protected:
    void Form_Load() override;

private:
    QLabel *m_labErrore = nullptr;
    QLabel *m_LabMsgErr = nullptr;
    QPushButton *m_comPresegui = nullptr;
    QList<QLabel *> m_lab;
};

/// The program's error window of postings: the one there is, else a new one (not loaded).
frmErrAggMov &FormErrAggMov();
/// The error window there is, nullptr when none.
frmErrAggMov *IstanzaErrAggMov();
