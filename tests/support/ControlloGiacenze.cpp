/*
 * Recomputes, from the posted stock movement lines, what each stock progressives row
 * (ArticoliProg) should hold, and compares that with the stored rows field by field. Controllo
 * works in a fixed order. It first reads the reasons (MagCausali) and the articles, which posting
 * each line needs. It then posts the detail lines of articles without levels and all level lines
 * into expectations keyed by year, warehouse, article and levels. It compares the stored rows,
 * reports expected rows that are absent, and requires the scratch tables and LockGest to be empty.
 * Every fault, including a failed query, becomes one line of the returned list.
 */
#include "support/ControlloGiacenze.h"

#include "support/ConnessioniSqlite.h"

#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The stored text of an empty level, as posting writes it in a row without levels.
const QString LivelloAssente = u"~ç~"_s;

// The fields compared in every row. Names starting with Qta or ProgrQta are quantities and allow
// no rounding. Names ending in Lire are lire values with a half-unit allowance per line; the rest
// are euro values with a half-cent allowance per line.
const QStringList CampiProgressivi = {u"QtaIniziale"_s,   u"ValInizialeLire"_s, u"ValIniziale"_s,
                                      u"QtaCarico"_s,     u"ValCaricoLire"_s,   u"ValCarico"_s,
                                      u"QtaScarico"_s,    u"ValScaricoLire"_s,  u"ValScarico"_s,
                                      u"ValScaUCLire"_s,  u"ValScaUC"_s,        u"ProgrQta1"_s,
                                      u"ProgrQta2"_s,     u"ProgrQta3"_s,       u"ProgrQtaIniz1"_s,
                                      u"ProgrQtaIniz2"_s, u"ProgrQtaIniz3"_s};

bool campoDiQuantita(const QString &campo)
{
    return campo.startsWith(u"Qta"_s) || campo.startsWith(u"ProgrQta"_s);
}

bool campoInLire(const QString &campo)
{
    return campo.endsWith(u"Lire"_s);
}

// One reason's posting rules from MagCausali. CarScar "C" or "S" loads or unloads, and "N" touches
// no load/unload sum. A positive qualeProgr selects ProgrQta<n> and ProgrQtaIniz<n>. Prov and Dest
// "M" post to the source and destination warehouses.
struct CausaleGiacenze
{
    QString tipoMov;
    QString carScar;
    int qualeProgr = 0;
    bool provMagazzino = false;
    bool destMagazzino = false;
    bool segnoMeno = false;
    bool valorizzaScarico = false;
};

/// What the lines make of one progressives row: the sums, the fields set by an initial stock
/// line, and how many lines added to each value (the rounding allowed).
struct AttesoRiga
{
    // Expected value per field; a field no line touched reads as 0 in confronta.
    QHash<QString, double> valori;
    // Lines contributing to each field, which scales the rounding allowance in pari.
    QHash<QString, int> righe;
    // Marks the fields an initial-stock line set; the other Iniziale fields are accepted as
    // stored.
    QHash<QString, bool> impostati;

    void aggiungi(const QString &campo, double valore)
    {
        valori[campo] += valore;
        ++righe[campo];
    }
    // A later initial-stock line replaces an earlier one instead of adding to it, and the
    // allowance drops back to one line.
    void imposta(const QString &campo, double valore)
    {
        valori[campo] = valore;
        righe[campo] = 1;
        impostati[campo] = true;
    }
};

// One posted line joined with its movement header. origine labels it in messages as "table
// year/NumReg/RigLiv".
struct RigaPostata
{
    int anno = 0;
    QString articolo;
    QString livello1;
    QString livello2;
    QString causale;
    QString magazzinoProv;
    QString magazzinoDest;
    double qta = 0;
    double valEuro = 0;
    double valLire = 0;
    double scaricoEuro = 0;
    double scaricoLire = 0;
    QString origine;
};

// A NULL column reads as empty text here and as 0 in numero.
QString testo(const QSqlQuery &q, const char *campo)
{
    return q.value(QString::fromLatin1(campo)).toString();
}

double numero(const QSqlQuery &q, const char *campo)
{
    return q.value(QString::fromLatin1(campo)).toDouble();
}

// Lines and stored rows meet only through this key, so levels must be spelled identically on both
// sides. That is why an empty line level becomes LivelloAssente.
QString chiaveRiga(int anno, const QString &magazzino, const QString &articolo,
                   const QString &livello1, const QString &livello2)
{
    return QString::number(anno) + u'/' + magazzino + u'/' + articolo + u'/' + livello1 + u'/'
           + livello2;
}

QString livelloDiRiga(const QString &livello)
{
    return livello.isEmpty() ? LivelloAssente : livello;
}

bool uguali(const QString &a, const char *b)
{
    return a.compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

class Controllo
{
public:
    Controllo(QSqlDatabase &db, bool livelliGestiti)
        : m_db(db)
        , m_livelliGestiti(livelliGestiti)
    {}

    // The steps must run in this order: posta needs the reasons and the article sets, and
    // confronta needs every expectation. A failed step records its fault and the later steps still
    // run.
    QStringList esegui()
    {
        leggiCausali();
        leggiArticoli();
        leggiRighe();
        confronta();
        controllaTabelleVuote();
        return m_discrepanze;
    }

private:
    // A failed query becomes a discrepancy, so the check cannot pass when a table is unreadable;
    // the caller then skips its step.
    bool interroga(QSqlQuery &q, const QString &sql)
    {
        if (q.exec(sql))
            return true;
        m_discrepanze << u"query fallita: "_s + sql + u": "_s + q.lastError().text();
        return false;
    }

    // Reasons are keyed upper-case, and rigaDa upper-cases each line's reason, so the lookup
    // ignores case. ValorizzScarico NULL or "N" means no unload value; any other value posts it.
    void leggiCausali()
    {
        QSqlQuery q(m_db);
        if (!interroga(q, u"SELECT * FROM MagCausali"_s))
            return;
        while (q.next()) {
            CausaleGiacenze c;
            c.tipoMov = testo(q, "TipoMov");
            c.carScar = testo(q, "CarScar");
            c.qualeProgr = q.value(u"QualeProgrQta"_s).toInt();
            c.provMagazzino = uguali(testo(q, "Prov"), "M");
            c.destMagazzino = uguali(testo(q, "Dest"), "M");
            c.segnoMeno = testo(q, "Segno") == u"-"_s;
            const QVariant valorizz = q.value(u"ValorizzScarico"_s);
            c.valorizzaScarico = !valorizz.isNull() && !uguali(valorizz.toString(), "N");
            m_causali.insert(testo(q, "MagCausale").toUpper(), c);
        }
    }

    // posta skips any article whose ArtMag is not "S". Articles with a non-empty LivGruppo1 are
    // posted from their level lines only, so no quantity counts twice.
    void leggiArticoli()
    {
        QSqlQuery q(m_db);
        if (!interroga(q, u"SELECT Articolo, ArtMag, LivGruppo1 FROM Articoli"_s))
            return;
        while (q.next()) {
            const QString articolo = testo(q, "Articolo");
            if (uguali(testo(q, "ArtMag"), "S"))
                m_articoliInMagazzino.insert(articolo, true);
            if (!testo(q, "LivGruppo1").isEmpty())
                m_articoliALivelli.insert(articolo, true);
        }
    }

    void leggiRighe()
    {
        const QString testa =
            u"t.Anno, t.NumReg, t.MagCausale, t.MagazzinoProv, t.MagazzinoDest, "_s
            u"d.Articolo, d.RigLiv, "_s;
        const QString valori = u"r.QtaAggMag, r.ValEuro, r.ValLire, r.ValScarico, "_s
                               u"r.ValScaricoLire"_s;
        QSqlQuery q(m_db);
        // Detail lines get empty levels, which rigaDa maps to LivelloAssente; only articles
        // without levels are posted from this query.
        if (interroga(q, u"SELECT "_s + testa + u"'' AS Livello1, '' AS Livello2, "_s + valori
                             + u" FROM MovMagDett r JOIN MovMagDett d ON d.Anno = r.Anno AND "_s
                               u"d.NumReg = r.NumReg AND d.RigLiv = r.RigLiv JOIN MovMagTes t "_s
                               u"ON t.Anno = r.Anno AND t.NumReg = r.NumReg "_s
                               u"ORDER BY t.Anno, t.NumReg, r.RigLiv"_s)) {
            while (q.next()) {
                if (!m_articoliALivelli.contains(testo(q, "Articolo")))
                    posta(rigaDa(q, u"MovMagDett"_s));
            }
        }
        // Posting carries a movement's level lines before its detail lines: a posting stopped
        // between the two walks leaves a level line posted whose detail line (its article) is
        // still among the scratch lines.
        if (interroga(q, u"SELECT t.Anno, t.NumReg, t.MagCausale, t.MagazzinoProv, "_s
                         u"t.MagazzinoDest, COALESCE(d.Articolo, a.Articolo) AS Articolo, "_s
                         u"r.RigLiv, r.Livello1, r.Livello2, "_s
                             + valori
                             + u" FROM MovMagLiv r LEFT JOIN MovMagDett d ON d.Anno = r.Anno AND "_s
                               u"d.NumReg = r.NumReg AND d.RigLiv = r.RigLiv LEFT JOIN "_s
                               u"MovMagDettApp a ON a.Anno = r.Anno AND a.NumReg = r.NumReg AND "_s
                               u"a.RigLiv = r.RigLiv JOIN MovMagTes t ON t.Anno = r.Anno AND "_s
                               u"t.NumReg = r.NumReg WHERE d.Anno IS NOT NULL OR a.Anno IS NOT "_s
                               u"NULL ORDER BY t.Anno, t.NumReg, r.RigLiv, r.Livello1, "_s
                               u"r.Livello2"_s)) {
            // Level lines whose article is in neither MovMagDett nor MovMagDettApp are excluded by
            // the WHERE and never posted.
            while (q.next())
                posta(rigaDa(q, u"MovMagLiv"_s));
        }
    }

    // When the company does not manage levels, every line lands in the LivelloAssente row, so an
    // article's level lines sum into one row.
    RigaPostata rigaDa(const QSqlQuery &q, const QString &tabella) const
    {
        RigaPostata r;
        r.anno = q.value(u"Anno"_s).toInt();
        r.articolo = testo(q, "Articolo");
        r.livello1 = m_livelliGestiti ? livelloDiRiga(testo(q, "Livello1")) : LivelloAssente;
        r.livello2 = m_livelliGestiti ? livelloDiRiga(testo(q, "Livello2")) : LivelloAssente;
        r.causale = testo(q, "MagCausale").toUpper();
        r.magazzinoProv = testo(q, "MagazzinoProv");
        r.magazzinoDest = testo(q, "MagazzinoDest");
        r.qta = numero(q, "QtaAggMag");
        r.valEuro = numero(q, "ValEuro");
        r.valLire = numero(q, "ValLire");
        r.scaricoEuro = numero(q, "ValScarico");
        r.scaricoLire = numero(q, "ValScaricoLire");
        r.origine = tabella + u' ' + QString::number(r.anno) + u'/' + testo(q, "NumReg") + u'/'
                    + testo(q, "RigLiv");
        return r;
    }

    // A reason with both Prov and Dest "M" posts twice: the source warehouse as given, the
    // destination with load and unload swapped. For example, a transfer with CarScar "S" unloads
    // the source and loads the destination. TipoMov "O" and "D" post nothing.
    void posta(const RigaPostata &r)
    {
        if (!m_articoliInMagazzino.contains(r.articolo))
            return;
        const auto causale = m_causali.constFind(r.causale);
        if (causale == m_causali.cend()) {
            m_discrepanze << r.origine + u": causale "_s + r.causale + u" sconosciuta"_s;
            return;
        }
        const CausaleGiacenze &c = *causale;
        if (uguali(c.tipoMov, "O") || uguali(c.tipoMov, "D"))
            return;
        if (c.provMagazzino)
            postaInMagazzino(r, c, r.magazzinoProv, false);
        if (c.destMagazzino)
            postaInMagazzino(r, c, r.magazzinoDest, c.provMagazzino);
    }

    void postaInMagazzino(const RigaPostata &r, const CausaleGiacenze &c, const QString &magazzino,
                          bool scambia)
    {
        QString carScar = c.carScar.toUpper();
        if (scambia && (carScar == u"C"_s || carScar == u"S"_s))
            carScar = carScar == u"C"_s ? u"S"_s : u"C"_s;
        const QString chiave = chiaveRiga(r.anno, magazzino, r.articolo, r.livello1, r.livello2);
        // operator[] creates the expectation even when the line adds nothing, for example CarScar
        // "N" with qualeProgr 0. confronta reports such a row missing only if some field is
        // nonzero.
        AttesoRiga &atteso = m_attesi[chiave];
        m_origini[chiave] << r.origine;
        const bool iniziale = uguali(c.tipoMov, "V");

        if (carScar != u"N"_s) {
            int v = 0;
            if (iniziale) {
                // An initial-stock line with a progressive sets ProgrQtaIniz<n> below instead of
                // the initial fields.
                if (c.qualeProgr == 0) {
                    atteso.imposta(u"QtaIniziale"_s, r.qta);
                    atteso.imposta(u"ValInizialeLire"_s, r.valLire);
                    atteso.imposta(u"ValIniziale"_s, r.valEuro);
                }
            } else if (carScar == u"C"_s || carScar == u"S"_s) {
                const bool carico = carScar == u"C"_s;
                const int m = c.segnoMeno ? -1 : 1;
                const QString tipo = carico ? u"Carico"_s : u"Scarico"_s;
                atteso.aggiungi(u"Qta"_s + tipo, m * r.qta);
                atteso.aggiungi(u"Val"_s + tipo + u"Lire"_s, m * r.valLire);
                atteso.aggiungi(u"Val"_s + tipo, m * r.valEuro);
                v = carico ? -m : m;
            } else {
                v = 1;
            }
            if (v != 0 && c.valorizzaScarico) {
                atteso.aggiungi(u"ValScaUCLire"_s, v * r.scaricoLire * r.qta);
                atteso.aggiungi(u"ValScaUC"_s, v * r.scaricoEuro * r.qta);
            }
        }

        if (c.qualeProgr > 0) {
            const QString n = QString::number(c.qualeProgr);
            if (iniziale) {
                atteso.imposta(u"ProgrQtaIniz"_s + n, r.qta);
            } else {
                // The quantity is negated for a load with Segno "-", an unload without it, and,
                // for other CarScar values, a source-warehouse reason without "-" or a non-source
                // reason with it. Example: an unload of 4 without "-" subtracts 4.
                bool inverso = false;
                if (carScar == u"C"_s)
                    inverso = c.segnoMeno;
                else if (carScar == u"S"_s)
                    inverso = !c.segnoMeno;
                else if (c.provMagazzino)
                    inverso = !c.segnoMeno;
                else
                    inverso = c.segnoMeno;
                atteso.aggiungi(u"ProgrQta"_s + n, inverso ? -r.qta : r.qta);
            }
        }
    }

    void confronta()
    {
        QSqlQuery q(m_db);
        if (!interroga(q, u"SELECT * FROM ArticoliProg ORDER BY Anno, Magazzino, Articolo, "_s
                          u"Livello1, Livello2"_s))
            return;
        QHash<QString, bool> trovate;
        while (q.next()) {
            const QString chiave =
                chiaveRiga(q.value(u"Anno"_s).toInt(), testo(q, "Magazzino"), testo(q, "Articolo"),
                           testo(q, "Livello1"), testo(q, "Livello2"));
            trovate.insert(chiave, true);
            // A stored row that no line reaches gets an empty expectation: 0 in every field except
            // the unset Iniziale ones.
            const AttesoRiga atteso = m_attesi.value(chiave);
            for (const QString &campo : CampiProgressivi) {
                const double trovato = q.value(campo).toDouble();
                double previsto = atteso.valori.value(campo);
                // A row's initial stock is its starting value unless an initial stock line set it.
                if (campo.contains(u"Iniziale"_s) && !atteso.impostati.value(campo))
                    previsto = trovato;
                if (!pari(campo, previsto, trovato, atteso.righe.value(campo)))
                    m_discrepanze << u"ArticoliProg "_s + chiave + u' ' + campo + u": atteso "_s
                                         + QString::number(previsto, 'f', 6) + u", trovato "_s
                                         + QString::number(trovato, 'f', 6) + u" (righe: "_s
                                         + m_origini.value(chiave).join(u", "_s) + u')';
            }
        }
        // An expected row absent from ArticoliProg is reported once, at its first nonzero field;
        // an all-zero expectation is no fault.
        for (auto it = m_attesi.cbegin(); it != m_attesi.cend(); ++it) {
            if (trovate.contains(it.key()))
                continue;
            for (const QString &campo : CampiProgressivi) {
                const double previsto = it->valori.value(campo);
                if (previsto != 0) {
                    m_discrepanze << u"ArticoliProg "_s + it.key() + u" mancante: "_s + campo
                                         + u" atteso "_s + QString::number(previsto, 'f', 6)
                                         + u" (righe: "_s + m_origini.value(it.key()).join(u", "_s)
                                         + u')';
                    break;
                }
            }
        }
    }

    // Example: a euro field summed from 3 lines may differ by 0.015 plus the relative precision,
    // which is at least 1e-9. A quantity may differ only by that precision.
    static bool pari(const QString &campo, double previsto, double trovato, int righe)
    {
        const double scarto = std::fabs(previsto - trovato);
        const double precisione = 1e-9 * std::max({1.0, std::fabs(previsto), std::fabs(trovato)});
        if (campoDiQuantita(campo))
            return scarto <= precisione;
        const double mezzaUnita = campoInLire(campo) ? 0.5 : 0.005;
        return scarto <= mezzaUnita * righe + precisione;
    }

    // Any row left here is reported with its count. A failed count is already recorded by
    // interroga, so it is skipped.
    void controllaTabelleVuote()
    {
        for (const QString &tabella : {u"MovMagDettApp"_s, u"MovMagLivApp"_s, u"MovMagMatrApp"_s,
                                       u"MovMagRintracciaApp"_s, u"LockGest"_s}) {
            QSqlQuery q(m_db);
            if (!interroga(q, u"SELECT COUNT(*) FROM "_s + tabella) || !q.next())
                continue;
            const qint64 righe = q.value(0).toLongLong();
            if (righe != 0)
                m_discrepanze << tabella + u": "_s + QString::number(righe) + u" righe rimaste"_s;
        }
    }

    // A reference, so the database must outlive Controllo; ControlloGiacenze uses it only inside
    // the inSolaLettura callback.
    QSqlDatabase &m_db;
    bool m_livelliGestiti;
    QHash<QString, CausaleGiacenze> m_causali;
    QHash<QString, bool> m_articoliInMagazzino;
    QHash<QString, bool> m_articoliALivelli;
    // Ordered, so the absent rows are reported in key order.
    QMap<QString, AttesoRiga> m_attesi;
    QHash<QString, QStringList> m_origini;
    QStringList m_discrepanze;
};

} // namespace

namespace sc_test {

// The check runs inside the callback passed to inSolaLettura. A non-empty returned text is
// appended as an unopened database, after any discrepancies already found.
QStringList ControlloGiacenze(const QString &fileAzienda, bool livelliGestiti)
{
    QStringList discrepanze;
    const QString errore = inSolaLettura(fileAzienda, [&](QSqlDatabase &db) {
        discrepanze = Controllo(db, livelliGestiti).esegui();
    });
    if (!errore.isEmpty())
        discrepanze << u"database non aperto: "_s + errore;
    return discrepanze;
}

} // namespace sc_test
