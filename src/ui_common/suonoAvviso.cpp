#include "ui_common/suonoAvviso.h"

#include "runtime/VbError.h"
#include "suite/messages/ImpostazioniMessaggi.h"
#include "ui_common/RiproduttoreSuoni.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 CampioniAlSecondo = 11025;

// The sound setting's own number rules: a comma or a point as the decimal sign, an empty text is
// a file name rather than a number, and a tone length out of range is clamped, not refused.
bool numerico(const QString &testo)
{
    static const QRegularExpression numero(
        u"^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"_s);
    return numero.match(testo).hasMatch();
}

double inNumero(const QString &testo)
{
    if (!numerico(testo))
        return 0.0;
    QString normale = testo.trimmed();
    normale.replace(u',', u'.');
    return normale.toDouble();
}

qint32 inLong(const QString &testo)
{
    const double arrotondato = std::nearbyint(inNumero(testo)); // halves to even
    constexpr double minimo = std::numeric_limits<qint32>::min();
    constexpr double massimo = std::numeric_limits<qint32>::max();
    return qint32(std::clamp(arrotondato, minimo, massimo));
}

void scriviNumero(QByteArray &dati, qint64 numero, int byte)
{
    for (int i = 0; i < byte; ++i)
        dati.append(char((numero >> (8 * i)) & 255));
}

} // namespace

void SuonaAvviso()
{
    SuonaAvviso(impostazioniMessaggi().beepCome, RiproduttoreSuoni::attivo());
}

void SuonaAvviso(const QString &beepCome, RiproduttoreSuoni &riproduttore)
{
    if (beepCome.isEmpty()) {
        riproduttore.beepSistema();
        return;
    }
    const qsizetype separatore = beepCome.indexOf(u';');
    const QString prima = separatore < 0 ? beepCome : beepCome.left(separatore);
    QString seconda = separatore < 0 ? QString() : beepCome.mid(separatore + 1);

    if (!numerico(prima)) {
        riproduttore.suonaFile(prima);
        return;
    }
    if (seconda.isEmpty())
        seconda = u"20"_s;
    if (inNumero(prima) > 0) {
        riproduttore.beepAltoparlante(inLong(prima), inLong(seconda));
    } else {
        riproduttore.suonaImmagine(CreaWavTono(float(inNumero(prima)), inLong(seconda)));
    }
}

QByteArray CreaWavTono(float psFrequenza, qint32 plDurata)
{
    const qint64 prodotto = qint64(plDurata) * CampioniAlSecondo;
    if (prodotto > std::numeric_limits<qint32>::max()
        || prodotto < std::numeric_limits<qint32>::min())
        vb::raise(vb::ErrOverflow, u"CreaWavTono"_s);
    const qint64 campioni = std::max<qint64>(0, qint64(std::nearbyint(prodotto / 1000.0)));

    QByteArray wav;
    wav.reserve(44 + campioni);
    wav.append("RIFF");
    scriviNumero(wav, campioni + 36, 4);
    wav.append("WAVEfmt ");
    scriviNumero(wav, 16, 4);
    scriviNumero(wav, 1, 2); // PCM
    scriviNumero(wav, 1, 2); // one channel
    scriviNumero(wav, CampioniAlSecondo, 4);
    scriviNumero(wav, CampioniAlSecondo, 4); // bytes a second
    scriviNumero(wav, 1, 2);                 // bytes a sample frame
    scriviNumero(wav, 8, 2);                 // bits a sample
    wav.append("data");
    scriviNumero(wav, campioni, 4);

    const double dueP = 8.0 * std::atan(1.0);
    for (qint64 i = 0; i < campioni; ++i) {
        const double onda = std::sin(dueP * double(psFrequenza) * double(i) / CampioniAlSecondo);
        // A sine of exactly 1 would give 256, which does not fit the byte.
        const int campione = int(std::floor((onda + 1.0) * 128.0));
        wav.append(char(quint8(std::clamp(campione, 0, 255))));
    }
    return wav;
}

int AttesaSuonoMs(qint64 byteWav)
{
    constexpr qint64 avvioMs = 2000;
    constexpr qint64 massimaMs = 10000;
    return int(std::clamp<qint64>(byteWav * 1000 / CampioniAlSecondo + avvioMs, 0, massimaMs));
}
