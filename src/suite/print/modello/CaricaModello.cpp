#include "suite/print/modello/CaricaModello.h"

#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/print/logging.h"
#include "suite/print/modello/ErroriModello.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Closes the recordset of the key on every way out.
class RecordsetAperto final
{
public:
    RecordsetAperto(GestRecordset &rs, GestDatabase &db, const QString &chiaveDb,
                    const QString &sql)
        : m_rs(rs)
        , m_chiave(rs.Apri(db, chiaveDb, QString(), sql, false, GestRecordset::TipoSnapshot))
    {}
    ~RecordsetAperto() { m_rs.Chiudi(m_chiave); }
    RecordsetAperto(const RecordsetAperto &) = delete;
    RecordsetAperto &operator=(const RecordsetAperto &) = delete;

    bool fine() const { return m_rs.FineRecord(m_chiave); }
    void avanti() { m_rs.Successivo(m_chiave); }
    QString testo(const QString &campo) const { return grezzo(campo).trimmed(); }
    /// The text as stored: labels keep their blanks, expressions their positions.
    QString grezzo(const QString &campo) const
    {
        return m_rs.Valore(m_chiave, campo, TipoValore::Testo).toString();
    }
    qint32 numero(const QString &campo) const
    {
        return m_rs.Valore(m_chiave, campo, TipoValore::Lungo).toLong();
    }
    double doppio(const QString &campo) const
    {
        return m_rs.Valore(m_chiave, campo, TipoValore::Doppio).toDouble();
    }
    bool si(const QString &campo) const
    {
        return testo(campo).compare(u"S"_s, Qt::CaseInsensitive) == 0;
    }

private:
    GestRecordset &m_rs;
    QString m_chiave;
};

/// The largest position or size a model holds, either way: about 17 metres in twips, far
/// beyond any sheet, and far from the int's limits once summed.
constexpr int MisuraMassima = 1000000;
/// The largest font size, in points.
constexpr double DimensioneMassima = 1000;

QChar primaLettera(const QString &testo, QChar predefinita)
{
    return testo.isEmpty() ? predefinita : testo.front();
}

class Caricatore final
{
public:
    Caricatore(GestDatabase &db, const QString &chiave, const ValutaEspressione &valutatore,
               ErroriModello &errori)
        : m_db(db)
        , m_chiave(chiave)
        , m_valutatore(valutatore)
        , m_errori(errori)
    {}

    ModelloStampa carica(const QString &sezione, const QString &dove, const QString &modello)
    {
        m_m.tipo = dove.trimmed().compare(u"L"_s, Qt::CaseInsensitive) == 0 ? u'L' : u'M';
        m_m.programma = sezione;
        m_m.modello = modello;
        testata();
        sezioni();
        campi();
        variabili();
        return std::move(m_m);
    }

private:
    QString filtro() const
    {
        const UtilGenerali &u = UtilGenerali::istanza();
        return u"Programma = %1 AND Modello = %2"_s.arg(
            u.ValoreSql(Variant(m_m.programma), TipoValore::Testo),
            u.ValoreSql(Variant(m_m.modello), TipoValore::Testo));
    }
    QString filtroDettagli() const
    {
        return u"Tipo = %1 AND "_s.arg(
                   UtilGenerali::istanza().ValoreSql(Variant(QString(m_m.tipo)), TipoValore::Testo))
               + filtro();
    }

    void testata()
    {
        const QString tabella = m_m.tipo == u'L' ? u"StaLasTes"_s : u"StaModTes"_s;
        RecordsetAperto rs(m_rs, m_db, m_chiave,
                           u"SELECT * FROM %1 WHERE %2"_s.arg(tabella, filtro()));
        if (rs.fine()) {
            qCWarning(lcPrint) << "missing print model" << m_m.programma << m_m.modello;
            vb::raise(ErrModelloMancante, u"CaricaModello"_s,
                      u"Modello di stampa \"%1\" della stampa \"%2\" non trovato in %3"_s.arg(
                          m_m.modello, m_m.programma, tabella));
        }
        const int passo = m_m.tipo == u'L' ? 240 : 1;
        m_m.descrizione = rs.testo(u"Descrizione"_s);
        m_m.formato = rs.testo(u"Formato"_s);
        if (m_m.formato.isEmpty())
            m_m.formato = m_m.tipo == u'L' ? u"A4"_s : QString();
        m_m.larghezzaPag = misura(rs, u"LarghezzaPag"_s, QString());
        m_m.altezzaPag = misura(rs, u"AltezzaPag"_s, QString());
        m_m.orientamento = primaLettera(rs.testo(u"Orientamento"_s).toUpper(), u'V');
        m_m.corpoDa = misura(rs, u"CorpoDa"_s, QString());
        m_m.corpoA = misura(rs, u"CorpoA"_s, QString());
        const int altNorm = misura(rs, u"AltRigaNorm"_s, QString());
        const int altAltri = misura(rs, u"AltRigaAltri"_s, QString());
        m_m.altRigaNorm = altNorm > 0 ? altNorm : passo;
        m_m.altRigaAltri = altAltri > 0 ? altAltri : passo;
        const QString font = rs.testo(u"FontBase"_s);
        if (!font.isEmpty())
            m_m.fontBase = font;
        else if (m_m.tipo == u'M')
            m_m.fontBase = u"Liberation Mono"_s;
        // The base font size is bounded as an item's is: beyond it a layout's sums overflow.
        const double sizeBase = rs.doppio(u"SizeBase"_s);
        if (sizeBase > 0 && sizeBase <= DimensioneMassima)
            m_m.sizeBase = sizeBase;
        else if (!(sizeBase <= 0))
            errore(QString(), u"dimensione del carattere di base %1 fuori dai limiti (da 0 a %2)"_s
                                  .arg(sizeBase)
                                  .arg(DimensioneMassima));
        if (m_m.orientamento != u'V' && m_m.orientamento != u'O')
            errore(QString(), u"orientamento \"%1\" non valido"_s.arg(m_m.orientamento));
    }

    void sezioni()
    {
        RecordsetAperto rs(m_rs, m_db, m_chiave,
                           u"SELECT * FROM StaModSez WHERE %1 ORDER BY Sezione, FormatoRiga"_s.arg(
                               filtroDettagli()));
        for (; !rs.fine(); rs.avanti()) {
            SezioneModello s;
            s.numero = rs.numero(u"Sezione"_s);
            s.formatoRiga = rs.testo(u"FormatoRiga"_s);
            s.nome = rs.testo(u"Nome"_s);
            s.cresce = rs.si(u"Cresce"_s);
            s.divisibile = rs.si(u"Divisibile"_s);
            const QString dove = luogo(s.numero, s.formatoRiga);
            bool valide = true;
            s.altezza = misura(rs, u"Altezza"_s, dove, &valide);
            s.posY = misura(rs, u"PosY"_s, dove, &valide);
            if (!valide)
                continue;
            if (!compila(rs.grezzo(u"Condizione"_s), dove, s.condizione))
                continue;
            if (s.altezza < 0) {
                errore(dove, u"altezza %1 non valida"_s.arg(s.altezza));
                continue;
            }
            m_m.sezioni.append(s);
        }
    }

    void campi()
    {
        RecordsetAperto rs(
            m_rs, m_db, m_chiave,
            u"SELECT * FROM StaModCampi WHERE %1 ORDER BY Sezione, FormatoRiga, Riga"_s.arg(
                filtroDettagli()));
        for (; !rs.fine(); rs.avanti()) {
            const int numero = rs.numero(u"Sezione"_s);
            const QString formatoRiga = rs.testo(u"FormatoRiga"_s);
            CampoModello c;
            c.riga = rs.numero(u"Riga"_s);
            const QString dove =
                luogo(numero, formatoRiga) + u", riga "_s + QString::number(c.riga);
            SezioneModello *s = sezioneEsatta(numero, formatoRiga);
            if (!s) {
                errore(dove, u"la sezione non esiste"_s);
                continue;
            }
            const QString genere = rs.testo(u"Genere"_s).toUpper();
            static const QString generi = u"CELRI"_s;
            if (genere.size() != 1 || !generi.contains(genere)) {
                errore(dove, u"genere \"%1\" sconosciuto"_s.arg(genere));
                continue;
            }
            c.genere = GenereElemento(generi.indexOf(genere));
            bool valide = true;
            c.x = misura(rs, u"X"_s, dove, &valide);
            c.y = misura(rs, u"Y"_s, dove, &valide);
            c.larghezza = misura(rs, u"Larghezza"_s, dove, &valide);
            c.altezza = misura(rs, u"Altezza"_s, dove, &valide);
            c.spessore = misura(rs, u"Spessore"_s, dove, &valide);
            c.dimensione = rs.doppio(u"Dimensione"_s);
            if (!(c.dimensione >= 0 && c.dimensione <= DimensioneMassima)) {
                errore(dove, u"dimensione del carattere %1 fuori dai limiti (da 0 a %2)"_s
                                 .arg(c.dimensione)
                                 .arg(DimensioneMassima));
                valide = false;
            }
            if (!valide)
                continue;
            c.testo = rs.grezzo(u"Testo"_s);
            c.formato = rs.testo(u"Formato"_s);
            c.font = rs.testo(u"Font"_s);
            c.stile = rs.testo(u"Stile"_s).toUpper();
            c.colore = rs.numero(u"Colore"_s);
            c.riempimento = rs.numero(u"Riempimento"_s);
            c.cresce = rs.si(u"Cresce"_s);
            c.sostCorpo = rs.si(u"SostCorpo"_s);
            c.esporta = rs.testo(u"Esporta"_s).compare(u"N"_s, Qt::CaseInsensitive) != 0;
            const QString allinea = rs.testo(u"Allinea"_s).toUpper();
            c.allinea = primaLettera(allinea, u'S');
            if (allinea.size() > 1 || !u"SDC"_s.contains(c.allinea)) {
                errore(dove, u"allineamento \"%1\" non valido"_s.arg(allinea));
                c.allinea = u'S';
            }
            if (!espressioneCampo(c, rs.grezzo(u"Espressione"_s), dove))
                continue;
            if (!compila(rs.grezzo(u"Condizione"_s), dove, c.condizione))
                continue;
            s->campi.append(c);
        }
    }

    void variabili()
    {
        RecordsetAperto rs(
            m_rs, m_db, m_chiave,
            u"SELECT * FROM StaModVar WHERE %1 ORDER BY Nome"_s.arg(filtroDettagli()));
        for (; !rs.fine(); rs.avanti()) {
            VariabileModello v;
            v.nome = rs.testo(u"Nome"_s);
            const QString dove = u"variabile "_s + v.nome;
            const QString calcolo = rs.testo(u"Calcolo"_s).toUpper();
            const QString azzera = rs.testo(u"Azzera"_s).toUpper();
            if (calcolo != u"V"_s && calcolo != u"S"_s) {
                errore(dove, u"calcolo \"%1\" non valido (V o S)"_s.arg(calcolo));
                continue;
            }
            if (azzera.size() != 1 || !u"DPN"_s.contains(azzera)) {
                errore(dove, u"azzeramento \"%1\" non valido (D, P o N)"_s.arg(azzera));
                continue;
            }
            v.somma = calcolo == u"S"_s;
            v.azzera = azzera[0];
            if (!elencoSezioni(rs.testo(u"Sezioni"_s), dove, v.sezioni))
                continue;
            if (!compila(rs.grezzo(u"Espressione"_s), dove, v.espressione))
                continue;
            if (!v.espressione) {
                errore(dove, u"espressione mancante"_s);
                continue;
            }
            m_m.variabili.append(v);
        }
    }

    // A field's expression: a plain name, or "=" followed by an expression.
    bool espressioneCampo(CampoModello &c, const QString &testo, const QString &dove)
    {
        const QString t = testo.trimmed();
        c.espressione = t;
        if (c.genere != GenereElemento::Campo)
            return true;
        if (t.startsWith(u'='))
            c.espressione = t.mid(1).trimmed();
        if (c.espressione.isEmpty()) {
            errore(dove, u"campo senza nome né espressione"_s);
            return false;
        }
        return !t.startsWith(u'=') || compila(testo, dove, c.calcolo);
    }

    // Compiles a text, with or without its leading "=", so that an error's position counts the
    // characters of the text as stored. An empty text gives no expression.
    bool compila(const QString &testo, const QString &dove,
                 std::shared_ptr<const Espressione> &compilata)
    {
        compilata.reset();
        if (testo.trimmed().isEmpty() || testo.trimmed() == u"="_s)
            return true;
        QString sorgente = testo;
        const qsizetype uguale = sorgente.indexOf(u'=');
        if (uguale >= 0 && sorgente.left(uguale).trimmed().isEmpty())
            sorgente[uguale] = u' ';
        EsitoValutazione esito;
        compilata = m_valutatore.Compila(sorgente, esito);
        if (!compilata)
            errore(dove, esito.descrizione);
        return compilata != nullptr;
    }

    bool elencoSezioni(const QString &testo, const QString &dove, QList<int> &sezioni)
    {
        static const QRegularExpression separatori(u"[,;\\s]+"_s);
        for (const QString &parte : testo.split(separatori, Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = parte.toInt(&ok);
            if (!ok) {
                errore(dove, u"sezione \"%1\" non valida"_s.arg(parte));
                return false;
            }
            sezioni.append(n);
        }
        return true;
    }

    SezioneModello *sezioneEsatta(int numero, const QString &formatoRiga)
    {
        for (SezioneModello &s : m_m.sezioni) {
            if (s.numero == numero && s.formatoRiga.compare(formatoRiga, Qt::CaseInsensitive) == 0)
                return &s;
        }
        return nullptr;
    }

    static QString luogo(int numero, const QString &formatoRiga)
    {
        QString t = u"sezione "_s + QString::number(numero);
        if (!formatoRiga.isEmpty())
            t += u" formato "_s + formatoRiga;
        return t;
    }

    /// A position or size of the model (twips, or characters and rows): beyond MisuraMassima
    /// either way it is the model's error, 0 in its place and false in valida, so that no sum
    /// of the layout can overflow.
    int misura(const RecordsetAperto &rs, const QString &campo, const QString &dove,
               bool *valida = nullptr)
    {
        const double v = rs.doppio(campo);
        if (v >= -MisuraMassima && v <= MisuraMassima)
            return rs.numero(campo);
        errore(dove, u"%1 %2 fuori dai limiti (da -%3 a %3)"_s.arg(campo, rs.testo(campo))
                         .arg(MisuraMassima));
        if (valida)
            *valida = false;
        return 0;
    }

    void errore(const QString &dove, const QString &descrizione)
    {
        QString riga = u"Modello "_s + m_m.modello;
        if (!dove.isEmpty())
            riga += u", "_s + dove;
        riga += u": "_s + descrizione;
        qCWarning(lcPrint) << "print model" << m_m.programma << riga;
        m_errori.Aggiungi(riga);
    }

    GestDatabase &m_db;
    QString m_chiave;
    const ValutaEspressione &m_valutatore;
    ErroriModello &m_errori;
    GestRecordset m_rs;
    ModelloStampa m_m;
};

} // namespace

ModelloStampa CaricaModello(GestDatabase &db, const QString &chiave, const QString &sezione,
                            const QString &dove, const QString &modello,
                            const ValutaEspressione &valutatore, ErroriModello &errori)
{
    return Caricatore(db, chiave, valutatore, errori).carica(sezione, dove, modello);
}
