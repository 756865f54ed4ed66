#pragma once

#include "suite/ServizioInstallabile.h"

#include <QByteArray>
#include <QString>

/// Where the warning sound goes: the system beep, a tone, a WAVE image or a sound file. The
/// program uses the system's (an installed command-line player, else the plain beep); tests
/// install one that records.
class RiproduttoreSuoni : public ServizioInstallabile<RiproduttoreSuoni>
{
public:
    RiproduttoreSuoni() = default;
    RiproduttoreSuoni(const RiproduttoreSuoni &) = delete;
    RiproduttoreSuoni &operator=(const RiproduttoreSuoni &) = delete;
    virtual ~RiproduttoreSuoni();

    virtual void beepSistema() = 0;
    /// A tone of the given pitch (hertz) and length (milliseconds); returns when it ends.
    virtual void beepAltoparlante(qint32 frequenza, qint32 durata) = 0;
    /// A WAVE image from memory; returns when it ends.
    virtual void suonaImmagine(const QByteArray &wav) = 0;
    /// A sound file, in the background; nothing when the file is missing.
    virtual void suonaFile(const QString &file) = 0;

    /// The installed player, else the system's.
    static RiproduttoreSuoni &attivo();
};
