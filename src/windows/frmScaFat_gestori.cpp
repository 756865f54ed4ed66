// The e-invoice window's field, option and key handlers and its already-transferred rule.
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/impostaForm.h"
#include "windows/Form1.h"
#include "windows/frmScaFat.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

void frmScaFat::AbilGiaTrasf()
{
    const QString regola = msOperGiaTrasf.toUpper();
    int scelta = -1;
    if (regola == u"R"_s)
        scelta = 0;
    else if (regola == u"L"_s)
        scelta = 1;
    else if (regola == u"S"_s)
        scelta = opzione(u"OptTipoSta"_s, 1)->isChecked() ? 0 : 1;
    else if (regola == u"I"_s)
        scelta = opzione(u"OptTipoSta"_s, 2)->isChecked() ? 0 : 1;
    if (scelta >= 0)
        opzione(u"OptTrasfHub"_s, scelta)->setChecked(true);
}

void frmScaFat::txt_GotFocus(int Index)
{
    entraCampo(Index);
}

void frmScaFat::txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift)
{
    if (tastoRicerca(KeyCode, Shift))
        ricercaIntervallo(Index, KeyCode);
}

void frmScaFat::txt_LostFocus(int Index)
{
    // The colour is reset first; each case then runs the check for its kind of box, and other
    // indexes only get the colour.
    ColoreInUscita(txtCampo(Index), false);
    switch (Index) {
    case 10:
    case 20:
        esceTipoDoc(Index);
        break;
    case 30:
    case 40:
    case 70:
    case 80:
    case 170:
        // A refused date only turns red: no message, the focus stays where the user put it.
        ControllaData(txtCampo(Index), Variant(-2), 1);
        break;
    case 140:
    case 150:
        esceConto(Index);
        break;
    case 50:
    case 60:
    case 100:
    case 120:
    case 230:
        esceNumero(Index);
        break;
    default:
        break;
    }
}

void frmScaFat::optTipoFattura_Click(int Index)
{
    // Option 0 writes C, option 1 writes F, and any other option clears box 130.
    impostaTesto(130, Index == 0 ? u"C"_s : Index == 1 ? u"F"_s : QString());
}

void frmScaFat::OptTipoSta_Click(int Index)
{
    Q_UNUSED(Index);
    // A change of print type re-sorts and reapplies the already-transferred rule, which depends on
    // it for S and I.
    aggiornaOrdinamento();
    AbilGiaTrasf();
}

void frmScaFat::OptOrdine_Click(int Index)
{
    Q_UNUSED(Index);
}

void frmScaFat::comSfoglia_Click()
{
    try {
        RichiestaFile richiesta;
        richiesta.titolo = u"File da Caricare"_s;
        richiesta.filtro = u"Tutti i files (*.*)|*.*"_s;
        richiesta.indiceFiltro = 1;
        richiesta.multiSelezione = true;
        const RispostaFile scelta = MessageService::attivo().apriFile(richiesta);
        // A cancelled dialog ends the handler silently.
        if (scelta.annullata())
            return;
        QString lista = allegati();
        // A line break is added only when the list has text that does not end with one, so each
        // new file starts its own line.
        if (!lista.isEmpty() && !lista.endsWith(u"\r\n"_s))
            lista += u"\r\n"_s;
        // One full path per line; the last one without a line break.
        lista += scelta.file.join(u"\r\n"_s);
        impostaAllegati(lista);
    } catch (const VbError &e) {
        MsgErrfrm(e);
    }
}

void frmScaFat::Command1_Click()
{
    Form1::Mostra();
}

void frmScaFat::ComEsci_Click()
{
    // As the title-bar close: unloaded (the close may refuse) and destroyed.
    close();
}

void frmScaFat::Form_KeyUp(int &KeyCode, int &Shift)
{
    // Key 88 with Shift 7 toggles mbMsgXml, which ComEstrai_Click passes to the engine. The state
    // shows as an underscore added to the title, or as the last character dropped when the flag is
    // turned off.
    if (KeyCode != 88 || Shift != 7)
        return;
    mbMsgXml = !mbMsgXml;
    const QString caption = windowTitle();
    setWindowTitle(mbMsgXml ? caption + u"_"_s : caption.left(caption.size() - 1));
}
