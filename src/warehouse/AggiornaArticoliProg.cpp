#include "warehouse/AggiornaArticoliProg.h"

#include "common/progressivi.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "warehouse/ContestoAggMagazzino.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// Which date of the row a line may move forward.
enum class DataProg
{
    Nessuna,
    Carico,
    Scarico
};

double arrotondaProg(double valore, int decimali)
{
    return UtilGenerali::istanza().Arrotonda(Variant(valore), u"A"_s, 1, -decimali).toDouble();
}

/// One call's view of the recordsets: the header with its causal, the line, the article's costs
/// and the progressives row being added or edited.
struct ChiamataProg
{
    GestRecordset &rs;
    const QString &chiaveTes;
    const QString &chiaveRighe;
    const QString &tabRighe;
    const QString &chiaveCosti;
    const QString &chiaveProg;

    Variant testa(const QString &campo) const { return rs.Valore(chiaveTes, campo); }
    QString codice(const QString &campo) const { return testa(campo).toText(); }
    Variant riga(const QString &campo) const
    {
        return rs.Valore(chiaveRighe, tabRighe + u'.' + campo);
    }
    double prog(const QString &campo) const { return rs.Valore(chiaveProg, campo).toDouble(); }
    void impostaProg(const QString &campo, double valore) const
    {
        rs.ImpostaValore(chiaveProg, campo, Variant(valore));
    }
    void aggiungiProg(const QString &campo, double valore, int decimali) const
    {
        impostaProg(campo, arrotondaProg(prog(campo) + valore, decimali));
    }
    /// A field of the costs row; an article without a costs row for the year reads 0, so that the
    /// valuation falls back to the average of the initial stock.
    double costo(const QString &campo) const
    {
        return rs.Vuoto(chiaveCosti) ? 0.0 : rs.Valore(chiaveCosti, campo).toDouble();
    }
};

/// The unit unload values of a posted line at the causal's cost, else at the average of the
/// initial stock, rounded to the unit decimals of the lira and the euro.
void costoScarico(const ChiamataProg &c, const QString &valorizz, double &uL, double &uE)
{
    const StatoProgramma &prg = Programma();
    uL = 0;
    uE = 0;
    if (uguale(valorizz, u"C")) {
        const double qtaMedioC = c.costo(u"QtaMedioC"_s);
        if (qtaMedioC != 0) {
            uL = c.costo(u"ValMedioCLire"_s) / qtaMedioC;
            uE = c.costo(u"ValMedioC"_s) / qtaMedioC;
        }
    } else if (uguale(valorizz, u"P")) {
        uL = c.costo(u"MedioPonderaleLire"_s);
        uE = c.costo(u"MedioPonderale"_s);
    } else if (uguale(valorizz, u"U")) {
        uL = c.costo(u"CostoUltimoLire"_s);
        uE = c.costo(u"CostoUltimo"_s);
    }
    const double qtaIniziale = c.prog(u"QtaIniziale"_s);
    if (uE == 0 && qtaIniziale != 0) {
        uL = c.prog(u"ValInizialeLire"_s) / qtaIniziale;
        uE = c.prog(u"ValIniziale"_s) / qtaIniziale;
    }
    uL = arrotondaProg(uL, prg.DecimaliGestLira);
    uE = arrotondaProg(uE, prg.DecimaliGestEuro);
}

} // namespace

Variant AggiornaArticoliProg(ContestoAggMagazzino &pcContesto, const QString &psMagazzino,
                             bool pbScambiaCarScar, const QString &psModo,
                             GestRecordset &pgRecordset, const QString &psChiaveTes,
                             const QString &psChiaveRighe, const QString &psTipoRiga,
                             const QString &psTabRighe, QString &psChiaveProg,
                             const QString &psChiaveCosti, double &pdVarGiacenza,
                             qint16 &piAggMedioCar, bool pbAggFornAbituale, qint16 piValoriScarico,
                             double &pdValScaricoLire, double &pdValScarico)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &prg = Programma();
    GestRecordset &rs = pgRecordset;
    const ChiamataProg c{rs, psChiaveTes, psChiaveRighe, psTabRighe, psChiaveCosti, psChiaveProg};
    const double q = pcContesto.ValoriRiga.Qta;
    const double L = pcContesto.ValoriRiga.ValLire;
    const double E = pcContesto.ValoriRiga.ValEuro;

    // 1. Preparation.
    piAggMedioCar = 0;
    const bool storno = uguale(psModo, u"D");
    const int s = storno ? -1 : 1;
    QString carScar = c.codice(u"MagCausali.CarScar"_s);
    if (pbScambiaCarScar) {
        if (uguale(carScar, u"C"))
            carScar = u"S"_s;
        else if (uguale(carScar, u"S"))
            carScar = u"C"_s;
    }

    // 2. The row of the year, warehouse, article and levels.
    Variant livello1(MarcaNullo());
    Variant livello2(MarcaNullo());
    QString condLivelli;
    if (uguale(psTipoRiga, u"D")) {
        condLivelli = CondLivelliTaglie(0, Variant(QString()), Variant(QString()), true, false);
    } else {
        const Variant rigaLiv1 = c.riga(u"Livello1"_s);
        const Variant rigaLiv2 = c.riga(u"Livello2"_s);
        condLivelli = CondLivelliTaglie(0, rigaLiv1, rigaLiv2, false, true);
        // A row created for the line gets the levels its selection asked for, so that the next
        // posting of the line finds it: its own only when levels are managed.
        if (uguale(LeggiValoreMenu(u"Mag.GesTaglie"_s).toText(), u"S")) {
            livello1 = rigaLiv1;
            livello2 = rigaLiv2;
        }
    }
    const Variant articolo = c.riga(u"Articolo"_s);
    const QString sql =
        u"Select * from ArticoliProg"_s + u" Where Anno = "_s
        + u.ValoreSql(c.testa(u"MovMagTes.Anno"_s), TipoValore::Intero) + u" And Magazzino = "_s
        + u.ValoreSql(Variant(psMagazzino), TipoValore::Testo) + u" And Articolo = "_s
        + u.ValoreSql(articolo, TipoValore::Testo) + condLivelli;
    if (!u.Vuoto(Variant(psChiaveProg), TipoValore::Testo))
        rs.Chiudi(psChiaveProg);
    GestDatabase &db = GestDatabase::globale();
    psChiaveProg =
        rs.Apri(db, db.chiaveAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    if (rs.Vuoto(psChiaveProg)) {
        if (storno)
            return Variant(qint16(0));
        rs.Aggiungi(psChiaveProg);
        rs.ImpostaValore(psChiaveProg, u"Anno"_s, c.testa(u"MovMagTes.Anno"_s));
        rs.ImpostaValore(psChiaveProg, u"Magazzino"_s, Variant(psMagazzino));
        rs.ImpostaValore(psChiaveProg, u"Articolo"_s, articolo);
        rs.ImpostaValore(psChiaveProg, u"Livello1"_s, livello1);
        rs.ImpostaValore(psChiaveProg, u"Livello2"_s, livello2);
        pdVarGiacenza = 0;
    } else {
        pdVarGiacenza = c.prog(u"QtaIniziale"_s) + c.prog(u"QtaCarico"_s) - c.prog(u"QtaScarico"_s);
        rs.Modifica(psChiaveProg);
    }

    const QString tipoMov = c.codice(u"MagCausali.TipoMov"_s);
    const Variant qualeProgrQta = c.testa(u"MagCausali.QualeProgrQta"_s);
    const qint16 n = u.TestoInIntero(qualeProgrQta, true, true);
    const QString segno = c.codice(u"MagCausali.Segno"_s);
    const bool aggMedioCar = uguale(c.codice(u"MagCausali.AggMedioCar"_s), u"S");

    if (!uguale(carScar, u"N")) {
        // 3. The main progressives: m for loads and unloads, v for the unload valuation.
        int v = 0;
        DataProg data = DataProg::Nessuna;
        if (uguale(tipoMov, u"V")) {
            if (n == 0) {
                ValoriInizialiSostituiti &prec = pcContesto.ValoriInizialiPrec;
                prec.QtaIniziale = c.prog(u"QtaIniziale"_s);
                prec.ValIniziale = c.prog(u"ValIniziale"_s);
                prec.ValInizialeLire = c.prog(u"ValInizialeLire"_s);
                // Replaced, not added to, in both modes.
                c.impostaProg(u"QtaIniziale"_s, arrotondaProg(q, prg.DecimaliQta));
                c.impostaProg(u"ValInizialeLire"_s, arrotondaProg(L, prg.DecimaliLira));
                c.impostaProg(u"ValIniziale"_s, arrotondaProg(E, prg.DecimaliEuro));
                if (aggMedioCar)
                    piAggMedioCar = 1;
                data = DataProg::Carico;
            }
        } else if (uguale(carScar, u"C") || uguale(carScar, u"S")) {
            const bool carico = uguale(carScar, u"C");
            const int m = uguale(segno, u"-") ? -s : s;
            const QString tipo = carico ? u"Carico"_s : u"Scarico"_s;
            c.aggiungiProg(u"Qta"_s + tipo, m * q, prg.DecimaliQta);
            c.aggiungiProg(u"Val"_s + tipo + u"Lire"_s, m * L, prg.DecimaliLira);
            c.aggiungiProg(u"Val"_s + tipo, m * E, prg.DecimaliEuro);
            // A load valued by the causal lowers the value of the unloads.
            v = carico ? -m : m;
            if (aggMedioCar)
                piAggMedioCar = qint16(carico ? m : -m);
            data = carico ? DataProg::Carico : DataProg::Scarico;
        } else {
            v = s;
        }

        // 4. Dates move forward only, in both modes.
        if (data != DataProg::Nessuna) {
            const QString campoData =
                data == DataProg::Carico ? u"DataUltCarico"_s : u"DataUltScarico"_s;
            const Variant dataReg = c.testa(u"DataReg"_s);
            if (dataReg.toDate() > rs.Valore(psChiaveProg, campoData).toDate())
                rs.ImpostaValore(psChiaveProg, campoData, dataReg);
        }

        // 5. Unload valuation; a causal without a valuation code values nothing.
        const Variant valorizz = rs.ValoreGrezzo(psChiaveTes, u"MagCausali.ValorizzScarico"_s);
        if (v != 0 && !valorizz.isNull() && !uguale(valorizz.toText(), u"N")) {
            double uL = 0;
            double uE = 0;
            if (storno) {
                uL = c.riga(u"ValScaricoLire"_s).toDouble();
                uE = c.riga(u"ValScarico"_s).toDouble();
            } else {
                costoScarico(c, valorizz.toText(), uL, uE);
            }
            c.aggiungiProg(u"ValScaUCLire"_s, v * uL * q, prg.DecimaliLira);
            c.aggiungiProg(u"ValScaUC"_s, v * uE * q, prg.DecimaliEuro);
            if (!storno) {
                if (piValoriScarico == 1) {
                    pdValScaricoLire = uL;
                    pdValScarico = uE;
                } else {
                    rs.Modifica(psChiaveRighe);
                    rs.ImpostaValore(psChiaveRighe, psTabRighe + u".ValScaricoLire"_s, Variant(uL));
                    rs.ImpostaValore(psChiaveRighe, psTabRighe + u".ValScarico"_s, Variant(uE));
                    rs.Aggiorna(psChiaveRighe);
                }
            }
        }

        // 6. The movement's supplier becomes the article's usual one, through the line's join.
        const bool fornitore = uguale(c.codice(u"MagCausali.Prov"_s), u"F")
                               || uguale(c.codice(u"MagCausali.Dest"_s), u"F");
        if (fornitore && pbAggFornAbituale
            && uguale(LeggiValoreMenu(u"Mag.AggForArt"_s).toText(), u"S")) {
            rs.Modifica(psChiaveRighe);
            rs.ImpostaValore(psChiaveRighe, u"Articoli.GruppoForAb"_s, c.testa(u"GruppoCliFor"_s));
            rs.ImpostaValore(psChiaveRighe, u"Articoli.MastroForAb"_s, c.testa(u"MastroCliFor"_s));
            rs.ImpostaValore(psChiaveRighe, u"Articoli.ContoForAb"_s, c.testa(u"ContoCliFor"_s));
            rs.Aggiorna(psChiaveRighe);
        }
    }

    // 7. The numbered progressives.
    if (n > 0) {
        const QString numero = QString::number(n);
        if (uguale(tipoMov, u"V")) {
            c.impostaProg(u"ProgrQtaIniz"_s + numero, q);
        } else {
            // An empty source counts neither as a warehouse nor as anything else.
            const Variant prov = rs.ValoreGrezzo(psChiaveTes, u"MagCausali.Prov"_s);
            bool inverso = false;
            if (uguale(carScar, u"C"))
                inverso = uguale(segno, u"-");
            else if (uguale(carScar, u"S"))
                inverso = uguale(segno, u"+");
            else if (!prov.isNull() && uguale(prov.toText(), u"M"))
                inverso = uguale(segno, u"+");
            else if (!prov.isNull())
                inverso = uguale(segno, u"-");
            c.aggiungiProg(u"ProgrQta"_s + numero, (inverso ? -s : s) * q, prg.DecimaliQta);
        }
    }

    // 8. The change of the row's stock, and the one write of the row.
    const double giacenza = u.TestoInDoppio(rs.Valore(psChiaveProg, u"QtaIniziale"_s))
                            + u.TestoInDoppio(rs.Valore(psChiaveProg, u"QtaCarico"_s))
                            - u.TestoInDoppio(rs.Valore(psChiaveProg, u"QtaScarico"_s));
    pdVarGiacenza = arrotondaProg(giacenza - pdVarGiacenza, prg.DecimaliQta);
    rs.Aggiorna(psChiaveProg);
    return Variant(qint16(0));
}
