#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

/// A private CUPS server for one test: its configuration, spool, state and logs in a temporary
/// folder, listening on a socket there, with one raw queue "prova" whose backend writes each
/// job's document and its title, copies and options into a folder. libcups and the commands the
/// test runs are pointed at it (CUPS_SERVER) until the object goes.
class ServerCupsProva
{
public:
    struct Lavoro
    {
        QByteArray documento;
        QString titolo;
        int copie = 0;
        QString opzioni; ///< the job's options as the backend receives them
    };

    ServerCupsProva();
    ~ServerCupsProva();
    ServerCupsProva(const ServerCupsProva &) = delete;
    ServerCupsProva &operator=(const ServerCupsProva &) = delete;

    /// Starts the server and adds the queue; false with the reason when cupsd is missing or does
    /// not start here.
    bool Avvia(QString &motivo);
    /// Stops the server by its process id.
    void Ferma();
    static QString Coda() { return QStringLiteral("prova"); }
    /// The n-th job (from 1) once its backend has written it, waiting up to ms milliseconds.
    std::optional<Lavoro> AttendiLavoro(int numero, int ms = 30000) const;
    /// The server's error log, for failure messages.
    QString Registro() const;
    /// Stops the queue (its jobs wait) or makes it refuse new jobs; false with the reason.
    bool FermaCoda(QString &motivo);
    bool RifiutaLavori(QString &motivo);

private:
    bool comandoCoda(const QString &comando, QString &motivo);

    std::unique_ptr<QTemporaryDir> cartella;
    QProcess cupsd;
    QString socket;
    QByteArray serverPrecedente;
    bool avviato = false;
};
