// The print window's fields: entering and leaving them, their look-ups, the model a document
// type brings, the closing of the window; the print date and the exchange rates before a print.
#include "core/StatoProgramma.h"
#include "invoice_print/Zorna.h"
#include "print_output/FrmVStampa.h"
#include "print_output/IniOpzSta.h"
#include "print_output/UtilDocFattStampe.h"
#include "suite/menu/ListaValori.h"
#include "suite/messages/MessageService.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/coloriVb.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/decodifica.h"
#include "ui_common/impostaForm.h"
#include "windows/FrmQuibel.h"

using namespace Qt::StringLiterals;

QString FrmQuibel::filtroTipoDoc() const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // Both invoice variants filter type F and differ only in FattAccomp; any other value of
    // osFattAcc (the retail "D") filters type D, each letter quoted through ValoreSql with kind 8.
    if (uguale(osFattAcc, u"S"_s))
        return u"tipo="_s + u.ValoreSql(Variant(u"F"_s), 8) + u" and FattAccomp='S'"_s;
    if (uguale(osFattAcc, u"N"_s))
        return u"tipo="_s + u.ValoreSql(Variant(u"F"_s), 8) + u" and FattAccomp='N'"_s;
    return u"tipo="_s + u.ValoreSql(Variant(u"D"_s), 8);
}

void FrmQuibel::txt_GotFocus(int Index)
{
    // A pending miTxtRitorno (set on leaving txt(130)) wins: this focus event only selects that
    // field's text and clears the mark, so the usual entry handling of Index is skipped once.
    if (miTxtRitorno > 0) {
        SelezionaTesto(txtCampo(miTxtRitorno), true);
        miTxtRitorno = 0;
        return;
    }
    entraCampo(Index);
}

void FrmQuibel::txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift)
{
    // Only the look-up keys that tastoRicerca accepts go on; every field other than the two agent
    // fields goes to the range look-up.
    if (!tastoRicerca(KeyCode, Shift))
        return;
    if (Index == 235 || Index == 240) {
        bool scelto = false;
        ApriHelpRicerca(u"Agente"_s, txtCampo(Index), controllo(u"lab"_s, Index), KeyCode,
                        std::nullopt, scelto);
        return;
    }
    ricercaIntervallo(Index, KeyCode);
}

void FrmQuibel::txt_LostFocus(int Index)
{
    // Every field first gets its leaving colour; the cases below then validate or decode it.
    ColoreInUscita(txtCampo(Index), false);
    switch (Index) {
    case 10:
    case 20: {
        // Both document-type fields are decoded, but only txt(10) may change the print model.
        const UscitaTipoDoc tipo = esceTipoDoc(Index);
        if (Index == 10)
            applicaModelloTipoDoc(tipo);
        break;
    }
    case 130: {
        // An empty party kind empties and disables the account range (140, 150), its labels and
        // look-up buttons; a filled kind enables them again.
        const bool conti = tipoConto() != QString();
        for (const int i : {140, 150}) {
            if (!conti) {
                impostaTesto(i, QString());
                controllo(u"lab"_s, i)->setProperty("text", QString());
            }
            txtCampo(i)->setEnabled(conti);
            controllo(u"ComHlp"_s, i)->setEnabled(conti);
        }
        // The next focus change then selects the text of txt(140).
        if (conti)
            miTxtRitorno = 140;
        break;
    }
    case 140:
    case 150:
        esceConto(Index);
        break;
    case 30:
    case 40:
    case 70:
    case 80:
    case 170:
    case 180:
    case 200:
        // A refused date only turns red: no message, the focus stays where the user put it.
        ControllaData(txtCampo(Index), Variant(-2), 1);
        break;
    case 190:
    case 210: {
        QString errore;
        ControllaOra(txtCampo(Index), u"hh:mm"_s, 0, 1, 0, 0, std::nullopt, &errore, 0);
        if (!errore.isEmpty())
            vb::MsgBox(errore);
        break;
    }
    case 50:
    case 60:
    case 100:
    case 120:
    case 160:
    case 230:
        esceNumero(Index);
        break;
    case 220: {
        // A rate read as 0 paints the field in the error colour and any other value restores the
        // window background; no message is shown here.
        const bool zero =
            UtilGenerali::istanza().TestoInIntero(Variant(testo(220)), true, true) == 0;
        coloriVb::impostaSfondo(txtCampo(220),
                                zero ? Finestre().glColoreErrore : coloriVb::SfondoFinestra);
        break;
    }
    case 235:
    case 240:
        // The agent range fields decode their code into the label beside them.
        DecodificaCodice(u"Agente"_s, txtCampo(Index), controllo(u"lab"_s, Index), std::nullopt,
                         true, 0, u""_s);
        break;
    default:
        break;
    }
}

void FrmQuibel::ripristinaModelli()
{
    IniOpzStaModelli(moOpzSta());
    MostraStampanteAttuale();
    // The automatic PDF settings are applied again so they follow the restored models.
    if (spuntata(u"ChePdfAutom"_s))
        ChePdfAutom_Click();
}

void FrmQuibel::applicaModelloTipoDoc(const UscitaTipoDoc &tipo)
{
    // Leaving txt(10) with the same type as before changes nothing.
    if (!tipo.svuotato && !tipo.cambiato)
        return;
    // The decoded fields hold the destination at element 0 and the model at element 1.
    const QString modello = tipo.svuotato ? QString() : elementoLista(tipo.campi, 1).toText();
    if (modello.isEmpty()) {
        // msModelloTipoDoc marks that a type's model is in force; only then are the window's
        // models restored, so a type without a model of its own leaves the options as they are.
        if (!msModelloTipoDoc.isEmpty()) {
            ripristinaModelli();
            msModelloTipoDoc.clear();
        }
        return;
    }
    // The model is set before the destination, then both are checked and shown.
    moOpzSta().Modello(modello);
    msModelloTipoDoc = modello;
    moOpzSta().DoveStampo(elementoLista(tipo.campi, 0).toText());
    ControllaModelloOk(moOpzSta());
    MostraStampanteAttuale();
    if (spuntata(u"ChePdfAutom"_s))
        ChePdfAutom_Click();
}

void FrmQuibel::Form_Unload(qint16 &Cancel)
{
    // A window whose load did not finish (oiLoadOk not 1) closes without any of these steps.
    if (oiLoadOk() != 1)
        return;
    // A running print cancels the close; the user has to wait for it.
    if (moZorna().obStaAtt) {
        vb::MsgBox(u"Stampa ancora attiva, non è possibile uscire dal programma"_s);
        Cancel = 1;
        return;
    }
    if (mbStampaAvviata) {
        if (FrmVStampa *anteprima = IstanzaVStampa())
            anteprima->ScaricaEDistruggi();
    }
    // The work list is removed while the engine still exists, since its program name comes from
    // the engine; the engine and the options are released only afterwards.
    if (mbSelDaFile)
        cancellaElencoLavoro(moZorna().osProgramma);
    m_moZorna.reset();
    m_moOpzSta.reset();
    ChiusuraForm(this, true);
}

bool FrmQuibel::ControllaDataStampaOk(const QString &psDataStampa)
{
    // mbDocUnico and msPreDocUnico come from the load of a single work-list invoice.
    return controllaDataStampa(psDataStampa, mbDocUnico, msPreDocUnico);
}

bool FrmQuibel::CaricaCambi()
{
    Zorna &motore = moZorna();
    // The engine's selection with the condition Monete.Cee<>'S' restricts the rates asked for to
    // the non-EU currencies.
    return caricaCambi(motore, TabelleCambi, motore.Selezioni(u"(Monete.Cee<>'S')"_s).toText());
}
