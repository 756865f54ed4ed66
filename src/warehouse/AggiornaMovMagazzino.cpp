#include "warehouse/AggiornaMovMagazzino.h"

#include "common/blocchi.h"
#include "core/clessidra.h"
#include "core/logging.h"
#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/progress/AvanzamentoElab.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "warehouse/AggiornaMovimento.h"
#include "warehouse/AggiornaValoriScarico.h"
#include "warehouse/tabelleMovimento.h"

#include <QStringList>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString NomeFileNonValido = u"Nome File non valido"_s;

/// The hourglass for the whole of an operation, the pointer put back however it ends.
struct ClessidraOperazione
{
    ClessidraOperazione() { ImpostaClessidra(true); }
    ~ClessidraOperazione() { ImpostaClessidra(false); }
    ClessidraOperazione(const ClessidraOperazione &) = delete;
    ClessidraOperazione &operator=(const ClessidraOperazione &) = delete;
};

/// The line table of a movement that the name stands for, spelled as the movement record spells
/// it: only the scratch tables, or with pbAncheReali the movement's own line tables too. Names
/// are spliced into SQL, so nothing else is accepted.
std::optional<QString> tabellaRigheMovimento(const QString &nome, bool pbAncheReali)
{
    using namespace TabelleMovimento;
    for (const QString &tabella : {DettaglioApp, LivelliApp, MatricoleApp, RintracciabilitaApp}) {
        if (uguale(nome, tabella))
            return tabella;
    }
    if (pbAncheReali) {
        for (const QString &tabella : {Dettaglio, Livelli, Matricole, Rintracciabilita}) {
            if (uguale(nome, tabella))
                return tabella;
        }
    }
    return std::nullopt;
}

QString condizioneMovimento(qint16 piAnno, qint32 plNumReg)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    return u" Where Anno = "_s + u.ValoreSql(Variant(piAnno), TipoValore::Intero)
           + u" AND NumReg = "_s + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo);
}

/// Rewrites the state of the movement's lock held under the key (the refresh form), messages
/// shown: 0, or the lock's result, with the error met in pErrore.
int statoBloccoMovimento(const QString &psStato, qint16 piAnno, qint32 plNumReg,
                         QString &psChiaveLock, ErroreCorrente &errore)
{
    return RiscriviStatoLock(psStato, psChiaveLock, {u"M"_s, piAnno, plNumReg, u"Il movimento"_s},
                             true, &errore);
}

/// The first failure of a re-posting: its number and a text naming the movement.
class EsitoRiposta
{
public:
    EsitoRiposta(qint16 piAnno, qint32 plNumReg)
        : m_movimento(u"Movimento di magazzino "_s + QString::number(piAnno) + u"/"_s
                      + QString::number(plNumReg))
    {}

    qint32 numero = 0;
    QString testo;

    /// Keeps the failure when it is the first.
    void segna(qint32 errore, const QString &descrizione)
    {
        qCWarning(lcCore) << m_movimento << "errore" << errore << descrizione;
        if (numero != 0)
            return;
        numero = errore != 0 ? errore : qint32(vb::ErrChiamataNonValida);
        testo = descrizione;
    }
    void segnaErrore(const QString &fase, long errore, const QString &descrizione)
    {
        segna(qint32(errore), m_movimento + u": "_s + fase + u": Errore ("_s
                                  + QString::number(errore) + u") "_s + descrizione);
    }
    const QString &movimento() const { return m_movimento; }

private:
    QString m_movimento;
};

/// The lines of the movement still in the scratch tables after the walks, which neither
/// walk posted nor gave up: a detail line whose article is missing, and its level lines.
QStringList righeRimasteInAppoggio(qint16 piAnno, qint32 plNumReg)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestDatabase &db = GestDatabase::globale();
    GestRecordset rs;
    QStringList righe;
    const QString dett = TabelleMovimento::DettaglioApp;
    const QString chiaveDett = rs.Apri(
        db, db.chiaveAzienda(), QString(),
        u"Select "_s + dett + u".RigLiv, "_s + dett + u".Articolo, Articoli.Articolo as Trovato"_s
            + u" from "_s + dett + u" LEFT JOIN Articoli ON "_s + dett
            + u".Articolo = Articoli.Articolo"_s + u" Where "_s + dett + u".Anno = "_s
            + u.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" AND "_s + dett + u".NumReg = "_s
            + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo) + u" order by "_s + dett
            + u".RigLiv"_s,
        false, GestRecordset::TipoSnapshot);
    for (; !rs.FineRecord(chiaveDett); rs.Successivo(chiaveDett)) {
        QString riga = u"riga "_s + rs.Valore(chiaveDett, dett + u".RigLiv"_s).toText();
        if (rs.ValoreGrezzo(chiaveDett, u"Trovato"_s).isNull())
            riga += u" (articolo "_s + rs.Valore(chiaveDett, dett + u".Articolo"_s).toText()
                    + u" inesistente)"_s;
        righe << riga;
    }
    rs.Chiudi(chiaveDett);
    const QString chiaveLiv = rs.Apri(
        db, db.chiaveAzienda(), QString(),
        u"Select RigLiv, Livello1, Livello2 from "_s + TabelleMovimento::LivelliApp
            + condizioneMovimento(piAnno, plNumReg) + u" order by RigLiv, Livello1, Livello2"_s,
        false, GestRecordset::TipoSnapshot);
    for (; !rs.FineRecord(chiaveLiv); rs.Successivo(chiaveLiv))
        righe << u"riga "_s + rs.Valore(chiaveLiv, u"RigLiv"_s).toText() + u" ("_s
                     + rs.Valore(chiaveLiv, u"Livello1"_s).toText() + u" "_s
                     + rs.Valore(chiaveLiv, u"Livello2"_s).toText() + u")"_s;
    rs.Chiudi(chiaveLiv);
    return righe;
}

/// The serial and traceability scratch rows moved into the movement's tables: the copies and
/// the delete of the scratch rows in one transaction, so that a stop between them leaves the
/// rows in the scratch tables alone, to be moved once by the next posting.
void spostaMatricoleERintracciabilita(qint16 piAnno, qint32 plNumReg, EsitoRiposta &esito)
{
    using namespace TabelleMovimento;
    try {
        Transazione transazione;
        for (const auto &[origine, destinazione] :
             {std::pair{MatricoleApp, Matricole},
              std::pair{RintracciabilitaApp, Rintracciabilita}}) {
            ErroreCorrente errore;
            if (CopiaRigheMovimento(piAnno, plNumReg, origine, destinazione, &errore) != 0) {
                esito.segnaErrore(u"righe di "_s + origine + u" non copiate"_s, errore.numero,
                                  errore.descrizione);
                return;
            }
        }
        CancellaRigheMovimento(piAnno, plNumReg, std::nullopt, std::nullopt, MatricoleApp,
                               RintracciabilitaApp, false);
        transazione.conferma();
    } catch (const VbError &e) {
        esito.segnaErrore(u"righe di matricole e rintracciabilità non spostate"_s, e.number(),
                          e.description());
    }
}

} // namespace

qint32 AggiornaMovMagazzino(qint16 piAnno, qint32 plNumReg, bool pbMostraAvanz, bool pbStorno,
                            QString &psChiaveLock, bool pbMantieniRighe, QString *psErrore)
{
    Q_UNUSED(pbStorno);
    ClessidraOperazione clessidra;
    EsitoRiposta esito(piAnno, plNumReg);
    GestRecordset rs;
    QString chiaveTes;
    GestDatabase &db = GestDatabase::globale();

    const auto consegna = [&] {
        rs.Chiudi(chiaveTes);
        if (psErrore)
            *psErrore = esito.testo;
        return esito.numero;
    };
    const auto statoBlocco = [&](const QString &stato) {
        ErroreCorrente errore;
        const int risultato = statoBloccoMovimento(stato, piAnno, plNumReg, psChiaveLock, errore);
        if (risultato != 0)
            esito.segnaErrore(u"stato "_s + stato + u" del blocco non scritto"_s,
                              errore.numero != 0 ? errore.numero : risultato, errore.descrizione);
        return risultato == 0;
    };

    // Keeping the rows resumes a posting that stopped after the delete: the movement's rows
    // are its lines posted already, and only the scratch lines left are posted.
    if (!pbMantieniRighe && !statoBlocco(u"B"_s))
        return consegna();

    if (!pbMantieniRighe) {
        try {
            // The old rows go all together or not at all, before the first line is posted.
            Transazione transazione;
            const QString condizione =
                u" Where anno = "_s
                + UtilGenerali::istanza().ValoreSql(Variant(piAnno), TipoValore::Intero)
                + u" And numreg = "_s
                + UtilGenerali::istanza().ValoreSql(Variant(plNumReg), TipoValore::Lungo);
            for (const QString &tabella :
                 {TabelleMovimento::Dettaglio, TabelleMovimento::Livelli,
                  TabelleMovimento::Matricole, TabelleMovimento::Rintracciabilita})
                db.Esegui(db.chiaveAzienda(), u"Delete from "_s + tabella + condizione);
            transazione.conferma();
        } catch (const VbError &e) {
            esito.segnaErrore(u"righe precedenti non eliminate"_s, e.number(), e.description());
            return consegna();
        }
    }

    if (!statoBlocco(u"3"_s))
        return consegna();

    // Both walks run whatever the first gave; the first line given up makes the result.
    for (const QString &tipo : {u"L"_s, u"D"_s}) {
        QString chiaveRighe;
        qint16 modoErrore = 0;
        QString testo;
        const qint32 risultato =
            AggiornaMovimento(piAnno, plNumReg, rs, tipo, Variant(pbMostraAvanz), chiaveTes,
                              chiaveRighe, -1, u"0"_s, modoErrore, -1, &testo);
        if (risultato != 0)
            esito.segna(risultato, testo.isEmpty()
                                       ? esito.movimento() + u": righe non aggiornate: Errore ("_s
                                             + QString::number(risultato) + u")"_s
                                       : testo);
    }

    try {
        const QStringList rimaste = righeRimasteInAppoggio(piAnno, plNumReg);
        if (!rimaste.isEmpty())
            esito.segna(vb::ErrRecordCorrelatoMancante,
                        esito.movimento() + u", righe non aggiornate: "_s + rimaste.join(u", "_s));
    } catch (const VbError &e) {
        esito.segnaErrore(u"righe in appoggio non lette"_s, e.number(), e.description());
    }

    spostaMatricoleERintracciabilita(piAnno, plNumReg, esito);

    AvanzamentoElab &avanzamento = AvanzamentoElab::attivo();
    try {
        AggiornaValoriScarico(avanzamento, piAnno, plNumReg, QString(), QString());
    } catch (const VbError &e) {
        avanzamento.Chiudi(true);
        esito.segnaErrore(u"valori di scarico non aggiornati"_s, e.number(), e.description());
    }
    return consegna();
}

bool CopiaMovInAppoggio(qint16 piAnno, qint32 plNumReg, const QString &psTabDett,
                        const QString &psTabDettApp, const QString &psTabLiv,
                        const QString &psTabLivApp, const QString &psTabMatr,
                        const QString &psTabMatrApp, const QString &psTabRint,
                        const QString &psTabRintApp, qint16 piModoBlocco, bool pbUsaChiaveBlocco,
                        QString &psChiaveLock, ErroreCorrente *pErrore)
{
    Q_UNUSED(piModoBlocco);
    Q_UNUSED(pbUsaChiaveBlocco);
    ClessidraOperazione clessidra;
    // The failure for the caller's entry: what failed, then the error's own description.
    const auto fallita = [pErrore](const QString &cosa, const ErroreCorrente &errore,
                                   long risultato) {
        if (pErrore)
            *pErrore = {
                errore.numero != 0 ? errore.numero : risultato,
                cosa + (errore.descrizione.isEmpty() ? QString() : u": "_s + errore.descrizione),
                errore.origine};
        return false;
    };
    ErroreCorrente errore;
    if (const int esito = statoBloccoMovimento(u"9"_s, piAnno, plNumReg, psChiaveLock, errore);
        esito > 0)
        return fallita(u"stato 9 del blocco non scritto"_s, errore, esito);

    // Every scratch table is emptied, serial rows too: leftovers of an earlier attempt would
    // otherwise be posted with the movement.
    if (!CancellaRigheMovimento(piAnno, plNumReg, psTabDettApp, psTabLivApp, psTabMatrApp,
                                psTabRintApp, false))
        return fallita(NomeFileNonValido, {}, vb::ErrChiamataNonValida);

    struct Copia
    {
        const QString &origine;
        const QString &destinazione;
        QString messaggio;
    };
    const std::array<Copia, 4> copie = {{
        {psTabDett, psTabDettApp, u"Impossibile copiare dati dettaglio nella tabella d'appoggio"_s},
        {psTabMatr, psTabMatrApp, u"Impossibile copiare dati matricole nella tabella d'appoggio"_s},
        {psTabRint, psTabRintApp,
         u"Impossibile copiare dati rintracciabilità nella tabella d'appoggio"_s},
        {psTabLiv, psTabLivApp, QString()},
    }};
    for (const Copia &copia : copie) {
        if (CopiaRigheMovimento(piAnno, plNumReg, copia.origine, copia.destinazione, &errore)
            != 0) {
            // A lost connection stops the run, whose window tells it once with the run's list.
            if (!copia.messaggio.isEmpty() && !ConnessioneAziendaPersa())
                msgCom(copia.messaggio, u"&Ok"_s);
            return fallita(u"righe di "_s + copia.origine + u" non copiate in "_s
                               + copia.destinazione,
                           errore, vb::ErrChiamataNonValida);
        }
    }
    if (const int esito = statoBloccoMovimento(u"1"_s, piAnno, plNumReg, psChiaveLock, errore);
        esito != 0)
        return fallita(u"stato 1 del blocco non scritto"_s, errore, esito);
    return true;
}

qint16 CopiaRigheMovimento(qint16 piAnno, qint32 plNumReg, const QString &psTabOrigine,
                           const QString &psTabDestinazione, ErroreCorrente *pErrore)
{
    const std::optional<QString> origine = tabellaRigheMovimento(psTabOrigine, true);
    const std::optional<QString> destinazione = tabellaRigheMovimento(psTabDestinazione, true);
    if (!origine || !destinazione) {
        vb::MsgBox(NomeFileNonValido, vb::vbOKOnly);
        if (pErrore)
            *pErrore = {vb::ErrChiamataNonValida, NomeFileNonValido, QString()};
        return 1;
    }

    GestDatabase &db = GestDatabase::globale();
    const QString condizione = condizioneMovimento(piAnno, plNumReg);
    GestRecordset rs;
    try {
        const QString chiaveOrigine =
            rs.Apri(db, db.chiaveAzienda(), QString(), u"Select * from "_s + *origine + condizione,
                    false, GestRecordset::TipoSnapshot);
        if (rs.Vuoto(chiaveOrigine))
            return 0;
        // A failure rolls back to the destination's rows as they were: never a partial copy.
        Transazione transazione;
        db.Esegui(db.chiaveAzienda(), u"Delete from "_s + *destinazione + condizione);
        const QString chiaveDestinazione = rs.Apri(db, db.chiaveAzienda(), QString(),
                                                   u"Select * from "_s + *destinazione + condizione,
                                                   false, GestRecordset::TipoDynaset);
        const long copiate = rs.CopiaRecord(chiaveOrigine, chiaveDestinazione, true, true, true);
        if (copiate != 0) {
            if (pErrore)
                *pErrore = {copiate, u"Righe non copiate in "_s + *destinazione, QString()};
            return 1;
        }
        transazione.conferma();
        return 0;
    } catch (const VbError &e) {
        MsgErrore(e);
        if (pErrore)
            *pErrore = ErroreCorrente::da(e);
        return 1;
    }
}

bool CancellaRigheMovimento(qint16 piAnno, qint32 plNumReg, const std::optional<QString> &pvTabDett,
                            const std::optional<QString> &pvTabLiv,
                            const std::optional<QString> &pvTabMatr,
                            const std::optional<QString> &pvTabRint, bool pbForza)
{
    GestDatabase &db = GestDatabase::globale();
    for (const std::optional<QString> *tabella : {&pvTabLiv, &pvTabDett, &pvTabMatr, &pvTabRint}) {
        if (!tabella->has_value())
            continue;
        const std::optional<QString> nome = tabellaRigheMovimento(**tabella, pbForza);
        if (!nome) {
            vb::MsgBox(NomeFileNonValido, vb::vbOKOnly);
            return false;
        }
        db.Esegui(db.chiaveAzienda(),
                  u"Delete from "_s + *nome + condizioneMovimento(piAnno, plNumReg));
    }
    return true;
}
