#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <QtGlobal>

/// A command bar of a window (record navigation and commands), as the shared set-up and key
/// handling reach it. No window of this program has one; the windows answer nullptr.
class BarraComandi
{
public:
    BarraComandi() = default;
    BarraComandi(const BarraComandi &) = delete;
    BarraComandi &operator=(const BarraComandi &) = delete;
    virtual ~BarraComandi() = default;

    /// Indexed parameters: "RisVid" (the scale factor), "RisVidFatta" (the window was scaled).
    virtual Variant ovLeggiPar(const QString &nome) const = 0;
    virtual void impostaOvLeggiPar(const QString &nome, const Variant &valore) = 0;
    /// The window's read and write permission (0 read only, 1 read and write).
    virtual void impostaOiAbilRW(qint16 abilitazione) = 0;
    /// Fills the record counter, shown as a & " / " & b.
    virtual void RecCorrSuTot(QString &a, QString &b) = 0;
    /// The key text of the bar button bound to a key code, "" when none.
    virtual QString TastoPremuto(qint16 KeyCode) = 0;
    virtual qint16 oiFlagOpe() const = 0;
    virtual QString VarDati(bool flag) = 0;
};
