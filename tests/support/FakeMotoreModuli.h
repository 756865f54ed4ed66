#pragma once

#include "suite/print/MotoreModuliBase.h"
#include "suite/util/CollVett.h"

#include <QHash>
#include <QStringList>

/// A print-module engine for tests that records every call ("ApriModello(Sez,L,MOD1)",
/// "ImpostaValoreModulo(SotAgg)") and keeps the named values written. A list written under
/// a name reads back as the answer scripted in risposteListe for that name when there is one,
/// else as written; a single value likewise from risposte. Reading a name never written raises
/// error 5, as the real engine does.
class FakeMotoreModuli final : public MotoreModuliBase
{
public:
    QStringList chiamate;
    QHash<QString, Variant> valori;               ///< by folded name
    QHash<QString, QList<Variant>> liste;         ///< by folded name
    QHash<QString, QList<Variant>> risposteListe; ///< by folded name
    QHash<QString, Variant> risposte; ///< scripted answers of single values, by folded name
    int numErrori = 0;
    QString testoErrori;
    CollVett variabili; ///< the model's own variables

    void GestoreDb(GestDatabase *) override;
    void IdDbModelli(const QString &chiave) override;
    void Lavoro(LavoroStampa *lavoro) override;
    void Valutatore(ValutaEspressione *valutatore) override;
    void DriveDbModulo(const QString &unita) override;
    void DirImmaginiModulo(const QString &cartella) override;
    void ApriModello(const QString &sezione, const QString &dove, const QString &modello) override;
    void ImpostaValoreModulo(const QString &nome, int tipo, const Variant &valore) override;
    void LeggiValoreModulo(const QString &nome, int tipo, Variant &valore) override;
    void ImpostaValoreModulo(const QString &nome, int tipo, const QList<Variant> &lista) override;
    void LeggiValoreModulo(const QString &nome, int tipo, QList<Variant> &lista) override;
    void NuovaPagina() override;
    CollVett &Variabili() override { return variabili; }
    int NumErrori() const override { return numErrori; }
    QString TestoErrori() const override { return testoErrori; }
};
