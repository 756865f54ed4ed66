#include "core/StatoProgramma.h"
#include "print_output/FinestreStampaSchermo.h"
#include "print_output/FrmVStampa.h"
#include "print_output/frmStampaInCorso.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/motore/PaginaStampa.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/controlli.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class FinestreStampaSchermoTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        Programma().FattoreGenerale = -1;
        InstallaFinestreStampa();
        fornitore = FornitoreFinestreStampa::installato();
        opzioni.StaVid(1);
        lavoro.Opzioni(&opzioni);
        lavoro.DirLavoro(cartella.path());
        lavoro.FormAnteprima(fornitore->Anteprima());
        lavoro.FormProgresso(fornitore->Progresso());
    }
    void TearDown() override
    {
        FornitoreFinestreStampa::installa(m_prima);
        FormPrincipale().timChiudi()->stop();
        FinestreTest::TearDown();
    }

    FornitoreFinestreStampa *m_prima = FornitoreFinestreStampa::installato();
    FornitoreFinestreStampa *fornitore = nullptr;
    QTemporaryDir cartella;
    OpzioniStampa opzioni;
    LavoroStampa lavoro;
};

TEST_F(FinestreStampaSchermoTest, OneWindowObjectOfEachKindForTheWholeRun)
{
    ASSERT_NE(nullptr, fornitore);
    EXPECT_EQ(fornitore->Anteprima(), fornitore->Anteprima());
    EXPECT_EQ(fornitore->Progresso(), fornitore->Progresso());
    EXPECT_NE(nullptr, fornitore->Grandezza());
    InstallaFinestreStampa();
    EXPECT_EQ(fornitore, FornitoreFinestreStampa::installato());
}

TEST_F(FinestreStampaSchermoTest, ThePreviewOpensWhenTheJobDrawsAndOutlivesItsWindow)
{
    lavoro.FormAnteprima()->ImpostaLavoro(&lavoro);
    EXPECT_EQ(nullptr, IstanzaVStampa());

    // Not on screen yet: a wait would never end, so there is none.
    lavoro.FormAnteprima()->Continua();
    lavoro.FormAnteprima()->MostraPagina(QImage(20, 20, QImage::Format_RGB32), QSize(300, 300));

    FrmVStampa *prima = IstanzaVStampa();
    ASSERT_NE(nullptr, prima);
    EXPECT_TRUE(prima->Caricata());
    EXPECT_TRUE(prima->isVisible());
    EXPECT_EQ(&lavoro, prima->ogStampa());

    // The user closes the preview after the run; the job still holds its preview.
    EXPECT_TRUE(prima->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, IstanzaVStampa());
    lavoro.FormAnteprima()->ScriviMessaggio(u"Stampa Terminata"_s);
    ASSERT_NE(nullptr, IstanzaVStampa());
    EXPECT_EQ(&lavoro, IstanzaVStampa()->ogStampa());
}

TEST_F(FinestreStampaSchermoTest, TheJobHandsItselfToThePreviewAndTheWindowsLetItGo)
{
    auto breve = std::make_unique<LavoroStampa>();
    breve->Opzioni(&opzioni);
    breve->DirLavoro(cartella.path());
    breve->FormAnteprima(fornitore->Anteprima());
    breve->FormProgresso(fornitore->Progresso());
    breve->FormProgresso()->ImpostaTitolo(u"Stampa Fatture"_s);
    breve->FormProgresso()->ImpostaLavoro(breve.get());
    PaginaStampa pagina;
    pagina.numero = 1;
    pagina.dimensione = QSize(1000, 1000);
    QTimer::singleShot(0, [] { IstanzaVStampa()->imaMuovi_Click(3); });
    breve->AggiungiPagina(pagina);
    ASSERT_NE(nullptr, IstanzaVStampa());
    EXPECT_EQ(breve.get(), IstanzaVStampa()->ogStampa());
    EXPECT_EQ(breve.get(), IstanzaStampaInCorso()->ogStampa());

    breve.reset();

    EXPECT_EQ(nullptr, IstanzaVStampa()->ogStampa());
    EXPECT_EQ(nullptr, IstanzaStampaInCorso()->ogStampa());
    IstanzaVStampa()->imaMuovi_Click(3);
    qobject_cast<QPushButton *>(controlli::membro(IstanzaStampaInCorso(), u"ComStampa"_s, -1))
        ->click();
}

TEST_F(FinestreStampaSchermoTest, TheProgressWindowOpensWithTheTitleOfTheRun)
{
    ProgressoStampa *progresso = lavoro.FormProgresso();
    progresso->ImpostaLavoro(&lavoro);
    progresso->ImpostaEtichetta(u"LblPag"_s, u"001"_s);
    EXPECT_EQ(nullptr, IstanzaStampaInCorso());

    progresso->ImpostaTitolo(u"Stampa Fatture"_s);
    progresso->MostraEtichetta(u"LblPag"_s, true);
    progresso->ImpostaEtichetta(u"LblPag"_s, u"000"_s);

    frmStampaInCorso *frm = IstanzaStampaInCorso();
    ASSERT_NE(nullptr, frm);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(&lavoro, frm->ogStampa());
    auto *pag = qobject_cast<QLabel *>(controlli::membro(frm, u"LblPag"_s, -1));
    EXPECT_EQ(u"000"_s, pag->text());
    EXPECT_FALSE(pag->isHidden());

    // Closed by the user: the page counter of the running print goes nowhere.
    EXPECT_TRUE(frm->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    progresso->ImpostaEtichetta(u"LblPag"_s, u"002"_s);
    EXPECT_EQ(nullptr, IstanzaStampaInCorso());
    EXPECT_EQ(0, lavoro.Interruzione());
}

TEST_F(FinestreStampaSchermoTest, ClosingThePreviewClosesTheProgressWindow)
{
    lavoro.FormProgresso()->ImpostaTitolo(u"Stampa Fatture"_s);
    lavoro.FormAnteprima()->ImpostaLavoro(&lavoro);
    lavoro.FormAnteprima()->MostraPagina(QImage(20, 20, QImage::Format_RGB32), QSize(300, 300));
    ASSERT_NE(nullptr, IstanzaStampaInCorso());

    EXPECT_TRUE(IstanzaVStampa()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(nullptr, IstanzaStampaInCorso());
    EXPECT_EQ(nullptr, lavoro.FormProgresso());
}

TEST_F(FinestreStampaSchermoTest, TheProgressWindowGoesWhenTheRunEnds)
{
    ProgressoStampa *progresso = lavoro.FormProgresso();
    Programma().StaAtt = 1;
    progresso->ImpostaTitolo(u"Stampa Fatture"_s);
    progresso->ImpostaLavoro(&lavoro);
    const QPointer<frmStampaInCorso> frm = IstanzaStampaInCorso();
    ASSERT_FALSE(frm.isNull());

    // Between two invoices of a run the window waits for the next job.
    progresso->ImpostaLavoro(nullptr);
    QCoreApplication::processEvents();
    ASSERT_FALSE(frm.isNull());
    EXPECT_TRUE(frm->isVisible());
    progresso->ImpostaLavoro(&lavoro);
    progresso->ImpostaLavoro(nullptr);

    // The run ends: the window unloads and no longer keeps the program open.
    Programma().StaAtt = 0;
    EXPECT_TRUE(sc_test::attendi([&] { return frm.isNull() || !frm->Caricata(); }));
    EXPECT_TRUE(frm.isNull() || !frm->isVisible());
    EXPECT_FALSE(Forms().contiene(frm));
    EXPECT_FALSE(VerificaFormAperte(Forms()));
}

} // namespace
