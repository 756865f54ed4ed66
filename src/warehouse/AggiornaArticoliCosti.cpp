#include "warehouse/AggiornaArticoliCosti.h"

#include "common/iva.h"
#include "common/progressivi.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "warehouse/AggiornaListinoArticolo.h"
#include "warehouse/ContestoAggMagazzino.h"
#include "warehouse/LivelliPrezzi_p.h"

using namespace Qt::Literals::StringLiterals;

namespace {

double arrotondaCosti(double valore, int decimali)
{
    return UtilGenerali::istanza().Arrotonda(Variant(valore), u"A"_s, 1, -decimali).toDouble();
}

/// One call's view of the recordsets: the header with its causal, the line, and the cost row
/// being added or edited.
struct ChiamataCosti
{
    GestRecordset &rs;
    const QString &chiaveTes;
    const QString &chiaveRighe;
    const QString &tabRighe;
    const QString &chiaveCosti;

    Variant testa(const QString &campo) const { return rs.Valore(chiaveTes, campo); }
    QString codice(const QString &campo) const { return testa(campo).toText(); }
    bool codiceS(const QString &campo) const { return uguale(codice(campo), u"S"); }
    Variant riga(const QString &campo) const
    {
        return rs.Valore(chiaveRighe, tabRighe + u'.' + campo);
    }
    /// A field the line may lack (the level lines of a database without it): empty then.
    QString rigaFacoltativa(const QString &campo) const
    {
        if (rs.IndiceCampo(chiaveRighe, campo) < 0)
            return QString();
        return rs.Valore(chiaveRighe, campo).toText();
    }
    double costo(const QString &campo) const { return rs.Valore(chiaveCosti, campo).toDouble(); }
    void impostaCosto(const QString &campo, const Variant &valore) const
    {
        rs.ImpostaValore(chiaveCosti, campo, valore);
    }
    void aggiungiCosto(const QString &campo, double valore, int decimali) const
    {
        impostaCosto(campo, Variant(arrotondaCosti(costo(campo) + valore, decimali)));
    }
};

/// A level of the cost row as a filter of the stock: a level the row does not distinguish sums the
/// stock of every value of it.
std::optional<Variant> filtroLivello(const QString &livello)
{
    if (uguale(livello, MarcaNullo()))
        return Variant::null();
    return Variant(livello);
}

/// The weighted average of the posted line: moved by the line's own unit value (or by its value
/// alone when it moves no quantity) over the stock of the year after it.
void aggiornaMedioPonderale(const ChiamataCosti &c, const ContestoAggMagazzino &contesto,
                            const LivelliPrezzi &livelli, int s, double pdVarGiacenza)
{
    const StatoProgramma &prg = Programma();
    const UtilGenerali &u = UtilGenerali::istanza();
    const ValoriRigaMovimento &riga = contesto.ValoriRiga;
    const double q = riga.Qta;

    if (uguale(c.codice(u"MagCausali.TipoMov"_s), u"V") && c.costo(u"MedioPonderale"_s) != 0
        && c.costo(u"MedioPonderaleLire"_s) != contesto.ValoriInizialiPrec.ValIniziale)
        c.impostaCosto(u"CMPValido"_s, Variant(u"N"_s));

    const double G = LeggiProgressiviArticolo(
                         c.rs.Valore(c.chiaveCosti, u"Articolo"_s).toText(),
                         qint16(c.rs.Valore(c.chiaveCosti, u"Anno"_s, TipoValore::Intero).toInt()),
                         std::nullopt, filtroLivello(livelli.Livello1),
                         filtroLivello(livelli.Livello2), nullptr, nullptr, nullptr, u"G"_s)
                         .toDouble();

    struct Medio
    {
        QString campo;
        double unitario;
        double valore;
        qint16 decimali;
    };
    const Medio medi[] = {
        {u"MedioPonderaleLire"_s, riga.ValUnitLire, riga.ValLire, prg.DecimaliGestLira},
        {u"MedioPonderale"_s, riga.ValUnitEuro, riga.ValEuro, prg.DecimaliGestEuro},
    };
    if (ConfrontaValori(Variant(G), Variant(0.0), -8) == 1) {
        const double P = G - pdVarGiacenza;
        for (const Medio &m : medi) {
            const double a = q > 0 ? s * m.unitario * q : s * m.valore;
            c.impostaCosto(m.campo,
                           Variant(arrotondaCosti((P * c.costo(m.campo) + a) / G, m.decimali)));
        }
    } else {
        // No stock left: a load sets its own unit value, an unload 0.
        for (const Medio &m : medi) {
            if (c.costo(m.campo) <= 0 || G <= 0)
                c.impostaCosto(m.campo, u.Massimo({Variant(s * m.unitario), Variant(0.0)}));
        }
    }
}

/// The new last cost of a posted line not older than the stored one, with its share of the
/// movement's expenses, and the price lists the line names; an older line changes neither.
void aggiornaCostoUltimo(const ChiamataCosti &c, const ValoriRigaMovimento &riga,
                         const LivelliPrezzi &livelli, const double &pdTotaleSpese,
                         const QString &psRipartSpesePercVal)
{
    // A movement without a date is not later than any last cost.
    const Variant dataReg = c.rs.ValoreGrezzo(c.chiaveTes, u"DataReg"_s);
    const Variant dataCosto = c.rs.Valore(c.chiaveCosti, u"DataCostoUltimo"_s);
    const Variant confronto = vb::Compare(dataReg, dataCosto);
    if (confronto.isNull() || confronto.toInt() < 0)
        return;

    const double uE = riga.ValUnitEuro;
    const double uL = riga.ValUnitLire;
    c.impostaCosto(u"DataCostoUltimo"_s, dataReg);
    c.impostaCosto(u"CostoUltimoLire"_s, Variant(uL));
    const double quota = CalcolaValoreUnitario(
        c.codice(u"MagCausali.RipartSpese"_s), c.testa(u"MovMagTes.ImportoSpese"_s).toDouble(),
        pdTotaleSpese, psRipartSpesePercVal, c.riga(u"Qta"_s).toDouble(),
        c.riga(u"ValTotale"_s).toDouble(), uE);
    c.impostaCosto(u"CostoUltimo"_s, Variant(uE + quota));

    const QString articolo = c.riga(u"Articolo"_s).toText();
    const vb::Date data = dataReg.toDate();
    const QString listino = c.rigaFacoltativa(u"ListDaAgg"_s);
    if (!listino.isEmpty())
        AggiornaListinoArticolo(articolo, livelli.Livello1, livelli.Livello2, listino, data, uE, uL,
                                QString(), QString(), QString(), QString(), QString(), QString());
    const QString listinoClienti = c.rigaFacoltativa(u"ListDaAggClie"_s);
    if (!listinoClienti.isEmpty()) {
        const QString ordine =
            LeggiParPersonal(u"Magazzino"_s, u"ListVenDaAggOrd"_s, Variant(QString()))
                .toText()
                .trimmed();
        AggiornaListinoArticolo(articolo, livelli.Livello1, livelli.Livello2, listinoClienti, data,
                                uE, uL, QString(), QString(), ordine, c.codice(u"GruppoCliFor"_s),
                                c.codice(u"MastroCliFor"_s), c.codice(u"ContoCliFor"_s));
    }
}

} // namespace

Variant AggiornaArticoliCosti(ContestoAggMagazzino &pcContesto, const QString &psModo,
                              GestRecordset &pgRecordset, const QString &psChiaveTes,
                              const QString &psChiaveRighe, const QString &psTipoRiga,
                              const QString &psTabRighe, const QString &psChiaveCosti,
                              double pdVarGiacenza, qint16 piAggMedioCar,
                              const double &pdTotaleSpese, const QString &psRipartSpesePercVal)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &prg = Programma();
    GestRecordset &rs = pgRecordset;
    const ChiamataCosti c{rs, psChiaveTes, psChiaveRighe, psTabRighe, psChiaveCosti};
    const ValoriRigaMovimento &riga = pcContesto.ValoriRiga;
    const double q = riga.Qta;
    const double uE = riga.ValUnitEuro;
    const bool storno = uguale(psModo, u"D");

    // 1. Levels.
    const QString carScar = c.codice(u"MagCausali.CarScar"_s);
    const bool rigaLivelli = !uguale(psTipoRiga, u"D");
    const LivelliPrezzi livelli = LivelliPrezzi::dellaRiga(
        psTipoRiga, u.TestoInIntero(rs.Valore(psChiaveRighe, u"Articoli.FlagLivLis"_s), true, true),
        rigaLivelli ? c.riga(u"Livello1"_s).toText() : QString(),
        rigaLivelli ? c.riga(u"Livello2"_s).toText() : QString());

    // 2. The row.
    if (rs.Vuoto(psChiaveCosti)) {
        if (storno)
            return Variant();
        rs.Aggiungi(psChiaveCosti);
        c.impostaCosto(u"Anno"_s, c.testa(u"MovMagTes.Anno"_s));
        c.impostaCosto(u"Articolo"_s, c.riga(u"Articolo"_s));
        c.impostaCosto(u"Livello1"_s, Variant(livelli.Livello1));
        c.impostaCosto(u"Livello2"_s, Variant(livelli.Livello2));
    } else {
        rs.Modifica(psChiaveCosti);
    }

    // 3. Stock direction: +1 when the line raises the stock, -1 when it lowers it, as the
    // progressives moved it: only the sign "-" turns a load or an unload round, so an unload
    // without a sign lowers the stock like one signed "+".
    const QString segno = c.codice(u"MagCausali.Segno"_s);
    int s = 0;
    if (uguale(carScar, u"C"))
        s = uguale(segno, u"-") ? -1 : 1;
    else if (uguale(carScar, u"S"))
        s = uguale(segno, u"-") ? 1 : -1;

    // 4. Weighted average; a reversal only marks it as no longer reliable.
    if (c.codiceS(u"MagCausali.AggMedioPon"_s) && s != 0 && q >= 0) {
        if (storno)
            c.impostaCosto(u"CMPValido"_s, Variant(u"N"_s));
        else
            aggiornaMedioPonderale(c, pcContesto, livelli, s, pdVarGiacenza);
    }

    // 5. Last cost.
    if (!storno && c.codiceS(u"MagCausali.AggCostoUlt"_s) && s != 0 && uE != 0 && q > 0)
        aggiornaCostoUltimo(c, riga, livelli, pdTotaleSpese, psRipartSpesePercVal);

    // 6. Highest cost, whatever the date.
    const bool aggiornaCosti = c.codiceS(u"MagCausali.AggCostoUlt"_s)
                               || c.codiceS(u"MagCausali.AggMedioPon"_s)
                               || c.codiceS(u"MagCausali.AggMedioCar"_s);
    if (!storno && aggiornaCosti && s != 0 && uE != 0 && q > 0 && uE > c.costo(u"CostoPiu"_s)) {
        c.impostaCosto(u"DataCostoPiu"_s, rs.ValoreGrezzo(psChiaveTes, u"DataReg"_s));
        c.impostaCosto(u"CostoPiuLire"_s, Variant(riga.ValUnitLire));
        c.impostaCosto(u"CostoPiu"_s, Variant(uE));
    }

    // 7. Purchases and sales: a return to the supplier or from a customer counts against them.
    const QString acqVen = c.codice(u"MagCausali.AcqVen"_s);
    QString totale;
    int t = storno ? -1 : 1;
    if (uguale(acqVen, u"A")) {
        totale = u"Acquisti"_s;
        if ((uguale(segno, u"-") && uguale(carScar, u"C"))
            || (uguale(segno, u"+") && uguale(carScar, u"S")))
            t = -t;
    } else if (uguale(acqVen, u"V")) {
        totale = u"Venduto"_s;
        if ((uguale(segno, u"+") && uguale(carScar, u"C"))
            || (uguale(segno, u"-") && uguale(carScar, u"S")))
            t = -t;
    }
    if (!totale.isEmpty()) {
        c.aggiungiCosto(u"Qta"_s + totale, t * q, prg.DecimaliQta);
        c.aggiungiCosto(u"Val"_s + totale + u"Lire"_s, t * riga.ValLire, prg.DecimaliLira);
        c.aggiungiCosto(u"Val"_s + totale, t * riga.ValEuro, prg.DecimaliEuro);
    }

    // 8. Counters of the average load cost: an initial-stock line replaces the initial stock.
    if (piAggMedioCar != 0) {
        ValoriInizialiSostituiti &prec = pcContesto.ValoriInizialiPrec;
        if (vb::Diverso(rs.ValoreGrezzo(psChiaveTes, u"MagCausali.TipoMov"_s), Variant(u"V"_s),
                        true))
            prec = ValoriInizialiSostituiti();
        const int d = piAggMedioCar;
        c.aggiungiCosto(u"QtaMedioC"_s, d * q - prec.QtaIniziale, prg.DecimaliQta);
        c.aggiungiCosto(u"ValMedioCLire"_s, d * riga.ValLire - prec.ValInizialeLire,
                        prg.DecimaliLira);
        c.aggiungiCosto(u"ValMedioC"_s, d * riga.ValEuro - prec.ValIniziale, prg.DecimaliEuro);
    }

    // 9. The one write of the row.
    rs.Aggiorna(psChiaveCosti);
    return Variant();
}

double CalcolaValoreUnitario(const QString &psRipartSpese, double pdImportoSpese,
                             double pdTotaleSpese, const QString &psRipartSpesePercVal,
                             double pdQta, double pdValTotale, double pdValUnitario)
{
    double v = pdImportoSpese;
    QString m = psRipartSpesePercVal;
    // A negative amount turns money into a percentage and a percentage into money.
    if (v < 0) {
        v = -v;
        m = uguale(m, u"V") ? u"P"_s : u"V"_s;
    }
    const bool perValore = uguale(psRipartSpese, u"V");
    if ((!perValore && !uguale(psRipartSpese, u"Q"))
        || ConfrontaValori(Variant(v), Variant(0.0), -8) == 0
        || ConfrontaValori(Variant(pdTotaleSpese), Variant(0.0), -8) == 0 || pdQta == 0)
        return 0;
    const int decimali = Programma().DecimaliGestEuro;
    if (uguale(m, u"P"))
        return arrotondaCosti(v * pdValUnitario / 100, decimali);
    const double x = perValore ? pdValTotale : pdQta;
    return arrotondaCosti(((x / pdTotaleSpese) * v) / pdQta, decimali);
}
