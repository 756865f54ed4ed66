// The destination window: the PDF and e-mail settings panel PicPdfEmail and the e-mail login
// request.

#include "core/ValoriMenu.h"
#include "print_output/FrmSceltaStamForm.h"
#include "print_output/FrmSceltaStamForm_p.h"
#include "print_output/ImpostazioniPdfEmail.h"
#include "print_output/SceltaEmailCliente.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/UtilFinestre.h"
#include "ui_common/casellaTesto.h"
#include "ui_common/coloriVb.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/impostaForm.h"
#include "ui_common/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using scelta_stampa::alClic;

namespace {

// Colour handed to VerificaCampiForm in CtrlTxtValidi for the fields it rejects.
constexpr qint32 ColoreErrore = 0xFF;
// The save marks' column, twips from the left of their panel.
constexpr double ColonnaSegni = 5280;
// Column of the save marks inside each configuration frame PicEmailAttiva, which sits 5760 twips
// from the panel's left, so these marks end up at 5760 + 5520 = 11280 twips on the panel and still
// fit in the frame's 5940-twip width.
constexpr double ColonnaSegniConfig = 5520;
constexpr double LatoSegno = 255; // a save mark's width
// Width of the "Salvare" heading; intestazioneSegni right-aligns it so its right edge meets the
// marks' right edge.
constexpr double LarghezzaIntestazioneSegni = 720;
// The sending types in the order of the option buttons of a configuration.
const QString TipiInvio[] = {u"S"_s, u"C"_s, u"O"_s, u"E"_s, u""_s};

// Shows the text with a single Ok button.
void messaggio(const QString &testo)
{
    msgCom(testo, u"&Ok"_s);
}

/// The heading "Salvare" over a column of save marks, ending where the marks end: the marks of
/// a configuration lie at the window's right edge.
void intestazioneSegni(QWidget *padre, double colonna, double top)
{
    auto *l = new QLabel(u"Salvare"_s, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // For the panel's column the label starts at 5280 + 255 − 720 = 4815 and ends at 5535, the
    // right edge of the marks.
    posiziona(l, colonna + LatoSegno - LarghezzaIntestazioneSegni, top, LarghezzaIntestazioneSegni,
              255);
}

} // namespace

// Builds a text box registered as "txt" with Index, with an optional caption label before it, and
// returns the box. The box starts after the caption's width.
QWidget *FrmSceltaStamForm::creaTxt(QWidget *padre, int Index, const QString &caption, double left,
                                    double top, double larghezzaCaption, double width)
{
    // The label sits 30 twips lower than the box so its text lines up with the box's text. An
    // empty caption makes no label, and the recipient boxes pass a width of 0 for it.
    if (!caption.isEmpty())
        posiziona(new QLabel(caption, padre), left, top + 30, larghezzaCaption, 255);
    auto *t = new QLineEdit(padre);
    registra(t, u"txt"_s, Index);
    posiziona(t, left + larghezzaCaption, top, width, 285);
    // The window itself filters the box's events.
    t->installEventFilter(this);
    return t;
}

// Builds the PDF and e-mail panel. Each value control has a save mark registered as
// "ChePdfEmailSalva" under its item number. Ticks are "ChePdfEmailVal" with that number, and text
// boxes are "txt" with 1000 plus that number. The numbers of marks, ticks and boxes therefore line
// up: the PDF path is box 1003 and mark 3.
void FrmSceltaStamForm::creaPannelloPdfEmail(QWidget *pic)
{
    auto *titolo = new QLabel(u"Parametri per stampe pdf ed email"_s, pic);
    posiziona(titolo, 120, 60, 4000, 255);
    intestazioneSegni(pic, ColonnaSegni, 60);
    // Puts an item's save mark on the same line as its control.
    const auto segno = [&](int voce, double top) {
        creaCheck(pic, u"ChePdfEmailSalva"_s, voce, QString(), ColonnaSegni, top, LatoSegno);
    };
    // The three PDF ticks, 300 twips apart, each with its save mark of the same number.
    const struct
    {
        int voce;
        const char16_t *caption;
        double top;
    } caselle[] = {{1, u"Usa PdfCreator", 360},
                   {2, u"Usa Pdf995", 660},
                   {4, u"Apertura automatica file pdf dopo la stampa", 960}};
    for (const auto &c : caselle) {
        creaCheck(pic, u"ChePdfEmailVal"_s, c.voce, QString::fromUtf16(c.caption), 120, c.top,
                  5000);
        segno(c.voce, c.top);
    }
    creaTxt(pic, 1003, u"Percorso file per pdf"_s, 120, 1260, 1800, 2400);
    segno(3, 1260);

    auto *lab = new QLabel(u"Indirizzo Email a cui si invia"_s, pic);
    registra(lab, u"Lab"_s, 1005);
    posiziona(lab, 120, 1590, 2400, 255);
    auto *quale = new QComboBox(pic);
    registra(quale, u"CobQualeEmail"_s);
    quale->addItems({u"Standard"_s, u"Amministrativo"_s, u"Commerciale"_s, u"Spedizioni"_s});
    // The two choices go on the line under their label, where the recipient boxes (always
    // hidden here) would be: beside it their texts would not fit.
    posiziona(quale, 120, 1890, 2280, 315);
    connect(quale, &QComboBox::activated, this,
            [this] { vb::guarded("CobQualeEmail_Click", [this] { CobQualeEmail_Click(); }); });
    auto *tutti = new QComboBox(pic);
    registra(tutti, u"cobEmailTuttiSost"_s);
    tutti->addItems({u"Valido per tutti"_s, u"Valore predefinito"_s});
    posiziona(tutti, 2460, 1890, 2280, 315);
    connect(tutti, &QComboBox::activated, this, [this] {
        vb::guarded("cobEmailTuttiSost_Click", [this] { cobEmailTuttiSost_Click(); });
    });

    // Chooses which of the three recipient boxes is shown; CboEmailToNum_Click stores the choice
    // as 1 to 3.
    auto *toNum = new QComboBox(pic);
    registra(toNum, u"CboEmailToNum"_s);
    toNum->addItems({u"1"_s, u"2"_s, u"3"_s});
    posiziona(toNum, 120, 1920, 600, 315);
    connect(toNum, &QComboBox::activated, this,
            [this] { vb::guarded("CboEmailToNum_Click", [this] { CboEmailToNum_Click(); }); });
    // The three recipient boxes are built in one place. MostraEmailToCor moves 1505 and 1515 onto
    // 1005 and shows only the chosen one. All three share save mark 5.
    for (int indice : {1005, 1505, 1515})
        creaTxt(pic, indice, QString(), 780, 1920, 0, 4380);
    segno(5, 1920);
    creaTxt(pic, 1520, u"Indir. temporaneo"_s, 120, 2250, 1800, 2880);
    // The "..." button starts 30 twips after box 1520 ends (120 + 1800 + 2880 = 4800). Its index
    // 1520 reaches ComHlp_Click.
    auto *hlp = new QPushButton(u"..."_s, pic);
    registra(hlp, u"ComHlp"_s, 1520);
    posiziona(hlp, 4830, 2250, 330, 285);
    alClic(hlp, "ComHlp_Click", [this] { ComHlp_Click(1520); });

    creaTxt(pic, 1007, u"File di log email"_s, 120, 2580, 1800, 2400);
    segno(7, 2580);
    creaCheck(pic, u"ChePdfEmailVal"_s, 13, u"Richiedere notifica email ricevuta "_s, 120, 2910,
              5000);
    segno(13, 2910);
    creaCheck(pic, u"ChePdfEmailVal"_s, 16, u"Abilitare opzione richiesta invio email"_s, 120, 3210,
              5000);
    segno(16, 3210);
    // Each "Cerca" button carries the index of the text box it fills, so ComCerca_Click knows
    // whether to ask for the PDF file (1003) or the log file (1007).
    for (int indice : {1003, 1007}) {
        auto *cerca = new QPushButton(u"Cerca"_s, pic);
        registra(cerca, u"ComCerca"_s, indice);
        posiziona(cerca, 4380, indice == 1003 ? 1260 : 2580, 780, 285);
        alClic(cerca, "ComCerca_Click", [this, indice] { ComCerca_Click(indice); });
    }

    // Index −1 goes to creaFrame for this frame; the configurations' frames pass k instead.
    QGroupBox *dove =
        creaFrame(pic, u"Dove salvare"_s, -1, QRectF(120, 3570, 5040, 900), u"Frame1"_s);
    auto *terminale = new QRadioButton(u"Parametri di questo terminale"_s, dove);
    // SalvaCancIniPE reads only option 1: when it is checked, the common parameters are chosen.
    registra(terminale, u"OptPEDove"_s, 0);
    posiziona(terminale, 120, 270, 4700, 255);
    terminale->setChecked(true);
    auto *comuni = new QRadioButton(u"Parametri comuni a tutti i terminali"_s, dove);
    registra(comuni, u"OptPEDove"_s, 1);
    posiziona(comuni, 120, 570, 4700, 255);

    posiziona(new QLabel(u"Configurazione di invio email Attiva"_s, pic), 120, 4650, 3000, 255);
    // Chooses the active configuration; CboEmailTipoNum_Click turns its index 0 to 2 into
    // m_emailTipoNum 1 to 3.
    auto *tipoNum = new QComboBox(pic);
    registra(tipoNum, u"CboEmailTipoNum"_s);
    tipoNum->addItems({u"Scelta 1"_s, u"Scelta 2"_s, u"Scelta 3"_s});
    posiziona(tipoNum, 3180, 4620, 1500, 315);
    connect(tipoNum, &QComboBox::activated, this,
            [this] { vb::guarded("CboEmailTipoNum_Click", [this] { CboEmailTipoNum_Click(); }); });
    segno(22, 4650);

    // Builds all three configurations, whatever mode the settings later report; only the first
    // starts visible.
    for (int k = 0; k < 3; ++k)
        creaConfigurazioneEmail(pic, k);

    const struct
    {
        const char16_t *nome;
        const char16_t *caption;
        void (FrmSceltaStamForm::*gestore)();
    } pulsanti[] = {
        {u"ComPEOk", u"&Ok", &FrmSceltaStamForm::ComPEOk_Click},
        {u"ComPEAnnulla", u"&Annulla", &FrmSceltaStamForm::ComPEAnnulla_Click},
        {u"ComPESalva", u"&Salva su file Ini", &FrmSceltaStamForm::ComPESalva_Click},
        {u"ComPERileggi", u"&Rileggi da file Ini", &FrmSceltaStamForm::ComPERileggi_Click},
        {u"ComPECanc", u"&Cancella su file Ini", &FrmSceltaStamForm::ComPECanc_Click},
        {u"ComPeDatiCor", u"Ri&leggi dati correnti", &FrmSceltaStamForm::ComPeDatiCor_Click},
        {u"ComPESel", u"S&eleziona tutto", &FrmSceltaStamForm::ComPESel_Click},
        {u"ComPEDesel", u"&Deseleziona tutto", &FrmSceltaStamForm::ComPEDesel_Click},
    };
    // The buttons are 1380 twips wide and set 1440 apart, so the eight span from 120 to 120 + 7 ×
    // 1440 + 1380 = 11580.
    double left = 120;
    for (const auto &p : pulsanti) {
        auto *b = new QPushButton(QString::fromUtf16(p.caption), pic);
        registra(b, QString::fromUtf16(p.nome));
        posiziona(b, left, 7260, 1380, 495);
        // The member pointer is copied out because p belongs to a local array that is gone when
        // the button is clicked; the lambda keeps its own copy.
        const auto gestore = p.gestore;
        // All eight buttons report errors under the same name.
        alClic(b, "ComPE_Click", [this, gestore] { (this->*gestore)(); });
        left += 1440;
    }
}

// Builds configuration k in its own frame. All of its indices are shifted by 100 × k: for the
// second configuration (k = 1), the SMTP server box is txt 1111 and its save mark is 111. The
// three frames share one place; MostraEmailTipoCor shows the active one.
void FrmSceltaStamForm::creaConfigurazioneEmail(QWidget *pic, int k)
{
    auto *attiva = new QFrame(pic);
    registra(attiva, u"PicEmailAttiva"_s, k);
    posiziona(attiva, 5760, 120, 5940, 6960);
    attiva->setVisible(k == 0);
    // This offset is the one MostraIniPE, AggIniPE, CtrlTxtValidi and ComPEOk_Click add when they
    // reach configuration k.
    const int offset = 100 * k;
    const auto segno = [&](int voce, double top) {
        creaCheck(attiva, u"ChePdfEmailSalva"_s, voce + offset, QString(), ColonnaSegniConfig, top,
                  LatoSegno);
    };
    intestazioneSegni(attiva, ColonnaSegniConfig, 0);

    QGroupBox *tipo =
        creaFrame(attiva, u"Tipo Invio"_s, k, QRectF(0, 240, 5400, 600), u"FraTipoInvio"_s);
    const QString captions[] = {u"Sendmail"_s, u"CDO"_s, u"Outlook"_s, u"See"_s, u"Non usato"_s};
    // Option indices are 5 × k + i, and option i matches TipiInvio[i]. The first configuration
    // gets only four options, without "Non usato"; the others get five, the fifth at 120 + 4 ×
    // 1050 = 4320.
    for (int i = 0; i < (k == 0 ? 4 : 5); ++i) {
        creaOpzione(tipo, u"OptPETipoInvio"_s, 5 * k + i, captions[i], 120 + 1050 * i, 270, 1020)
            ->setChecked(i == 0);
    }
    // Mark 6 saves the send type.
    segno(6, 450);

    const struct
    {
        int voce;
        const char16_t *caption;
    } righe[] = {{8, u"Indirizzo email di chi invia"},
                 {9, u"Descriz. email di invio(centro)"},
                 {10, u"Tipo server (Solo per CDO)"},
                 {11, u"Server SMTP"},
                 {12, u"Indirizzo di replay"},
                 {14, u"Login Email"},
                 {15, u"Pwd Email"},
                 {17, u"Numero testo da usare"},
                 {18, u"Descriz. per l'oggetto email"},
                 {19, u"Numero porta SMTP"},
                 {21, u"Directory stunnel"}};
    // Eleven rows, each 360 twips below the previous one: the last (item 21) is at 960 + 10 × 360
    // = 4560, and top ends at 4920.
    double top = 960;
    for (const auto &r : righe) {
        // The stunnel box is narrower (it ends at 2520 + 2100 = 4620) to leave room for its
        // "Cerca" button at 4680.
        const bool cartella = r.voce == 21;
        QWidget *t = creaTxt(attiva, 1000 + r.voce + offset, QString::fromUtf16(r.caption), 0, top,
                             2520, cartella ? 2100 : 2880);
        if (r.voce == 15)
            qobject_cast<QLineEdit *>(t)->setEchoMode(QLineEdit::Password);
        segno(r.voce, top);
        top += 360;
    }
    // The button carries the stunnel box's own index, and ComCerca_Click recognises 1021, 1121 and
    // 1221 as folder requests.
    const int cerca = 1021 + offset;
    auto *b = new QPushButton(u"Cerca"_s, attiva);
    registra(b, u"ComCerca"_s, cerca);
    // top − 360 is the line of the last row, item 21.
    posiziona(b, 4680, top - 360, 720, 285);
    alClic(b, "ComCerca_Click", [this, cerca] { ComCerca_Click(cerca); });
    // The SSL tick goes on the line after the rows. CtrlTxtValidi requires the "See" type and an
    // existing stunnel folder when it is ticked.
    creaCheck(attiva, u"ChePdfEmailVal"_s, 20 + offset, u"Usa SSL per l'invio dell'email"_s, 0, top,
              5000);
    segno(20, top);
}

QString FrmSceltaStamForm::testoTxt(int Index) const
{
    // Reads the text of the box through the CasellaTesto wrapper.
    return CasellaTesto(controllo(u"txt"_s, Index)).testo();
}

void FrmSceltaStamForm::impostaTxt(int Index, const QString &testo)
{
    CasellaTesto(controllo(u"txt"_s, Index)).impostaTesto(testo);
}

// False also when the control found is not a checkbox.
bool FrmSceltaStamForm::spuntata(const QString &nome, int Index) const
{
    const auto *c = qobject_cast<QCheckBox *>(controllo(nome, Index));
    return c && c->isChecked();
}

void FrmSceltaStamForm::impostaSpunta(const QString &nome, int Index, bool valore)
{
    // A control that is not a checkbox is left as it is.
    if (auto *c = qobject_cast<QCheckBox *>(controllo(nome, Index)))
        c->setChecked(valore);
}

// Whether the save mark with this index is ticked.
bool FrmSceltaStamForm::segnata(int Index) const
{
    return spuntata(u"ChePdfEmailSalva"_s, Index);
}

// Whether piVoce is one of the items in m_voceConfigurazione.
bool FrmSceltaStamForm::IndInVet(int piVoce) const
{
    return std::find(m_voceConfigurazione.begin(), m_voceConfigurazione.end(), piVoce)
           != m_voceConfigurazione.end();
}

QString FrmSceltaStamForm::SalvaCancIniPE() const
{
    // Passes the "common to all terminals" choice and two lookups: one by save-mark index, one by
    // item number.
    return ::SalvaCancIniPE(
        opzione(u"OptPEDove"_s, 1)->isChecked(), [this](int casella) { return segnata(casella); },
        [this](int voce) { return IndInVet(voce); });
}

// When selecting, ticks every save mark except 3, 5 and 17. Those three are always cleared: the
// PDF path, the recipients and the first configuration's text number (117 and 217 are ticked).
// When clearing, every mark is cleared.
void FrmSceltaStamForm::PESelDeselSalOpz(bool pbSelez)
{
    for (auto it = m_controlli.value(u"ChePdfEmailSalva"_s).cbegin();
         it != m_controlli.value(u"ChePdfEmailSalva"_s).cend(); ++it) {
        const int Index = it.key();
        qobject_cast<QCheckBox *>(it.value())
            ->setChecked(Index != 3 && Index != 5 && Index != 17 && pbSelez);
    }
    // After selecting, the password marks of all three configurations (15, 115, 215) are cleared
    // as well.
    if (pbSelez) {
        for (int Index : {15, 115, 215})
            impostaSpunta(u"ChePdfEmailSalva"_s, Index, false);
    }
}

// Loads the stored settings into the panel. The recipient count and active configuration go to
// members first, and MostraEmailTipoCor then shows the matching frame and combo entry.
void FrmSceltaStamForm::MostraIniPE()
{
    const ImpostazioniPdfEmail i = LeggiImpostazioniPdfEmail();
    impostaSpunta(u"ChePdfEmailVal"_s, 1, i.UsaPdfCreator);
    impostaSpunta(u"ChePdfEmailVal"_s, 2, i.UsaPdf995);
    impostaSpunta(u"ChePdfEmailVal"_s, 4, i.CreatorAutosaveStart);
    impostaTxt(1003, i.PdfNomeFile);
    impostaTxt(1005, i.EmailTo.at(0));
    impostaTxt(1505, i.EmailTo.at(1));
    impostaTxt(1515, i.EmailTo.at(2));
    m_emailToNum = i.EmailToNum;
    m_emailTipoNum = i.EmailTipoNum;
    m_numerata = i.numerata;
    MostraEmailTipoCor(true);
    // Only the first configuration is filled unless the settings are numbered; the other frames
    // keep whatever they held.
    for (int c = 0; c < (m_numerata ? 3 : 1); ++c) {
        const ConfigurazioneInvioEmail &k = i.configurazioni.at(c);
        const int offset = 100 * c;
        int tipo = 0;
        // A send type matching none of TipiInvio leaves option 0.
        for (int t = 0; t < 5; ++t) {
            if (TipiInvio[t] == k.EmailTipoInvio)
                tipo = t;
        }
        // The test passes over an option index that has no button.
        if (QRadioButton *r = opzione(u"OptPETipoInvio"_s, 5 * c + tipo))
            r->setChecked(true);
        const std::pair<int, const QString *> testi[] = {
            {8, &k.EmailInd},         {9, &k.EmailCentro},     {10, &k.EmailSMTPtipo},
            {11, &k.EmailServerSMTP}, {12, &k.EmailReplay},    {14, &k.EmailLogin},
            {15, &k.EmailPwd},        {17, &k.EmailNumTesto},  {18, &k.EmailPersOggetto},
            {19, &k.EmailNumPorta},   {21, &k.EmailDirStunnel}};
        for (const auto &[voce, testo] : testi)
            impostaTxt(1000 + voce + offset, *testo);
        impostaSpunta(u"ChePdfEmailVal"_s, 20 + offset, k.EmailUsaSSL);
    }
    impostaTxt(1007, i.EmailFileLog);
    impostaSpunta(u"ChePdfEmailVal"_s, 13, i.EmailFlagNotifica);
    impostaSpunta(u"ChePdfEmailVal"_s, 16, i.StampeEmail);
    // Resets the background of the first configuration's text-number box to the window colour.
    coloriVb::impostaSfondo(controllo(u"txt"_s, 1017), coloriVb::SfondoFinestra);
    // Without ogOpzSta the temporary address box is emptied.
    impostaTxt(1520, ogOpzSta ? ogOpzSta->ValoreOpzione(u"EmailToTemp"_s).toText() : QString());
}

// Writes the panel back into the stored settings: the reverse of MostraIniPE, over the same one or
// three configurations.
void FrmSceltaStamForm::AggIniPE()
{
    ImpostazioniPdfEmail i;
    i.UsaPdfCreator = spuntata(u"ChePdfEmailVal"_s, 1);
    i.UsaPdf995 = spuntata(u"ChePdfEmailVal"_s, 2);
    i.CreatorAutosaveStart = spuntata(u"ChePdfEmailVal"_s, 4);
    i.EmailTo = {testoTxt(1005), testoTxt(1505), testoTxt(1515)};
    i.EmailToNum = m_emailToNum;
    i.numerata = m_numerata;
    i.EmailTipoNum = m_emailTipoNum;
    for (int c = 0; c < (m_numerata ? 3 : 1); ++c) {
        ConfigurazioneInvioEmail &k = i.configurazioni.at(c);
        const int offset = 100 * c;
        // "S" stays unless one of options 1 to 4 is checked, so option 0 checked, or none checked,
        // both give "S".
        k.EmailTipoInvio = u"S"_s;
        for (int t = 1; t < 5; ++t) {
            const QRadioButton *r = opzione(u"OptPETipoInvio"_s, 5 * c + t);
            if (r && r->isChecked())
                k.EmailTipoInvio = TipiInvio[t];
        }
        const auto testo = [&](int voce) { return testoTxt(1000 + voce + offset); };
        k.EmailInd = testo(8);
        k.EmailCentro = testo(9);
        k.EmailSMTPtipo = testo(10);
        k.EmailServerSMTP = testo(11);
        k.EmailReplay = testo(12);
        k.EmailLogin = testo(14);
        k.EmailPwd = testo(15);
        k.EmailNumTesto = testo(17);
        k.EmailPersOggetto = testo(18);
        k.EmailNumPorta = testo(19);
        k.EmailDirStunnel = testo(21);
        k.EmailUsaSSL = spuntata(u"ChePdfEmailVal"_s, 20 + offset);
    }
    i.EmailFileLog = testoTxt(1007);
    i.EmailFlagNotifica = spuntata(u"ChePdfEmailVal"_s, 13);
    i.StampeEmail = spuntata(u"ChePdfEmailVal"_s, 16);
    ScriviImpostazioniPdfEmail(i);
    if (ogOpzSta)
        ogOpzSta->ValoreOpzione(u"EmailToTemp"_s, 12, Variant(testoTxt(1520)));
    // The chosen recipient settings become the confirmed ones once the settings are written.
    oiQualeEmail = miQualeEmail;
    oiEmailTuttiSost = miEmailTuttiSost;
}

// Checks the panel before it is saved. The general field check comes first, then the SSL rules for
// each configuration. On the first failure it shows one message and returns false.
bool FrmSceltaStamForm::CtrlTxtValidi()
{
    QString nome;
    int indice = -1;
    // When it returns true, the field check reports the failing control through nome and indice.
    if (VerificaCampiForm(this, ColoreErrore, nome, indice)) {
        messaggio(u"ci sono dei dati non validi"_s);
        // Focus moves to the failing control only when that control is a text box.
        if (controlli::haNome(controllo(nome, indice), u"txt"_s))
            controllo(nome, indice)->setFocus();
        return false;
    }
    // Every configuration is checked, also those that single-configuration mode leaves unused.
    for (int k = 0; k < 3; ++k) {
        if (!spuntata(u"ChePdfEmailVal"_s, 20 + 100 * k))
            continue;
        // Option 5 × k + 3 is "See", which exists in all three configurations, since even the
        // first has four options.
        if (!opzione(u"OptPETipoInvio"_s, 5 * k + 3)->isChecked()) {
            messaggio(u"L'uso di SSL è possibile solo usando tipo invio 'See'"_s);
            return false;
        }
        const QString cartella = testoTxt(1021 + 100 * k);
        if (UtilGenerali::istanza().Vuoto(Variant(cartella))) {
            messaggio(u"Con l'uso di SSL è obbligatorio inserire la directory stunnel"_s);
            return false;
        }
        // An existing path that is a file, not a folder, is also rejected.
        if (!QFileInfo(cartella).isDir()) {
            messaggio(u"La directory stunnel è inesistente"_s);
            return false;
        }
    }
    return true;
}

void FrmSceltaStamForm::ComParIniPE_Click()
{
    QWidget *pic = controllo(u"PicPdfEmail"_s);
    // The panel is stretched over the whole window and raised above the other controls.
    pic->setGeometry(0, 0, width(), height());
    pic->setVisible(true);
    pic->raise();
    // Marks are pre-selected before the values are loaded.
    PESelDeselSalOpz(true);
    MostraIniPE();
    controllo(u"CboEmailTipoNum"_s)->setFocus();
}

// Validates and saves the panel. Outside an e-mail data request (oiRichDatiEmail other than 1000),
// it then just hides the panel. During a request it also checks the active configuration's login,
// password and SMTP server and a recipient, then hides the whole window with oiRichDatiEmail still
// at 1000, which RichDatiEmail counts as confirmed.
void FrmSceltaStamForm::ComPEOk_Click()
{
    if (!CtrlTxtValidi())
        return;
    AggIniPE();
    if (oiRichDatiEmail != 1000) {
        controllo(u"PicPdfEmail"_s)->setVisible(false);
        return;
    }
    // With numbered settings and configuration 2 active, the offset is 100, so boxes 1114, 1115
    // and 1111 are checked; otherwise it is configuration 1's 1014, 1015 and 1011.
    const int offset = m_numerata ? 100 * (m_emailTipoNum - 1) : 0;
    const auto vuoto = [](const QString &testo) {
        return UtilGenerali::istanza().Vuoto(Variant(testo));
    };
    // The recipient is missing only when it is not asked for later (obChiediEmailTo false) and
    // both the menu value "EmailTo" and the temporary box are empty.
    const bool mancano = vuoto(testoTxt(1014 + offset)) || vuoto(testoTxt(1015 + offset))
                         || vuoto(testoTxt(1011 + offset))
                         || (!obChiediEmailTo && vuoto(LeggiValoreMenu(u"EmailTo"_s).toText())
                             && vuoto(testoTxt(1520)));
    if (mancano) {
        messaggio(u"mancano dati obbligatori per l'invio dell'email"_s);
        return;
    }
    hide();
}

void FrmSceltaStamForm::ComPEAnnulla_Click()
{
    // During a request a confirmed cancel sets 200, which RichDatiEmail reads as refused, and
    // hides the window; otherwise only the panel is hidden.
    if (oiRichDatiEmail == 1000) {
        if (msgCom(u"Confermi annullamento invio email"_s, u"&Sì"_s, u"&No"_s) == 1) {
            oiRichDatiEmail = 200;
            hide();
        }
        return;
    }
    if (msgCom(u"Confermi uscita senza salvataggio"_s, u"&Sì"_s, u"&No"_s) == 1)
        controllo(u"PicPdfEmail"_s)->setVisible(false);
}

void FrmSceltaStamForm::ComPESalva_Click()
{
    if (!CtrlTxtValidi())
        return;
    AggIniPE();
    // Runs only after the same validation and write as Ok; then asks to write the common settings
    // for the marked items.
    RichiestaScriviIniComuni(true, SalvaCancIniPE());
    if (oiRichDatiEmail != 1000)
        controllo(u"PicPdfEmail"_s)->setVisible(false);
}

void FrmSceltaStamForm::ComPECanc_Click()
{
    // Asks for the marked items to be removed from the common settings, then reads the common
    // settings back.
    RichiestaScriviIniComuni(false, SalvaCancIniPE());
    RichiestaLeggiIniComuni();
    if (oiRichDatiEmail != 1000)
        controllo(u"PicPdfEmail"_s)->setVisible(false);
}

void FrmSceltaStamForm::ComPERileggi_Click()
{
    // Reads the common settings again before showing them; ComPeDatiCor_Click shows them without
    // re-reading.
    RichiestaLeggiIniComuni();
    MostraIniPE();
}

void FrmSceltaStamForm::ComPeDatiCor_Click()
{
    MostraIniPE();
}

// Opens the panel, explains that the login failed and shows the window. When MostraForm returns,
// the request counts as confirmed unless the cancel button set 200. The state is reset to 0 in
// either case.
bool FrmSceltaStamForm::RichDatiEmail()
{
    ComParIniPE_Click();
    messaggio(u"Login o password non valida per spedizione email"_s);
    QWidget *finestra = this;
    MostraForm(finestra, -1, 1, false);
    const bool confermato = oiRichDatiEmail != 200;
    oiRichDatiEmail = 0;
    return confermato;
}

// Gives frames 1 and 2 frame 0's geometry and shows only the frame of m_emailTipoNum. A value
// outside 1 to 3 leaves visibility as it was, while the combo is still set to m_emailTipoNum − 1.
void FrmSceltaStamForm::MostraEmailTipoCor(bool pbAggCob)
{
    const QRect area = controllo(u"PicEmailAttiva"_s, 0)->geometry();
    for (int k = 1; k < 3; ++k)
        controllo(u"PicEmailAttiva"_s, k)->setGeometry(area);
    if (m_emailTipoNum >= 1 && m_emailTipoNum <= 3) {
        for (int k = 0; k < 3; ++k)
            controllo(u"PicEmailAttiva"_s, k)->setVisible(k == m_emailTipoNum - 1);
    }
    if (pbAggCob)
        qobject_cast<QComboBox *>(controllo(u"CboEmailTipoNum"_s))
            ->setCurrentIndex(m_emailTipoNum - 1);
}

void FrmSceltaStamForm::MostraEmailToCor(bool pbAggCob)
{
    // Same scheme for the three recipient boxes: 1505 and 1515 are moved onto 1005, and only the
    // chosen one is shown.
    const QPoint posto = controllo(u"txt"_s, 1005)->pos();
    for (int Index : {1505, 1515})
        controllo(u"txt"_s, Index)->move(posto);
    const int caselle[] = {1005, 1505, 1515};
    if (m_emailToNum >= 1 && m_emailToNum <= 3) {
        for (int n = 0; n < 3; ++n)
            controllo(u"txt"_s, caselle[n])->setVisible(n == m_emailToNum - 1);
    }
    if (pbAggCob)
        qobject_cast<QComboBox *>(controllo(u"CboEmailToNum"_s))->setCurrentIndex(m_emailToNum - 1);
}

void FrmSceltaStamForm::CboEmailTipoNum_Click()
{
    // Combo index 0 to 2 becomes configuration 1 to 3.
    m_emailTipoNum =
        qint16(qobject_cast<QComboBox *>(controllo(u"CboEmailTipoNum"_s))->currentIndex() + 1);
    MostraEmailTipoCor(false);
}

void FrmSceltaStamForm::CboEmailToNum_Click()
{
    m_emailToNum =
        qint16(qobject_cast<QComboBox *>(controllo(u"CboEmailToNum"_s))->currentIndex() + 1);
    MostraEmailToCor(false);
}

void FrmSceltaStamForm::ComCerca_Click(int Index)
{
    // The PDF and log boxes get a save-file dialog seeded with their current text; a cancelled
    // dialog changes nothing. Only the log dialog gets a filter.
    if (Index == 1003 || Index == 1007) {
        RichiestaFile richiesta;
        richiesta.titolo = Index == 1003 ? u"Nome del file per pdf"_s : u"Nome del file per log"_s;
        if (Index == 1007)
            richiesta.filtro = u"Testo|*.txt"_s;
        richiesta.nomeFile = testoTxt(Index);
        const RispostaFile risposta = MessageService::attivo().salvaFile(richiesta);
        if (!risposta.annullata())
            impostaTxt(Index, risposta.primo());
    } else if (Index == 1021 || Index == 1121 || Index == 1221) {
        const QString cartella =
            ScegliPercorso(testoTxt(Index), u"*.*"_s, u"Directory per stunnel"_s);
        if (!cartella.isEmpty())
            impostaTxt(Index, cartella);
    }
}

void FrmSceltaStamForm::ComHlp_Click(int Index)
{
    // Starts the field search for the box with this index, passing 113.
    LanciaRicercaCampo(this, Index, 113);
}

void FrmSceltaStamForm::txt_GotFocus(int Index)
{
    SelezionaTestoAttivo();
    QWidget *casella = controllo(u"txt"_s, Index);
    ColoreInEntrata(casella, false);
    // The text at focus is kept in "Tag" so txt_LostFocus can tell whether it changed.
    casella->setProperty("Tag", testoTxt(Index));
}

void FrmSceltaStamForm::txt_LostFocus(int Index)
{
    // The text-number (17) and SMTP port (19) boxes of all three configurations: only these are
    // normalised.
    static const int numeri[] = {1017, 1117, 1217, 1019, 1119, 1219};
    if (std::find(std::begin(numeri), std::end(numeri), Index) == std::end(numeri))
        return;
    QString testo = testoTxt(Index);
    // An unchanged text is left as typed.
    if (testo == controllo(u"txt"_s, Index)->property("Tag").toString())
        return;
    // The changed text is normalised as a Lungo value, with "0" passed as well.
    UtilGenerali::istanza().NormalizzaCampo(testo, TipoValore::Lungo, u"0"_s);
    impostaTxt(Index, testo);
}

void FrmSceltaStamForm::txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift)
{
    // Acts only on the temporary address box, only for key codes 113 to 116, and only with no
    // modifier.
    if (Index != 1520 || KeyCode < 113 || KeyCode > 116 || Shift != 0)
        return;
    qint16 mantieni = 0;
    qint16 numero = 0;
    // mantieni and numero receive results here that are then dropped.
    SceltaEmailCliente(this, Index, KeyCode, Shift, Variant(u"x1"_s), mantieni, numero);
}
