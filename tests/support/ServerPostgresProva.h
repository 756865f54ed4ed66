#pragma once

#include <QList>
#include <QString>

#include <memory>

class QTemporaryDir;

/// A private PostgreSQL server for one test, which the test may stop and start again without
/// disturbing the others' server: a cluster in a temporary folder (owned by "postgres" under
/// root, as the server refuses root), listening on a Unix socket there and, when asked, on
/// 127.0.0.1 too, logins trusted, with a database "sc_prova" that has citext. Stopped and
/// removed with the object.
class ServerPostgresProva
{
public:
    /// Where the server listens: its Unix socket only, or also TCP on 127.0.0.1, on a port free
    /// when it starts (the socket's name takes the same port).
    enum class Ascolto
    {
        SoloSocket,
        AncheTcp,
    };

    explicit ServerPostgresProva(Ascolto ascolto = Ascolto::SoloSocket);
    ~ServerPostgresProva();
    ServerPostgresProva(const ServerPostgresProva &) = delete;
    ServerPostgresProva &operator=(const ServerPostgresProva &) = delete;

    /// Creates the cluster and starts it; false with the reason when the server's programs are
    /// missing or it does not start here.
    bool Avvia(QString &motivo);
    /// Stops the server at once (immediate shutdown, as a crash or a power cut ends it).
    bool Ferma();
    /// Starts again the cluster stopped by Ferma; false with the reason.
    bool Riavvia(QString &motivo);
    /// The connect text of its database for the data layer and psqlODBC, without "ODBC;".
    QString Connessione() const;
    /// The same over TCP to 127.0.0.1 (Ascolto::AncheTcp).
    QString ConnessioneTcp() const;
    /// The folder of the server's socket.
    QString Cartella() const;

private:
    bool comando(const QString &programma, const QStringList &argomenti, QString &uscita) const;
    bool avviaSuPorta(QString &motivo);

    Ascolto m_ascolto;
    int m_porta = 5432;
    std::unique_ptr<QTemporaryDir> m_cartella;
    QString m_bin;
    QString m_proprietario; ///< "postgres" under root, else empty
    bool m_avviato = false;
};

/// Backends of a server paused (SIGSTOP) for the object's life, as a frozen server host or a
/// network that drops its packets looks from the client: the server's host still acknowledges
/// what the client sends, and nothing answers. Riprendi, or the end of the object, lets them go on
/// (SIGCONT): a paused backend would hold the server's stop for ever.
class BackendInPausa
{
public:
    explicit BackendInPausa(const QList<qint64> &pid);
    ~BackendInPausa() { Riprendi(); }
    BackendInPausa(const BackendInPausa &) = delete;
    BackendInPausa &operator=(const BackendInPausa &) = delete;

    /// Whether every backend was paused.
    bool Fermi() const { return m_fermi; }
    void Riprendi();

private:
    QList<qint64> m_pid;
    bool m_fermi = false;
};
