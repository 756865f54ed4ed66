/*
 * Tests WidgetMessageService: its conversion of pipe-separated file filter strings, and its
 * message and input boxes shown as real Qt dialogs. msgBox and inputBox block in a modal loop. So
 * each test first queues a zero-delay timer through sulDialogo; the timer fires inside that loop,
 * finds the active modal widget and inspects or answers it. Only then is the call's return value
 * checked against the button pressed or the text entered.
 */
#include "ui_common/WidgetMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

/// Runs azione on the modal dialog once it shows.
void sulDialogo(const std::function<void(QWidget *)> &azione)
{
    // A timer needs the event loop, so the lambda runs only once the dialog call has entered its
    // modal loop. The action is captured by value because sulDialogo returns before then.
    QTimer::singleShot(0, [azione] {
        QWidget *dialogo = QApplication::activeModalWidget();
        // With no modal dialog up, the test is failed instead of acting on a null widget.
        if (!dialogo) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        azione(dialogo);
    });
}

// Finds a dialog button by its exact text, including any '&' mnemonic; returns null when none
// matches.
QAbstractButton *pulsante(QWidget *dialogo, const QString &testo)
{
    for (QAbstractButton *b : dialogo->findChildren<QAbstractButton *>())
        if (b->text() == testo)
            return b;
    return nullptr;
}

} // namespace

TEST(WidgetMessageService, LegacyFileFiltersBecomeNameFilters)
{
    // Each description|pattern pair becomes "description (pattern)", in order, with duplicates
    // kept.
    EXPECT_EQ((QStringList{u"Formato Excel (*.xls)"_s, u"Compatibile Excel (*.txt)"_s,
                           u"Testo (*.txt)"_s}),
              WidgetMessageService::filtriFile(
                  u"Formato Excel|*.xls|Compatibile Excel|*.txt|Testo|*.txt"_s));
    // A trailing '|' adds no entry.
    EXPECT_EQ((QStringList{u"jpg (*.jpg)"_s, u"generico (*.*)"_s}),
              WidgetMessageService::filtriFile(u"jpg|*.jpg|generico|*.*|"_s));
    // Patterns joined by ';' end up separated by a space inside one filter.
    EXPECT_EQ((QStringList{u"Immagini (*.jpg *.gif)"_s}),
              WidgetMessageService::filtriFile(u"Immagini|*.jpg;*.gif"_s));
    EXPECT_TRUE(WidgetMessageService::filtriFile(QString()).isEmpty());
}

TEST(WidgetMessageService, MessageBoxAnswersWithTheButtonPressed)
{
    WidgetMessageService servizio;
    sulDialogo([](QWidget *d) {
        auto *box = qobject_cast<QMessageBox *>(d);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(u"Sovrascrivere?"_s, box->text());
        EXPECT_EQ(u"Copia"_s, box->windowTitle());
        EXPECT_EQ(QMessageBox::Question, box->icon());
        // vbDefaultButton2 makes the second button, No, the default.
        EXPECT_EQ(u"&No"_s, box->defaultButton()->text());
        // The Italian Yes button maps back to vbYes.
        pulsante(d, u"&Sì"_s)->click();
    });
    EXPECT_EQ(vb::vbYes,
              servizio.msgBox(u"Sovrascrivere?"_s,
                              vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, u"Copia"_s));

    sulDialogo([](QWidget *d) { pulsante(d, u"Annulla"_s)->click(); });
    // With no title given, pressing the Italian Cancel button answers vbCancel.
    EXPECT_EQ(vb::vbCancel, servizio.msgBox(u"x"_s, vb::vbYesNoCancel, std::nullopt));
}

TEST(WidgetMessageService, InputBoxGivesTheTextOrEmptyWhenCancelled)
{
    WidgetMessageService servizio;
    sulDialogo([](QWidget *d) {
        auto *dialogo = qobject_cast<QInputDialog *>(d);
        ASSERT_NE(nullptr, dialogo);
        // The third argument of inputBox is the dialog's starting text; accepting returns the
        // edited value.
        EXPECT_EQ(u"0"_s, dialogo->textValue());
        dialogo->setTextValue(u"2"_s);
        dialogo->accept();
    });
    EXPECT_EQ(u"2"_s, servizio.inputBox(u"Numero di ini scelto"_s, u"Scelta dell'INI"_s, u"0"_s));

    sulDialogo([](QWidget *d) { qobject_cast<QDialog *>(d)->reject(); });
    // Rejecting gives a null QString, not the starting text.
    EXPECT_EQ(QString(), servizio.inputBox(u"Numero"_s, std::nullopt, u"0"_s));
}
