#pragma once

#include "ui_common/StatoFinestre.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class FormContratto;

// Opening the windows the menu asks for, and leaving them.

/// A window the menu can open by name: the variant it is opened with, the member of the
/// program's windows that keeps it, and how to make it ready: prepara creates the window when
/// given nullptr and sets the variant on it, returning the window.
struct FinestraApribile
{
    QString nome;
    QString variante;
    QPointer<QObject> StatoFinestre::*riferimento = nullptr;
    std::function<FormContratto *(FormContratto *finestra, const QString &nome,
                                  const QString &variante)>
        prepara;
};

/// The table of the windows the menu can open; the program's windows register it at start
/// (InstallaFinestreProgramma), tests with it too.
void RegistraFinestreApribili(QList<FinestraApribile> tabella);
/// The registered table.
QList<FinestraApribile> FinestreApribili();

/// Opens or activates the window named by the menu ("FrmQuibelDir", "FrmQuibelDett",
/// "frmQuibelAcc", "frmScaFat", "frmScaFatAcc" in the registered table; trimmed, letter case
/// ignored), setting its
/// variant; an empty or unknown name shows "La form richiesta e' inesistente" and asks for the
/// deferred close.
void ApriFormRichiesta(const QString &psNomeForm, bool pbAttiva, const QString &psKeySec,
                       const QString &psKeyLancia, const QString &psKeySecLancia,
                       const QString &psParamLancia);

/// Loads and shows the window, or brings it forward when it is loaded, and hands it the keys
/// of the program that launched it. True when the window ends up open and active. frm is
/// in-out: it holds the window shown.
bool ApriAttivaForm(FormContratto *&frm, const QString &psNomeForm, bool pbAttiva,
                    const QString &psKeySec, const QString &psKeyLancia,
                    const QString &psKeySecLancia, const QString &psParamLancia);

/// Shows a message in the system message box with a visible owner (style 0 when omitted);
/// with the close flag asks for the deferred close of the program.
void MostraMessaggioChiudi(const QString &psMessaggio, std::optional<int> pvStile, bool pbChiudi);

/// The last step of a window's close: gives control back to the launching program, or brings
/// the menu forward (not while the menu-close flag is set), asks for the deferred close of the
/// program and tells the menu that the window closed.
void ChiusuraForm(FormContratto *frm, bool pbRitorno);

/// Gives control back to the program that launched a window (MenuClient.RestituisciControllo).
void TornaAlChiamante(const QString &psKeyLancia, const QString &psKeySecLancia,
                      const QString &psParamLancia);

/// The program's hook that brings the menu forward: TornaAlMenu.
void AttivaMenu();
/// Brings the menu program forward; "Il menu non è più disponibile" when it is gone.
void TornaAlMenu();
