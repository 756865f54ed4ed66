#pragma once

#include "ui_common/FormContratto.h"

class QLabel;
class QTimer;

/// The hidden main window: loaded at start-up and never shown, except while the program closes
/// ("Chiusura in corso") and to give a message a visible owner. Its timers carry out the
/// deferred close of the program (timChiudi) and the deferred focus of a window (TimVarie).
class frmPrincipale final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmPrincipale(QWidget *parent = nullptr);

    qint16 oiChiudi = 0;    ///< close mode: 0 end now, 1 end only when no open window stops it
    qint16 oiFlagVarie = 0; ///< 1 when TimVarie must give the focus to osNomeForm
    QString osNomeForm;     ///< name of the window to focus
    qint32 oiTmpAttesa = 0; ///< retry interval of timChiudi, ms

    QTimer *timChiudi() const { return m_timChiudi; }
    QTimer *TimVarie() const { return m_TimVarie; }
    QLabel *lblChiusura() const { return m_lblChiusura; }

    void timChiudi_Timer();
    void TimVarie_Timer();

protected:
    void Form_Load() override;
    /// The user cannot close this window: it closes with the program.
    void closeEvent(QCloseEvent *event) override;

private:
    QTimer *m_timChiudi = nullptr;
    QTimer *m_TimVarie = nullptr;
    QLabel *m_lblChiusura = nullptr;
};

/// The program's hidden main window, created and loaded on first use.
frmPrincipale &FormPrincipale();
