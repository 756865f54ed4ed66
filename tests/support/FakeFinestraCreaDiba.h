#pragma once

#include "updates/FinestraCreaDiba.h"

#include <QStringList>

/// A production window for tests, installed for its lifetime: records every call in order
/// ("Mostra", "Articolo <code> <description>", "Scarica").
class FakeFinestraCreaDiba final : public FinestraCreaDiba
{
public:
    QStringList chiamate;

    FakeFinestraCreaDiba()
        : m_prima(installa(this))
    {}
    ~FakeFinestraCreaDiba() override { installa(m_prima); }

    void Mostra() override { chiamate << QStringLiteral("Mostra"); }
    void Articolo(const QString &psArticolo, const QString &psDescrizione) override
    {
        chiamate << QStringLiteral("Articolo ") + psArticolo + QStringLiteral(" ") + psDescrizione;
    }
    void Scarica() override { chiamate << QStringLiteral("Scarica"); }

private:
    FinestraCreaDiba *m_prima;
};
