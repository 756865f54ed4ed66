#pragma once

#include "suite/print/MotoreModuliBase.h"

#include <memory>

class EventiMotoreModuli;

/// The print-module engine: opens a print model of the menu database, lays its sections out on
/// pages (page models "L" in twips, fixed-pitch models "M" in columns and lines) and hands each
/// finished page to the job as a display list. Field values come from the program through
/// EventiMotoreModuli (plain names) and the evaluator (expressions).
///
/// Raised errors: 30101 missing model, 91 no job or no database manager, 5 a question the
/// engine cannot answer (every question with no model open). Problems of the model (a field
/// the program cannot answer, a section higher than the body area, an unknown section name) are
/// only recorded: NumErrori and TestoErrori, kept across ApriModello.
///
/// ApriModello reads the model from the database once: opening the same model again (the print
/// run opens it for each invoice's job) reuses what was read, its errors included, until the
/// database, its key or the evaluator change.
///
/// StampaCorpo always progresses: a section that does not fit an empty body area is placed
/// clipped with stop = -1, so that no caller can loop on more = -1.
class MotoreModuli final : public MotoreModuliBase
{
public:
    MotoreModuli();
    ~MotoreModuli() override;

    /// The program that answers the field names; not owned.
    void ImpostaGestore(EventiMotoreModuli *gestore);

    void GestoreDb(GestDatabase *db) override;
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

    void StampaTestata(int sezione) override;
    void StampaPiede(int sezione, bool ultimo) override;
    void StampaCorpo(int sezione, int &altro, int &stop, int &prodotto, bool &piena,
                     const QString &formatoRiga) override;
    void FineDocumento() override;
    void NuovaPagina() override;
    void ChiudiSezione(int &righeLibere) override;

    CollVett &Variabili() override;
    int NumErrori() const override;
    QString TestoErrori() const override;

    struct Stato;

private:
    std::unique_ptr<Stato> d;
};
