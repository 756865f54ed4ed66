/*
 * Lays out a computed footer's VAT summary as text lines drawn straight onto the widget.
 * MostraPiede rebuilds the line list from each VAT entry and its counter-entry accounts, then asks
 * for a repaint. paintEvent draws the stored lines one font height apart, so nothing is drawn
 * before the first MostraPiede.
 */
#include "windows/Form2.h"

#include "footer/scCalcPiedeFat.h"

#include <QPaintEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

QString riga(const QStringList &voci)
{
    return voci.join(u"  "_s);
}

QString testo(Currency valore)
{
    return valore.toText();
}

} // namespace

Form2::Form2(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Form2"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);
}

void Form2::MostraPiede(const scCalcPiedeFat &piede)
{
    show();
    m_righe.clear();
    // Each VAT entry gives a 60-dash separator and four lines of its own, then one line per
    // counter-entry account; the VAT-exempt flag prints as "Vero" or "Falso".
    for (const scIva &iva : piede.ogIve.ocCollIva) {
        m_righe << QString(60, u'-');
        m_righe << riga({iva.osIva, testo(iva.odAliquota)});
        m_righe << riga({testo(iva.odImpon), testo(iva.odImpos), testo(iva.odMerce),
                         testo(iva.odIncid), testo(iva.odTotImpoImpos)});
        m_righe << riga({iva.obIvaEsente ? u"Vero"_s : u"Falso"_s, testo(iva.odBaseScoPagam),
                         testo(iva.odTotScoPagam)});
        m_righe << riga({testo(iva.odImpOmaggioT), testo(iva.odIvaOmaggioT)});
        for (const scControP &cp : iva.ocCollControPte) {
            m_righe << riga({cp.osConto, testo(cp.odImpon), testo(cp.odImpos), testo(cp.odMerce),
                             testo(cp.odTotImpoImpos), testo(cp.odImpOmaggioT),
                             testo(cp.odIvaOmaggioT)});
        }
    }
    update();
}

void Form2::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const int altezza = fontMetrics().height();
    // The first line starts one height down because drawText takes y as the text baseline.
    int y = altezza;
    for (const QString &r : std::as_const(m_righe)) {
        p.drawText(4, y, r);
        y += altezza;
    }
    QWidget::paintEvent(event);
}
