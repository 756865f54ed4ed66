#include "startup/FrmSceltaStamForm.h"

#include "startup/StatoProgramma.h"

using namespace Qt::StringLiterals;

FrmSceltaStamForm::FrmSceltaStamForm(QWidget *parent)
    : FormContratto(u"FrmSceltaStamForm"_s, parent)
{
    setWindowTitle(u"Scelta della modalità di stampa e del Formato di Stampa"_s);
}

void FrmSceltaStamForm::txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift)
{
    Q_UNUSED(Index);
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
}

FrmSceltaStamForm &FormSceltaStampa()
{
    StatoProgramma &stato = Programma();
    if (auto *finestra = qobject_cast<FrmSceltaStamForm *>(stato.ofrmSceltaStamForm.data()))
        return *finestra;
    auto *finestra = new FrmSceltaStamForm();
    stato.ofrmSceltaStamForm = finestra;
    return *finestra;
}
