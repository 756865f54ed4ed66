#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// A developer's test window: the due dates of typed values (Text1 invoice date, Text2 amount
/// to pay, Text3 VAT total, Text4 payment code, Text5-Text7 the customer's account, Text8 the
/// decimals), listed in Text9 with the error count and text by Command1. One instance at a
/// time, shown without an owner and destroyed when closed.
class Form1 final : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    /// Shows the window (created when there is none) without waiting; returns it.
    static Form1 *Mostra();

    void Command1_Click();
    /// Text9 with CR LF line ends.
    QString Text9() const;
    QLineEdit *Text(int n) const { return m_testi.value(n - 1); }

private:
    QList<QLineEdit *> m_testi;
    QPlainTextEdit *m_Text9 = nullptr;
};
