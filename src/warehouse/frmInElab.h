#pragma once

#include "ui_common/FormContratto.h"

class QFrame;
class QLabel;
class QProgressBar;

/// "In Elaborazione", the window of a posting's progress: a message (LabMsgElab), the count of
/// lines done (LabFatti) "di" the total (labDaFare) and a bar (proDaFare), all on the picture box
/// PicMsgElab. The progress object fills the controls; the window only scales itself on loading.
class frmInElab final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmInElab(QWidget *parent = nullptr);

    QFrame *PicMsgElab() const { return m_PicMsgElab; }
    QLabel *LabMsgElab() const { return m_LabMsgElab; }
    QLabel *LabFatti() const { return m_LabFatti; }
    QLabel *LabDi() const { return m_LabDi; }
    QLabel *labDaFare() const { return m_labDaFare; }
    QProgressBar *proDaFare() const { return m_proDaFare; }

protected:
    void Form_Load() override;

private:
    QFrame *m_PicMsgElab = nullptr;
    QLabel *m_LabMsgElab = nullptr;
    QLabel *m_LabFatti = nullptr;
    QLabel *m_LabDi = nullptr;
    QLabel *m_labDaFare = nullptr;
    QProgressBar *m_proDaFare = nullptr;
};

/// The program's progress window of postings: the one there is, else a new one (not loaded).
frmInElab &FormInElab();
/// The progress window there is, nullptr when none.
frmInElab *IstanzaInElab();
