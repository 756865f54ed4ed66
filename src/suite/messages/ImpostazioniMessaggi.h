#pragma once

#include <QString>

/// Program-wide values that the message window and the warning sound read. Start-up fills them
/// from the INI files once; until it does, they hold their defaults.
struct ImpostazioniMessaggi
{
    /// Scale factor of the message window ("Risoluzione Video", "MsgCom"); -2: not set.
    /// The scaling may reduce it, and the reduction then holds for every later message.
    double fattoreMsgCom = -2.0;
    /// Warning sound setting ("Parametri Generali", "BeepCome"): "" (system beep),
    /// "frequency[;ms]" or "file[;...]".
    QString beepCome;
    /// The application's title for messages without one; empty: the application's name.
    QString titoloApplicazione;
};

/// The one program-wide instance.
ImpostazioniMessaggi &impostazioniMessaggi();
