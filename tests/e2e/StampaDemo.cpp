/*
 * Drives a print from the demo company's "Stampa Fatture" windows through a CorsaProgramma and
 * reads back its results. A test calls prepara first, then the imposta* and destinazione* helpers
 * that write keys into the demo folder's ini files, builds its action list with the static
 * helpers, and runs it with esegui. esegui writes the actions, copies the run's environment into
 * this process, starts a MenuStandin inside the test and waits in a local event loop for the
 * launched program to end. Afterwards filePdf, messaggi and controlliLetti read the PDF folder and
 * the message log.
 */
#include "e2e/StampaDemo.h"

#include "LancioProgramma.h"
#include "MenuStandin.h"
#include "suite/ini/profile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// The settings files of the menu are the user's own: only the user may read them.
bool soloProprietario(const QString &file, QString *errore)
{
    // Owner read and write only, so group and others lose all access.
    if (QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    if (errore)
        *errore = u"permessi non impostati: "_s + file;
    return false;
}

bool scrivi(const QString &file, const QString &sezione, const QString &chiave,
            const QString &valore, QString *errore)
{
    QString motivo;
    // The reason from ini::writeString is passed on with the file name in front.
    if (ini::writeString(file, sezione, chiave, valore, &motivo))
        return true;
    if (errore)
        *errore = file + u": "_s + motivo;
    return false;
}

} // namespace

bool StampaDemo::prepara(QString *errore)
{
    // creaDemo writes into the sandbox folder, so an invalid folder is reported before trying it.
    if (!m_corsa.valida()) {
        if (errore)
            *errore = u"cartella temporanea non creata"_s;
        return false;
    }
    return m_corsa.creaDemo(errore);
}

bool StampaDemo::impostaIni(const QString &sezione, const QString &chiave, const QString &valore,
                            QString *errore)
{
    return scrivi(m_corsa.demo() + u"/teldox.ini"_s, sezione, chiave, valore, errore);
}

bool StampaDemo::impostaStampa(const QString &finestra, const QString &chiave,
                               const QString &valore, QString *errore)
{
    return impostaIni(u"StampaFatture"_s + finestra, chiave, valore, errore);
}

bool StampaDemo::impostaMenu(const QString &nome, const QString &valore, QString *errore)
{
    const QString file = m_corsa.demo() + u"/menu.ini"_s;
    // Permissions are narrowed only after the write succeeds, when the file surely exists.
    return scrivi(file, u"Valori"_s, nome, valore, errore) && soloProprietario(file, errore);
}

bool StampaDemo::impostaSegreto(const QString &nome, const QString &valore, QString *errore)
{
    const QString file = m_corsa.demo() + u"/segreti.ini"_s;
    return scrivi(file, u"Segreti"_s, nome, valore, errore) && soloProprietario(file, errore);
}

void StampaDemo::impostaAmbiente(const QString &nome, const QString &valore)
{
    m_corsa.impostaVariabile(nome, valore);
}

bool StampaDemo::destinazionePdf(const QString &finestra, QString *errore)
{
    // && stops at the first failed write; keys written before it stay written.
    return impostaStampa(finestra, u"StaVid"_s, u"0"_s, errore)
           && impostaStampa(finestra, u"NomeStampante"_s, u"PDFCreator"_s, errore)
           && impostaStampa(finestra, u"PdfNomeAutom"_s, u"S"_s, errore);
}

bool StampaDemo::destinazioneVideo(const QString &finestra, QString *errore)
{
    return impostaStampa(finestra, u"StaVid"_s, u"1"_s, errore)
           && impostaStampa(finestra, u"MemVid"_s, u"1"_s, errore);
}

QJsonObject StampaDemo::attendiAnteprima(const QString &finestra)
{
    // The window waits until FrmVStampa is closed, with a 60 s limit.
    QJsonObject o = azione(finestra, u"attendiChiusura"_s, QString(), -1, u"FrmVStampa"_s);
    o.insert(u"limiteMs"_s, 60000);
    return o;
}

QList<QJsonObject> StampaDemo::stampa(const QString &finestra, int tipo, int da, int a,
                                      const QString &data)
{
    // The print date (txt index 170) and the kind (OptTipoSta index tipo) are always set; da and a
    // at zero or below are left out, so the window keeps its own values.
    QList<QJsonObject> azioni{azione(finestra, u"testo"_s, u"txt"_s, 170, data),
                              azione(finestra, u"opzione"_s, u"OptTipoSta"_s, tipo)};
    if (da > 0)
        azioni << azione(finestra, u"testo"_s, u"txt"_s, 50, QString::number(da));
    if (a > 0)
        azioni << azione(finestra, u"testo"_s, u"txt"_s, 60, QString::number(a));
    azioni << azione(finestra, u"clic"_s, u"ComStampa"_s);
    return azioni;
}

QList<QJsonObject> StampaDemo::stampaEChiudi(const QString &finestra, int tipo, int da, int a)
{
    // The progress window goes by itself once the run is over.
    return stampa(finestra, tipo, da, a) << azione(finestra, u"chiudi"_s);
}

QJsonObject StampaDemo::azioneAnteprima(int freccia, const QString &finche)
{
    // freccia is the index in the imaMuovi control array; "registra" with labPage logs the page
    // label.
    QJsonObject o = azione(u"FrmVStampa"_s, u"clic"_s, u"imaMuovi"_s, freccia);
    o.insert(u"registra"_s, u"labPage"_s);
    // Without finche there is a single click and no time limit.
    if (!finche.isEmpty()) {
        o.insert(u"finche"_s, finche);
        o.insert(u"limiteMs"_s, 60000);
    }
    return o;
}

QList<QJsonObject> StampaDemo::scorriAnteprima()
{
    return {azioneAnteprima(3, u"Stampa Terminata"_s),
            azione(u"FrmVStampa"_s, u"clic"_s, u"ComEsci"_s)};
}

std::optional<int> StampaDemo::esegui(const QString &finestra, const QList<QJsonObject> &azioni,
                                      int limiteMs)
{
    // Cleared so uscita() only ever describes this run.
    m_uscita.clear();
    m_corsa.impostaAzioni(azioni);
    // The actions file is written first, because ambiente() names SC_TEST_ACTIONS only once it is
    // set. The environment goes into this process because the menu runs here, and CorsaProgramma's
    // destructor puts it back.
    m_corsa.applicaAmbiente();
    // The menu's own debug output would bury a failure's report.
    QLoggingCategory::setFilterRules(u"sc.*.debug=false"_s);
    const auto menu = std::make_unique<MenuStandin>();
    QString errore;
    if (!menu->avvia(m_corsa.demo(), m_corsa.socket(), &errore)
        || !menu->apriFinestra(finestra, &errore)) {
        m_uscita = errore;
        return std::nullopt;
    }
    std::optional<int> codice;
    QEventLoop ciclo;
    // Connected before the loop starts; with ciclo as the context, the lambda is disconnected once
    // ciclo is gone.
    QObject::connect(&menu->lancio(), &LancioProgramma::terminato, &ciclo, [&](int c) {
        codice = c;
        ciclo.quit();
    });
    // Whichever comes first, the end of the program or the limit, stops the loop; on a timeout
    // codice stays empty.
    QTimer::singleShot(limiteMs, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    if (!codice)
        m_uscita = u"il programma non è terminato entro %1 ms"_s.arg(limiteMs);
    return codice;
}

QString StampaDemo::cartellaPdf() const
{
    return m_corsa.demo() + u"/pdf"_s;
}

QStringList StampaDemo::filePdf() const
{
    // Only files ending in .pdf, sorted by name.
    return QDir(cartellaPdf()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
}

QStringList StampaDemo::messaggi() const
{
    QStringList testi;
    for (const CorsaProgramma::Messaggio &m : m_corsa.messaggi()) {
        // messaggi and controlliLetti split the log by the kind "Controllo", so together they hold
        // each message once.
        if (m.tipo != u"Controllo")
            testi << m.tipo + u": "_s + m.testo;
    }
    return testi;
}

QStringList StampaDemo::controlliLetti() const
{
    QStringList testi;
    for (const CorsaProgramma::Messaggio &m : m_corsa.messaggi()) {
        if (m.tipo == u"Controllo")
            testi << m.testo;
    }
    return testi;
}
