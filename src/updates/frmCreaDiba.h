#pragma once

#include "ui_common/FormContratto.h"

class QLabel;
class QLineEdit;

/// "Creazione Movimenti di Produzione", the window shown while the production movements of bills
/// of materials are made: the title (label2) and, on one line, "Articolo:" (Label1), the article
/// in hand (txt(10)) and its description (lab(10)). No buttons; the window only scales itself on
/// loading.
class frmCreaDiba final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmCreaDiba(QWidget *parent = nullptr);

    QLabel *label2() const { return m_label2; }
    QLabel *Label1() const { return m_Label1; }
    /// The article's text box: element 10 of the array txt.
    QLineEdit *txt() const { return m_txt; }
    /// The description: element 10 of the array lab.
    QLabel *lab() const { return m_lab; }

protected:
    void Form_Load() override;

private:
    QLabel *m_label2 = nullptr;
    QLabel *m_Label1 = nullptr;
    QLineEdit *m_txt = nullptr;
    QLabel *m_lab = nullptr;
};

/// The program's production window: the one there is, else a new one (not loaded).
frmCreaDiba &FormCreaDiba();
/// The production window there is, nullptr when none.
frmCreaDiba *IstanzaCreaDiba();
