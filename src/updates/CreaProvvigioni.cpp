/*
 * Writes the agents' commissions of one invoice, for up to two agents, inside one transaction.
 * Each agent with a commission type other than N and a non-blank code gets empty dynasets on the
 * commission header and detail tables, plus its row of Agenti. The agent's TipoCalcolo picks
 * either one computation from the invoice's own percentage (T or P) or one per article line from
 * that line's percentage. CreaTestataProvv and CreaDettagliProvv write the rows, the invoice's
 * lock state marks the start and end of the phase, and errors collect in the UtilAggFatt list that
 * is copied out at the end.
 */
#include "common/blocchi.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/StatiLock.h"
#include "updates/logging.h"
#include "updates/provvigioni.h"

#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

/// What CreaProvvigioni keeps of one of the invoice's two agents.
struct AgenteFattura
{
    QString codice;
    // Keys of the recordsets apriAgente opens; they stay empty for an agent never looked up and
    // are cleared again by chiudiAgente.
    QString keyProvTes;
    QString keyProvDett;
    QString keyAgenti;
    bool nessunaRiga = true;     // no commission on this invoice, or no row in Agenti
    bool perRiga = false;        // the commission is computed line by line
    bool testataScritta = false; // the per-line header is written
    // Passed with rigDet to CreaTestataProvv and CreaDettagliProvv for this agent; both start at 0
    // on each call, since agenti is built anew.
    qint32 idTest = 0;
    qint32 rigDet = 0;
};

// TipoCalcolo and TipoRiga codes compare without regard to case, so t counts as T.
bool ugualeTesto(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void apriAgente(GestRecordset &rs, AgenteFattura &agente)
{
    GestDatabase &db = GestDatabase::globale();
    const QString chiaveDb = db.chiaveAzienda();
    // The 1=2 condition opens the commission tables with no rows, so nothing existing is loaded
    // and the dynaset serves for the rows written later.
    agente.keyProvTes = rs.Apri(db, chiaveDb, QString(), u"select * from FattProvTes where 1=2"_s,
                                false, GestRecordset::TipoDynaset);
    agente.keyProvDett = rs.Apri(db, chiaveDb, QString(), u"select * from FattProvDett where 1=2"_s,
                                 false, GestRecordset::TipoDynaset);
    // The agent's row comes with its subagent's row through a left join, so an agent with no
    // subagent still yields one row.
    agente.keyAgenti =
        rs.Apri(db, chiaveDb, QString(),
                u"Select Agenti.*,SubAgenti.* "_s
                    + u" from Agenti left join Agenti as SubAgenti On Agenti.SubAgente = "
                      "SubAgenti.Agente"_s
                    + u" Where Agenti.Agente = "_s
                    + UtilGenerali::istanza().ValoreSql(Variant(agente.codice), TipoValore::Testo),
                false, GestRecordset::TipoDynaset);
    // An agent missing from Agenti stays nessunaRiga and is left out of every computation below.
    agente.nessunaRiga = rs.Vuoto(agente.keyAgenti);
    if (!agente.nessunaRiga) {
        rs.UltimoRecord(agente.keyAgenti);
        rs.PrimoRecord(agente.keyAgenti);
    }
}

void chiudiAgente(GestRecordset &rs, AgenteFattura &agente)
{
    // Each key is closed in its own try, so one failure does not leave the other recordsets open;
    // every key is cleared either way.
    for (QString *chiave : {&agente.keyProvTes, &agente.keyProvDett, &agente.keyAgenti}) {
        try {
            rs.Chiudi(*chiave);
        } catch (const VbError &e) {
            // A recordset that cannot be closed takes nothing written with it.
            qCDebug(lcUpdates) << "CreaProvvigioni: chiusura" << e.number() << e.description();
        }
        chiave->clear();
    }
}

void statoLockFattura(const QString &stato, QString &psKeyLock)
{
    RiscriviStatoLock(stato, psKeyLock, {.descrizione = u"Il movimento"_s}, true);
}

} // namespace

void AggiornamentiFatturaProgramma::CreaProvvigioni(GestRecordset &pgGestRs, QString &psKeyLock,
                                                    const QString &psKeyFatTest,
                                                    const QString &psKeyTestata,
                                                    const QString &psKeyDett, qint32 &plNumErrori,
                                                    QString &psErrori)
{
    GestRecordset &rs = pgGestRs;
    UtilAggFatt &modulo = m_utilAggFatt;
    modulo.msFase = u"Creazione Provvigioni"_s;
    // The module's error list is emptied first, so what is copied out at the end is only this
    // call's errors.
    modulo.AzzeraErrori();

    std::array<AgenteFattura, 2> agenti;
    std::optional<Transazione> transazione;
    try {
        const Variant tipo1 = rs.ValoreGrezzo(psKeyFatTest, u"TipoProvv"_s);
        const Variant tipo2 = rs.ValoreGrezzo(psKeyFatTest, u"TipoProvv2"_s);
        // Both types N, or (below) both agent codes empty, end the call before any transaction
        // starts and without touching plNumErrori or psErrori.
        if (vb::Uguale(tipo1, Variant(u"N"_s), true) && vb::Uguale(tipo2, Variant(u"N"_s), true))
            return;
        agenti[0].codice = rs.Valore(psKeyFatTest, u"Agente1"_s).toText();
        agenti[1].codice = rs.Valore(psKeyFatTest, u"Agente2"_s).toText();
        if (agenti[0].codice.isEmpty() && agenti[1].codice.isEmpty())
            return;

        // The transaction starts only once there is an agent to look at; from here each path
        // either commits it or rolls it back in the catch.
        transazione.emplace();
        const std::array<Variant, 2> tipi = {tipo1, tipo2};
        for (int i = 0; i < 2; ++i) {
            // An agent is looked up only when its own type is not N and its code is not blank;
            // otherwise it keeps nessunaRiga true.
            if (vb::Diverso(tipi[i], Variant(u"N"_s), true)
                && !agenti[i].codice.trimmed().isEmpty())
                apriAgente(rs, agenti[i]);
        }
        // With neither agent found, the empty transaction is committed and the lock state is left
        // as it was.
        if (agenti[0].nessunaRiga && agenti[1].nessunaRiga) {
            for (AgenteFattura &agente : agenti)
                chiudiAgente(rs, agente);
            transazione->conferma();
            return;
        }

        // The lock state changes only when there is an agent to write for; FatturaFinita follows
        // only at the end of a run without error.
        statoLockFattura(StatiLock::FatturaProvvigioni, psKeyLock);
        // The detail cursor is put on its first row before either kind of computation reads the
        // lines.
        rs.PrimoRecord(psKeyDett);

        const std::array<QString, 2> percFattura = {u"PercProvv1"_s, u"PercProvv2"_s};
        for (int i = 0; i < 2; ++i) {
            AgenteFattura &agente = agenti[i];
            if (agente.nessunaRiga)
                continue;
            const QString tipo =
                rs.Valore(agente.keyAgenti, u"Agenti.TipoCalcolo"_s, 0, Variant(u"N"_s)).toText();
            agente.perRiga = !ugualeTesto(tipo, u"T"_s) && !ugualeTesto(tipo, u"P"_s);
            if (agente.perRiga)
                continue;
            // For T or P, one header and one detail pass come from the invoice's PercProvv1 or
            // PercProvv2; a zero percentage writes nothing for this agent.
            const double perc = rs.Valore(psKeyFatTest, percFattura[i]).toDouble();
            if (perc != 0) {
                CreaTestataProvv(rs, agente.keyProvTes, agente.codice, agente.keyAgenti,
                                 psKeyFatTest, psKeyTestata, agente.idTest);
                CreaDettagliProvv(rs, perc, agente.rigDet, agente.keyAgenti, agente.keyProvDett,
                                  psKeyFatTest, psKeyTestata, psKeyDett, agente.idTest);
            }
        }

        if (agenti[0].perRiga || agenti[1].perRiga) {
            if (!rs.Vuoto(psKeyDett)) {
                rs.UltimoRecord(psKeyDett);
                rs.PrimoRecord(psKeyDett);
            }
            while (!rs.FineRecord(psKeyDett)) {
                const QString tipoRiga = rs.Valore(psKeyDett, u"TipoRiga"_s).toText();
                // Only lines of TipoRiga A or M earn commissions, but every line is still stepped
                // over below.
                if (ugualeTesto(tipoRiga, u"A"_s) || ugualeTesto(tipoRiga, u"M"_s)) {
                    for (int i = 0; i < 2; ++i) {
                        AgenteFattura &agente = agenti[i];
                        if (!agente.perRiga)
                            continue;
                        // The line's own percentage field for the agent's index is read, e.g.
                        // PercProvv2 for the second agent; zero skips this line for that agent.
                        const double perc = rs.Valore(psKeyDett, percFattura[i]).toDouble();
                        if (perc == 0)
                            continue;
                        // The header is written once, on the first line with a percentage. For
                        // example, lines at 0, 5 and 3 percent write it on the second line and
                        // then add two details.
                        if (!agente.testataScritta) {
                            CreaTestataProvv(rs, agente.keyProvTes, agente.codice, agente.keyAgenti,
                                             psKeyFatTest, psKeyTestata, agente.idTest);
                            agente.testataScritta = true;
                        }
                        CreaDettagliProvv(rs, perc, agente.rigDet, agente.keyAgenti,
                                          agente.keyProvDett, psKeyFatTest, psKeyTestata, psKeyDett,
                                          agente.idTest);
                    }
                }
                // The level rows of a line follow it with the same RigLiv: the line counts once.
                const Variant rigLiv = rs.ValoreGrezzo(psKeyDett, u"FatDett.RigLiv"_s);
                // Example: rows with RigLiv 4, 4, 5 are handled at the first 4 and at the 5; the
                // second 4 is stepped over.
                rs.Successivo(psKeyDett);
                while (!rs.FineRecord(psKeyDett)
                       && vb::Uguale(rs.ValoreGrezzo(psKeyDett, u"FatDett.RigLiv"_s), rigLiv))
                    rs.Successivo(psKeyDett);
            }
        }

        statoLockFattura(StatiLock::FatturaFinita, psKeyLock);
        transazione->conferma();
    } catch (const VbError &e) {
        // Any VbError from the steps above is logged, added to the module's list, and undoes the
        // transaction if it is still open; a failed rollback is only logged.
        qCWarning(lcUpdates) << "CreaProvvigioni:" << e.number() << e.description();
        modulo.AccodaErroreAggFatt(qint32(e.number()), e.description());
        if (transazione && transazione->attiva()) {
            try {
                transazione->annulla();
            } catch (const VbError &annullamento) {
                qCWarning(lcUpdates) << "CreaProvvigioni: annullamento" << annullamento.number()
                                     << annullamento.description();
            }
        }
    }
    // The agents' recordsets are closed after success and failure alike, and then this call's
    // errors are copied to the caller.
    for (AgenteFattura &agente : agenti)
        chiudiAgente(rs, agente);
    plNumErrori = modulo.miNumErrori;
    psErrori = modulo.msErrori;
}
