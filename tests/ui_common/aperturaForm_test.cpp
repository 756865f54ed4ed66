/*
 * Tests ApriFormRichiesta, which opens a window requested by name for a launching menu. It uses
 * the FinestreTest fixture, with its fake menu, recorded messages and main form, plus a print
 * environment. The helper apri passes fixed keys SEC, SECL and PARL so tests can check they reach
 * the window. Cases cover name matching and variants, unknown names, reuse of a loaded window, a
 * failing load, a show refused under another modal dialog, and what closing reports to the menu.
 * They also cover how the help form steps aside and the initial maximized state. QuibelProva
 * stands in for the print window to count loads and activations and to fail its load on request.
 */
#include "support/AmbienteStampa.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/formAperte.h"
#include "windows/FrmQuibel.h"
#include "windows/frmScaFat.h"

#include <QApplication>
#include <QDialog>

using namespace Qt::StringLiterals;

namespace {

/// The variant letter of a print or e-invoice window.
QString variante(QWidget *finestra)
{
    // FrmQuibel and frmScaFat each have their own osFattAcc, so each type is cast for separately;
    // "?" marks any other window.
    if (auto *quibel = qobject_cast<FrmQuibel *>(finestra))
        return quibel->osFattAcc;
    if (auto *scaFat = qobject_cast<frmScaFat *>(finestra))
        return scaFat->osFattAcc;
    return u"?"_s;
}

/// A print window that counts its loads and re-activations; its load can be made to fail as
/// the real window's does.
class QuibelProva final : public FrmQuibel
{
public:
    explicit QuibelProva(const QString &nome)
        : FrmQuibel(nome)
    {}

    // When set, Form_Load skips the base load and fails.
    bool caricamentoFallisce = false;
    int caricamenti = 0;
    int attivazioni = 0;

    // Counts activations requested by another program instead of doing the base class's work.
    void AttivatoDaAltri() override { ++attivazioni; }

protected:
    // A failing load sets gbSenzaRitorno and a load result of -1, without calling the base load.
    void Form_Load() override
    {
        ++caricamenti;
        if (!caricamentoFallisce) {
            FrmQuibel::Form_Load();
            return;
        }
        Programma().gbSenzaRitorno = true;
        impostaLoadOk(-1);
    }
};

class ApriFormRichiestaTest : public FinestreTest
{
protected:
    sc_test::AmbienteStampa ambiente;

    // Opens with activation on and the fixed keys; an empty keyLancia means no launching program.
    void apri(const QString &nome, const QString &keyLancia = QString())
    {
        ApriFormRichiesta(nome, true, u"SEC"_s, keyLancia, u"SECL"_s, u"PARL"_s);
    }
};

} // namespace

TEST_F(ApriFormRichiestaTest, EachNameOpensItsWindowAndVariant)
{
    struct Caso
    {
        QString richiesta;
        QString finestra;
        QString variante;
        QString caption;
        // Member pointer to the StatoFinestre slot that must hold the opened window.
        QPointer<QObject> StatoFinestre::*riferimento;
    };
    // Names match after trimming and regardless of case. FrmScaFat and FrmScaFatAcc share the
    // frmScaFat window and slot, differing only by variant N or S.
    const QList<Caso> casi = {
        // Each window completes its caption with the variant and the company.
        {u" frmquibeldir "_s, u"FrmQuibelDir"_s, u"N"_s,
         u"Stampa Fatture Dirette e Riepilogative - "_s, &StatoFinestre::ofrmQuibelDir},
        {u"FRMQUIBELDETT"_s, u"FrmQuibelDett"_s, u"D"_s, u"Stampa Fatture Dettaglianti - "_s,
         &StatoFinestre::ofrmQuibelDett},
        {u"frmQuibelAcc"_s, u"frmQuibelAcc"_s, u"S"_s, u"Stampa Fatture di Accompagnamento - "_s,
         &StatoFinestre::ofrmQuibelAcc},
        {u"frmscafat"_s, u"frmScaFat"_s, u"N"_s,
         u"Fattura Elettronica Dirette e Riepilogative - "_s, &StatoFinestre::ofrmScaFat},
        {u"  FrmScaFatAcc"_s, u"frmScaFat"_s, u"S"_s,
         u"Fattura Elettronica di Accompagnamento - "_s, &StatoFinestre::ofrmScaFat},
    };
    // The menu's launch parameters must reach each window as osParam.
    menu.datiLancio.osParam = u"/FX /Hguida.chm"_s;
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.richiesta.toStdString());

        apri(caso.richiesta, u"PRG2"_s);

        auto *finestra = qobject_cast<FormContratto *>(Forms().perNome(caso.finestra));
        ASSERT_NE(nullptr, finestra);
        // Two forms: the main form and the opened window.
        EXPECT_EQ(2, Forms().Count());
        EXPECT_EQ(finestra, Finestre().*(caso.riferimento));
        EXPECT_EQ(caso.variante, variante(finestra));
        EXPECT_EQ(caso.caption, finestra->windowTitle());
        EXPECT_TRUE(finestra->isVisible());
        // After a normal load the window reports a load result of 1.
        EXPECT_EQ(1, finestra->oiLoadOk());
        EXPECT_EQ(u"SEC"_s, finestra->osKeySec());
        EXPECT_EQ(u"PRG2"_s, finestra->osKeyLancia);
        EXPECT_EQ(u"SECL"_s, finestra->osKeySecLancia);
        EXPECT_EQ(u"PARL"_s, finestra->osParamLancia);
        EXPECT_EQ(u"/FX /Hguida.chm"_s, finestra->osParam);
        // Closing every window and calling FormPrincipale again gives each case a fresh start.
        chiudiTutte();
        FormPrincipale();
    }
    // No case shows any message to the user.
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(ApriFormRichiestaTest, UnknownOrEmptyNameIsReportedAndTheProgramCloses)
{
    // A name matching no window and a blank name are handled alike.
    for (const QString &nome : {u"frmQuibel"_s, u"  "_s}) {
        SCOPED_TRACE(nome.toStdString());
        messaggi.azzera();

        apri(nome);

        // The user gets one OK-only message and no window is added. The main form hides and its
        // close timer starts.
        EXPECT_EQ(QStringList{u"La form richiesta e' inesistente"_s}, messaggi.testi());
        EXPECT_EQ(vb::vbOKOnly, messaggi.messaggi().value(0).stile);
        EXPECT_EQ(1, Forms().Count());
        EXPECT_FALSE(FormPrincipale().isVisible());
        EXPECT_TRUE(FormPrincipale().timChiudi()->isActive());
    }
    // Once the timer ends the program, one process end is recorded, all forms are gone, and the
    // menu is told only to disconnect.
    ASSERT_TRUE(attendi([this] { return processiTerminati == 1; }));
    EXPECT_EQ(0, Forms().Count());
    EXPECT_EQ(QStringList{u"Disconnetti()"_s}, chiamateMenu({u"Disconnetti"_s}));
}

TEST_F(ApriFormRichiestaTest, ALoadedWindowIsActivatedAndGetsTheNewLauncherKeys)
{
    auto *finestra = new QuibelProva(u"FrmQuibelDir"_s);
    // With the window already in its slot, ApriFormRichiesta uses it instead of creating one; this
    // first request loads it.
    Finestre().ofrmQuibelDir = finestra;
    apri(u"FrmQuibelDir"_s);
    ASSERT_EQ(1, finestra->caricamenti);
    EXPECT_EQ(QString(), finestra->osKeyLancia);

    // Without a launcher key the window is brought forward as it is.
    ApriFormRichiesta(u"frmquibeldir"_s, false, u"ALTRA"_s, QString(), QString(), QString());
    // A repeat request without a launcher key only brings the window forward. Its security key
    // stays SEC rather than ALTRA, and AttivatoDaAltri is not called.
    EXPECT_EQ(u"SEC"_s, finestra->osKeySec());
    EXPECT_EQ(0, finestra->attivazioni);

    menu.datiLancio.osParam = u"/P2"_s;
    // With a launcher key the loaded window is reused without reloading. It takes every new key
    // and the current menu parameters, and AttivatoDaAltri runs once.
    ApriFormRichiesta(u"FrmQuibelDir"_s, false, u"SEC2"_s, u"PRG2"_s, u"SECL2"_s, u"PARL2"_s);

    EXPECT_EQ(finestra, Finestre().ofrmQuibelDir);
    EXPECT_EQ(1, finestra->caricamenti);
    EXPECT_EQ(2, Forms().Count());
    EXPECT_EQ(u"SEC2"_s, finestra->osKeySec());
    EXPECT_EQ(u"PRG2"_s, finestra->osKeyLancia);
    EXPECT_EQ(u"SECL2"_s, finestra->osKeySecLancia);
    EXPECT_EQ(u"PARL2"_s, finestra->osParamLancia);
    EXPECT_EQ(u"/P2"_s, finestra->osParam);
    EXPECT_EQ(1, finestra->attivazioni);
}

TEST_F(ApriFormRichiestaTest, AFailedLoadDestroysTheWindowAndClosesTheProgramAtOnce)
{
    auto *finestra = new QuibelProva(u"FrmQuibelDett"_s);
    finestra->caricamentoFallisce = true;
    QPointer<QuibelProva> osservata = finestra;
    Finestre().ofrmQuibelDett = finestra;

    apri(u"FrmQuibelDett"_s, u"PRG2"_s);

    // The program ends right away rather than through the main form's close timer.
    EXPECT_EQ(1, processiTerminati);
    EXPECT_FALSE(CercaFormAperta(u"FrmQuibelDett"_s));
    // Deletion is deferred, so posted DeferredDelete events are flushed before checking the
    // guarded pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(osservata.isNull());
    // The launcher does not get control back, and the menu is left.
    EXPECT_EQ(QStringList{u"Disconnetti()"_s},
              chiamateMenu({u"RestituisciControllo"_s, u"PortaInPrimoPiano"_s, u"FormChiusa"_s,
                            u"Disconnetti"_s}));
    // The next request creates the window anew.
    Programma().gbSenzaRitorno = false;
    // Restores the menu client and main form left by the ended program, so the next request can
    // succeed.
    Programma().ogMenuClient = &menu;
    FormPrincipale();
    apri(u"FrmQuibelDett"_s);
    EXPECT_TRUE(CercaFormAperta(u"FrmQuibelDett"_s));
}

TEST_F(ApriFormRichiestaTest, AWindowThatCannotBeShownIsReportedToTheMenuAndDestroyed)
{
    QDialog modale;
    // Opening from inside another dialog's modal loop makes the show fail. The error goes to the
    // menu as a MsgBox command, not to the user, and the window is destroyed.
    QTimer::singleShot(0, &modale, [&] {
        apri(u"frmScaFat"_s);
        modale.reject();
    });
    modale.exec();

    EXPECT_FALSE(CercaFormAperta(u"frmScaFat"_s));
    ASSERT_FALSE(menu.comandi.isEmpty());
    EXPECT_EQ(u"MsgBox"_s, menu.comandi.first().comando);
    EXPECT_EQ(u"Errore(401): Impossibile aprire il programma richiesto"_s,
              menu.comandi.first().parametro.toString());
}

TEST_F(ApriFormRichiestaTest, ClosingAWindowReturnsToTheLauncherOrTheMenu)
{
    struct Caso
    {
        QString keyLancia;
        bool senzaRitorno;
        QStringList chiamate;
    };
    // Without a launcher the menu brings all its windows forward, and with one it gets control
    // back with the launcher keys. With gbSenzaRitorno set, control goes back to neither.
    // FormChiusa(SEC) follows in every case.
    const QList<Caso> casi = {
        {QString(), false, {u"PortaInPrimoPiano(Tutti)"_s, u"FormChiusa(SEC)"_s}},
        {u"PRG2"_s, false, {u"RestituisciControllo(PRG2,SECL,PARL)"_s, u"FormChiusa(SEC)"_s}},
        {u"PRG2"_s, true, {u"FormChiusa(SEC)"_s}},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.keyLancia.toStdString() + (caso.senzaRitorno ? " senza ritorno" : ""));
        menu.chiamate.clear();
        apri(u"FrmQuibelAcc"_s, caso.keyLancia);
        QWidget *finestra = Forms().perNome(u"frmQuibelAcc"_s);
        ASSERT_NE(nullptr, finestra);
        Programma().gbSenzaRitorno = caso.senzaRitorno;

        EXPECT_TRUE(finestra->close());

        EXPECT_EQ(caso.chiamate, chiamateMenu({u"RestituisciControllo"_s, u"PortaInPrimoPiano"_s,
                                               u"FormChiusa"_s}));
        // Closing clears gbSenzaRitorno. The main form sets oiChiudi to 1 and starts its close
        // timer, which is stopped so the next case runs with the program alive.
        EXPECT_FALSE(Programma().gbSenzaRitorno);
        EXPECT_FALSE(CercaFormAperta(u"frmQuibelAcc"_s));
        EXPECT_EQ(1, FormPrincipale().oiChiudi);
        EXPECT_TRUE(FormPrincipale().timChiudi()->isActive());
        FormPrincipale().timChiudi()->stop();
    }
}

TEST_F(ApriFormRichiestaTest, AMenuThatIsGoneIsReportedWhenAWindowReturnsToIt)
{
    apri(u"frmScaFat"_s, u"PRG2"_s);
    // The fake menu now reports itself gone, so handing control back on close fails.
    menu.menuAssente = true;

    EXPECT_TRUE(Forms().perNome(u"frmScaFat"_s)->close());

    // The user is told the menu is gone, and the program still heads for closing.
    EXPECT_EQ(QStringList{u"Il menu non è più disponibile"_s}, messaggi.testi());
    EXPECT_FALSE(CercaFormAperta(u"frmScaFat"_s));
    EXPECT_TRUE(FormPrincipale().timChiudi()->isActive());
    FormPrincipale().timChiudi()->stop();
}

TEST_F(ApriFormRichiestaTest, TheHelpFormStepsAsideForANewWindowWhichThenGetsTheFocus)
{
    QStringList chiuse;
    auto *aiuto = (new AiutoProva(&chiuse))->apri();
    Programma().ogFrmAiuto = aiuto;

    // The help form is hidden for the new window. The main form records flag 1 and the window's
    // name and starts TimVarie, which stops once the new window is active.
    apri(u"frmScaFat"_s);

    EXPECT_FALSE(aiuto->isVisible());
    frmPrincipale &principale = FormPrincipale();
    EXPECT_EQ(1, principale.oiFlagVarie);
    EXPECT_EQ(u"frmScaFat"_s, principale.osNomeForm);
    EXPECT_TRUE(principale.TimVarie()->isActive());
    QWidget *finestra = Forms().perNome(u"frmScaFat"_s);
    ASSERT_TRUE(attendi([&] { return QApplication::activeWindow() == finestra; }));
    EXPECT_FALSE(principale.TimVarie()->isActive());
}

TEST_F(ApriFormRichiestaTest, TheHelpFormInFrontOfTheActiveWindowStaysThere)
{
    apri(u"FrmQuibelDir"_s);
    QWidget *finestra = Forms().perNome(u"FrmQuibelDir"_s);
    ASSERT_TRUE(attendi([&] { return QApplication::activeWindow() == finestra; }));
    QStringList chiuse;
    auto *aiuto = (new AiutoProva(&chiuse))->apri();
    Programma().ogFrmAiuto = aiuto;
    finestra->activateWindow();
    ASSERT_TRUE(attendi([&] { return QApplication::activeWindow() == finestra; }));

    // The help form was opened in front of the active window. So a request for that same window
    // leaves the help form shown and active, and the window keeps its empty launcher key.
    apri(u"FrmQuibelDir"_s, u"PRG2"_s);

    EXPECT_TRUE(aiuto->isVisible());
    EXPECT_EQ(QString(), qobject_cast<FormContratto *>(finestra)->osKeyLancia);
    EXPECT_TRUE(attendi([&] { return QApplication::activeWindow() == aiuto; }));
}

TEST_F(ApriFormRichiestaTest, TheWindowStateComesFromTheSettingsOrTheLaunchData)
{
    struct Caso
    {
        QString statoFinestra;
        QString tipoForm;
        bool attiva;
        bool massimizzata;
    };
    // A stored StatoFinestra comes first, and without one the menu's tipoForm decides; "2"
    // maximizes and "0" does not. With activation off, the window is not maximized even with state
    // 2.
    const QList<Caso> casi = {
        {u"2"_s, QString(), true, true},
        {QString(), u"2"_s, true, true},
        {QString(), u"0"_s, true, false},
        {u"2"_s, QString(), false, false},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(QString(caso.statoFinestra + u'|' + caso.tipoForm).toStdString());
        Finestre().StatoFinestra = caso.statoFinestra;
        menu.datiLancio.osTipoForm = caso.tipoForm;

        // A print window that loads nothing: the real windows apply the stored state themselves.
        Finestre().ofrmQuibelDir = new QuibelVuota(u"FrmQuibelDir"_s);
        // The fourth argument turns activation on or off per case.
        ApriFormRichiesta(u"FrmQuibelDir"_s, caso.attiva, u"SEC"_s, QString(), QString(),
                          QString());

        QWidget *finestra = Forms().perNome(u"FrmQuibelDir"_s);
        ASSERT_NE(nullptr, finestra);
        EXPECT_EQ(caso.massimizzata, finestra->isMaximized());
        chiudiTutte();
        FormPrincipale();
    }
}
