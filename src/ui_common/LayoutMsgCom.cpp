#include "ui_common/LayoutMsgCom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SpazioTraPulsanti = 400;
constexpr double SpazioSottoTesto = 290;
constexpr double MargineInferiore = 150;

} // namespace

LayoutMsgCom calcolaLayoutMsgCom(const IngressoLayoutMsgCom &in)
{
    LayoutMsgCom out;
    const double bw = in.larghezzaPulsante;
    const double bh = in.altezzaPulsante;
    const int count = std::max(1, in.numeroPulsanti);

    double larghezza = in.larghezzaSchermo * in.piLargForm / 100.0;
    double client = larghezza - in.larghezzaCornice;
    const double totalePulsanti = count * (bw + SpazioTraPulsanti);

    double larghezzaEtichetta = in.etichetta.width();
    double altezzaEtichetta = in.etichetta.height();
    if (larghezzaEtichetta + in.piLatiForm < totalePulsanti) {
        larghezza = totalePulsanti + in.larghezzaCornice;
        out.dimensionataSuPulsanti = true;
    } else if (larghezzaEtichetta + in.piLatiForm <= client) {
        larghezza = larghezzaEtichetta + in.piLatiForm + in.larghezzaCornice;
    } else {
        // Wrapped at the full client width: no side margin.
        larghezzaEtichetta = client;
        altezzaEtichetta = in.altezzaACapo ? in.altezzaACapo(client) : altezzaEtichetta;
        out.etichettaACapo = true;
    }
    client = larghezza - in.larghezzaCornice;

    const double necessaria = in.altezzaCornice + in.topEtichetta + altezzaEtichetta
                              + SpazioSottoTesto + bh + MargineInferiore;
    const double ottenuta = std::min(necessaria, in.altezzaSchermo);
    out.usaTesto = ottenuta < necessaria || in.pbSempreTxt;

    double altezza = 0;
    double topPulsanti = 0;
    if (out.usaTesto) {
        altezza = in.altezzaUtile;
        const double clientH = altezza - in.altezzaCornice;
        topPulsanti = clientH - bh - SpazioSottoTesto;
        const double larghezzaTesto = client;
        out.testo = QRectF(std::floor((client - larghezzaTesto) / 2), in.topTesto, larghezzaTesto,
                           topPulsanti - in.topTesto - SpazioSottoTesto);
    } else {
        topPulsanti = in.topEtichetta + altezzaEtichetta + SpazioSottoTesto;
        altezza = in.altezzaCornice + topPulsanti + bh + MargineInferiore;
        out.etichetta = QRectF(std::floor((client - larghezzaEtichetta) / 2), in.topEtichetta,
                               larghezzaEtichetta, altezzaEtichetta);
    }
    out.finestra = QSizeF(larghezza, altezza);
    out.client = QSizeF(client, altezza - in.altezzaCornice);

    out.spazioPulsanti =
        out.dimensionataSuPulsanti ? SpazioTraPulsanti : std::floor((client - count * bw) / count);
    double left = std::floor(out.spazioPulsanti / 2);
    for (int i = 0; i < count; ++i) {
        out.pulsanti << QRectF(left, topPulsanti, bw, bh);
        left += bw + out.spazioPulsanti;
    }
    return out;
}
