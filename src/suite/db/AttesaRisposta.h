#pragma once

// Inside of the database manager: the bound on a server connection's wait for its answers.

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <memory>

/// The wait of one server connection for the answers of its server, watched by the process's one
/// watchdog thread. While a statement waits (AttesaRisposta), a server that has not answered
/// within the bound has the connection's socket shut down: libpq's wait, which has no limit of
/// its own, ends with the connection broken, and the statement fails as a lost connection. What
/// it ends: a server host that froze, a network that drops its packets, a backend paused (the
/// kernel of a paused backend's host keeps acknowledging, so that neither the keepalives nor the
/// server's own timeouts end such a wait).
class RispostaSorvegliata final
{
public:
    /// Watches the connection on socket (libpq's: a copy of it is kept, so that the watchdog
    /// never shuts a descriptor that libpq closed and the system gave to another file), with a
    /// bound in milliseconds. Null when the socket cannot be copied: the connection then waits
    /// unwatched.
    static std::unique_ptr<RispostaSorvegliata> sorveglia(int socket, qint64 limiteMs);
    ~RispostaSorvegliata();
    RispostaSorvegliata(const RispostaSorvegliata &) = delete;
    RispostaSorvegliata &operator=(const RispostaSorvegliata &) = delete;

    qint64 limiteMs() const { return m_limite; }
    /// Whether the watchdog cut the connection: its server did not answer within the bound.
    bool scaduta() const { return m_scaduta.load(std::memory_order_acquire); }

    /// A wait for the server begins: it may last the bound from now. Waits nest (an inner one
    /// begins a wait of its own, and the outer one goes on from its end).
    void inizia()
    {
        ++m_livello;
        m_scadenza.store(adesso() + m_limite, std::memory_order_release);
    }
    void finisce()
    {
        m_scadenza.store(--m_livello > 0 ? adesso() + m_limite : 0, std::memory_order_release);
    }

    /// Milliseconds of the monotonic clock.
    static qint64 adesso()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    RispostaSorvegliata(int socket, qint64 limiteMs);
    friend class Sorveglianza;

    const int m_socket;
    const qint64 m_limite;
    int m_livello = 0; // the connection's thread only
    /// When the wait in progress ends (adesso()), 0 when none is in progress.
    std::atomic<qint64> m_scadenza{0};
    std::atomic<bool> m_scaduta{false};
};

/// While one lives, the connection waits for its server (a statement's answer, its rows, a
/// commit): bounded by its RispostaSorvegliata, nothing for a connection without one (SQLite).
class AttesaRisposta final
{
public:
    explicit AttesaRisposta(RispostaSorvegliata *sorvegliata)
        : m_s(sorvegliata)
    {
        if (m_s)
            m_s->inizia();
    }
    explicit AttesaRisposta(const std::unique_ptr<RispostaSorvegliata> &sorvegliata)
        : AttesaRisposta(sorvegliata.get())
    {}
    ~AttesaRisposta()
    {
        if (m_s)
            m_s->finisce();
    }
    AttesaRisposta(const AttesaRisposta &) = delete;
    AttesaRisposta &operator=(const AttesaRisposta &) = delete;

private:
    RispostaSorvegliata *m_s;
};
