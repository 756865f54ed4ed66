#include "suite/db/AttesaRisposta.h"

#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

/// The process's watchdog: one thread, started with the first connection watched, that looks at
/// the waits in progress a tenth of the shortest bound apart (20 ms to 1 s), and sleeps while no
/// connection is watched. A wait costs its connection's thread two clock reads and two atomic
/// stores, no call into the watchdog. It lives as long as the process: a connection closed by
/// a static object's destructor still finds it.
class Sorveglianza final
{
public:
    static Sorveglianza &istanza()
    {
        static Sorveglianza *s = new Sorveglianza;
        return *s;
    }

    void aggiungi(RispostaSorvegliata *v)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_voci.push_back(v);
        if (!m_avviata) {
            std::thread(&Sorveglianza::ciclo, this).detach();
            m_avviata = true;
        }
        m_cambio.notify_one();
    }
    /// Once this returns, the watchdog no longer touches the entry's socket: it shuts one only
    /// under the same lock.
    void togli(RispostaSorvegliata *v)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_voci.erase(std::remove(m_voci.begin(), m_voci.end(), v), m_voci.end());
    }

private:
    Sorveglianza() = default;

    void ciclo()
    {
        pthread_setname_np(pthread_self(), "sc-attesa-db");
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_voci.empty()) {
                m_cambio.wait(lock);
                continue;
            }
            const qint64 ora = RispostaSorvegliata::adesso();
            qint64 passo = 1000;
            for (RispostaSorvegliata *v : m_voci) {
                const qint64 scadenza = v->m_scadenza.load(std::memory_order_acquire);
                if (scadenza != 0 && ora >= scadenza
                    && !v->m_scaduta.load(std::memory_order_relaxed)) {
                    // Marked before the cut: the connection's thread may wake from the cut and
                    // read the mark before this thread runs again, and its message must tell
                    // the wait as the cause. Both ways: libpq's poll wakes, its read meets the
                    // end, and the connection is broken for any later statement too.
                    v->m_scaduta.store(true, std::memory_order_release);
                    ::shutdown(v->m_socket, SHUT_RDWR);
                }
                passo = std::min(passo, std::max<qint64>(20, v->m_limite / 10));
            }
            m_cambio.wait_for(lock, std::chrono::milliseconds(passo));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::vector<RispostaSorvegliata *> m_voci;
    bool m_avviata = false;
};

RispostaSorvegliata::RispostaSorvegliata(int socket, qint64 limiteMs)
    : m_socket(socket)
    , m_limite(limiteMs)
{}

std::unique_ptr<RispostaSorvegliata> RispostaSorvegliata::sorveglia(int socket, qint64 limiteMs)
{
    if (socket < 0 || limiteMs <= 0)
        return nullptr;
    const int copia = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (copia < 0)
        return nullptr;
    std::unique_ptr<RispostaSorvegliata> v(new RispostaSorvegliata(copia, limiteMs));
    Sorveglianza::istanza().aggiungi(v.get());
    return v;
}

RispostaSorvegliata::~RispostaSorvegliata()
{
    Sorveglianza::istanza().togli(this);
    ::close(m_socket);
}
