/*
 * Checks that the progress object returned by AvanzamentoElab::attivo passes each call of a run
 * (open, message, advance, close, restart) to the fake, which logs every call in order and records
 * the arguments of every opening. Apri and Riavvia both add an opening, so two are expected.
 */
#include "suite/progress/AvanzamentoElab.h"
#include "support/FakeFinestreMagazzino.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(AvanzamentoElab, TheCallsOfARunReachTheInstalledObjectWithTheirArguments)
{
    FakeAvanzamentoElab fake;
    QObject finestra;
    fake.finestra = &finestra;
    QPointer<QObject> frmInElab;
    AvanzamentoElab &avanzamento = AvanzamentoElab::attivo();

    // The arguments land in the opening as the expectations show: 7 is logged as the count, 0 as
    // done, the two trues as counter and bar, 16 as size, 2 as position and the last true as
    // foreground.
    avanzamento.Apri(frmInElab, 7, u"Aggiornamento movimenti in corso: Righe dei livelli"_s, 0,
                     true, true, 16, u" Aggiornamento Movimenti"_s, 2, true);
    avanzamento.Messaggio(u"Aggiornamento movimenti in corso: Righe dei livelli"_s);
    avanzamento.Avanza(1, std::nullopt, true);
    avanzamento.Chiudi(true);
    avanzamento.Riavvia(3, u"Aggiornamento valori scarico"_s, 0, true, false, std::nullopt,
                        u"Aggiornamento valori scarico"_s, 2, true);
    avanzamento.Avanza(1, std::nullopt, false);

    // Apri writes the fake's window into the caller's pointer.
    EXPECT_EQ(&finestra, frmInElab.data());
    EXPECT_EQ((QStringList{
                  u"Apri 7"_s, u"Messaggio Aggiornamento movimenti in corso: Righe dei livelli"_s,
                  u"Avanza 1 True"_s, u"Chiudi True"_s, u"Riavvia 3"_s, u"Avanza 1 False"_s}),
              fake.chiamate);
    ASSERT_EQ(2, fake.aperture.size());
    const AperturaAvanzamento &apri = fake.aperture.at(0);
    EXPECT_EQ(u" Aggiornamento Movimenti"_s, apri.caption);
    EXPECT_EQ(u"Aggiornamento movimenti in corso: Righe dei livelli"_s, apri.messaggio);
    EXPECT_EQ(0, apri.fatti);
    EXPECT_EQ(std::optional<int>(16), apri.dimensione);
    EXPECT_EQ(2, apri.posizione);
    EXPECT_TRUE(apri.conteggio && apri.barra && apri.primoPiano);
    const AperturaAvanzamento &riavvia = fake.aperture.at(1);
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, riavvia.caption);
    // Riavvia's fifth argument false turns the bar off, and its empty size stays empty.
    EXPECT_FALSE(riavvia.barra);
    EXPECT_FALSE(riavvia.dimensione.has_value());
}

} // namespace
