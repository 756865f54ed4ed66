#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <utility>

/// One whole run of the program in a sandbox: a temporary folder holding the user's home and
/// XDG folders, the demo company ("demo"), the menu's socket and the message log, so that
/// nothing touches the real user's files. Every process started carries a marker in its
/// environment: any left behind is found (and ended, by its id) through it.
class CorsaProgramma final
{
public:
    /// What a process ended with.
    struct Esito
    {
        bool finito = false; ///< false when it was ended after the time limit
        int codice = -1;
        QProcess::ExitStatus stato = QProcess::CrashExit;
        QByteArray uscita; ///< standard output and error, for the failure messages
    };

    /// A message of the log: kind ("msgCom", "MsgBox", "ErroreAggMov"...), text, buttons, MsgBox
    /// style.
    struct Messaggio
    {
        QString tipo;
        QString testo;
        QStringList pulsanti;
        int stile = 0;
    };

    CorsaProgramma();
    /// Ends, by their ids, the processes of the run still alive, and puts back the process's
    /// environment when applicaAmbiente changed it.
    ~CorsaProgramma();
    CorsaProgramma(const CorsaProgramma &) = delete;
    CorsaProgramma &operator=(const CorsaProgramma &) = delete;

    bool valida() const { return m_cartella.isValid(); }
    QString percorso(const QString &relativo) const { return m_cartella.filePath(relativo); }
    QString demo() const { return percorso(QStringLiteral("demo")); }
    QString socket() const { return percorso(QStringLiteral("menu.sock")); }
    QString registro() const { return percorso(QStringLiteral("messaggi.jsonl")); }
    /// The program's output folder: the stand-in's hub folder ("CartellaHub") of the demo.
    QString uscita() const { return percorso(QStringLiteral("demo/fe")); }

    /// The environment of the run's processes: offscreen platform, message log, menu socket,
    /// home, XDG and program folders inside the sandbox, the actions when set, the marker. The
    /// output folder is left to the stand-in, which gives the program its hub folder.
    QProcessEnvironment ambiente() const;
    /// The same variables set on this process (for a menu that runs inside the test).
    void applicaAmbiente();

    /// One more variable of the run's environment (such as CUPS_SERVER).
    void impostaVariabile(const QString &nome, const QString &valore);

    /// One test action on a window: its kind, the control (with its index in a control array)
    /// and the value, each left out when not given.
    static QJsonObject azione(const QString &finestra, const QString &tipo,
                              const QString &controllo = QString(), int indice = -1,
                              const QJsonValue &valore = QJsonValue(QJsonValue::Undefined));

    /// Writes the program's test actions (one JSON object each) and names them in the run's
    /// environment (SC_TEST_ACTIONS).
    void impostaAzioni(const QList<QJsonObject> &azioni);

    /// Writes the demo company with sc-demo; false, with its output, when that fails.
    bool creaDemo(QString *errore);

    /// What esegui gives a program beyond its arguments; what is left out keeps the default.
    struct Avvio
    {
        std::optional<QProcessEnvironment> ambiente; ///< instead of ambiente()
        std::optional<QByteArray> ingresso; ///< written to its standard input, which is then closed
        bool senzaTerminale = false; ///< in a session of its own: a password asked is read from
                                     ///< the standard input, not from a terminal
    };

    /// Runs a program to its end in the run's folder, at most limiteMs; after the limit it is
    /// killed.
    Esito esegui(const QString &programma, const QStringList &argomenti, int limiteMs = 20000);
    Esito esegui(const QString &programma, const QStringList &argomenti, int limiteMs,
                 const Avvio &avvio);
    /// The menu stand-in's arguments that open the window finestra on the demo company and end
    /// the stand-in once the window is closed.
    QStringList argomentiFinestra(const QString &finestra) const;
    /// The menu stand-in run with argomentiFinestra(finestra), at most limiteMs.
    Esito eseguiFinestra(const QString &finestra, int limiteMs);

    /// The messages of the log, in order.
    QList<Messaggio> messaggi() const;
    /// Ids of the run's processes still alive (zombies excluded).
    QList<qint64> processiRimasti() const;
    /// Rows of the lock table of the demo company's database; -1 when it cannot be read.
    int righeLock() const;
    /// The rows of a query on the demo company's database (read only), each row its values
    /// joined by "|"; empty when it cannot be read.
    QStringList righe(const QString &sql) const;
    /// The rows of a query on the SQLite company file named, opened read only, each row its values
    /// joined by "|"; empty, with the reason in errore, when it cannot be read.
    static QStringList righeFile(const QString &file, const QString &sql,
                                 QString *errore = nullptr);
    /// Rewrites the "chiave=..." lines of an INI file with the values given; false when a key is
    /// missing or the file cannot be written.
    static bool riscriviIni(const QString &file, const QList<std::pair<QString, QString>> &valori);
    /// Runs one statement that changes the demo company's database between two runs of the
    /// program; false, with the reason, when it fails or changes no row.
    bool modificaAzienda(const QString &sql, QString *errore) const;
    /// Every row of every table of the demo company's database, each table after a line
    /// "--" + its name.
    QStringList istantanea() const;

private:
    QTemporaryDir m_cartella;
    QByteArray m_marcatore;
    QString m_azioni;
    QList<std::pair<QString, QString>> m_variabili;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_ambientePrima;
};
