// The print window's load: the saved settings, the option boxes, the work list and the order of
// the invoice lines.
#include "common/decodificaDati.h"
#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_print/Zorna.h"
#include "print_output/IniOpzSta.h"
#include "print_output/UtilDocFattStampe.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "startup/dbMenu.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/ListaValori.h"
#include "suite/menu/MenuClient.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "ui_common/impostaForm.h"
#include "windows/FrmQuibel.h"

#include <QComboBox>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 ContestoGuida = 31395;

// A personal parameter of the given section, as text, with predefinito passed as its default.
QString personale(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    return LeggiParPersonal(sezione, chiave, Variant(predefinito)).toText();
}

// Used both for the end of the default date range and for the print date of a work list.
QString dataLavoro()
{
    return vb::Format(Programma().gtDataLavoro, u"dd/mm/yyyy"_s);
}

/// A named value of the print options as a truth value: True or a number other than 0.
bool opzioneVera(const OpzioniStampa &opzioni, const QString &nome)
{
    const Variant valore = opzioni.ValoreOpzione(nome, 12);
    // Null values and non-numeric strings are false before toBool is reached, so only booleans and
    // numbers decide.
    if (valore.isNull() || (valore.isString() && !vb::IsNumeric(valore)))
        return false;
    return valore.toBool();
}

} // namespace

void FrmQuibel::Form_Load()
{
    HelpContextID = ContestoGuida;
    msCaption = windowTitle();
    // The caption is saved first, and the whole load runs through caricaSegnalando with it.
    caricaSegnalando(msCaption, [this] { caricaFinestra(); });
}

void FrmQuibel::caricaFinestra()
{
    const QString ivaPerCassa = LeggiValoreMenu(u"CoGe.IvaCassaAttiva"_s).toText();
    // The VAT-on-cash frame is hidden only when the menu value equals "N"; any other value, empty
    // included, shows it.
    controllo(u"FraIvaPerCassa"_s)->setVisible(!uguale(ivaPerCassa, u"N"_s));
    impostaVariante();
    msModelloTipoDoc.clear();
    ImpostaForm(this);
    mbStampaAvviata = false;

    // The options are created and given their models before anything that reads them:
    // leggiPdfEmail may run ChePdfAutom_Click, which works on these options.
    m_moOpzSta = std::make_unique<OpzioniStampa>();
    IniOpzSta(*m_moOpzSta, osKeySec(), QString(), QString(), QString(),
              personale(u"Zornature"_s, u"PdfNomeAutom"_s, QString()));
    IniOpzStaModelli(*m_moOpzSta);
    msAggDataInvioEmail = personale(u"Zornature"_s, u"AggDataInvioEmail"_s, QString());
    leggiTestoEmail();
    m_moOpzSta->ModelliLetti(true);
    MostraStampanteAttuale();
    leggiPdfUno();
    leggiPdfEmail();

    UtilGenerali &u = UtilGenerali::istanza();
    // The default date range runs from the first of January of the working year to the working
    // date; the year is padded to four digits before TestoInData reads it.
    const QString anno =
        QString::number(Programma().gtDataLavoro.date().year()).rightJustified(4, u'0');
    impostaTesto(30, vb::Format(u.TestoInData(Variant(u"01/01/"_s + anno)), u"dd/mm/yyyy"_s));
    impostaTesto(40, dataLavoro());
    impostaTesto(160, LeggiValoreMenu(u"Fat.NumCopieFatt"_s).toText());
    // The party kind starts as "C", so the account range is usable from the start.
    impostaTesto(130, u"C"_s);

    // Both flags start false; caricaDaElenco sets mbSelDaFile and leggiFatturaSingola sets
    // mbDocUnico. The rate field and its label start hidden.
    mbSelDaFile = false;
    mbDocUnico = false;
    txtCampo(220)->setVisible(false);
    controllo(u"Label1"_s, 220)->setVisible(false);
    if (!u.Vuoto(Variant(osKeyLancia)) && uguale(osParamLancia, u"SelezioneDaFile"_s))
        caricaDaElenco();

    const bool accompagnamento = uguale(osFattAcc, u"S"_s);
    // Standard times are read only for the accompanying variant; each button shows only when its
    // time is stored, so in the other variants both buttons stay hidden.
    if (accompagnamento) {
        msOraStandard[190] = personale(u"Zornature"_s, u"StOraTrasporto"_s, QString());
        msOraStandard[210] = personale(u"Zornature"_s, u"StOraRitiro"_s, QString());
    }
    controllo(u"ComOraDef"_s, 190)->setVisible(accompagnamento && !msOraStandard[190].isEmpty());
    controllo(u"ComOraDef"_s, 210)->setVisible(accompagnamento && !msOraStandard[210].isEmpty());

    // impostaLoadOk(1) comes last: Form_Unload skips its steps unless the load reached this point.
    caricaOrdineDettaglio();
    CompletaImpostaForm(this);
    impostaLoadOk(1);
}

void FrmQuibel::leggiTestoEmail()
{
    QString valore;
    LeggiValoreIni(m_moOpzSta->Sezione(), u"NumTesto"_s, u"1"_s, valore);
    miNumTesto = UtilGenerali::istanza().TestoInIntero(Variant(valore));
    // A stored number outside 1 to 5 falls back to text 1.
    if (miNumTesto > 5 || miNumTesto < 1)
        miNumTesto = 1;
    // A missing text leaves both empty, without a message.
    msEmailOggetto.clear();
    msEmailTesto.clear();
    LeggiScriviAppoggio(u"FatEmail"_s, miNumTesto, msEmailTesto, false, false, msEmailOggetto,
                        true);
    NumTestoAttuale();
}

void FrmQuibel::leggiPdfUno()
{
    // Precedence: the INI value of the options' section, then the one of "Opzioni Stampa", then
    // the personal parameter. Example: the section empty, "Opzioni Stampa" "N", personal "S" gives
    // "N", so the box stays clear; only "S" ticks it.
    QString valore = personale(u"Zornature"_s, u"PdfUno"_s, QString());
    QString ini;
    LeggiValoreIni(m_moOpzSta->Sezione(), u"PdfUno"_s, QString(), ini);
    if (ini.isEmpty())
        LeggiValoreIni(u"Opzioni Stampa"_s, u"PdfUno"_s, QString(), ini);
    if (!ini.isEmpty())
        valore = ini;
    miPdfUno = uguale(valore, u"S"_s) ? 1 : 0;
    spunta(u"ChePdfUno"_s, miPdfUno == 1);
}

void FrmQuibel::leggiPdfEmail()
{
    // Without the automatic PDF enabled in the options, both boxes are cleared whatever EmailInvia
    // says.
    if (opzioneVera(*m_moOpzSta, u"PdfAutomAbil"_s)) {
        const bool invia = opzioneVera(*m_moOpzSta, u"EmailInvia"_s);
        // Ticking runs the handler once; the load runs it once more.
        spunta(u"ChePdfAutom"_s, true);
        ChePdfAutom_Click();
        spunta(u"cheInvioEmail"_s, invia);
    } else {
        spunta(u"ChePdfAutom"_s, false);
        spunta(u"cheInvioEmail"_s, false);
    }

    const QString z = u"Zornature"_s;
    // Only the name date and the name showing have a default ("N"); the other name parts default
    // to empty.
    msPdfNomeIni = personale(z, u"PdfNomeIni"_s, QString());
    msPdfNomeData = personale(z, u"PdfNomeData"_s, u"N"_s);
    msPdfNomeFin = personale(z, u"PdfNomeFin"_s, QString());
    msPdfNomeRiep = personale(z, u"PdfNomeRiep"_s, QString());
    msPdfNomeDoc = personale(z, u"PdfNomeDoc"_s, QString());
    msPdfRiepData = personale(z, u"PdfRiepData"_s, QString());
    msPdfNomeMostra = personale(z, u"PdfNomeMostra"_s, u"N"_s);

    miEmailPredef = IndirizzoEmail(personale(z, u"EmailPredef"_s, u"2"_s));
    // miEmailSost restarts at 2 on every load; only the destination window changes it afterwards.
    miEmailSost = 2;
    const QString c = u"Clienti"_s;
    // The four address descriptions are passed to the destination window, with these defaults when
    // not stored.
    msDescEmailPri = personale(c, u"DescEmailPri"_s, u"Principale"_s);
    msDescEmailAmm = personale(c, u"DescEmailAmm"_s, u"Amministrativo"_s);
    msDescEmailComm = personale(c, u"DescEmailComm"_s, u"Commerciale"_s);
    msDescEmailSped = personale(c, u"DescEmailSped"_s, u"Spedizioni"_s);
    miEmailPec = IndirizzoEmail(personale(z, u"EmailPEC"_s, u"2"_s));
}

void FrmQuibel::caricaDaElenco()
{
    mbSelDaFile = true;
    Zorna &motore = moZorna();
    MenuClient *menu = Programma().ogMenuClient;
    // Without a menu client the engine's program name stays empty, so no print date is preset.
    motore.osProgramma =
        menu ? menu->LeggiValoreTipo(u"QuibelProgramma"_s, 12, true).toText() : QString();
    // Only these two programs preset the print date to the working date.
    if (uguale(motore.osProgramma, u"FattureAcc"_s) || uguale(motore.osProgramma, u"FattureDir"_s))
        impostaTesto(170, dataLavoro());

    // Only 0, 1 and 2 preset the print type; the choice runs OptTipoSta_Click.
    const Variant tipoStampa = LeggiValoreMenu(u"QuibelTipoStampa"_s);
    if (vb::IsNumeric(tipoStampa)) {
        const double tipo = tipoStampa.toDouble();
        // Type 0 or 1 hides the third choice so only the first two can be switched; type 2 leaves
        // only itself visible; any other number changes nothing.
        if (tipo == 0 || tipo == 1) {
            opzione(u"OptTipoSta"_s, int(tipo))->setChecked(true);
            opzione(u"OptTipoSta"_s, 0)->setVisible(true);
            opzione(u"OptTipoSta"_s, 1)->setVisible(true);
            opzione(u"OptTipoSta"_s, 2)->setVisible(false);
        } else if (tipo == 2) {
            opzione(u"OptTipoSta"_s, 2)->setChecked(true);
            opzione(u"OptTipoSta"_s, 0)->setVisible(false);
            opzione(u"OptTipoSta"_s, 1)->setVisible(false);
            opzione(u"OptTipoSta"_s, 2)->setVisible(true);
        }
    }
    motore.obSelDaFile = true;

    QWidget *pic0 = controllo(u"Pic"_s, 0);
    QWidget *pic2 = controllo(u"Pic"_s, 2);
    // The range panel goes away and the print panel moves right under the options panel: with
    // Pic(0) at y 0 and height 300, Pic(2) moves to y 300 and the inner height becomes 300 plus
    // its own height.
    controllo(u"Pic"_s, 1)->setVisible(false);
    pic2->move(pic2->x(), pic0->y() + pic0->height());
    // The window's frame stays as it is: the inner height ends with the print panel.
    resize(width(), pic2->y() + pic2->height());

    leggiFatturaSingola();
}

void FrmQuibel::leggiFatturaSingola()
{
    QString sql;
    // The engine builds the SQL of the work-list selection; exactly one record makes it a
    // single-invoice print, any other count leaves the defaults untouched.
    moZorna().PrepSql(sql);
    GestRecordset rs;
    const QString chiave = rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                                   sql, false, GestRecordset::TipoDynaset);
    if (rs.NumRecord(chiave) == 1) {
        mbDocUnico = true;
        Variant codice = rs.Valore(chiave, u"FatTest.FattDocumento"_s);
        Variant descrizione;
        // The names ask the decoding for the destination (element 0) and the model (element 1) of
        // the invoice's document type.
        Variant campi = creaLista({Variant(u"Dovestampo"_s), Variant(u"Modello"_s)});
        DecodificaCodiceDati(u"FattDocumento"_s, codice, descrizione, std::nullopt, 0, 8, QString(),
                             0, &campi);
        msPreDocUnico = rs.Valore(chiave, u"FatTest.PreDoc"_s).toText();
        const QString modello = elementoLista(campi, 1).toText();
        // The model is set even when empty; an empty one brings back the window's own models
        // instead of the destination.
        m_moOpzSta->Modello(modello);
        if (modello.isEmpty()) {
            IniOpzStaModelli(*m_moOpzSta);
        } else {
            m_moOpzSta->DoveStampo(elementoLista(campi, 0).toText());
            ControllaModelloOk(*m_moOpzSta);
        }
        MostraStampanteAttuale();
        if (spuntata(u"ChePdfAutom"_s))
            ChePdfAutom_Click();

        // The currency is kept for the exchange rates of the print.
        msMonetaDoc = rs.Valore(chiave, u"FatTest.Moneta"_s).toText();
        mostraCambioFatturaSingola(msMonetaDoc, UtilGenerali::istanza().ConvertiNumero(
                                                    rs.Valore(chiave, u"FatTest.Cambio"_s)));
    }
    // On an error the recordset object closes what it holds as it goes.
    rs.Chiudi(chiave);
}

void FrmQuibel::caricaOrdineDettaglio()
{
    // msOrdDett starts with the order by line and level; each configured pair appends its ORDER
    // BY.
    msOrdDett = QStringList{u" §dett§.RigDet, §liv§.RigLiv"_s};
    const int predefinito = UtilGenerali::istanza().TestoInIntero(
        LeggiParPersonal(u"Zornature"_s, u"OrdStampaDettDef"_s, Variant(0)));
    auto *lista = qobject_cast<QComboBox *>(controllo(u"cobOrdStaDett"_s));
    QWidget *etichetta = controllo(u"LabOrdStaDett"_s);
    lista->setVisible(false);
    etichetta->setVisible(false);
    int scelto = 0;
    // Pairs 1 to 9 are read, and a pair with an empty description or ORDER BY is skipped. With
    // default 3 the third pair's item gets "(default)" and is selected; with -3 the same item is
    // selected but the list stays hidden; with 0 the first item is selected.
    for (int i = 1; i <= 9; ++i) {
        const QString n = QString::number(i);
        QString voce = personale(u"Zornature"_s, u"OrdStampaDettDesc"_s + n, QString());
        const QString ordine = personale(u"Zornature"_s, u"OrdStampaDettBy"_s + n, QString());
        if (voce.isEmpty() || ordine.isEmpty())
            continue;
        if (i == predefinito || i == -predefinito) {
            voce += u"(default)"_s;
            scelto = lista->count();
        }
        lista->addItem(voce);
        msOrdDett.append(ordine);
        // A negative default chooses its item without showing the list.
        if (predefinito >= 0) {
            lista->setVisible(true);
            etichetta->setVisible(true);
        }
    }
    // With no configured pair the list stays hidden.
    lista->setCurrentIndex(scelto);
}
