#pragma once

#include "suite/menu/MenuClient.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

/// An in-process menu client for tests: named values and answers are scripted, every command,
/// request and call is recorded. As the menu stand-in, an unset personal parameter
/// ("Personal.*") reads as the not-found marker and an unset plain value as the caller's
/// default. With menuAssente set, every operation fails with error 5 as when the menu is gone;
/// the operations named in operazioniGuaste fail alone.
class FakeMenuClient final : public MenuClient
{
public:
    struct Comando
    {
        QString comando;
        QString destinatario;
        Variant parametro;
    };

    FakeMenuClient();

    // Script.
    void impostaValore(const QString &nome, const Variant &valore);
    void impostaPersonale(const QString &sezione, const QString &chiave, const Variant &valore);
    void togliValore(const QString &nome);
    /// The answer to a command sent by the program (names without regard to letter case).
    void impostaRisposta(const QString &comando, const Variant &risposta);
    QString fileIni;
    vb::Date dataLavoro;
    QString nomeTerminale = QStringLiteral("PC1");
    QString utente = QStringLiteral("utente");
    DatiLancioMenu datiLancio;
    bool menuAssente = false;
    /// Operations ("DatiLancio", "FileIni"...) that fail with error 5 while the others answer.
    QStringList operazioniGuaste;
    /// When set, named values are read and written there instead (the menu stand-in's engine),
    /// still recorded.
    std::function<Variant(const QString &nome, const Variant &predefinito)> leggiDa;
    std::function<void(const QString &nome, const Variant &valore)> scriviIn;

    // Records.
    /// The value stored under the name (Empty when none).
    Variant valore(const QString &nome) const;
    /// How many times the name was read.
    int letture(const QString &nome) const;
    QList<Comando> comandi;
    QStringList richieste;
    /// Every call as text: the operation and its text arguments, e.g. "FormChiusa(frmScaFat)".
    QStringList chiamate;
    /// False keeps chiamate empty: a long run (a benchmark) holds no text per call.
    bool annotaChiamate = true;
    /// How many calls were made, each a round trip to the menu program in the real program.
    qint64 numeroChiamate = 0;

    /// Simulates a command of the menu: raises the event and returns the answer.
    Variant eseguiComando(const QString &comando, const Variant &parametro = Variant(),
                          const QString &chiaveSecondaria = QString(),
                          const QString &idMenu = QStringLiteral("Menu"));

    using MenuClient::InviaComando;
    using MenuClient::LeggiValore;

    void Connetti(const QString &chiaveMenu, const QString &chiaveProgramma,
                  const QString &chiaveSecondaria) override;
    Variant InviaComando(const QString &comando, const QString &destinatario,
                         Variant &parametro) override;
    void InviaRichiesta(const QString &destinatario, const QString &richiesta) override;
    Variant LeggiValore(const QString &nome, Variant &predefinito) override;
    Variant LeggiValoreTipo(const QString &nome, int tipo, bool flag) override;
    void ScriviValore(const QString &nome, Variant &valore) override;
    QString FileIni() override;
    vb::Date DataLavoro() override;
    QString NomeTerminale() override;
    QString Utente() override;
    DatiLancioMenu DatiLancio() override;
    void ConfermaAttivazione(const QString &chiaveSecondaria) override;
    void RegistraPassaA(const QString &descrizione, const QString &chiaveForm,
                        const QString &chiaveSecondaria) override;
    void RestituisciControllo(const QString &chiaveLancia, const QString &chiaveSecLancia,
                              const QString &paramLancia) override;
    void PortaInPrimoPiano(const QString &destinatario) override;
    void FormChiusa(const QString &chiaveSecondaria) override;
    void Disconnetti() override;

private:
    void registra(const QString &operazione, const QStringList &argomenti = {});

    QHash<QString, Variant> m_valori;
    QHash<QString, int> m_letture;
    QHash<QString, Variant> m_risposte;
};
