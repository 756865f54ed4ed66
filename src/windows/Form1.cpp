/*
 * Builds a test window of eight captioned line edits, a multi-line result box and one button, and
 * keeps a single instance of it through a guarded pointer. On a click, the first, second, third
 * and eighth boxes are read as a date and numbers, and reading stops with a message at the first
 * one that fails. The values then go, with the four code boxes, to CalcolaScadenze, whose due
 * dates and amounts, error count and error text are listed in Text9. Text9 keeps LF line ends
 * inside the widget and hands them out as CR LF.
 */
#include "windows/Form1.h"

#include "footer/ScadUtil.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/messages/MessageService.h"
#include "ui_common/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Captions of boxes 1 to 8, indexed by n - 1; they serve both as the labels and as the names in
// the invalid-value message.
const char16_t *const Nomi[] = {u"ptDataFat",   u"pdTotPagare", u"pdTotIva",   u"psPagamento",
                                u"psGruppoCli", u"psMastroCli", u"psContoCli", u"piNumDec"};

// One static guarded pointer for the whole process; it turns null when the window deletes itself
// on close, so the next Mostra builds a new one.
QPointer<Form1> &istanza()
{
    static QPointer<Form1> finestra;
    return finestra;
}

// n is 1-based: nonValido(1) shows "Valore non valido: ptDataFat".
void nonValido(int n)
{
    vb::MsgBox(u"Valore non valido: "_s + QString::fromUtf16(Nomi[n - 1]),
               vb::vbOKOnly | vb::vbExclamation);
}

/// The number of box n, after a message naming it when it is not one.
std::optional<double> numero(const QLineEdit *box, int n)
{
    const std::optional<double> v = vb::parseNumber(box->text());
    // Box 8 must also round to a 16-bit integer for CInt: 32767.4 passes, 32767.6 is refused with
    // the message.
    if (!v || (n == 8 && (*v < -32768.5 || *v > 32767.5))) {
        nonValido(n);
        return std::nullopt;
    }
    return v;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Form1"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    for (int n = 1; n <= 8; ++n) {
        // Rows are 420 twips apart from 120, so row 3 sits at 960 twips; posiziona takes twips.
        const double top = 120 + (n - 1) * 420;
        auto *l = new QLabel(QString::fromUtf16(Nomi[n - 1]), this);
        l->setObjectName(u"Label"_s + QString::number(n));
        posiziona(l, 120, top, 1455, 285);
        auto *t = new QLineEdit(this);
        t->setObjectName(u"Text"_s + QString::number(n));
        posiziona(t, 1680, top, 1815, 285);
        // Boxes are appended in order, so Text(n) returns m_testi[n - 1], and an n outside 1..8
        // gives null through QList::value.
        m_testi.append(t);
    }
    m_Text9 = new QPlainTextEdit(u"Text9"_s, this);
    m_Text9->setObjectName(u"Text9"_s);
    m_Text9->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    posiziona(m_Text9, 3720, 120, 4335, 2895);
    auto *comando = new QPushButton(u"Command1"_s, this);
    comando->setObjectName(u"Command1"_s);
    posiziona(comando, 3720, 3180, 1215, 495);
    connect(comando, &QPushButton::clicked, this,
            [this] { vb::guarded("Command1_Click", [&] { Command1_Click(); }); });
    resize(twipsToPixelsX(8280), twipsToPixelsY(3900));
}

Form1 *Form1::Mostra()
{
    QPointer<Form1> &finestra = istanza();
    if (!finestra)
        finestra = new Form1;
    finestra->show();
    finestra->raise();
    return finestra;
}

QString Form1::Text9() const
{
    QString testo = m_Text9->toPlainText();
    // The widget stores LF; each one is widened, so two lines "a" and "b" come back as "a\r\nb".
    testo.replace(u'\n', u"\r\n"_s);
    return testo;
}

void Form1::Command1_Click()
{
    // Values that do not convert leave Text9 as it is.
    const std::optional<vb::Date> data = vb::parseDate(Text(1)->text());
    if (!data) {
        nonValido(1);
        return;
    }
    const std::optional<double> totale = numero(Text(2), 2);
    // Each conversion runs only if the one before succeeded, so only the first bad box gets a
    // message, and an empty decimali covers every failure.
    const std::optional<double> iva = totale ? numero(Text(3), 3) : std::nullopt;
    const std::optional<double> decimali = iva ? numero(Text(8), 8) : std::nullopt;
    if (!decimali)
        return;

    QList<vb::Date> scadenze;
    QList<double> importi;
    qint16 numScad = 0;
    qint16 numErrori = 0;
    QString errori;
    vb::Date inizio;
    // SpeseScadNessuna, an empty Currency, a null pointer, 0.1, "5", 0 and 0 are fixed arguments
    // of this test call; the lists, counts and error text come back through the reference
    // parameters.
    CalcolaScadenze(*data, *totale, *iva, Text(4)->text(), Text(5)->text(), Text(6)->text(),
                    Text(7)->text(), vb::CInt(*decimali), scadenze, importi, numScad, numErrori,
                    errori, SpeseScadNessuna, Currency(), nullptr, Currency::fromDouble(0.1),
                    u"5"_s, 0, 0, inizio);

    QString testo;
    // Entries are read from index 1 and stop at numScad or at the end of the list, whichever comes
    // first; a missing amount reads as 0 through value().
    for (qsizetype i = 1; i <= numScad && i < scadenze.size(); ++i) {
        testo += scadenze.at(i).date().toString(u"dd/MM/yyyy"_s) + u" "_s
                 + vb::numberToText(importi.value(i)) + u"\r\n"_s;
    }
    testo += u"Nerr: "_s + QString::number(numErrori) + u"\r\n"_s;
    testo += u"Err: "_s + errori + u"\r\n"_s;
    m_Text9->clear();
    // The list is built with CR LF and narrowed to LF for the widget; Text9() widens it back.
    m_Text9->setPlainText(QString(testo).replace(u"\r\n"_s, u"\n"_s));
}
