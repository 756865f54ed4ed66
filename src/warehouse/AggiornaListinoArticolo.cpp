/*
 * Writes an article's unit cost into a price-list row, optionally marked up, with VAT added and
 * carried across lira and euro. The public entry puts the marker in empty levels, opens a
 * savepoint and calls scriviListino, which finds or adds the ArtListini row current at the date.
 * When the order of mark-ups is not empty it reads the list's currency and VAT flag, the article's
 * mark-up and VAT rate, and the account's mark-up, each through its own snapshot closed before
 * returning. A new row has the list's periods chained only after it is written and closed.
 */
#include "warehouse/AggiornaListinoArticolo.h"

#include "common/iva.h"
#include "common/listini.h"
#include "common/progressivi.h"
#include "common/sconti.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Source named with error 13 raised by inizioNuovaRiga.
const QString Sorgente = u"AggiornaListinoArticolo"_s;

// Every code spliced into this file's SQL goes through here as a quoted text literal.
QString testoSql(const QString &testo)
{
    return UtilGenerali::istanza().ValoreSql(Variant(testo), TipoValore::Testo);
}

/// The list's currency, its management decimals and whether its prices include VAT.
struct DatiListino
{
    // Stays false when no list row joins a currency; scriviListino then writes the prices exactly
    // as passed.
    bool trovato = false;
    qint16 decimali = 0;
    QString moneta;
    QString ivato;
};

DatiListino leggiListino(GestRecordset &rs, const QString &psListino)
{
    const QString sql = u"SELECT Monete.NumDecGest, Monete.Moneta, Listini.Ivato"_s
                        + u" FROM Listini INNER JOIN Monete ON Listini.Moneta = Monete.Moneta"_s
                        + u" Where Listini.Listino = "_s + testoSql(psListino);
    const QString chiave = rs.Apri(GestDatabase::globale(), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    DatiListino dati;
    if (!rs.Vuoto(chiave)) {
        dati.trovato = true;
        // The decimals used by the mark-ups and the VAT for this list's prices.
        dati.decimali = rs.Valore(chiave, u"NumDecGest"_s, TipoValore::Intero).toInt();
        dati.moneta = rs.Valore(chiave, u"Moneta"_s).toText();
        dati.ivato = rs.Valore(chiave, u"Ivato"_s).toText();
    }
    rs.Chiudi(chiave);
    return dati;
}

/// The article's mark-up and the rate of its sales VAT; both 0 without a row.
void leggiArticolo(GestRecordset &rs, const QString &psArticolo, double &maggior, double &aliquota)
{
    const QString sql = u"SELECT Articoli.Maggior, TabIva.Aliquota"_s
                        + u" FROM Articoli INNER JOIN TabIva ON Articoli.IvaVendite = TabIva.Iva"_s
                        + u" Where Articolo = "_s + testoSql(psArticolo);
    const QString chiave = rs.Apri(GestDatabase::globale(), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    // With no article, or a sales VAT code missing from TabIva (inner join), both outputs keep the
    // caller's values, which scriviListino sets to 0.
    if (!rs.Vuoto(chiave)) {
        maggior = rs.Valore(chiave, u"Maggior"_s, TipoValore::Doppio).toDouble();
        aliquota = rs.Valore(chiave, u"Aliquota"_s, TipoValore::Doppio).toDouble();
    }
    rs.Chiudi(chiave);
}

/// The account's mark-up for list prices, else the company's; error 13 when the company's is
/// needed and is not a number.
double ricaricoConto(GestRecordset &rs, const QString &psGruppo, const QString &psMastro,
                     const QString &psConto)
{
    const QString sql = u"SELECT PianoConti.PercRicListClie From PianoConti"_s
                        + u" WHERE PianoConti.Gruppo = "_s + testoSql(psGruppo)
                        + u" AND PianoConti.Mastro = "_s + testoSql(psMastro)
                        + u" AND PianoConti.Conto = "_s + testoSql(psConto);
    const QString chiave = rs.Apri(GestDatabase::globale(), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    double perc = 0;
    if (!rs.Vuoto(chiave))
        perc = rs.Valore(chiave, u"PercRicListClie"_s, TipoValore::Doppio).toDouble();
    rs.Chiudi(chiave);
    // A stored 0 on the account counts as none, so an account cannot set a zero mark-up over a
    // nonzero company one.
    if (perc == 0)
        perc =
            UtilGenerali::istanza().TestoInDoppio(LeggiValoreMenu(u"Mag.PercRicListClie"_s), false);
    return perc;
}

/// The start of a new price row: the company's list date under "Mag.QualeDataLis" "D", else the
/// movement's date. A list date that is empty or not a date raises 13.
vb::Date inizioNuovaRiga(vb::Date ptData)
{
    // Any other value, empty included, keeps the movement's date.
    if (!uguale(LeggiValoreMenu(u"Mag.QualeDataLis"_s).toText(), u"D"))
        return ptData;
    bool valida = false;
    const vb::Date data =
        UtilGenerali::istanza().TestoInData(LeggiValoreMenu(u"Mag.DataListino"_s), true, &valida);
    // A value that parses but is the empty date raises too.
    if (!valida || vb::IsDataVuota(data))
        vb::raise(vb::ErrTipoNonCorrispondente, Sorgente);
    return data;
}

// Does the update with no savepoint or catching: a VbError raised here reaches
// AggiornaListinoArticolo.
void scriviListino(const QString &psArticolo, const QString &psLivello1, const QString &psLivello2,
                   const QString &psListino, vb::Date ptData, double pdValUnitEuro,
                   double pdValUnitLire, const QString &psSconto, const QString &psScoSomSost,
                   const QString &psOrdine, const QString &psGruppo, const QString &psMastro,
                   const QString &psConto)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &prg = Programma();
    GestRecordset rs;
    // Levels are compared with "=", so they must already carry the marker, which the entry point
    // ensures.
    const QString sql = u"Select top 1 ArtListini.* from ArtListini"_s + u" Where Articolo = "_s
                        + testoSql(psArticolo) + u" AND ArtListini.Listino = "_s
                        + testoSql(psListino) + u" AND Livello1 = "_s + testoSql(psLivello1)
                        + u" AND Livello2 = "_s + testoSql(psLivello2) + u" AND DataInizio <= "_s
                        + u.ValoreSql(Variant(ptData), TipoValore::Data)
                        + u" ORDER BY DataInizio Desc"_s;
    const QString riga = rs.Apri(GestDatabase::globale(), QString(), QString(), sql, false,
                                 GestRecordset::TipoDynaset);
    // Decides both the added row and the chaining of periods at the end; inizio is set only in
    // that case.
    const bool nuova = rs.Vuoto(riga);
    vb::Date inizio;
    if (!nuova) {
        rs.Modifica(riga);
    } else {
        // Computed before Aggiungi, so an error 13 from the list date leaves no row added.
        inizio = inizioNuovaRiga(ptData);
        rs.Aggiungi(riga);
        rs.ImpostaValore(riga, u"Articolo"_s, Variant(psArticolo));
        rs.ImpostaValore(riga, u"Livello1"_s, Variant(psLivello1));
        rs.ImpostaValore(riga, u"Livello2"_s, Variant(psLivello2));
        rs.ImpostaValore(riga, u"Listino"_s, Variant(psListino));
        rs.ImpostaValore(riga, u"DataInizio"_s, Variant(inizio));
    }

    double euro = pdValUnitEuro;
    double lire = pdValUnitLire;
    // An empty order skips the list read: both prices are written as passed, with no VAT added
    // even on a VAT-inclusive list.
    const DatiListino listino = psOrdine.isEmpty() ? DatiListino() : leggiListino(rs, psListino);
    if (listino.trovato) {
        const bool inLire = uguale(listino.moneta, prg.sCodLira);
        // Only the list's own currency is computed; the other is derived by conversion at the end.
        double prezzo = inLire ? pdValUnitLire : pdValUnitEuro;
        double maggior = 0;
        double aliquota = 0;
        // Read only when needed, for a VAT-inclusive list or an order containing "A", e.g. "FA".
        if (uguale(listino.ivato, u"S") || psOrdine.contains(u'A', Qt::CaseInsensitive))
            leggiArticolo(rs, psArticolo, maggior, aliquota);

        bool ricaricato = false;
        for (const QChar lettera : psOrdine) {
            // Each letter other than A queries PianoConti again; with order "AF", cost 10, Maggior
            // 20 and account 10 the price goes 10, then 12, then 13.2.
            const double perc = lettera.toUpper() == u'A'
                                    ? maggior
                                    : ricaricoConto(rs, psGruppo, psMastro, psConto);
            // A mark-up counts as applied only when nonzero at 8 decimals.
            if (ConfrontaValori(Variant(perc), Variant(0.0), -8) != 0)
                ricaricato = true;
            // A mark-up is a negative discount; the marked-up prices compound at 8 decimals.
            prezzo = ImportoScontato(Variant(prezzo), -perc, listino.decimali, false);
        }

        // Returns before Aggiorna, so the row opened or added is not saved and no periods are
        // chained.
        if (uguale(psOrdine, u"F") && !ricaricato)
            return;
        // VAT is added on the marked-up price, after all the mark-ups.
        if (uguale(listino.ivato, u"S"))
            prezzo = ImportoIvato(Variant(prezzo), Variant(aliquota), listino.decimali, u"A"_s);
        // For a lira list the computed price is the lira one and the euro price is converted at
        // DecimaliGestEuro; the reverse for any other currency.
        if (inLire) {
            lire = prezzo;
            euro = ConvertiDaLire(Variant(prezzo), true, true, prg.DecimaliGestEuro);
        } else {
            euro = prezzo;
            lire = ConvertiDaEuro(Variant(prezzo), true, true, prg.DecimaliGestLira);
        }
    }

    // Both currencies are written whether or not the list was found.
    rs.ImpostaValore(riga, u"Prezzo"_s, Variant(euro));
    rs.ImpostaValore(riga, u"PrezzoLire"_s, Variant(lire));
    rs.ImpostaValore(riga, u"Sconto"_s, Variant(psSconto));
    rs.ImpostaValore(riga, u"ScoSomSost"_s, Variant(psScoSomSost));
    rs.Aggiorna(riga);
    rs.Chiudi(riga);

    // Chained from the new row's start, formatted as day/month/year, once the row is saved and its
    // recordset closed.
    if (nuova) {
        QString articolo = psArticolo, livello1 = psLivello1, livello2 = psLivello2,
                listinoCodice = psListino;
        ChiudiPeriodiListino(articolo, livello1, livello2, listinoCodice,
                             vb::Format(inizio, u"dd/mm/yyyy"_s));
    }
}

} // namespace

void AggiornaListinoArticolo(const QString &psArticolo, const QString &psLivello1,
                             const QString &psLivello2, const QString &psListino, vb::Date ptData,
                             double pdValUnitEuro, double pdValUnitLire, const QString &psSconto,
                             const QString &psScoSomSost, const QString &psOrdine,
                             const QString &psGruppo, const QString &psMastro,
                             const QString &psConto)
{
    // A level the row does not tell apart is the marker, never an empty text.
    QString livello1 = psLivello1, livello2 = psLivello2;
    // Done before the savepoint, so scriviListino both queries and writes the marker.
    livello1 = MettiMarcaNullo(livello1);
    livello2 = MettiMarcaNullo(livello2);
    try {
        // A savepoint of the line's transaction: on a failure, what this update already wrote
        // goes with it and the line's transaction stays usable; the line goes on without the
        // price.
        Transazione punto;
        scriviListino(psArticolo, livello1, livello2, psListino, ptData, pdValUnitEuro,
                      pdValUnitLire, psSconto, psScoSomSost, psOrdine, psGruppo, psMastro, psConto);
        // Confirmed whenever scriviListino returns normally, the early return for order "F"
        // included.
        punto.conferma();
    } catch (const VbError &) {
        // Reached after punto has been destroyed unconfirmed, so the rollback precedes the
        // message; exceptions other than VbError pass through to the caller.
        MsgErrfrm(std::nullopt, std::nullopt, QString(), u"\r\nListino non aggiornato"_s);
    }
}
