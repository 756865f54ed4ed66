#pragma once

#include <QString>

#include <exception>

/// Names the engine procedure that runs (NomeProcCorrente, the context of the error-list
/// entries) for as long as it runs, and gives the caller's name back when it returns, so that
/// an entry never names a procedure that has already ended. An error leaving the procedure
/// keeps its name: the handler that records the error names where it was raised, then takes
/// its own name back.
class ProceduraCorrente final
{
public:
    ProceduraCorrente(QString &nome, const QString &procedura)
        : m_nome(nome)
        , m_precedente(nome)
        , m_eccezioni(std::uncaught_exceptions())
    {
        m_nome = procedura;
    }
    ~ProceduraCorrente()
    {
        if (std::uncaught_exceptions() == m_eccezioni)
            m_nome = m_precedente;
    }
    ProceduraCorrente(const ProceduraCorrente &) = delete;
    ProceduraCorrente &operator=(const ProceduraCorrente &) = delete;

private:
    QString &m_nome;
    QString m_precedente;
    int m_eccezioni;
};
