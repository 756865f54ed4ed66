#include "MenuStandin.h"

#include "LancioProgramma.h"
#include "MenuServer.h"
#include "logging.h"
#include "suite/messages/LogMessageService.h"

#include <QFileInfo>
#include <QTimer>

#include <utility>

const QStringList &MenuStandin::finestre()
{
    static const QStringList nomi{QStringLiteral("FrmQuibelDir"), QStringLiteral("FrmQuibelDett"),
                                  QStringLiteral("frmQuibelAcc"), QStringLiteral("frmScaFat"),
                                  QStringLiteral("frmScaFatAcc")};
    return nomi;
}

// Matches trimmed and regardless of case, and returns the list's own spelling: " frmquibeldir "
// gives "FrmQuibelDir". An unknown name gives an empty string, which callers treat as refusal.
QString MenuStandin::finestraValida(const QString &nome)
{
    for (const QString &finestra : finestre())
        if (finestra.compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return finestra;
    return QString();
}

MenuStandin::MenuStandin(QObject *parent)
    : QObject(parent)
    , m_server(new MenuServer(m_impostazioni, this))
    , m_lancio(new LancioProgramma(this))
    , m_attesaApertura(new QTimer(this))
{
    m_attesaApertura->setInterval(100);
    connect(m_attesaApertura, &QTimer::timeout, this, &MenuStandin::verificaApertura);
    // When the program ends, polling stops, so a window it never opened is not waited for.
    connect(m_lancio, &LancioProgramma::terminato, m_attesaApertura, &QTimer::stop);
}

MenuStandin::~MenuStandin() = default;

bool MenuStandin::avvia(const QString &cartella, const QString &percorsoSocket, QString *errore)
{
    if (!m_impostazioni.carica(cartella, errore) || !m_server->avvia(percorsoSocket, errore))
        return false;
    // A hub hand-over that did not end goes on once the stand-in runs, its window included;
    // a launch of the program before then takes it up itself.
    m_ripresaInAttesa = true;
    // Deferred to the event loop. std::exchange clears the flag, so if apriFinestra has already
    // cleared it, this call does nothing and the hand-over is taken up only once.
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(m_ripresaInAttesa, false))
            m_server->riprendiHub();
    });
    return true;
}

bool MenuStandin::apriFinestra(const QString &finestra, QString *errore)
{
    const QString nome = finestraValida(finestra);
    if (nome.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Finestra sconosciuta: ") + finestra;
        return false;
    }
    // With a registered program, true means only that the request was sent; its outcome is not
    // awaited.
    if (m_server->programmaRegistrato()) {
        m_server->attivaFinestra(nome);
        return true;
    }
    // Launched but not yet registered: a second launch is refused rather than started alongside
    // it.
    if (m_lancio->inEsecuzione()) {
        if (errore)
            *errore = QStringLiteral("Il programma è in avvio: riprovare tra poco");
        return false;
    }
    // The settings name the program to start: never from a file that others may change.
    if (QFileInfo::exists(m_impostazioni.fileValori())
        && !MenuImpostazioni::permessiValoriValidi(m_impostazioni.fileValori(), errore))
        return false;
    // Documents of a hand-over that did not end go before the program runs again: a run with
    // nothing to extract asks for none.
    m_ripresaInAttesa = false;
    m_server->riprendiHub();
    const QString chiaveMenu = m_server->preparaLancio(nome);
    QString chiaveProgramma = m_impostazioni.impostazione(QStringLiteral("ChiaveProgramma"));
    // Without a "ChiaveProgramma" setting the program key falls back to "StampaFatture".
    if (chiaveProgramma.isEmpty())
        chiaveProgramma = QStringLiteral("StampaFatture");
    const QStringList argomenti =
        LancioProgramma::argomenti(chiaveMenu, chiaveProgramma, MenuServer::chiaveSecondaria(nome),
                                   nome, m_impostazioni.impostazione(QStringLiteral("FileIni")));
    return m_lancio->avvia(LancioProgramma::percorsoProgramma(
                               m_impostazioni.impostazione(QStringLiteral("Programma"))),
                           argomenti, m_server->percorsoSocket(), errore,
                           m_impostazioni.impostazione(QStringLiteral("CartellaHub")));
}

void MenuStandin::attendiApertura(const QString &finestra)
{
    m_finestraAttesa = finestraValida(finestra);
    if (!m_finestraAttesa.isEmpty())
        m_attesaApertura->start();
}

void MenuStandin::verificaApertura()
{
    // Skipped while an earlier answer is still pending or no program is registered; the timer
    // keeps running, so the next tick tries again.
    if (m_verificaInCorso || !m_server->programmaRegistrato())
        return;
    m_verificaInCorso = true;
    m_server->inviaComando(
        QStringLiteral("preppassaa"), Variant(), [this](const MenuCanale::Esito &esito) {
            m_verificaInCorso = false;
            const QString chiave = MenuServer::chiaveSecondaria(m_finestraAttesa);
            // A failed answer, or a window not yet among the offered ones, leaves the timer
            // running for the next try.
            if (!esito.ok || m_finestraAttesa.isEmpty()
                || !m_server->finestrePassaA().contains(chiave))
                return;
            m_attesaApertura->stop();
            m_finestraAttesa.clear();
            Q_EMIT finestraAperta(MenuStandin::finestraValida(chiave));
        });
}

void MenuStandin::registraMessaggio(const QString &file, const QString &testo)
{
    LogMessageService(file).msgBox(testo, 0, QStringLiteral("Menu"));
}
