// The destination window: refresh, print type, destination, screen and file options, the
// default-printer buttons, activation, close and the option dialogs.

#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "print_output/FrmSceltaStamForm.h"
#include "print_output/stampanti.h"
#include "print_output/stampantiSessione.h"
#include "runtime/VbError.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/UtilGenerali.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The order of each list is the order of the option buttons' Index: OptSepCampi_Click stores
// Separatori[Index], OptDelimStr_Click stores Qualificatori[Index], and MostraOpzFile maps a
// stored text back to its button by its position here.
const QString Tab = u"\t"_s;
const QString Virgolette = u"\""_s;
const QString Separatori[] = {Tab, u";"_s, u","_s, u" "_s};
const QString Qualificatori[] = {Virgolette, u"'"_s, u""_s};

UtilGenerali &util()
{
    return UtilGenerali::istanza();
}

// Emptiness is whatever UtilGenerali::Vuoto decides for the text wrapped in a Variant, which may
// differ from QString::isEmpty.
bool vuoto(const QString &testo)
{
    return util().Vuoto(Variant(testo));
}

/// The message of a default printer that belongs to another terminal session.
void messaggioAltraSessione(const QString &nome)
{
    msgCom(u"La stampante ("_s + nome + u") predefinita appartiene ad un'altra sessione\r\n"_s
               + u"Scegliere una stampante o cambiare la stampante predefinita"_s,
           u"&Ok"_s);
}

/// A file dialog's answer as the options keep it: a ".xls" name becomes ".xlsx", as the
/// spreadsheet writer writes, and a name without extension takes the one of its format's
/// filter.
QString nomeFileStampa(const QString &nome, int formato)
{
    // A name ending in ".xls" (any case) for format 2 gets an "x": "conti.XLS" becomes
    // "conti.XLSx". An empty name or one with any suffix is kept as it is. Only a bare name gets
    // the format's extension: "conti" with format 2 becomes "conti.xlsx", and with format 0 or 1
    // it becomes "conti.txt".
    if (formato == 2 && nome.endsWith(u".xls"_s, Qt::CaseInsensitive))
        return nome + u"x"_s;
    if (nome.isEmpty() || !QFileInfo(nome).suffix().isEmpty())
        return nome;
    return nome + (formato == 2 ? u".xlsx"_s : u".txt"_s);
}

/// The save dialog of a print file, from the options' start folder.
RispostaFile chiediFileStampa(const OpzioniStampa &o, const QString &filtro)
{
    // The caller checks the answer's annullata() before it uses the chosen name or filter index.
    RichiestaFile richiesta;
    richiesta.titolo = u"Nome del file di stampa"_s;
    richiesta.filtro = filtro;
    richiesta.cartellaIniziale = o.PathDefault();
    return MessageService::attivo().salvaFile(richiesta);
}

} // namespace

// Every handler reaches the options through here, so a window shown without ogOpzSta raises
// ErrOggettoNonImpostato with the window's object name; Form_Unload recognises that error number.
OpzioniStampa &FrmSceltaStamForm::opzioni() const
{
    if (ogOpzSta == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, objectName());
    return *ogOpzSta;
}

// A group named here other than the four below only gets its button checked, with no handler run.
// For the four groups, the handler is called directly after setChecked, so selecting from code
// writes the options just as a user click does.
void FrmSceltaStamForm::selezionaOpzione(const QString &nome, int Index)
{
    if (Index < 0) {
        // No member of the group selected: exclusivity would keep one checked.
        for (QWidget *w : m_controlli.value(nome)) {
            auto *r = qobject_cast<QRadioButton *>(w);
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        return;
    }
    QRadioButton *r = opzione(nome, Index);
    r->setChecked(true);
    if (nome == u"OptTipoStampa"_s)
        OptTipoStampa_Click(Index);
    else if (nome == u"OptStampaSu"_s)
        OptStampaSu_Click(Index);
    else if (nome == u"OptSepCampi"_s)
        OptSepCampi_Click(Index);
    else if (nome == u"OptDelimStr"_s)
        OptDelimStr_Click(Index);
}

// Only two check boxes come through here: any box not named CheForzaVert is handled as
// CheNumNoForm.
void FrmSceltaStamForm::impostaCheck(QCheckBox *casella, bool valore)
{
    casella->setChecked(valore);
    if (casella->objectName() == u"CheForzaVert"_s)
        CheForzaVert_Click();
    else
        CheNumNoForm_Click();
}

// m_riempimento is -1 while the controls are filled, so OptTipoStampa_Click only shows the frame
// instead of resetting the model and destination the caller loaded.
bool FrmSceltaStamForm::VisDecodOk()
{
    m_riempimento = -1;
    if (Programma().StaAtt == 1) {
        vb::MsgBox(u"C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa"_s,
                   vb::vbCritical);
        return false;
    }
    OpzioniStampa &o = opzioni();
    if (o.DoveStampo().isEmpty())
        o.DoveStampo(u"L"_s);
    // Any DoveStampo other than "L" selects the fixed-pitch type (1); an empty one has just been
    // made "L", so it selects type 0.
    const int tipo = o.DoveStampo() != u"L"_s ? 1 : 0;
    // Only the loaded type remembers the loaded model; the other type starts with no model to give
    // back.
    m_modelloTipo = {};
    m_modelloTipo.at(tipo) = {o.Modello(), o.DesModello()};
    selezionaOpzione(u"OptTipoStampa"_s, tipo);
    MostraFrameOpzioni(tipo);
    ImpostaCboCassetti();
    VisStaAttuale();
    // Destinations 0 to 3 that the options report as blocked are disabled; none are re-enabled
    // here.
    for (int i = 0; i <= 3; ++i) {
        bool bloccata = false;
        o.DestinazioneBloccata(i, bloccata);
        if (bloccata)
            controllo(u"OptStampaSu"_s, i)->setEnabled(false);
    }
    // Only destinations 0 to 2 are reselected, and doing so runs OptStampaSu_Click, which writes
    // StaVid back and sets the frames. A StaVid of 3 or out of range leaves the buttons as
    // OptTipoStampa_Click left them.
    if (o.StaVid() != 3 && o.StaVid() >= 0 && o.StaVid() <= 2)
        selezionaOpzione(u"OptStampaSu"_s, o.StaVid());
    // ForzaVert is re-written by CheForzaVert_Click through impostaCheck: a stored 1 becomes -1,
    // and 0 stays 0.
    impostaCheck(qobject_cast<QCheckBox *>(controllo(u"CheForzaVert"_s)), o.ForzaVert() != 0);
    MostraOpzVideo();
    MostraOpzFile();
    MostraFileFisso();
    m_riempimento = 0;
    return true;
}

// Every FraOpzTip frame is disabled first, so only the chosen type's frame is enabled and raised
// on top. An Index of -1 enables none but still enables ComParIniPE, which works only for the
// proportional type (Index 0).
void FrmSceltaStamForm::MostraFrameOpzioni(int Index)
{
    for (QWidget *fra : m_controlli.value(u"FraOpzTip"_s))
        fra->setEnabled(false);
    controllo(u"ComParIniPE"_s)->setEnabled(Index <= 0);
    if (QWidget *fra = controllo(u"FraOpzTip"_s, Index)) {
        fra->setEnabled(true);
        fra->raise();
    }
}

// The model is cleared before ripristinaModello runs, so a type chosen with no model remembered
// ends with an empty model, and Form_Unload then warns. Selecting destination 0 or 3 runs
// OptStampaSu_Click, which writes StaVid again and, for 3, sets FisStampante to true.
void FrmSceltaStamForm::OptTipoStampa_Click(int Index)
{
    MostraFrameOpzioni(Index);
    if (m_riempimento != 0)
        return;
    OpzioniStampa &o = opzioni();
    o.DesModello(QString());
    o.Modello(QString());
    if (Index == 0) {
        o.DoveStampo(u"L"_s);
        o.StaVid(0);
        selezionaOpzione(u"OptStampaSu"_s, 0);
    } else {
        o.DoveStampo(u"M"_s);
        o.StaVid(3);
        selezionaOpzione(u"OptStampaSu"_s, 3);
    }
    ripristinaModello(Index);
    VisStaAttuale();
}

// Only destinations 1 to 3 have an option frame to enable; the printer (0) has none, and only the
// printer keeps ComParIniPE enabled.
void FrmSceltaStamForm::OptStampaSu_Click(int Index)
{
    for (QWidget *fra : m_controlli.value(u"FraOpz"_s))
        fra->setEnabled(false);
    if (Index > 0) {
        if (QWidget *fra = controllo(u"FraOpz"_s, Index))
            fra->setEnabled(true);
        controllo(u"ComParIniPE"_s)->setEnabled(false);
    } else {
        controllo(u"ComParIniPE"_s)->setEnabled(true);
    }
    OpzioniStampa &o = opzioni();
    switch (Index) {
    case 0:
        o.StaVid(0);
        break;
    case 1:
        o.SceltaVideo(true);
        o.StaVid(1);
        break;
    case 2:
        o.StaVid(2);
        // ComUsaDef(3), which routes fixed-pitch output to the default printer, is shown only for
        // destination 3. Destination 2 clears FisStampante, and destination 3 sets it.
        controllo(u"ComUsaDef"_s, 3)->setVisible(false);
        o.FisStampante(false);
        break;
    case 3:
        o.StaVid(3);
        controllo(u"ComUsaDef"_s, 3)->setVisible(true);
        o.FisStampante(true);
        break;
    default:
        break;
    }
    VisStaAttuale();
}

// An Index outside 0 to 3 writes no separator but still refreshes the current-destination label; a
// cleared group never gets here, because selezionaOpzione returns early for -1.
void FrmSceltaStamForm::OptSepCampi_Click(int Index)
{
    if (Index >= 0 && Index < 4)
        opzioni().SepCampi(Separatori[Index]);
    VisStaAttuale();
}

void FrmSceltaStamForm::OptDelimStr_Click(int Index)
{
    if (Index >= 0 && Index < 3)
        opzioni().DelimStr(Qualificatori[Index]);
    VisStaAttuale();
}

// A checked box is stored as -1 and an unchecked one as 0, not as 1 and 0.
void FrmSceltaStamForm::CheForzaVert_Click()
{
    opzioni().ForzaVert(qobject_cast<QCheckBox *>(controllo(u"CheForzaVert"_s))->isChecked() ? -1
                                                                                             : 0);
    VisStaAttuale();
}

void FrmSceltaStamForm::CheNumNoForm_Click()
{
    opzioni().NumNoForm(qobject_cast<QCheckBox *>(controllo(u"CheNumNoForm"_s))->isChecked());
}

void FrmSceltaStamForm::MostraOpzVideo()
{
    const OpzioniStampa &o = opzioni();
    // The factor is shown as a percentage through UtilGenerali::Arrotonda: for example, a Fatt of
    // 0.8 shows 80.
    qobject_cast<QLabel *>(controllo(u"labFatt"_s))
        ->setText(util().Arrotonda(Variant(o.Fatt() * 100), u"A"_s, 1).toString());
    qobject_cast<QLabel *>(controllo(u"LabMemVid"_s))->setText(o.MemVid() == 1 ? u"Si"_s : u"No"_s);
}

// Formats 0 and 2 (the two non-text formats chosen in ComOpz_Click) disable Fra(1), Fra(2) and
// CheNumNoForm; only format 1 (plain text) lets the separators be changed. PreparaOpzioniFile runs
// before SepCampi and DelimStr are read, so the buttons show what it leaves in the options.
void FrmSceltaStamForm::MostraOpzFile()
{
    OpzioniStampa &o = opzioni();
    qobject_cast<QLabel *>(controllo(u"LabFileName"_s))->setText(o.FileName());
    qobject_cast<QLabel *>(controllo(u"LabFileForm"_s))
        ->setText(OpzioniStampa::DescFormatoFile(o.FileForm()));
    const bool fisse = o.FileForm() == 0 || o.FileForm() == 2;
    if (fisse)
        o.PreparaOpzioniFile();
    for (const auto &nome : {std::pair{u"Fra"_s, 2}, {u"Fra"_s, 1}, {u"CheNumNoForm"_s, -1}})
        controllo(nome.first, nome.second)->setEnabled(!fisse);
    const auto indice = [](const QString *valori, int n, const QString &valore) {
        for (int i = 0; i < n; ++i) {
            if (valori[i] == valore)
                return i;
        }
        return -1;
    };
    // A separator or qualifier text not in the lists gives -1, which clears the whole group
    // without writing the options.
    selezionaOpzione(u"OptSepCampi"_s, indice(Separatori, 4, o.SepCampi()));
    selezionaOpzione(u"OptDelimStr"_s, indice(Qualificatori, 3, o.DelimStr()));
    impostaCheck(qobject_cast<QCheckBox *>(controllo(u"CheNumNoForm"_s)), o.NumNoForm());
}

void FrmSceltaStamForm::MostraFileFisso()
{
    qobject_cast<QLabel *>(controllo(u"LabFileStampaFis"_s))->setText(opzioni().FisFileName());
}

// Index 0 takes the system default printer. If it cannot be read, or its device is empty, the
// printer may belong to another terminal session, which only shows a message. With
// StampanteFissata 1, the printer is instead checked against the printer list for the print's
// section, and none is chosen here. Otherwise, as when the device was read, ScegliStampante(true)
// makes the choice, unless the device belongs to another session.
void FrmSceltaStamForm::ComUsaDef_Click(int Index)
{
    if (Index == 0) {
        QString device, nonInstallata, porta;
        bool errore = false;
        // Errors are ignored while the default printer is read and tested.
        try {
            UsaStampanteDefault(device, nonInstallata, porta);
        } catch (const VbError &) {
            errore = true;
        }
        const qint32 sessione = Programma().SessioneTerminale;
        if (errore || vuoto(device)) {
            if (StampanteAltraSessione(nonInstallata, sessione)) {
                messaggioAltraSessione(nonInstallata);
                return;
            }
            if (Programma().StampanteFissata == 1) {
                ControllaStampanteInLista(u"NomeStampante"_s, nonInstallata, opzioni().Sezione());
                return;
            }
        } else if (StampanteAltraSessione(device, sessione)) {
            messaggioAltraSessione(device);
            return;
        }
        ScegliStampante(true);
    } else if (Index == 3) {
        // Index 3 sends fixed-pitch output to the default printer: it needs both a device name and
        // an installed-printer entry, and it sets FisStampante so the name is treated as a printer
        // queue.
        QString device, nonInstallata, porta;
        const std::optional<StampanteInstallata> stampante =
            LeggiStampanteDefault(device, nonInstallata, porta);
        if (device.isEmpty() || !stampante) {
            // The saved fixed-pitch target of the print stays as it is: only the message.
            msgCom(u"Nella lista delle stampanti non è disponibile la stampante predefinita\r\n"_s
                   u"Uscire dal programma e rientrare per avere impostato la stampante "
                   u"predefinita"_s,
                   u"&Ok"_s);
            return;
        }
        OpzioniStampa &o = opzioni();
        // The raw text goes to the default printer's queue, by its name (not its device
        // address).
        o.FisFileName(stampante->DeviceName);
        MostraFileFisso();
        o.FisStampante(true);
        VisStaAttuale();
    }
}

void FrmSceltaStamForm::Fra_DblClick(int Index)
{
    // Only frame 0 turns ModoSpeciale on, and nothing in this window turns it off.
    if (Index == 0)
        opzioni().ModoSpeciale(true);
}

void FrmSceltaStamForm::CobQualeEmail_Click()
{
    // The combo box is 0-based and the stored value is 1-based: a current index of 2 gives 3, and
    // no current item (-1) gives 0.
    miQualeEmail =
        qint16(qobject_cast<QComboBox *>(controllo(u"CobQualeEmail"_s))->currentIndex() + 1);
}

void FrmSceltaStamForm::cobEmailTuttiSost_Click()
{
    miEmailTuttiSost =
        qint16(qobject_cast<QComboBox *>(controllo(u"cobEmailTuttiSost"_s))->currentIndex() + 1);
}

void FrmSceltaStamForm::Form_Activate()
{
    // Lab(1005) and the listed panel rows are hidden on each activation. controllo may return
    // nullptr for these, so each is checked, and Lab(1005) is shown again only with the e-mail
    // choice.
    controllo(u"Lab"_s, 1005)->setVisible(false);
    const struct
    {
        const char16_t *nome;
        int indice;
    } righeNascoste[] = {{u"ChePdfEmailSalva", 3},
                         {u"txt", 1003},
                         {u"ChePdfEmailSalva", 5},
                         {u"CboEmailToNum", -1},
                         {u"txt", 1005},
                         {u"txt", 1505},
                         {u"txt", 1515}};
    for (const auto &r : righeNascoste) {
        if (QWidget *w = controllo(QString::fromUtf16(r.nome), r.indice))
            w->setVisible(false);
    }
    auto *quale = qobject_cast<QComboBox *>(controllo(u"CobQualeEmail"_s));
    auto *tutti = qobject_cast<QComboBox *>(controllo(u"cobEmailTuttiSost"_s));
    // The e-mail choice appears only when the caller set oiQualeEmail to 0 or more: 1 selects the
    // first address, and 0 selects none. Each non-empty description from 1 to 4 replaces the text
    // of its item.
    if (oiQualeEmail >= 0) {
        quale->setVisible(true);
        quale->setCurrentIndex(oiQualeEmail - 1);
        tutti->setVisible(true);
        tutti->setCurrentIndex(oiEmailTuttiSost - 1);
        controllo(u"Lab"_s, 1005)->setVisible(true);
        for (int i = 1; i <= 4; ++i) {
            if (!vuoto(osDescEmail(i)))
                quale->setItemText(i - 1, osDescEmail(i));
        }
    } else {
        quale->setVisible(false);
        tutti->setVisible(false);
    }
    // The working copies are reset from the caller's values on each activation, so picks from an
    // earlier showing do not carry over.
    miQualeEmail = oiQualeEmail;
    miEmailTuttiSost = oiEmailTuttiSost;
}

// Setting Cancel to 1 keeps the window open for a missing type, or for a missing file name on file
// output (FileName for destination 2, FisFileName for destination 3). A missing model only warns,
// and the window still closes.
void FrmSceltaStamForm::Form_Unload(qint16 &Cancel)
{
    try {
        const OpzioniStampa &o = opzioni();
        if (o.DoveStampo() != u"L"_s && o.DoveStampo() != u"M"_s) {
            vb::MsgBox(u"Selezionare il tipo di stampa"_s, vb::vbOKOnly);
            Cancel = 1;
        } else if ((o.StaVid() == 2 && o.FileName().isEmpty())
                   || (o.StaVid() == 3 && o.FisFileName().isEmpty())) {
            vb::MsgBox(u"In caso di stampa su file è obbligatorio specificare il nome file."_s,
                       vb::vbOKOnly);
            Cancel = 1;
        } else if (o.Modello().isEmpty()) {
            vb::MsgBox(u"Attenzione occorre selezionare un modello"_s, vb::vbOKOnly);
        }
    } catch (const VbError &e) {
        // Without print options the window closes silently; any other error is shown.
        if (e.number() != vb::ErrOggettoNonImpostato)
            MsgErrfrm(e);
    }
}

bool FrmSceltaStamForm::EsisteExcel()
{
    return true;
}

// Button 0 only turns off SceltaVideo.
void FrmSceltaStamForm::ComOpz_Click(int Index)
{
    OpzioniStampa &o = opzioni();
    switch (Index) {
    case 0:
        o.SceltaVideo(false);
        break;
    case 1: {
        // The options keep the preview factor unscaled: the screen factor is applied where the
        // preview uses it, so the dialog shows and gives back the factor itself.
        if (o.Fatt() == 0)
            o.Fatt(1);
        int percento = int(o.Fatt() * 100);
        int memVid = o.MemVid();
        MostraGrandezzaVideo(percento, memVid);
        o.Fatt(percento / 100.0);
        o.MemVid(memVid);
        o.SceltaVideo(true);
        MostraOpzVideo();
        break;
    }
    case 2: {
        o.SceltaVideo(false);
        const RispostaFile risposta = chiediFileStampa(
            o, EsisteExcel() ? u"Formato Excel|*.xlsx|Compatibile Excel|*.txt|Testo|*.txt"_s
                             : u"Compatibile Excel|*.txt|Testo|*.txt"_s);
        // A cancelled dialog keeps the file and its format as they were.
        if (risposta.annullata())
            break;
        // The filter index is 1-based. With the three filters, 1 gives format 2 (.xlsx), 2 gives 0
        // (Excel-compatible text) and 3 gives 1 (plain text); the name is then normalised for that
        // format by nomeFileStampa.
        const int filtro = risposta.indiceFiltro;
        if (EsisteExcel())
            o.FileForm(filtro == 1 ? 2 : filtro == 2 ? 0 : 1);
        else
            o.FileForm(filtro == 1 ? 0 : 1);
        o.FileName(nomeFileStampa(risposta.primo(), o.FileForm()));
        MostraOpzFile();
        break;
    }
    case 3: {
        o.SceltaVideo(false);
        const RispostaFile risposta = chiediFileStampa(o, u"Testo|*.txt"_s);
        if (risposta.annullata())
            break;
        // The fixed-pitch file name is kept exactly as chosen, with no extension added.
        o.FisFileName(risposta.primo());
        // A file named here is written as a file: it is no printer's queue any more.
        o.FisStampante(false);
        MostraFileFisso();
        VisStaAttuale();
        break;
    }
    default:
        break;
    }
}
