#include "ui_common/coloriVb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace coloriVb {

namespace {

constexpr const char *ProprietaColore = "BackColor";

/// The palette role that shows each system colour number.
QPalette::ColorRole ruoloSistema(int numero)
{
    switch (numero) {
    case 5:
        return QPalette::Base;
    case 7:
    case 8:
    case 19:
        return QPalette::Text;
    case 9:
    case 14:
        return QPalette::HighlightedText;
    case 2:
    case 13:
        return QPalette::Highlight;
    case 16:
    case 12:
        return QPalette::Dark;
    case 6:
    case 21:
        return QPalette::Shadow;
    case 10:
    case 11:
        return QPalette::Mid;
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 15:
        return QPalette::Button;
    default:
        return QPalette::Window;
    }
}

/// Text boxes, lists and combo boxes show their background in the base colour.
bool sfondoBase(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

} // namespace

QColor coloreQt(qint32 colore)
{
    const quint32 valore = quint32(colore);
    if (valore & 0x80000000u) {
        const int numero = int(valore & 0xFFu);
        if (numero == 17) // grey text
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return QGuiApplication::palette().color(QPalette::Active, ruoloSistema(numero));
    }
    return QColor(int(valore & 0xFF), int((valore >> 8) & 0xFF), int((valore >> 16) & 0xFF));
}

qint32 sfondo(const QWidget *controllo)
{
    const QVariant valore = controllo->property(ProprietaColore);
    if (valore.isValid())
        return valore.toInt();
    return sfondoBase(controllo) ? SfondoFinestra : FacciaPulsante;
}

void impostaSfondo(QWidget *controllo, qint32 colore)
{
    controllo->setProperty(ProprietaColore, colore);
    const QColor qt = coloreQt(colore);
    QPalette palette = controllo->palette();
    if (sfondoBase(controllo)) {
        palette.setColor(QPalette::Base, qt);
    } else {
        palette.setColor(QPalette::Window, qt);
        if (qobject_cast<QAbstractButton *>(controllo))
            palette.setColor(QPalette::Button, qt);
        if (!controllo->isWindow())
            controllo->setAutoFillBackground(true);
    }
    controllo->setPalette(palette);
}

} // namespace coloriVb
