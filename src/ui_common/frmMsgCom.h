#pragma once

#include "suite/messages/MessageService.h"
#include "ui_common/LayoutMsgCom.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VbError;

/// The message window: a text and one to three buttons whose captions the caller chooses,
/// sized to the text; modal; answers the number of the button pressed. One window at a time:
/// it is created for each message and destroyed after it.
class frmMsgCom final : public QDialog
{
    Q_OBJECT

public:
    ~frmMsgCom() override;

    /// The message window through the message service in use (this window in the program, a
    /// fake in tests, the log in runs without a user). 0 when no button was pressed.
    static int msgCom(const MsgComArgs &args);
    /// The standard error line with one "&Ok" button, through the message service.
    static int MsgErrfrm(const std::optional<QString> &pvError = std::nullopt,
                         const std::optional<QString> &pverr = std::nullopt,
                         const QString &psMsgAggPri = QString(),
                         const QString &psMsgAggDop = QString(),
                         const std::optional<QString> &title = std::nullopt);
    static int MsgErrfrm(const VbError &errore, const QString &psMsgAggPri = QString(),
                         const QString &psMsgAggDop = QString(),
                         const std::optional<QString> &title = std::nullopt);

    /// Shows the message in this window: the number of the button pressed; 0 at once when a
    /// message window is already showing, and 0 when the window is closed without a button.
    static int mostra(const MsgComArgs &args);
    /// The window being shown, nullptr when none.
    static frmMsgCom *istanza();

    /// The layout of the message being shown, in twips.
    const LayoutMsgCom &layout() const { return m_layout; }
    /// The answer buttons, element 0 first.
    const QList<QPushButton *> &ComEsegui() const { return m_ComEsegui; }
    QLabel *LabMessaggio() const { return m_LabMessaggio; }
    QPlainTextEdit *txtMessaggio() const { return m_txtMessaggio; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmMsgCom(QWidget *parent);

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int &Shift);
    void ComEsegui_Click(int Index);
    QPushButton *creaPulsante(int index);
    int esegui(const MsgComArgs &args);
    void disponi(const MsgComArgs &args);

    QList<QPushButton *> m_ComEsegui;
    QLabel *m_LabMessaggio = nullptr;
    QPlainTextEdit *m_txtMessaggio = nullptr;
    QLineEdit *m_txtComRit = nullptr;
    QPushButton *m_annulla = nullptr;
    LayoutMsgCom m_layout;
};
