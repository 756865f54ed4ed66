#include "suite/decode/TeldoxAiutoDecod.h"

#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/decode/ContestoMenu.h"
#include "suite/decode/TabelleDecodifica.h"
#include "suite/decode/TeldoxAiutoDecod_p.h"
#include "suite/menu/ListaValori.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QVariant>

using namespace Qt::StringLiterals;

/// A help form that is never shown.
class TeldoxAiutoDecod::FormAiutoNascosto final : public FormAiuto
{
public:
    bool Visible() const override { return false; }
    void SetFocus() override { vb::raise(vb::ErrChiamataNonValida, u"FrmAiuto.SetFocus"_s); }
    void HideFrm() override {}
    QObject *ofrmAttiva() const override { return nullptr; }
    void ButtonComando(const QString &) override {}
    void ChiudiAiuto() override {}
};

namespace decodifica {

const TabellaDecodifica &tabella(const QString &tipo, const char *operazione)
{
    const TabellaDecodifica *t = CercaTabellaDecodifica(tipo);
    if (t == nullptr) {
        vb::raise(vb::ErrChiamataNonValida, u"TeldoxAiuto."_s + QLatin1String(operazione),
                  u"Tabella di decodifica sconosciuta: "_s + tipo);
    }
    return *t;
}

QString testoControllo(const QObject *controllo)
{
    if (controllo == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"TeldoxAiuto"_s);
    return controllo->property("text").toString();
}

void impostaTesto(QObject *controllo, const QString &testo)
{
    if (controllo != nullptr)
        controllo->setProperty("text", testo);
}

Variant sostituisciCampi(const Variant &nomi, const std::function<Variant(const QString &)> &leggi)
{
    if (eLista(nomi)) {
        ListaValori valori;
        for (const Variant &nome : comeLista(nomi))
            valori << leggi(nome.toText().trimmed());
        return creaLista(valori);
    }
    if (nomi.isString() && !nomi.toText().trimmed().isEmpty())
        return leggi(nomi.toText().trimmed());
    return nomi;
}

QString condizioneCodice(const TabellaDecodifica &t, const QString &codice)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QStringList colonne = t.colonneCodice();
    if (t.codiceConto()) {
        const PartiConto p = SpezzaConto(codice);
        return t.tabella + u'.' + colonne[0] + u" = "_s + u.ValoreSql(p.gruppo, TipoValore::Testo)
               + u" And "_s + t.tabella + u'.' + colonne[1] + u" = "_s
               + u.ValoreSql(p.mastro, TipoValore::Testo) + u" And "_s + t.tabella + u'.'
               + colonne[2] + u" = "_s + u.ValoreSql(p.conto, TipoValore::Testo);
    }
    return t.tabella + u'.' + colonne[0] + u" = "_s
           + u.ValoreSql(codice.trimmed(), TipoValore::Testo);
}

QString codiceRiga(const TabellaDecodifica &t, const GestRecordset &rs, const QString &chiave)
{
    const QStringList colonne = t.colonneCodice();
    if (!t.codiceConto())
        return rs.Valore(chiave, colonne[0]).toText();
    const QString unito = rs.Valore(chiave, colonne[0]).toText()
                          + rs.Valore(chiave, colonne[1]).toText()
                          + rs.Valore(chiave, colonne[2]).toText();
    return UtilGenerali::istanza().FormattaValore(unito, u"conto"_s);
}

} // namespace decodifica

using namespace decodifica;

TeldoxAiutoDecod::TeldoxAiutoDecod()
    : m_frmAiuto(std::make_unique<FormAiutoNascosto>())
{}

TeldoxAiutoDecod::~TeldoxAiutoDecod() = default;

QString TeldoxAiutoDecod::testoInesistente()
{
    return u"** INESISTENTE **"_s;
}

void TeldoxAiutoDecod::Inizializza(QObject *&frmPrincipale, MenuClient *menuClient,
                                   ContestoMenu *&contestoMenu, GestDatabase *gestDatabase,
                                   const QString &idDbAzienda, const Variant &,
                                   qint32 coloreNormale, qint32 coloreErrore, const QString &testo,
                                   const QString &formatoData)
{
    m_frmPrincipale = frmPrincipale;
    m_menuClient = menuClient;
    if (contestoMenu == nullptr) {
        m_contestoProprio = std::make_unique<ContestoMenu>();
        contestoMenu = m_contestoProprio.get();
    }
    contestoMenu->ImpostaMenu(menuClient);
    // The library works on the program's manager (GestDatabase::globale()), the one given.
    Q_UNUSED(gestDatabase);
    m_idDbAzienda = idDbAzienda;
    m_coloreNormale = coloreNormale;
    m_coloreErrore = coloreErrore;
    m_testo = testo;
    m_formatoData = formatoData;
    m_inizializzata = true;
}

void TeldoxAiutoDecod::ImpostaValore(const QString &nome, int, const Variant &valore)
{
    m_valori.insert(nome.toLower(), valore);
}

Variant TeldoxAiutoDecod::valore(const QString &nome) const
{
    return m_valori.value(nome.toLower());
}

FormAiuto *TeldoxAiutoDecod::FrmAiuto()
{
    return m_frmAiuto.get();
}

GestDatabase &TeldoxAiutoDecod::database(const TabellaDecodifica &t, QString &chiave)
{
    GestDatabase *db = &GestDatabase::globale();
    if (!t.dbMenu) {
        chiave = !m_idDbAzienda.isEmpty() && db->Aperto(m_idDbAzienda) ? m_idDbAzienda : QString();
        return *db;
    }
    const QString percorso = valore(u"PathDbMenu"_s).toText().trimmed();
    if (percorso.isEmpty()) {
        vb::raise(vb::ErrOggettoNonImpostato, u"TeldoxAiuto"_s,
                  u"Database del menu non impostato"_s);
    }
    if (percorso != m_percorsoDbMenu || !db->Aperto(m_chiaveDbMenu)) {
        m_chiaveDbMenu.clear();
        // The start-up may have opened the menu database already: its key serves.
        for (const QString &k : db->Chiavi()) {
            if (db->NomeDatabase(k) == percorso) {
                m_chiaveDbMenu = k;
                break;
            }
        }
        if (m_chiaveDbMenu.isEmpty())
            m_chiaveDbMenu = db->ApriDatabase(percorso, 0, false, true);
        m_percorsoDbMenu = percorso;
    }
    chiave = m_chiaveDbMenu;
    return *db;
}

QString TeldoxAiutoDecod::condizioni(const TabellaDecodifica &t,
                                     const std::optional<Variant> &argomento,
                                     const QString &filtro) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    QStringList parti;
    if (!t.filtro.isEmpty())
        parti << u'(' + t.filtro.toString() + u')';
    if (argomento && !argomento->isNull() && !argomento->isEmpty()) {
        const QString colonna = t.tabella + u'.' + t.colonnaArgomento;
        if (t.argomento == ArgomentoDecodifica::TipoConto) {
            const QString tipo = argomento->toText().trimmed();
            if (tipo == u"2" || tipo == u"3")
                parti << colonna + u" = "_s + u.ValoreSql(tipo, TipoValore::Testo);
            else if (tipo == u"1")
                parti << u'(' + colonna + u" Is Null Or "_s + colonna + u" Not In ('2','3'))"_s;
        } else if (t.argomento == ArgomentoDecodifica::Classe) {
            const qint16 classe = u.TestoInIntero(*argomento);
            if (classe >= 1 && classe <= 5)
                parti << colonna + u" = "_s + u.ValoreSql(classe, TipoValore::Intero);
        }
    }
    if (!filtro.trimmed().isEmpty())
        parti << u'(' + filtro + u')';
    return parti.join(u" And "_s);
}

bool TeldoxAiutoDecod::leggiCodice(const TabellaDecodifica &t, const QString &codice,
                                   const std::optional<Variant> &argomento, const QString &filtro,
                                   QString &descrizione, Variant &campi, long &numero)
{
    descrizione.clear();
    numero = 0;
    const auto vuoti = [](const QString &) { return Variant(); };
    if (codice.trimmed().isEmpty()) {
        campi = sostituisciCampi(campi, vuoti);
        return false;
    }
    QString chiaveDb;
    GestDatabase &db = database(t, chiaveDb);
    QString sql = u"Select * From "_s + t.tabella + u" Where "_s + condizioneCodice(t, codice);
    const QString altre = condizioni(t, argomento, filtro);
    if (!altre.isEmpty())
        sql += u" And "_s + altre;
    GestRecordset rs;
    const QString k = rs.Apri(db, chiaveDb, QString(), sql, false, GestRecordset::TipoSnapshot);
    const bool trovato = !rs.Vuoto(k);
    if (trovato) {
        numero = rs.NumRecord(k);
        descrizione = rs.Valore(k, t.descrizione.toString()).toText();
        campi = sostituisciCampi(campi, [&](const QString &nome) { return rs.Valore(k, nome); });
    } else {
        campi = sostituisciCampi(campi, vuoti);
    }
    rs.Chiudi(k);
    return trovato;
}

Variant TeldoxAiutoDecod::Decodifica(const QString &tabella, QObject *casella, QObject *etichetta,
                                     const std::optional<Variant> &tipoConto, const Variant &,
                                     const Variant &, const Variant &, Variant &valore8,
                                     const QString &filtro)
{
    const TabellaDecodifica &t = decodifica::tabella(tabella, "Decodifica");
    const QString codice = testoControllo(casella).trimmed();
    QString descrizione;
    long numero = 0;
    const bool trovato = leggiCodice(t, codice, tipoConto, filtro, descrizione, valore8, numero);
    if (codice.isEmpty())
        impostaTesto(etichetta, QString());
    else
        impostaTesto(etichetta, trovato ? descrizione : testoInesistente());
    return Variant(qint16(trovato ? -1 : 0));
}

Variant TeldoxAiutoDecod::DecodificaDati(const QString &tabella, Variant &codice, Variant &valore3,
                                         const std::optional<Variant> &tipoConto, Variant &numero,
                                         const Variant &, const Variant &, const Variant &,
                                         const Variant &, Variant &valore9, const QString &filtro)
{
    const TabellaDecodifica &t = decodifica::tabella(tabella, "DecodificaDati");
    QString descrizione;
    long righe = 0;
    const bool trovato =
        leggiCodice(t, codice.toText(), tipoConto, filtro, descrizione, valore9, righe);
    valore3 = descrizione;
    numero = qint32(righe);
    return Variant(qint16(trovato ? -1 : 0));
}

bool TeldoxAiutoDecod::LeggiCambio(const QString &moneta, vb::Date data, double &cambio,
                                   vb::Date &dataCambio)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestDatabase *db = &GestDatabase::globale();
    const QString chiaveDb =
        !m_idDbAzienda.isEmpty() && db->Aperto(m_idDbAzienda) ? m_idDbAzienda : QString();
    // The rate in force at a date is the last one set on that day or before it.
    const QString sql = u"Select TOP 1 Cambi.Data, Cambi.Cambio From Cambi Where Cambi.Moneta = "_s
                        + u.ValoreSql(moneta.trimmed(), TipoValore::Testo)
                        + u" And Cambi.Data <= "_s + u.ValoreSql(data, TipoValore::Data)
                        + u" Order By Cambi.Data Desc"_s;
    GestRecordset rs;
    const QString k = rs.Apri(*db, chiaveDb, QString(), sql, false, GestRecordset::TipoSnapshot);
    const bool trovato = !rs.Vuoto(k);
    if (trovato) {
        cambio = rs.Valore(k, u"Cambi.Cambio"_s).toDouble();
        dataCambio = rs.Valore(k, u"Cambi.Data"_s).toDate();
    } else {
        cambio = 0;
    }
    rs.Chiudi(k);
    return trovato;
}

std::unique_ptr<TeldoxAiuto> CreaTeldoxAiuto()
{
    return std::make_unique<TeldoxAiutoDecod>();
}
