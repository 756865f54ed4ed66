#include "ui_common/guardiaIncolla.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

/// The editable multi-line box that receives an event sent to this object (the box itself for
/// keys, its viewport for the mouse), nullptr for any other object.
QWidget *casellaMultiLinea(QObject *oggetto)
{
    if (!oggetto->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(oggetto);
    auto modificabile = [](QWidget *c) -> QWidget * {
        if (auto *piano = qobject_cast<QPlainTextEdit *>(c))
            return piano->isReadOnly() ? nullptr : piano;
        if (auto *ricco = qobject_cast<QTextEdit *>(c))
            return ricco->isReadOnly() ? nullptr : ricco;
        return nullptr;
    };
    if (QWidget *casella = modificabile(w))
        return casella;
    QWidget *contenitore = w->parentWidget();
    if (!contenitore)
        return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(contenitore);
    return area && area->viewport() == w ? modificabile(contenitore) : nullptr;
}

/// True when the clipboard (or the selection) holds something the box can paste: text, or
/// HTML for a box that takes rich text.
bool daIncollare(QWidget *casella, QClipboard::Mode modo)
{
    const QMimeData *dati = QGuiApplication::clipboard()->mimeData(modo);
    if (!dati)
        return false;
    if (dati->hasText())
        return true;
    auto *ricco = qobject_cast<QTextEdit *>(casella);
    return ricco && ricco->acceptRichText() && dati->hasHtml();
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

class GuardiaIncolla final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            auto *tasto = static_cast<QKeyEvent *>(evento);
            if (!tasto->matches(QKeySequence::Paste))
                return false;
            QWidget *casella = casellaMultiLinea(oggetto);
            if (!casella || daIncollare(casella, fonteTasto(tasto)))
                return false;
            tasto->accept();
            return true;
        }
        if (evento->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(evento);
            if (mouse->button() != Qt::MiddleButton
                || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            QWidget *casella = casellaMultiLinea(oggetto);
            if (!casella || daIncollare(casella, QClipboard::Selection))
                return false;
            mouse->accept();
            return true;
        }
        return false;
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
