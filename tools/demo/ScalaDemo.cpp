#include "ScalaDemo.h"

#include "ConnessioneDemo.h"
#include "runtime/VbError.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace {

const QString Sorgente = QStringLiteral("ScalaDemo");
constexpr int PrimoModello = 4;
constexpr int UltimoModello = 14;
/// The demo's summary invoices: of delivery notes 3 and 5, and of 4 and 6 with equal articles
/// summed (FatAccum).
constexpr int ModelloRiepilogo = 5;
constexpr int ModelloAccumulo = 6;
/// Every fifth copy is a summary invoice.
constexpr int OgniRiepilogo = 5;
/// The lire of a euro, as the demo's lire values were made.
constexpr double LireEuro = 1936.27;

/// A table copied with an invoice: the column of the invoice's number and, for the tables of
/// its lines, the line key.
struct TabellaFattura
{
    const char *nome;
    const char *numero;
    bool righe;
};

constexpr TabellaFattura Tabelle[] = {
    {"FatTest", "NumRif", false},       {"FatTestFE", "NumRif", false},
    {"FatSpese", "NumRif", false},      {"FatDett", "NumRif", true},
    {"FatLiv", "NumRif", true},         {"FatDetFE", "NumRif", true},
    {"FattRintraccia", "NumReg", true},
};

void esegui(QSqlQuery &q, const QString &cosa)
{
    if (!q.exec())
        vb::raise(3146, Sorgente, cosa + QStringLiteral(": ") + q.lastError().text());
}

QStringList colonne(const QSqlDatabase &db, const QString &tabella)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(tabella));
    esegui(q, tabella);
    QStringList nomi;
    while (q.next())
        nomi.append(q.value(0).toString());
    return nomi;
}

/// INSERT ... SELECT of one invoice's rows of a table under a new number; for the line tables
/// the line keys are moved by a step and only the model's first lines of one kind are taken: its
/// stock lines (:magazzino 1) or its other ones (0), or all of them (:tutte 1).
QString copia(const QSqlDatabase &db, const TabellaFattura &t)
{
    const QString nome = QString::fromLatin1(t.nome);
    const QString numero = QString::fromLatin1(t.numero);
    QStringList valori;
    const QStringList nomi = colonne(db, nome);
    for (const QString &c : nomi) {
        if (c.compare(numero, Qt::CaseInsensitive) == 0)
            valori.append(QStringLiteral(":nuovo"));
        else if (t.righe && c.compare(QStringLiteral("RigLiv"), Qt::CaseInsensitive) == 0)
            valori.append(QStringLiteral("RigLiv + :passo"));
        else if (t.righe && c.compare(QStringLiteral("RigDet"), Qt::CaseInsensitive) == 0)
            valori.append(QStringLiteral("RigDet + :passo"));
        else
            valori.append(c);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE Anno = 2026 AND %4 "
                                 "= :modello")
                      .arg(nome, nomi.join(u", "), valori.join(u", "), numero);
    if (t.righe)
        sql += QStringLiteral(
            " AND RigLiv IN (SELECT d.RigLiv FROM FatDett d LEFT JOIN Articoli a ON a.Articolo = "
            "d.Articolo WHERE d.Anno = 2026 AND d.NumRif = :modello AND (:tutte OR "
            "Coalesce(d.TipoRiga = 'A' AND a.ArtMag = 'S', 0) = :magazzino) ORDER BY d.RigDet, "
            "d.RigLiv LIMIT :quante)");
    return sql;
}

/// INSERT ... SELECT of a table's rows that dove selects, the columns named in sostituzioni
/// (lower case) replaced by their expressions, every other one copied as it is.
QString copiaRighe(const QSqlDatabase &db, const QString &tabella,
                   const QHash<QString, QString> &sostituzioni, const QString &dove)
{
    const QStringList nomi = colonne(db, tabella);
    QStringList valori;
    for (const QString &c : nomi)
        valori.append(sostituzioni.value(c.toLower(), c));
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
        .arg(tabella, nomi.join(u", "), valori.join(u", "), dove);
}

QSqlQuery prepara(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        vb::raise(3146, Sorgente, sql + QStringLiteral(": ") + q.lastError().text());
    return q;
}

void eseguiCon(QSqlQuery &q, const QString &cosa, const QList<std::pair<QString, QVariant>> &valori)
{
    for (const auto &[nome, valore] : valori)
        q.bindValue(nome, valore);
    esegui(q, cosa);
}

/// A stock line of a summary model: its key, quantity and unit price.
struct RigaMagazzino
{
    int rigLiv = 0;
    double qta = 0;
    double prezzo = 0;
};

/// A delivery note of a summary model: its NumRif, the NumMovim of its movement and its date.
struct BollaModello
{
    int numRif = 0;
    int movimento = 0;
    QDate data;
};

/// What a copy of a summary invoice takes from its model: the stock lines, the delivery notes
/// (with their movements) whose headers its own delivery notes copy, and the description line
/// whose columns its reference lines take.
struct ModelloRiepilogativo
{
    QList<RigaMagazzino> righe;
    QList<BollaModello> bolle;
    int rigaRiferimento = 0; ///< RigLiv of the model's first description line
};

ModelloRiepilogativo leggiModello(QSqlQuery &q, int modello)
{
    ModelloRiepilogativo m;
    q.prepare(QStringLiteral("SELECT d.RigLiv, d.Qta, d.ValUnitario FROM FatDett d JOIN Articoli a "
                             "ON a.Articolo = d.Articolo WHERE d.Anno = 2026 AND d.NumRif = ? AND "
                             "d.TipoRiga = 'A' AND a.ArtMag = 'S' ORDER BY d.RigDet, d.RigLiv"));
    q.addBindValue(modello);
    esegui(q, QStringLiteral("FatDett"));
    while (q.next())
        m.righe.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()});
    q.prepare(QStringLiteral(
        "SELECT DISTINCT t.NumRif, t.NumMovim, substr(t.DataDoc, 1, 10) FROM DdtTest t WHERE "
        "t.Anno = 2026 AND t.NumMovim > 0 AND t.NumRif IN (SELECT NumRifProv FROM FatDett WHERE "
        "Anno = 2026 AND NumRif = :m AND TipoProv = 'D' UNION SELECT DdtNumRif FROM FatAccum "
        "WHERE FatAnno = 2026 AND FatNumRif = :m) ORDER BY t.NumRif"));
    q.bindValue(QStringLiteral(":m"), modello);
    esegui(q, QStringLiteral("DdtTest"));
    while (q.next())
        m.bolle.append({q.value(0).toInt(), q.value(1).toInt(),
                        QDate::fromString(q.value(2).toString(), Qt::ISODate)});
    q.prepare(QStringLiteral("SELECT Coalesce(Min(RigLiv), 0) FROM FatDett WHERE Anno = 2026 AND "
                             "NumRif = ? AND TipoRiga = 'D'"));
    q.addBindValue(modello);
    esegui(q, QStringLiteral("FatDett"));
    q.next();
    m.rigaRiferimento = q.value(0).toInt();
    if (m.righe.isEmpty() || m.bolle.isEmpty() || m.rigaRiferimento == 0)
        vb::raise(3146, Sorgente,
                  QStringLiteral("Fattura riepilogativa %1 senza righe, bolle o riferimenti")
                      .arg(modello));
    return m;
}

/// Writes the copies of summary invoices: the lines, the delivery notes of each copy with their
/// lines, and their movements as posting leaves them (unloads valued at the article's average
/// cost of 2026); the progressives are brought up to them at the end (aggiornaProgressivi). As
/// the evasion of the delivery notes writes a summary invoice, a description line "Rif. DDT n.
/// <n> del <date>" comes before the lines of each note, or all of them at the top when equal
/// articles are summed.
class CopieRiepilogative
{
public:
    CopieRiepilogative(const QSqlDatabase &db, int righe)
        : m_righe(righe)
    {
        QSqlQuery q(db);
        m_modelli.insert(ModelloRiepilogo, leggiModello(q, ModelloRiepilogo));
        m_modelli.insert(ModelloAccumulo, leggiModello(q, ModelloAccumulo));
        q.prepare(QStringLiteral("SELECT Coalesce(Max(NumRif), 0) FROM DdtTest WHERE Anno = 2026"));
        esegui(q, QStringLiteral("DdtTest"));
        q.next();
        m_bolla = q.value(0).toInt() + 1;
        q.prepare(
            QStringLiteral("SELECT Coalesce(Max(NumReg), 0) FROM MovMagTes WHERE Anno = 2026"));
        esegui(q, QStringLiteral("MovMagTes"));
        q.next();
        m_movimento = q.value(0).toInt() + 1;
        primoMovimento = m_movimento;

        m_riferimento = prepara(
            db,
            copiaRighe(db, QStringLiteral("FatDett"),
                       {{QStringLiteral("numrif"), QStringLiteral(":nuovo")},
                        {QStringLiteral("rigliv"), QStringLiteral(":riga")},
                        {QStringLiteral("rigdet"), QStringLiteral(":riga")},
                        {QStringLiteral("descrizione"), QStringLiteral(":testo")},
                        {QStringLiteral("notasopra"), QStringLiteral(":testo")}},
                       QStringLiteral("Anno = 2026 AND NumRif = :modello AND RigLiv = :origine")));
        m_righeFattura = prepara(
            db,
            copiaRighe(db, QStringLiteral("FatDett"),
                       {{QStringLiteral("numrif"), QStringLiteral(":nuovo")},
                        {QStringLiteral("rigliv"), QStringLiteral(":riga")},
                        {QStringLiteral("rigdet"), QStringLiteral(":riga")},
                        {QStringLiteral("annorifprov"), QStringLiteral(":annoprov")},
                        {QStringLiteral("numrifprov"), QStringLiteral(":bollaprov")},
                        {QStringLiteral("rigarifprov"), QStringLiteral(":rigaprov")}},
                       QStringLiteral("Anno = 2026 AND NumRif = :modello AND RigLiv = :origine")));
        m_testataBolla =
            prepara(db, copiaRighe(db, QStringLiteral("DdtTest"),
                                   {{QStringLiteral("numrif"), QStringLiteral(":bolla")},
                                    {QStringLiteral("numdoc"), QStringLiteral(":bolla")},
                                    {QStringLiteral("annomovim"), QStringLiteral("2026")},
                                    {QStringLiteral("nummovim"), QStringLiteral(":movimento")}},
                                   QStringLiteral("Anno = 2026 AND NumRif = :origine")));
        m_testataMovimento = prepara(
            db, copiaRighe(db, QStringLiteral("MovMagTes"),
                           {{QStringLiteral("numreg"), QStringLiteral(":movimento")},
                            {QStringLiteral("numdoc"), QStringLiteral(":bolla")},
                            {QStringLiteral("note"), QStringLiteral("'DDT n. ' || :bolla")}},
                           QStringLiteral("Anno = 2026 AND NumReg = :origine")));
        m_rigaBolla = prepara(
            db, QStringLiteral("INSERT INTO DdtDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, "
                               "Articolo, Descrizione, Qta) SELECT 2026, :bolla, :riga, :riga, "
                               "'A', Articolo, Descrizione, :qta FROM FatDett WHERE Anno = 2026 "
                               "AND NumRif = :modello AND RigLiv = :origine"));
        m_rigaMovimento = prepara(
            db, QStringLiteral(
                    "INSERT INTO MovMagDett (Anno, NumReg, RigLiv, RigReg, RigDoc, Articolo, UM, "
                    "FatCon, Qta, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, ValScarico, "
                    "ValScaricoLire, ValUnitDocOrig, ValTotDocOrig, FlagStato, CopiaTaglia, "
                    "TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) SELECT 2026, :movimento, "
                    ":riga, :riga, :riga, d.Articolo, d.UM, d.FatCon, :qta, :qta, d.ValUnitario, "
                    ":valore, :lire, :valore, Coalesce(c.MedioPonderale, 0), "
                    "round(Coalesce(c.MedioPonderale, 0) * %1, 2), 0, 0, '0', 0, 'D', 2026, "
                    ":bolla, :riga FROM FatDett d LEFT JOIN ArticoliCosti c ON c.Anno = 2026 AND "
                    "c.Articolo = d.Articolo AND c.Livello1 = '~ç~' AND c.Livello2 = '~ç~' WHERE "
                    "d.Anno = 2026 AND d.NumRif = :modello AND d.RigLiv = :origine")
                    .arg(LireEuro, 0, 'f', 2));
        m_accumulo = prepara(db, QStringLiteral("INSERT INTO FatAccum (FatAnno, FatNumRif, "
                                                "FatRigDet, DdtAnno, DdtNumRif, DdtRigDet) VALUES "
                                                "(2026, :nuovo, :rigafattura, 2026, :bolla, "
                                                ":riga)"));
    }

    /// The lines of copy nuovo of a summary model, each from a delivery note of its own.
    void copia(int modello, int nuovo)
    {
        const ModelloRiepilogativo &m = m_modelli[modello];
        const bool accumula = modello == ModelloAccumulo;
        // Two delivery notes, as the models have; a single line needs one.
        const int quanteBolle = m_righe > 1 ? 2 : 1;
        int bolle[2] = {0, 0}, movimenti[2] = {0, 0};
        QDate date[2];
        for (int b = 0; b < quanteBolle; ++b) {
            bolle[b] = m_bolla++;
            movimenti[b] = m_movimento++;
            const BollaModello &origine = m.bolle.at(b % m.bolle.size());
            date[b] = origine.data;
            eseguiCon(m_testataBolla, QStringLiteral("DdtTest"),
                      {{QStringLiteral(":bolla"), bolle[b]},
                       {QStringLiteral(":movimento"), movimenti[b]},
                       {QStringLiteral(":origine"), origine.numRif}});
            eseguiCon(m_testataMovimento, QStringLiteral("MovMagTes"),
                      {{QStringLiteral(":bolla"), bolle[b]},
                       {QStringLiteral(":movimento"), movimenti[b]},
                       {QStringLiteral(":origine"), origine.movimento}});
        }
        // The invoice's own line keys: its reference lines come between the notes' lines.
        int rigaFattura = 0;
        const auto riferimento = [&](int b) {
            eseguiCon(m_riferimento, QStringLiteral("FatDett"),
                      {{QStringLiteral(":nuovo"), nuovo},
                       {QStringLiteral(":riga"), ++rigaFattura},
                       {QStringLiteral(":testo"),
                        QStringLiteral("Rif. DDT n. %1 del %2")
                            .arg(bolle[b])
                            .arg(date[b].toString(QStringLiteral("dd/MM/yyyy")))},
                       {QStringLiteral(":modello"), modello},
                       {QStringLiteral(":origine"), m.rigaRiferimento}});
        };
        if (accumula) {
            for (int b = 0; b < quanteBolle; ++b)
                riferimento(b);
        }
        const QVariant nullo(QMetaType::fromType<int>());
        for (int riga = 1; riga <= m_righe; ++riga) {
            const RigaMagazzino &r = m.righe.at((riga - 1) % m.righe.size());
            // Without summing, the first half of the lines comes from the first note; summed,
            // each line gathers the same line of both notes, its quantity split between them.
            const int b = riga <= (m_righe + 1) / 2 ? 0 : 1;
            if (!accumula && (riga == 1 || (b == 1 && riga == (m_righe + 1) / 2 + 1)))
                riferimento(b);
            ++rigaFattura;
            eseguiCon(m_righeFattura, QStringLiteral("FatDett"),
                      {{QStringLiteral(":nuovo"), nuovo},
                       {QStringLiteral(":riga"), rigaFattura},
                       {QStringLiteral(":annoprov"), accumula ? nullo : QVariant(2026)},
                       {QStringLiteral(":bollaprov"), accumula ? nullo : QVariant(bolle[b])},
                       {QStringLiteral(":rigaprov"), accumula ? nullo : QVariant(riga)},
                       {QStringLiteral(":modello"), modello},
                       {QStringLiteral(":origine"), r.rigLiv}});
            if (!accumula) {
                rigaBolla(modello, r, riga, bolle[b], movimenti[b], r.qta);
                continue;
            }
            const double seconda = quanteBolle > 1 ? std::floor(r.qta / 2) : 0;
            const double quantita[2] = {r.qta - seconda, seconda};
            for (int k = 0; k < quanteBolle; ++k) {
                if (quantita[k] <= 0)
                    continue;
                rigaBolla(modello, r, riga, bolle[k], movimenti[k], quantita[k]);
                eseguiCon(m_accumulo, QStringLiteral("FatAccum"),
                          {{QStringLiteral(":nuovo"), nuovo},
                           {QStringLiteral(":rigafattura"), rigaFattura},
                           {QStringLiteral(":riga"), riga},
                           {QStringLiteral(":bolla"), bolle[k]}});
            }
        }
    }

    int primoMovimento = 0;

private:
    void rigaBolla(int modello, const RigaMagazzino &r, int riga, int bolla, int movimento,
                   double qta)
    {
        eseguiCon(m_rigaBolla, QStringLiteral("DdtDett"),
                  {{QStringLiteral(":bolla"), bolla},
                   {QStringLiteral(":riga"), riga},
                   {QStringLiteral(":qta"), qta},
                   {QStringLiteral(":modello"), modello},
                   {QStringLiteral(":origine"), r.rigLiv}});
        const double valore = std::round(qta * r.prezzo * 100) / 100;
        eseguiCon(m_rigaMovimento, QStringLiteral("MovMagDett"),
                  {{QStringLiteral(":movimento"), movimento},
                   {QStringLiteral(":riga"), riga},
                   {QStringLiteral(":qta"), qta},
                   {QStringLiteral(":valore"), valore},
                   {QStringLiteral(":lire"), std::round(valore * LireEuro)},
                   {QStringLiteral(":bolla"), bolla},
                   {QStringLiteral(":modello"), modello},
                   {QStringLiteral(":origine"), r.rigLiv}});
    }

    int m_righe;
    int m_bolla = 0;
    int m_movimento = 0;
    QHash<int, ModelloRiepilogativo> m_modelli;
    QSqlQuery m_riferimento, m_righeFattura, m_testataBolla, m_testataMovimento, m_rigaBolla,
        m_rigaMovimento, m_accumulo;
};

/// Brings the progressives of 2026 (ArticoliProg of the source warehouse, the sold totals of
/// ArticoliCosti) up to the unload movements from primo on, as posting them moved them.
void aggiornaProgressivi(QSqlQuery &q, int primo)
{
    const QString movimenti =
        QStringLiteral(
            "SELECT d.Anno AS anno, t.MagazzinoProv AS magazzino, d.Articolo AS articolo, "
            "Sum(d.QtaAggMag) AS qta, Sum(d.ValEuro) AS euro, Sum(d.ValLire) AS lire, "
            "Sum(round(d.ValScarico * d.QtaAggMag, 2)) AS uc, "
            "Sum(round(d.ValScaricoLire * d.QtaAggMag, 2)) AS ucLire, Max(t.DataReg) AS data "
            "FROM MovMagDett d JOIN MovMagTes t ON t.Anno = d.Anno AND t.NumReg = d.NumReg "
            "WHERE d.Anno = 2026 AND d.NumReg >= %1 GROUP BY 1, 2, 3")
            .arg(primo);
    const QStringList istruzioni = {
        QStringLiteral(
            "INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, "
            "QtaIniziale, ValInizialeLire, ValIniziale, QtaCarico, ValCaricoLire, ValCarico, "
            "QtaScarico, ValScaricoLire, ValScarico, QtaOrdFor, QtaImpCli) SELECT m.anno, "
            "m.magazzino, m.articolo, '~ç~', '~ç~', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM (%1) m "
            "WHERE NOT EXISTS (SELECT 1 FROM ArticoliProg p WHERE p.Anno = m.anno AND "
            "p.Magazzino = m.magazzino AND p.Articolo = m.articolo AND p.Livello1 = '~ç~' AND "
            "p.Livello2 = '~ç~')")
            .arg(movimenti),
        QStringLiteral(
            "UPDATE ArticoliProg SET QtaScarico = Coalesce(QtaScarico, 0) + m.qta, "
            "ValScarico = Coalesce(ValScarico, 0) + m.euro, "
            "ValScaricoLire = Coalesce(ValScaricoLire, 0) + m.lire, "
            "ValScaUC = Coalesce(ValScaUC, 0) + m.uc, "
            "ValScaUCLire = Coalesce(ValScaUCLire, 0) + m.ucLire, "
            "DataUltScarico = Max(Coalesce(DataUltScarico, ''), m.data) FROM (%1) m "
            "WHERE ArticoliProg.Anno = m.anno AND ArticoliProg.Magazzino = m.magazzino AND "
            "ArticoliProg.Articolo = m.articolo AND ArticoliProg.Livello1 = '~ç~' AND "
            "ArticoliProg.Livello2 = '~ç~'")
            .arg(movimenti),
        QStringLiteral(
            "UPDATE ArticoliCosti SET QtaVenduto = Coalesce(QtaVenduto, 0) + m.qta, "
            "ValVenduto = Coalesce(ValVenduto, 0) + m.euro, "
            "ValVendutoLire = Coalesce(ValVendutoLire, 0) + m.lire FROM (SELECT anno, "
            "articolo, Sum(qta) AS qta, Sum(euro) AS euro, Sum(lire) AS lire FROM (%1) GROUP BY "
            "1, 2) m WHERE ArticoliCosti.Anno = m.anno AND ArticoliCosti.Articolo = m.articolo "
            "AND ArticoliCosti.Livello1 = '~ç~' AND ArticoliCosti.Livello2 = '~ç~'")
            .arg(movimenti)};
    for (const QString &sql : istruzioni) {
        q.prepare(sql);
        esegui(q, QStringLiteral("ArticoliProg"));
    }
}

} // namespace

void ScalaDemo::scala(const QString &cartella) const
{
    const ConnessioneDemo connessione(QDir(cartella).filePath(QStringLiteral("azienda.db")),
                                      Sorgente);
    QSqlDatabase db = connessione.database();
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA synchronous = OFF"));

    // The model's lines, its stock lines and the highest key, so the copies' keys follow the
    // model's order.
    QList<int> righeModello(UltimoModello + 1), magazzinoModello(UltimoModello + 1),
        passoModello(UltimoModello + 1);
    for (int m = PrimoModello; m <= UltimoModello; ++m) {
        q.prepare(QStringLiteral("SELECT Count(*), Max(Max(d.RigLiv), Max(d.RigDet)), "
                                 "Coalesce(Sum(d.TipoRiga = 'A' AND a.ArtMag = 'S'), 0) FROM "
                                 "FatDett d LEFT JOIN Articoli a ON a.Articolo = d.Articolo WHERE "
                                 "d.Anno = 2026 AND d.NumRif = ?"));
        q.addBindValue(m);
        esegui(q, QStringLiteral("FatDett"));
        q.next();
        righeModello[m] = std::max(1, q.value(0).toInt());
        passoModello[m] = q.value(1).toInt() + 1;
        magazzinoModello[m] = q.value(2).toInt();
    }
    q.prepare(QStringLiteral("SELECT Max(NumRif) FROM FatTest WHERE Anno = 2026"));
    esegui(q, QStringLiteral("FatTest"));
    q.next();
    const int primo = q.value(0).toInt() + 1;

    db.transaction();
    QList<QSqlQuery> copie;
    for (const TabellaFattura &t : Tabelle) {
        copie.append(QSqlQuery(db));
        copie.last().prepare(copia(db, t));
    }
    CopieRiepilogative riepilogative(db, righe);
    // The other kinds, drawn for the copies that are not summary invoices.
    QList<int> altriModelli;
    for (int m = PrimoModello; m <= UltimoModello; ++m) {
        if (m != ModelloRiepilogo && m != ModelloAccumulo)
            altriModelli.append(m);
    }
    std::mt19937 caso(seme);
    std::uniform_int_distribution<qsizetype> modelli(0, altriModelli.size() - 1);
    for (int i = 0; i < fatture; ++i) {
        const bool riepilogativa = i % OgniRiepilogo == 0;
        const int modello = !riepilogativa                 ? altriModelli.at(modelli(caso))
                            : (i / OgniRiepilogo) % 2 == 0 ? ModelloRiepilogo
                                                           : ModelloAccumulo;
        const int nuovo = primo + i;
        for (qsizetype t = 0; t < copie.size(); ++t) {
            QSqlQuery &c = copie[t];
            if (!Tabelle[t].righe) {
                c.bindValue(QStringLiteral(":nuovo"), nuovo);
                c.bindValue(QStringLiteral(":modello"), modello);
                esegui(c, QString::fromLatin1(Tabelle[t].nome));
                continue;
            }
            if (riepilogativa)
                continue;
            // The stock lines repeated or cut to the lines asked, then the other lines once; a
            // model without stock lines has all of its lines repeated.
            const bool tutte = magazzinoModello[modello] == 0;
            const int ripetute = tutte ? righeModello[modello] : magazzinoModello[modello];
            const auto passo = [&](int giro, int quante, int magazzino) {
                c.bindValue(QStringLiteral(":nuovo"), nuovo);
                c.bindValue(QStringLiteral(":modello"), modello);
                c.bindValue(QStringLiteral(":passo"), giro * passoModello[modello]);
                c.bindValue(QStringLiteral(":quante"), quante);
                c.bindValue(QStringLiteral(":tutte"), tutte ? 1 : 0);
                c.bindValue(QStringLiteral(":magazzino"), magazzino);
                esegui(c, QString::fromLatin1(Tabelle[t].nome));
            };
            int giro = 0;
            for (int fatte = 0; fatte < righe; fatte += ripetute, ++giro)
                passo(giro, righe - fatte, 1);
            if (!tutte)
                passo(giro, -1, 0);
        }
        if (riepilogativa)
            riepilogative.copia(modello, nuovo);
    }
    aggiornaProgressivi(q, riepilogative.primoMovimento);
    if (!db.commit())
        vb::raise(3146, Sorgente, db.lastError().text());
}
