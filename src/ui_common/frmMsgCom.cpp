#include "ui_common/frmMsgCom.h"

#include "runtime/VbError.h"
#include "suite/messages/ImpostazioniMessaggi.h"
#include "suite/messages/messaggiErrore.h"
#include "ui_common/codiciTasto.h"
#include "ui_common/controlli.h"
#include "ui_common/guida.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/schermo.h"
#include "ui_common/suonoAvviso.h"
#include "ui_common/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QPointer<frmMsgCom> &istanzaProgramma()
{
    static QPointer<frmMsgCom> istanza;
    return istanza;
}

/// Line breaks of any kind as the widgets show them.
QString testoPerSchermo(QString testo)
{
    testo.replace(u"\r\n"_s, u"\n"_s);
    testo.replace(u'\r', u'\n');
    return testo;
}

} // namespace

frmMsgCom::frmMsgCom(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmMsgCom"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    creaPulsante(0);
    m_ComEsegui[0]->setText(u"OK"_s);
    m_ComEsegui[0]->setGeometry(twipsToPixels(QRectF(1920, 660, 1515, 435)));

    m_LabMessaggio = new QLabel(u"Label"_s, this);
    m_LabMessaggio->setObjectName(u"LabMessaggio"_s);
    m_LabMessaggio->setTextFormat(Qt::PlainText);
    m_LabMessaggio->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_LabMessaggio->move(0, twipsToPixelsY(180));

    m_txtMessaggio = new QPlainTextEdit(this);
    m_txtMessaggio->setObjectName(u"txtMessaggio"_s);
    m_txtMessaggio->setReadOnly(true);
    m_txtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtMessaggio->move(0, twipsToPixelsY(120));
    m_txtMessaggio->hide();
    m_txtMessaggio->installEventFilter(this);

    m_txtComRit = new QLineEdit(u"Text1"_s, this);
    m_txtComRit->setObjectName(u"txtComRit"_s);
    m_txtComRit->hide();

    // The window exists before it is laid out, so that its frame can be measured.
    create();
    Form_Load();
}

frmMsgCom::~frmMsgCom() = default;

void frmMsgCom::Form_Load()
{
    // Key preview: the window sees the keys of its controls first (see eventFilter).
    RidimensionaForm(this, false, impostazioniMessaggi().fattoreMsgCom);
}

QPushButton *frmMsgCom::creaPulsante(int index)
{
    auto *pulsante = new QPushButton(this);
    controlli::impostaIndice(pulsante, u"ComEsegui"_s, index);
    // Enter presses the focused button or else the default one (see keyPressEvent); the
    // toolkit's own choice of a default button would give three-button messages one.
    pulsante->setAutoDefault(false);
    if (index > 0) {
        // Run-time elements are copies of element 0.
        const QPushButton *modello = m_ComEsegui.at(0);
        pulsante->setGeometry(modello->geometry());
        pulsante->setFont(modello->font());
        pulsante->hide();
    }
    pulsante->installEventFilter(this);
    connect(pulsante, &QPushButton::clicked, this,
            [this, index] { vb::guarded("ComEsegui_Click", [&] { ComEsegui_Click(index); }); });
    m_ComEsegui << pulsante;
    return pulsante;
}

int frmMsgCom::msgCom(const MsgComArgs &args)
{
    return MessageService::attivo().msgCom(args);
}

int frmMsgCom::MsgErrfrm(const std::optional<QString> &pvError, const std::optional<QString> &pverr,
                         const QString &psMsgAggPri, const QString &psMsgAggDop,
                         const std::optional<QString> &title)
{
    return ::MsgErrfrm(pvError, pverr, psMsgAggPri, psMsgAggDop, title);
}

int frmMsgCom::MsgErrfrm(const VbError &errore, const QString &psMsgAggPri,
                         const QString &psMsgAggDop, const std::optional<QString> &title)
{
    return ::MsgErrfrm(errore, psMsgAggPri, psMsgAggDop, title);
}

frmMsgCom *frmMsgCom::istanza()
{
    return istanzaProgramma().data();
}

int frmMsgCom::mostra(const MsgComArgs &args)
{
    QPointer<frmMsgCom> &istanza = istanzaProgramma();
    if (istanza && istanza->isVisible())
        return 0; // messages do not nest
    if (!istanza)
        istanza = new frmMsgCom(nullptr);

    // Each message starts from the design layout: the window goes once the message is answered,
    // also when the message fails on the way.
    struct Rilascio
    {
        QPointer<frmMsgCom> &istanza;
        ~Rilascio()
        {
            delete istanza.data();
            istanza.clear();
        }
    } rilascio{istanza};
    return istanza->esegui(args);
}

int frmMsgCom::esegui(const MsgComArgs &args)
{
    disponi(args);

    if (args.pbSuona)
        SuonaAvviso();

    const QCursor *cursore = QGuiApplication::overrideCursor();
    const bool cursoreCambiato = cursore && cursore->shape() != Qt::ArrowCursor;
    if (cursoreCambiato)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);

    // The button asked for comes first in the focus order, the others follow in their order.
    QPushButton *iniziale = m_ComEsegui.at(args.pulsanteIniziale() - 1);
    QWidget *precedente = iniziale;
    for (QPushButton *pulsante : std::as_const(m_ComEsegui)) {
        if (pulsante != iniziale) {
            setTabOrder(precedente, pulsante);
            precedente = pulsante;
        }
    }
    iniziale->setFocus(Qt::OtherFocusReason);

    const QPointer<frmMsgCom> guardia(this);
    exec();
    if (cursoreCambiato)
        QGuiApplication::restoreOverrideCursor();
    if (!guardia)
        return 0;

    // Closed without a button, the return box still holds its design text: no button (0).
    bool ok = false;
    const int risposta = m_txtComRit->text().trimmed().toInt(&ok);
    return ok ? risposta : 0;
}

void frmMsgCom::disponi(const MsgComArgs &args)
{
    setWindowTitle(MessageService::titolo(args.pvTitolo));

    QPushButton *primo = m_ComEsegui.at(0);
    if (args.pvWidthCom)
        primo->resize(twipsToPixelsX(*args.pvWidthCom), primo->height());
    const double larghezzaPulsante =
        args.pvWidthCom ? double(*args.pvWidthCom) : pixelsToTwipsX(primo->width());

    const QStringList captions = args.pulsanti();
    primo->setText(captions.at(0));
    for (int i = 1; i < captions.size(); ++i)
        creaPulsante(i)->setText(captions.at(i));

    if (!args.pvCom3) {
        primo->setDefault(true);
        if (args.pvCom2)
            m_annulla = m_ComEsegui.at(1);
    }

    if (args.pvFontSize) {
        QFont font = m_LabMessaggio->font();
        font.setPointSizeF(*args.pvFontSize);
        m_LabMessaggio->setFont(font);
        m_txtMessaggio->setFont(font);
    }

    const QString testo = testoPerSchermo(args.psLabel);
    m_LabMessaggio->setWordWrap(false);
    m_LabMessaggio->setText(testo);
    const QSize naturale = m_LabMessaggio->sizeHint();

    const InfoSchermo schermo = InfoSchermo::attuale();
    IngressoLayoutMsgCom ingresso;
    ingresso.larghezzaSchermo = schermo.geometria.width() * schermo.twipsPerPixelX;
    ingresso.altezzaSchermo = schermo.geometria.height() * schermo.twipsPerPixelY;
    ingresso.altezzaUtile = AltezzaSchermoUtile(schermo);
    ingresso.larghezzaCornice = pixelsToTwipsX(frameGeometry().width() - width());
    ingresso.altezzaCornice = pixelsToTwipsY(frameGeometry().height() - height());
    ingresso.larghezzaPulsante = larghezzaPulsante;
    ingresso.altezzaPulsante = pixelsToTwipsY(primo->height());
    ingresso.topEtichetta = pixelsToTwipsY(m_LabMessaggio->y());
    ingresso.topTesto = pixelsToTwipsY(m_txtMessaggio->y());
    ingresso.numeroPulsanti = int(captions.size());
    ingresso.piLargForm = args.piLargForm;
    ingresso.piLatiForm = args.piLatiForm;
    ingresso.pbSempreTxt = args.pbSempreTxt;
    ingresso.etichetta =
        QSizeF(pixelsToTwipsX(naturale.width()), pixelsToTwipsY(naturale.height()));
    ingresso.altezzaACapo = [this](double larghezza) {
        m_LabMessaggio->setWordWrap(true);
        return pixelsToTwipsY(m_LabMessaggio->heightForWidth(twipsToPixelsX(larghezza)));
    };
    m_layout = calcolaLayoutMsgCom(ingresso);

    const QSize client(twipsToPixelsX(m_layout.client.width()),
                       twipsToPixelsY(m_layout.client.height()));
    setFixedSize(client);
    if (m_layout.usaTesto) {
        m_LabMessaggio->hide();
        m_txtMessaggio->setGeometry(twipsToPixels(m_layout.testo));
        m_txtMessaggio->setPlainText(testo);
        m_txtMessaggio->show();
    } else {
        m_LabMessaggio->setWordWrap(m_layout.etichettaACapo);
        m_LabMessaggio->setGeometry(twipsToPixels(m_layout.etichetta));
        m_LabMessaggio->show();
    }
    for (int i = 0; i < m_ComEsegui.size(); ++i) {
        m_ComEsegui.at(i)->setGeometry(twipsToPixels(m_layout.pulsanti.at(i)));
        m_ComEsegui.at(i)->show();
    }

    // Centred on the screen.
    const QSize esterno = client + (frameGeometry().size() - size());
    const QRect &area = schermo.geometria;
    move(area.x() + (area.width() - esterno.width()) / 2,
         area.y() + (area.height() - esterno.height()) / 2);
}

void frmMsgCom::ComEsegui_Click(int Index)
{
    m_txtComRit->setText(QString::number(Index + 1));
    hide();
}

void frmMsgCom::Form_KeyDown(int &KeyCode, int &Shift)
{
    qint32 contesto = -1;
    MostraGuida(KeyCode, Shift, this, contesto);
}

bool frmMsgCom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const TastoVb tasto = tastoVb(static_cast<QKeyEvent *>(event));
        int KeyCode = tasto.KeyCode;
        int Shift = tasto.Shift;
        bool consumato = false;
        vb::guarded("Form_KeyDown", [&] {
            if (KeyCode == 0)
                return;
            Form_KeyDown(KeyCode, Shift);
            consumato = KeyCode == 0;
        });
        if (consumato)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmMsgCom::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape presses the cancel button (button 2 of a two-button message); otherwise it
        // does nothing, as the window has no other way to be dismissed from the keyboard.
        if (m_annulla)
            m_annulla->click();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        auto *focalizzato = qobject_cast<QPushButton *>(focusWidget());
        if (focalizzato && m_ComEsegui.contains(focalizzato) && focalizzato->isVisible())
            focalizzato->click();
        else if (m_ComEsegui.at(0)->isDefault())
            m_ComEsegui.at(0)->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
