/*
 * Builds the invoice-print window on the FinestraSelezioneFatture base and handles its option
 * clicks. The constructor lays out three panels (options, selection ranges, print commands), fixes
 * the tab order and connects the handlers. Controls are made through the base helpers and later
 * looked up by name and index. The print options and the Zorna object are created only on first
 * use. The check-box handlers write the email and automatic-PDF settings into the print options
 * and refresh the printer shown.
 */
#include "windows/FrmQuibel.h"

#include "core/MenuProgramma.h"
#include "core/StatoProgramma.h"
#include "invoice_print/Zorna.h"
#include "print_output/ContestoStampanti.h"
#include "print_output/ValoreParStampa.h"
#include "print_output/stampanti.h"
#include "runtime/VbError.h"
#include "suite/menu/MenuClient.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/lavoro/Stampante.h"
#include "suite/util/confronti.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/impostaForm.h"
#include "ui_common/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The window's client area, twips.
constexpr double LarghezzaForm = 11670;
constexpr double AltezzaForm = 8850;

} // namespace

FrmQuibel::FrmQuibel(const QString &nome, QWidget *parent)
    : FinestraSelezioneFatture(nome, parent)
{
    setWindowTitle(u"Stampa Fatture"_s);
    creaControlli();
}

FrmQuibel::~FrmQuibel() = default;

// Created on the first call and reused on later ones, so it exists only once a handler or the
// printer label asks for it.
OpzioniStampa &FrmQuibel::moOpzSta()
{
    if (!m_moOpzSta)
        m_moOpzSta = std::make_unique<OpzioniStampa>();
    return *m_moOpzSta;
}

Zorna &FrmQuibel::moZorna()
{
    if (!m_moZorna)
        m_moZorna = std::make_unique<Zorna>();
    return *m_moZorna;
}

void FrmQuibel::creaControlli()
{
    // Three panel rectangles in twips (left, top, width, height), which the next lines fetch as
    // Pic 0, 1 and 2 in that order.
    creaPannelli({{60, 60, 11415, 2160}, {60, 2280, 11415, 4035}, {120, 6375, 10635, 2415}});
    creaPannelloOpzioni(controllo(u"Pic"_s, 0));
    creaPannelloIntervalli(controllo(u"Pic"_s, 1));
    creaPannelloStampa(controllo(u"Pic"_s, 2));
    // Runs after all three panels, because the tab order looks up controls from every one of them.
    impostaOrdineTab();
    collegaComandi();
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));
}

void FrmQuibel::creaPannelloOpzioni(QWidget *pic)
{
    creaLabel1(pic, 1, u"Data del documento / data effettuazione operazione :"_s, 60, 60, 2010, 435)
        ->setWordWrap(true);
    creaTxt(pic, 170, 2160, 120, 1215);

    // Wider than designed, up to the boxes at its right, so that the three captions fit.
    QGroupBox *fra = creaGruppo(pic, u"FraStatoDoc"_s, u"Tipo di stampa:"_s, 3420, 0, 3165, 735);
    creaOpzioni(fra, u"OptTipoSta"_s,
                {{u"Prestampa", 120, 300}, {u"Stampa", 1200, 300}, {u"Ristampa", 2070, 300}}, 900);
    fra = creaGruppo(pic, u"FraOrdine"_s, u"Ordinamento:"_s, 120, 780, 6195, 615);
    creaOpzioni(
        fra, u"OptOrdine"_s,
        {{u"N.ro Riferim.", 180, 240}, {u"Cliente", 2220, 240}, {u"Rag.Soc.Cliente", 4020, 240}},
        1815);
    // The third ordering option, "Rag.Soc.Cliente", is hidden, so only two choices are left.
    opzione(u"OptOrdine"_s, 2)->setVisible(false);

    creaCasella(pic, u"ChePdfAutom"_s, u"Nome file automatico per Pdf"_s, 6600, 60, 3015);
    creaCasella(pic, u"cheInvioEmail"_s, u"Invia fattura per Email"_s, 6600, 360, 3015);
    creaCasella(pic, u"ChePdfUno"_s, u"Unico file pdf per tutte le fatture"_s, 6600, 660, 3015);
    auto *attuale = new QLabel(u"Attuale:"_s, pic);
    // Registered under its name so that controllo can find it later, as NumTestoAttuale does.
    registra(u"labTestoAtt"_s, -1, attuale);
    posiziona(attuale, 9840, 60, 1155, 255);
    creaPulsante(pic, u"ComEmailTesti"_s, u"Cambia testi"_s, 9840, 330, 1155, 315);

    auto *etichetta = new QLabel(u"Ordinamento righe dettaglio:"_s, pic);
    registra(u"LabOrdStaDett"_s, -1, etichetta);
    posiziona(etichetta, 6600, 1020, 1980, 255);
    // The detail-ordering label and combo are created hidden; the combo still appears in the tab
    // list, but a hidden widget takes no focus.
    etichetta->setVisible(false);
    auto *ordine = new QComboBox(pic);
    registra(u"cobOrdStaDett"_s, -1, ordine);
    ordine->addItem(u"come visualizzate in gestione (standard)"_s);
    posiziona(ordine, 8640, 960, 2715, 315);
    ordine->setVisible(false);

    fra = creaGruppo(pic, u"FraIvaPerCassa"_s, u"Stampa scritta Iva per cassa"_s, 120, 1440, 6195,
                     615);
    creaOpzioni(fra, u"OptIvaPerCassa"_s,
                {{u"Da elaborazione", 180, 240}, {u"Sempre", 2220, 240}, {u"Mai", 4020, 240}},
                1815);
    // The whole cash-VAT group is hidden, yet its options still exist, because impostaOrdineTab
    // lists all three.
    fra->setVisible(false);

    collegaOpzioni(u"OptTipoSta"_s, "OptTipoSta_Click", [this](int i) { OptTipoSta_Click(i); });
    collegaOpzioni(u"OptOrdine"_s, "OptOrdine_Click", [this](int i) { OptOrdine_Click(i); });
    // toggled also fires on changes made in code, so spunta("cheInvioEmail", false) in
    // ChePdfAutom_Click also runs cheInvioEmail_Click, but only when the state actually changes.
    connect(qobject_cast<QCheckBox *>(controllo(u"ChePdfAutom"_s)), &QCheckBox::toggled, this,
            [this] { vb::guarded("ChePdfAutom_Click", [&] { ChePdfAutom_Click(); }); });
    connect(qobject_cast<QCheckBox *>(controllo(u"cheInvioEmail"_s)), &QCheckBox::toggled, this,
            [this] { vb::guarded("cheInvioEmail_Click", [&] { cheInvioEmail_Click(); }); });
}

void FrmQuibel::creaPannelloIntervalli(QWidget *pic)
{
    creaCampiIntervalli(pic);
    // The account kind is the user's to choose: a self-billing invoice is issued on a
    // supplier's account ("F"); empty prints both kinds.
    creaLabel1(pic, 15, u"Clienti/Fornitori (C/F):"_s, 0, 1665, 2400);
    // The box is looked up by index 130 and made visible here.
    QWidget *tipo = txtCampo(130);
    posiziona(tipo, 2460, 1620, 315, 285);
    tipo->setVisible(true);
    tipo->setToolTip(u"C clienti, F fornitori, vuoto entrambi"_s);
    const struct
    {
        int Index;
        int indiceLabel;
        const char16_t *caption;
        double top;
    } agenti[] = {{235, 8, u"Agente da:", 2580}, {240, 16, u"Agente a:", 2880}};
    for (const auto &a : agenti) {
        creaTxt(pic, a.Index, 2460, a.top, 795);
        creaLabel1(pic, a.indiceLabel, QString::fromUtf16(a.caption), 0, a.top + 45, 2400);
        creaCodice(pic, a.Index, a.top);
    }
}

void FrmQuibel::impostaOrdineTab()
{
    // Focus visits the list in this order, starting from date box 170.
    QList<QWidget *> ordine{txtCampo(170)};
    const auto opzioni = [&](const QString &nome, int quante) {
        for (int i = 0; i < quante; ++i)
            ordine << opzione(nome, i);
    };
    opzioni(u"OptTipoSta"_s, 3);
    opzioni(u"OptOrdine"_s, 3);
    for (const QString &nome :
         {u"ChePdfAutom"_s, u"cheInvioEmail"_s, u"ChePdfUno"_s, u"cobOrdStaDett"_s})
        ordine << controllo(nome);
    opzioni(u"OptIvaPerCassa"_s, 3);
    for (const int Index : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 130, 140, 150})
        ordine << txtCampo(Index);
    opzioni(u"OptInvEmail"_s, 5);
    for (const int Index : {235, 240, 180, 190})
        ordine << txtCampo(Index);
    ordine << controllo(u"ComOraDef"_s, 190) << txtCampo(200) << txtCampo(210)
           << controllo(u"ComOraDef"_s, 210);
    for (const int Index : {160, 230, 220})
        ordine << txtCampo(Index);
    for (const QString &nome : {u"cheStaDocFine"_s, u"ComStampa"_s, u"cmdStaVid"_s, u"comSceStam"_s,
                                u"ComChiudi"_s, u"ComEmailTesti"_s})
        ordine << controllo(nome);
    // Starting at 1 links each widget to the one before it, so n widgets make n - 1 links.
    for (qsizetype i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine.at(i - 1), ordine.at(i));
}

bool FrmQuibel::spuntata(const QString &nome) const
{
    // Only a fully checked box counts; a partly checked one reads as false.
    return qobject_cast<QCheckBox *>(controllo(nome))->checkState() == Qt::Checked;
}

void FrmQuibel::spunta(const QString &nome, bool valore)
{
    qobject_cast<QCheckBox *>(controllo(nome))->setChecked(valore);
}

void FrmQuibel::MenuFrm()
{
    AttivaMenu();
}

void FrmQuibel::PassaA()
{
    // A window still loading (its settings are read from the menu, whose commands are served
    // meanwhile) is not yet a hand-over target.
    if (oiLoadOk() != 1)
        return;
    MenuProgramma().RegistraPassaA(u"Stampa Fattura"_s, u"frmQuibel"_s, osKeySec());
}

void FrmQuibel::NumTestoAttuale()
{
    // Writes miNumTesto after the caption: 3 gives "Attuale: 3".
    qobject_cast<QLabel *>(controllo(u"labTestoAtt"_s))
        ->setText(u"Attuale: "_s + QString::number(miNumTesto));
}

void FrmQuibel::MostraStampanteAttuale()
{
    // The description comes from the print options, given the current work printer by address.
    const Stampante corrente = ContestoStampanti::istanza().StampanteDiLavoro();
    qobject_cast<QLabel *>(controllo(u"labStaAttuale"_s))
        ->setText(moOpzSta().DescStampaAttuale(&corrente));
}

void FrmQuibel::cheInvioEmail_Click()
{
    if (spuntata(u"cheInvioEmail"_s)) {
        moOpzSta().ValoreOpzione(u"EmailInvia"_s, 12, Variant(true));
        // If the first email option is selected when email is turned on, the fifth is selected
        // instead; any other choice is kept.
        if (opzione(u"OptInvEmail"_s, 0)->isChecked())
            opzione(u"OptInvEmail"_s, 4)->setChecked(true);
    } else {
        moOpzSta().ValoreOpzione(u"EmailInvia"_s, 12, Variant(false));
    }
}

void FrmQuibel::ChePdfAutom_Click()
{
    const bool spuntato = spuntata(u"ChePdfAutom"_s);
    QString stampantePdf;
    // PDFCreator wins when both parameters are "S"; when neither is, the printer is left as it is.
    if (uguale(ValoreParStampa(u"UsaPdfCreator"_s), u"S"_s))
        stampantePdf = u"PDFCreator"_s;
    else if (uguale(ValoreParStampa(u"UsaPdf995"_s), u"S"_s))
        stampantePdf = u"PDF995"_s;
    // The label is refreshed only when a PDF printer is configured and ImpostaStampanteDaNome
    // returns true.
    if (!stampantePdf.isEmpty() && ImpostaStampanteDaNome(stampantePdf, moOpzSta(), !spuntato))
        MostraStampanteAttuale();

    if (spuntato) {
        const StatoProgramma &p = Programma();
        // When checked, the option receives the two ini paths and the three PDF print parameters
        // as one list.
        moOpzSta().ValoreOpzione(u"PdfAutomImpPar"_s, 12,
                                 QList<Variant>{Variant(p.PathIniPrincipale),
                                                Variant(p.PathIniSecondario),
                                                Variant(ValoreParStampa(u"UsaPdfCreator"_s)),
                                                Variant(ValoreParStampa(u"CreatorAutosaveStart"_s)),
                                                Variant(ValoreParStampa(u"UsaPdf995"_s))});
    } else {
        // Unchecking also clears the email box, which runs its own handler through toggled, and
        // sets EmailInvia and PdfAutomAbil to false.
        spunta(u"cheInvioEmail"_s, false);
        moOpzSta().ValoreOpzione(u"EmailInvia"_s, 12, Variant(false));
        moOpzSta().ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(false));
    }
}

void FrmQuibel::OptTipoSta_Click(int Index)
{
    Q_UNUSED(Index);
    // Any change of print kind re-runs aggiornaOrdinamento; which option was clicked does not
    // matter.
    aggiornaOrdinamento();
}

void FrmQuibel::OptOrdine_Click(int Index)
{
    // Changing the ordering option does nothing here.
    Q_UNUSED(Index);
}
