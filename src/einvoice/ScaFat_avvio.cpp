/*
 * Starts a print run of electronic invoices: it reads the options, sets the folders, opens the
 * selection and the log, then runs the invoice loop. AvviaStampa calls PreparaEstrazione and then
 * CicloFatture. An error raised before mbGestioneErrori is set closes everything and is rethrown,
 * skipping FineEstrazione. An error raised after that point becomes a stop entry in the error
 * list, and FineEstrazione still runs. The window's attachment list is kept in msAllegatiFinestra
 * because each invoice overwrites osAllegati; it is restored on both paths.
 */
#include "common/anni.h"
#include "common/statiHub.h"
#include "common/testiXml.h"
#include "common/valoriIni.h"
#include "core/ValoriMenu.h"
#include "einvoice/Intermediario.h"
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

QString parametro(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    // A personal parameter read as text, with predefinito used when it has no value.
    return LeggiParPersonal(sezione, chiave, Variant(predefinito)).toText();
}

/// A flag option: the value (trimmed when asked) is "S", letter case ignored.
bool flag(const QString &valore, bool taglia = false)
{
    // With an empty default, a parameter that is not set reads as false.
    return uguale(taglia ? valore.trimmed() : valore, u"S"_s);
}

/// A comma-terminated list: a "," is appended to a text that is not empty and does not end
/// with one.
QString elencoConVirgola(const QString &valore, bool taglia)
{
    // "A,B" becomes "A,B,", while " A, " trimmed is "A," and stays so; a blank text gets no comma.
    QString v = taglia ? valore.trimmed() : valore;
    if (!UtilGenerali::istanza().Vuoto(Variant(v), TipoValore::Testo) && !v.endsWith(u','))
        v += u',';
    return v;
}

/// The first INI value of the list of (section, key) that gives something, "" when none does.
QString primoValoreIni(const QList<std::pair<QString, QString>> &chiavi)
{
    for (const auto &[sezione, chiave] : chiavi) {
        QString valore;
        // A result of "0" counts as no value and the next pair is tried; the first value found
        // wins even when blank.
        if (LeggiValoreIni(sezione, chiave, QString(), valore) != u"0"_s)
            return valore;
    }
    return QString();
}

} // namespace

void ScaFat::AvviaStampa()
{
    GuardiaRun guardia(*this);
    // Errors stay unhandled until PreparaEstrazione has read the initial options, so they reach
    // the caller.
    mbGestioneErrori = false;
    msFatturaInCorso.clear();
    // ImpostaFlagFattura and AllegaPdf overwrite osAllegati for each invoice; this copy is the
    // base for each invoice and is restored at the end.
    msAllegatiFinestra = osAllegati;
    try {
        if (PreparaEstrazione())
            CicloFatture();
    } catch (const VbError &e) {
        if (!mbGestioneErrori) {
            // Closes the log and recordsets before the rethrow, because FineEstrazione will not
            // run on this path.
            ChiudiEstrazione();
            osAllegati = msAllegatiFinestra;
            throw;
        }
        // The run ends in order: the invoice in progress gets no log line; the entry names it,
        // and one numbered by this run is settled at once, with an entry of its own.
        const qint32 erroriPrima = miNumErrori;
        // No context named, no empty brackets.
        AccodaErrore(-qint32(e.number()),
                     TestoArresto((msContestoErrore.isEmpty() ? QString()
                                                              : u"("_s + msContestoErrore + u") "_s)
                                  + u"Errore durante la stampa: "_s + e.description()));
        ErroreArrestoInElenco(erroriPrima);
        SistemaFatturaFermata();
        obStaAtt = false;
    }
    // Reached after a normal end, an empty selection or a handled error.
    FineEstrazione();
}

// Returns false when the print date has no fiscal year or the selection is empty; CicloFatture is
// then skipped and FineEstrazione reports an empty range.
bool ScaFat::PreparaEstrazione()
{
    obHubFattDaInv = false;
    miDocumentiHub = 0;
    LeggiOpzioniIniziali();
    // From here on, errors are turned into a stop entry by AvviaStampa.
    mbGestioneErrori = true;
    mcNomiUsati.clear();

    AzzeraErrori();
    NomeProcCorrente = u"AvviaStampa"_s;
    FinisceInterrotte();
    RigheLogFinite();
    mvTotCampiMancanti.clear();
    mvTotSegnalazioni.clear();
    mvTotRifiutate.clear();
    miFattureRun = 0;
    LeggiOpzioniRun();
    mbDocScritto = false;
    ImpostaCartelle();

    // Pre-print (0) and final print (1) need the fiscal year of the print date; a nonzero result
    // from EsercizioDellaData stops the run.
    if (oiTipoSta == 0 || oiTipoSta == 1) {
        if (EsercizioDellaData(otDataStampa, miAnnoEsercizio) != 0)
            return false;
    }

    GestRecordset &rs = mgRecordset();
    UltNumPreStampa.Svuota();
    // Only a pre-print loads the last pre-print numbers of the year.
    if (oiTipoSta == 0)
        CaricaNumeriPreStampa(UltNumPreStampa, miAnnoEsercizio);

    QString sql;
    PrepSql(sql);
    msRsSelezione =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    if (rs.Vuoto(msRsSelezione))
        return false;
    // Lets the window repaint after a query that can take a while.
    QCoreApplication::processEvents();
    rs.PrimoRecord(msRsSelezione);
    osNomeFileXml.clear();

    if (obFaiLog) {
        miFileLog = std::make_unique<QFile>(percorsi::locale(osFileLog));
        // The file is released before error 75 is raised, so no half-open log remains.
        if (!miFileLog->open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QString errore = miFileLog->fileName() + u": "_s + miFileLog->errorString();
            miFileLog.reset();
            vb::raise(75, u"AvviaStampa"_s, errore);
        }
        // The log is appended to; its size here marks where this run's lines start, which
        // ComuniInTestaAlLog reads back from.
        miInizioLog = miFileLog->size();
    }
    return true;
}

void ScaFat::ChiudiEstrazione()
{
    // The log is closed first, then every open recordset, when there is a manager.
    miFileLog.reset();
    if (haRecordset())
        mgRecordset().ChiudiTutti();
    RilasciaRecordset();
}

void ScaFat::RilasciaRecordset()
{
    // The lots recordset's key is cleared before the base class releases the rest.
    msRecLotti.clear();
    MotoreFattureBase::RilasciaRecordset();
}

// Reads the options fixed for the whole run, each with its default when the parameter is not set.
void ScaFat::LeggiOpzioniIniziali()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    msMatrCausaliRientro =
        elencoConVirgola(parametro(u"Tutti"_s, u"MatrCausaliRientro"_s, QString()), true);
    msMatrCausaliNoMovCar =
        elencoConVirgola(parametro(u"Tutti"_s, u"MatrCausaliNoMovCar"_s, QString()), true);
    mbIndSpedInv = flag(parametro(u"Zornature"_s, u"IndSpedInv"_s, QString()), true);
    mbIndSpedNoStesso = flag(parametro(u"Zornature"_s, u"IndSpedNoStesso"_s, QString()), true);
    msStessoDest = parametro(u"Vendite"_s, u"StessoDest"_s, u"STESSO"_s).trimmed();
    msIndAmmSep = parametro(u"Zornature"_s, u"IndAmmSep"_s, u"N"_s).trimmed();
    mbIndAmmSede = flag(parametro(u"XML"_s, u"IndAmmSede"_s, u"S"_s), true);
    msTestoScadTutte = parametro(u"Tutti"_s, u"TestoScadTutte"_s, u"§Data§ §ImpScad§"_s).trimmed();
    msSeparScad = parametro(u"Tutti"_s, u"SeparScad"_s, u"- "_s).trimmed();
    msCointDetBase = u"Suddivisione percentuali:\r\n§RigIni§§RagSoc§ (§CodFisc§) - "
                     "§Perc§%§M-UL§\r\n§/M-UL§§RigFin§"_s;
    // The built-in template above is only the default; a configured one replaces it, trimmed.
    msCointDetBase = parametro(u"Zornature"_s, u"CointDetBase"_s, msCointDetBase).trimmed();
    mbEstraiTotDoc = flag(parametro(u"XML"_s, u"EstraiTotDoc"_s, u"S"_s));
    // The three note options are numbers with a default of 2.
    miNoteFisse = u.TestoInIntero(Variant(parametro(u"XML"_s, u"NoteFisse"_s, u"2"_s)));
    miNoteClie = u.TestoInIntero(Variant(parametro(u"XML"_s, u"NoteClie"_s, u"2"_s)));
    miNoteFat = u.TestoInIntero(Variant(parametro(u"XML"_s, u"NoteFat"_s, u"2"_s)));
    msStaAnnoDoc = parametro(u"Fiscali"_s, u"StaAnnoDoc"_s, QString());
    mbLocalComune = flag(parametro(u"XML"_s, u"LocalComune"_s, u"N"_s));
    mbCodDestZero = flag(parametro(u"XML"_s, u"CodDestZero"_s, u"N"_s));
    msLottiCompilaCod =
        parametro(u"XML"_s, u"LottiCompilaCod"_s, u"§Forn§/§Lotto§/§NrProg§ §Descr§"_s);
    msPdfNomeIni = parametro(u"Zornature"_s, u"PdfNomeIni"_s, QString());
    msPdfNomeData = parametro(u"Zornature"_s, u"PdfNomeData"_s, u"N"_s);
    msPdfNomeFin = parametro(u"Zornature"_s, u"PdfNomeFin"_s, QString());
    msPdfNomeDoc = parametro(u"Zornature"_s, u"PdfNomeDoc"_s, QString());
    mbRigaDescInXml = flag(parametro(u"Fatture"_s, u"RigaDescInXML"_s, u"S"_s));
    mbRigaDescAltroXArt = flag(parametro(u"Fatture"_s, u"RigaDescAltroXArt"_s, u"S"_s));
    mbCassaPrevNoImpon = flag(parametro(u"Tutti"_s, u"CassaPrevNoImpon"_s, u"N"_s));
    mbAssoInfoDoc = flag(parametro(u"XML"_s, u"AssoInfoDoc"_s, u"N"_s));
    mbPecNoAltreEmail = flag(parametro(u"XML"_s, u"PecNoAltreEmail"_s, u"S"_s));
    mbCedRagSociale = flag(parametro(u"XML"_s, u"CedRagSociale"_s, u"S"_s));
    msUnireIndELoc = parametro(u"XML"_s, u"UnireIndELoc"_s, u"N"_s);
    mbCointestCausale = flag(parametro(u"XML"_s, u"CointestCausale"_s, u"S"_s));
    msPaeseTrasmittente = u"IT"_s;
    msTrasmittenteCodice = parametro(u"XML"_s, u"TrasmittenteCodice"_s,
                                     QString::fromUtf16(intermediario::CodiceTrasmittente));

    // Maps row-type codes to the descriptions used for them.
    mvTipiRiga = {{u"SO"_s, u"Storno omaggio"_s},
                  {u"SM"_s, u"Sconto merce"_s},
                  {u"SC"_s, u"Riga sconto"_s},
                  {u"AC"_s, u"Acconto"_s}};
}

// Reads the options that can depend on the run. With osFattAcc "S", the columns and matrix come
// from the "FattureAcc" section instead of "Fatture".
void ScaFat::LeggiOpzioniRun()
{
    msDataDoc = parametro(u"Zornature"_s, u"DataDoc"_s, QString());
    const QString sezione = uguale(osFattAcc, u"S"_s) ? u"FattureAcc"_s : u"Fatture"_s;
    msCampiStAggDec = parametro(sezione, u"CampiStAggDec"_s, QString()).trimmed();
    // A leading comma is added: "A,B" becomes ",A,B".
    if (!msCampiStAggDec.isEmpty() && !msCampiStAggDec.startsWith(u','))
        msCampiStAggDec.prepend(u',');
    msMatrGest = DecodificaCaratteri(parametro(sezione, u"MatrGest"_s, QString()));
    mbMemTargaVet = flag(parametro(u"Fatture"_s, u"MemTargaVet"_s, QString()));
    msNoStampaLivelli = parametro(u"Fatture"_s, u"NoStampaLivelli"_s, u"N"_s);
    // A value that is not contained in "NSFL", letter case ignored, falls back to "N"; "X" becomes
    // "N".
    if (!u"NSFL"_s.contains(msNoStampaLivelli, Qt::CaseInsensitive))
        msNoStampaLivelli = u"N"_s;
    msTraspVetSta = elencoConVirgola(parametro(u"Vendite"_s, u"TraspVetSta"_s, QString()), true);
    msDescLivNotaSot = parametro(u"Zornature"_s, u"DescLivNotaSot"_s, QString());
    msGesTaglie = LeggiValoreMenu(u"Mag.GesTaglie"_s).toText();
    mbNoOltre126 = flag(parametro(u"Fatel"_s, u"NoOltre126"_s, QString()));
    // Unlike the other lists, this one is not trimmed before its comma is added.
    msDdtDocNoXml = elencoConVirgola(parametro(u"XML"_s, u"DdtDocNoXml"_s, QString()), false);
    mbLogCancNumDoc = flag(parametro(u"Fatture"_s, u"LogCancNumDoc"_s, u"N"_s));
}

// Sets the XML output folder and up to two PDF folders. A "DirPdfXml" value is used alone. Without
// it, each folder is the first value found along its list of keys.
void ScaFat::ImpostaCartelle()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    LeggiValoreIni(u"Base"_s, u"DriveDb"_s, QString(), msDriveDb);
    msCartellaXml = u.CartellaUscita();
    msCartellaPdf2.clear();
    if (LeggiValoreIni(u"Base"_s, u"DirPdfXml"_s, QString(), msCartellaPdf) == u"0"_s) {
        msCartellaPdf = primoValoreIni({{u"Quibelsfat"_s, u"DirPdf"_s},
                                        {u"Base"_s, u"DirPdf"_s},
                                        {u"Base"_s, u"DirCarica"_s}});
        msCartellaPdf2 = primoValoreIni({{u"Quibelsfaa"_s, u"DirPdf"_s},
                                         {u"Base"_s, u"DirPdf"_s},
                                         {u"Base"_s, u"DirCarica"_s}});
        // A second folder equal to the first is dropped, so AllegaPdf does not search the same
        // folder twice.
        if (uguale(msCartellaPdf2, msCartellaPdf))
            msCartellaPdf2.clear();
    }
    // A relative folder belongs to the drive of the databases; then the company's own
    // sub-folder, when one is configured and exists.
    msCartellaPdf =
        DirectoryPerAzienda(u.ComponiPercorso(QString(), msDriveDb, msCartellaPdf), u"DirPdf"_s);
    // An empty second folder stays empty, so AllegaPdf makes no second search.
    if (!u.Vuoto(Variant(msCartellaPdf2), TipoValore::Testo))
        msCartellaPdf2 = DirectoryPerAzienda(
            u.ComponiPercorso(QString(), msDriveDb, msCartellaPdf2), u"DirPdf"_s);
}
