#pragma once

#include "ConStampanti.h"
#include "print_output/FrmSceltaStamForm.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "ui_common/StatoFinestre.h"

#include <QLabel>

/// The destination window as the tests drive it: the preview size dialog answers with
/// percentuale and memorizza (when not negative) and records what it was shown.
class FinestraSceltaProva final : public FrmSceltaStamForm
{
public:
    int percentuale = -1;
    int memorizza = -1;
    int percentualeMostrata = -1;
    int memorizzaMostrata = -1;

protected:
    void MostraGrandezzaVideo(int &piVsbProp, int &piCheMemVid) override
    {
        percentualeMostrata = piVsbProp;
        memorizzaMostrata = piCheMemVid;
        if (percentuale >= 0)
            piVsbProp = percentuale;
        if (memorizza >= 0)
            piCheMemVid = memorizza;
    }
};

/// A fresh program with a fake printing system and an INI file, and the destination window
/// loaded on print options of the section "StampaFattureFrmQuibelDir".
class ConFinestraScelta : public ConStampanti
{
protected:
    ConFinestraScelta()
    {
        Finestre() = StatoFinestre{};
        opzioni.Sezione(QStringLiteral("StampaFattureFrmQuibelDir"));
        finestra.ogOpzSta = &opzioni;
        finestra.Carica();
    }
    ~ConFinestraScelta() override
    {
        finestra.ScaricaForzata();
        Finestre() = StatoFinestre{};
    }

    QString testo(const QString &nome) const
    {
        return qobject_cast<QLabel *>(finestra.controllo(nome))->text();
    }
    /// True when the control lies above its siblings.
    bool inPrimoPiano(const QString &nome, int Index) const
    {
        QWidget *w = finestra.controllo(nome, Index);
        const QObjectList fratelli = w->parentWidget()->children();
        for (qsizetype i = fratelli.indexOf(w) + 1; i < fratelli.size(); ++i) {
            auto *altro = qobject_cast<QWidget *>(fratelli.at(i));
            if (altro && altro->geometry().intersects(w->geometry()) && !altro->isHidden())
                return false;
        }
        return true;
    }

    OpzioniStampa opzioni;
    FinestraSceltaProva finestra;
};
