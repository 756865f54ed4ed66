#include "support/FakeMessageService.h"

using namespace Qt::StringLiterals;

FakeMessageService::FakeMessageService()
    : m_precedente(MessageService::installa(this))
{}

FakeMessageService::~FakeMessageService()
{
    if (MessageService::installato() == this)
        MessageService::installa(m_precedente);
}

FakeMessageService &FakeMessageService::rispondi(int risposta)
{
    m_numeri.enqueue(risposta);
    return *this;
}

FakeMessageService &FakeMessageService::rispondiTesto(const QString &testo)
{
    m_testi.enqueue(testo);
    return *this;
}

FakeMessageService &FakeMessageService::rispondiFile(const RispostaFile &file)
{
    m_file.enqueue(file);
    return *this;
}

FakeMessageService &FakeMessageService::rispondiCambi(const QList<double> &cambi,
                                                      bool aggiornaTutti)
{
    m_cambi.enqueue({cambi, aggiornaTutti});
    return *this;
}

QStringList FakeMessageService::testi() const
{
    QStringList testi;
    for (const Messaggio &m : m_messaggi)
        testi << m.testo;
    return testi;
}

qsizetype FakeMessageService::risposteNonUsate() const
{
    return m_numeri.size() + m_testi.size() + m_file.size() + m_cambi.size();
}

void FakeMessageService::azzera()
{
    m_numeri.clear();
    m_testi.clear();
    m_file.clear();
    m_cambi.clear();
    m_messaggi.clear();
}

int FakeMessageService::msgCom(const MsgComArgs &args)
{
    Messaggio m;
    m.tipo = u"msgCom"_s;
    m.titolo = titolo(args.pvTitolo);
    m.testo = args.psLabel;
    m.pulsanti = args.pulsanti();
    m.pulsanteIniziale = args.pulsanteIniziale();
    m.args = args;
    const int risposta = m_numeri.isEmpty() ? m.pulsanteIniziale : m_numeri.dequeue();
    m.risposta = QString::number(risposta);
    m_messaggi << m;
    if (mostrato)
        mostrato(m);
    return risposta;
}

int FakeMessageService::msgBox(const QString &prompt, int style,
                               const std::optional<QString> &title)
{
    Messaggio m;
    m.tipo = u"MsgBox"_s;
    m.titolo = titolo(title);
    m.testo = prompt;
    m.pulsanti = vb::MsgBoxPulsanti(style);
    m.stile = style;
    m.pulsanteIniziale = vb::MsgBoxRispostaPredefinita(style);
    const int risposta = m_numeri.isEmpty() ? m.pulsanteIniziale : m_numeri.dequeue();
    m.risposta = QString::number(risposta);
    m_messaggi << m;
    if (mostrato)
        mostrato(m);
    return risposta;
}

QString FakeMessageService::inputBox(const QString &prompt, const std::optional<QString> &title,
                                     const QString &defaultText)
{
    Messaggio m;
    m.tipo = u"InputBox"_s;
    m.titolo = titolo(title);
    m.testo = prompt;
    m.pulsanti = QStringList{u"OK"_s, u"Annulla"_s};
    m.risposta = m_testi.isEmpty() ? defaultText : m_testi.dequeue();
    m_messaggi << m;
    return m.risposta;
}

RispostaFile FakeMessageService::apriFile(const RichiestaFile &richiesta)
{
    return file("ApriFile", richiesta);
}

RispostaFile FakeMessageService::salvaFile(const RichiestaFile &richiesta)
{
    return file("SalvaFile", richiesta);
}

RispostaFile FakeMessageService::scegliCartella(const RichiestaFile &richiesta)
{
    return file("ScegliCartella", richiesta);
}

RichiestaCambi FakeMessageService::chiediCambi(const RichiestaCambi &richiesta)
{
    Messaggio m;
    m.tipo = u"Cambi"_s;
    m.titolo = u"Cambi"_s;
    QStringList righe;
    for (const RigaCambio &r : richiesta.righe)
        righe << r.moneta + u' ' + r.descrizione + u' ' + r.data.toString(u"dd/MM/yyyy"_s) + u' '
                     + QString::number(r.cambio);
    m.testo = righe.join(u'\n');
    m.cambi = richiesta;
    RichiestaCambi risposta = richiesta;
    if (!m_cambi.isEmpty()) {
        const auto [cambi, tutti] = m_cambi.dequeue();
        for (qsizetype i = 0; i < cambi.size() && i < risposta.righe.size(); ++i)
            risposta.righe[i].cambio = cambi[i];
        risposta.aggiornaTutti = tutti;
    }
    m.risposta = QString::number(risposta.aggiornaTutti);
    m_messaggi << m;
    return risposta;
}

RispostaFile FakeMessageService::file(const char *tipo, const RichiestaFile &richiesta)
{
    Messaggio m;
    m.tipo = QString::fromLatin1(tipo);
    m.titolo = richiesta.titolo;
    m.testo = richiesta.filtro;
    m.richiesta = richiesta;
    const RispostaFile risposta = m_file.isEmpty() ? RispostaFile() : m_file.dequeue();
    m.risposta = risposta.file.join(u'\n');
    m_messaggi << m;
    return risposta;
}
