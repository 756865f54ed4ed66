#pragma once

#include <QString>

#include <functional>

// The settings the start-up reads and derives once: the program key of switch "P", the scale
// factors of "Risoluzione Video", the images folder and the text of a failed start-up.

/// Switch "P" split at its first blank: the program key before it, the secondary key after it
/// (neither trimmed again, so a second blank stays at the start of the secondary key); without
/// a blank the secondary key is "".
struct ChiaviProgramma
{
    QString chiaveProgramma;
    QString chiaveSecondaria;
};
ChiaviProgramma DividiChiaveProgramma(const QString &psOpzioneP);

/// A scale factor read for one use: -2 takes the general factor, or the base personal factor
/// when the general one is -2 too; a result of -2 or 0 becomes the screen's ratio.
double RisolviFattore(double pdLetto, double pdGenerale, double pdPersBase, double pdSchermo);

/// The factors of "Risoluzione Video" as the start-up resolves them.
struct FattoriScala
{
    double generale = 0;
    double persBase = 0;
    double staVid = -2;
    double help = -2;
    double msgCom = -2;
};

/// Reads "Generale" (default "0"), "PersBase" (only when the general factor is -2, else the
/// general factor), "StaVid", "Help" and "MsgCom" (default "-2", each resolved by RisolviFattore)
/// from the program's INI files. The screen's ratio is asked for only when a factor needs it.
FattoriScala LeggiFattoriScala(const std::function<double()> &rapportoSchermo);

/// The images folder: "Base", "DirImgEmail", else "Base", "DirImmagini"; a folder that does not
/// begin with a drive ("X:") or a network share ("\\") is joined to "Base", "DriveDB".
QString LeggiCartellaImmagini();

/// The system message box of an error that stopped the start-up after the registration.
struct MessaggioAvvio
{
    QString testo;
    int stile = 0;
};
/// Error 5: the menu is not running (critical); 7: out of memory (critical); any other:
/// "Errore (n): description" and the hint that the menu did not start the program properly.
MessaggioAvvio MessaggioErroreAvvio(long plNumero, const QString &psDescrizione);

/// The message window's texts when the registration with the menu fails, and when the launch
/// data cannot be read.
QString TestoMenuNonInEsecuzione();
QString TestoCollegamentoMenu();
