/*
 * Builds and runs the dialog for the e-mail subject and body. creaControlli lays out every control
 * in twips, and Form_Load copies the caller's members into the boxes. The numbered buttons read or
 * save a stored pair through LeggiScriviAppoggio, and Ok or Annulla set obOk and only hide the
 * dialog. ApriTestiEmail is the calling path: it sets the members, loads, shows the dialog
 * modally, copies the members back on Ok and unloads. The boxes hold LF line ends while the
 * members and the store hold CR LF, and testoCorpo and impostaCorpo convert between them.
 */
#include "windows/frmEmailTesti.h"

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "startup/dbMenu.h"
#include "suite/messages/MessageService.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/coloriVb.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/formModali.h"
#include "ui_common/impostaForm.h"
#include "ui_common/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace {

// Layout in twips.
constexpr double Margine = 120;
// Button i of a row sits at SinistraPulsanti + i * PassoPulsanti. "Testo 5" (i = 4) is at 2640 +
// 5040 = 7680 and ends at 7680 + 1200 = 8880, inside the form width of 9060.
constexpr double SinistraPulsanti = 2640;
constexpr double PassoPulsanti = 1260;
constexpr double LarghezzaPulsante = 1200;
constexpr double AltezzaPulsante = 375;
constexpr double RigaLeggi = 60;
constexpr double RigaOggetto = 600;
constexpr double RigaCorpo = 1020;
constexpr double AltezzaCorpo = 4140;
constexpr double RigaSalva = 5280;
constexpr double RigaComandi = 5880;
constexpr double LarghezzaForm = 9060;
constexpr double AltezzaForm = 6780;

// The Appoggio code used when osCodTesti is empty.
const QString CodiceTesti = u"FatEmail"_s;
// Takes the place of the e-mail image folder at the start of an image path in the body.
const QString Segnaposto = u"çDirImgEmailç"_s;

// Both slash kinds count, so a folder written with either separator matches.
bool separatore(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

frmEmailTesti::frmEmailTesti(QWidget *parent)
    : FormContratto(u"frmEmailTesti"_s, parent)
{
    setWindowTitle(u"Gestione testi per invio Email"_s);
    creaControlli();
}

frmEmailTesti::~frmEmailTesti() = default;

void frmEmailTesti::creaControlli()
{
    // Labels keep the legacy name "Label1" with their Index, so they can be found as
    // Label1(Index).
    const auto etichetta = [this](int Index, const QString &testo, double top, double width) {
        auto *l = new QLabel(testo, this);
        controlli::impostaIndice(l, u"Label1"_s, Index);
        posiziona(l, Margine, top, width, 255);
        return l;
    };
    // Makes five buttons named nome with indexes 0 to 4. A click calls gestore with that index,
    // run through vb::guarded under the name dove.
    const auto pulsanti = [this](const QString &nome, double top, QList<QPushButton *> &elenco,
                                 void (frmEmailTesti::*gestore)(int), const char *dove) {
        for (int i = 0; i < 5; ++i) {
            auto *b = new QPushButton(u"Testo "_s + QString::number(i + 1), this);
            controlli::impostaIndice(b, nome, i);
            posiziona(b, SinistraPulsanti + i * PassoPulsanti, top, LarghezzaPulsante,
                      AltezzaPulsante);
            connect(b, &QPushButton::clicked, this,
                    [this, i, gestore, dove] { vb::guarded(dove, [&] { (this->*gestore)(i); }); });
            elenco.append(b);
        }
    };

    etichetta(1, u"Testo di base da leggere:"_s, RigaLeggi + 60, 2400);
    pulsanti(u"ComSelTesto"_s, RigaLeggi, m_ComSelTesto, &frmEmailTesti::ComSelTesto_Click,
             "ComSelTesto_Click");
    etichetta(2, u"Oggetto:"_s, RigaOggetto + 30, 900);
    m_oggetto = new QLineEdit(this);
    controlli::impostaIndice(m_oggetto, u"txt"_s, 10);
    // The box runs from left 1080 to the form width less two margins: 9060 - 1080 - 240 = 7740
    // twips wide.
    posiziona(m_oggetto, 1080, RigaOggetto, LarghezzaForm - 1080 - 2 * Margine, 315);
    // The filter gives the box its entry and exit colours (see eventFilter).
    m_oggetto->installEventFilter(this);
    m_corpo = new QPlainTextEdit(this);
    controlli::impostaIndice(m_corpo, u"txt"_s, 20);
    posiziona(m_corpo, Margine, RigaCorpo, LarghezzaForm - 3 * Margine, AltezzaCorpo);
    m_corpo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus instead of putting a tab character into the body.
    m_corpo->setTabChangesFocus(true);
    m_corpo->installEventFilter(this);
    etichetta(0, u"Testo di base da salvare:"_s, RigaSalva + 60, 2400);
    pulsanti(u"ComSelTestoScri"_s, RigaSalva, m_ComSelTestoScri,
             &frmEmailTesti::ComSelTestoScri_Click, "ComSelTestoScri_Click");

    // One row per command button: its object name, caption, left edge in twips, handler and the
    // name given to vb::guarded.
    const struct
    {
        const char16_t *nome;
        const char16_t *caption;
        double left;
        void (frmEmailTesti::*gestore)();
        const char *dove;
    } comandi[] = {
        {u"ComCerca", u"Cerca I&mg", Margine, &frmEmailTesti::ComCerca_Click, "ComCerca_Click"},
        {u"ComOk", u"&Ok", 5760, &frmEmailTesti::ComOk_Click, "ComOk_Click"},
        {u"ComAnnulla", u"&Annulla", 7380, &frmEmailTesti::ComAnnulla_Click, "ComAnnulla_Click"},
    };
    for (const auto &c : comandi) {
        auto *b = new QPushButton(QString::fromUtf16(c.caption), this);
        b->setObjectName(QString::fromUtf16(c.nome));
        posiziona(b, c.left, RigaComandi, 1440, AltezzaPulsante);
        // c is copied into the lambda, so the handler stays valid after the loop and the local
        // table are gone.
        connect(b, &QPushButton::clicked, this,
                [this, c] { vb::guarded(c.dove, [&] { (this->*c.gestore)(); }); });
    }
    resize(twipsToPixelsX(LarghezzaForm), twipsToPixelsY(AltezzaForm));
}

void frmEmailTesti::Form_Load()
{
    // Set to -1 first and to 1 only at the end, so an exception in any step between leaves it at
    // -1.
    impostaLoadOk(-1);
    // A reloaded dialog starts unconfirmed, whatever the last run left.
    obOk = false;
    HelpContextID = olNumHelp;
    ImpostaForm(this);
    // The normal colour is read from the first read button before ImpostaCol colours any button,
    // so that ImpostaCol can put it back.
    m_coloreNormale = coloriVb::sfondo(m_ComSelTesto.value(0));
    m_oggetto->setText(osOggetto);
    impostaCorpo(osMemoTesto);
    ImpostaCol(oiEmailNumTesto);
    CompletaImpostaForm(this);
    impostaLoadOk(1);
}

QString frmEmailTesti::testoCorpo() const
{
    QString testo = m_corpo->toPlainText();
    // The box uses LF; the stored form uses CR LF. For example "a\nb" becomes "a\r\nb".
    testo.replace(u'\n', u"\r\n"_s);
    return testo;
}

void frmEmailTesti::impostaCorpo(const QString &testo)
{
    QString t = testo;
    // The reverse of testoCorpo: "a\r\nb" becomes "a\nb" before the text goes into the box.
    t.replace(u"\r\n"_s, u"\n"_s);
    m_corpo->setPlainText(t);
}

void frmEmailTesti::ImpostaCol(int piEmailNumTesto)
{
    // Every button is reset first, so at most one button keeps the highlight.
    for (QPushButton *b : std::as_const(m_ComSelTesto))
        coloriVb::impostaSfondo(b, m_coloreNormale);
    // Text numbers start at 1 and button indexes at 0, so text 3 colours m_ComSelTesto[2]. A value
    // of 0 or 6 leaves every button in the normal colour.
    if (piEmailNumTesto >= 1 && piEmailNumTesto <= m_ComSelTesto.size())
        coloriVb::impostaSfondo(m_ComSelTesto.at(piEmailNumTesto - 1), ColoreAttuale);
}

bool frmEmailTesti::MostraTesto(int piNumMemo, bool pbScrivi)
{
    // On a read both start empty, and the boxes then receive whatever the call left in them.
    QString oggetto;
    QString corpo;
    if (pbScrivi) {
        oggetto = m_oggetto->text();
        corpo = testoCorpo();
    }
    // An empty osCodTesti selects the row "FatEmail".
    const QString codice =
        UtilGenerali::istanza().Vuoto(Variant(osCodTesti)) ? CodiceTesti : osCodTesti;
    const bool ok = LeggiScriviAppoggio(codice, piNumMemo, corpo, pbScrivi, false, oggetto, true);
    // The current number and the highlight move only on success; a failed read or save keeps the
    // old ones.
    if (ok) {
        oiEmailNumTesto = qint16(piNumMemo);
        ImpostaCol(piNumMemo);
    }
    // A save leaves the boxes as they are; a read overwrites both of them.
    if (!pbScrivi) {
        m_oggetto->setText(oggetto);
        impostaCorpo(corpo);
    }
    return ok;
}

void frmEmailTesti::ComSelTesto_Click(int Index)
{
    // Button indexes 0 to 4 become text numbers 1 to 5.
    MostraTesto(Index + 1, false);
}

void frmEmailTesti::ComSelTestoScri_Click(int Index)
{
    MostraTesto(Index + 1, true);
}

void frmEmailTesti::ComCerca_Click()
{
    RichiestaFile richiesta;
    richiesta.titolo = u"Nome del file da allegare"_s;
    // Pairs of description and pattern separated by "|".
    richiesta.filtro = u"jpg|*.jpg|bmp|*.bmp|gif|*.gif|generico|*.*|"_s;
    const QString file = MessageService::attivo().apriFile(richiesta).primo();
    // A cancelled file dialog gives an empty name, and nothing goes into the body.
    if (file.isEmpty())
        return;
    // Inside the image folder, the src path starts with the placeholder (see
    // PercorsoImmagineEmail); any other file keeps its full path.
    const QString tag =
        u"<img src=\""_s + PercorsoImmagineEmail(file, Programma().DirImgEmail) + u"\">"_s;
    // The tag takes the place of the selection, or goes in at the caret.
    QTextCursor cursore = m_corpo->textCursor();
    cursore.insertText(tag);
    // Giving the cursor back leaves the caret right after the inserted tag.
    m_corpo->setTextCursor(cursore);
}

void frmEmailTesti::ComOk_Click()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // If either box is empty, the user must answer "&Sì" (button 1) to go on. Any other answer
    // returns with the dialog still open and the members unchanged.
    if (u.Vuoto(Variant(m_oggetto->text())) || u.Vuoto(Variant(testoCorpo()))) {
        if (msgCom(u"Ci sono dei campi non compilati: Confermi l'invio con questi dati"_s, u"&Sì"_s,
                   u"No"_s, std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 1)
            != 1)
            return;
    }
    // The members are written only here, so Annulla or the title-bar close leaves the caller's
    // values as they were.
    osOggetto = m_oggetto->text();
    osMemoTesto = testoCorpo();
    obOk = true;
    // The dialog is hidden, not closed, so the modal show ends while the object stays alive for
    // ApriTestiEmail to read obOk and the members.
    hide();
}

void frmEmailTesti::ComAnnulla_Click()
{
    // Annulla touches no text member.
    obOk = false;
    hide();
}

void frmEmailTesti::closeEvent(QCloseEvent *event)
{
    // Before Carica has run, the close goes through as usual. After it, the close is turned into a
    // hide, so the object survives and obOk keeps its value.
    if (!Caricata()) {
        FormContratto::closeEvent(event);
        return;
    }
    hide();
    event->ignore();
}

bool frmEmailTesti::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QWidget *>(oggetto);
    // Only the two text boxes get the entry and exit colours. Every event still goes on to the
    // base filter.
    if (casella == m_oggetto || casella == m_corpo) {
        InoltraEventoCampo(evento, {[casella] { ColoreInEntrata(casella, false); },
                                    [casella] { ColoreInUscita(casella, false); },
                                    {}});
    }
    return FormContratto::eventFilter(oggetto, evento);
}

QString PercorsoImmagineEmail(const QString &psFile, const QString &psCartella)
{
    // Example: with folder "C:\Img" and file "c:\img\a.jpg", the case-insensitive prefix matches,
    // n is 6 and the file's character 6 is "\", so the result is the placeholder followed by
    // "\a.jpg". With folder "C:\Img\" the result is the same.
    if (psCartella.isEmpty() || !psFile.startsWith(psCartella, Qt::CaseInsensitive))
        return psFile;
    const qsizetype n = psCartella.size();
    // A folder ending in a separator keeps that separator after the placeholder, so the path still
    // has one.
    if (separatore(psCartella.back()))
        return Segnaposto + psCartella.back() + psFile.mid(n);
    // Only a file inside the folder: "/img2/x.jpg" is not in "/img".
    if (psFile.size() > n && separatore(psFile.at(n)))
        return Segnaposto + psFile.mid(n);
    return psFile;
}

bool ApriTestiEmail(QWidget *pOwner, const QString &psKeySec, QString &psOggetto, QString &psTesto,
                    qint16 &piNumTesto)
{
    QPointer<frmEmailTesti> finestra(new frmEmailTesti(pOwner));
    // With an owner, the Dialog flag makes it a separate window over the owner instead of a child
    // widget.
    if (pOwner != nullptr)
        finestra->setWindowFlags(Qt::Dialog);
    finestra->setOsKeySec(psKeySec);
    finestra->osOggetto = psOggetto;
    finestra->osMemoTesto = psTesto;
    finestra->oiEmailNumTesto = piNumTesto;
    // Carica comes after the members are set, because Form_Load copies them into the boxes.
    finestra->Carica();
    QWidget *mostrata = finestra.data();
    MostraFormModale(mostrata);
    // A dialog destroyed during the show gives false and leaves every output untouched.
    if (!finestra)
        return false;
    const bool ok = finestra->obOk;
    // The outputs change only when the dialog was closed with Ok.
    if (ok) {
        psOggetto = finestra->osOggetto;
        psTesto = finestra->osMemoTesto;
        piNumTesto = finestra->oiEmailNumTesto;
    }
    // The dialog is unloaded on both answers.
    finestra->ScaricaEDistruggi();
    return ok;
}
