#pragma once

#include <QString>
#include <QtGlobal>

class QObject;

/// The help form of the decode library (caption "Aiuto"), with the members the program touches.
class FormAiuto
{
public:
    FormAiuto() = default;
    FormAiuto(const FormAiuto &) = delete;
    FormAiuto &operator=(const FormAiuto &) = delete;
    virtual ~FormAiuto() = default;

    /// Scale factor of the form (the start-up's help factor).
    double odRisVid = -2;
    /// Cursor setting of the personal value "Help", "HlpSpost".
    bool obLockSpostaCurs = false;
    qint16 oiSpostaCurs = 0;

    virtual QString Caption() const { return QStringLiteral("Aiuto"); }
    virtual bool Visible() const = 0;
    /// Gives the form the focus; raises an error when it cannot take it.
    virtual void SetFocus() = 0;
    virtual void HideFrm() = 0;
    /// The window the form serves; nullptr when none.
    virtual QObject *ofrmAttiva() const = 0;
    /// Carries out a command of the form's buttons ("Aggiorna").
    virtual void ButtonComando(const QString &comando) = 0;
    /// Closes the form (used instead of destroying it when the program closes).
    virtual void ChiudiAiuto() = 0;
};
