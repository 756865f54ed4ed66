// One warehouse movement posted from the scratch tables in a process of its own, for the test of
// two postings at once (AggiornaMovimentoConcorrenza_test.cpp starts two). The company database,
// the movement's number and the wait for locked data come from SC_POSTA_DB, SC_POSTA_NUMREG and
// SC_POSTA_ATTESA_MS. The questions get the button with the focus (Yes: try again), as a user
// who presses Enter. The process fails when a line is not posted.
#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/ConProgramma.h"
#include "support/FakeFinestreMagazzino.h"
#include "support/MovimentiProva.h"
#include "warehouse/AggiornaMovimento.h"

#include <iostream>

using namespace Qt::Literals::StringLiterals;

class PostaMovimentoProcesso : public sc_test::ConProgramma
{
protected:
    GestDatabase db;
};

TEST_F(PostaMovimentoProcesso, PostsTheMovement)
{
    const QString nome = qEnvironmentVariable("SC_POSTA_DB");
    ASSERT_FALSE(nome.isEmpty()) << "started without SC_POSTA_DB";
    db.impostaChiaveAzienda(db.ApriDatabase(nome));
    GestDatabase::installa(&db);
    db.ImpostaAttesaBlocco(db.chiaveAzienda(), qEnvironmentVariableIntValue("SC_POSTA_ATTESA_MS"));
    sc_test::MovimentiProva::impostaDecimali();
    menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
    FakeAvanzamentoElab avanzamento;
    FakeFinestraErroreAggMov finestraErrore;

    GestRecordset rs;
    QString chiaveTes;
    QString chiaveRighe;
    QString errore;
    qint16 modoErrore = 0;
    const qint32 esito = AggiornaMovimento(2024, qEnvironmentVariableIntValue("SC_POSTA_NUMREG"),
                                           rs, u"D"_s, Variant(true), chiaveTes, chiaveRighe, -1,
                                           u"0"_s, modoErrore, -1, &errore);
    rs.ChiudiTutti();

    EXPECT_EQ(0, esito) << errore.toStdString();
    EXPECT_TRUE(finestraErrore.mostrati.isEmpty());
    const qsizetype tentativi = avanzamento.messaggi.filter(u"tentativo n. "_s).size();
    std::cout << "attempts on locked or changed data: " << tentativi << std::endl;
}
