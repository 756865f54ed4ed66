/*
 * Builds the "Fattura Elettronica" selection window on the base selection window. creaControlli
 * creates the three panels, fills the options and ranges panels with named, indexed controls,
 * hides the print panel, and adds the Estrai and Chiudi buttons. Each click runs through
 * vb::guarded under its handler's name. Many controls are created hidden, so they stay reachable
 * by name for the code that reads or sets them. Key releases reach Form_KeyUp both from the fields
 * and from the window itself, and the attachment list txt(310) is converted between LF in the box
 * and CR LF outside it.
 */
#include "windows/frmScaFat.h"

#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "ui_common/codiciTasto.h"
#include "ui_common/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The window's client area, twips.
constexpr double LarghezzaForm = 11670;
// Converted to pixels by resize at the end of creaControlli.
constexpr double AltezzaForm = 8370;

} // namespace

frmScaFat::frmScaFat(QWidget *parent)
    : FinestraSelezioneFatture(u"frmScaFat"_s, parent)
{
    setWindowTitle(u"Fattura Elettronica"_s);
    creaControlli();
}

frmScaFat::~frmScaFat() = default;

ScaFat &frmScaFat::mgScaFat()
{
    // The first call makes the engine. Later calls return that same object until the window is
    // destroyed.
    if (!m_mgScaFat)
        m_mgScaFat = std::make_unique<ScaFat>();
    return *m_mgScaFat;
}

QString frmScaFat::allegati() const
{
    // The box uses LF; for example "a.pdf\nb.pdf" becomes "a.pdf\r\nb.pdf".
    QString lista = testo(310);
    return lista.replace(u'\n', u"\r\n"_s);
}

void frmScaFat::impostaAllegati(const QString &valore)
{
    QString lista = valore;
    // The reverse of allegati, applied before the text goes into the box.
    impostaTesto(310, lista.replace(u"\r\n"_s, u"\n"_s));
}

void frmScaFat::creaControlli()
{
    // Rectangles for Pic(0), Pic(1) and Pic(2) as left, top, width and height in twips. Pic(1)
    // starts at 3180, just below Pic(0), which ends at 120 + 3015 = 3135.
    creaPannelli({{60, 120, 11415, 3015}, {120, 3180, 11295, 3735}, {6000, 6480, 10635, 2355}});
    // Looked up by name and index, so creaPannelli must run first.
    QWidget *pic[3] = {controllo(u"Pic"_s, 0), controllo(u"Pic"_s, 1), controllo(u"Pic"_s, 2)};
    creaPannelloOpzioni(pic[0]);
    creaPannelloIntervalli(pic[1]);
    creaPannelloStampa(pic[2]);
    // Command1 is fetched by name. qobject_cast gives null if that control is not a QPushButton.
    connect(qobject_cast<QPushButton *>(controllo(u"Command1"_s)), &QPushButton::clicked, this,
            [this] { vb::guarded("Command1_Click", [&] { Command1_Click(); }); });
    // The print panel is never shown: its fields only hold values.
    pic[2]->setVisible(false);

    // Left, top, width and height in twips, below the three panels.
    QPushButton *estrai = creaPulsante(this, u"ComEstrai"_s, u"&Estrai"_s, 3300, 7140, 1755, 915);
    connect(estrai, &QPushButton::clicked, this,
            [this] { vb::guarded("ComEstrai_Click", [&] { ComEstrai_Click(); }); });
    QPushButton *esci = creaPulsante(this, u"ComEsci"_s, u"&Chiudi"_s, 5820, 7140, 2055, 915);
    connect(esci, &QPushButton::clicked, this,
            [this] { vb::guarded("ComEsci_Click", [&] { ComEsci_Click(); }); });
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));
}

void frmScaFat::creaPannelloOpzioni(QWidget *pic)
{
    // Every label made here is registered with no index (-1) and starts hidden.
    const auto etichetta = [this, pic](const QString &nome, const QString &caption, double left,
                                       double top, double width, double height) {
        auto *l = new QLabel(caption, pic);
        registra(nome, -1, l);
        posiziona(l, left, top, width, height);
        l->setVisible(false);
        return l;
    };

    creaLabel1(pic, 1, u"Data del documento / data effettuazione operazione :"_s, 60, 60, 2010, 435)
        ->setWordWrap(true);
    creaTxt(pic, 170, 2160, 120, 1215);

    QGroupBox *fra = creaGruppo(pic, u"FraStatoDoc"_s, u"Tipo di stampa:"_s, 3420, 0, 2895, 735);
    creaOpzioni(fra, u"OptTipoSta"_s,
                {{u"Prestampa", 1320, 0}, {u"Stampa / Invio", 120, 300}, {u"Ristampa", 1740, 300}},
                1215);
    // "Stampa / Invio" is the starting choice. Hiding "Prestampa" leaves the user only indexes 1
    // and 2.
    opzione(u"OptTipoSta"_s, 1)->setChecked(true);
    opzione(u"OptTipoSta"_s, 0)->setVisible(false);

    creaCasella(pic, u"CheSovrascrive"_s, u"Sovrascrive file se esiste"_s, 120, 480, 2475, false);

    fra = creaGruppo(pic, u"FraOrdine"_s, u"Ordinamento:"_s, 120, 780, 6195, 615);
    creaOpzioni(
        fra, u"OptOrdine"_s,
        {{u"N.ro Riferim.", 180, 240}, {u"Cliente", 2220, 240}, {u"Rag.Soc.Cliente", 4020, 240}},
        1815);
    // "Rag.Soc.Cliente" is hidden, so the user can sort only by reference number or by customer.
    opzione(u"OptOrdine"_s, 2)->setVisible(false);

    creaLabel1(pic, 61, u"Stato iniziale al carimento sull'Hub:"_s, 240, 1500, 2430);
    auto *stati = new QComboBox(pic);
    registra(u"cobFEHubStatoIniz"_s, -1, stati);
    posiziona(stati, 2715, 1440, 2655, 315);

    fra = creaGruppo(pic, u"Frame3"_s, u"Controllo dimensione massima file allegati"_s, 120, 1740,
                     6195, 615);
    creaOpzioni(fra, u"OptVerDimAllegati"_s,
                {{u"Bloccante", 180, 240},
                 {u"Solo segnalazione", 2220, 240},
                 {u"Chiede conferma", 4020, 240}},
                1815);

    creaCasella(pic, u"CheAllegPdf"_s, u"Allegare file pdf automatico se disponibile"_s, 7320, 1860,
                3795);
    creaCasella(pic, u"CheFaiLog"_s, u"Log fatture estratte"_s, 0, 2460, 1815);
    // txt(320) is read-only: the user cannot type in it.
    qobject_cast<QLineEdit *>(creaTxt(pic, 320, 1860, 2460, 5955))->setReadOnly(true);

    fra = creaGruppo(pic, u"fraCaricHub"_s, u"Caricamento sull'Hub"_s, 120, 2760, 3495, 615);
    creaOpzioni(fra, u"OptCarHub"_s, {{u"Immediato", 180, 240}, {u"Differito", 2280, 240}}, 1335);
    // Hidden, but OptCarHub can still be read and set by name.
    fra->setVisible(false);
    fra = creaGruppo(pic, u"fraTrasfHub"_s, u"Se già trasferito su Hub"_s, 9900, 1080, 6195, 615);
    creaOpzioni(fra, u"OptTrasfHub"_s,
                {{u"Reimposta da trasferire", 180, 240}, {u"Lascia già trasferito", 2640, 240}},
                2295);
    // Hidden; AbilGiaTrasf still selects OptTrasfHub by name.
    fra->setVisible(false);
    fra =
        creaGruppo(pic, u"Frame2"_s, u"Il file verrà scritto in formato"_s, 9180, 2760, 5955, 615);
    creaOpzioni(fra, u"OptVers"_s,
                {{u"1.1 (prima del 01/01/2017)", 120, 240}, {u"1.2 (dal 01/01/2017)", 2640, 180}},
                2415);
    fra->setVisible(false);

    creaLabel1(pic, 300, u"Ultimo file estratto:"_s, 6225, 2340, 1290, 195)->setVisible(false);
    auto *t300 = qobject_cast<QLineEdit *>(creaTxt(pic, 300, 7560, 2280, 5955));
    t300->setReadOnly(true);
    t300->setVisible(false);
    creaLabel1(pic, 310, u"Eventuali allegati:"_s, 6300, 120, 945, 495)->setVisible(false);
    auto *allegati = new QPlainTextEdit(pic);
    allegati->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    allegati->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no wrapping, each attachment path stays on one visible line.
    allegati->setLineWrapMode(QPlainTextEdit::NoWrap);
    allegati->setTabChangesFocus(true);
    // Because the prepared multi-line box is passed in, txt(310) is that plain-text box and not a
    // one-line field.
    creaTxt(pic, 310, 7350, 60, 4035, 1695, allegati)->setVisible(false);
    QPushButton *sfoglia = creaPulsante(pic, u"comSfoglia"_s, u"&Sfoglia"_s, 6360, 840, 915, 375);
    sfoglia->setVisible(false);
    connect(sfoglia, &QPushButton::clicked, this,
            [this] { vb::guarded("comSfoglia_Click", [&] { comSfoglia_Click(); }); });

    etichetta(u"LabOrdStaDett"_s, u"Ordinamento righe dettaglio:"_s, 8460, 2520, 1980, 195);
    auto *ordine = new QComboBox(pic);
    registra(u"cobOrdStaDett"_s, -1, ordine);
    ordine->addItem(u"come visualizzate in gestione (standard)"_s);
    posiziona(ordine, 10500, 2460, 555, 315);
    ordine->setVisible(false);

    // Link-style labels: nothing in the window shows them.
    for (QLabel *l :
         {etichetta(u"labwwwVerifica"_s, u"Pagina verifiche XML"_s, 3660, 2940, 2355, 315),
          etichetta(u"labwwwInvio"_s, u"Apri pagina per invio"_s, 6000, 2940, 2355, 315)}) {
        l->setStyleSheet(u"color: blue;"_s);
        l->setCursor(Qt::PointingHandCursor);
    }

    fra = creaGruppo(pic, u"FraIvaPerCassa"_s, u"Stampa scritta Iva per cassa"_s, 11100, 1200, 3555,
                     735);
    creaOpzioni(fra, u"OptIvaPerCassa"_s,
                {{u"Da elaborazione", 60, 300}, {u"Sempre", 1740, 300}, {u"Mai", 2760, 300}}, 1215);
    fra->setVisible(false);
    creaCasella(pic, u"cheInvioEmail"_s, u"Invia fattura per Email"_s, 11040, 540, 3015, false);
    creaCasella(pic, u"ChePdfUno"_s, u"Unico file pdf per tutte le fatture"_s, 11040, 960, 3015,
                false);
    creaCasella(pic, u"ChePdfAutom"_s, u"Nome file automatico per Pdf"_s, 11040, 180, 3015, false);
    creaPulsante(pic, u"ComEmailTesti"_s, u"Cambia testi"_s, 11220, 1920, 1155, 315)
        ->setVisible(false);

    // Each option of the group calls its handler with its own index, guarded under the given name.
    collegaOpzioni(u"OptTipoSta"_s, "OptTipoSta_Click", [this](int i) { OptTipoSta_Click(i); });
    collegaOpzioni(u"OptOrdine"_s, "OptOrdine_Click", [this](int i) { OptOrdine_Click(i); });
}

void frmScaFat::creaPannelloIntervalli(QWidget *pic)
{
    // The base builds the range fields first; the invoice-type choice and CheNoInvio are added
    // after them.
    creaCampiIntervalli(pic);
    creaLabel1(pic, 8, u"Tipo fattura:"_s, 1500, 1620, 855);
    auto *frame4 = new QFrame(pic);
    registra(u"Frame4"_s, -1, frame4);
    frame4->setFrameShape(QFrame::Box);
    posiziona(frame4, 2460, 1440, 5235, 435);
    creaOpzioni(frame4, u"optTipoFattura"_s,
                {{u"A cliente", 120, 120}, {u"A fornitore", 1740, 120}, {u"Entrambi", 3480, 120}},
                1155);
    collegaOpzioni(u"optTipoFattura"_s, "optTipoFattura_Click",
                   [this](int i) { optTipoFattura_Click(i); });
    creaCasella(pic, u"CheNoInvio"_s, u"Solo fatture non inviate all'Hub"_s, 2460, 2580, 3795, true,
                true);
    // Frame1 is looked up by name and hidden.
    controllo(u"Frame1"_s)->setVisible(false);
}

void frmScaFat::tastoRilasciatoCampo(int Index, int KeyCode, int Shift)
{
    // The window handles the key first, so Ctrl+Alt+Shift+X typed inside a field still switches
    // the message; the field's own handling follows through the base.
    Form_KeyUp(KeyCode, Shift);
    FinestraSelezioneFatture::tastoRilasciatoCampo(Index, KeyCode, Shift);
}

void frmScaFat::keyReleaseEvent(QKeyEvent *evento)
{
    // Auto-repeat releases are skipped, so holding the combination switches the message once and
    // not on every repeat.
    if (!evento->isAutoRepeat()) {
        TastoVb t = tastoVb(evento);
        vb::guarded("Form_KeyUp", [&] { Form_KeyUp(t.KeyCode, t.Shift); });
    }
    // The base gets the event whether or not Form_KeyUp ran.
    FormContratto::keyReleaseEvent(evento);
}
