#include "print_output/FrmSceltaStamForm.h"

#include "core/ValoriMenu.h"
#include "print_output/FinestraDatiEmail.h"
#include "print_output/FrmSceltaStamForm_p.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/tastiera.h"
#include "ui_common/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using scelta_stampa::alClic;

namespace {

// The window's client area, twips.
constexpr double LarghezzaForm = 11700;
constexpr double AltezzaForm = 7980;
// The two print-type frames and the PDF and e-mail panel lie one on top of the other.
const QRectF AreaTipo(120, 720, 11460, 5880);

} // namespace

FrmSceltaStamForm::FrmSceltaStamForm(QWidget *parent)
    : FormContratto(u"FrmSceltaStamForm"_s, parent)
{
    // Creation (Form_Initialize): the e-mail members start as the members say.
    setWindowTitle(u"Scelta della modalità di stampa e del Formato di Stampa"_s);
    creaControlli();
}

FrmSceltaStamForm::~FrmSceltaStamForm() = default;

QString FrmSceltaStamForm::osDescEmail(int i) const
{
    if (i < 0 || i > 4)
        vb::raise(vb::ErrIndiceFuoriIntervallo, u"osDescEmail"_s);
    return m_osDescEmail.at(i);
}

void FrmSceltaStamForm::osDescEmail(int i, const QString &valore)
{
    if (i < 0 || i > 4)
        vb::raise(vb::ErrIndiceFuoriIntervallo, u"osDescEmail"_s);
    m_osDescEmail.at(i) = valore;
}

QWidget *FrmSceltaStamForm::controllo(const QString &nome, int Index) const
{
    return m_controlli.value(nome).value(Index);
}

QRadioButton *FrmSceltaStamForm::opzione(const QString &nome, int Index) const
{
    return qobject_cast<QRadioButton *>(controllo(nome, Index));
}

QTableWidget *FrmSceltaStamForm::griglia(const QString &nome) const
{
    return qobject_cast<QTableWidget *>(controllo(nome));
}

QStringList FrmSceltaStamForm::righeGriglia(const QString &nome) const
{
    QStringList righe;
    const QTableWidget *g = griglia(nome);
    for (int r = 0; g && r < g->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < g->columnCount(); ++c)
            celle.append(g->item(r, c) ? g->item(r, c)->text() : QString());
        righe.append(celle.join(u'\t'));
    }
    return righe;
}

QWidget *FrmSceltaStamForm::registra(QWidget *w, const QString &nome, int Index)
{
    if (Index >= 0)
        controlli::impostaIndice(w, nome, Index);
    else
        w->setObjectName(nome);
    m_controlli[nome].insert(Index, w);
    return w;
}

template <typename Pulsante>
Pulsante *FrmSceltaStamForm::creaPulsante(QWidget *padre, const QString &nome, int Index,
                                          const QString &caption, double left, double top,
                                          double width)
{
    auto *p = new Pulsante(caption, padre);
    registra(p, nome, Index);
    posiziona(p, left, top, width, 255);
    return p;
}

QRadioButton *FrmSceltaStamForm::creaOpzione(QWidget *fra, const QString &nome, int Index,
                                             const QString &caption, double left, double top,
                                             double width)
{
    return creaPulsante<QRadioButton>(fra, nome, Index, caption, left, top, width);
}

QCheckBox *FrmSceltaStamForm::creaCheck(QWidget *padre, const QString &nome, int Index,
                                        const QString &caption, double left, double top,
                                        double width)
{
    return creaPulsante<QCheckBox>(padre, nome, Index, caption, left, top, width);
}

QTableWidget *FrmSceltaStamForm::creaGriglia(QWidget *fra, const QString &nome,
                                             const QStringList &intestazione, double left,
                                             double top, double width, double height)
{
    auto *g = new QTableWidget(0, 3, fra);
    registra(g, nome);
    posiziona(g, left, top, width, height);
    g->setHorizontalHeaderLabels(intestazione);
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Column widths: the width of "9999" and of a run of "M" in the window's font.
    const QFontMetrics fm(g->font());
    const bool stampanti = intestazione.value(1) == u"Nome"_s;
    const int larghezze[] = {fm.horizontalAdvance(u"9999"_s) + 8,
                             fm.horizontalAdvance(QString(stampanti ? 22 : 8, u'M')) + 8,
                             fm.horizontalAdvance(QString(stampanti ? 8 : 30, u'M')) + 8};
    for (int c = 0; c < 3; ++c)
        g->setColumnWidth(c, larghezze[c]);
    return g;
}

void FrmSceltaStamForm::creaControlli()
{
    QWidget *fra0 = creaFrame(this, u"Tipo stampa doc.:"_s, 0, QRectF(120, 60, 11460, 615));
    creaOpzione(fra0, u"OptTipoStampa"_s, 0, u"&Laser (caratteri proporzionali)"_s, 240, 270, 3600)
        ->setChecked(true);
    creaOpzione(fra0, u"OptTipoStampa"_s, 1,
                u"&File/stampante ad aghi              (caratteri a lunghezza fissa)"_s, 4200, 270,
                6900);
    for (int i = 0; i < 2; ++i)
        alClic(opzione(u"OptTipoStampa"_s, i), "OptTipoStampa_Click",
               [this, i] { OptTipoStampa_Click(i); });

    const QString titoliTipo[] = {u"Laser (caratteri proporzionali):"_s,
                                  u"File/stampante ad aghi (caratteri a lunghezza fissa):"_s};
    for (int i = 0; i < 2; ++i) {
        auto *fra = new QGroupBox(titoliTipo[i], this);
        registra(fra, u"FraOpzTip"_s, i);
        // Opaque, so that the frame in front hides the one behind it.
        fra->setAutoFillBackground(true);
        posiziona(fra, AreaTipo.left(), AreaTipo.top(), AreaTipo.width(), AreaTipo.height());
    }
    creaTipoLaser(controllo(u"FraOpzTip"_s, 0));
    creaTipoAghi(controllo(u"FraOpzTip"_s, 1));

    const auto comando = [this](const QString &nome, const QString &caption, double left) {
        auto *b = new QPushButton(caption, this);
        registra(b, nome);
        posiziona(b, left, 6720, 1800, 495);
        return b;
    };
    alClic(comando(u"ComSalvaDef"_s, u"&Salva Modello"_s, 120), "ComSalvaDef_Click",
           [this] { ComSalvaDef_Click(); });
    alClic(comando(u"ComCancDef"_s, u"&Cancella Modello"_s, 2040), "ComCancDef_Click",
           [this] { ComCancDef_Click(); });
    alClic(comando(u"ComChiudi"_s, u"&Chiudi"_s, 9780), "ComChiudi_Click",
           [this] { ComChiudi_Click(); });
    auto *didascalia = new QLabel(u"Num.Stampanti disponibili"_s, this);
    posiziona(didascalia, 4080, 6870, 2400, 255);
    posiziona(registra(new QLabel(this), u"labTotStamp"_s), 6540, 6870, 600, 255);
    auto *stato = new QLabel(this);
    registra(stato, u"labStaAttuale"_s);
    stato->setWordWrap(true);
    posiziona(stato, 120, 7320, 11460, 555);

    auto *pic = new QFrame(this);
    registra(pic, u"PicPdfEmail"_s);
    pic->setFrameShape(QFrame::Box);
    pic->setAutoFillBackground(true);
    posiziona(pic, AreaTipo.left(), AreaTipo.top(), AreaTipo.width(), AreaTipo.height());
    creaPannelloPdfEmail(pic);
    pic->setVisible(false);

    // The window's scaling moves and sizes its named controls: the fixed captions take a name,
    // else at a scale other than 1 they would keep their place under a scaled font.
    for (QLabel *etichetta : findChildren<QLabel *>()) {
        if (etichetta->objectName().isEmpty())
            etichetta->setObjectName(u"LabDidascalia"_s);
    }

    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));
}

QTableWidget *FrmSceltaStamForm::creaParteStampante(QWidget *fra, const QString &nomeGriglia,
                                                    int indiceDefault, int indiceFrame,
                                                    const OpzioneStampaSu (&opzioni)[2])
{
    posiziona(new QLabel(u"Stampante"_s, fra), 120, 240, 1500, 195);
    auto *gri =
        creaGriglia(fra, nomeGriglia, {u"N."_s, u"Nome"_s, u"Porta"_s}, 120, 480, 6600, 2000);
    auto *def = new QPushButton(u"Stampante predefinita"_s, fra);
    registra(def, u"ComUsaDef"_s, indiceDefault);
    posiziona(def, 5160, 2520, 1560, 375);
    alClic(def, "ComUsaDef_Click", [this, indiceDefault] { ComUsaDef_Click(indiceDefault); });
    QWidget *su = creaFrame(fra, u"Stampa su: "_s, indiceFrame, QRectF(6900, 240, 2100, 900));
    for (int i = 0; i < 2; ++i) {
        const int Index = opzioni[i].Index;
        alClic(
            creaOpzione(su, u"OptStampaSu"_s, Index, opzioni[i].caption, 120, 270 + 300 * i, 1800),
            "OptStampaSu_Click", [this, Index] { OptStampaSu_Click(Index); });
    }
    opzione(u"OptStampaSu"_s, opzioni[0].Index)->setChecked(true);
    return gri;
}

QGroupBox *FrmSceltaStamForm::creaFrame(QWidget *padre, const QString &caption, int Index,
                                        const QRectF &twips, const QString &nome)
{
    auto *g = new QGroupBox(caption, padre);
    registra(g, nome, Index);
    posiziona(g, twips.left(), twips.top(), twips.width(), twips.height());
    g->installEventFilter(this);
    return g;
}

void FrmSceltaStamForm::creaTipoLaser(QWidget *fra)
{
    QTableWidget *gri =
        creaParteStampante(fra, u"GriPri"_s, 0, 3, {{0, u"&Stampante"_s}, {1, u"&Video"_s}});
    connect(gri, &QTableWidget::cellClicked, this,
            [this] { vb::guarded("GriPri_Click", [this] { GriPri_Click(); }); });
    posiziona(new QLabel(u"Cassetto:"_s, fra), 120, 2610, 900, 255);
    auto *cbo = new QComboBox(fra);
    registra(cbo, u"cboCassetti"_s);
    posiziona(cbo, 1080, 2550, 3960, 315);
    connect(cbo, &QComboBox::activated, this,
            [this] { vb::guarded("cboCassetti_Click", [this] { cboCassetti_Click(); }); });
    auto *forza = new QCheckBox(
        u"Forza la stampa in verticale (Da utilizzarsi solo in caso di foglio più grande  "
        u"dell' A4)"_s,
        fra);
    registra(forza, u"CheForzaVert"_s);
    posiziona(forza, 6900, 1200, 4440, 495);
    alClic(forza, "CheForzaVert_Click", [this] { CheForzaVert_Click(); });
    auto *opz = new QPushButton(u"Opzioni"_s, fra);
    registra(opz, u"ComOpz"_s, 0);
    posiziona(opz, 9150, 330, 1200, 375);

    QWidget *fraOpz = creaFrame(fra, u"Opzioni di Visualizzazione:"_s, 1,
                                QRectF(6900, 1800, 4440, 1080), u"FraOpz"_s);
    posiziona(new QLabel(u"Fattore di visualizzazione:"_s, fraOpz), 120, 300, 2200, 195);
    posiziona(registra(new QLabel(fraOpz), u"labFatt"_s), 2400, 300, 800, 195);
    posiziona(new QLabel(u"Memorizza pagine:"_s, fraOpz), 120, 630, 2200, 195);
    posiziona(registra(new QLabel(fraOpz), u"LabMemVid"_s), 2400, 630, 800, 195);
    auto *cambia = new QPushButton(u"Cambia"_s, fraOpz);
    registra(cambia, u"ComOpz"_s, 1);
    posiziona(cambia, 3300, 360, 1020, 375);

    posiziona(new QLabel(u"Modello"_s, fra), 120, 3000, 1500, 195);
    auto *modelli = creaGriglia(fra, u"GriModelliLas"_s, {u"N."_s, u"Codice"_s, u"Descrizione"_s},
                                120, 3240, 9000, 2520);
    connect(modelli, &QTableWidget::cellClicked, this,
            [this] { vb::guarded("GriModelliLas_Click", [this] { GriModelliLas_Click(); }); });
    auto *pe = new QPushButton(u"Par ini Pdf/Email"_s, fra);
    registra(pe, u"ComParIniPE"_s);
    alClic(pe, "ComParIniPE_Click", [this] { ComParIniPE_Click(); });
    posiziona(pe, 9240, 3240, 2100, 375);
}

void FrmSceltaStamForm::creaTipoAghi(QWidget *fra)
{
    QTableWidget *gri =
        creaParteStampante(fra, u"GriPorte"_s, 3, 4, {{3, u"&Stampante"_s}, {2, u"&File"_s}});
    connect(gri, &QTableWidget::cellClicked, this,
            [this] { vb::guarded("griPorte_Click", [this] { griPorte_Click(); }); });

    QWidget *fraFis = creaFrame(fra, u"File per stampa a caratteri lunghezza fissa"_s, 3,
                                QRectF(120, 2970, 6600, 735), u"FraOpz"_s);
    posiziona(new QLabel(u"File di stampa:"_s, fraFis), 120, 330, 1300, 195);
    posiziona(registra(new QLabel(fraFis), u"LabFileStampaFis"_s), 1440, 330, 3780, 195);
    auto *nome = new QPushButton(u"&Nome File"_s, fraFis);
    registra(nome, u"ComOpz"_s, 3);
    posiziona(nome, 5280, 270, 1200, 375);

    creaOpzioniFile(fra);

    posiziona(new QLabel(u"Modello"_s, fra), 120, 3780, 1500, 195);
    auto *modelli = creaGriglia(fra, u"GriModelliMod"_s, {u"N."_s, u"Codice"_s, u"Descrizione"_s},
                                120, 4020, 6600, 1740);
    connect(modelli, &QTableWidget::cellClicked, this,
            [this] { vb::guarded("GriModelliMod_Click", [this] { GriModelliMod_Click(); }); });
    for (int i = 0; i < 4; ++i)
        alClic(qobject_cast<QAbstractButton *>(controllo(u"ComOpz"_s, i)), "ComOpz_Click",
               [this, i] { ComOpz_Click(i); });
}

void FrmSceltaStamForm::creaOpzioniFile(QWidget *fra)
{
    QWidget *fraFile =
        creaFrame(fra, u"Opzioni del file:"_s, 2, QRectF(6900, 1200, 4440, 2880), u"FraOpz"_s);
    posiziona(new QLabel(u"File di stampa:"_s, fraFile), 120, 270, 1200, 195);
    posiziona(registra(new QLabel(fraFile), u"LabFileName"_s), 1350, 270, 2980, 195);
    posiziona(new QLabel(u"Formato:"_s, fraFile), 120, 540, 1200, 195);
    posiziona(registra(new QLabel(fraFile), u"LabFileForm"_s), 1350, 540, 1980, 195);
    auto *cambia = new QPushButton(u"Cambia"_s, fraFile);
    registra(cambia, u"ComOpz"_s, 2);
    posiziona(cambia, 3390, 480, 930, 375);

    QWidget *sep = creaFrame(fraFile, u"Separatore campi :"_s, 1, QRectF(120, 900, 2100, 1320));
    const QString separatori[] = {u"Ta&bulatore"_s, u"&Punto e virgola"_s, u"&Virgola"_s,
                                  u"&Spazio"_s};
    for (int i = 0; i < 4; ++i) {
        alClic(creaOpzione(sep, u"OptSepCampi"_s, i, separatori[i], 120, 240 + 255 * i, 1860),
               "OptSepCampi_Click", [this, i] { OptSepCampi_Click(i); });
    }
    QWidget *del = creaFrame(fraFile, u"Qualificatore testo:"_s, 2, QRectF(2280, 900, 2040, 1065));
    const QString qualificatori[] = {u"\" &Doppio apice"_s, u"' S&ingolo apice"_s, u"&Nessuno"_s};
    for (int i = 0; i < 3; ++i) {
        alClic(creaOpzione(del, u"OptDelimStr"_s, i, qualificatori[i], 120, 240 + 255 * i, 1800),
               "OptDelimStr_Click", [this, i] { OptDelimStr_Click(i); });
    }
    auto *num = new QCheckBox(u"Tolgo il formato nei campi numerici"_s, fraFile);
    registra(num, u"CheNumNoForm"_s);
    posiziona(num, 120, 2340, 4200, 255);
    alClic(num, "CheNumNoForm_Click", [this] { CheNumNoForm_Click(); });
}

bool FrmSceltaStamForm::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QWidget *>(oggetto);
    if (casella && controlli::haNome(casella, u"txt"_s)) {
        const int Index = controlli::indice(casella);
        const GestoriCampo gestori{
            [&] { txt_GotFocus(Index); }, [&] { txt_LostFocus(Index); },
            [&](int KeyCode, int Shift) { txtKeyUp(Index, KeyCode, Shift); }};
        if (InoltraEventoCampo(evento, gestori))
            return true;
        return FormContratto::eventFilter(oggetto, evento);
    }
    if (evento->type() == QEvent::MouseButtonDblClick) {
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (w && controlli::haNome(w, u"Fra"_s)) {
            const int indice = controlli::indice(w);
            vb::guarded("Fra_DblClick", [&] { Fra_DblClick(indice); });
        }
    }
    return FormContratto::eventFilter(oggetto, evento);
}

void FrmSceltaStamForm::statoIniziale()
{
    opzione(u"OptTipoStampa"_s, 0)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        controllo(u"OptStampaSu"_s, i)->setEnabled(true);
    opzione(u"OptStampaSu"_s, 0)->setChecked(true);
    opzione(u"OptStampaSu"_s, 3)->setChecked(true);
    controllo(u"ComUsaDef"_s, 3)->setVisible(true);
    controllo(u"PicPdfEmail"_s)->setVisible(false);
    for (const QString &griglia :
         {u"GriPri"_s, u"GriPorte"_s, u"GriModelliLas"_s, u"GriModelliMod"_s}) {
        this->griglia(griglia)->clearContents();
        this->griglia(griglia)->setRowCount(0);
    }
}

void FrmSceltaStamForm::Form_KeyDown(int &KeyCode, int &Shift)
{
    if (GestisciKeyDown(KeyCode, Shift, this) > 0)
        return;
    GestisciTastiComandi(KeyCode, Shift, this);
    if (KeyCode != 0 && focusWidget() == controllo(u"GriPri"_s)) {
        GriPri_KeyDown(KeyCode, Shift);
        if (KeyCode == 13)
            KeyCode = 0;
    }
}

void FrmSceltaStamForm::Form_KeyPress(int &KeyAscii)
{
    KeyAscii = GestisciKeyPress(KeyAscii, this);
}

void FrmSceltaStamForm::Form_Load()
{
    HelpContextID = 36;
    controllo(u"PicPdfEmail"_s)->setProperty("HelpContextID", 32);
    m_riempimento = 0;
    m_voceConfigurazione = {6, 19, 17, 11, 10, 14, 15, 8, 12, 9, 18, 20, 21};
    osRisVidKey = u"StaVid"_s;
    // The controls outlive an unload: they are scaled once, and every load starts them again
    // from their design state.
    if (!m_ridimensionata) {
        double fattore = -2;
        RidimensionaForm(this, false, fattore);
        m_ridimensionata = true;
    }
    statoIniziale();
    AttivaAnteprimaTasti(this);

    QString elenco =
        LeggiParPersonal(u"Tutti"_s, u"StampantiNoCassetti"_s, Variant(u""_s)).toString();
    if (!UtilGenerali::istanza().Vuoto(Variant(elenco)) && elenco.toLower() != u"tutte"_s) {
        if (!elenco.startsWith(u','))
            elenco.prepend(u',');
        if (!elenco.endsWith(u','))
            elenco.append(u',');
    }
    m_stampantiNoCassetti = elenco;
}

void FrmSceltaStamForm::closeEvent(QCloseEvent *event)
{
    bool scaricata = false;
    vb::guarded("Form_Unload", [&] { scaricata = Scarica(); });
    if (scaricata)
        event->accept();
    else
        event->ignore();
}

void FrmSceltaStamForm::showEvent(QShowEvent *event)
{
    FormContratto::showEvent(event);
    vb::guarded("Form_Activate", [this] { Form_Activate(); });
}

void FrmSceltaStamForm::ComChiudi_Click()
{
    Scarica();
}

FrmSceltaStamForm &FormSceltaStampa()
{
    StatoFinestre &finestre = Finestre();
    if (auto *finestra = qobject_cast<FrmSceltaStamForm *>(finestre.ofrmSceltaStamForm.data()))
        return *finestra;
    auto *finestra = new FrmSceltaStamForm();
    // A hidden top-level window has no parent to delete it: the application does, as it quits.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, finestra,
                         [finestra] { delete finestra; });
    finestre.ofrmSceltaStamForm = finestra;
    return *finestra;
}

namespace {

/// The e-mail login request through the program's destination window.
class FinestraDatiEmailProgramma final : public FinestraDatiEmail
{
public:
    void Carica() override { FormSceltaStampa().Carica(); }
    void Scarica() override { FormSceltaStampa().Scarica(); }
    void ogOpzSta(OpzioniStampa *opzioni) override { FormSceltaStampa().ogOpzSta = opzioni; }
    void oiRichDatiEmail(qint16 modo) override { FormSceltaStampa().oiRichDatiEmail = modo; }
    bool RichDatiEmail() override { return FormSceltaStampa().RichDatiEmail(); }
};

} // namespace

void InstallaFinestraDatiEmail()
{
    static FinestraDatiEmailProgramma finestra;
    FinestraDatiEmail::installa(&finestra);
}
