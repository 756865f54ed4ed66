#pragma once

#include "suite/print/lavoro/FinestreStampa.h"
#include "ui_common/FormContratto.h"

class QLabel;
class QPushButton;
class QTimer;

/// "Stampa ordini in corso", the window that stays on screen while a print runs: the print's
/// title (lblStamp), the page being produced (LblPrePag, LblPag) and the button that asks the
/// job to stop (ComStampa). The print job also asks through it for a missing e-mail login and
/// password. Closing it releases the job held here and leaves the print running.
class frmStampaInCorso final : public FormContratto, public ProgressoStampa
{
    Q_OBJECT

public:
    explicit frmStampaInCorso(QWidget *parent = nullptr);
    ~frmStampaInCorso() override;

    /// The job whose Interruzione the button sets; nullptr between runs.
    LavoroStampa *ogStampa() const { return m_lavoro; }
    void ogStampa(LavoroStampa *pgStampa) { m_lavoro = pgStampa; }

    /// The e-mail login and password through the destination window, with the current job's
    /// options; true when the user confirmed and the job's e-mail values were set again.
    bool ChiediEmailLogPwd() override;
    /// Asks the job to stop (Interruzione 1); nothing without a job.
    void ComStampa_Click();

    /// The window's caption and lblStamp.
    void ImpostaTitolo(const QString &titolo) override;
    /// A label by name ("lblStamp", "LblPrePag", "LblPag"): error 438 for any other name.
    void ImpostaEtichetta(const QString &nome, const QString &testo) override;
    void MostraEtichetta(const QString &nome, bool visibile) override;
    void ImpostaLavoro(LavoroStampa *lavoro) override { ogStampa(lavoro); }
    /// The job was let go of: once no job is held and no print run is in progress the window
    /// unloads, so that it neither stays on screen after a run nor keeps the program open.
    void ChiudiAFineCorsa();
    /// Busy while a print run is in progress: the run lets events through between its pages.
    bool InAttesaUtente() const override;

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;

private:
    QLabel *etichetta(const QString &nome) const;

    /// Runs the close after a run: at once, then while a run goes on, again at intervals.
    void controllaFineCorsa();

    LavoroStampa *m_lavoro = nullptr;
    QTimer *m_fineCorsa = nullptr;
    QLabel *lblStamp = nullptr;
    QLabel *LblPrePag = nullptr;
    QLabel *LblPag = nullptr;
    QPushButton *ComStampa = nullptr;
    QLabel *PicVusk = nullptr;
};

/// The program's progress window: the instance there is, nullptr when none.
frmStampaInCorso *IstanzaStampaInCorso();
/// The program's progress window, created (not loaded) when there is none.
frmStampaInCorso &FormStampaInCorso();
