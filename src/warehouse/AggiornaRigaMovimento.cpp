#include "warehouse/AggiornaRigaMovimento.h"

#include "common/progressivi.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "warehouse/ContestoAggMagazzino.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// The two recordsets a dispatched line owns, the progressives row and the cost row, closed
/// however the line ends.
class RecordsetRiga
{
public:
    explicit RecordsetRiga(GestRecordset &rs)
        : m_rs(rs)
    {}
    ~RecordsetRiga()
    {
        // The line's updates are written or rolled back by the caller: a failure to close
        // changes neither.
        for (const QString *chiave : {&chiaveProg, &chiaveCosti}) {
            try {
                m_rs.Chiudi(*chiave);
            } catch (const VbError &) {
            }
        }
    }
    RecordsetRiga(const RecordsetRiga &) = delete;
    RecordsetRiga &operator=(const RecordsetRiga &) = delete;

    QString chiaveProg;
    QString chiaveCosti;

private:
    GestRecordset &m_rs;
};

/// A field of the current row equal to a code, without regard to case; an empty field is equal to
/// nothing and different from nothing.
bool campoUguale(const GestRecordset &rs, const QString &chiave, const QString &campo,
                 const QString &codice)
{
    return vb::Uguale(rs.ValoreGrezzo(chiave, campo), Variant(codice), true);
}

bool campoDiverso(const GestRecordset &rs, const QString &chiave, const QString &campo,
                  const QString &codice)
{
    return vb::Diverso(rs.ValoreGrezzo(chiave, campo), Variant(codice), true);
}

/// An update's result that stops the line: anything but empty or 0.
bool esitoDiErrore(const Variant &esito)
{
    return !esito.isEmpty() && vb::Diverso(esito, Variant(qint16(0)));
}

double arrotondaRiga(double valore, int decimali)
{
    return UtilGenerali::istanza().Arrotonda(Variant(valore), u"A"_s, 1, -decimali).toDouble();
}

/// The line's quantity in stock units and its values; the unit values from the values over
/// the stock quantity when that differs from the line's own quantity, else from the line's unit
/// value in the movement's currency.
ValoriRigaMovimento valoriDellaRiga(const GestRecordset &rs, const QString &chiaveTes,
                                    const QString &chiaveRighe, const QString &tabRighe)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &prg = Programma();
    const auto riga = [&](const QString &campo) {
        return rs.Valore(chiaveRighe, tabRighe + u'.' + campo);
    };

    ValoriRigaMovimento valori;
    valori.Qta = arrotondaRiga(u.TestoInDoppio(riga(u"QtaAggMag"_s), true), prg.DecimaliQta);
    valori.ValLire = riga(u"ValLire"_s).toDouble();
    valori.ValEuro = riga(u"ValEuro"_s).toDouble();

    const double qtaAggMag = u.TestoInDoppio(riga(u"QtaAggMag"_s), true);
    const double qta = u.TestoInDoppio(riga(u"Qta"_s), true);
    if (valori.Qta != 0 && qtaAggMag != qta) {
        valori.ValUnitLire = arrotondaRiga(valori.ValLire / valori.Qta, prg.DecimaliGestLira);
        valori.ValUnitEuro = arrotondaRiga(valori.ValEuro / valori.Qta, prg.DecimaliGestEuro);
    } else {
        const QString moneta = rs.Valore(chiaveTes, u"Moneta"_s).toText();
        QString operatore;
        LeggiDatiMoneta(moneta, nullptr, nullptr, &operatore);
        ConvertiValuta(riga(u"ValUnitario"_s), rs.Valore(chiaveTes, u"Cambio"_s), operatore, moneta,
                       &valori.ValUnitLire, &valori.ValUnitEuro, nullptr, true, true, true,
                       prg.DecimaliGestLira, prg.DecimaliGestEuro, std::nullopt, false, false,
                       u"E"_s, u"E"_s, false);
    }
    return valori;
}

/// The article's cost row of the movement's year, with the levels its prices distinguish.
QString apriCosti(GestRecordset &rs, const QString &chiaveTes, const QString &chiaveRighe,
                  const QString &tipoRiga, const QString &tabRighe)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const qint16 livelli =
        u.TestoInIntero(rs.Valore(chiaveRighe, u"Articoli.FlagLivLis"_s), true, true);
    QString condLivelli;
    if (uguale(tipoRiga, u"D"))
        condLivelli =
            CondLivelliTaglie(livelli, Variant(QString()), Variant(QString()), true, false);
    else
        condLivelli =
            CondLivelliTaglie(livelli, rs.Valore(chiaveRighe, tabRighe + u".Livello1"_s),
                              rs.Valore(chiaveRighe, tabRighe + u".Livello2"_s), false, false);
    const QString sql =
        u"Select * from ArticoliCosti"_s + u" Where Anno = "_s
        + u.ValoreSql(rs.Valore(chiaveTes, u"MovMagTes.Anno"_s), TipoValore::Intero)
        + u" And Articolo = "_s
        + u.ValoreSql(rs.Valore(chiaveRighe, tabRighe + u".Articolo"_s), TipoValore::Testo)
        + condLivelli;
    GestDatabase &db = GestDatabase::globale();
    return rs.Apri(db, db.chiaveAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
}

} // namespace

Variant AggiornaRigaMovimento(ContestoAggMagazzino &pcContesto, const QString &psModo,
                              bool pbTabReale, GestRecordset &pgRecordset,
                              const QString &psChiaveTes, const QString &psChiaveRighe,
                              const QString &psTipoRiga, bool pbAggFornAbituale,
                              qint16 piValoriScarico, double &pdValScaricoLire,
                              double &pdValScarico, bool pbAggProgressivi, bool pbAggCosti,
                              double &pdTotaleSpese, QString &psRipartSpesePercVal)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = pgRecordset;
    const RoutineAggRiga &routine = pcContesto.Routine;
    const auto testaUguale = [&](const QString &campo, const QString &codice) {
        return campoUguale(rs, psChiaveTes, campo, codice);
    };
    const auto testaDiversa = [&](const QString &campo, const QString &codice) {
        return campoDiverso(rs, psChiaveTes, campo, codice);
    };

    // 1. to 3. Lines that move no stock of their own.
    if (campoDiverso(rs, psChiaveRighe, u"Articoli.ArtMag"_s, u"S"_s))
        return Variant(qint16(0));
    if (testaUguale(u"MagCausali.TipoMov"_s, u"O"_s)
        || testaUguale(u"MagCausali.TipoMov"_s, u"D"_s))
        return Variant(qint16(0));
    const bool dettaglio = uguale(psTipoRiga, u"D");
    if (dettaglio && !u.Vuoto(rs.Valore(psChiaveRighe, u"Articoli.LivGruppo1"_s)))
        return Variant(qint16(0));

    // 4. to 6. The line table and the line's values.
    const bool storno = uguale(psModo, u"D");
    const QString tabRighe = !storno && !pbTabReale
                                 ? (dettaglio ? u"MovMagDettApp"_s : u"MovMagLivApp"_s)
                                 : (dettaglio ? u"MovMagDett"_s : u"MovMagLiv"_s);
    pcContesto.ValoriRiga = valoriDellaRiga(rs, psChiaveTes, psChiaveRighe, tabRighe);

    // 7. The cost row.
    RecordsetRiga recordset(rs);
    recordset.chiaveCosti = apriCosti(rs, psChiaveTes, psChiaveRighe, psTipoRiga, tabRighe);
    double varGiacenza = 0;
    qint16 aggMedioCar = 0;

    // 8. and 9. The progressives of the source and of the destination warehouse; a transfer
    // between two of the company's warehouses hands on the destination's outputs.
    const bool provMagazzino = testaUguale(u"MagCausali.Prov"_s, u"M"_s);
    const auto progressivi = [&](const QString &campoMagazzino, bool trasferimento) {
        return routine.AggiornaArticoliProg(
            pcContesto, rs.Valore(psChiaveTes, campoMagazzino).toText(), trasferimento, psModo, rs,
            psChiaveTes, psChiaveRighe, psTipoRiga, tabRighe, recordset.chiaveProg,
            recordset.chiaveCosti, varGiacenza, aggMedioCar, pbAggFornAbituale, piValoriScarico,
            pdValScaricoLire, pdValScarico);
    };
    if (provMagazzino && pbAggProgressivi) {
        const Variant esito = progressivi(u"MovMagTes.MagazzinoProv"_s, false);
        if (esitoDiErrore(esito))
            return esito;
    }
    if (testaUguale(u"MagCausali.Dest"_s, u"M"_s) && pbAggProgressivi) {
        const Variant esito = progressivi(u"MovMagTes.MagazzinoDest"_s, provMagazzino);
        if (esitoDiErrore(esito))
            return esito;
    }

    // 10. Costs: not for an initial stock that goes only into a numbered progressive.
    const bool nonSoloNumerato =
        u.TestoInIntero(rs.Valore(psChiaveTes, u"MagCausali.QualeProgrQta"_s), true, true) == 0
        || testaDiversa(u"MagCausali.TipoMov"_s, u"V"_s);
    if (!pbAggCosti || !testaDiversa(u"MagCausali.TipoMov"_s, u"I"_s)
        || !testaDiversa(u"MagCausali.CarScar"_s, u"N"_s) || !nonSoloNumerato)
        return Variant(qint16(0));
    // The walk says by its flag, not by a total of -1, that it spreads no expenses: a real total
    // of -1 is spread like any other.
    if (pcContesto.NonRipartireSpese) {
        psRipartSpesePercVal.clear();
        pdTotaleSpese = 0;
    }
    const Variant esitoCosti = routine.AggiornaArticoliCosti(
        pcContesto, psModo, rs, psChiaveTes, psChiaveRighe, psTipoRiga, tabRighe,
        recordset.chiaveCosti, varGiacenza, aggMedioCar, pdTotaleSpese, psRipartSpesePercVal);
    if (esitoDiErrore(esitoCosti))
        return esitoCosti;

    // 11. The supplier's purchase data.
    if (!storno && uguale(Programma().MagGesArtFor, u"S")
        && (testaUguale(u"MagCausali.Prov"_s, u"F"_s)
            || testaUguale(u"MagCausali.Dest"_s, u"F"_s))) {
        const Variant esito =
            routine.AggiornaArticoliFor(rs, psChiaveTes, psChiaveRighe, psTipoRiga, tabRighe,
                                        pdTotaleSpese, psRipartSpesePercVal);
        if (esitoDiErrore(esito))
            return esito;
    }
    return Variant(qint16(0));
}
