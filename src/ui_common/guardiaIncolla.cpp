#include "ui_common/guardiaIncolla.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// The box itself when it is a multi-line box that takes typing, nullptr otherwise.
QWidget *modificabile(QWidget *c)
{
    if (auto *piano = qobject_cast<QPlainTextEdit *>(c))
        return piano->textInteractionFlags() & Qt::TextEditable ? piano : nullptr;
    if (auto *ricco = qobject_cast<QTextEdit *>(c))
        return ricco->textInteractionFlags() & Qt::TextEditable ? ricco : nullptr;
    return nullptr;
}

/// The editable multi-line box that receives an event sent to this object (the box itself for
/// keys, its viewport for the mouse), nullptr for any other object.
QWidget *casellaMultiLinea(QObject *oggetto)
{
    if (!oggetto->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(oggetto);
    if (QWidget *casella = modificabile(w))
        return casella;
    QWidget *contenitore = w->parentWidget();
    if (!contenitore)
        return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(contenitore);
    return area && area->viewport() == w ? modificabile(contenitore) : nullptr;
}

bool prendeRicco(QWidget *casella)
{
    auto *ricco = qobject_cast<QTextEdit *>(casella);
    return ricco && ricco->acceptRichText();
}

/// The text format of the source that Qt's text() reads first: the one that names UTF-8, else plain
/// text (on X the owner's UTF8_STRING, STRING or TEXT, handed over as UTF-8). Empty when the source
/// offers neither.
QString formatoTesto(const QStringList &formati)
{
    for (const QString &formato : {u"text/plain;charset=utf-8"_s, u"text/plain"_s})
        if (formati.contains(formato))
            return formato;
    return QString();
}

/// Reads the source once into the program's own copy: HTML for a box that takes rich text when
/// the source offers it, else its text, as Qt's paste would choose. nullptr when there is nothing
/// to paste. The formats are asked once, then one format's data (each question is a request to
/// the owner, and a wait for one that never answers): text() would ask a second text format when
/// the first gave nothing, so the text is the data of the format it asks first, decoded here;
/// html() asks one format, and decodes HTML as Qt's paste does.
std::unique_ptr<QMimeData> copiaFonte(QWidget *casella, QClipboard::Mode modo)
{
    const QMimeData *dati = QGuiApplication::clipboard()->mimeData(modo);
    if (!dati)
        return nullptr;
    const QStringList formati = dati->formats();
    auto copia = std::make_unique<QMimeData>();
    if (prendeRicco(casella) && formati.contains(u"text/html"_s)) {
        const QString html = dati->html();
        if (html.isEmpty())
            return nullptr;
        copia->setHtml(html);
    } else if (const QString formato = formatoTesto(formati); !formato.isEmpty()) {
        const QString testo = QString::fromUtf8(dati->data(formato));
        if (testo.isEmpty())
            return nullptr;
        copia->setText(testo);
    } else {
        return nullptr;
    }
    return copia;
}

/// Gives the box's own insertFromMimeData (protected, and overridden by boxes that filter what
/// they take) the program's copy, at the click when there is one.
template <typename Casella> struct Accesso : Casella
{
    using Casella::insertFromMimeData;
};

template <typename Casella>
void inserisci(Casella *casella, const QMimeData &copia, const std::optional<QPoint> &punto)
{
    if (punto)
        casella->setTextCursor(casella->cursorForPosition(*punto));
    (casella->*(&Accesso<Casella>::insertFromMimeData))(&copia);
    casella->ensureCursorVisible();
}

/// The paste of the box: the source read once, the box handed the copy. The point is in the
/// viewport's coordinates.
void incolla(QWidget *casella, QClipboard::Mode modo, const std::optional<QPoint> &punto = {})
{
    const QPointer<QWidget> viva(casella);
    const std::unique_ptr<QMimeData> copia = copiaFonte(casella, modo);
    if (!copia || !viva || !modificabile(casella))
        return;
    if (auto *piano = qobject_cast<QPlainTextEdit *>(casella))
        inserisci(piano, *copia, punto);
    else if (auto *ricco = qobject_cast<QTextEdit *>(casella))
        inserisci(ricco, *copia, punto);
}

/// The source that Qt's paste reads for a paste key: the selection for Ctrl+Shift+Insert (those
/// two modifiers alone) where the platform has one, as the text boxes of Qt do; the clipboard for
/// every other paste key (Ctrl+V, Shift+Insert, the keyboard's Paste key…) and on a platform
/// without a selection.
QClipboard::Mode fonteTasto(const QKeyEvent *tasto)
{
    if (tasto->key() == Qt::Key_Insert
        && tasto->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && QGuiApplication::clipboard()->supportsSelection())
        return QClipboard::Selection;
    return QClipboard::Clipboard;
}

/// The paste action of a box's standard context menu ("edit-paste") is connected to Qt's paste:
/// it is connected to the program's instead, once per action. Its enabled state stays Qt's.
void sostituisciIncollaMenu(QMenu *menu)
{
    // Made by the box's control with the box or its viewport as parent.
    QWidget *casella = menu->parentWidget() ? casellaMultiLinea(menu->parentWidget()) : nullptr;
    if (!casella)
        return;
    // The box's text control, whose paste the action calls; the menu's own connection to the
    // action stays.
    QObject *controllo = nullptr;
    for (QObject *figlio : casella->findChildren<QObject *>())
        if (figlio->inherits("QWidgetTextControl"))
            controllo = figlio;
    static const char *const Sostituita = "sc_incollaDelProgramma";
    for (QAction *azione : menu->actions()) {
        if (azione->objectName() != u"edit-paste"_s || azione->property(Sostituita).toBool())
            continue;
        if (controllo)
            QObject::disconnect(azione, nullptr, controllo, nullptr);
        else
            QObject::disconnect(azione, &QAction::triggered, nullptr, nullptr);
        QObject::connect(azione, &QAction::triggered, casella,
                         [casella] { incolla(casella, QClipboard::Clipboard); });
        azione->setProperty(Sostituita, true);
    }
}

class GuardiaIncolla final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress: {
            auto *tasto = static_cast<QKeyEvent *>(evento);
            if (!tasto->matches(QKeySequence::Paste))
                return false;
            QWidget *casella = casellaMultiLinea(oggetto);
            if (!casella)
                return false;
            tasto->accept();
            incolla(casella, fonteTasto(tasto));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(evento);
            if (mouse->button() != Qt::MiddleButton
                || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            QWidget *casella = casellaMultiLinea(oggetto);
            if (!casella)
                return false;
            mouse->accept();
            // At the click, as Qt's boxes take it: in the viewport's coordinates.
            incolla(casella, QClipboard::Selection, mouse->position().toPoint());
            return true;
        }
        case QEvent::Show:
            if (auto *menu = qobject_cast<QMenu *>(oggetto))
                sostituisciIncollaMenu(menu);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void InstallaGuardiaIncolla()
{
    static QPointer<GuardiaIncolla> guardia;
    if (!guardia && qApp) {
        guardia = new GuardiaIncolla(qApp);
        qApp->installEventFilter(guardia);
    }
}
