#include "support/FakeMenuClient.h"

#include "runtime/VbError.h"

namespace {

QString chiave(const QString &nome)
{
    return nome.toLower();
}

} // namespace

FakeMenuClient::FakeMenuClient()
    : dataLavoro(vb::Date::fromQDate(QDate(2024, 3, 15)))
{}

void FakeMenuClient::impostaValore(const QString &nome, const Variant &valore)
{
    m_valori.insert(chiave(nome), valore);
}

void FakeMenuClient::impostaPersonale(const QString &sezione, const QString &chiave_,
                                      const Variant &valore)
{
    impostaValore(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave_, valore);
}

void FakeMenuClient::togliValore(const QString &nome)
{
    m_valori.remove(chiave(nome));
}

void FakeMenuClient::impostaRisposta(const QString &comando, const Variant &risposta)
{
    m_risposte.insert(chiave(comando), risposta);
}

Variant FakeMenuClient::valore(const QString &nome) const
{
    return m_valori.value(chiave(nome));
}

int FakeMenuClient::letture(const QString &nome) const
{
    return m_letture.value(chiave(nome));
}

Variant FakeMenuClient::eseguiComando(const QString &comando, const Variant &parametro,
                                      const QString &chiaveSecondaria, const QString &idMenu)
{
    return EseguiComando(idMenu, chiaveSecondaria, comando, parametro);
}

void FakeMenuClient::registra(const QString &operazione, const QStringList &argomenti)
{
    if (menuAssente || operazioniGuaste.contains(operazione))
        vb::raise(vb::ErrChiamataNonValida, QStringLiteral("MenuClient"),
                  QStringLiteral("Il menu principale non è in esecuzione"));
    ++numeroChiamate;
    if (annotaChiamate)
        chiamate.append(operazione + QLatin1Char('(') + argomenti.join(QLatin1Char(','))
                        + QLatin1Char(')'));
}

void FakeMenuClient::Connetti(const QString &chiaveMenu, const QString &chiaveProgramma,
                              const QString &chiaveSecondaria)
{
    registra(QStringLiteral("Connetti"), {chiaveMenu, chiaveProgramma, chiaveSecondaria});
}

Variant FakeMenuClient::InviaComando(const QString &comando, const QString &destinatario,
                                     Variant &parametro)
{
    registra(QStringLiteral("InviaComando"), {comando, destinatario});
    comandi.append({comando, destinatario, parametro});
    return m_risposte.value(chiave(comando), Variant(QString()));
}

void FakeMenuClient::InviaRichiesta(const QString &destinatario, const QString &richiesta)
{
    registra(QStringLiteral("InviaRichiesta"), {destinatario, richiesta});
    richieste.append(richiesta);
}

Variant FakeMenuClient::LeggiValore(const QString &nome, Variant &predefinito)
{
    registra(QStringLiteral("LeggiValore"), {nome});
    m_letture[chiave(nome)] += 1;
    if (leggiDa)
        return leggiDa(nome, predefinito);
    const auto trovato = m_valori.constFind(chiave(nome));
    if (trovato != m_valori.constEnd())
        return *trovato;
    if (nome.startsWith(QLatin1String("Personal."), Qt::CaseInsensitive))
        return Variant(QStringLiteral("§ç~$!^"));
    return predefinito;
}

Variant FakeMenuClient::LeggiValoreTipo(const QString &nome, int, bool)
{
    Variant predefinito{QString()};
    return LeggiValore(nome, predefinito);
}

void FakeMenuClient::ScriviValore(const QString &nome, Variant &valore)
{
    registra(QStringLiteral("ScriviValore"), {nome});
    if (scriviIn)
        scriviIn(nome, valore);
    else
        m_valori.insert(chiave(nome), valore);
}

QString FakeMenuClient::FileIni()
{
    registra(QStringLiteral("FileIni"));
    return fileIni;
}

vb::Date FakeMenuClient::DataLavoro()
{
    registra(QStringLiteral("DataLavoro"));
    return dataLavoro;
}

QString FakeMenuClient::NomeTerminale()
{
    registra(QStringLiteral("NomeTerminale"));
    return nomeTerminale;
}

QString FakeMenuClient::Utente()
{
    registra(QStringLiteral("Utente"));
    return utente;
}

DatiLancioMenu FakeMenuClient::DatiLancio()
{
    registra(QStringLiteral("DatiLancio"));
    return datiLancio;
}

void FakeMenuClient::ConfermaAttivazione(const QString &chiaveSecondaria)
{
    registra(QStringLiteral("ConfermaAttivazione"), {chiaveSecondaria});
}

void FakeMenuClient::RegistraPassaA(const QString &descrizione, const QString &chiaveForm,
                                    const QString &chiaveSecondaria)
{
    registra(QStringLiteral("RegistraPassaA"), {descrizione, chiaveForm, chiaveSecondaria});
}

void FakeMenuClient::RestituisciControllo(const QString &chiaveLancia,
                                          const QString &chiaveSecLancia,
                                          const QString &paramLancia)
{
    registra(QStringLiteral("RestituisciControllo"), {chiaveLancia, chiaveSecLancia, paramLancia});
}

void FakeMenuClient::PortaInPrimoPiano(const QString &destinatario)
{
    registra(QStringLiteral("PortaInPrimoPiano"), {destinatario});
}

void FakeMenuClient::FormChiusa(const QString &chiaveSecondaria)
{
    registra(QStringLiteral("FormChiusa"), {chiaveSecondaria});
}

void FakeMenuClient::Disconnetti()
{
    registra(QStringLiteral("Disconnetti"));
}
