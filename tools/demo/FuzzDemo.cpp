/*
 * Copies the demo company's invoices many times into the same database and damages most copies
 * with faults from a fixed list, to exercise posting with bad data. genera first reads the next
 * free invoice number, then, inside one transaction, inserts the master data the faults refer to.
 * It prepares one copy statement per invoice table and the statements of every fault, then, for
 * each new invoice, draws a model and up to two faults from a generator seeded with seme. It
 * copies the model's rows under the new number and runs the chosen faults' statements on it. After
 * the commit it switches the company settings in menu.ini.
 */
#include "FuzzDemo.h"

#include "ConnessioneDemo.h"
#include "runtime/VbError.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <random>

namespace {

// Passed as the source of every error raised here, so failures from this generator can be told
// apart.
const QString Sorgente = QStringLiteral("FuzzDemo");
// Demo invoice numbers a copy may take as its model, both ends included, so genera draws among 11
// models.
constexpr int PrimoModello = 4;
constexpr int UltimoModello = 14;
/// The summary invoice of the demo whose copies are moved onto the delivery notes without a
/// movement.
constexpr int ModelloRiepilogativa = 5;

/// The article line a fault changes: the invoice's first article line.
const QString Riga = QStringLiteral(
    " WHERE Anno = 2026 AND NumRif = :n AND RigLiv = (SELECT Min(RigLiv) FROM FatDett WHERE "
    "Anno = 2026 AND NumRif = :n AND TipoRiga = 'A')");
// Condition on the header of invoice :n; BollaSenzaMovimento appends its own condition to reach
// all lines taken from delivery notes.
const QString Testata = QStringLiteral(" WHERE Anno = 2026 AND NumRif = :n");

/// A fault: its name and the statements that give it to invoice :n (of number :d when it needs
/// one of its own).
struct Guasto
{
    // Shown by guasti() and prefixed to the error raised when one of the fault's statements fails.
    const char *nome;
    // Run in this order on each copy that gets the fault, after all tables of the copy are
    // written, so they can rely on rows inserted by earlier ones.
    QStringList istruzioni;
};

// With Riga appended, only the lowest-RigLiv article line (TipoRiga 'A') of invoice :n changes;
// with no article line the subquery yields NULL and no row matches.
QString suRiga(const char *assegnazioni)
{
    return QStringLiteral("UPDATE FatDett SET ") + QString::fromUtf8(assegnazioni) + Riga;
}

QString suTestata(const char *assegnazioni)
{
    return QStringLiteral("UPDATE FatTest SET ") + QString::fromUtf8(assegnazioni) + Testata;
}

// The code goes between quotes unescaped, so it must not contain a quote; every caller passes a
// literal.
QString articolo(const char *codice)
{
    return QStringLiteral("UPDATE FatDett SET Articolo = '%1'").arg(QLatin1StringView(codice))
           + Riga;
}

const QList<Guasto> &elencoGuasti()
{
    // Built once on first use; a fault's position here is its code in guasti(), the number genera
    // draws and the index into its prepared statements, so reordering changes which faults a seed
    // produces.
    static const QList<Guasto> elenco = {
        {"QtaZero", {suRiga("Qta = 0, ValTotale = 0, ValEuro = 0, ValLire = 0")}},
        {"QtaNegativa",
         {suRiga("Qta = -Qta, ValTotale = -ValTotale, ValEuro = -ValEuro, ValLire = -ValLire")}},
        {"QtaEnorme",
         {suRiga("Qta = 1e9, ValTotale = ValUnitario * 1e9, ValEuro = ValUnitario * "
                 "1e9, ValLire = ValUnitario * 1e9 * 1936.27")}},
        {"QtaDecimali", {suRiga("Qta = 1.123456789012345")}},
        {"PrezzoZero", {suRiga("ValUnitario = 0, ValTotale = 0, ValEuro = 0, ValLire = 0")}},
        {"PrezzoVuoto",
         {suRiga("ValUnitario = NULL, ValTotale = NULL, ValEuro = NULL, ValLire = NULL")}},
        {"PrezzoEnorme",
         {suRiga("ValUnitario = 1e12, ValTotale = Qta * 1e12, ValEuro = Qta * "
                 "1e12, ValLire = Qta * 1e12 * 1936.27")}},
        {"CambioZero", {suTestata("Cambio = 0")}},
        {"CambioVuoto", {suTestata("Cambio = NULL")}},
        {"CambioEnorme", {suTestata("Cambio = 1e12")}},
        {"ArticoloIgnoto", {articolo("FZ-IGNOTO")}},
        {"ArticoloInattivo", {articolo("FZ-INATTIVO")}},
        {"ArtMagNull", {articolo("FZ-MAGNULL")}},
        {"ArtMagMinuscolo", {articolo("FZ-MAGS")}},
        {"ArtMagN", {articolo("FZ-MAGN")}},
        {"CausaleIgnota", {suTestata("FattDocumento = 'FZIGN'")}},
        {"Livelli",
         {articolo("FZ-TAGLIE"),
          QStringLiteral(
              "INSERT INTO FatLiv (Anno, NumRif, RigLiv, Livello1, Livello2, UM, FatCon, Qta, "
              "ValUnitario, ValTotale, ValLire, ValEuro) SELECT Anno, NumRif, RigLiv, l.l1, l.l2, "
              "UM, FatCon, Qta * l.quota, ValUnitario, ValTotale * l.quota, ValLire * l.quota, "
              "ValEuro * l.quota FROM FatDett, (SELECT 'ABCDEFGHIJ' AS l1, 'KLMNOPQRST' AS l2, "
              "0.5 AS quota UNION ALL SELECT 'L''1\"', '~ç~', 0.25 UNION ALL SELECT '~ç~', "
              "'~ç~', 0.25) AS l")
              + Riga}},
        {"LottiDoppi",
         {articolo("SIL-300"),
          QStringLiteral("DELETE FROM FattRintraccia WHERE Anno = 2026 AND NumReg = :n"),
          QStringLiteral(
              "INSERT INTO FattRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, "
              "MastroCliFor, ContoCliFor, Lotto, NrProgLotto, DataReg, Qta, TipOpe) SELECT "
              "Anno, NumRif, RigLiv, Articolo, '12', '20', '0001', 'L2601A', l.prog, "
              "'2026-03-20T00:00:00.000', Qta * l.quota, 'S' FROM FatDett, (SELECT 1 AS prog, "
              "0.5 AS quota UNION ALL SELECT 2, 0.5) AS l")
              + Riga}},
        {"MatricoleDoppie",
         {articolo("FZ-MATR"),
          QStringLiteral("INSERT INTO FatMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) SELECT "
                         "Anno, NumRif, RigLiv, 'MTR-0001', 'S' FROM FatDett")
              + Riga,
          QStringLiteral("INSERT INTO FatMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) SELECT "
                         "Anno, NumRif, RigLiv, 'MTR-0001', 'S' FROM FatDett WHERE Anno = 2026 "
                         "AND NumRif = :n AND TipoRiga = 'A' AND RigLiv > (SELECT Min(RigLiv) "
                         "FROM FatDett WHERE Anno = 2026 AND NumRif = :n AND TipoRiga = 'A')")}},
        {"ValutaSenzaCambi", {suTestata("Moneta = 'SEK', Cambio = 0")}},
        {"BollaSenzaMovimento",
         {QStringLiteral("UPDATE FatDett SET NumRifProv = NumRifProv + 4") + Testata
          + QStringLiteral(" AND TipoProv = 'D'")}},
        {"DistintaCiclica", {suTestata("FattDocumento = 'FZDB'"), articolo("FZ-KIT")}},
        {"DistintaMancante", {suTestata("FattDocumento = 'FZDB'"), articolo("FZ-KIT2")}},
        {"DataAnniPassati",
         {suTestata("PreDoc = 'Z', NumDoc = :d, DataDoc = '2019-06-03T00:00:00.000'")}},
        {"DataAnnoPrima", {suTestata("DataDoc = '2025-11-14T00:00:00.000'")}},
        {"QtaAssurda", {suRiga("Qta = 1e15")}},
        {"QtaVuota", {suRiga("Qta = NULL")}},
    };
    // Returned by reference to the static list, which lives for the whole program.
    return elenco;
}

/// What the faults need: articles, currency, causals, document types, delivery notes and the
/// bills of materials.
const char *const Anagrafiche[] = {
    "INSERT INTO Monete (Moneta, Descrizione, NumDec, NumDecGest, Operatore, Cee, Simbolo, Iso) "
    "VALUES ('SEK', 'Corona svedese', 2, 4, '/', 'S', 'kr', 'SEK')",
    "INSERT INTO Articoli (Articolo, Descrizione, ArtMag, ArtUM, ArtUMVen, FatConVen, FatConAcq, "
    "ScortaMinima, Cauzione, DistBase, IvaAcquisti, IvaVendite, LivGruppo1, LivGruppo2, "
    "Inattivo) VALUES "
    "('FZ-INATTIVO', 'Articolo fuori produzione', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', 'N', '22', '22', "
    "NULL, NULL, 'S'), "
    "('FZ-MAGNULL', 'Articolo senza indicazione di magazzino', NULL, 'PZ', 'PZ', 1, 1, 0, 'N', "
    "'N', '22', '22', NULL, NULL, 'N'), "
    "('FZ-MAGS', 'Articolo di magazzino in minuscolo', 's', 'PZ', 'PZ', 1, 1, 0, 'N', 'N', '22', "
    "'22', NULL, NULL, 'N'), "
    "('FZ-MAGN', 'Articolo non di magazzino', 'N', 'PZ', 'PZ', 1, 1, 0, 'N', 'N', '22', '22', "
    "NULL, NULL, 'N'), "
    "('FZ-TAGLIE', 'Articolo a taglie e colori', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', 'N', '22', '22', "
    "'TG', 'CO', 'N'), "
    "('FZ-MATR', 'Articolo con matricola', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', 'N', '22', '22', NULL, "
    "NULL, 'N'), "
    "('FZ-KIT', 'Kit che contiene se stesso', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', '1', '22', '22', "
    "NULL, NULL, 'N'), "
    "('FZ-SUB', 'Sottoinsieme del kit', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', '1', '22', '22', NULL, "
    "NULL, 'N'), "
    "('FZ-KIT2', 'Kit di un componente mancante', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', '2', '22', '22', "
    "NULL, NULL, 'N')",
    "INSERT INTO ArtLegami (ArticoloPadre, ArticoloFiglio, UM, Qta, QualeImporto, Listino) VALUES "
    "('FZ-KIT', 'FZ-SUB', 'PZ', 2, NULL, NULL), ('FZ-SUB', 'FZ-KIT', 'PZ', 1, NULL, NULL), "
    "('FZ-SUB', 'VAL-SF12', 'PZ', 3, NULL, NULL), ('FZ-KIT2', 'FZ-MANCANTE', 'PZ', 1, NULL, NULL)",
    "INSERT INTO MagCausali (MagCausale, Descrizione, TipoMov, CarScar, QualeProgrQta, Prov, "
    "Dest, Segno, AggMedioCar, AggMedioPon, AggCostoUlt, ValorizzScarico, AcqVen, RipartSpese, "
    "MagCausaleDiBa, MagScaricoComp) VALUES "
    "('FZVEN', 'Vendita di kit', 'N', 'S', 0, 'M', 'C', '+', 'N', 'N', 'N', 'P', 'V', 'V', "
    "'FZPRD', NULL), "
    "('FZPRD', 'Carico di produzione', 'N', 'C', 0, NULL, 'M', '+', 'N', 'N', 'N', 'N', NULL, "
    "'V', 'FZSCO', NULL), "
    "('FZSCO', 'Scarico dei componenti', 'N', 'S', 0, 'M', NULL, '+', 'N', 'N', 'N', 'P', NULL, "
    "'V', NULL, NULL)",
    "INSERT INTO FattDocumenti (FattDocumento, Descrizione, Tipo, FattAccomp, Causale, "
    "CausaleSosp, MagCausale, AFornitore, FETipoDoc, Segno, RegimeMargine, RiepDoc) SELECT "
    "d.codice, d.descrizione, f.Tipo, f.FattAccomp, f.Causale, f.CausaleSosp, d.magCausale, "
    "f.AFornitore, f.FETipoDoc, f.Segno, f.RegimeMargine, f.RiepDoc FROM FattDocumenti AS f, "
    "(SELECT 'FZIGN' AS codice, 'Fattura di una causale inesistente' AS descrizione, "
    "'FZ-INESISTENTE' AS magCausale UNION ALL SELECT 'FZDB', 'Fattura di kit', 'FZVEN') AS d "
    "WHERE f.FattDocumento = 'FT'",
    // Delivery notes 7 and 9 as 3 and 5, 7 without movement, 9 naming a movement that is not
    // there.
    "INSERT INTO DdtTest (Anno, NumRif, FattDocumento, PreDoc, NumDoc, DataDoc, DataRif, "
    "GruppoCli, MastroCli, ContoCli, AnnoMovim, NumMovim) SELECT Anno, NumRif + 4, "
    "FattDocumento, PreDoc, NumDoc + 4, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, "
    "CASE NumRif WHEN 3 THEN NULL ELSE 2026 END, CASE NumRif WHEN 3 THEN NULL ELSE 999 END FROM "
    "DdtTest WHERE Anno = 2026 AND NumRif IN (3, 5)",
    "INSERT INTO DdtDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, Qta) "
    "SELECT Anno, NumRif + 4, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, Qta FROM DdtDett "
    "WHERE Anno = 2026 AND NumRif IN (3, 5)",
};

// Runs an already prepared and bound query; any failure becomes VbError 3146 with cosa and the
// driver's message.
void esegui(QSqlQuery &q, const QString &cosa)
{
    if (!q.exec())
        vb::raise(3146, Sorgente, cosa + QStringLiteral(": ") + q.lastError().text());
}

// For statements run once with no bindings; the message keeps only the first 80 characters of the
// SQL so long inserts do not flood it.
void eseguiTesto(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        vb::raise(3146, Sorgente, sql.left(80) + QStringLiteral(": ") + q.lastError().text());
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

/// INSERT ... SELECT of one invoice's rows of a table under a new number.
QString copia(const QSqlDatabase &db, const QString &tabella, const QString &anno,
              const QString &numero)
{
    // Each column is copied by name except the number column, matched case-insensitively, which
    // takes :nuovo. For FatAccum with FatAnno and FatNumRif this gives "... SELECT ..., :nuovo,
    // ... FROM FatAccum WHERE FatAnno = 2026 AND FatNumRif = :modello".
    QStringList valori;
    const QStringList nomi = colonne(db, tabella);
    for (const QString &c : nomi)
        valori.append(c.compare(numero, Qt::CaseInsensitive) == 0 ? QStringLiteral(":nuovo") : c);
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = 2026 AND %5 = :modello")
        .arg(tabella, nomi.join(u", "), valori.join(u", "), anno, numero);
}

/// The settings of the company: size levels, bills of materials and serial numbers in use.
void impostaMenu(const QString &cartella)
{
    // Raises 75 when menu.ini in cartella cannot be opened for reading.
    QFile file(QDir(cartella).filePath(QStringLiteral("menu.ini")));
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(75, Sorgente, file.fileName() + QStringLiteral(": ") + file.errorString());
    QByteArray testo = file.readAll();
    file.close();
    // Only the exact text with N changes; a file already set to S, or without the key, is left as
    // it is.
    testo.replace("Mag.GesTaglie=N", "Mag.GesTaglie=S");
    testo.replace("Ditta.InstDiBa=N", "Ditta.InstDiBa=S");
    // Keeps the appended keys on lines of their own.
    if (!testo.endsWith('\n'))
        testo += '\n';
    // Appended on every call, without checking whether the keys are already present.
    testo += "Personal.Fatture.\xC2\xA7MatrGest=S\nPersonal.FattureAcc.\xC2\xA7MatrGest=S\n";
    // The file is reopened truncated and rewritten whole; a failed open or a short write raises
    // 75.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(testo) != testo.size())
        vb::raise(75, Sorgente, file.fileName() + QStringLiteral(": ") + file.errorString());
}

} // namespace

// Names in list order, so a name's index is the fault's code; genera uses this to find
// BollaSenzaMovimento.
QStringList FuzzDemo::guasti()
{
    QStringList nomi;
    for (const Guasto &g : elencoGuasti())
        nomi.append(QString::fromLatin1(g.nome));
    return nomi;
}

void FuzzDemo::genera(const QString &cartella) const
{
    // Opens azienda.db in cartella; the connection lasts until genera returns.
    const ConnessioneDemo connessione(QDir(cartella).filePath(QStringLiteral("azienda.db")),
                                      Sorgente);
    QSqlDatabase db = connessione.database();
    QSqlQuery q(db);
    // Faster bulk writes; the result is not checked.
    q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    q.prepare(QStringLiteral("SELECT Max(NumRif) FROM FatTest WHERE Anno = 2026"));
    esegui(q, QStringLiteral("FatTest"));
    q.next();
    // Copies are numbered after the highest 2026 invoice; with none, Max is NULL, toInt gives 0
    // and numbering starts at 1.
    const int primo = q.value(0).toInt() + 1;

    // Everything from here to the commit is one transaction, so a raised error leaves the database
    // without a partial batch.
    db.transaction();
    // Master data goes in before any fault runs, so the FZ articles, causals and delivery notes 7
    // and 9 the faults point to exist.
    for (const char *sql : Anagrafiche)
        eseguiTesto(db, QString::fromUtf8(sql));

    // Prepared once and rebound per invoice. Every table uses Anno and NumRif except
    // FattRintraccia (NumReg).
    QList<QSqlQuery> copie;
    const std::pair<const char *, const char *> tabelle[] = {
        {"FatTest", "NumRif"}, {"FatTestFE", "NumRif"},      {"FatSpese", "NumRif"},
        {"FatDett", "NumRif"}, {"FatDetFE", "NumRif"},       {"FatLiv", "NumRif"},
        {"FatMatr", "NumRif"}, {"FattRintraccia", "NumReg"},
    };
    for (const auto &[tabella, numero] : tabelle) {
        copie.append(QSqlQuery(db));
        copie.last().prepare(copia(db, QString::fromLatin1(tabella), QStringLiteral("Anno"),
                                   QString::fromLatin1(numero)));
    }
    // FatAccum is added apart because its year and number columns are FatAnno and FatNumRif.
    copie.append(QSqlQuery(db));
    copie.last().prepare(copia(db, QStringLiteral("FatAccum"), QStringLiteral("FatAnno"),
                               QStringLiteral("FatNumRif")));

    // comandi[g] holds the prepared statements of fault g, parallel to elenco; a statement that
    // fails to prepare raises 3146 before any copy is written.
    const QList<Guasto> &elenco = elencoGuasti();
    QList<QList<QSqlQuery>> comandi;
    for (const Guasto &g : elenco) {
        comandi.append(QList<QSqlQuery>());
        for (const QString &sql : g.istruzioni) {
            comandi.last().append(QSqlQuery(db));
            if (!comandi.last().last().prepare(sql))
                vb::raise(3146, Sorgente,
                          QString::fromLatin1(g.nome) + QStringLiteral(": ")
                              + comandi.last().last().lastError().text());
        }
    }

    // If the name were missing, indexOf gives -1, which is never drawn, so the forced model would
    // never apply.
    const int bolle = guasti().indexOf(QStringLiteral("BollaSenzaMovimento"));
    // Same seme and fatture give the same draws, hence the same invoices and faults.
    std::mt19937 caso(seme);
    std::uniform_int_distribution<int> modelli(PrimoModello, UltimoModello);
    std::uniform_int_distribution<int> quale(0, int(elenco.size()) - 1);
    std::uniform_int_distribution<int> quanti(0, 3);
    for (int i = 0; i < fatture; ++i) {
        // A clean copy now and then, else one fault or two.
        const int numeroGuasti = std::min(quanti(caso), 2);
        QList<int> scelti;
        for (int k = 0; k < numeroGuasti; ++k) {
            const int g = quale(caso);
            // A repeated draw is dropped, so two draws may still leave a single fault.
            if (!scelti.contains(g))
                scelti.append(g);
        }
        // Moving delivery-note lines to notes 7 and 9 only works on summary invoice 5, which has
        // such lines. Here modelli is drawn only when that fault is absent, so the draw sequence
        // depends on earlier choices but stays fixed for a seed.
        const int modello = scelti.contains(bolle) ? ModelloRiepilogativa : modelli(caso);
        const int nuovo = primo + i;
        for (QSqlQuery &c : copie) {
            c.bindValue(QStringLiteral(":nuovo"), nuovo);
            c.bindValue(QStringLiteral(":modello"), modello);
            // Rewrites the model's rows in every table as invoice nuovo before any fault touches
            // them.
            esegui(c, QStringLiteral("copia"));
        }
        for (int g : std::as_const(scelti)) {
            for (QSqlQuery &c : comandi[g]) {
                const QString sql = c.lastQuery();
                // Only placeholders the statement contains are bound, checked on its text.
                if (sql.contains(QStringLiteral(":n")))
                    c.bindValue(QStringLiteral(":n"), nuovo);
                if (sql.contains(QStringLiteral(":d")))
                    c.bindValue(QStringLiteral(":d"), 90000 + i);
                esegui(c, QString::fromLatin1(elenco[g].nome));
            }
        }
    }
    if (!db.commit())
        vb::raise(3146, Sorgente, db.lastError().text());
    // Settings change only after the data are committed.
    impostaMenu(cartella);
}
