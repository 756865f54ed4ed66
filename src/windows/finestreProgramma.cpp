/*
 * Registers this program's windows with the shared window layers. It first installs the window
 * look, then gives RegistraFinestreApribili a table of menu names, each with a variant letter, a
 * StatoFinestre slot and a preparer function. The preparer reuses the window in that slot or
 * creates it, and sets its variant. It then sets the exchange-rate dialog of the message service
 * and the window that start-up loads.
 */
#include "windows/finestreProgramma.h"

#include "print_output/FrmSceltaStamForm.h"
#include "startup/avvioProgramma.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/WidgetMessageService.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/stileFinestre.h"
#include "windows/FrmInpCambi.h"
#include "windows/FrmQuibel.h"
#include "windows/frmScaFat.h"

using namespace Qt::StringLiterals;

namespace {

/// The print window of a variant, created under the menu's name when missing.
FormContratto *preparaQuibel(FormContratto *finestra, const QString &nome, const QString &variante)
{
    // The cast is null both when the slot is empty and when it holds another kind of window, and
    // in either case a new FrmQuibel is made under the menu name. osFattAcc is set on every call,
    // so a reused window switches to the variant of the menu entry that opened it.
    auto *quibel = qobject_cast<FrmQuibel *>(finestra);
    if (quibel == nullptr)
        quibel = new FrmQuibel(nome);
    quibel->osFattAcc = variante;
    return quibel;
}

/// The e-invoice window: one instance for both variants.
FormContratto *preparaScaFat(FormContratto *finestra, const QString &, const QString &variante)
{
    // The menu name is ignored. Both frmScaFat rows share the slot ofrmScaFat, so opening
    // "frmScaFatAcc" while "frmScaFat" is open reuses that window and switches its osFattAcc from
    // "N" to "S".
    auto *scaFat = qobject_cast<frmScaFat *>(finestra);
    if (scaFat == nullptr)
        scaFat = new frmScaFat;
    scaFat->osFattAcc = variante;
    return scaFat;
}

} // namespace

void InstallaFinestreProgramma()
{
    InstallaAspettoFinestre();
    // Each row gives the menu name, the variant letter passed to the preparer, the slot that holds
    // the open instance, and the preparer.
    RegistraFinestreApribili({
        {u"FrmQuibelDir"_s, u"N"_s, &StatoFinestre::ofrmQuibelDir, preparaQuibel},
        {u"FrmQuibelDett"_s, u"D"_s, &StatoFinestre::ofrmQuibelDett, preparaQuibel},
        {u"frmQuibelAcc"_s, u"S"_s, &StatoFinestre::ofrmQuibelAcc, preparaQuibel},
        {u"frmScaFat"_s, u"N"_s, &StatoFinestre::ofrmScaFat, preparaScaFat},
        {u"frmScaFatAcc"_s, u"S"_s, &StatoFinestre::ofrmScaFat, preparaScaFat},
    });
    WidgetMessageService::impostaDialogoCambi(&FrmInpCambi::Mostra);
    RegistraFinestreIniziali([] { FormSceltaStampa(); });
}
