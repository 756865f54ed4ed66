#include "suite/print/uscite/DisegnaPagina.h"

#include "suite/print/motore/PaginaStampa.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Colours are stored as the suite stores them: 0x00BBGGRR.
QColor colore(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Qt::Alignment allineamento(QChar a)
{
    if (a == u'D')
        return Qt::AlignRight;
    if (a == u'C')
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

const StileFont &fontFisso()
{
    static const StileFont f{u"Liberation Mono"_s, 12, false, false, false, false};
    return f;
}

} // namespace

QFont FontTwips(const StileFont &stile)
{
    QFont font(stile.famiglia);
    font.setPixelSize(std::max(1, qRound(stile.punti * 20)));
    font.setBold(stile.grassetto);
    font.setItalic(stile.corsivo);
    font.setUnderline(stile.sottolineato);
    font.setStrikeOut(stile.barrato);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int ColonnaFissa(const ElementoPagina &elemento)
{
    const int libere = elemento.rett.width() - int(elemento.testo.size());
    if (libere <= 0)
        return elemento.rett.x();
    if (elemento.allinea == u'D')
        return elemento.rett.x() + libere;
    if (elemento.allinea == u'C')
        return elemento.rett.x() + libere / 2;
    return elemento.rett.x();
}

QSize DimensioneTwips(const PaginaStampa &pagina)
{
    if (pagina.fissa)
        return QSize(pagina.dimensione.width() * TwipsColonna,
                     pagina.dimensione.height() * TwipsRiga);
    return pagina.dimensione;
}

void DisegnaPagina(QPainter &painter, const PaginaStampa &pagina)
{
    painter.save();
    const QPaintDevice *device = painter.device();
    painter.scale(device->logicalDpiX() / 1440.0, device->logicalDpiY() / 1440.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!pagina.fissa && pagina.area.isValid())
        painter.setClipRect(pagina.area);

    for (const ElementoPagina &e : pagina.elementi) {
        if (pagina.fissa) {
            if (e.testo.isEmpty())
                continue;
            painter.setFont(FontTwips(fontFisso()));
            painter.setPen(Qt::black);
            const int colonna = ColonnaFissa(e);
            const QRectF r(colonna * TwipsColonna, e.rett.y() * TwipsRiga,
                           std::max(1, e.rett.x() + e.rett.width() - colonna) * TwipsColonna,
                           TwipsRiga);
            painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, e.testo);
            continue;
        }
        const QRectF r(e.rett);
        switch (e.genere) {
        case GenereElemento::Campo:
        case GenereElemento::Etichetta:
            if (e.testo.isEmpty())
                break;
            painter.setFont(FontTwips(e.font));
            painter.setPen(colore(e.colore));
            painter.drawText(r, allineamento(e.allinea) | Qt::AlignTop | Qt::TextDontClip, e.testo);
            break;
        case GenereElemento::Linea:
            painter.setPen(QPen(colore(e.colore), std::max(1, e.spessore)));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case GenereElemento::Riquadro:
            painter.setPen(QPen(colore(e.colore), std::max(1, e.spessore)));
            painter.setBrush(e.riempimento < 0 ? QBrush(Qt::NoBrush)
                                               : QBrush(colore(e.riempimento)));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case GenereElemento::Immagine: {
            const QImage img(e.immagine);
            if (!img.isNull())
                painter.drawImage(r, img);
            break;
        }
        }
    }
    painter.restore();
}
