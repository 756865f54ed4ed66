#pragma once

#include "suite/progress/AvanzamentoElab.h"
#include "warehouse/MostraErroreAggMov.h"

#include <QList>
#include <QStringList>

/// A progress object for tests, installed for its lifetime: records every call in order
/// ("Apri 7", "Riavvia 3", "Messaggio <text>", "Avanza 3 True", "Chiudi True"), the arguments of
/// each opening, every message shown (an opening's too) and every count. Apri gives back
/// finestra as the window.
class FakeAvanzamentoElab final : public AvanzamentoElab
{
public:
    QStringList chiamate;
    QList<AperturaAvanzamento> aperture;
    QStringList messaggi;
    QList<qint32> conteggi;
    QObject *finestra = nullptr;

    FakeAvanzamentoElab()
        : m_prima(installa(this))
    {}
    ~FakeAvanzamentoElab() override { installa(m_prima); }

protected:
    QObject *apri(const AperturaAvanzamento &apertura, bool riavvio) override;
    void messaggio(const QString &testo) override;
    void avanza(qint32 fatti, std::optional<qint32> valore, bool flag) override;
    void chiudi(bool nascondi) override;

private:
    AvanzamentoElab *m_prima;
};

/// A posting error window for tests, installed for its lifetime: keeps what each showing got
/// and the mouse pointer while it was up.
class FakeFinestraErroreAggMov final : public FinestraErroreAggMov
{
public:
    QList<DatiErroreAggMov> mostrati;
    QList<int> puntatori;

    FakeFinestraErroreAggMov()
        : m_prima(installa(this))
    {}
    ~FakeFinestraErroreAggMov() override { installa(m_prima); }

    void Mostra(const DatiErroreAggMov &dati) override;

private:
    FinestraErroreAggMov *m_prima;
};
