#pragma once

#include "ui_common/FormContratto.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

/// "Grandezza visualizzazione stampe": the size of the screen preview as a percentage (VsbProp,
/// 50 to 180), shown in LabProp and as a sample text in Arial at the size it gives (10 points
/// at 100), and whether the preview keeps its pages as files (CheMemVid). It holds no setting:
/// the caller sets the two controls, shows it modally and reads them back once OK has hidden it.
class frmVStaPar final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmVStaPar(QWidget *parent = nullptr);
    ~frmVStaPar() override;

    QScrollBar *VsbProp = nullptr;
    QLabel *LabProp = nullptr;
    QWidget *PicProva = nullptr;
    QCheckBox *CheMemVid = nullptr;
    QPushButton *CmdOk = nullptr;

    /// True once OK hid the dialog since it was last shown.
    bool Confermata() const { return m_confermata; }

    void LabProp_DblClick();
    void CmdOk_Click();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    class Prova;

    /// The percentage in LabProp and the sample at its size.
    void disegnaProva();

    bool m_confermata = false;
};

/// The program's size dialog: the instance there is, nullptr when none.
frmVStaPar *IstanzaVStaPar();
/// The program's size dialog, created (not loaded) when there is none.
frmVStaPar &FormVStaPar();

/// Shows the size dialog modally with the percentage (50 to 180) and the keep-pages mark, and
/// gives back the ones the user confirmed with OK (true). A dialog closed without OK changes
/// neither (false). The dialog is unloaded and destroyed afterwards.
bool ChiediGrandezzaVideo(int &piPercentuale, bool &pbMemorizza);
