#include "FinestraMenu.h"

#include "LancioProgramma.h"
#include "MenuServer.h"
#include "MenuStandin.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

QString descrizioneFinestra(const QString &finestra)
{
    static const QStringList descrizioni{QStringLiteral("Stampa fatture immediate e riepilogative"),
                                         QStringLiteral("Stampa fatture al dettaglio"),
                                         QStringLiteral("Stampa fatture accompagnatorie"),
                                         QStringLiteral("Fattura elettronica"),
                                         QStringLiteral("Fattura elettronica (accompagnatorie)")};
    // Descriptions pair by position with finestre(), so the second name gets "Stampa fatture al
    // dettaglio". An unknown name gives index -1, and value() then falls back to the name itself.
    return descrizioni.value(MenuStandin::finestre().indexOf(finestra), finestra);
}

/// A one-line label that asks for no width of its own and shows what fits of its text, cut in
/// the middle; the whole text is its tooltip. A long company name or connect text would
/// otherwise widen the window past the screen.
class EtichettaRidotta final : public QLabel
{
public:
    EtichettaRidotta(const QString &testo, QWidget *parent)
        : QLabel(parent)
        , m_testo(testo)
    {
        setToolTip(testo);
        // Ignored horizontally, so the text's size hint never makes the form wider.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(1);
        riduci();
    }

    const QString &testoIntero() const { return m_testo; }

protected:
    void resizeEvent(QResizeEvent *evento) override
    {
        QLabel::resizeEvent(evento);
        // The width that fits has changed, so the full text is elided again from m_testo, never
        // from the shortened text.
        riduci();
    }

private:
    // Elides to the current width; the constructor's call uses the width the label has before the
    // layout sizes it, and the first resize corrects it.
    void riduci() { setText(fontMetrics().elidedText(m_testo, Qt::ElideMiddle, width())); }

    QString m_testo;
};

} // namespace

FinestraMenu::FinestraMenu(MenuStandin &menu, QWidget *parent)
    : QWidget(parent)
    , m_menu(menu)
    , m_stato(new QLabel(this))
    , m_registro(new QListWidget(this))
    , m_tempoRegistro(new QTimer(this))
{
    m_registro->setUniformItemSizes(true);
    // aggiungiRiga starts the timer only when it is idle, so every line arriving within
    // AttesaRegistro ms of the first is written in one batch.
    m_tempoRegistro->setSingleShot(true);
    m_tempoRegistro->setInterval(AttesaRegistro);
    connect(m_tempoRegistro, &QTimer::timeout, this, &FinestraMenu::scriviRighe);
    const Variant vuoto{QString()};
    const QString azienda =
        m_menu.impostazioni().leggiValore(QStringLiteral("DescAzie"), vuoto).toText();
    setWindowTitle(QStringLiteral("Menu - ") + azienda);

    auto *dati = new QFormLayout;
    dati->addRow(QStringLiteral("Azienda:"), new EtichettaRidotta(azienda, this));
    // The whole connect text may come from segreti.ini with its password: shown as the logs show
    // it.
    dati->addRow(
        QStringLiteral("Database:"),
        new EtichettaRidotta(
            GestDatabase::NascondiPassword(
                m_menu.impostazioni().leggiValore(QStringLiteral("NomeDBAzie"), vuoto).toText()),
            this));
    dati->addRow(QStringLiteral("Programma:"), m_stato);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dati);
    for (const QString &finestra : MenuStandin::finestre()) {
        auto *pulsante = new QPushButton(descrizioneFinestra(finestra), this);
        pulsante->setObjectName(finestra);
        // finestra is captured by value, because the loop's reference does not outlive the loop.
        connect(pulsante, &QPushButton::clicked, this,
                [this, finestra] { apriFinestra(finestra); });
        layout->addWidget(pulsante);
    }
    layout->addWidget(m_registro);

    MenuServer &server = m_menu.server();
    // With m_registro as the context, the connection ends when the list is destroyed.
    connect(&server, &MenuServer::eventoRegistrato, m_registro,
            [this](const QString &testo) { aggiungiRiga(testo); });
    connect(&server, &MenuServer::messaggio, this, &FinestraMenu::mostraMessaggio);
    connect(&server, &MenuServer::programmaConnesso, this, &FinestraMenu::aggiornaStato);
    connect(&server, &MenuServer::programmaScollegato, this, &FinestraMenu::aggiornaStato);
    connect(&server, &MenuServer::primoPiano, this, [this] {
        show();
        raise();
        activateWindow();
    });
    connect(&m_menu.lancio(), &LancioProgramma::terminato, this, [this](int codice) {
        aggiungiRiga(QStringLiteral("Programma terminato (%1)").arg(codice));
        aggiornaStato();
        // A close waiting for the program is granted by its end; the repeated close() now passes
        // closeEvent's first test.
        if (m_chiusuraInCorso) {
            m_chiusuraConcessa = true;
            close();
        }
    });
    aggiornaStato();
    // A credential in the wrong file leaves its value unset: the program would fail on it
    // without a word from the stand-in.
    const QString avviso = m_menu.impostazioni().avvisoCredenzialiIgnorate();
    if (!avviso.isEmpty())
        QTimer::singleShot(0, this, [this, avviso] { mostraMessaggio(avviso); });
}

void FinestraMenu::apriFinestra(const QString &finestra)
{
    vb::guarded("FinestraMenu::apriFinestra", [&] {
        QString errore;
        if (!m_menu.apriFinestra(finestra, &errore))
            mostraMessaggio(errore);
        aggiornaStato();
    });
}

void FinestraMenu::mostraMessaggio(const QString &testo)
{
    aggiungiRiga(QStringLiteral("Messaggio: ") + testo);
    // When SC_MESSAGES_LOG names a log, the message is written there and no box opens.
    const QString registro = qEnvironmentVariable("SC_MESSAGES_LOG");
    if (!registro.isEmpty()) {
        MenuStandin::registraMessaggio(registro, testo);
        return;
    }
    // Not modal: the program waits for nothing while the user reads it.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Menu"), testo,
                                QMessageBox::Ok, this);
    // Together with open(), the box deletes itself when dismissed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void FinestraMenu::aggiungiRiga(const QString &testo)
{
    m_righeNuove.append(testo);
    // No more than RigheRegistro pending lines are kept, because scriviRighe would trim any older
    // ones anyway.
    if (m_righeNuove.size() > RigheRegistro)
        m_righeNuove.removeFirst();
    if (!m_tempoRegistro->isActive())
        m_tempoRegistro->start();
}

void FinestraMenu::scriviRighe()
{
    // std::exchange hands the batch to the list and leaves the buffer empty for the next timer
    // run.
    m_registro->addItems(std::exchange(m_righeNuove, {}));
    // Trims from the top: 990 rows plus 30 new ones gives 1020, so the first 20 are removed.
    if (const int oltre = m_registro->count() - RigheRegistro; oltre > 0)
        m_registro->model()->removeRows(0, oltre);
}

void FinestraMenu::aggiornaStato()
{
    // A registered program counts as connected even while its process is also running.
    if (m_menu.server().programmaRegistrato())
        m_stato->setText(QStringLiteral("collegato"));
    else if (m_menu.lancio().inEsecuzione())
        m_stato->setText(QStringLiteral("in avvio"));
    else
        m_stato->setText(QStringLiteral("non in esecuzione"));
}

void FinestraMenu::closeEvent(QCloseEvent *evento)
{
    if (m_chiusuraConcessa || !m_menu.server().programmaRegistrato()) {
        evento->accept();
        return;
    }
    evento->ignore();
    // Further close attempts during a pending request are ignored, so the program is asked only
    // once.
    if (m_chiusuraInCorso)
        return;
    m_chiusuraInCorso = true;
    m_menu.server().chiudiProgramma([this](const MenuCanale::Esito &esito) {
        // A non-empty answer is a refusal; a failed call gives an empty answer and is treated as
        // closed.
        const QString risposta = esito.ok ? esito.valore.toText() : QString();
        if (!risposta.isEmpty()) {
            // The program refused ("No Chiudi", "Maschera Modal"): the menu stays open.
            m_chiusuraInCorso = false;
            mostraMessaggio(QStringLiteral("Il programma non si è chiuso: ") + risposta);
            return;
        }
        // Closed: the menu closes once the program it started has ended; at once when the link is
        // gone.
        if (!esito.ok || !m_menu.lancio().inEsecuzione()) {
            m_chiusuraConcessa = true;
            close();
        }
    });
}
