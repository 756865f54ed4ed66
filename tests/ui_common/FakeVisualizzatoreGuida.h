#pragma once

#include "ui_common/guida.h"

#include <QList>
#include <QString>

/// A help viewer that records each request instead of opening the browser; installed for its
/// lifetime.
class FakeVisualizzatoreGuida final : public VisualizzatoreGuida
{
public:
    struct Richiesta
    {
        QString tipo; ///< "argomento", "indice", "contesto"
        QString file;
        QString testo; ///< topic or keyword
        qint32 contesto = 0;
    };

    FakeVisualizzatoreGuida()
        : m_precedente(VisualizzatoreGuida::installa(this))
    {}
    ~FakeVisualizzatoreGuida() override { VisualizzatoreGuida::installa(m_precedente); }

    void mostraArgomento(QWidget *, const QString &file, const QString &argomento) override
    {
        richieste << Richiesta{QStringLiteral("argomento"), file, argomento, 0};
    }
    void mostraIndice(QWidget *, const QString &file, const QString &parola) override
    {
        richieste << Richiesta{QStringLiteral("indice"), file, parola, 0};
    }
    void mostraContesto(QWidget *, const QString &file, qint32 contesto) override
    {
        richieste << Richiesta{QStringLiteral("contesto"), file, QString(), contesto};
    }

    QList<Richiesta> richieste;

private:
    VisualizzatoreGuida *m_precedente = nullptr;
};
