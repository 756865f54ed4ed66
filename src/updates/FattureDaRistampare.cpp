/*
 * Keeps, in the company's DocDaElab work list, one row per invoice and kind of reprint still owed,
 * reads those rows back as notices, and deletes them once the invoice is reprinted. Rows are told
 * apart by the fixed user value and a program name chosen by the kind, plus the year and NumReg.
 * Each function does nothing on a database without the table.
 */
#include "updates/FattureDaRistampare.h"

#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/documentiHubGuasti.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/logging.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString lit(const Variant &v, int tipo)
{
    return UtilGenerali::istanza().ValoreSql(v, tipo);
}

QString programma(DaRistampare genere)
{
    // Stampa maps to one program name; any other kind, Documento included, maps to the other.
    return genere == DaRistampare::Stampa ? u"§RistampaStampa"_s : u"§RistampaFE"_s;
}

QString doveElenco(DaRistampare genere)
{
    return u" WHERE Utente = "_s + lit(Variant(QString()), TipoValore::Testo)
           + u" AND Programma = "_s + lit(Variant(programma(genere)), TipoValore::Testo);
}

// NumReg holds the invoice's reference number, so one invoice of one kind matches exactly the rows
// kept for it.
QString doveFattura(DaRistampare genere, qint16 anno, qint32 numRif)
{
    return doveElenco(genere) + u" AND Anno = "_s + lit(Variant(anno), TipoValore::Intero)
           + u" AND NumReg = "_s + lit(Variant(numRif), TipoValore::Lungo);
}

} // namespace

void RicordaDaRistampare(GestDatabase &db, const QString &chiave, DaRistampare genere, qint16 anno,
                         qint32 numRif)
{
    if (!db.EsisteTabella(chiave, u"DocDaElab"_s))
        return;
    // Deleting before inserting keeps a single row per invoice and kind, even when the same
    // invoice is recorded twice.
    db.Esegui(chiave, u"DELETE FROM DocDaElab"_s + doveFattura(genere, anno, numRif));
    db.Esegui(chiave, u"INSERT INTO DocDaElab (Utente, Programma, Anno, NumReg) VALUES ("_s
                          + lit(Variant(QString()), TipoValore::Testo) + u", "_s
                          + lit(Variant(programma(genere)), TipoValore::Testo) + u", "_s
                          + lit(Variant(anno), TipoValore::Intero) + u", "_s
                          + lit(Variant(numRif), TipoValore::Lungo) + u")"_s);
}

QStringList AvvisiDaRistampare(GestDatabase &db, const QString &chiave)
{
    if (!db.EsisteTabella(chiave, u"DocDaElab"_s))
        return {};
    QStringList avvisi;
    // Print notices come first, then document notices, each group ordered by year and number.
    for (const DaRistampare genere : {DaRistampare::Stampa, DaRistampare::Documento}) {
        GestRecordset rs;
        const QString k = rs.Apri(db, chiave, QString(),
                                  u"SELECT Anno, NumReg FROM DocDaElab"_s + doveElenco(genere)
                                      + u" ORDER BY Anno, NumReg"_s,
                                  false, GestRecordset::TipoSnapshot);
        for (; !rs.FineRecord(k); rs.Successivo(k)) {
            const QString fattura = u"Fattura n.rif "_s + rs.Valore(k, u"NumReg"_s).toText()
                                    + u" anno "_s + rs.Valore(k, u"Anno"_s).toText();
            avvisi << fattura
                          + (genere == DaRistampare::Stampa
                                 ? u": completata dopo un'elaborazione interrotta, la stampa "
                                   "potrebbe mancare: ristampare la fattura (Ristampa)"_s
                                 : u": completata dopo un'elaborazione interrotta senza il "
                                   "documento: "_s
                                       + ristampaDocumentoFE(true)
                                       + u" per scriverlo e inviarlo all'hub"_s);
        }
        // Each kind reads through its own recordset, which is closed before the next pass.
        rs.Chiudi(k);
    }
    return avvisi;
}

void TogliDaRistampare(GestDatabase &db, const QString &chiave, DaRistampare genere,
                       const QList<std::pair<qint16, qint32>> &fatture)
{
    // An empty list returns before the table is even checked.
    if (fatture.isEmpty())
        return;
    // One try covers the whole loop: a failing DELETE leaves that invoice and every later one on
    // the list, where their notices show again.
    try {
        if (!db.EsisteTabella(chiave, u"DocDaElab"_s))
            return;
        for (const auto &[anno, numRif] : fatture)
            db.Esegui(chiave, u"DELETE FROM DocDaElab"_s + doveFattura(genere, anno, numRif));
    } catch (const VbError &e) {
        qCWarning(lcUpdates).noquote()
            << "fatture ristampate non tolte dall'elenco da ristampare:" << e.description();
    }
}
