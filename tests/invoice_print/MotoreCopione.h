#pragma once

#include "suite/print/MotoreModuliBase.h"
#include "suite/util/CollVett.h"

#include <QHash>
#include <QStringList>

#include <functional>

/// A print-module engine for the printing of a copy: it records every layout call in order
/// ("StampaTestata(0)", "StampaCorpo(20)", "StampaPiede(11,False)", "NuovaPagina",
/// "LeggiValoreModulo(SezManca:20)") and plays the answers of a script. StampaCorpo produces a
/// line unless corpo says otherwise; each record of it is followed by what nota gives (the
/// kind of the line, say). Questions read risposte; "FinitoCorpo" is False unless scripted;
/// any other name raises 5, and every question raises 5 while lanciaSempre is set.
class MotoreCopione final : public MotoreModuliBase
{
public:
    QStringList chiamate;
    QHash<QString, Variant> risposte; ///< by folded name
    bool lanciaSempre = false;
    /// Plays one StampaCorpo: the section and the engine's answers.
    std::function<void(int sezione, int &altro, int &stop, int &prodotto, bool &piena)> corpo;
    std::function<QString()> nota;
    int righeLibere = 0;
    CollVett variabili;

    /// The calls whose text begins with one of the prefixes, in order.
    QStringList Solo(const QStringList &prefissi) const;

    void GestoreDb(GestDatabase *) override {}
    void IdDbModelli(const QString &) override {}
    void Lavoro(LavoroStampa *) override {}
    void Valutatore(ValutaEspressione *) override {}
    void DriveDbModulo(const QString &unita) override;
    void DirImmaginiModulo(const QString &cartella) override;
    void ApriModello(const QString &, const QString &, const QString &) override {}
    void ImpostaValoreModulo(const QString &nome, int tipo, const Variant &valore) override;
    void LeggiValoreModulo(const QString &nome, int tipo, Variant &valore) override;
    void ImpostaValoreModulo(const QString &nome, int tipo, const QList<Variant> &lista) override;
    void LeggiValoreModulo(const QString &nome, int tipo, QList<Variant> &lista) override;
    void NuovaPagina() override { chiamate.append(QStringLiteral("NuovaPagina")); }
    void StampaTestata(int sezione) override;
    void StampaPiede(int sezione, bool ultimo) override;
    void StampaCorpo(int sezione, int &altro, int &stop, int &prodotto, bool &piena,
                     const QString &formatoRiga) override;
    void FineDocumento() override { chiamate.append(QStringLiteral("FineDocumento")); }
    void ChiudiSezione(int &n) override;
    CollVett &Variabili() override { return variabili; }
    int NumErrori() const override { return 0; }
    QString TestoErrori() const override { return {}; }
};
