// The e-invoice window's load (settings, hub states, defaults, the work-list launch), its
// close and its small public operations.
#include "common/statiHub.h"
#include "common/valoriIni.h"
#include "core/MenuProgramma.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/MessageService.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/impostaForm.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/segnalaErroreMenu.h"
#include "ui_common/twips.h"
#include "windows/frmScaFat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The help context reported by the window, assigned to HelpContextID at load.
constexpr qint32 ContestoGuida = 31398;

// Reads a personal parameter of the given section and key as text, passing predefinito as the
// default value.
QString personale(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    return LeggiParPersonal(sezione, chiave, Variant(predefinito)).toText();
}

// The program's working date formatted with a VB-style pattern, such as dd/mm/yyyy for boxes or
// yyyy-mm-dd for the log name.
QString dataLavoro(const QString &formato)
{
    return vb::Format(Programma().gtDataLavoro, formato);
}

// The widget must be a QCheckBox, since the cast result is used without a check.
void spunta(QWidget *casella, bool valore)
{
    qobject_cast<QCheckBox *>(casella)->setChecked(valore);
}

} // namespace

// The initial title is kept in msCaptionIniz before the load runs, and mbMsgXml starts off so the
// title has no trailing underscore (Form_KeyUp adds and removes it).
void frmScaFat::Form_Load()
{
    HelpContextID = ContestoGuida;
    mbMsgXml = false;
    msCaptionIniz = windowTitle();
    caricaSegnalando(msCaptionIniz, [this] { caricaFinestra(); });
}

// Without both hub credentials from the menu the load stops in mancanoCredenziali; otherwise
// options and defaults are set, and only the last step marks the load as completed with 1.
void frmScaFat::caricaFinestra()
{
    UtilGenerali &u = UtilGenerali::istanza();
    if (u.Vuoto(LeggiValoreMenu(u"FEHubLogin"_s)) || u.Vuoto(LeggiValoreMenu(u"FEHubPwd"_s))) {
        mancanoCredenziali();
        return;
    }
    // A working date before 1 January 2017 selects version option 0, a later one option 1;
    // ComEstrai_Click turns option 0 into version 1 and anything else into 2.
    const bool prima2017 = Programma().gtDataLavoro < vb::DateSerial(2017, 1, 1);
    opzione(u"OptVers"_s, prima2017 ? 0 : 1)->setChecked(true);
    leggiOpzioniHub();
    impostaVariante();
    impostaFileLog();
    ImpostaForm(this);
    leggiOpzioniZornature();
    msFatElLink = personale(u"XML"_s, u"FatElLink"_s, QString());
    spunta(controllo(u"CheAllegPdf"_s), uguale(personale(u"XML"_s, u"AllegPdf"_s, u"N"_s), u"S"_s));

    // Box 30 gets 1 January of the working year (a working date in June gives 01/01 of that same
    // year), and box 40 gets the working date itself.
    const QDate oggi = Programma().gtDataLavoro.date();
    impostaTesto(30, vb::Format(vb::DateSerial(oggi.year(), 1, 1), u"dd/mm/yyyy"_s));
    impostaTesto(40, dataLavoro(u"dd/mm/yyyy"_s));
    // Box 130 starts at C, the same code optTipoFattura_Click writes for option 0.
    impostaTesto(160, u"1"_s);
    impostaTesto(130, u"C"_s);
    mbSelDaFile = false;
    mbFatturaSingola = false;
    // Box 220 and its label start hidden.
    txtCampo(220)->setVisible(false);
    controllo(u"Label1"_s, 220)->setVisible(false);
    // The log box is ticked when LogExtrXml is S (default S), in either case; it is never cleared
    // here.
    if (personale(u"XML"_s, u"LogEstrXml"_s, u"S"_s).toUpper() == u"S"_s)
        spunta(controllo(u"CheFaiLog"_s), true);

    // Only a launch that has a key and the SelezioneDaFile parameter switches to work-list mode.
    if (!osKeyLancia.isEmpty() && uguale(osParamLancia, u"SelezioneDaFile"_s))
        caricaDaElenco();

    // With osFattAcc S, the default times of boxes 190 and 210 come from the Zornature section.
    if (uguale(osFattAcc, u"S"_s)) {
        msOraDef[190] = personale(u"Zornature"_s, u"StOraTrasporto"_s, QString());
        msOraDef[210] = personale(u"Zornature"_s, u"StOraRitiro"_s, QString());
    }
    // Entry 0 is the sort clause ComEstrai_Click falls back on when the combo index is out of
    // range; the combo itself stays hidden at index 0.
    msOrdStaDettBy[0] = u" §dett§.RigDet, §liv§.RigLiv"_s;
    auto *ordine = qobject_cast<QComboBox *>(controllo(u"cobOrdStaDett"_s));
    ordine->setVisible(false);
    controllo(u"LabOrdStaDett"_s)->setVisible(false);
    ordine->setCurrentIndex(0);

    CompletaImpostaForm(this);
    impostaLoadOk(1);
}

// When a menu client exists, every client is told that credentials are missing. The connection
// form is then closed, gbSenzaRitorno is set and the load is marked -1, which also makes
// Form_Unload skip its checks.
void frmScaFat::mancanoCredenziali()
{
    try {
        Variant testo(u"Mancano le credenziali di accesso all'HUB Bramwelts"_s);
        if (MenuClient *menu = Programma().ogMenuClient)
            menu->InviaComando(u"MsgBox"_s, u"Tutti"_s, testo);
    } catch (const VbError &) {
        // From here on errors are ignored: the program closes in any case.
    }
    ChiudiFormConnessione();
    Programma().gbSenzaRitorno = true;
    impostaLoadOk(-1);
}

void frmScaFat::leggiOpzioniHub()
{
    UtilGenerali &u = UtilGenerali::istanza();
    // The pause in milliseconds before the hub request, default 2000, later passed to
    // attendiPausaHub.
    mlPausaHub = u.TestoInLong(Variant(personale(u"FatEl"_s, u"HubPausaInvio"_s, u"2000"_s)));

    auto *stati = qobject_cast<QComboBox *>(controllo(u"cobFEHubStatoIniz"_s));
    stati->clear();
    CaricaStatiFE();
    const TabellaStatiHubFE &tabella = Programma().StatiHubFE;
    const QString iniziale = personale(u"FatEl"_s, u"HubStatoIniz"_s, u"DV"_s);
    int scelto = 0;
    for (qsizetype i = 1; i <= tabella.UBound(); ++i) {
        if (!uguale(tabella.Fase[i], u"I"_s) || !uguale(tabella.Direzione[i], u"A"_s))
            continue;
        // The count before addItem is the index of the item about to be added: if two rows were
        // already listed, the match gets index 2.
        if (tabella.Codice[i] == iniziale)
            scelto = stati->count();
        stati->addItem(tabella.Codice[i] + u" - "_s + tabella.Descrizione[i]);
    }
    stati->setCurrentIndex(scelto);

    // TipoCaricHub D selects option 1 (deferred); any other value, default I, selects option 0,
    // which ComEstrai_Click reads as loading at once.
    const bool differito = uguale(personale(u"FatEl"_s, u"TipoCaricHub"_s, u"I"_s), u"D"_s);
    opzione(u"OptCarHub"_s, differito ? 1 : 0)->setChecked(true);
    // The already-transferred rule, default X; AbilGiaTrasf leaves the option untouched for a
    // letter it does not know, such as X.
    msOperGiaTrasf = personale(u"FatEl"_s, u"OperGiaTrasf"_s, u"X"_s);
    AbilGiaTrasf();
    // The no-send box is ticked when NoInviateHub is S, default S.
    spunta(controllo(u"CheNoInvio"_s),
           personale(u"FatEl"_s, u"NoInviateHub"_s, u"S"_s).toUpper() == u"S"_s);
}

// The log path in box 320 is built from the DirFe folder, or DirCarica when DirFe is empty,
// combined with the database drive and the company folder, then LogXml_ plus the working date as
// yyyy-mm-dd and .txt.
void frmScaFat::impostaFileLog()
{
    QString drive, cartella;
    LeggiValoreIni(u"Base"_s, u"DriveDb"_s, QString(), drive);
    LeggiValoreIni(u"Base"_s, u"DirFe"_s, QString(), cartella);
    if (cartella.isEmpty())
        LeggiValoreIni(u"Base"_s, u"DirCarica"_s, QString(), cartella);
    // A folder with a drive letter or a network name stands alone; another one belongs to the
    // drive of the databases. Either way it is mapped to a local path here.
    cartella = UtilGenerali::istanza().ComponiPercorso(QString(), drive, cartella);
    cartella = DirectoryPerAzienda(cartella, u"DirFe"_s);
    // A slash is added only when neither separator ends the folder, so the file name never runs
    // into the last folder name.
    if (!cartella.endsWith(u'\\') && !cartella.endsWith(u'/'))
        cartella += u'/';
    impostaTesto(320, cartella + u"LogXml_"_s + dataLavoro(u"yyyy-mm-dd"_s) + u".txt"_s);
}

// The PDF naming parts and the PEC address choice are read from the Zornature section here and
// copied to the engine by ComEstrai_Click.
void frmScaFat::leggiOpzioniZornature()
{
    const QString z = u"Zornature"_s;
    msPdfNomeIni = personale(z, u"FatElNomeIni"_s, QString());
    msPdfNomeData = personale(z, u"FatElNomeData"_s, u"N"_s);
    msPdfNomeFin = personale(z, u"FatElNomeFin"_s, QString());
    msPdfNomeDoc = personale(z, u"FatElNomeDoc"_s, QString());
    msPdfNomeMostra = personale(z, u"FatElNomeMostra"_s, u"N"_s);

    // EmailPEC (default 2) is mapped by IndirizzoEmail into miQualeEmailPec.
    miQualeEmailPec = IndirizzoEmail(personale(z, u"EmailPEC"_s, u"2"_s));
    // The overwrite box is ticked when FatElSovra is S, default S.
    spunta(controllo(u"CheSovrascrive"_s), uguale(personale(z, u"FatElSovra"_s, u"S"_s), u"S"_s));
}

// Work-list mode sets mbSelDaFile and reads the calling program from the menu (empty without a
// menu client). It then narrows the print types, hides panel 1 and unticks no-send, moves the
// buttons under panel 0 and shrinks the window, then checks for a single invoice.
void frmScaFat::caricaDaElenco()
{
    mbSelDaFile = true;
    // The frame height is taken before the resize, so that the new height keeps it.
    const int bordo = frameGeometry().height() - height();
    ScaFat &motore = mgScaFat();
    motore.osProgramma =
        Programma().ogMenuClient
            ? Programma().ogMenuClient->LeggiValoreTipo(u"QuibelProgramma"_s, 12, true).toText()
            : QString();
    // For FattureDir and FattureAcc, box 170, the print date read by ComEstrai_Click, gets the
    // working date.
    if (uguale(motore.osProgramma, u"FattureDir"_s) || uguale(motore.osProgramma, u"FattureAcc"_s))
        impostaTesto(170, dataLavoro(u"dd/mm/yyyy"_s));

    const qint16 tipoStampa =
        UtilGenerali::istanza().TestoInIntero(LeggiValoreMenu(u"QuibelTipoStampa"_s));
    // Types 0 and 1 check option 1 and hide option 2; type 2 checks option 2 and hides options 0
    // and 1; any other value leaves the options as they were.
    if (tipoStampa == 0 || tipoStampa == 1) {
        opzione(u"OptTipoSta"_s, 1)->setChecked(true);
        opzione(u"OptTipoSta"_s, 1)->setVisible(true);
        opzione(u"OptTipoSta"_s, 2)->setVisible(false);
    } else if (tipoStampa == 2) {
        opzione(u"OptTipoSta"_s, 2)->setChecked(true);
        opzione(u"OptTipoSta"_s, 2)->setVisible(true);
        opzione(u"OptTipoSta"_s, 0)->setVisible(false);
        opzione(u"OptTipoSta"_s, 1)->setVisible(false);
    }

    AbilGiaTrasf();
    motore.obSelDaFile = true;
    controllo(u"Pic"_s, 1)->setVisible(false);
    spunta(controllo(u"CheNoInvio"_s), false);
    const QWidget *pic0 = controllo(u"Pic"_s, 0);
    QWidget *estrai = controllo(u"ComEstrai"_s);
    QWidget *esci = controllo(u"ComEsci"_s);
    // The buttons go 60 twips below the bottom of panel 0, and the window ends at their bottom
    // edge plus the frame.
    const int top = pic0->y() + pic0->height() + twipsToPixelsY(60);
    estrai->move(estrai->x(), top);
    esci->move(esci->x(), top);
    resize(width(), estrai->y() + estrai->height() + bordo);

    leggiFatturaSingola();
}

// The window switches to single-invoice mode only when the engine's selection query returns
// exactly one record. It then shows box 310 and the browse button, takes the attachments from
// FeAllegati, and keeps the prefix, currency and rate for the later date and exchange checks.
void frmScaFat::leggiFatturaSingola()
{
    ScaFat &motore = mgScaFat();
    QString sql;
    motore.PrepSql(sql);
    GestRecordset rs;
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoDynaset);
    const bool una = !rs.Vuoto(chiave) && rs.NumRecord(chiave) == 1;
    if (una) {
        controllo(u"Label1"_s, 310)->setVisible(true);
        txtCampo(310)->setVisible(true);
        impostaAllegati(rs.Valore(chiave, u"FatTestFE.FeAllegati"_s).toText());
        controllo(u"comSfoglia"_s)->setVisible(true);
        mbFatturaSingola = true;

        msPreDoc = rs.Valore(chiave, u"FatTest.PreDoc"_s).toText();
        msMonetaFattura = rs.Valore(chiave, u"FatTest.Moneta"_s).toText();
        mostraCambioFatturaSingola(msMonetaFattura, UtilGenerali::istanza().ConvertiNumero(
                                                        rs.Valore(chiave, u"FatTest.Cambio"_s)));
    }
    // The recordset is closed whether or not one record was found.
    rs.Chiudi(chiave);
}

void frmScaFat::Form_Unload(qint16 &Cancel)
{
    // A window whose load did not complete closes without any check.
    if (oiLoadOk() != 1)
        return;
    if (mgScaFat().obStaAtt) {
        vb::MsgBox(u"Stampa ancora attiva, non è possibile uscire dal programma"_s);
        Cancel = 1;
        return;
    }
    if (Programma().giAttesaHub >= 1) {
        // Only "&Ok" leaves; "&Annulla", or no button pressed, keeps the window.
        const int risposta =
            msgCom(u"In attesa di risposta dell'invio: confermare uscita"_s, u"&Ok"_s,
                   u"&Annulla"_s, std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 2);
        if (risposta != 1) {
            Cancel = 1;
            return;
        }
    }
    // A work-list launch deletes its list before the engine is released and the window closed.
    if (mbSelDaFile)
        cancellaElencoLavoro(mgScaFat().osProgramma);
    m_mgScaFat.reset();
    ChiusuraForm(this, true);
}

void frmScaFat::MenuFrm()
{
    AttivaMenu();
}

// Registers the window with the menu as a hand-over target under its secondary key.
void frmScaFat::PassaA()
{
    // A window still loading (its settings are read from the menu, whose commands are served
    // meanwhile) is not yet a hand-over target.
    if (oiLoadOk() != 1)
        return;
    MenuProgramma().RegistraPassaA(u"Fattura Elettronica"_s, u"frmScaFat"_s, osKeySec());
}
