#include "ui_common/aperturaForm.h"

#include "core/MenuProgramma.h"
#include "core/StatoProgramma.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "suite/decode/FormAiuto.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/MessageService.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/FormContratto.h"
#include "ui_common/RegistroForm.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/UtilFinestre.h"
#include "ui_common/chiusuraPrg.h"
#include "ui_common/formAperte.h"
#include "ui_common/frmPrincipale.h"
#include "ui_common/segnalaErroreMenu.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr long ErrOggettoScaricato = 364;

/// A window state given as text: its whole number, 0 when the text is not a number.
int statoDaTesto(const QString &testo)
{
    return UtilGenerali::istanza().TestoInIntero(Variant(testo), true, true);
}

bool aiutoVisibile(const FormAiuto *aiuto)
{
    return aiuto != nullptr && aiuto->Visible();
}

/// Hands the launcher's keys to a window re-activated by the menu; nothing with an empty
/// launcher key. Errors are ignored: a window keeps what it had.
void consegnaChiavi(QWidget *finestra, const QString &psKeySec, const QString &psKeyLancia,
                    const QString &psKeySecLancia, const QString &psParamLancia)
{
    if (UtilGenerali::istanza().Vuoto(Variant(psKeyLancia)))
        return;
    try {
        auto *contratto = qobject_cast<FormContratto *>(finestra);
        if (contratto == nullptr)
            vb::raise(vb::ErrOggettoNonImpostato, u"ApriAttivaForm"_s);
        contratto->setOsKeySec(psKeySec);
        contratto->osKeyLancia = psKeyLancia;
        contratto->osKeySecLancia = psKeySecLancia;
        contratto->osParamLancia = psParamLancia;
        contratto->osParam = MenuProgramma().DatiLancio().osParam;
        contratto->AttivatoDaAltri();
    } catch (const VbError &) {
        // A window without these members is activated as it is.
    }
}

/// The loaded window that the menu's request names: activates it and hands it the keys.
/// Returns true when that is done; false when the window has to go through the load path
/// (the help form was hidden, which aiutoNascosto then records).
bool attivaCaricata(QWidget *trovata, const QString &psNomeForm, const QString &psKeySec,
                    const QString &psKeyLancia, const QString &psKeySecLancia,
                    const QString &psParamLancia, bool &aiutoNascosto)
{
    FormAiuto *aiuto = Programma().ogFrmAiuto;
    try {
        if (trovata->isHidden())
            MostraNonModale(trovata);
    } catch (const VbError &) {
        // Behind a modal window: the focus steps below find the way.
    }

    QWidget *attiva = QApplication::activeWindow();
    if (attiva != nullptr && attiva->objectName().compare(psNomeForm, Qt::CaseInsensitive) == 0) {
        if (aiutoVisibile(aiuto)) {
            try {
                // The help form stays in front of the window it serves.
                aiuto->SetFocus();
                return true;
            } catch (const VbError &) {
                // The help form cannot take the focus: the window takes it instead.
            }
        }
        try {
            DaiFocusFinestra(attiva);
            consegnaChiavi(attiva, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
            return true;
        } catch (const VbError &) {
            // The active window cannot take the focus: the window found by name is tried.
        }
    }

    try {
        DaiFocusFinestra(trovata);
        consegnaChiavi(trovata, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
        return true;
    } catch (const VbError &) {
        // A modal window is in the way.
    }
    if (aiutoVisibile(aiuto)) {
        const QObject *servita = aiuto->ofrmAttiva();
        if (servita == nullptr
            || servita->objectName().compare(psNomeForm, Qt::CaseInsensitive) != 0) {
            aiuto->HideFrm();
            QCoreApplication::processEvents();
            aiutoNascosto = true;
            return false;
        }
    }
    attiva = QApplication::activeWindow();
    DaiFocusFinestra(attiva);
    consegnaChiavi(attiva, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
    return true;
}

QList<FinestraApribile> &finestreApribili()
{
    static QList<FinestraApribile> tabella;
    return tabella;
}

} // namespace

void RegistraFinestreApribili(QList<FinestraApribile> tabella)
{
    finestreApribili() = std::move(tabella);
}

QList<FinestraApribile> FinestreApribili()
{
    return finestreApribili();
}

void ApriFormRichiesta(const QString &psNomeForm, bool pbAttiva, const QString &psKeySec,
                       const QString &psKeyLancia, const QString &psKeySecLancia,
                       const QString &psParamLancia)
{
    const QString nome = psNomeForm.trimmed().toLower();
    const FinestraApribile *riga = nullptr;
    for (const FinestraApribile &r : finestreApribili()) {
        if (!nome.isEmpty() && r.nome.toLower() == nome) {
            riga = &r;
            break;
        }
    }
    if (riga == nullptr) {
        MostraMessaggioChiudi(u"La form richiesta e' inesistente"_s, std::nullopt, true);
        return;
    }

    QPointer<QObject> &riferimento = Finestre().*(riga->riferimento);
    FormContratto *finestra = riga->prepara(FinestraViva(riferimento), riga->nome, riga->variante);
    riferimento = finestra;

    ApriAttivaForm(finestra, finestra->objectName(), pbAttiva, psKeySec, psKeyLancia,
                   psKeySecLancia, psParamLancia);
    Finestre().*(riga->riferimento) = finestra;
}

bool ApriAttivaForm(FormContratto *&frm, const QString &psNomeForm, bool pbAttiva,
                    const QString &psKeySec, const QString &psKeyLancia,
                    const QString &psKeySecLancia, const QString &psParamLancia)
{
    try {
        StatoProgramma &stato = Programma();
        FormAiuto *aiuto = stato.ogFrmAiuto;
        bool aiutoNascosto = false;

        const int posizione = IndiceFormAperta(psNomeForm);
        if (posizione > 0
            && attivaCaricata(Forms().Item(posizione), psNomeForm, psKeySec, psKeyLancia,
                              psKeySecLancia, psParamLancia, aiutoNascosto)) {
            return true;
        }

        if (!aiutoNascosto && aiutoVisibile(aiuto)) {
            aiuto->HideFrm();
            QCoreApplication::processEvents();
            aiutoNascosto = true;
        }
        const DatiLancioMenu datiLancio = MenuProgramma().DatiLancio();
        const int statoFinestra = vb::IsNumeric(Variant(Finestre().StatoFinestra))
                                      ? statoDaTesto(Finestre().StatoFinestra)
                                      : statoDaTesto(datiLancio.osTipoForm);

        frm->setOsKeySec(psKeySec);
        frm->osKeyLancia = psKeyLancia;
        frm->osKeySecLancia = psKeySecLancia;
        frm->osParamLancia = psParamLancia;
        frm->osParam = datiLancio.osParam;
        frm->Carica();
        if (frm->oiLoadOk() == -1) {
            frm->ScaricaEDistruggi();
            ChiudiPrg(true);
            return false;
        }

        QWidget *mostrata = frm;
        const qint32 esito = MostraForm(mostrata, pbAttiva ? statoFinestra : -1, 0, true);
        if (auto *contratto = qobject_cast<FormContratto *>(mostrata))
            frm = contratto;
        if (esito < 0) {
            SegnalaErroreMenu(u"Impossibile aprire il programma richiesto"_s,
                              QString::number(-(esito + 100)));
            frm->ScaricaEDistruggi();
            return false;
        }
        if (aiutoNascosto) {
            frmPrincipale &principale = FormPrincipale();
            principale.oiFlagVarie = 1;
            principale.osNomeForm = psNomeForm;
            principale.TimVarie()->start();
        }
        return true;
    } catch (const VbError &e) {
        if (e.number() == ErrOggettoScaricato || e.number() == vb::ErrOggettoNonImpostato)
            return false;
        SegnalaErroreMenu(std::nullopt, std::nullopt, QString(), QString(), ErroreCorrente::da(e));
        ChiudiPrg(false);
        return false;
    }
}

void MostraMessaggioChiudi(const QString &psMessaggio, std::optional<int> pvStile, bool pbChiudi)
{
    ChiudiFormConnessione();
    frmPrincipale &principale = FormPrincipale();
    try {
        RegistroForm &forme = Forms();
        // The message needs a visible owner.
        MostraNonModale(forme.Count() > 2 ? forme.Item(2) : &principale);
        vb::MsgBox(psMessaggio, pvStile.value_or(vb::vbOKOnly));
        principale.hide();
        if (pbChiudi)
            ChiudiPrg(false);
    } catch (const VbError &e) {
        SegnalaErroreMenu(psMessaggio, QString::number(e.number()), QString(), QString(),
                          ErroreCorrente::da(e));
        ChiudiPrg(false);
    }
}

void ChiusuraForm(FormContratto *frm, bool pbRitorno)
{
    StatoProgramma &stato = Programma();
    if (pbRitorno && !stato.gbSenzaRitorno) {
        if (frm->osKeyLancia.isEmpty()) {
            AttivaMenu();
        } else {
            try {
                TornaAlChiamante(frm->osKeyLancia, frm->osKeySecLancia, frm->osParamLancia);
            } catch (const VbError &) {
                // The launcher cannot take control back: the window still closes.
                vb::MsgBox(u"Il menu non è più disponibile"_s);
            }
        }
    }
    stato.gbSenzaRitorno = false;
    ChiudiPrg(false);
    try {
        const QString chiave = frm->osKeySec();
        if (!chiave.isEmpty())
            MenuProgramma().FormChiusa(chiave);
    } catch (const VbError &) {
        // The menu may be gone; the window closes all the same.
    }
}

void TornaAlChiamante(const QString &psKeyLancia, const QString &psKeySecLancia,
                      const QString &psParamLancia)
{
    MenuProgramma().RestituisciControllo(psKeyLancia, psKeySecLancia, psParamLancia);
}

void AttivaMenu()
{
    TornaAlMenu();
}

void TornaAlMenu()
{
    try {
        MenuProgramma().PortaInPrimoPiano(u"Tutti"_s);
        // The legacy code also brought the menu's process forward by its id ("MenuProcId").
        // On Linux no program can raise another's window that way; raising the menu's window
        // is the menu client's PortaInPrimoPiano.
    } catch (const VbError &) {
        vb::MsgBox(u"Il menu non è più disponibile"_s);
    }
}
