/*
 * Base of the invoice selection windows. It builds their controls from tables of twips positions
 * and keeps each one in a registry keyed by legacy name and index, through which the rest of the
 * window reaches it. Each creation helper registers its widget, places it and wires the events
 * that need the window: look-up buttons, option toggles, and text-field events through the event
 * filter. Later methods adapt the layout to the variant in osFattAcc, to the chosen print order
 * and to a single invoice's currency. caricaSegnalando wraps a load, so a failure is reported and
 * marks the program's load as failed.
 */
#include "windows/FinestraSelezioneFatture.h"

#include "common/decodificaDati.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/decode/TeldoxAiuto.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "ui_common/casellaTesto.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/segnalaErroreMenu.h"
#include "ui_common/twips.h"
#include "windows/frmSelClaAttrCF.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>

using namespace Qt::StringLiterals;

FinestraSelezioneFatture::FinestraSelezioneFatture(const QString &nome, QWidget *parent)
    : FormContratto(nome, parent)
{}

FinestraSelezioneFatture::~FinestraSelezioneFatture() = default;

// An Index of -1 marks a control outside any array: only its object name is set, and it is stored
// under key -1. Registering the same name and index again replaces the entry, leaving the earlier
// widget unreachable through the registry.
void FinestraSelezioneFatture::registra(const QString &nome, int Index, QWidget *w)
{
    if (Index >= 0)
        controlli::impostaIndice(w, nome, Index);
    else
        w->setObjectName(nome);
    m_controlli[nome].insert(Index, w);
}

// An unknown name or index gives nullptr, so callers that dereference the result depend on the
// control having been created first.
QWidget *FinestraSelezioneFatture::controllo(const QString &nome, int Index) const
{
    return m_controlli.value(nome).value(Index);
}

QWidget *FinestraSelezioneFatture::txtCampo(int Index) const
{
    return controllo(u"txt"_s, Index);
}

QString FinestraSelezioneFatture::testo(int Index) const
{
    return CasellaTesto(txtCampo(Index)).testo();
}

void FinestraSelezioneFatture::impostaTesto(int Index, const QString &valore)
{
    CasellaTesto(txtCampo(Index)).impostaTesto(valore);
}

QRadioButton *FinestraSelezioneFatture::opzione(const QString &nome, int Index) const
{
    return qobject_cast<QRadioButton *>(controllo(nome, Index));
}

// The options of one name share a parent frame, so Qt's auto-exclusive radio buttons leave at most
// one checked. Its index is returned, or -1 when none is checked or the name is unknown.
int FinestraSelezioneFatture::opzioneScelta(const QString &nome) const
{
    const QHash<int, QWidget *> opzioni = m_controlli.value(nome);
    for (auto it = opzioni.cbegin(); it != opzioni.cend(); ++it) {
        const auto *r = qobject_cast<const QRadioButton *>(it.value());
        if (r != nullptr && r->isChecked())
            return it.key();
    }
    return -1;
}

// Creates frames Pic(0), Pic(1) and Pic(2); each row of pannelli gives left, top, width and height
// in twips.
void FinestraSelezioneFatture::creaPannelli(const double (&pannelli)[3][4])
{
    for (int i = 0; i < 3; ++i) {
        auto *pic = new QFrame(this);
        registra(u"Pic"_s, i, pic);
        posiziona(pic, pannelli[i][0], pannelli[i][1], pannelli[i][2], pannelli[i][3]);
    }
}

QWidget *FinestraSelezioneFatture::creaTxt(QWidget *pic, int Index, double left, double top,
                                           double width, double height, QWidget *casella)
{
    // A subclass may pass its own text widget instead of the default QLineEdit. Either way the
    // filter is installed, so eventFilter receives its focus and key events.
    QWidget *w = casella != nullptr ? casella : new QLineEdit(pic);
    registra(u"txt"_s, Index, w);
    posiziona(w, left, top, width, height);
    w->installEventFilter(this);
    return w;
}

QLabel *FinestraSelezioneFatture::creaLabel1(QWidget *pic, int Index, const QString &caption,
                                             double left, double top, double width, double height)
{
    auto *l = new QLabel(caption, pic);
    registra(u"Label1"_s, Index, l);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    posiziona(l, left, top, width, height);
    return l;
}

void FinestraSelezioneFatture::creaCodice(QWidget *pic, int Index, double top)
{
    auto *lab = new QLabel(pic);
    // The code label, its "..." button and the text field share one Index, which ties the look-up
    // to its field.
    registra(u"lab"_s, Index, lab);
    lab->setFrameShape(QFrame::Box);
    lab->setStyleSheet(u"color: blue;"_s);
    posiziona(lab, 3960, top, 4515, 315);
    QPushButton *hlp = creaPulsante(pic, u"ComHlp"_s, u"..."_s, 3600, top, 255, 315, Index);
    // The look-up gives the focus to its field.
    hlp->setFocusPolicy(Qt::NoFocus);
    // Index is captured by value, so each button's click reaches ComHlp_Click with its own field's
    // index.
    connect(hlp, &QPushButton::clicked, this,
            [this, Index] { vb::guarded("ComHlp_Click", [&] { ComHlp_Click(Index); }); });
}

QGroupBox *FinestraSelezioneFatture::creaGruppo(QWidget *pic, const QString &nomeFrame,
                                                const QString &caption, double left, double top,
                                                double width, double height)
{
    auto *g = new QGroupBox(caption, pic);
    registra(nomeFrame, -1, g);
    posiziona(g, left, top, width, height);
    return g;
}

void FinestraSelezioneFatture::creaOpzioni(QWidget *frame, const QString &nome,
                                           std::initializer_list<PosOpzione> elenco, double width)
{
    // Options are indexed 0, 1, ... in list order, and the first starts checked, so a group always
    // has a choice.
    int Index = 0;
    for (const PosOpzione &o : elenco) {
        auto *r = new QRadioButton(QString::fromUtf16(o.caption), frame);
        registra(nome, Index, r);
        posiziona(r, o.left, o.top, width, 255);
        r->setChecked(Index == 0);
        ++Index;
    }
}

QCheckBox *FinestraSelezioneFatture::creaCasella(QWidget *pic, const QString &nome,
                                                 const QString &caption, double left, double top,
                                                 double width, bool visibile, bool spuntata)
{
    auto *c = new QCheckBox(caption, pic);
    registra(nome, -1, c);
    posiziona(c, left, top, width, 255);
    c->setChecked(spuntata);
    c->setVisible(visibile);
    return c;
}

QPushButton *FinestraSelezioneFatture::creaPulsante(QWidget *pic, const QString &nome,
                                                    const QString &caption, double left, double top,
                                                    double width, double height, int Index)
{
    auto *b = new QPushButton(caption, pic);
    registra(nome, Index, b);
    posiziona(b, left, top, width, height);
    return b;
}

// Only options registered before this call are connected, so it must follow creaOpzioni for that
// name.
void FinestraSelezioneFatture::collegaOpzioni(const QString &nome, const char *procedura,
                                              const std::function<void(int)> &gestore)
{
    const QHash<int, QWidget *> opzioni = m_controlli.value(nome);
    for (auto it = opzioni.cbegin(); it != opzioni.cend(); ++it) {
        const int Index = it.key();
        connect(qobject_cast<QRadioButton *>(it.value()), &QRadioButton::toggled, this,
                [procedura, gestore, Index](bool scelta) {
                    // toggled fires for the option that loses its check as well as for the one
                    // that gains it; this test keeps a change to a single handler call.
                    if (scelta)
                        vb::guarded(procedura, [&] { gestore(Index); });
                });
    }
}

void FinestraSelezioneFatture::creaCampiIntervalli(QWidget *pic)
{
    // Rows without a caption (100, 130) get no label; each caption sits 45 twips below its field's
    // top.
    const struct
    {
        int Index;
        double left, top, width;
        int indiceLabel;
        const char16_t *caption;
        double labLeft, labWidth;
    } campi[] = {
        {10, 2460, 180, 435, 10, u"Tipo Documento da:", 0, 2400},
        {20, 2460, 480, 435, 12, u"a :", 0, 2400},
        {30, 2460, 840, 1215, 6, u"Riferimento:  data dal:", 0, 2400},
        {40, 4200, 840, 1215, 5, u"al:", 3720, 420},
        {50, 7380, 840, 915, 4, u"Numero dal:", 5760, 1560},
        {60, 8820, 840, 915, 11, u"al:", 8340, 420},
        {70, 2460, 1200, 1215, 9, u"Documento:  data dal:", 0, 2400},
        {80, 4200, 1200, 1215, 13, u"al:", 3720, 420},
        {90, 6900, 1200, 375, 14, u"Pref/Numero dal:", 5460, 1380},
        {100, 7380, 1200, 915, -1, nullptr, 0, 0},
        {120, 8820, 1200, 915, 7, u"al:", 8340, 420},
        {130, 420, 1620, 315, -1, nullptr, 0, 0},
        {140, 2460, 1920, 1095, 150, u"Cliente da:", 0, 2400},
        {150, 2460, 2220, 1095, 160, u"a:", 0, 2400},
    };
    for (const auto &c : campi) {
        creaTxt(pic, c.Index, c.left, c.top, c.width);
        if (c.caption != nullptr)
            creaLabel1(pic, c.indiceLabel, QString::fromUtf16(c.caption), c.labLeft, c.top + 45,
                       c.labWidth);
        // Only the document-type and customer ranges (10, 20, 140, 150) get a decoded code label
        // and a look-up button.
        if (c.Index == 10 || c.Index == 20 || c.Index == 140 || c.Index == 150)
            creaCodice(pic, c.Index, c.top);
    }
    // Field 130 stays hidden, holding the one-character value "C".
    auto *tipo = qobject_cast<QLineEdit *>(txtCampo(130));
    tipo->setMaxLength(1);
    tipo->setText(u"C"_s);
    tipo->setVisible(false);

    QPushButton *sel = creaPulsante(pic, u"ComSelCliFor"_s, u"Seleziona Classi/Attrib. CF"_s, 8820,
                                    1920, 1635, 615);
    connect(sel, &QPushButton::clicked, this,
            [this] { vb::guarded("ComSelCliFor_Click", [&] { ComSelCliFor_Click(); }); });

    QGroupBox *frame1 = creaGruppo(pic, u"Frame1"_s, u"Esito invio email"_s, 60, 3300, 8175, 615);
    creaOpzioni(frame1, u"OptInvEmail"_s,
                {{u"Tutte", 180, 300},
                 {u"Non Inviate", 1260, 300},
                 {u"Fallite", 2700, 300},
                 {u"Riuscite", 3900, 300},
                 {u"Escluse \"da non inviare\"", 5100, 300}},
                1095);
    // The last option is widened to 2955 twips after creation, because the shared width of 1095 is
    // too narrow for its longer caption.
    posiziona(opzione(u"OptInvEmail"_s, 4), 5100, 300, 2955, 255);
}

void FinestraSelezioneFatture::creaPannelloStampa(QWidget *pic)
{
    const struct
    {
        int Index;
        double left, top, width;
    } campi[] = {{180, 2100, 60, 1215}, {190, 3900, 60, 735},  {200, 2100, 420, 1215},
                 {210, 3900, 420, 735}, {160, 6900, 420, 495}, {230, 8940, 420, 495},
                 {220, 6540, 840, 1155}};
    // The positions of the transport, copy and exchange-rate fields on the print panel.
    for (const auto &c : campi)
        creaTxt(pic, c.Index, c.left, c.top, c.width);
    const struct
    {
        int Index;
        const char16_t *caption;
        double left, top, width;
    } etichette[] = {{180, u"Inizio trasporto: Data:", 480, 120, 1575},
                     {190, u"Ora:", 3420, 180, 435},
                     {200, u"Ritiro: Data:", 480, 480, 1575},
                     {210, u"Ora:", 3420, 480, 435},
                     {0, u"Copie:", 6180, 480, 675},
                     {2, u"Stampo le prime", 7680, 480, 1215},
                     {3, u"fatture", 9540, 480, 600},
                     {220, u"Cambio (USD) dollari americani:", 0, 840, 6495}};
    for (const auto &e : etichette) {
        QLabel *l = creaLabel1(pic, e.Index, QString::fromUtf16(e.caption), e.left, e.top, e.width);
        // The "fatture" caption follows field 230 on its right, so it is left-aligned instead of
        // right-aligned.
        if (e.Index == 3)
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The exchange-rate caption and field stay hidden until mostraCambioFatturaSingola shows them.
    controllo(u"Label1"_s, 220)->setVisible(false);
    txtCampo(220)->setVisible(false);

    // Two ComOraDef buttons, indexed 190 and 210 after their time fields; only the first is
    // visible.
    for (const int Index : {190, 210}) {
        creaPulsante(pic, u"ComOraDef"_s, u"&Ora Standard"_s, 4800, Index == 190 ? 60 : 420, 1215,
                     315, Index)
            ->setVisible(Index == 190);
    }
    creaCasella(pic, u"cheStaDocFine"_s, u"Stampa file doc finale"_s, 5760, 1260, 2115, true, true);
    const struct
    {
        const char16_t *nome;
        const char16_t *caption;
        double left, top, width, height;
        bool visibile;
    } comandi[] = {{u"ComStampa", u"&Stampa", 0, 1080, 1455, 375, true},
                   {u"cmdStaVid", u"&Stampa a Video", 1800, 1080, 1455, 375, true},
                   {u"comSceStam", u"Seleziona Destinazione Stampa", 3300, 1080, 2415, 375, true},
                   {u"ComChiudi", u"&Chiudi", 8100, 1380, 1455, 375, true},
                   {u"Command1", u"Command1", 5820, 1620, 795, 435, false}};
    for (const auto &c : comandi) {
        creaPulsante(pic, QString::fromUtf16(c.nome), QString::fromUtf16(c.caption), c.left, c.top,
                     c.width, c.height)
            ->setVisible(c.visibile);
    }
    auto *stampante = new QLabel(u"Stampante attuale:"_s, pic);
    registra(u"labStaAttuale"_s, -1, stampante);
    stampante->setAlignment(Qt::AlignCenter);
    stampante->setFrameShape(QFrame::Box);
    stampante->setWordWrap(true);
    stampante->setAutoFillBackground(true);
    stampante->setStyleSheet(u"background-color: #c0c0c0;"_s);
    posiziona(stampante, 0, 1800, 5055, 495);
}

void FinestraSelezioneFatture::caricaSegnalando(const QString &psCaption,
                                                const std::function<void()> &carica)
{
    // The load flag is -1 before the load runs. It is set to -1 again on failure, because carica
    // may have changed it before throwing.
    impostaLoadOk(-1);
    try {
        carica();
    } catch (const VbError &e) {
        // Reporting can fail in turn. That failure is swallowed, so gbErroreCaricamento is still
        // set below.
        try {
            SegnalaErroreMenu(std::nullopt, std::nullopt, psCaption + u"\r\n"_s, QString(),
                              ErroreCorrente::da(e));
        } catch (const VbError &) {
            // The menu is gone: the failed load is reported by closing the program.
        }
        Programma().gbErroreCaricamento() = true;
        impostaLoadOk(-1);
    }
}

void FinestraSelezioneFatture::impostaVariante()
{
    // Accompanying invoices ("S") default the transport date to the work date and the time to now.
    // Every other variant hides the four transport fields and labels instead.
    if (uguale(osFattAcc, u"S"_s)) {
        setWindowTitle(windowTitle() + u" di Accompagnamento"_s);
        impostaTesto(180, vb::Format(Programma().gtDataLavoro, u"dd/mm/yyyy"_s));
        impostaTesto(190, QTime::currentTime().toString(u"hh.mm"_s));
        return;
    }
    setWindowTitle(
        windowTitle()
        + (uguale(osFattAcc, u"D"_s) ? u" Dettaglianti"_s : u" Dirette e Riepilogative"_s));
    for (const int Index : {180, 190, 200, 210}) {
        txtCampo(Index)->setVisible(false);
        controllo(u"Label1"_s, Index)->setVisible(false);
    }
}

void FinestraSelezioneFatture::aggiornaOrdinamento()
{
    QRadioButton *primo = opzione(u"OptOrdine"_s, 0);
    QRadioButton *ragSoc = opzione(u"OptOrdine"_s, 2);
    // When option 2 of OptTipoSta is chosen, the first order option sorts by document number and
    // the company-name option is offered.
    if (opzione(u"OptTipoSta"_s, 2)->isChecked()) {
        primo->setText(u"N.ro Docum."_s);
        ragSoc->setVisible(true);
    } else {
        primo->setText(u"N.ro Riferim."_s);
        // A company-name choice is moved back to the first option before it is hidden, so a hidden
        // option never stays selected.
        if (ragSoc->isChecked())
            primo->setChecked(true);
        ragSoc->setVisible(false);
    }
}

void FinestraSelezioneFatture::mostraCambioFatturaSingola(const QString &moneta, double cambio)
{
    UtilGenerali &u = UtilGenerali::istanza();
    // The rate is written before the decode, so the field holds it even when the early return
    // below leaves the field and its caption as they were.
    impostaTesto(220, u.NumeroInTesto(Variant(cambio)));
    Variant codice(moneta);
    Variant descrizione;
    Variant cee(u"Cee"_s);
    DecodificaCodiceDati(u"Moneta"_s, codice, descrizione, std::nullopt, 0, 8, QString(), 0, &cee);
    // A known rate for a currency whose decoded "Cee" value is "S" needs no caption: nothing more
    // is shown.
    if (cambio != 0 && uguale(cee.toText(), u"S"_s))
        return;
    QString caption = u"Moneta: "_s + descrizione.toText() + u" ("_s + moneta + u")  "_s;
    // A missing rate is read from the Teldox helper when one exists. Its date is shown only when
    // the read succeeds, and the rate written below may be the one it found.
    if (cambio == 0 && Programma().ogTeldoxAiuto) {
        vb::Date dataCambio;
        if (Programma().ogTeldoxAiuto->LeggiCambio(moneta, Programma().gtDataLavoro, cambio,
                                                   dataCambio))
            caption += u" Data: "_s + vb::Format(dataCambio, u"dd/mm/yyyy"_s);
    }
    caption += u" Cambio: "_s;
    qobject_cast<QLabel *>(controllo(u"Label1"_s, 220))->setText(caption);
    impostaTesto(220, u.NumeroInTesto(Variant(cambio)));
    txtCampo(220)->setVisible(true);
    controllo(u"Label1"_s, 220)->setVisible(true);
}

// A numeric setting is clamped to 0..4, so "3" gives 3, "7" gives 4 and "-1" gives 0. Only a 0
// falls through to the names, long or short; anything still unmatched gives 2.
qint16 FinestraSelezioneFatture::IndirizzoEmail(const QString &psImpostazione)
{
    UtilGenerali &u = UtilGenerali::istanza();
    const Variant limitato =
        u.Minimo({Variant(u.TestoInIntero(Variant(psImpostazione))), Variant(qint16(4))});
    const qint16 numero = u.TestoInIntero(u.Massimo({limitato, Variant(qint16(0))}));
    if (numero != 0)
        return numero;
    const struct
    {
        const char16_t *lungo;
        const char16_t *breve;
        qint16 valore;
    } nomi[] = {{u"Principale", u"Pri", 1},
                {u"Amministrativo", u"Amm", 2},
                {u"Commerciale", u"Comm", 3},
                {u"Spedizione", u"Sped", 4}};
    for (const auto &n : nomi) {
        if (uguale(psImpostazione, QString::fromUtf16(n.lungo))
            || uguale(psImpostazione, QString::fromUtf16(n.breve)))
            return n.valore;
    }
    return 2;
}

void FinestraSelezioneFatture::ComSelCliFor_Click()
{
    auto *finestra = new frmSelClaAttrCF;
    // The window's key is passed to the new class and attribute window, and the stored ranges are
    // passed for it to work with.
    finestra->setOsKeySec(osKeySec());
    ImpostaSelClassiCF(msClasseAttrDa, msClasseAttrA, controllo(u"ComSelCliFor"_s), finestra, false,
                       msCatDa, msCatA, msZonDa, msZonA);
}

void FinestraSelezioneFatture::ComHlp_Click(int Index)
{
    LanciaRicercaCampo(this, Index, 113);
}

void FinestraSelezioneFatture::tastoRilasciatoCampo(int Index, int KeyCode, int Shift)
{
    // The legacy key handler takes 16-bit index, key and shift values, so the integers are
    // narrowed here.
    qint16 i = qint16(Index);
    qint16 k = qint16(KeyCode);
    qint16 s = qint16(Shift);
    txt_KeyUp(i, k, s);
}

bool FinestraSelezioneFatture::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QWidget *>(oggetto);
    // Only widgets in this window registered as "txt" are routed to the field handlers; anything
    // else goes to the base filter.
    if (casella == nullptr || casella->window() != this || !controlli::haNome(casella, u"txt"_s))
        return FormContratto::eventFilter(oggetto, evento);
    const int Index = controlli::indice(casella);
    // The handlers capture the field's index, so each event reaches txt_GotFocus, txt_LostFocus or
    // txt_KeyUp with the field it came from.
    const GestoriCampo gestori{
        [&] { txt_GotFocus(Index); }, [&] { txt_LostFocus(Index); },
        [&](int KeyCode, int Shift) { tastoRilasciatoCampo(Index, KeyCode, Shift); }};
    // A key released in a field is handled here, not again by the window.
    if (InoltraEventoCampo(evento, gestori))
        return true;
    return FormContratto::eventFilter(oggetto, evento);
}
