/*
 * Tests azioniTest, which replays scripted user actions onto windows as they load. The actions
 * come from a JSON-lines file named by SC_TEST_ACTIONS. FinestraAzioni gives one control of each
 * kind the actions touch and records in eventi what its handlers see. The fixture writes the
 * script into a temporary folder and points SC_MESSAGES_LOG at a log file there. It also resets
 * azioniTest with a callback that counts requested program ends. The tests cover runs of lines
 * matched to window loads, the need for the message log, waits for messages or closing windows,
 * error logging, repeated actions, busy windows and answers to file dialogs.
 */
#include "suite/messages/MessageService.h"
#include "support/attesa.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/azioniTest.h"
#include "ui_common/controlli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

/// A window with one control of each kind the actions reach, recording what its handlers see.
class FinestraAzioni : public FinestraProva
{
public:
    explicit FinestraAzioni(const QString &nome)
        : FinestraProva(nome)
    {
        // Two line edits and two radio buttons, named as the indexed controls txt and Opt with
        // indices 0 and 1.
        for (int i = 0; i < 2; ++i) {
            campo[i] = new QLineEdit(this);
            controlli::impostaIndice(campo[i], u"txt"_s, i);
            opzione[i] = new QRadioButton(this);
            controlli::impostaIndice(opzione[i], u"Opt"_s, i);
        }
        // The window's own focus goes to the first field: the second one sees the actions'.
        campo[1]->installEventFilter(this);
        // An enabled checkbox, a disabled one for the error case, a two-item combo and a page
        // label follow.
        spunta = new QCheckBox(this);
        spunta->setObjectName(u"CheProva"_s);
        auto *spenta = new QCheckBox(this);
        spenta->setObjectName(u"CheSpenta"_s);
        spenta->setEnabled(false);
        lista = new QComboBox(this);
        lista->setObjectName(u"cobStato"_s);
        lista->addItems({u"A - aperto"_s, u"C - chiuso"_s});
        etichetta = new QLabel(u"Pag.001"_s, this);
        etichetta->setObjectName(u"labPagina"_s);
        auto *pulsante = new QPushButton(this);
        pulsante->setObjectName(u"ComProva"_s);
        // Each click records the second field's text, the checkbox and second radio states, and
        // the combo's text. This shows the state the earlier actions left.
        connect(pulsante, &QPushButton::clicked, this, [this] {
            eventi << u"Click "_s + campo[1]->text() + u' ' + QString::number(spunta->isChecked())
                          + u' ' + QString::number(opzione[1]->isChecked()) + u' '
                          + lista->currentText();
        });
    }

    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // Focus changes are logged as "GotFocus 1 text" or "LostFocus 1 text", with the field's
        // index and current text.
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
            const auto *c = qobject_cast<QLineEdit *>(oggetto);
            eventi << (evento->type() == QEvent::FocusIn ? u"GotFocus "_s : u"LostFocus "_s)
                          + QString::number(controlli::indice(c)) + u' ' + c->text();
        }
        return FinestraProva::eventFilter(oggetto, evento);
    }

    // Actions not marked ancheOccupata wait while this answers false, so setting occupata holds
    // them back.
    bool InAttesaUtente() const override { return !occupata; }

    /// Pages "Pag.001" to "Pag.00n", then "Fine": each click shows the next.
    void paginaDopoClic(int ultima)
    {
        auto *pulsante = findChild<QPushButton *>(u"ComProva"_s);
        connect(pulsante, &QPushButton::clicked, this, [this, ultima] {
            // Reads the number after "Pag." and shows the next as three zero-padded digits. With
            // ultima 3, a click on "Pag.003" gives 4, past the last, so the label shows "Fine".
            const int pagina = etichetta->text().mid(4).toInt() + 1;
            etichetta->setText(pagina > ultima ? u"Fine"_s
                                               : u"Pag.%1"_s.arg(pagina, 3, 10, QChar(u'0')));
        });
    }

    QLineEdit *campo[2] = {};
    QRadioButton *opzione[2] = {};
    QCheckBox *spunta = nullptr;
    QComboBox *lista = nullptr;
    QLabel *etichetta = nullptr;
    bool occupata = false;
    QStringList eventi;
};

class AzioniTestTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        // Resets azioniTest before each test and counts each end of program it asks for.
        azioniTest::ripristina([this] { ++fini; });
        // The script and the message log both live in the temporary folder.
        qputenv("SC_TEST_ACTIONS", cartella.filePath(u"azioni.jsonl"_s).toUtf8());
        qputenv("SC_MESSAGES_LOG", registro().toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("SC_TEST_ACTIONS");
        qunsetenv("SC_MESSAGES_LOG");
        // Reset without a callback, so no later test counts this one's ends.
        azioniTest::ripristina();
        FinestreTest::TearDown();
    }
    QString registro() const { return cartella.filePath(u"messaggi.jsonl"_s); }
    void scrivi(const QByteArray &azioni)
    {
        QFile f(cartella.filePath(u"azioni.jsonl"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(azioni);
    }
    QByteArray log() const
    {
        QFile f(registro());
        // An absent log reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir cartella;
    int fini = 0; ///< the program's ends asked for
};

TEST_F(AzioniTestTest, ActionsRunThroughTheWindowsHandlersOnceItIsLoaded)
{
    // Window names match regardless of case, and each load takes the next run of consecutive lines
    // naming it. So the first five lines go to the first FrmProva load and the Altra line to
    // Altra. The last four go to the second FrmProva load, whose chiudi unloads it.
    scrivi(R"(# the first run of lines naming a window is its own
{"finestra": "FrmProva", "azione": "testo", "controllo": "txt", "indice": 1, "valore": "31/03/2026"}
{"finestra": "frmprova", "azione": "spunta", "controllo": "CheProva", "valore": true}
{"finestra": "FrmProva", "azione": "opzione", "controllo": "Opt", "indice": 1}
{"finestra": "FrmProva", "azione": "opzione", "controllo": "cobStato", "valore": "C - chiuso"}
{"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva"}

{"finestra": "Altra", "azione": "chiudi"}
{"finestra": "FrmProva", "azione": "spunta", "controllo": "CheProva", "valore": false}
{"finestra": "FrmProva", "azione": "opzione", "controllo": "cobStato", "valore": 0}
{"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva"}
{"finestra": "FrmProva", "azione": "chiudi"}
)");
    auto *prima = new FinestraAzioni(u"FrmProva"_s);
    prima->apri();
    // Nothing runs inside apri; the actions wait for the event loop.
    EXPECT_TRUE(prima->eventi.isEmpty());
    QCoreApplication::processEvents();
    // Typing into txt(1) gives it focus and then takes it away, so its handlers see the new text.
    // The click then sees every value set.
    EXPECT_EQ((QStringList{u"GotFocus 1 "_s, u"LostFocus 1 31/03/2026"_s,
                           u"Click 31/03/2026 1 1 C - chiuso"_s}),
              prima->eventi);
    EXPECT_TRUE(prima->Caricata());

    // The window loaded again takes the next run of lines naming it; another window its own.
    auto *altra = (new FinestraProva(u"Altra"_s))->apri();
    auto *seconda = new FinestraAzioni(u"FrmProva"_s);
    seconda->apri();
    QCoreApplication::processEvents();
    // The checkbox is cleared, the combo is set by index 0 and the field is empty, hence the
    // double space.
    EXPECT_EQ((QStringList{u"Click  0 0 A - aperto"_s}), seconda->eventi);
    EXPECT_FALSE(seconda->Caricata());
    EXPECT_FALSE(altra->Caricata());
    // A clean run writes nothing to the log and asks for no end.
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(0, fini);
    delete prima;
}

TEST_F(AzioniTestTest, WithoutTheMessageLogTheActionsAreIgnored)
{
    // Without SC_MESSAGES_LOG the script is not run at all.
    qunsetenv("SC_MESSAGES_LOG");
    scrivi(R"({"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva"})");
    auto *finestra = new FinestraAzioni(u"FrmProva"_s);
    finestra->apri();
    QCoreApplication::processEvents();
    EXPECT_TRUE(finestra->eventi.isEmpty());
    delete finestra;
}

TEST_F(AzioniTestTest, WaitingEndsWhenTheMessageIsLogged)
{
    QFile f(registro());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The log already holds a message containing "Inviate 11", so the wait is met and the click
    // follows.
    f.write(R"({"kind":"msgCom","text":"Inviate 11 fatture"})"
            "\n");
    f.close();
    scrivi(R"({"finestra": "FrmProva", "azione": "attendi", "valore": "Inviate 11"}
{"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva"})");
    auto *finestra = new FinestraAzioni(u"FrmProva"_s);
    finestra->apri();
    QCoreApplication::processEvents();
    EXPECT_EQ(1, finestra->eventi.size());
    delete finestra;
}

TEST_F(AzioniTestTest, AWrongActionIsLoggedAndStopsTheRest)
{
    struct Caso
    {
        const char *azioni;
        const char *errore;
    };
    // Each error is logged as an AzioniTest entry with its line, action, window and control, plus
    // any index. It asks for one program end, and the click on the next line never runs. A
    // malformed JSON line is reported as "riga 1 di", and limiteMs 0 makes both kinds of wait
    // fail.
    const Caso casi[] = {
        {R"({"finestra": "FrmProva", "azione": "clic", "controllo": "ComManca"})",
         "riga 1 (clic FrmProva ComManca): controllo sconosciuto"},
        {R"({"finestra": "FrmProva", "azione": "clic", "controllo": "txt", "indice": 7})",
         "riga 1 (clic FrmProva txt(7)): controllo sconosciuto"},
        {R"({"finestra": "FrmProva", "azione": "clic", "controllo": "txt", "indice": 0})",
         "riga 1 (clic FrmProva txt(0)): azione non ammessa su questo controllo"},
        {R"({"finestra": "FrmProva", "azione": "spunta", "controllo": "CheSpenta"})",
         "riga 1 (spunta FrmProva CheSpenta): controllo disabilitato"},
        {R"({"finestra": "FrmProva", "azione": "premi", "controllo": "ComProva"})",
         "riga 1 (premi FrmProva ComProva): azione sconosciuta"},
        {R"({"finestra": "FrmProva", "azione": "opzione", "controllo": "cobStato", "valore": "X"})",
         "riga 1 (opzione FrmProva cobStato): voce sconosciuta"},
        {"{\"finestra\": \"FrmProva\"", "riga 1 di "},
        {R"({"finestra": "FrmProva", "azione": "attendi", "valore": "mai", "limiteMs": 0})",
         "riga 1 (attendi FrmProva): messaggio non arrivato entro 0 ms"},
        {R"({"finestra": "FrmProva", "azione": "attendiChiusura", "valore": "FrmProva", "limiteMs": 0})",
         "riga 1 (attendiChiusura FrmProva): finestra FrmProva non chiusa entro 0 ms"},
        {R"({"finestra": "FrmProva", "azione": "spunta", "controllo": "CheProva", "registra": "labManca"})",
         "riga 1 (spunta FrmProva CheProva): controllo sconosciuto: labManca"},
    };
    for (const Caso &caso : casi) {
        // Reset per case, so each script starts from its first line. The log is removed so only
        // this case's error is found.
        azioniTest::ripristina([this] { ++fini; });
        fini = 0;
        QFile::remove(registro());
        scrivi(QByteArray(caso.azioni)
               + "\n{\"finestra\": \"FrmProva\", \"azione\": \"clic\", \"controllo\": "
                 "\"ComProva\"}\n");
        auto *finestra = new FinestraAzioni(u"FrmProva"_s);
        finestra->apri();
        QCoreApplication::processEvents();
        EXPECT_TRUE(finestra->eventi.isEmpty()) << caso.azioni;
        EXPECT_EQ(1, fini) << caso.azioni;
        EXPECT_TRUE(log().contains("\"kind\":\"AzioniTest\"")) << caso.azioni;
        EXPECT_TRUE(log().contains(caso.errore)) << caso.azioni << "\n" << log().toStdString();
        delete finestra;
    }
}

TEST_F(AzioniTestTest, ARepeatedActionRunsOncePerTurnUntilTheWindowShowsItsText)
{
    // The first action clicks once per turn, logging the label each time: Pag.001, Pag.002,
    // Pag.003. It stops at "Fine" even though its target is lower-case. The second finds "Fine"
    // already and does not click; the spunta then logs "Fine".
    scrivi(
        R"({"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva", "finche": "fine", "registra": "labPagina"}
{"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva", "finche": "Fine"}
{"finestra": "FrmProva", "azione": "spunta", "controllo": "CheProva", "registra": "labPagina"})");
    auto *finestra = new FinestraAzioni(u"FrmProva"_s);
    finestra->paginaDopoClic(3);
    finestra->apri();
    QCoreApplication::processEvents();
    // One repetition a turn of the event loop.
    EXPECT_EQ(1, finestra->eventi.size());
    // Checking the box is the last action, so it marks the script's end.
    EXPECT_TRUE(sc_test::attendi([&] { return finestra->spunta->isChecked(); }));

    // Each of the three pages left by a click; the second action found its text at once.
    EXPECT_EQ(3, finestra->eventi.size());
    EXPECT_EQ(u"Fine"_s, finestra->etichetta->text());
    EXPECT_EQ(QByteArray(
                  R"({"control":"labPagina","kind":"Controllo","text":"Pag.001","window":"FrmProva"}
{"control":"labPagina","kind":"Controllo","text":"Pag.002","window":"FrmProva"}
{"control":"labPagina","kind":"Controllo","text":"Pag.003","window":"FrmProva"}
{"control":"labPagina","kind":"Controllo","text":"Fine","window":"FrmProva"}
)"),
              log());
    EXPECT_EQ(0, fini);
    delete finestra;
}

TEST_F(AzioniTestTest, ActionsWaitWhileTheWindowIsBusy)
{
    scrivi(R"({"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva"})");
    FinestraAzioni *finestra = new FinestraAzioni(u"FrmProva"_s);
    finestra->occupata = true;
    finestra->apri();
    QCoreApplication::processEvents();
    // While the window is busy, 100 ms pass without the click; freeing it lets the click run.
    EXPECT_FALSE(sc_test::attendi([&] { return !finestra->eventi.isEmpty(); }, 100));
    finestra->occupata = false;
    EXPECT_TRUE(sc_test::attendi([&] { return !finestra->eventi.isEmpty(); }));
    EXPECT_EQ(0, fini);
    delete finestra;

    // Unless the action is one for a busy window.
    azioniTest::ripristina([this] { ++fini; });
    scrivi(
        R"({"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva", "ancheOccupata": true})");
    finestra = new FinestraAzioni(u"FrmProva"_s);
    finestra->occupata = true;
    finestra->apri();
    QCoreApplication::processEvents();
    EXPECT_EQ(1, finestra->eventi.size());
    delete finestra;
}

TEST_F(AzioniTestTest, WaitingForAWindowToCloseEndsWhenItIsClosed)
{
    scrivi(R"({"finestra": "FrmProva", "azione": "attendiChiusura", "valore": "Altra"}
{"finestra": "FrmProva", "azione": "clic", "controllo": "ComProva"})");
    auto *altra = (new FinestraProva(u"Altra"_s))->apri();
    // Hiding Altra after 50 ms ends the wait for its closing, and the click then runs.
    QTimer::singleShot(50, altra, &QWidget::hide);
    auto *finestra = new FinestraAzioni(u"FrmProva"_s);
    finestra->apri();
    EXPECT_TRUE(sc_test::attendi([&] { return !finestra->eventi.isEmpty(); }));
    EXPECT_FALSE(altra->isVisible());
    EXPECT_EQ(0, fini);
    delete finestra;
    delete altra;
}

// "file" answers the next file dialog with the name a user would type, in the dialog's start
// folder; the dialog after it has the suggested file again (none here: cancelled).
TEST_F(AzioniTestTest, AFileActionAnswersTheNextFileDialog)
{
    scrivi(R"({"finestra": "FrmProva", "azione": "file", "valore": "fatture-fisso.txt"})");
    auto *finestra = new FinestraAzioni(u"FrmProva"_s);
    finestra->apri();
    // The file action is taken in this turn, before either save dialog is asked for.
    QCoreApplication::processEvents();
    RichiestaFile richiesta;
    richiesta.titolo = u"Nome del file di stampa"_s;
    richiesta.cartellaIniziale = cartella.path();

    const RispostaFile prima = MessageService::attivo().salvaFile(richiesta);
    const RispostaFile seconda = MessageService::attivo().salvaFile(richiesta);

    // The scripted name is joined to cartellaIniziale.
    EXPECT_EQ(cartella.filePath(u"fatture-fisso.txt"_s), prima.primo());
    EXPECT_TRUE(seconda.annullata());
    EXPECT_EQ(0, fini);
    delete finestra;
}

} // namespace
