/*
 * Writes one commission header row (FattProvTes) for an invoice and an agent. It copies the
 * invoice's customer and document fields, its totals signed by the document's sign, and an advance
 * that adds the footer's gifts and withholding. The footer is computed inside a savepoint that is
 * confirmed only when it reports no errors. The header's IdTest is the greatest stored one plus
 * one, taken in prepara before each write in scrivi; when error 3022 arises, the pending addition
 * is undone before another try. At the end the recordset is left on the last modified row.
 */
#include "common/blocchi.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "updates/logging.h"
#include "updates/provvigioni.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SorgenteTestata = u"CreaTestataProvv"_s;

bool testoUguale(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// An amount of the invoice in the company currency: its lire when the company does not keep
/// the euro, else its euro.
double importoInMonetaAzienda(const Variant &importo, const Variant &cambio,
                              const QString &operatore, const QString &moneta)
{
    const StatoProgramma &p = Programma();
    const LireEuro r = ConvertiInLireEuro(importo, cambio, operatore, moneta);
    // Case-insensitive: when the company currency code equals the euro code, the euro amount is
    // returned, otherwise the lire amount.
    return testoUguale(p.sCodEuro, p.MonetaAzienda) ? r.euro : r.lire;
}

} // namespace

void NuovoIdTestProvv(GestRecordset &pgGestRs, qint32 &plIdTest)
{
    GestDatabase &db = GestDatabase::globale();
    const QString chiave = pgGestRs.Apri(db, db.chiaveAzienda(), QString(),
                                         u"Select top 1 * from FattProvTes order by IdTest DESC"_s,
                                         false, GestRecordset::TipoSnapshot);
    // An empty FattProvTes gives 0, so the first header gets IdTest 1 after the caller's
    // increment; a greatest stored number of 57 gives 57, then 58.
    plIdTest = pgGestRs.Vuoto(chiave) ? 0 : pgGestRs.Valore(chiave, u"IdTest"_s).toLong();
    pgGestRs.Chiudi(chiave);
}

void CreaTestataProvv(GestRecordset &pgGestRs, const QString &psKeyProvTes, const QString &psAgente,
                      const QString &pvKeyAgenti, const QString &psKeyFatTest,
                      const QString &psKeyTestata, qint32 &plIdTest)
{
    GestRecordset &rs = pgGestRs;
    const StatoProgramma &p = Programma();
    const auto fat = [&](const QString &campo) { return rs.ValoreGrezzo(psKeyFatTest, campo); };
    const auto age = [&](const QString &campo) { return rs.ValoreGrezzo(pvKeyAgenti, campo); };

    double omaggi = 0;
    double ritenuta = 0;
    {
        // The footer's own errors only leave the invoice's advance as stored: its reads run
        // under a savepoint, so that a failed one (which aborts a PostgreSQL transaction) does
        // not take the commissions' transaction with it.
        Transazione puntoPiede(GestDatabase::globale());
        scCalcPiedeFat piede;
        piede.osTabTesta = u"FatTest"_s;
        piede.osTabDett = u"FatDett"_s;
        piede.osTabLiv = u"FatLiv"_s;
        piede.osTabSpese = u"FatSpese"_s;
        piede.CalcPiedeFat(rs.Valore(psKeyFatTest, u"FatTest.Anno"_s).toInt(),
                           rs.Valore(psKeyFatTest, u"FatTest.NumRif"_s).toLong(), false, -1);
        // With footer errors, gifts and withholding stay 0 and the savepoint is left unconfirmed.
        if (piede.oiNumErrori < 1) {
            omaggi = piede.odTotOmaggi.toDouble();
            ritenuta = piede.odRitAcc.toDouble();
            puntoPiede.conferma();
        }
    }
    // -1 when the document type's Segno is "-", so such a document stores negative totals:
    // TotDocum 100 becomes ImportoFatt -100.
    const Variant segno = Variant(qint16(
        vb::Uguale(rs.ValoreGrezzo(psKeyTestata, u"FattDocumenti.Segno"_s), Variant(u"-"_s), true)
            ? -1
            : 1));
    const Variant valutaAgente = rs.Valore(pvKeyAgenti, u"Agenti.Valuta"_s, 0, Variant(u"N"_s));
    const Variant monetaFattura = fat(u"Moneta"_s);
    // Conversion happens only when the agent's Valuta is "N" (also the default when missing) and
    // the invoice currency differs from the company's.
    const bool convertita = vb::Uguale(valutaAgente, Variant(u"N"_s), true)
                            && vb::Diverso(monetaFattura, Variant(p.MonetaAzienda), true);

    // FattProvTes is keyed on IdTest: when another user's commissions took the number between
    // the reading and the writing, the header is written again, under a savepoint, with the
    // greatest number read anew.
    const auto prepara = [&](int) {
        NuovoIdTestProvv(rs, plIdTest);
        // Stops with an overflow error instead of incrementing past the largest qint32.
        if (plIdTest == std::numeric_limits<qint32>::max())
            vb::raise(vb::ErrOverflow, SorgenteTestata);
        ++plIdTest;
    };
    const auto scrivi = [&] {
        const auto imposta = [&](const QString &campo, const Variant &valore) {
            rs.ImpostaValore(psKeyProvTes, campo, valore);
        };
        rs.Aggiungi(psKeyProvTes);
        imposta(u"IdTest"_s, Variant(plIdTest));
        imposta(u"Agente"_s, Variant(psAgente));
        for (const QString &campo : {u"GruppoCli"_s, u"MastroCli"_s, u"ContoCli"_s, u"DataDoc"_s,
                                     u"FattDocumento"_s, u"PreDoc"_s, u"NumDoc"_s})
            imposta(campo, fat(campo));
        if (convertita) {
            const QString operatore = rs.Valore(psKeyTestata, u"Monete.Operatore"_s).toText();
            const QString moneta = monetaFattura.toText();
            imposta(u"Moneta"_s, Variant(p.MonetaAzienda));
            // The amounts below are already in the company currency, so the stored rate is 1.
            imposta(u"Cambio"_s, Variant(qint16(1)));
            imposta(u"TotMerceFatt"_s,
                    Variant(segno.toDouble()
                            * importoInMonetaAzienda(fat(u"TotMerce"_s), fat(u"Cambio"_s),
                                                     operatore, moneta)));
            imposta(u"ImportoFatt"_s,
                    Variant(segno.toDouble()
                            * importoInMonetaAzienda(fat(u"TotDocum"_s), fat(u"Cambio"_s),
                                                     operatore, moneta)));
        } else {
            imposta(u"Moneta"_s, monetaFattura);
            imposta(u"Cambio"_s, fat(u"Cambio"_s));
            imposta(u"TotMerceFatt"_s, vb::Mul(fat(u"TotMerce"_s), segno));
            imposta(u"ImportoFatt"_s, vb::Mul(fat(u"TotDocum"_s), segno));
        }
        imposta(u"Listino"_s, fat(u"Listino"_s));
        imposta(u"SubAgente"_s, age(u"Agenti.SubAgente"_s));
        imposta(u"StatoSubAge"_s, Variant(u"N"_s));
        imposta(u"Stato"_s, Variant(u"N"_s));
        imposta(u"Sospeso"_s, Variant(u"N"_s));
        // Stored advance plus gifts plus withholding: 50 + 10 + 20 gives 80.
        imposta(u"Acconto"_s,
                vb::Add(vb::Add(fat(u"Acconto"_s), Variant(omaggi)), Variant(ritenuta)));
        imposta(u"TipoCalcoloAge"_s, age(u"Agenti.TipoCalcolo"_s));
        imposta(u"TipoLiquidAge"_s, age(u"Agenti.TipoLiquid"_s));
        imposta(u"TipoCalcoloSub"_s, age(u"SubAgenti.TipoCalcolo"_s));
        imposta(u"TipoLiquidSub"_s, age(u"SubAgenti.TipoLiquid"_s));
        rs.Aggiorna(psKeyProvTes);
    };
    ScritturaRitentata(GestDatabase::globale(), TentativiTestataProvv, {3022})
        .dopoErrore([&](const VbError &, int, bool riprova) {
            // The row added by the failed try is cancelled only if the recordset is still open, so
            // the next try starts from a fresh Aggiungi.
            if (rs.Aperto(psKeyProvTes))
                rs.AnnullaModifica(psKeyProvTes);
            if (riprova)
                qCDebug(lcUpdates)
                    << "FattProvTes: IdTest" << plIdTest << "already taken, retrying";
        })
        .esegui(prepara, scrivi);
    // Leaves the recordset on the header just written.
    rs.VaiUltimoModificato(psKeyProvTes);
}
