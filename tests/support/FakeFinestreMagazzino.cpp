#include "support/FakeFinestreMagazzino.h"

#include "core/clessidra.h"

using namespace Qt::StringLiterals;

QObject *FakeAvanzamentoElab::apri(const AperturaAvanzamento &apertura, bool riavvio)
{
    chiamate << (riavvio ? u"Riavvia "_s : u"Apri "_s) + QString::number(apertura.totale);
    aperture << apertura;
    messaggi << apertura.messaggio;
    return finestra;
}

void FakeAvanzamentoElab::messaggio(const QString &testo)
{
    chiamate << u"Messaggio "_s + testo;
    messaggi << testo;
}

void FakeAvanzamentoElab::avanza(qint32 fatti, std::optional<qint32> valore, bool flag)
{
    Q_UNUSED(valore);
    chiamate << u"Avanza "_s + QString::number(fatti) + (flag ? u" True"_s : u" False"_s);
    conteggi << fatti;
}

void FakeAvanzamentoElab::chiudi(bool nascondi)
{
    chiamate << (nascondi ? u"Chiudi True"_s : u"Chiudi False"_s);
}

void FakeFinestraErroreAggMov::Mostra(const DatiErroreAggMov &dati)
{
    mostrati << dati;
    puntatori << PuntatoreMouse::attivo().attuale();
}
