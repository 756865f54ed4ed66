#include "common/blocchi.h"
#include "core/ValoriMenu.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;
/// The title under which the warnings every invoice shares are listed.
const QString TitoloComuni = u"Tutte le fatture"_s;
const QString ParteSegnalazioni = u" - Altre segnalazioni:"_s;
const QString ParteErrori = u" - Errori: "_s;
/// The end of the log line of an invoice extracted with nothing to say.
const QString EstrattaCorrettamente = u" - Estratta correttamente"_s;

/// A log line without the warnings every invoice shares: its warnings part loses them, and goes
/// when none is left; a line left with nothing to say reads as a clean extraction.
QString senzaComuni(const QString &riga, const QStringList &comuni)
{
    const qsizetype inizio = riga.indexOf(ParteSegnalazioni);
    if (inizio < 0)
        return riga;
    const qsizetype dopo = inizio + ParteSegnalazioni.size();
    qsizetype fine = riga.indexOf(ParteErrori, dopo);
    if (fine < 0)
        fine = riga.size();
    QStringList voci = riga.mid(dopo, fine - dopo).split(u" / "_s);
    voci.removeIf([&](const QString &v) { return comuni.contains(v); });
    QString risultato = riga.left(inizio);
    if (!voci.isEmpty())
        risultato += ParteSegnalazioni + voci.join(u" / "_s);
    risultato += riga.mid(fine);
    // The title holds no " - ": nothing after it is nothing left to say.
    if (!risultato.contains(u" - "_s))
        risultato += EstrattaCorrettamente;
    return risultato;
}

void messaggio(const QString &testo)
{
    msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
}

/// A log's entries on one line: its leading CR LF dropped, the others made " / ".
QString suUnaRiga(const QString &voci)
{
    return voci.mid(2).replace(CrLf, u" / "_s);
}

/// The message of a closing list, the list given up once its message is built: the run needs
/// it no more, and the message can be as large.
QString elenco(VociFatture &voci, const QString &intestazione)
{
    QString testo = voci.messaggio(intestazione);
    voci.clear();
    return testo;
}

/// The heading of the invoices whose document failed the check: how many, what became of them
/// and what to do. A final run has numbered them without sending them (a reprint of their numbers
/// sends them once mended); a reprint has not sent them; a pre-print has numbered nothing.
QString intestazioneRifiutate(qsizetype quante, qint16 tipoStampa)
{
    const QString numero = QString::number(quante);
    const QString motivo =
        u": il documento non supera i controlli dello SDI, che lo scarterebbe."_s;
    if (tipoStampa == 1)
        return (quante == 1 ? u"1 fattura numerata ma non inviata all'hub"_s
                            : numero + u" fatture numerate ma non inviate all'hub"_s)
               + motivo
               + u" Correggere i dati indicati e ristampare le fatture con gli stessi numeri "
                 "dalla finestra Fattura Elettronica (Ristampa): la ristampa le invia."_s;
    if (tipoStampa == 2)
        return (quante == 1 ? u"1 fattura non inviata all'hub"_s
                            : numero + u" fatture non inviate all'hub"_s)
               + motivo + u" Correggere i dati indicati e ristamparle."_s;
    return (quante == 1 ? u"1 fattura"_s : numero + u" fatture"_s) + motivo
           + u" Correggere i dati indicati prima della stampa definitiva."_s;
}

/// An attachment list without its blank entries, which name no file.
QString senzaRigheVuote(const QString &elenco)
{
    QStringList voci = elenco.split(CrLf);
    voci.removeIf([](const QString &v) { return v.trimmed().isEmpty(); });
    return voci.join(CrLf);
}

} // namespace

void ScaFat::CicloFatture()
{
    GestRecordset &rs = mgRecordset();
    while (!rs.FineRecord(msRsSelezione)) {
        const QString erroriPrima = msErrori;
        const qint32 righePrima = miNumErrori;
        msCampiMancanti.clear();
        msSegnalazioni.clear();
        bool scritto = false;
        msFatturaInCorso = FatturaCorrente();
        const int esito = ElaboraFattura(erroriPrima, righePrima, scritto);
        if (esito == 0) {
            ChiudiSenzaErrori(msRsDettaglio);
            ChiudiSenzaErrori(msRsSpese);
        }
        ChiudiSenzaErrori(msRsTestata);
        ChiudiSenzaErrori(msRsMovimento);
        // A lost connection to the server stops the run at this invoice, whatever caught it.
        if (esito == 2 || ConnessioneAziendaPersa()) {
            ErroreArrestoInElenco(righePrima);
            return;
        }
        rs.Successivo(msRsSelezione);
        msFatturaInCorso.clear();
        if (!rs.FineRecord(msRsSelezione) && scritto)
            QCoreApplication::processEvents();
    }
}

int ScaFat::ElaboraFattura(const QString &psErroriPrima, qint32 piRighePrima, bool &pbScritto)
{
    mbNoXml =
        valoreSelezione(u"Nota"_s).toText().left(5).compare(u"NOXML"_s, Qt::CaseInsensitive) == 0;
    if (uguale(msDataDoc, u"S"_s))
        otDataStampa = valoreSelezione(u"DataRif"_s).toDate();
    miNumErrCodiceIniz = miNumErrCodice;

    QString sql;
    PrepSqlTestata(sql);
    if (!ApriTestata(sql))
        return 1;
    ImpostaFlagFattura();

    PrepSqlDettaglio(msSqlDettaglio);
    if (!ApriDettaglio(msSqlDettaglio, u"La fattura "_s))
        return 1;
    // Values that the fields or the document cannot hold refuse the invoice before its number;
    // its line in the run's log names it with its entry.
    if (!ControllaValoriRighe()) {
        RigaLogFattura(psErroriPrima, piRighePrima);
        return 1;
    }

    // A listed attachment that is missing refuses the invoice before it is numbered.
    const QString mancanti = AllegatiMancanti();
    if (mancanti.isEmpty()) {
        if (const int esito = NumeraEBloccaFattura(); esito != 0)
            return esito;
        ImpostaProgressivo();
        ImpostaNomiFile();
        AllegaPdf();
        bool superato = false;
        qint64 totale = 0;
        if (ControllaDimAllegati(superato, totale)) {
            mbDiscoPieno = false;
            ScriviFattura();
            pbScritto = true;
            // A disk without room would refuse every later document too, each invoice left
            // numbered and locked without one: the run stops at this one, which the next run
            // settles as it settles any interrupted invoice. The hub file's entry has said so.
            if (ArrestoPerDiscoPieno()) {
                RigaLogFattura(psErroriPrima, piRighePrima);
                return 2;
            }
            if (superato)
                msSegnalazioni += CrLf
                                  + u"Superata dimensione massima disponibile per gli "
                                    "allegati ("_s
                                  + QString::number(totale) + u")"_s;
        } else {
            RilasciaFatturaNonScritta();
            msCampiMancanti = CrLf + u"Superata dimensione massima disponibile per gli allegati ("_s
                              + QString::number(totale) + u")"_s;
        }
    } else {
        msCampiMancanti = mancanti;
    }
    RigaLogFattura(psErroriPrima, piRighePrima);
    return 0;
}

void ScaFat::ImpostaFlagFattura()
{
    const GestRecordset &rs = mgRecordset();
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    ImpostaFlagDocumento(mbSplitPayment);
    mbLingua = !u.Vuoto(Variant(sel(u"Lingua"_s)), TipoValore::Testo);
    // Each invoice starts from the window's list, or from its own record.
    osAllegati =
        senzaRigheVuote(obAllegDaRec ? rs.Valore(msRsSelezione, u"FatTestFE.FEAllegati"_s).toText()
                                     : msAllegatiFinestra);
    msPreDoc = sel(u"PreDoc"_s);
}

void ScaFat::RigaLogFattura(const QString &psErroriPrima, qint32 piRighePrima)
{
    const Variant anno = valoreSelezione(u"Anno"_s);
    const Variant numRif = valoreSelezione(u"NumRif"_s);
    const Variant numDoc = valoreSelezione(u"NumDoc"_s);
    const vb::Date data = valoreSelezione(u"DataDoc"_s).toDate();
    ++miFattureRun;
    if (!msCampiMancanti.isEmpty())
        mvTotCampiMancanti.aggiungi(anno, numRif, numDoc, msPreDoc, data, msCampiMancanti);
    if (!msSegnalazioni.isEmpty())
        mvTotSegnalazioni.aggiungi(anno, numRif, numDoc, msPreDoc, data, msSegnalazioni);
    if (!obFaiLog || !miFileLog)
        return;

    const QString titolo = VociFatture::titolo(anno, numRif, numDoc, msPreDoc, data);

    // The counters tell whether the invoice added errors: a full list no longer grows.
    const bool errori = miNumErrori != piRighePrima;
    QString riga = titolo;
    if (!errori && msCampiMancanti.isEmpty() && msSegnalazioni.isEmpty()) {
        riga += EstrattaCorrettamente;
    } else {
        if (!msCampiMancanti.isEmpty())
            riga += u" - Campi mancanti: "_s + suUnaRiga(msCampiMancanti);
        if (!msSegnalazioni.isEmpty())
            riga += ParteSegnalazioni + suUnaRiga(msSegnalazioni);
        if (errori) {
            QString aggiunti = msErrori.mid(psErroriPrima.size());
            riga += ParteErrori
                    + (aggiunti.isEmpty() ? QString::number(miNumErrori - piRighePrima)
                                                + u" (elenco degli errori già completo)"_s
                                          : aggiunti.replace(CrLf, u" / "_s));
        }
    }
    miFileLog->write((riga + CrLf).toUtf8());
    miFileLog->flush();
}

void ScaFat::RigheLogFinite()
{
    if (!obFaiLog || oiTipoSta != 1 || mEstratteFinite.isEmpty())
        return;
    // The document passed every check before the interruption (one that did not is not for the
    // hub): its line is a clean extraction's.
    const UtilGenerali &u = UtilGenerali::istanza();
    QString testo;
    for (const auto &[anno, numRif] : std::as_const(mEstratteFinite)) {
        GestRecordset rs;
        const QString k =
            rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(),
                    u"SELECT Anno, NumRif, NumDoc, PreDoc, DataDoc FROM FatTest "
                    "WHERE Anno = "_s
                        + u.ValoreSql(Variant(anno), TipoValore::Intero) + u" AND NumRif = "_s
                        + u.ValoreSql(Variant(numRif), TipoValore::Lungo),
                    false, GestRecordset::TipoSnapshot);
        if (!rs.Vuoto(k))
            testo +=
                VociFatture::titolo(rs.Valore(k, u"Anno"_s), rs.Valore(k, u"NumRif"_s),
                                    rs.Valore(k, u"NumDoc"_s), rs.Valore(k, u"PreDoc"_s).toText(),
                                    rs.Valore(k, u"DataDoc"_s).toDate())
                + EstrattaCorrettamente + CrLf;
        rs.Chiudi(k);
    }
    QFile log(percorsi::locale(osFileLog));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(testo.toUtf8()) < 0
        || !log.flush())
        vb::raise(75, u"AvviaStampa"_s, log.fileName() + u": "_s + log.errorString());
}

void ScaFat::ComuniInTestaAlLog(const QStringList &pComuni)
{
    if (!miFileLog)
        return;
    // Read back from where the run began (the log of a day is appended to), then written again.
    const QString nome = miFileLog->fileName();
    miFileLog.reset();
    QFile log(nome);
    if (!log.open(QIODevice::ReadWrite))
        vb::raise(75, u"FineEstrazione"_s, nome + u": "_s + log.errorString());
    log.seek(miInizioLog);
    const QStringList righe = QString::fromUtf8(log.readAll()).split(CrLf, Qt::SkipEmptyParts);
    QString testo = TitoloComuni + ParteSegnalazioni + pComuni.join(u" / "_s) + CrLf;
    for (const QString &riga : righe)
        testo += senzaComuni(riga, pComuni) + CrLf;
    if (!log.resize(miInizioLog) || !log.seek(miInizioLog) || log.write(testo.toUtf8()) < 0)
        vb::raise(75, u"FineEstrazione"_s, nome + u": "_s + log.errorString());
}

void ScaFat::FineEstrazione()
{
    const auto passo = [](const auto &azione) {
        try {
            azione();
        } catch (const VbError &e) {
            MsgErrfrm(e);
        }
    };
    // The names given serve the run's documents only: their block goes before the messages.
    mcNomiUsati.clear();
    // A warning every invoice shares is said once, so that those of single invoices stand out.
    const QStringList comuni = mvTotSegnalazioni.togliComuni(miFattureRun);
    passo([&] {
        if (!comuni.isEmpty())
            ComuniInTestaAlLog(comuni);
    });
    passo([&] { miFileLog.reset(); });
    // A run stopped by a lost connection is told once, by its window, with the run's list: the
    // run's other lists go at its end instead of messages of their own.
    const bool persa = ConnessioneAziendaPersa();
    const auto mostra = [&](const QString &testo) {
        if (!persa)
            messaggio(testo);
        else
            AccodaTestoInElenco(testo);
    };
    passo([&] {
        if (!mvTotCampiMancanti.isEmpty())
            mostra(elenco(mvTotCampiMancanti, u"Campi obbligatori mancanti o troppo corti"_s));
    });
    passo([&] {
        if (!mvTotSegnalazioni.isEmpty() || !comuni.isEmpty())
            mostra(elenco(mvTotSegnalazioni, u"Segnalazioni non bloccanti "_s
                                                 + (comuni.isEmpty() ? QString()
                                                                     : CrLf + TitoloComuni + CrLf
                                                                           + comuni.join(CrLf))));
    });
    passo([&] {
        if (miNumErrori > 0 && !persa)
            messaggio(msErrori);
    });
    passo([&] {
        if (!mvTotRifiutate.isEmpty())
            mostra(elenco(mvTotRifiutate, intestazioneRifiutate(mvTotRifiutate.size(), oiTipoSta)));
    });
    passo([&] { ChiudiEstrazione(); });
    passo([&] {
        // A run that an error stopped has told why: the range was not found empty.
        if (!mbDocScritto && !RunArrestato())
            messaggio(u"Non ci sono dati nell'intervallo richiesto"_s);
    });
    osAllegati = msAllegatiFinestra;
    obStaAtt = false;
}
