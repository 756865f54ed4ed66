#pragma once

#include "ui_common/FormContratto.h"

class QLabel;
class QLineEdit;

/// The connection window "Connessione al database": shows the suite's version while the
/// databases open, and the window set-up's "Caricamento maschera". Loading centres it on the
/// screen; unloading clears the program-wide reference, so that the next use creates a new one.
class frmConn final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmConn(QWidget *parent = nullptr);

    QLabel *labTitolo() const { return m_labTitolo; }
    QLabel *labVersione() const { return m_labVersione; }
    QLabel *LabDataVer() const { return m_LabDataVer; }
    QLabel *imgLogo() const { return m_imgLogo; }
    QLabel *imgAccess() const { return m_imgAccess; }
    QLabel *imgOracle() const { return m_imgOracle; }
    QLineEdit *txtNomeDb() const { return m_txtNomeDb; }

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;

private:
    QLabel *m_labTitolo = nullptr;
    QLabel *m_labVersione = nullptr;
    QLabel *m_LabDataVer = nullptr;
    QLabel *m_imgLogo = nullptr;
    QLabel *m_imgAccess = nullptr;
    QLabel *m_imgOracle = nullptr;
    QLineEdit *m_txtNomeDb = nullptr;
};

/// The program's connection window, created (not loaded) when there is none.
frmConn &FormConnessione();

/// Fills the connection window: with pbCarica it is created when missing and loaded; the title,
/// "Versione " & menu value "Versione", "del " & menu value "DataVersione" and the logo become
/// visible, the database picture only with pbMostraAccess.
void MostraVersioneConn(bool pbCarica, bool pbMostraAccess);

/// Makes the screen's connection window the one the database openings show, and the close's
/// release (FineProgramma) the one their fatal errors run.
void InstallaFinestreAvvio();
