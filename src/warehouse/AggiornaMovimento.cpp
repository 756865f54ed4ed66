#include "warehouse/AggiornaMovimento.h"

#include "common/blocchi.h"
#include "common/iva.h"
#include "core/ValoriMenu.h"
#include "core/logging.h"
#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/progress/AvanzamentoElab.h"
#include "suite/util/confronti.h"
#include "warehouse/ContestoAggMagazzino.h"
#include "warehouse/MostraErroreAggMov.h"
#include "warehouse/interrogazioniMovimento.h"
#include "warehouse/tabelleMovimento.h"

#include <QPointer>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Without a user behind the messages, the question on locked or changed data is answered Yes at
/// most this many times for one line: a lock held for good does not keep the run spinning.
constexpr int MassimoSiSenzaUtente = 3;
/// The attempt at which the automatic restarts of a line end and the user is asked.
constexpr long TentativoDomanda = 10;

/// The statement of a line that failed.
enum class FaseRiga
{
    Inizio,
    Smistamento,
    Trasferimento,
    Eliminazione,
    Conferma,
};

enum class EsitoRiga
{
    Fatta,
    Abbandonata,
    Sparita, ///< not found again after its rollback: nothing left to do for it
    Fermata, ///< the walk stops
};

/// An error met while moving between lines: it stops the walk.
struct ErroreNavigazione
{
    VbError errore;
};

/// The text of a failure that stops a walk before or between its lines: the movement, what was
/// not done and the error with its description.
QString testoFallimento(qint16 anno, qint32 numReg, const QString &cosa, long numero,
                        const QString &descrizione)
{
    return u"Movimento di magazzino "_s + QString::number(anno) + u"/"_s + QString::number(numReg)
           + u": "_s + cosa + u": Errore ("_s + QString::number(numero) + u") "_s + descrizione;
}

/// One walk over the lines of a movement, posting (from the scratch tables) or reversing.
class CamminoRighe
{
public:
    CamminoRighe(bool storno, qint16 anno, qint32 numReg, GestRecordset &rs,
                 const QString &chiaveTes, const QString &tipoRiga, const SmistamentoRiga &smista)
        : m_storno(storno)
        , m_dettaglio(uguale(tipoRiga, u"D"))
        , m_anno(anno)
        , m_numReg(numReg)
        , m_rs(rs)
        , m_chiaveTes(chiaveTes)
        , m_tipoRiga(tipoRiga)
        , m_smista(smista)
    {
        m_contesto.NonRipartireSpese = storno;
        m_tabRighe =
            storno ? (m_dettaglio ? TabelleMovimento::Dettaglio : TabelleMovimento::Livelli)
                   : (m_dettaglio ? TabelleMovimento::DettaglioApp : TabelleMovimento::LivelliApp);
        m_testoRiga = (storno ? u"Disaggiornamento movimenti in corso: "_s
                              : u"Aggiornamento movimenti in corso: "_s)
                      + (m_dettaglio ? u"Righe di dettaglio"_s : u"Righe dei livelli"_s);
    }

    QString chiaveRighe;
    QString chiaveDest; ///< posting: the movement's own table, into which each line is copied
    double totaleSpese = 0;
    QString ripartSpese;
    qint32 risultato = 0;
    QString testoErrore;

    /// Opens the progress display on the number of lines.
    void apriAvanzamento()
    {
        m_numRighe = qint32(m_rs.NumRecord(chiaveRighe));
        QPointer<QObject> finestra;
        AvanzamentoElab::attivo().Apri(
            finestra, m_numRighe, m_testoRiga, 0, true, true, 16,
            m_storno ? u" Disaggiornamento Movimenti"_s : u" Aggiornamento Movimenti"_s, 2, true);
    }

    /// What a walk stopped before or between its lines leaves undone.
    QString testoNonFatte() const
    {
        return m_storno ? u"righe non disaggiornate"_s : u"righe non aggiornate"_s;
    }

    /// Walks the lines until none is left to handle or one stops the walk.
    void cammina()
    {
        try {
            while (!m_fine && !m_rs.FineRecord(chiaveRighe)) {
                AvanzamentoElab &avanzamento = AvanzamentoElab::attivo();
                avanzamento.Messaggio(m_testoRiga);
                const long restanti = m_rs.NumRecord(chiaveRighe) - m_abbandonate.size();
                avanzamento.Avanza(qint32(m_numRighe - restanti + 1), std::nullopt, true);
                const EsitoRiga esito = riga();
                if (esito == EsitoRiga::Fermata)
                    return;
                prossima(esito);
            }
        } catch (const ErroreNavigazione &e) {
            fermaPerErrore(e.errore);
        } catch (const VbError &e) {
            fermaPerErrore(e);
        }
    }

private:
    void fermaPerErrore(const VbError &e)
    {
        MsgErrore(e);
        if (risultato != 0)
            return;
        risultato = qint32(e.number());
        testoErrore =
            testoFallimento(m_anno, m_numReg, testoNonFatte(), e.number(), e.description());
    }

    /// What tells the current line apart from the movement's others: its line number, and for a
    /// level line its two levels.
    QString identita() const
    {
        QString id = m_rs.Valore(chiaveRighe, m_tabRighe + u".RigLiv"_s).toText();
        if (!m_dettaglio)
            id += u'\x1f' + m_rs.Valore(chiaveRighe, m_tabRighe + u".Livello1"_s).toText() + u'\x1f'
                  + m_rs.Valore(chiaveRighe, m_tabRighe + u".Livello2"_s).toText();
        return id;
    }

    /// After a line is done, the first line not given up; in a reversal on rows that a delete
    /// does not take out of the selection, the line after the one just handled.
    void prossima(EsitoRiga esito)
    {
        try {
            if (m_posFerma == -1) {
                vaiAllaPrima();
                return;
            }
            const long pos = esito == EsitoRiga::Fatta ? m_posFerma : m_posRiga;
            if (pos >= m_rs.NumRecord(chiaveRighe) - 1) {
                m_fine = true;
                return;
            }
            m_rs.VaiAPosizione(chiaveRighe, pos + 1);
        } catch (const VbError &e) {
            throw ErroreNavigazione{e};
        }
    }

    void vaiAllaPrima()
    {
        if (m_rs.NumRecord(chiaveRighe) == 0) {
            m_fine = true;
            return;
        }
        m_rs.PrimoRecord(chiaveRighe);
        while (!m_rs.FineRecord(chiaveRighe) && m_abbandonate.contains(identita()))
            m_rs.Successivo(chiaveRighe);
    }

    /// Reads the lines again after a rollback, which their rows in memory do not know of, and
    /// stands on the line again: false when it is no longer there.
    bool ritrova(const QString &id)
    {
        try {
            if (!m_storno)
                m_rs.Riapri(chiaveDest);
            m_rs.Riapri(chiaveRighe);
            for (; !m_rs.FineRecord(chiaveRighe); m_rs.Successivo(chiaveRighe)) {
                if (identita() == id)
                    return true;
            }
            return false;
        } catch (const VbError &e) {
            throw ErroreNavigazione{e};
        }
    }

    /// One line in a transaction of its own, started again on locked or changed data.
    EsitoRiga riga()
    {
        const QString id = identita();
        m_posRiga = m_rs.Posizione(chiaveRighe);
        long tentativo = m_storno ? 0 : 1;
        int siSenzaUtente = 0;
        for (;;) {
            FaseRiga fase = FaseRiga::Inizio;
            try {
                Transazione transazione;
                fase = FaseRiga::Smistamento;
                double valScaricoLire = 0;
                double valScarico = 0;
                const Variant esito =
                    m_smista(m_contesto, m_storno ? u"D"_s : u"A"_s, false, m_rs, m_chiaveTes,
                             chiaveRighe, m_tipoRiga, true, 0, valScaricoLire, valScarico, true,
                             true, totaleSpese, ripartSpese);
                qCDebug(lcCore) << "riga" << id << "esito" << esito.toText();
                if (!m_storno) {
                    fase = FaseRiga::Trasferimento;
                    m_rs.TrasferisciRecord(chiaveRighe, chiaveDest, true, true, false);
                }
                fase = FaseRiga::Eliminazione;
                const long contoPrima = m_rs.NumRecord(chiaveRighe);
                const long posizione = m_rs.Posizione(chiaveRighe);
                m_rs.Elimina(chiaveRighe);
                const bool restaInSelezione = m_rs.NumRecord(chiaveRighe) == contoPrima;
                fase = FaseRiga::Conferma;
                transazione.conferma();
                if (m_storno && restaInSelezione)
                    m_posFerma = posizione;
                return EsitoRiga::Fatta;
            } catch (const VbError &e) {
                // The guard has rolled the line back whole.
                qCWarning(lcCore) << "riga" << id << "errore" << e.number() << e.description();
                if (!ritrova(id))
                    return EsitoRiga::Sparita;
                const long numero = e.number();
                if (numero == vb::ErrBloccato || numero == vb::ErrModificatoDaAltri) {
                    if (riprovaDopoBlocco(numero, tentativo, siSenzaUtente))
                        continue;
                } else {
                    mostraErrore(e);
                    if (!m_storno && fase == FaseRiga::Eliminazione) {
                        // The line would be the first row again: the walk stops rather than
                        // take it twice.
                        abbandona(id, e);
                        return EsitoRiga::Fermata;
                    }
                }
                abbandona(id, e);
                return EsitoRiga::Abbandonata;
            }
        }
    }

    /// Counts one more attempt on locked (3260) or changed (3197) data and shows it: true to
    /// start the line again. After the automatic attempts the user is asked.
    bool riprovaDopoBlocco(long numero, long &tentativo, int &siSenzaUtente)
    {
        const bool bloccati = numero == vb::ErrBloccato;
        if (tentativo < TentativoDomanda) {
            // Posting counts a lock before it shows it, a change after; reversing counts first.
            if (m_storno || bloccati) {
                ++tentativo;
                mostraTentativo(bloccati, tentativo);
            } else {
                mostraTentativo(bloccati, tentativo);
                ++tentativo;
            }
            return true;
        }
        const bool utente = MessageService::attivo().utentePresente();
        if (!utente && siSenzaUtente >= MassimoSiSenzaUtente)
            return false;
        const QString domanda =
            (bloccati ? u"Dati in uso da altri: RIPROVARE"_s
                      : u"Dati modificati da altri: RIPROVARE"_s)
            + u"\r\n"_s
            + u"(In caso contrario i dati delle sintesi movimenti potrebbero non essere giusti)"_s;
        if (vb::MsgBox(domanda, vb::vbYesNo + vb::vbQuestion) != vb::vbYes)
            return false;
        if (!utente)
            ++siSenzaUtente;
        tentativo = 1;
        mostraTentativo(bloccati, tentativo);
        return true;
    }

    void mostraTentativo(bool bloccati, long tentativo)
    {
        AvanzamentoElab::attivo().Messaggio(
            m_testoRiga + u"\r\n"_s
            + (bloccati ? u"Dati bloccati tentativo n. "_s : u"Dati modificati tentativo n. "_s)
            + QString::number(tentativo));
    }

    void mostraErrore(const VbError &e)
    {
        // A lost connection stops the run, whose window tells it once with the run's list, where
        // the line given up has its entry.
        if (ConnessioneAziendaPersa()) {
            qCWarning(lcCore) << "finestra di errore non mostrata, connessione interrotta:"
                              << e.description();
            return;
        }
        const QString testo =
            u"Errore ("_s + QString::number(e.number()) + u") "_s + e.description();
        const QString titolo = m_storno ? u"Errore durante il Disaggiornamento"_s
                                        : u"Errore durante l'Aggiornamento"_s;
        try {
            MostraErroreAggMov(Variant(testo), Variant(titolo), m_rs, m_chiaveTes, chiaveRighe,
                               m_dettaglio ? TabelleMovimento::Dettaglio
                                           : TabelleMovimento::Livelli);
        } catch (const VbError &errore) {
            // The window could not read the line: the error is still told.
            qCWarning(lcCore) << "finestra di errore" << errore.description();
            MsgErrore(e);
        }
    }

    /// The line stays as it was; the first line given up makes the walk's result.
    void abbandona(const QString &id, const VbError &e)
    {
        m_abbandonate.insert(id);
        if (risultato != 0)
            return;
        risultato = qint32(e.number());
        QString riga = m_rs.Valore(chiaveRighe, m_tabRighe + u".RigLiv"_s).toText();
        if (!m_dettaglio)
            riga += u" ("_s + m_rs.Valore(chiaveRighe, m_tabRighe + u".Livello1"_s).toText()
                    + u" "_s + m_rs.Valore(chiaveRighe, m_tabRighe + u".Livello2"_s).toText()
                    + u")"_s;
        testoErrore = u"Movimento di magazzino "_s + QString::number(m_anno) + u"/"_s
                      + QString::number(m_numReg) + u", riga "_s + riga
                      + (m_storno ? u" non disaggiornata: "_s : u" non aggiornata: "_s)
                      + u"Errore ("_s + QString::number(e.number()) + u") "_s + e.description();
    }

    const bool m_storno;
    const bool m_dettaglio;
    const qint16 m_anno;
    const qint32 m_numReg;
    GestRecordset &m_rs;
    const QString &m_chiaveTes;
    const QString m_tipoRiga;
    const SmistamentoRiga &m_smista;
    ContestoAggMagazzino m_contesto;
    QString m_tabRighe;
    QString m_testoRiga;
    qint32 m_numRighe = 0;
    QSet<QString> m_abbandonate;
    bool m_fine = false;
    long m_posFerma = -1; ///< reversing: the position of a deleted row that stays in the selection
    long m_posRiga = -1;  ///< the position of the line being handled
};

void consegnaErrore(const CamminoRighe &cammino, QString *psErrore)
{
    if (psErrore)
        *psErrore = cammino.testoErrore;
}

/// The movement's header read when the key is blank (LeggiTestataMovimento): 0, or the error's
/// number, its text in psErrore when given.
qint32 leggiTestata(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                    QString &psChiaveTes, QString *psErrore)
{
    ErroreCorrente errore;
    const qint32 esito = LeggiTestataMovimento(piAnno, plNumReg, pgRecordset, psChiaveTes, &errore);
    if (esito > 0 && psErrore)
        *psErrore = testoFallimento(piAnno, plNumReg, u"testata non letta"_s, errore.numero,
                                    errore.descrizione);
    return esito;
}

} // namespace

qint32 AggiornaMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                         const QString &psTipoRiga, const Variant &pvMostraAvanz,
                         QString &psChiaveTes, QString &psChiaveRighe, qint16 piDaAppoggio,
                         const QString &psStato, qint16 &piModoErrore, qint16 piFiltroStato,
                         QString *psErrore, const SmistamentoRiga &pfSmista)
{
    Q_UNUSED(pvMostraAvanz);
    Q_UNUSED(piDaAppoggio);
    Q_UNUSED(psStato);
    Q_UNUSED(piModoErrore);
    Q_UNUSED(piFiltroStato);
    if (psErrore)
        psErrore->clear();
    if (const qint32 testata = leggiTestata(piAnno, plNumReg, pgRecordset, psChiaveTes, psErrore);
        testata > 0)
        return testata;

    CamminoRighe cammino(false, piAnno, plNumReg, pgRecordset, psChiaveTes, psTipoRiga, pfSmista);
    try {
        GestDatabase &db = GestDatabase::globale();
        cammino.chiaveRighe = pgRecordset.Apri(db, db.chiaveAzienda(), QString(),
                                               SqlRigheMovimento(piAnno, plNumReg, psTipoRiga,
                                                                 TabelleMovimento::DettaglioApp,
                                                                 TabelleMovimento::LivelliApp),
                                               false, GestRecordset::TipoDynaset);
        psChiaveRighe = cammino.chiaveRighe;
        cammino.chiaveDest = pgRecordset.Apri(
            db, db.chiaveAzienda(), QString(),
            ApriTabellaVuota(psTipoRiga, TabelleMovimento::Dettaglio, TabelleMovimento::Livelli),
            false, GestRecordset::TipoDynaset);
        cammino.apriAvanzamento();

        const Variant spese = pgRecordset.Valore(psChiaveTes, u"MovMagTes.ImportoSpese"_s);
        if (ConfrontaValori(spese, Variant(0), -8) != 0) {
            cammino.ripartSpese =
                LeggiParPersonal(u"Magazzino"_s, u"RipartSpesePercVal"_s, Variant(u"V"_s)).toText();
            // Level lines too are given the total of the scratch detail lines.
            cammino.totaleSpese =
                TotaliMovimento(
                    pgRecordset.Valore(psChiaveTes, u"MagCausali.RipartSpese"_s).toText(),
                    pgRecordset.Valore(psChiaveTes, u"MovMagTes.Anno"_s).toInt(),
                    pgRecordset.Valore(psChiaveTes, u"MovMagTes.Numreg"_s).toLong(),
                    TabelleMovimento::SuffissoAppoggio)
                    .toDouble();
        }
    } catch (const VbError &e) {
        MsgErrore(e);
        AvanzamentoElab::attivo().Chiudi(true);
        if (psErrore)
            *psErrore = testoFallimento(piAnno, plNumReg, cammino.testoNonFatte(), e.number(),
                                        e.description());
        return qint32(e.number());
    }

    cammino.cammina();
    pgRecordset.Chiudi(cammino.chiaveRighe);
    AvanzamentoElab::attivo().Chiudi(true);
    consegnaErrore(cammino, psErrore);
    return cammino.risultato;
}

qint32 DisaggiornaMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                            QString &psChiaveRighe, const QString &psTipoRiga,
                            const Variant &pvMostraAvanz, QString &psChiaveTes, qint16 piElimina,
                            const QString &psStato, qint16 &piModoErrore, QString *psErrore,
                            const SmistamentoRiga &pfSmista)
{
    Q_UNUSED(pvMostraAvanz);
    Q_UNUSED(piElimina);
    Q_UNUSED(psStato);
    Q_UNUSED(piModoErrore);
    if (psErrore)
        psErrore->clear();
    if (const qint32 testata = leggiTestata(piAnno, plNumReg, pgRecordset, psChiaveTes, psErrore);
        testata > 0)
        return testata;

    CamminoRighe cammino(true, piAnno, plNumReg, pgRecordset, psChiaveTes, psTipoRiga, pfSmista);
    try {
        GestDatabase &db = GestDatabase::globale();
        cammino.chiaveRighe = pgRecordset.Apri(db, db.chiaveAzienda(), QString(),
                                               SqlRigheMovimento(piAnno, plNumReg, psTipoRiga,
                                                                 TabelleMovimento::Dettaglio,
                                                                 TabelleMovimento::Livelli),
                                               false, GestRecordset::TipoDynaset);
        psChiaveRighe = cammino.chiaveRighe;
        cammino.apriAvanzamento();
    } catch (const VbError &e) {
        MsgErrore(e);
        AvanzamentoElab::attivo().Chiudi(true);
        if (psErrore)
            *psErrore = testoFallimento(piAnno, plNumReg, cammino.testoNonFatte(), e.number(),
                                        e.description());
        return qint32(e.number());
    }

    cammino.cammina();
    AvanzamentoElab::attivo().Chiudi(true);
    consegnaErrore(cammino, psErrore);
    return cammino.risultato;
}
