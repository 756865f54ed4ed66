/*
 * Finds an article's cost or list price and returns it as text in the currency and decimals asked,
 * empty when none is found. Cost modes U, M and S read the year's cost row. For U, when supplier
 * articles are managed and either side is a supplier, that supplier's last cost is tried first.
 * Other modes read a list price: a promotion active on the date, else the latest list price, then
 * its discounts. Valutazione carries the level filter, currency and decimals, plus one recordset
 * that all its queries open on. Errors are shown and give an empty text.
 */
#include "warehouse/CostoPrezzoArticolo.h"

#include "common/codiciConto.h"
#include "common/progressivi.h"
#include "common/sconti.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString testoSql(const QString &testo)
{
    return UtilGenerali::istanza().ValoreSql(Variant(testo), TipoValore::Testo);
}

/// A stored code equal to a text; an empty (Null) field never is.
bool campoUguale(const Variant &campo, const QString &testo)
{
    return !campo.isNull() && uguale(campo.toText(), testo);
}

/// The queries' level condition: the rows without levels unless levels are given.
QString condizioneLivelli(std::optional<qint16> piLivelli, const std::optional<Variant> &pvLivello1,
                          const std::optional<Variant> &pvLivello2)
{
    // Any one of the three given switches to CondLivelliTaglie, with 0 levels when only values are
    // passed. None given selects the rows whose two level fields hold the null marker.
    if (piLivelli || pvLivello1 || pvLivello2)
        return CondLivelliTaglie(piLivelli.value_or(0), pvLivello1, pvLivello2);
    const QString marca = testoSql(MarcaNullo());
    return u" AND Livello1 = "_s + marca + u" AND Livello2 = "_s + marca;
}

/// One valuation: its keyed recordsets, the currency wanted and the decimals of the text.
class Valutazione
{
public:
    // Every query of one valuation opens on the same m_rs; each apri returns its own key.
    Valutazione(qint16 decimali, const QString &moneta, QString livelli)
        : m_decimali(decimali)
        , m_moneta(moneta)
        , m_livelli(std::move(livelli))
    {}

    bool inLire() const { return uguale(m_moneta, Programma().sCodLira); }
    bool inEuro() const { return uguale(m_moneta, Programma().sCodEuro); }

    /// The value as text to the decimals asked. Without grouping: the text is read back as a
    /// number, and "140.000" (no decimals) would read as 140; nor does a zero become "".
    QString formato(const Variant &valore) const
    {
        return UtilGenerali::istanza().CreaFormato(valore, m_decimali, QString(), false, u"0"_s,
                                                   false, QString(), u"^"_s);
    }

    QString apri(const QString &sql)
    {
        return m_rs.Apri(GestDatabase::globale(), QString(), QString(), sql, false,
                         GestRecordset::TipoSnapshot);
    }

    /// The supplier's own last cost; false when the supplier has no row for the unit asked.
    bool costoFornitore(const QString &psConto, const QString &psArticolo, const QString &psUM,
                        QString &risultato);
    QString costo(const QString &psModo, qint16 piAnno, const QString &psArticolo, double pdFatCon);
    QString prezzo(const QString &psArticolo, const QString &psListino, const Variant &pvData,
                   const QString &psSconto, bool pbApplicaSconti);

private:
    qint16 m_decimali;
    QString m_moneta;
    QString m_livelli;
    GestRecordset m_rs;
};

bool Valutazione::costoFornitore(const QString &psConto, const QString &psArticolo,
                                 const QString &psUM, QString &risultato)
{
    QString gruppo, mastro, conto;
    // The supplier's account is split into group, mastro and conto, the three columns the
    // ArticoliFor row is matched on.
    ScomponiConto(psConto, gruppo, mastro, conto);
    const QString chiave =
        apri(u"Select * from ArticoliFor"_s + u" Where Articolo = "_s + testoSql(psArticolo)
             + m_livelli + u" AND GruppoFor = "_s + testoSql(gruppo) + u" AND MastroFor = "_s
             + testoSql(mastro) + u" AND ContoFor = "_s + testoSql(conto));
    // A row whose last unit differs from psUM counts as no row, so the caller falls back to the
    // cost table.
    if (m_rs.Vuoto(chiave) || !campoUguale(m_rs.ValoreGrezzo(chiave, u"UltUM"_s), psUM))
        return false;

    // The cost is that of the unit asked for: no conversion factor.
    const Variant moneta = m_rs.ValoreGrezzo(chiave, u"Moneta"_s);
    const Variant costo = m_rs.Valore(chiave, u"CostoUltimo"_s, TipoValore::Doppio);
    // A cost in the asked currency is formatted as it is, and lire and euro convert into each
    // other. Any other pairing returns true with an empty text, which the caller returns without
    // trying the cost table.
    if (campoUguale(moneta, m_moneta))
        risultato = formato(costo);
    else if (inLire() && campoUguale(moneta, Programma().sCodEuro))
        risultato = formato(Variant(ConvertiDaEuro(costo, false, true)));
    else if (inEuro() && campoUguale(moneta, Programma().sCodLira))
        risultato = formato(Variant(ConvertiDaLire(costo, false, true)));
    else
        risultato.clear();
    return true;
}

QString Valutazione::costo(const QString &psModo, qint16 piAnno, const QString &psArticolo,
                           double pdFatCon)
{
    // Only lira and euro are served here; any other currency gets an empty text.
    if (!inLire() && !inEuro())
        return QString();
    const QString chiave =
        apri(u"Select * from ArticoliCosti"_s + u" Where anno = "_s
             + UtilGenerali::istanza().ValoreSql(Variant(piAnno), TipoValore::Intero)
             + u" AND Articolo = "_s + testoSql(psArticolo) + m_livelli);
    if (m_rs.Vuoto(chiave))
        return QString();
    // The mode picks the column and lira adds its suffix: mode M in lire reads MedioPonderaleLire,
    // mode S in euro reads Standard.
    QString campo = uguale(psModo, u"M")   ? u"MedioPonderale"_s
                    : uguale(psModo, u"U") ? u"CostoUltimo"_s
                                           : u"Standard"_s;
    if (inLire())
        campo += u"Lire"_s;
    // The stored cost is scaled by pdFatCon: for example, 2.5 with a factor of 12 gives 30.
    return formato(Variant(m_rs.Valore(chiave, campo, TipoValore::Doppio).toDouble() * pdFatCon));
}

QString Valutazione::prezzo(const QString &psArticolo, const QString &psListino,
                            const Variant &pvData, const QString &psSconto, bool pbApplicaSconti)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // A blank list code means no price rather than an error.
    if (psListino.trimmed().isEmpty())
        return QString();
    const QString data = u.ValoreSql(pvData, TipoValore::Data);

    QString tipoRiga = u"Prom"_s;
    // Among promotions of that list active on the date, the one with the latest start wins. Only
    // without one is the list price looked up.
    QString chiave = apri(u"Select top 1 * from ArtLisPromozioni"_s + u" Where Articolo = "_s
                          + testoSql(psArticolo) + u" AND Listino = "_s + testoSql(psListino)
                          + m_livelli + u" AND DataInizioProm <= "_s + data
                          + u" AND DataFineProm >= "_s + data + u" ORDER BY DataInizioProm Desc"_s);
    if (!m_rs.Vuoto(chiave)) {
        AvvisoPromozione(m_rs, chiave);
    } else {
        tipoRiga.clear();
        // The list price with the latest start not after the date; the join brings the list's own
        // discount and rule as fallbacks.
        chiave = apri(
            u"Select top 1 ArtListini.*, Listini.ScoSomSost, Listini.Sconto from ArtListini LEFT JOIN Listini"_s
            + u" ON ArtListini.Listino = Listini.Listino"_s + u" Where Articolo = "_s
            + testoSql(psArticolo) + u" AND ArtListini.Listino = "_s + testoSql(psListino)
            + m_livelli + u" AND DataInizio <= "_s + data + u" ORDER BY DataInizio Desc"_s);
        if (m_rs.Vuoto(chiave))
            return QString();
    }

    // A promotion reads the fields ending in Prom: PrezzoLireProm in lire, PrezzoProm otherwise.
    const QString campo = (inLire() ? u"PrezzoLire"_s : u"Prezzo"_s) + tipoRiga;
    QString risultato = formato(m_rs.Valore(chiave, campo, TipoValore::Doppio));
    // A promotion's price is net already.
    if (tipoRiga.isEmpty()) {
        QString sconto = m_rs.Valore(chiave, u"ArtListini.Sconto"_s).toText();
        if (u.Vuoto(Variant(sconto)))
            sconto = m_rs.Valore(chiave, u"Listini.Sconto"_s).toText();
        QString regola = m_rs.Valore(chiave, u"ArtListini.ScoSomSost"_s).toText();
        // Rule L defers to the list's rule; rule M then merges the stored discount with psSconto
        // into one chain.
        if (uguale(regola, u"L"))
            regola = m_rs.Valore(chiave, u"Listini.ScoSomSost"_s).toText();
        if (uguale(regola, u"M"))
            sconto = ComponiSconti(QList<Variant>{Variant(sconto), Variant(psSconto)});
        if (pbApplicaSconti && !sconto.isEmpty()) {
            // The chain is reduced to one total discount and applied at the valuation's decimals.
            const double totale = CalcolaScontoTotale(sconto, nullptr, 0, 6);
            risultato = formato(Variant(ImportoScontato(
                Variant(u.TestoInDoppio(Variant(risultato))), totale, m_decimali, true)));
        }
    }
    // Read back and formatted again, so promotion, plain and discounted prices all leave in one
    // format.
    return formato(Variant(u.TestoInDoppio(Variant(risultato))));
}

} // namespace

QString CostoPrezzoArticolo(const QString &psModo, const QString &psTipoDest,
                            const QString &psTipoProv, const QString &psCodProv,
                            const QString &psCodDest, qint16 piAnno, const QString &psArticolo,
                            const QString &psListino, const QString &psIvato, bool &pbIvaInclusa,
                            const Variant &pvData, const QString &psMoneta, qint16 piDecimali,
                            double pdFatCon, const QString &psUM, const QString &psSconto,
                            bool pbApplicaSconti, std::optional<qint16> piLivelli,
                            const std::optional<Variant> &pvLivello1,
                            const std::optional<Variant> &pvLivello2)
{
    // Cleared first, so every path without a price, errors included, leaves it false.
    pbIvaInclusa = false;
    try {
        Valutazione v(piDecimali, psMoneta, condizioneLivelli(piLivelli, pvLivello1, pvLivello2));
        const bool fornitoreDest = uguale(psTipoDest, u"F");
        // Only for last cost, with supplier articles managed and a supplier on one side. The
        // destination's code is used when it is the supplier, else the source's.
        if (uguale(psModo, u"U") && uguale(Programma().MagGesArtFor, u"S")
            && (fornitoreDest || uguale(psTipoProv, u"F"))) {
            QString risultato;
            if (v.costoFornitore(fornitoreDest ? psCodDest : psCodProv, psArticolo, psUM,
                                 risultato))
                return risultato;
        }
        // U, M and S are costs; any other mode reads a list price.
        if (uguale(psModo, u"U") || uguale(psModo, u"M") || uguale(psModo, u"S"))
            return v.costo(psModo, piAnno, psArticolo, pdFatCon);

        const QString prezzo = v.prezzo(psArticolo, psListino, pvData, psSconto, pbApplicaSconti);
        if (!prezzo.isEmpty() && uguale(psIvato, u"S"))
            pbIvaInclusa = true;
        return prezzo;
    } catch (const VbError &) {
        // A VbError from any query or conversion is shown here and ends in an empty text.
        MsgErrore(std::nullopt, std::nullopt, QString(), QString());
        return QString();
    }
}
