#pragma once

#include "ui_common/BarraComandi.h"

#include <QHash>
#include <QString>

/// A command bar that binds Alt+N (key code 78) to its button "Nuovo", counts records "3 / 9",
/// reports its operation flag and notes what the window set-up gives it.
class BarraProva final : public BarraComandi
{
public:
    Variant ovLeggiPar(const QString &nome) const override { return parametri.value(nome); }
    void impostaOvLeggiPar(const QString &nome, const Variant &valore) override
    {
        parametri.insert(nome, valore);
    }
    void impostaOiAbilRW(qint16 oiAbilRW) override { abilRW = oiAbilRW; }
    void RecCorrSuTot(QString &corrente, QString &totale) override
    {
        corrente = QStringLiteral("3");
        totale = QStringLiteral("9");
    }
    QString TastoPremuto(qint16 KeyCode) override
    {
        return KeyCode == 78 ? QStringLiteral("Nuovo") : QString();
    }
    qint16 oiFlagOpe() const override { return flagOpe; }
    QString VarDati(bool) override { return QString(); }

    QHash<QString, Variant> parametri;
    int abilRW = -1;
    qint16 flagOpe = 0;
};
