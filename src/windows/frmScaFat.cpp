#include "windows/frmScaFat.h"

#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "ui_common/casellaTesto.h"
#include "ui_common/codiciTasto.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/twips.h"

#include <QCheckBox>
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
constexpr double AltezzaForm = 8370;

void posiziona(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(twipsToPixels(QRectF(left, top, width, height)));
}

} // namespace

frmScaFat::frmScaFat(QWidget *parent)
    : FormContratto(u"frmScaFat"_s, parent)
{
    setWindowTitle(u"Fattura Elettronica"_s);
    creaControlli();
}

frmScaFat::~frmScaFat() = default;

ScaFat &frmScaFat::mgScaFat()
{
    if (!m_mgScaFat)
        m_mgScaFat = std::make_unique<ScaFat>();
    return *m_mgScaFat;
}

QWidget *frmScaFat::controllo(const QString &nome, int Index) const
{
    return m_controlli.value(nome).value(Index);
}

QWidget *frmScaFat::txtCampo(int Index) const
{
    return controllo(u"txt"_s, Index);
}

QRadioButton *frmScaFat::opzione(const QString &nome, int Index) const
{
    return qobject_cast<QRadioButton *>(controllo(nome, Index));
}

QString frmScaFat::testo(int Index) const
{
    return CasellaTesto(txtCampo(Index)).testo();
}

void frmScaFat::impostaTesto(int Index, const QString &valore)
{
    CasellaTesto(txtCampo(Index)).impostaTesto(valore);
}

QString frmScaFat::allegati() const
{
    QString lista = testo(310);
    return lista.replace(u'\n', u"\r\n"_s);
}

void frmScaFat::impostaAllegati(const QString &valore)
{
    QString lista = valore;
    impostaTesto(310, lista.replace(u"\r\n"_s, u"\n"_s));
}

QWidget *frmScaFat::creaTxt(QWidget *pic, int Index, double left, double top, double width,
                            double height)
{
    QWidget *w = nullptr;
    if (Index == 310) {
        auto *p = new QPlainTextEdit(pic);
        p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        p->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        p->setLineWrapMode(QPlainTextEdit::NoWrap);
        p->setTabChangesFocus(true);
        w = p;
    } else {
        w = new QLineEdit(pic);
    }
    controlli::impostaIndice(w, u"txt"_s, Index);
    posiziona(w, left, top, width, height);
    w->installEventFilter(this);
    m_controlli[u"txt"_s].insert(Index, w);
    return w;
}

QLabel *frmScaFat::creaLabel1(QWidget *pic, int Index, const QString &caption, double left,
                              double top, double width, double height)
{
    auto *l = new QLabel(caption, pic);
    controlli::impostaIndice(l, u"Label1"_s, Index);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    posiziona(l, left, top, width, height);
    m_controlli[u"Label1"_s].insert(Index, l);
    return l;
}

void frmScaFat::creaControlli()
{
    const struct
    {
        double left, top, width, height;
        bool visibile;
    } pannelli[] = {{60, 120, 11415, 3015, true},
                    {120, 3180, 11295, 3735, true},
                    {6000, 6480, 10635, 2355, false}};
    QWidget *pic[3] = {};
    for (int i = 0; i < 3; ++i) {
        pic[i] = new QFrame(this);
        controlli::impostaIndice(pic[i], u"Pic"_s, i);
        posiziona(pic[i], pannelli[i].left, pannelli[i].top, pannelli[i].width, pannelli[i].height);
        m_controlli[u"Pic"_s].insert(i, pic[i]);
    }
    creaPannelloOpzioni(pic[0]);
    creaPannelloIntervalli(pic[1]);
    creaPannelloStampa(pic[2]);
    // The print panel is never shown: its fields only hold values.
    pic[2]->setVisible(false);

    const auto comando = [this](const QString &nome, const QString &caption, double left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(nome);
        posiziona(b, left, 7140, nome == u"ComEstrai"_s ? 1755 : 2055, 915);
        m_controlli[nome].insert(-1, b);
        return b;
    };
    QPushButton *estrai = comando(u"ComEstrai"_s, u"&Estrai"_s, 3300);
    connect(estrai, &QPushButton::clicked, this,
            [this] { vb::guarded("ComEstrai_Click", [&] { ComEstrai_Click(); }); });
    QPushButton *esci = comando(u"ComEsci"_s, u"&Chiudi"_s, 5820);
    connect(esci, &QPushButton::clicked, this,
            [this] { vb::guarded("ComEsci_Click", [&] { ComEsci_Click(); }); });
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));
}

namespace {

/// A frame with a caption (a plain frame without one) holding a group of option buttons named
/// nome, indexes from 0; the first option selected.
QGroupBox *gruppo(QWidget *pic, const QString &nomeFrame, const QString &caption, double left,
                  double top, double width, double height)
{
    auto *g = new QGroupBox(caption, pic);
    g->setObjectName(nomeFrame);
    posiziona(g, left, top, width, height);
    return g;
}

} // namespace

void frmScaFat::creaOpzioni(QWidget *frame, const QString &nome,
                            std::initializer_list<PosOpzione> elenco, double width)
{
    int Index = 0;
    for (const PosOpzione &o : elenco) {
        auto *r = new QRadioButton(QString::fromUtf16(o.caption), frame);
        controlli::impostaIndice(r, nome, Index);
        posiziona(r, o.left, o.top, width, 255);
        r->setChecked(Index == 0);
        m_controlli[nome].insert(Index, r);
        ++Index;
    }
}

void frmScaFat::creaPannelloOpzioni(QWidget *pic)
{
    const auto casella = [this, pic](const QString &nome, const QString &caption, double left,
                                     double top, double width, bool visibile, bool spuntata) {
        auto *c = new QCheckBox(caption, pic);
        c->setObjectName(nome);
        posiziona(c, left, top, width, 255);
        c->setChecked(spuntata);
        c->setVisible(visibile);
        m_controlli[nome].insert(-1, c);
        return c;
    };
    const auto opzioni = [this](QGroupBox *frame, const QString &nome,
                                std::initializer_list<PosOpzione> elenco,
                                double width) { creaOpzioni(frame, nome, elenco, width); };
    const auto etichetta = [this, pic](const QString &nome, const QString &caption, double left,
                                       double top, double width, double height) {
        auto *l = new QLabel(caption, pic);
        l->setObjectName(nome);
        posiziona(l, left, top, width, height);
        l->setVisible(false);
        m_controlli[nome].insert(-1, l);
        return l;
    };

    creaLabel1(pic, 1, u"Data del documento / data effettuazione operazione :"_s, 60, 60, 2010, 435)
        ->setWordWrap(true);
    creaTxt(pic, 170, 2160, 120, 1215);

    QGroupBox *fra = gruppo(pic, u"FraStatoDoc"_s, u"Tipo di stampa:"_s, 3420, 0, 2895, 735);
    opzioni(fra, u"OptTipoSta"_s,
            {{u"Prestampa", 1320, 0}, {u"Stampa / Invio", 120, 300}, {u"Ristampa", 1740, 300}},
            1215);
    opzione(u"OptTipoSta"_s, 1)->setChecked(true);
    opzione(u"OptTipoSta"_s, 0)->setVisible(false);

    casella(u"CheSovrascrive"_s, u"Sovrascrive file se esiste"_s, 120, 480, 2475, false, false);

    fra = gruppo(pic, u"FraOrdine"_s, u"Ordinamento:"_s, 120, 780, 6195, 615);
    opzioni(
        fra, u"OptOrdine"_s,
        {{u"N.ro Riferim.", 180, 240}, {u"Cliente", 2220, 240}, {u"Rag.Soc.Cliente", 4020, 240}},
        1815);
    opzione(u"OptOrdine"_s, 2)->setVisible(false);

    creaLabel1(pic, 61, u"Stato iniziale al carimento sull'Hub:"_s, 240, 1500, 2430);
    auto *stati = new QComboBox(pic);
    stati->setObjectName(u"cobFEHubStatoIniz"_s);
    posiziona(stati, 2715, 1440, 2655, 315);
    m_controlli[u"cobFEHubStatoIniz"_s].insert(-1, stati);

    fra = gruppo(pic, u"Frame3"_s, u"Controllo dimensione massima file allegati"_s, 120, 1740, 6195,
                 615);
    opzioni(fra, u"OptVerDimAllegati"_s,
            {{u"Bloccante", 180, 240},
             {u"Solo segnalazione", 2220, 240},
             {u"Chiede conferma", 4020, 240}},
            1815);

    casella(u"CheAllegPdf"_s, u"Allegare file pdf automatico se disponibile"_s, 7320, 1860, 3795,
            true, false);
    casella(u"CheFaiLog"_s, u"Log fatture estratte"_s, 0, 2460, 1815, true, false);
    qobject_cast<QLineEdit *>(creaTxt(pic, 320, 1860, 2460, 5955))->setReadOnly(true);

    fra = gruppo(pic, u"fraCaricHub"_s, u"Caricamento sull'Hub"_s, 120, 2760, 3495, 615);
    opzioni(fra, u"OptCarHub"_s, {{u"Immediato", 180, 240}, {u"Differito", 2280, 240}}, 1335);
    fra->setVisible(false);
    fra = gruppo(pic, u"fraTrasfHub"_s, u"Se già trasferito su Hub"_s, 9900, 1080, 6195, 615);
    opzioni(fra, u"OptTrasfHub"_s,
            {{u"Reimposta da trasferire", 180, 240}, {u"Lascia già trasferito", 2640, 240}}, 2295);
    fra->setVisible(false);
    fra = gruppo(pic, u"Frame2"_s, u"Il file verrà scritto in formato"_s, 9180, 2760, 5955, 615);
    opzioni(fra, u"OptVers"_s,
            {{u"1.1 (prima del 01/01/2017)", 120, 240}, {u"1.2 (dal 01/01/2017)", 2640, 180}},
            2415);
    fra->setVisible(false);

    creaLabel1(pic, 300, u"Ultimo file estratto:"_s, 6225, 2340, 1290, 195)->setVisible(false);
    auto *t300 = qobject_cast<QLineEdit *>(creaTxt(pic, 300, 7560, 2280, 5955));
    t300->setReadOnly(true);
    t300->setVisible(false);
    creaLabel1(pic, 310, u"Eventuali allegati:"_s, 6300, 120, 945, 495)->setVisible(false);
    creaTxt(pic, 310, 7350, 60, 4035, 1695)->setVisible(false);
    auto *sfoglia = new QPushButton(u"&Sfoglia"_s, pic);
    sfoglia->setObjectName(u"comSfoglia"_s);
    posiziona(sfoglia, 6360, 840, 915, 375);
    sfoglia->setVisible(false);
    m_controlli[u"comSfoglia"_s].insert(-1, sfoglia);
    connect(sfoglia, &QPushButton::clicked, this,
            [this] { vb::guarded("comSfoglia_Click", [&] { comSfoglia_Click(); }); });

    etichetta(u"LabOrdStaDett"_s, u"Ordinamento righe dettaglio:"_s, 8460, 2520, 1980, 195);
    auto *ordine = new QComboBox(pic);
    ordine->setObjectName(u"cobOrdStaDett"_s);
    ordine->addItem(u"come visualizzate in gestione (standard)"_s);
    posiziona(ordine, 10500, 2460, 555, 315);
    ordine->setVisible(false);
    m_controlli[u"cobOrdStaDett"_s].insert(-1, ordine);

    // Link-style labels: nothing in the window shows them.
    for (QLabel *l :
         {etichetta(u"labwwwVerifica"_s, u"Pagina verifiche XML"_s, 3660, 2940, 2355, 315),
          etichetta(u"labwwwInvio"_s, u"Apri pagina per invio"_s, 6000, 2940, 2355, 315)}) {
        l->setStyleSheet(u"color: blue;"_s);
        l->setCursor(Qt::PointingHandCursor);
    }

    fra =
        gruppo(pic, u"FraIvaPerCassa"_s, u"Stampa scritta Iva per cassa"_s, 11100, 1200, 3555, 735);
    opzioni(fra, u"OptIvaPerCassa"_s,
            {{u"Da elaborazione", 60, 300}, {u"Sempre", 1740, 300}, {u"Mai", 2760, 300}}, 1215);
    fra->setVisible(false);
    casella(u"cheInvioEmail"_s, u"Invia fattura per Email"_s, 11040, 540, 3015, false, false);
    casella(u"ChePdfUno"_s, u"Unico file pdf per tutte le fatture"_s, 11040, 960, 3015, false,
            false);
    casella(u"ChePdfAutom"_s, u"Nome file automatico per Pdf"_s, 11040, 180, 3015, false, false);
    auto *testi = new QPushButton(u"Cambia testi"_s, pic);
    testi->setObjectName(u"ComEmailTesti"_s);
    posiziona(testi, 11220, 1920, 1155, 315);
    testi->setVisible(false);
    m_controlli[u"ComEmailTesti"_s].insert(-1, testi);

    for (const QString &nome : {u"OptTipoSta"_s, u"OptOrdine"_s}) {
        for (auto it = m_controlli[nome].cbegin(); it != m_controlli[nome].cend(); ++it) {
            const int Index = it.key();
            connect(qobject_cast<QRadioButton *>(it.value()), &QRadioButton::toggled, this,
                    [this, nome, Index](bool scelta) {
                        if (!scelta)
                            return;
                        if (nome == u"OptTipoSta"_s)
                            vb::guarded("OptTipoSta_Click", [&] { OptTipoSta_Click(Index); });
                        else
                            vb::guarded("OptOrdine_Click", [&] { OptOrdine_Click(Index); });
                    });
        }
    }
}

void frmScaFat::creaPannelloIntervalli(QWidget *pic)
{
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
    }
    auto *tipo = qobject_cast<QLineEdit *>(txtCampo(130));
    tipo->setMaxLength(1);
    tipo->setText(u"C"_s);
    tipo->setVisible(false);

    for (const int Index : {10, 20, 140, 150}) {
        const double riga = Index == 10 ? 180 : Index == 20 ? 480 : Index == 140 ? 1920 : 2220;
        auto *lab = new QLabel(pic);
        controlli::impostaIndice(lab, u"lab"_s, Index);
        lab->setFrameShape(QFrame::Box);
        lab->setStyleSheet(u"color: blue;"_s);
        posiziona(lab, 3960, riga, 4515, 315);
        m_controlli[u"lab"_s].insert(Index, lab);
        auto *hlp = new QPushButton(u"..."_s, pic);
        controlli::impostaIndice(hlp, u"ComHlp"_s, Index);
        posiziona(hlp, 3600, riga, 255, 315);
        // The look-up gives the focus to its field.
        hlp->setFocusPolicy(Qt::NoFocus);
        m_controlli[u"ComHlp"_s].insert(Index, hlp);
        connect(hlp, &QPushButton::clicked, this,
                [this, Index] { vb::guarded("ComHlp_Click", [&] { ComHlp_Click(Index); }); });
    }

    creaLabel1(pic, 8, u"Tipo fattura:"_s, 1500, 1620, 855);
    auto *frame4 = new QFrame(pic);
    frame4->setObjectName(u"Frame4"_s);
    frame4->setFrameShape(QFrame::Box);
    posiziona(frame4, 2460, 1440, 5235, 435);
    creaOpzioni(frame4, u"optTipoFattura"_s,
                {{u"A cliente", 120, 120}, {u"A fornitore", 1740, 120}, {u"Entrambi", 3480, 120}},
                1155);
    for (int Index = 0; Index < 3; ++Index) {
        connect(opzione(u"optTipoFattura"_s, Index), &QRadioButton::toggled, this,
                [this, Index](bool scelta) {
                    if (scelta)
                        vb::guarded("optTipoFattura_Click", [&] { optTipoFattura_Click(Index); });
                });
    }

    auto *sel = new QPushButton(u"Seleziona Classi/Attrib. CF"_s, pic);
    sel->setObjectName(u"ComSelCliFor"_s);
    posiziona(sel, 8820, 1920, 1635, 615);
    m_controlli[u"ComSelCliFor"_s].insert(-1, sel);
    connect(sel, &QPushButton::clicked, this,
            [this] { vb::guarded("ComSelCliFor_Click", [&] { ComSelCliFor_Click(); }); });

    auto *noInvio = new QCheckBox(u"Solo fatture non inviate all'Hub"_s, pic);
    noInvio->setObjectName(u"CheNoInvio"_s);
    posiziona(noInvio, 2460, 2580, 3795, 255);
    noInvio->setChecked(true);
    m_controlli[u"CheNoInvio"_s].insert(-1, noInvio);

    auto *frame1 = gruppo(pic, u"Frame1"_s, u"Esito invio email"_s, 60, 3300, 8175, 615);
    creaOpzioni(frame1, u"OptInvEmail"_s,
                {{u"Tutte", 180, 300},
                 {u"Non Inviate", 1260, 300},
                 {u"Fallite", 2700, 300},
                 {u"Riuscite", 3900, 300},
                 {u"Escluse \"da non inviare\"", 5100, 300}},
                1095);
    posiziona(opzione(u"OptInvEmail"_s, 4), 5100, 300, 2955, 255);
    frame1->setVisible(false);
}

void frmScaFat::creaPannelloStampa(QWidget *pic)
{
    const struct
    {
        int Index;
        double left, top, width;
    } campi[] = {{160, 6900, 420, 495},  {180, 2100, 60, 1215}, {190, 3900, 60, 735},
                 {200, 2100, 420, 1215}, {210, 3900, 420, 735}, {220, 6540, 840, 1155},
                 {230, 8940, 420, 495}};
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
        if (e.Index == 3)
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    controllo(u"Label1"_s, 220)->setVisible(false);
    txtCampo(220)->setVisible(false);

    for (const int Index : {190, 210}) {
        auto *b = new QPushButton(u"&Ora Standard"_s, pic);
        controlli::impostaIndice(b, u"ComOraDef"_s, Index);
        posiziona(b, 4800, Index == 190 ? 60 : 420, 1215, 315);
        b->setVisible(Index == 190);
        m_controlli[u"ComOraDef"_s].insert(Index, b);
    }
    auto *fine = new QCheckBox(u"Stampa file doc finale"_s, pic);
    fine->setObjectName(u"cheStaDocFine"_s);
    posiziona(fine, 5760, 1260, 2115, 255);
    fine->setChecked(true);
    m_controlli[u"cheStaDocFine"_s].insert(-1, fine);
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
        auto *b = new QPushButton(QString::fromUtf16(c.caption), pic);
        b->setObjectName(QString::fromUtf16(c.nome));
        posiziona(b, c.left, c.top, c.width, c.height);
        b->setVisible(c.visibile);
        m_controlli[b->objectName()].insert(-1, b);
    }
    auto *stampante = new QLabel(u"Stampante attuale:"_s, pic);
    stampante->setObjectName(u"labStaAttuale"_s);
    stampante->setAlignment(Qt::AlignCenter);
    stampante->setFrameShape(QFrame::Box);
    stampante->setAutoFillBackground(true);
    stampante->setStyleSheet(u"background-color: #c0c0c0;"_s);
    posiziona(stampante, 0, 1800, 5055, 495);
    m_controlli[u"labStaAttuale"_s].insert(-1, stampante);
}

bool frmScaFat::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QWidget *>(oggetto);
    if (casella == nullptr || casella->window() != this || !controlli::haNome(casella, u"txt"_s))
        return FormContratto::eventFilter(oggetto, evento);
    const int Index = controlli::indice(casella);
    const GestoriCampo gestori{[&] { txt_GotFocus(Index); }, [&] { txt_LostFocus(Index); },
                               [&](int KeyCode, int Shift) {
                                   // The window sees the key first (key preview), then the field.
                                   Form_KeyUp(KeyCode, Shift);
                                   qint16 i = qint16(Index);
                                   qint16 k = qint16(KeyCode);
                                   qint16 s = qint16(Shift);
                                   txt_KeyUp(i, k, s);
                               }};
    // A key released in a field is handled here, not again by the window.
    if (InoltraEventoCampo(evento, gestori))
        return true;
    return FormContratto::eventFilter(oggetto, evento);
}

void frmScaFat::keyReleaseEvent(QKeyEvent *evento)
{
    if (!evento->isAutoRepeat()) {
        TastoVb t = tastoVb(evento);
        vb::guarded("Form_KeyUp", [&] { Form_KeyUp(t.KeyCode, t.Shift); });
    }
    FormContratto::keyReleaseEvent(evento);
}
