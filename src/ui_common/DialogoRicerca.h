#pragma once

#include "suite/decode/FinestraRicerca.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

/// The look-up window of the decode library: a filter box with its way of matching, the list
/// of the rows found and, for articles, the image of the current row. Enter or a double click
/// chooses the current row, Esc closes without a choice. The rows are searched again each
/// time the filter changes.
class DialogoRicerca final : public QDialog
{
    Q_OBJECT

public:
    explicit DialogoRicerca(const RichiestaRicerca &richiesta, QWidget *parent = nullptr);
    ~DialogoRicerca() override;

    /// The choice, once the window has closed.
    RispostaRicerca risposta() const { return m_risposta; }

    /// Searches again with the filter shown.
    void Cerca();
    void ComOk_Click();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void mostraImmagine();

    RichiestaRicerca m_richiesta;
    RispostaRicerca m_risposta;
    QComboBox *m_cboModo = nullptr;
    QLineEdit *m_txtFiltro = nullptr;
    QTableWidget *m_grdRighe = nullptr;
    QLabel *m_imgArticolo = nullptr;
};

/// The look-up window as the decode library asks for it: shows a DialogoRicerca modally.
class FinestraRicercaWidget final : public FinestraRicerca
{
public:
    RispostaRicerca mostra(const RichiestaRicerca &richiesta, QObject *finestraAttiva) override;
};

/// Installs the program's look-up window for the decode library.
void InstallaFinestraRicerca();
