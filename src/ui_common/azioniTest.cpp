#include "ui_common/azioniTest.h"

#include "suite/messages/LogMessageService.h"
#include "ui_common/FormContratto.h"
#include "ui_common/casellaTesto.h"
#include "ui_common/controlli.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace azioniTest {
namespace {

constexpr const char *VariabileAzioni = "SC_TEST_ACTIONS";
constexpr const char *VariabileRegistro = "SC_MESSAGES_LOG";
constexpr int LimiteAttesaMs = 20000;
constexpr int IntervalloAttesaMs = 20;

struct Azione
{
    int riga = 0;
    QString finestra;
    QString azione;
    QString controllo;
    int indice = -1;
    QJsonValue valore;
    int limiteMs = LimiteAttesaMs;
    QString finche;             ///< repeated until the window shows this text
    QString registra;           ///< control whose text is logged before the action runs
    bool ancheOccupata = false; ///< runs also while the window is busy
};

/// Ends the program with 1, once its event loop runs.
void esci()
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(1);
    else
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

struct Stato
{
    bool letto = false;
    QList<Azione> coda;
    std::function<void()> fine = esci;
};

Stato &stato()
{
    static Stato s;
    return s;
}

/// Writes one line to the message log.
void scriviRegistro(const QJsonObject &o)
{
    QFile registro(qEnvironmentVariable(VariabileRegistro));
    if (registro.open(QIODevice::Append | QIODevice::Text))
        registro.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

/// Writes the error to standard error and to the message log, and ends the program with 1.
void fallisci(const QString &testo)
{
    const QString riga = u"Azioni di prova: "_s + testo;
    std::fprintf(stderr, "%s\n", qPrintable(riga));
    scriviRegistro({{u"kind"_s, u"AzioniTest"_s}, {u"text"_s, riga}});
    stato().coda.clear();
    stato().fine();
}

/// Reads the file once; false (the program ending) when it cannot be read or a line is wrong.
bool leggi()
{
    Stato &s = stato();
    if (s.letto)
        return true;
    s.letto = true;
    const QString percorso = qEnvironmentVariable(VariabileAzioni);
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        fallisci(u"impossibile leggere "_s + percorso);
        return false;
    }
    int numero = 0;
    while (!file.atEnd()) {
        ++numero;
        const QByteArray testo = file.readLine().trimmed();
        if (testo.isEmpty() || testo.startsWith('#'))
            continue;
        QJsonParseError errore;
        const QJsonDocument documento = QJsonDocument::fromJson(testo, &errore);
        const QJsonObject o = documento.object();
        Azione a;
        a.riga = numero;
        a.finestra = o.value(u"finestra"_s).toString();
        a.azione = o.value(u"azione"_s).toString();
        a.controllo = o.value(u"controllo"_s).toString();
        a.indice = o.value(u"indice"_s).toInt(-1);
        a.valore = o.value(u"valore"_s);
        a.limiteMs = o.value(u"limiteMs"_s).toInt(LimiteAttesaMs);
        a.finche = o.value(u"finche"_s).toString();
        a.registra = o.value(u"registra"_s).toString();
        a.ancheOccupata = o.value(u"ancheOccupata"_s).toBool();
        if (errore.error != QJsonParseError::NoError || !documento.isObject()
            || a.finestra.isEmpty() || a.azione.isEmpty()) {
            fallisci(u"riga %1 di %2 non valida"_s.arg(numero).arg(percorso));
            return false;
        }
        s.coda << a;
    }
    return true;
}

/// Takes from the queue the first run of actions that name the window.
QList<Azione> prendi(const QString &finestra)
{
    QList<Azione> &coda = stato().coda;
    const auto stessa = [&](const Azione &a) {
        return a.finestra.compare(finestra, Qt::CaseInsensitive) == 0;
    };
    qsizetype inizio = 0;
    while (inizio < coda.size() && !stessa(coda[inizio]))
        ++inizio;
    qsizetype fine = inizio;
    while (fine < coda.size() && stessa(coda[fine]))
        ++fine;
    QList<Azione> prese = coda.mid(inizio, fine - inizio);
    coda.remove(inizio, fine - inizio);
    return prese;
}

QString descrizione(const Azione &a)
{
    QString d = u"riga %1 (%2 %3"_s.arg(a.riga).arg(a.azione, a.finestra);
    if (!a.controllo.isEmpty())
        d += u' ' + a.controllo;
    if (a.indice >= 0)
        d += u'(' + QString::number(a.indice) + u')';
    return d + u')';
}

/// True when a message of the log has a text containing one of cercati.
bool messaggioRegistrato(const QStringList &cercati)
{
    QFile registro(qEnvironmentVariable(VariabileRegistro));
    if (!registro.open(QIODevice::ReadOnly))
        return false;
    while (!registro.atEnd()) {
        const QString testo =
            QJsonDocument::fromJson(registro.readLine()).object().value(u"text"_s).toString();
        if (std::any_of(cercati.cbegin(), cercati.cend(),
                        [&](const QString &cercato) { return testo.contains(cercato); }))
            return true;
    }
    return false;
}

/// True when a visible window of that name is open.
bool finestraAperta(const QString &nome)
{
    const QWidgetList finestre = QApplication::topLevelWidgets();
    return std::any_of(finestre.cbegin(), finestre.cend(), [&](const QWidget *w) {
        return w->isVisible() && w->objectName().compare(nome, Qt::CaseInsensitive) == 0;
    });
}

/// True when a label of the window shows a text containing testo.
bool testoMostrato(const QWidget *frm, const QString &testo)
{
    const QList<QLabel *> etichette = frm->findChildren<QLabel *>();
    return std::any_of(etichette.cbegin(), etichette.cend(), [&](const QLabel *l) {
        return l->text().contains(testo, Qt::CaseInsensitive);
    });
}

/// Runs the event loop until vero holds, at most limiteMs; false when it never did.
bool attendi(int limiteMs, const std::function<bool()> &vero)
{
    QDeadlineTimer limite(limiteMs);
    while (!vero()) {
        if (limite.hasExpired())
            return false;
        QEventLoop ciclo;
        QTimer::singleShot(IntervalloAttesaMs, &ciclo, &QEventLoop::quit);
        ciclo.exec();
    }
    return true;
}

/// The text a control shows.
QString testoControllo(QWidget *controllo)
{
    if (const auto *etichetta = qobject_cast<QLabel *>(controllo))
        return etichetta->text();
    if (const auto *pulsante = qobject_cast<QAbstractButton *>(controllo))
        return pulsante->text();
    return CasellaTesto(controllo).testo();
}

void imposta(QWidget *controllo, const QString &testo)
{
    QFocusEvent entra(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(controllo, &entra);
    if (auto *lista = qobject_cast<QComboBox *>(controllo); lista && !lista->isEditable())
        lista->setCurrentIndex(lista->findText(testo));
    else
        CasellaTesto(controllo).impostaTesto(testo);
    QFocusEvent esce(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(controllo, &esce);
}

/// The item of a list box that valore names: its text, else its number; -1 when none.
int voce(const QComboBox *lista, const QJsonValue &valore)
{
    if (valore.isDouble())
        return valore.toInt() < lista->count() ? valore.toInt() : -1;
    const int trovata = lista->findText(valore.toString());
    if (trovata >= 0)
        return trovata;
    bool numero = false;
    const int n = valore.toString().toInt(&numero);
    return numero && n >= 0 && n < lista->count() ? n : -1;
}

/// The row of a grid that valore names: the first whose cells hold that text exactly, else the
/// row of that number; -1 when none.
int rigaGriglia(const QTableWidget *griglia, const QJsonValue &valore)
{
    if (valore.isDouble())
        return valore.toInt() >= 0 && valore.toInt() < griglia->rowCount() ? valore.toInt() : -1;
    const QString testo = valore.toString();
    for (int r = 0; r < griglia->rowCount(); ++r) {
        for (int c = 0; c < griglia->columnCount(); ++c) {
            if (const QTableWidgetItem *cella = griglia->item(r, c);
                cella && cella->text() == testo)
                return r;
        }
    }
    return -1;
}

/// Runs one action; false with the reason when it cannot.
bool esegui(FormContratto *frm, const Azione &a, QString *motivo)
{
    if (a.azione == u"chiudi") {
        frm->close();
        return true;
    }
    if (a.azione == u"attendi") {
        // One text, or a list of texts of which any will do (runs that end in more than one way).
        QStringList cercati;
        if (a.valore.isArray())
            for (const QJsonValue &v : a.valore.toArray())
                cercati << v.toString();
        else
            cercati << a.valore.toString();
        if (attendi(a.limiteMs, [&] { return messaggioRegistrato(cercati); }))
            return true;
        *motivo = u"messaggio non arrivato entro %1 ms"_s.arg(a.limiteMs);
        return false;
    }
    if (a.azione == u"attendiChiusura") {
        const QString nome = a.valore.toString();
        if (attendi(a.limiteMs, [&] { return !finestraAperta(nome); }))
            return true;
        *motivo = u"finestra %1 non chiusa entro %2 ms"_s.arg(nome).arg(a.limiteMs);
        return false;
    }
    if (a.azione == u"file") {
        auto *log = dynamic_cast<LogMessageService *>(&MessageService::attivo());
        if (log == nullptr) {
            *motivo = u"nessun registro dei messaggi"_s;
            return false;
        }
        log->rispondiFile(a.valore.toString());
        return true;
    }
    if (!a.registra.isEmpty()) {
        QWidget *letto = controlli::membro(frm, a.registra, -1);
        if (letto == nullptr) {
            *motivo = u"controllo sconosciuto: "_s + a.registra;
            return false;
        }
        scriviRegistro({{u"kind"_s, u"Controllo"_s},
                        {u"window"_s, frm->objectName()},
                        {u"control"_s, a.registra},
                        {u"text"_s, testoControllo(letto)}});
    }
    QWidget *controllo = controlli::membro(frm, a.controllo, a.indice);
    if (controllo == nullptr) {
        *motivo = u"controllo sconosciuto"_s;
        return false;
    }
    // A user cannot reach a disabled control: neither can the actions.
    if (!controllo->isEnabled()) {
        *motivo = u"controllo disabilitato"_s;
        return false;
    }
    if (a.azione == u"testo") {
        imposta(controllo,
                a.valore.isString() ? a.valore.toString() : a.valore.toVariant().toString());
        return true;
    }
    if (a.azione == u"opzione") {
        if (auto *lista = qobject_cast<QComboBox *>(controllo)) {
            const int i = voce(lista, a.valore);
            if (i < 0) {
                *motivo = u"voce sconosciuta"_s;
                return false;
            }
            lista->setCurrentIndex(i);
            Q_EMIT lista->activated(i);
            return true;
        }
        if (auto *griglia = qobject_cast<QTableWidget *>(controllo)) {
            const int riga = rigaGriglia(griglia, a.valore);
            if (riga < 0) {
                *motivo = u"riga sconosciuta"_s;
                return false;
            }
            griglia->setCurrentCell(riga, 0);
            Q_EMIT griglia->cellClicked(riga, 0);
            return true;
        }
    }
    auto *pulsante = qobject_cast<QAbstractButton *>(controllo);
    if (pulsante == nullptr) {
        *motivo = u"azione non ammessa su questo controllo"_s;
        return false;
    }
    if (a.azione == u"spunta") {
        if (pulsante->isChecked() != a.valore.toBool(true))
            pulsante->click();
        return true;
    }
    if (a.azione == u"opzione" || a.azione == u"clic") {
        pulsante->click();
        return true;
    }
    *motivo = u"azione sconosciuta"_s;
    return false;
}

/// The actions of one window, run in order; the window may go back to the event loop between
/// two of them (while it is busy, and between the repetitions of an action).
struct Corsa
{
    QPointer<FormContratto> frm;
    QList<Azione> azioni;
    qsizetype prossima = 0;
    std::optional<QDeadlineTimer> limiteRipetizione;
};

void continua(const std::shared_ptr<Corsa> &corsa);

void prosegui(const std::shared_ptr<Corsa> &corsa, int ritardoMs)
{
    QTimer::singleShot(ritardoMs, qApp, [corsa] { continua(corsa); });
}

void continua(const std::shared_ptr<Corsa> &corsa)
{
    while (corsa->prossima < corsa->azioni.size()) {
        const Azione a = corsa->azioni.at(corsa->prossima);
        if (corsa->frm.isNull()) {
            fallisci(descrizione(a) + u": la finestra è chiusa"_s);
            return;
        }
        FormContratto *frm = corsa->frm;
        if (!a.ancheOccupata && !frm->InAttesaUtente()) {
            prosegui(corsa, IntervalloAttesaMs);
            return;
        }
        const bool ripetuta = !a.finche.isEmpty();
        if (ripetuta) {
            if (testoMostrato(frm, a.finche)) {
                corsa->limiteRipetizione.reset();
                ++corsa->prossima;
                continue;
            }
            if (!corsa->limiteRipetizione)
                corsa->limiteRipetizione = QDeadlineTimer(a.limiteMs);
            else if (corsa->limiteRipetizione->hasExpired()) {
                fallisci(descrizione(a) + u": testo non mostrato entro %1 ms"_s.arg(a.limiteMs));
                return;
            }
        }
        QString motivo;
        if (!esegui(frm, a, &motivo)) {
            fallisci(descrizione(a) + u": "_s + motivo);
            return;
        }
        if (ripetuta) {
            // The window takes the action in its event loop before the next one.
            prosegui(corsa, 0);
            return;
        }
        ++corsa->prossima;
    }
}

} // namespace

void ripristina(std::function<void()> fine)
{
    stato() = Stato{};
    if (fine)
        stato().fine = std::move(fine);
}

void dopoCaricamento(FormContratto *frm)
{
    if (qEnvironmentVariableIsEmpty(VariabileAzioni)
        || qEnvironmentVariableIsEmpty(VariabileRegistro))
        return;
    if (!leggi())
        return;
    auto corsa = std::make_shared<Corsa>();
    corsa->azioni = prendi(frm->objectName());
    if (corsa->azioni.isEmpty())
        return;
    corsa->frm = frm;
    // Once the window is shown and the event loop runs: an action may open modal windows.
    prosegui(corsa, 0);
}

} // namespace azioniTest
