#include "suite/PassiProva.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace passiProva {

namespace {

struct StatoPassi
{
    qint64 fermaDopo = 0;
    qint64 pienoDa = 0;
    bool pienoSoloFile = false;
    int registro = -1;
    qint64 fatti = 0;
    QHash<QString, qint64> statiScritti;

    StatoPassi()
    {
        fermaDopo = qgetenv("SC_TEST_KILL_AT").toLongLong();
        pienoDa = qgetenv("SC_TEST_DISK_FULL_AT").toLongLong();
        pienoSoloFile = qgetenv("SC_TEST_DISK_FULL_FILES") == "1";
        const QString file = qEnvironmentVariable("SC_TEST_STEP_LOG");
        if (!file.isEmpty())
            registro = ::open(QFile::encodeName(file).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }

    /// One whole line, appended with one call: a kill right after it finds it on file.
    void scrivi(const QByteArray &riga) const
    {
        if (registro < 0)
            return;
        const QByteArray r = riga + '\n';
        qsizetype scritti = 0;
        while (scritti < r.size()) {
            const ssize_t n =
                ::write(registro, r.constData() + scritti, size_t(r.size() - scritti));
            if (n <= 0)
                return;
            scritti += n;
        }
    }
};

StatoPassi &statoPassi()
{
    static StatoPassi s;
    return s;
}

const char *nomePasso(Passo p)
{
    switch (p) {
    case Passo::Istruzione:
        return "istruzione";
    case Passo::Conferma:
        return "conferma";
    case Passo::Annullamento:
        return "annullamento";
    case Passo::Scrittura:
        return "scrittura";
    case Passo::Rinomina:
        return "rinomina";
    }
    return "?";
}

} // namespace

namespace dettaglio {

const bool attivi = qEnvironmentVariableIsSet("SC_TEST_KILL_AT")
                    || qEnvironmentVariableIsSet("SC_TEST_STEP_LOG")
                    || qEnvironmentVariableIsSet("SC_TEST_DISK_FULL_AT");

void conta(Passo passo, QStringView cosa)
{
    StatoPassi &s = statoPassi();
    ++s.fatti;
    QByteArray riga = QByteArray::number(s.fatti) + ' ' + nomePasso(passo);
    if (!cosa.isEmpty())
        riga += ' ' + cosa.toUtf8();
    s.scrivi(riga);
    if (s.fatti == s.fermaDopo)
        std::raise(SIGKILL);
}

bool pieno()
{
    const StatoPassi &s = statoPassi();
    return s.pienoDa > 0 && s.fatti + 1 >= s.pienoDa;
}

bool pienoDatabase()
{
    return !statoPassi().pienoSoloFile && pieno();
}

void statoLock(QStringView stato)
{
    StatoPassi &s = statoPassi();
    const qint64 volta = ++s.statiScritti[stato.toString()];
    s.scrivi("stato " + stato.toUtf8() + ' ' + QByteArray::number(volta));
}

} // namespace dettaglio

Passo tipoIstruzione(QStringView testo)
{
    const QStringView t = testo.trimmed();
    if (t.startsWith(u"COMMIT", Qt::CaseInsensitive) || t.startsWith(u"END", Qt::CaseInsensitive))
        return Passo::Conferma;
    if (t.startsWith(u"ROLLBACK", Qt::CaseInsensitive))
        return Passo::Annullamento;
    return Passo::Istruzione;
}

} // namespace passiProva
