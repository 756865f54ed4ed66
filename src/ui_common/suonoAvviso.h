#pragma once

#include <QByteArray>
#include <QString>

class RiproduttoreSuoni;

/// The warning sound as the program-wide setting "BeepCome" asks: empty, the system beep; a
/// number greater than 0 (";" and a length in ms, default 20), a tone of that pitch; a number of
/// 0 or less, a tone of its absolute pitch built in memory; any other text, the sound file
/// named before the first ";".
void SuonaAvviso();
void SuonaAvviso(const QString &beepCome, RiproduttoreSuoni &riproduttore);

/// A complete WAVE image of a sine tone: PCM, one channel, 11025 samples a second, 8 bits a
/// sample; duration x 11025 / 1000 samples (halves to even), each Int((sin + 1) x 128) kept
/// within 0-255. Error 6 (overflow) when duration x 11025 does not fit 32 bits; a negative
/// duration gives no samples.
QByteArray CreaWavTono(float psFrequenza, qint32 plDurata);

/// How long the window thread waits for a WAVE image of CreaWavTono's form, of that many bytes,
/// to play: its length (11025 bytes a second) plus two seconds for the player to start, at most
/// ten seconds; the player is stopped then, so a long tone is cut there.
int AttesaSuonoMs(qint64 byteWav);
