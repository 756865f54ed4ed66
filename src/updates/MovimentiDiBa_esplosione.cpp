/*
 * Explodes bills of materials recursively and writes their rows. EsplodiDistinta reads an
 * article's links in child order, hands each to AggRigaComponente and sums their values; at level
 * 1 in mode "S" it writes the assembled article's load row. AggRigaComponente reads the child
 * article, scales the link quantity by the parent's, converts its unit, then recurses for a
 * sub-assembly or prices the component, writing an unload row for a kind-3 component in mode "U".
 * scriviRiga inserts each row into MovMagDettApp with the movement's next row number. m_percorso
 * holds the path from the movement line down, and headers are created only on the first row that
 * needs them.
 */
#include "common/iva.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/MovimentiDiBa.h"
#include "updates/logging.h"
#include "warehouse/CostoPrezzoArticolo.h"

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace {

// The piTipo values of CreaTestMovDiBa: 1 creates a load header, 2 an unload header.
constexpr int TipoCaricoDiBa = 1;
constexpr int TipoScaricoDiBa = 2;

// Used with DecimaliQta for quantities and with DecimaliGestAzienda or DecimaliAzienda for values.
double arrotondaDiBa(double valore, int decimali)
{
    return UtilGenerali::istanza().Arrotonda(Variant(valore), u"A"_s, 1, -decimali).toDouble();
}

/// The text of DistBase read as a number equals n (Null, or a text that is no number, never).
bool distintaDiTipo(const Variant &distBase, int n)
{
    return vb::Uguale(distBase, Variant(qint16(n)));
}

/// The amount, in the company's currency, in lire and in euro.
void lireEuroDiBa(double importo, double &lire, double &euro)
{
    const StatoProgramma &prg = Programma();
    const LireEuro r =
        ConvertiInLireEuro(Variant(importo), Variant(1), prg.OperCambio, prg.MonetaAzienda);
    lire = r.lire;
    euro = r.euro;
}

/// Closes a recordset on the way out; a failure there changes nothing of the result.
void chiudiSenzaErrori(GestRecordset &rs, const QString &chiave)
{
    try {
        rs.Chiudi(chiave);
    } catch (const VbError &) {
        // Ignored: the procedure's result is already decided.
    }
}

} // namespace

bool MovimentiDiBa::EsplodiDistinta(const QString &psArticolo, const QString &psUM,
                                    double pdQtaAggMag, int piLivello, double &pdValore,
                                    double pdQta, double pdFatCon)
{
    // Zeroed first, so every early return reports no value to the parent.
    pdValore = 0;
    // An article met again on its own path would be exploded without end.
    for (const QString &antenato : std::as_const(m_percorso)) {
        if (!uguale(antenato, psArticolo))
            continue;
        // With path A -> B and B linking A, the message reads "Distinta base ciclica: A -> B -> A"
        // and the false fails the whole walk.
        msgCom(u"Distinta base ciclica: "_s
                   + (m_percorso + QStringList{psArticolo}).join(u" -> "_s),
               u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
        return false;
    }
    m_percorso << psArticolo;
    // The guard pops the article on every exit, exceptions included, so its siblings are not taken
    // for its descendants.
    const auto esci = qScopeGuard([this] { m_percorso.removeLast(); });

    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &prg = Programma();
    GestDatabase &db = GestDatabase::globale();
    GestRecordset rs;
    QString chiave;
    const auto chiudi = qScopeGuard([&] { chiudiSenzaErrori(rs, chiave); });
    try {
        double totale = 0;
        // In the order of the components, as the legacy engine read the links' key.
        chiave = rs.Apri(
            db, db.chiaveAzienda(), QString(),
            u"Select ArtLegami.*, Listini.Ivato from ArtLegami"_s + u" Left Join Listini"_s
                + u" On ArtLegami.Listino = Listini.Listino"_s + u" Where ArticoloPadre = "_s
                + u.ValoreSql(Variant(psArticolo), TipoValore::Testo)
                + u" order by ArtLegami.ArticoloFiglio"_s,
            false, GestRecordset::TipoSnapshot);
        // An article without links adds nothing: value 0, no header and, even at level 1, no load
        // row.
        if (rs.Vuoto(chiave))
            return true;
        for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
            // The unload header is made on the first link met, so it exists whenever any exploded
            // article has links, even when no component turns out to be of kind 3.
            if (mMovScarico.NumReg == 0 && !CreaTestMovDiBa(mMovScarico, TipoScaricoDiBa))
                return false;
            double valoreComponente = 0;
            if (!AggRigaComponente(rs, chiave, pdQtaAggMag, valoreComponente, piLivello))
                return false;
            totale += valoreComponente;
        }
        chiudiSenzaErrori(rs, chiave);

        // Total 30 over a quantity of 4 gives a unit value of 7.5, rounded to DecimaliGestAzienda;
        // a zero quantity keeps the total as the unit value.
        const double unitario = pdQtaAggMag != 0
                                    ? arrotondaDiBa(totale / pdQtaAggMag, prg.DecimaliGestAzienda)
                                    : totale;
        pdValore = totale;
        // Only level 1 in mode "S" loads the assembled article; sub-assemblies are valued but not
        // loaded.
        if (uguale(msModo, u"S") && piLivello == 1) {
            if (mMovCarico.NumReg == 0 && !CreaTestMovDiBa(mMovCarico, TipoCaricoDiBa))
                return false;
            scriviRiga(mMovCarico, psArticolo, psUM, pdFatCon, pdQta, pdQtaAggMag, unitario,
                       totale);
        }
        return true;
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "EsplodiDistinta:" << psArticolo << e.number() << e.description();
        MsgErrfrm(e);
        return false;
    }
}

bool MovimentiDiBa::AggRigaComponente(GestRecordset &pgLegami, const QString &psChiaveLegami,
                                      double pdQtaPadre, double &pdValore, int piLivello)
{
    Q_UNUSED(piLivello);
    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &prg = Programma();
    GestDatabase &db = GestDatabase::globale();
    GestRecordset rs;
    QString chiave;
    const auto chiudi = qScopeGuard([&] { chiudiSenzaErrori(rs, chiave); });
    try {
        // Dest or Prov "F" reads the child's purchase VAT code, otherwise its sales one, to give
        // TabIva.Aliquota for taking VAT out below.
        const bool acquisto = uguale(msDestDiBa, u"F") || uguale(msProvDiBa, u"F");
        const QString figlio =
            pgLegami.Valore(psChiaveLegami, u"ArtLegami.ArticoloFiglio"_s).toText();
        chiave =
            rs.Apri(db, db.chiaveAzienda(), QString(),
                    u"Select Articoli.* , TabIva.Aliquota"_s + u" from Articoli LEFT JOIN TabIva"_s
                        + (acquisto ? u" ON Articoli.IvaAcquisti"_s : u" ON Articoli.IvaVendite"_s)
                        + u" = TabIva.Iva"_s + u" Where Articoli.Articolo = "_s
                        + u.ValoreSql(Variant(figlio), TipoValore::Testo),
                    false, GestRecordset::TipoDynaset);
        // A link naming a missing article is told and fails the explosion.
        if (rs.Vuoto(chiave)) {
            msgCom(u"Prodotto "_s + figlio + u" previsto come legame ma inesistente"_s, u"&Ok"_s,
                   std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
            return false;
        }
        const QString articolo = rs.Valore(chiave, u"Articoli.Articolo"_s).toText();
        const Variant um = pgLegami.ValoreGrezzo(psChiaveLegami, u"ArtLegami.UM"_s);
        // The link's Qta per unit of the parent times the parent's warehouse quantity: 2 per unit
        // with a parent of 3 gives 6, rounded to DecimaliQta.
        const double qta = arrotondaDiBa(
            pgLegami.Valore(psChiaveLegami, u"ArtLegami.Qta"_s).toDouble() * pdQtaPadre,
            prg.DecimaliQta);

        double fatCon = 1;
        double qtaAggMag = qta;
        // When the link's unit differs from the base unit, the factor is FatConVen if it is the
        // sale unit, else FatConAcq even if it matches neither: 6 boxes with factor 12 give 72 in
        // stock; an equal unit keeps factor 1.
        if (!vb::Uguale(rs.ValoreGrezzo(chiave, u"Articoli.ArtUM"_s), um, true)) {
            fatCon = vb::Uguale(rs.ValoreGrezzo(chiave, u"Articoli.ArtUMVen"_s), um, true)
                         ? rs.Valore(chiave, u"Articoli.FatConVen"_s).toDouble()
                         : rs.Valore(chiave, u"Articoli.FatConAcq"_s).toDouble();
            qtaAggMag = arrotondaDiBa(qta * fatCon, prg.DecimaliQta);
        }

        const Variant distBase = rs.ValoreGrezzo(chiave, u"Articoli.DistBase"_s);
        double valore = 0;
        double unitario = 0;
        if (distintaDiTipo(distBase, 1) || distintaDiTipo(distBase, 2)) {
            // A sub-assembly recurses at level 2 with the converted quantity; 0 for Qta and
            // FatCon, as level 2 writes no load row.
            if (!EsplodiDistinta(articolo, rs.Valore(chiave, u"Articoli.ArtUM"_s).toText(),
                                 qtaAggMag, 2, valore, 0, 0))
                return false;
            // The sub-assembly's value over the link-unit quantity: 90 over 6 gives 15.
            unitario = qta != 0 ? arrotondaDiBa(valore / qta, prg.DecimaliGestAzienda) : valore;
        } else {
            bool ivaInclusa = false;
            // An empty answer (no cost or price) reads as 0.
            const double prezzo = u.TestoInDoppio(
                Variant(CostoPrezzoArticolo(
                    pgLegami.Valore(psChiaveLegami, u"ArtLegami.QualeImporto"_s).toText(),
                    msDestDiBa, msProvDiBa, msMagScarico, QString(), miAnno, articolo,
                    pgLegami.Valore(psChiaveLegami, u"ArtLegami.Listino"_s).toText(),
                    pgLegami.Valore(psChiaveLegami, u"Listini.Ivato"_s).toText(), ivaInclusa,
                    Variant(msDataReg), prg.MonetaAzienda, prg.DecimaliGestAzienda, fatCon,
                    um.isNull() ? QString() : um.toText(),
                    rs.Valore(chiave, u"Articoli.Sconto"_s).toText(), true)),
                true);
            // When ivaInclusa is true after the call, the VAT at the child's rate is taken out of
            // the price.
            unitario = ivaInclusa ? ScorporaIva(Variant(prezzo),
                                                rs.ValoreGrezzo(chiave, u"TabIva.Aliquota"_s),
                                                prg.DecimaliGestAzienda)
                                  : prezzo;
            // Unit value times the link quantity, rounded to DecimaliAzienda; a zero quantity
            // keeps the unit value as the value.
            valore = qta != 0 ? arrotondaDiBa(unitario * qta, prg.DecimaliAzienda) : unitario;
        }

        // Only kind-3 components get an unload row, and only in mode "U"; the value of every other
        // component still reaches the parent's total.
        if (uguale(msModoEsplosione, u"U") && distintaDiTipo(distBase, 3)) {
            if (mMovScarico.NumReg == 0 && !CreaTestMovDiBa(mMovScarico, TipoScaricoDiBa))
                return false;
            scriviRiga(mMovScarico, articolo, um.isNull() ? QString() : um.toText(), fatCon, qta,
                       qtaAggMag, unitario, valore);
        }
        // Returned so that the parent adds it to its total.
        pdValore = valore;
        return true;
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "AggRigaComponente:" << e.number() << e.description();
        MsgErrfrm(e);
        return false;
    }
}

void MovimentiDiBa::scriviRiga(MovDiBa &pMov, const QString &psArticolo, const QString &psUM,
                               double pdFatCon, double pdQta, double pdQtaAggMag,
                               double pdValUnitario, double pdValTotale)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestDatabase &db = GestDatabase::globale();
    double lire = 0;
    double euro = 0;
    lireEuroDiBa(pdValTotale, lire, euro);
    // Incremented before use, so a movement's rows are numbered 1, 2, 3 with RigReg and RigLiv
    // equal; the values below follow the column list in order.
    ++pMov.UltimaRiga;
    const QStringList valori = {u.ValoreSql(Variant(miAnno), TipoValore::Intero),
                                u.ValoreSql(Variant(pMov.NumReg), TipoValore::Lungo),
                                u.ValoreSql(Variant(pMov.UltimaRiga), TipoValore::Lungo),
                                u.ValoreSql(Variant(pMov.UltimaRiga), TipoValore::Lungo),
                                u.ValoreSql(Variant(psArticolo), TipoValore::Testo),
                                u.ValoreSql(Variant(psUM), TipoValore::Testo),
                                u.ValoreSql(Variant(pdFatCon), TipoValore::Doppio),
                                u.ValoreSql(Variant(pdQta), TipoValore::Doppio),
                                u.ValoreSql(Variant(pdQtaAggMag), TipoValore::Doppio),
                                u.ValoreSql(Variant(pdValUnitario), TipoValore::Doppio),
                                u.ValoreSql(Variant(pdValTotale), TipoValore::Doppio),
                                u.ValoreSql(Variant(lire), TipoValore::Doppio),
                                u.ValoreSql(Variant(euro), TipoValore::Doppio),
                                u.ValoreSql(Variant(u"0"_s), TipoValore::Testo),
                                u.ValoreSql(Variant(0), TipoValore::Lungo)};
    // An insert that fails throws VbError, which the caller's catch logs and shows.
    db.Esegui(db.chiaveAzienda(),
              u"Insert INTO MovMagDettApp"_s + u" ("_s + u" Anno"_s + u", NumReg"_s + u", RigReg"_s
                  + u", RigLiv"_s + u", Articolo"_s + u", UM"_s + u", FatCon"_s + u", Qta"_s
                  + u", QtaAggMag"_s + u", ValUnitario"_s + u", ValTotale"_s + u", ValLire"_s
                  + u", ValEuro"_s + u", FlagStato"_s + u", CopiaTaglia"_s + u") Values ("_s
                  + u" "_s + valori.join(u", "_s) + u")"_s);
}
