#pragma once

#include "suite/messages/MessageService.h"
#include "ui_common/FormContratto.h"

class CollVett;
class QCheckBox;
class QPushButton;
class QTableWidget;

/// The exchange-rate dialog "Cambi" of the print and e-invoice windows: one row of the grid
/// dbgCambi per entry of ogCambi (currency code, description, date of the proposed rate, rate),
/// only the rate editable, no rows added or deleted. "&Chiudi" refuses while a rate reads as 0
/// ("Si prega di inserire tutti i cambi"), else writes every rate back into ogCambi and hides
/// the dialog; the caller then reads CheAggTutti "Aggiorna tutti i cambi". The title-bar close
/// does what "&Chiudi" does.
class FrmInpCambi final : public FormContratto
{
    Q_OBJECT

public:
    explicit FrmInpCambi(QWidget *parent = nullptr);
    ~FrmInpCambi() override;

    /// The rates shown and edited: key the currency, text the description, double the rate,
    /// date the rate's date. Set before the dialog loads.
    CollVett *ogCambi = nullptr;

    QTableWidget *dbgCambi() const { return m_dbgCambi; }
    QCheckBox *CheAggTutti() const { return m_CheAggTutti; }
    void ComChiudi_Click();

    /// The whole dialog for a request: its rows in a store, the dialog shown modally, the
    /// rates and the check box read back.
    static RichiestaCambi Mostra(const RichiestaCambi &richiesta);

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTableWidget *m_dbgCambi;
    QCheckBox *m_CheAggTutti;
    QPushButton *m_ComChiudi;
    int m_distChiudi = 0; // inner height minus the top of ComChiudi
    int m_distAgg = 0;    // inner height minus the top of CheAggTutti
};
