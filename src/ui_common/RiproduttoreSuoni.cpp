#include "ui_common/RiproduttoreSuoni.h"

#include "core/logging.h"
#include "ui_common/suonoAvviso.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

/// Plays through the first command-line player found (PipeWire, PulseAudio, ALSA); without
/// one, every sound becomes the plain system beep.
class RiproduttoreSistema final : public RiproduttoreSuoni
{
public:
    RiproduttoreSistema()
    {
        const QList<QPair<QString, QStringList>> candidati{
            {u"pw-play"_s, {}}, {u"paplay"_s, {}}, {u"aplay"_s, {u"-q"_s}}};
        for (const auto &[nome, argomenti] : candidati) {
            m_programma = QStandardPaths::findExecutable(nome);
            if (!m_programma.isEmpty()) {
                m_argomenti = argomenti;
                break;
            }
        }
    }

    void beepSistema() override { QApplication::beep(); }

    // There is no loudspeaker to drive: the same tone is played as a sound.
    void beepAltoparlante(qint32 frequenza, qint32 durata) override
    {
        suonaImmagine(CreaWavTono(float(frequenza), durata));
    }

    void suonaImmagine(const QByteArray &wav) override
    {
        QTemporaryFile file;
        if (m_programma.isEmpty() || !file.open() || file.write(wav) != wav.size()) {
            QApplication::beep();
            return;
        }
        file.flush();
        QProcess processo;
        processo.start(m_programma, m_argomenti + QStringList{file.fileName()});
        // The window thread waits as long as the sound lasts, ten seconds at most.
        if (!processo.waitForFinished(AttesaSuonoMs(wav.size())))
            processo.kill();
    }

    void suonaFile(const QString &file) override
    {
        if (!QFileInfo::exists(file))
            return;
        if (m_programma.isEmpty()
            || !QProcess::startDetached(m_programma, m_argomenti + QStringList{file})) {
            qCWarning(lcUi) << "no player for the warning sound file";
            QApplication::beep();
        }
    }

private:
    QString m_programma;
    QStringList m_argomenti;
};

} // namespace

RiproduttoreSuoni::~RiproduttoreSuoni()
{
    rimuovi(this);
}

RiproduttoreSuoni &RiproduttoreSuoni::attivo()
{
    if (RiproduttoreSuoni *riproduttore = installato())
        return *riproduttore;
    static RiproduttoreSistema sistema;
    return sistema;
}
