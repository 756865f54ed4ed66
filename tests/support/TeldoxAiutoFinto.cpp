#include "support/TeldoxAiutoFinto.h"

#include "suite/menu/ListaValori.h"

#include <QVariant>

using namespace Qt::StringLiterals;

TeldoxAiutoFinto::TeldoxAiutoFinto() = default;
TeldoxAiutoFinto::~TeldoxAiutoFinto() = default;

QStringList TeldoxAiutoFinto::operazioni() const
{
    QStringList elenco;
    for (const Chiamata &c : chiamate) {
        elenco << (c.operazione == u"ApriRicerca"_s ? c.operazione + u' ' + QString::number(c.tasto)
                                                    : c.operazione);
    }
    return elenco;
}

void TeldoxAiutoFinto::ImpostaValore(const QString &nome, int, const Variant &valore)
{
    valori.insert(nome.toLower(), valore);
    if (nome.compare(u"MostraImg"_s, Qt::CaseInsensitive) == 0)
        storiaMostraImg << valore;
}

TeldoxAiutoFinto::Chiamata TeldoxAiutoFinto::chiamata(const QString &operazione,
                                                      const QString &tabella, const QString &codice,
                                                      const std::optional<Variant> &tipoConto,
                                                      const QString &filtro) const
{
    Chiamata c;
    c.operazione = operazione;
    c.tabella = tabella;
    c.codice = codice;
    c.tipoConto = tipoConto;
    c.filtro = filtro;
    c.retZeroRec = m_frmRicerca.ovLeggiPar(u"RetZeroRec"_s);
    c.colBackOk = m_frmDecodifica.olColBackOk;
    c.mostraImg = valori.value(u"mostraimg"_s);
    return c;
}

Variant TeldoxAiutoFinto::Decodifica(const QString &tabella, QObject *casella, QObject *etichetta,
                                     const std::optional<Variant> &tipoConto, const Variant &,
                                     const Variant &, const Variant &, Variant &valore8,
                                     const QString &filtro)
{
    const QString codice = casella->property("text").toString().trimmed();
    chiamate << chiamata(u"Decodifica"_s, tabella, codice, tipoConto, filtro);
    const auto campi = [&](const QString &trovato) {
        if (!eLista(valore8))
            return;
        ListaValori valori;
        for (const Variant &nome : comeLista(valore8))
            valori << campiCodice.value(trovato).value(nome.toText());
        valore8 = creaLista(valori);
    };
    for (auto it = codici.cbegin(); it != codici.cend(); ++it) {
        if (!codice.isEmpty() && it.key().compare(codice, Qt::CaseInsensitive) == 0) {
            etichetta->setProperty("text", it.value());
            campi(it.key());
            return Variant(qint16(-1));
        }
    }
    campi(QString());
    etichetta->setProperty("text", codice.isEmpty() ? QString() : u"** INESISTENTE **"_s);
    return Variant(qint16(0));
}

Variant TeldoxAiutoFinto::DecodificaDati(const QString &tabella, Variant &codice, Variant &valore3,
                                         const std::optional<Variant> &tipoConto, Variant &,
                                         const Variant &, const Variant &, const Variant &,
                                         const Variant &, Variant &valore9, const QString &filtro)
{
    chiamate << chiamata(u"DecodificaDati"_s, tabella, codice.toText(), tipoConto, filtro);
    const QString trovata = codici.value(codice.toText());
    valore3 = trovata;
    if (campiDati.contains(codice.toText()))
        valore9 = campiDati.value(codice.toText());
    return Variant(qint16(trovata.isEmpty() ? 0 : -1));
}

Variant TeldoxAiutoFinto::ApriRicerca(const QString &tabella, QObject *casella, QObject *etichetta,
                                      qint16 &codiceTasto, QObject *formAttiva,
                                      const std::optional<Variant> &tipoConto, bool &scelto,
                                      const Variant &, const QString &colonne,
                                      const QString &filtro)
{
    Chiamata c = chiamata(u"ApriRicerca"_s, tabella, casella->property("text").toString(),
                          tipoConto, filtro);
    c.tasto = codiceTasto;
    c.colonne = colonne;
    c.formAttiva = formAttiva;
    chiamate << c;
    const RispostaRicerca r = ricerche.isEmpty() ? RispostaRicerca() : ricerche.takeFirst();
    if (r.sceglie) {
        casella->setProperty("text", r.codice);
        etichetta->setProperty("text", r.descrizione);
        scelto = true;
    }
    return Variant(r.esito);
}
