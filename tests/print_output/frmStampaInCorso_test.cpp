#include "ConDatiEmail.h"
#include "core/StatoProgramma.h"
#include "print_output/frmStampaInCorso.h"
#include "runtime/VbError.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "support/ConFinestre.h"
#include "support/FakeFinestraDatiEmail.h"
#include "ui_common/controlli.h"
#include "ui_common/frmPrincipale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FrmStampaInCorsoTest : public sc_test::ConFinestre
{
protected:
    FrmStampaInCorsoTest()
    {
        Programma().FattoreGenerale = -1;
        Programma().FineProcesso = [] {};
        frm = &FormStampaInCorso();
        frm->Carica();
    }
    ~FrmStampaInCorsoTest() override
    {
        FormPrincipale().timChiudi()->stop();
        if (frm) {
            frm->ScaricaForzata();
            delete frm.data();
        }
    }

    QLabel *etichetta(const QString &nome) const
    {
        return qobject_cast<QLabel *>(controlli::membro(frm, nome, -1));
    }

    QPointer<frmStampaInCorso> frm;
    LavoroStampa lavoro;
};

TEST_F(FrmStampaInCorsoTest, ThePageLabelsStartHiddenAtZero)
{
    EXPECT_EQ(u"000"_s, etichetta(u"LblPag"_s)->text());
    EXPECT_TRUE(etichetta(u"LblPag"_s)->isHidden());
    EXPECT_TRUE(etichetta(u"LblPrePag"_s)->isHidden());
    EXPECT_EQ(u"StaVid"_s, frm->osRisVidKey);

    // What the run does at its start, and the page counter of a page break.
    frm->ImpostaTitolo(u"Stampa Fatture"_s);
    frm->MostraEtichetta(u"LblPrePag"_s, true);
    frm->MostraEtichetta(u"lblpag"_s, true);
    frm->ImpostaEtichetta(u"LblPag"_s, u"005"_s);

    EXPECT_EQ(u"Stampa Fatture"_s, frm->windowTitle());
    EXPECT_EQ(u"Stampa Fatture"_s, etichetta(u"lblStamp"_s)->text());
    EXPECT_FALSE(etichetta(u"LblPag"_s)->isHidden());
    EXPECT_FALSE(etichetta(u"LblPrePag"_s)->isHidden());
    EXPECT_EQ(u"005"_s, etichetta(u"LblPag"_s)->text());
    EXPECT_THROW(frm->ImpostaEtichetta(u"LblAltro"_s, u"x"_s), VbError);
}

TEST_F(FrmStampaInCorsoTest, TheButtonAsksTheJobToStop)
{
    auto *pulsante = qobject_cast<QPushButton *>(controlli::membro(frm, u"ComStampa"_s, -1));
    ASSERT_NE(nullptr, pulsante);
    EXPECT_EQ(u"Interrompi la stampa"_s, pulsante->text());

    pulsante->click();
    EXPECT_TRUE(messaggi.testi().isEmpty());

    frm->ogStampa(&lavoro);
    pulsante->click();
    EXPECT_EQ(1, lavoro.Interruzione());
    EXPECT_TRUE(lavoro.Interrotta());
}

TEST_F(FrmStampaInCorsoTest, ClosingReleasesTheJobAndThePrintGoesOn)
{
    frm->show();
    frm->ogStampa(&lavoro);

    EXPECT_TRUE(frm->close());

    EXPECT_EQ(0, lavoro.Interruzione());
    EXPECT_EQ(nullptr, frm->ogStampa());
    EXPECT_TRUE(FormPrincipale().timChiudi()->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, IstanzaStampaInCorso());
}

TEST_F(FrmStampaInCorsoTest, BusyWhileARunIsInProgress)
{
    Programma().StaAtt = 1;
    EXPECT_FALSE(frm->InAttesaUtente());
    Programma().StaAtt = 0;
    EXPECT_TRUE(frm->InAttesaUtente());
}

class FrmStampaInCorsoEmailTest : public sc_test::ConDatiEmail
{
};

TEST_F(FrmStampaInCorsoEmailTest, TheLoginIsAskedWithTheJobsOptions)
{
    FakeFinestraDatiEmail finestra;
    finestra.confermato = false;
    frmStampaInCorso frm;

    EXPECT_FALSE(frm.ChiediEmailLogPwd());

    EXPECT_EQ(&opzioni, finestra.opzioni);
    EXPECT_TRUE(finestra.chiamate.contains(u"oiRichDatiEmail 1000"_s));
}

} // namespace
