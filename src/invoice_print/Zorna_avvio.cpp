/*
 * Starts a run of invoice printing and prepares everything the print loop needs. AvviaStampa
 * clears the run's state and reads the settings. PreparaStampa then builds the job, the model
 * engine and the evaluator through PreparaLavoroStampa, sets the image and PDF folders, and checks
 * the print date and destination. It also opens the selection recordset and leaves it on its first
 * record for CicloStampa. The steps depend on their order: msSezione is set before the job's
 * parameters are read, the engine exists before any ImpostaValoreModulo, and msDriveDb is read
 * before ImpostaCartellaPdf uses it. Whatever happens, AvviaStampa ends with
 * RilasciaFatturaNumerata and FineStampa.
 */
#include "common/anni.h"
#include "common/statiHub.h"
#include "common/testiXml.h"
#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_print/Zorna.h"
#include "print_output/IniParamStampa.h"
#include "print_output/InizializzaMotoreStampa.h"
#include "print_output/copieCifre.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/motore/MotoreModuli.h"
#include "suite/print/uscite/Uscite.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressioneGlobale.h"
#include "suite/util/CollVett.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// PreparaStampa and LeggiImpostazioniVariante treat a parameter value equal to this marker like an
// empty one.
const QString NonTrovato = u"§ç~$!^"_s;

// The default goes to LeggiParPersonal as a Variant, and the result comes back as text.
QString parametro(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    return LeggiParPersonal(sezione, chiave, Variant(predefinito)).toText();
}

// With taglia set, the value is trimmed before the comparison, so " S " counts like "S".
bool flag(const QString &valore, bool taglia = false)
{
    return uguale(taglia ? valore.trimmed() : valore, u"S"_s);
}

/// Trimmed, and a "," appended to a text that is not empty and does not end with one.
QString elencoConVirgola(const QString &valore)
{
    QString v = valore.trimmed();
    // Emptiness is judged by Vuoto as text, so " 01,02 " becomes "01,02," while "01,02," and ""
    // come back only trimmed.
    if (!UtilGenerali::istanza().Vuoto(Variant(v), TipoValore::Testo) && !v.endsWith(u','))
        v += u',';
    return v;
}

/// A "," put in front of a column list that is not empty and does not begin with one.
void virgolaDavanti(QString &elenco)
{
    // "Clienti.Nome" becomes ",Clienti.Nome"; an empty list stays empty and ",X" is left as it is.
    if (!elenco.isEmpty() && !elenco.startsWith(u','))
        elenco.prepend(u',');
}

/// An attribute index read as a whole number (-1 when missing).
qint16 indiceAttributo(const QString &sezione, const QString &chiave, qint16 predefinito)
{
    // The default goes in as a Variant, so the caller's predefinito (-1 or 0 here) is what a
    // missing key yields before TestoInIntero.
    return UtilGenerali::istanza().TestoInIntero(
        LeggiParPersonal(sezione, chiave, Variant(predefinito)));
}

// Takes the smaller of valore and 5, then the larger of that and 0: 7 gives 5, -1 gives 0 and 3
// stays 3.
qint16 traZeroECinque(qint16 valore)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const Variant minimo = u.Minimo({Variant(valore), Variant(qint16(5))});
    return u.Massimo({Variant(qint16(0)), minimo}).toInt();
}

/// The INI value, "" when the key is missing.
QString ini(const QString &sezione, const QString &chiave)
{
    QString valore;
    // The empty QString is the default, so a missing key leaves valore empty.
    LeggiValoreIni(sezione, chiave, QString(), valore);
    return valore;
}

/// A folder that is neither a drive path ("X:...") nor a network one ("\\...") is joined to
/// the drive.
QString suUnita(const QString &unita, const QString &cartella)
{
    // "D:\Img" and "\\srv\img" are returned as they are, while "Img" goes through ComponiPercorso
    // with the drive.
    if (cartella.mid(1, 1) == u":"_s || cartella.startsWith(u"\\\\"_s))
        return cartella;
    return UtilGenerali::istanza().ComponiPercorso(QString(), unita, cartella);
}

} // namespace

std::shared_ptr<LavoroStampa> Zorna::NuovoLavoro()
{
    return std::make_shared<LavoroStampa>();
}

std::shared_ptr<MotoreModuliBase> Zorna::NuovoMotoreModuli()
{
    auto motore = std::make_shared<MotoreModuli>();
    // Events raised by the engine are routed to this object's EventiMotore handler.
    motore->ImpostaGestore(&EventiMotore());
    return motore;
}

void Zorna::InizializzaLavoro()
{
    // Runs after each NuovoLavoro, both here and in NuovoLavoroFattura, so every new job has this
    // object as its data provider and the same options.
    InizializzaMotoreStampa(*mgStampa);
    mgStampa->FornitoreDati(this);
    // The job takes the library's own options; a stand-in of the options has none to give.
    mgStampa->Opzioni(dynamic_cast<OpzioniStampa *>(ogOpzSta));
}

void Zorna::ParametriLavoro(int piModo)
{
    // piModo is 2 when the job writes an automatic PDF (StaVid() == 0 and obPdfAutom) and 0
    // otherwise, as both callers pass it.
    IniParamStampa(msSezione, mgStampa, piModo);
}

void Zorna::ImpostaCopieFattura(qint16 &piCopie)
{
    // piCopie is a reference, so ImpostaCopie can change the count that StampaCopie later loops
    // over.
    ImpostaCopie(piCopie, *mgStampa);
}

void Zorna::StampaCopia(bool &pbOk)
{
    StampaDoc(pbOk);
}

void Zorna::AvviaStampa()
{
    GuardiaRun guardia(*this);
    // LeggiFattura can overwrite otDataStampa per invoice when DataDoc is "S", so the run's
    // starting date is kept here.
    mtDataStampaRun = otDataStampa;
    // This check runs before the try block below, so the raised error goes to the caller and
    // FineStampa does not run.
    if (ogOpzSta == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"AvviaStampa"_s, u"ogOpzSta"_s);
    ogOpzSta->FisUtilComp(0);
    msTipoOpCausale.clear();
    LeggiImpostazioniIniziali();
    msSezione = ogOpzSta->Sezione();
    msTitoloStampa = u"Stampa Fattura"_s;
    msCaptionStampa = msTitoloStampa;

    // These flags drive FineStampa's closing messages; they are cleared so a previous run's values
    // are not reported again.
    mbFatturaNumerata = false;
    msFatturaInCorso.clear();
    mbUscitaCiclo = false;
    mbDataRifiutata = false;
    mbDestinazioneRifiutata = false;
    msFattureNelLavoro.clear();
    mbLavoroConsegnato = false;
    msConsegnaFallita.clear();
    mbEmailPreparata = false;
    miEsitoEmail = 0;
    mdErroriEmail = 0;
    msErroriEmail.clear();
    miNumErroriEmail = 0;
    mbStampato = false;
    try {
        if (PreparaStampa())
            CicloStampa();
    } catch (const VbError &e) {
        // The count before this entry lets ErroreArrestoInElenco tell the entries added by the
        // failed invoice.
        const qint32 erroriPrima = miNumErrori;
        // The run stops here: the entry names the invoice it stopped at.
        AccodaErrore(-qint32(e.number()),
                     TestoArresto(u"("_s + msCaptionStampa + u") Errore durante la stampa: "_s
                                  + e.description()));
        ErroreArrestoInElenco(erroriPrima);
        obStaAtt = false;
        // The entry names the procedure the error came from; the run's own steps name the run.
        NomeProcCorrente = u"AvviaStampa"_s;
    }
    // An invoice numbered but left unfinished is settled at once, as the next run would.
    RilasciaFatturaNumerata();
    // Runs after both a normal end and a caught error, and it closes recordsets, hands over the
    // job and shows the run's messages.
    FineStampa();
}

void Zorna::LeggiImpostazioniIniziali()
{
    msMatrCausaliRientro = elencoConVirgola(parametro(u"Tutti"_s, u"MatrCausaliRientro"_s, {}));
    msMatrCausaliNoMovCar = elencoConVirgola(parametro(u"Tutti"_s, u"MatrCausaliNoMovCar"_s, {}));
    mbIndSpedInv = flag(parametro(u"Zornature"_s, u"IndSpedInv"_s, {}), true);
    mbIndSpedNoStesso = flag(parametro(u"Zornature"_s, u"IndSpedNoStesso"_s, {}), true);
    msStessoDest = parametro(u"Vendite"_s, u"StessoDest"_s, u"STESSO"_s).trimmed();
    msIndAmmSep = parametro(u"Zornature"_s, u"IndAmmSep"_s, u"N"_s).trimmed();
    // mbFineCorpo is set back to false here, and only LeggiImpostazioniVariante turns it on again
    // when FineCorpo has a value.
    miFaseCorpo = 0;
    mbFineCorpo = false;
    msTestoScadTutte = parametro(u"Tutti"_s, u"TestoScadTutte"_s, u"§Data§ §ImpScad§"_s);
    msTestoScadTutteInt = parametro(u"Tutti"_s, u"TestoScadTutteInt"_s, {});
    msSeparScad = parametro(u"Tutti"_s, u"SeparScad"_s, u"- "_s);
    msTestoScadSing = parametro(u"Tutti"_s, u"TestoScadSing"_s, u"§ImpScad§"_s);
    msCointStaDet = parametro(u"Zornature"_s, u"CointStaDet"_s, u"P"_s);
    // The built-in text is only the default passed to the next read, so a CointDetBase parameter
    // replaces it completely.
    msCointDetBase = u"Suddivisione percentuali:\r\n§RigIni§§RagSoc§ (§CodFisc§) - "
                     "§Perc§%§M-UL§\r\n§/M-UL§§RigFin§"_s;
    msCointDetBase = parametro(u"Zornature"_s, u"CointDetBase"_s, msCointDetBase);
    msRitAccDescr = parametro(u"Zornature"_s, u"RitAccDescr"_s,
                              u"Ritenuta d'acconto del §PercRit§% §SuPercTesto§"_s);
}

// Returns false when the date or destination is refused or the selection is empty; on true the
// selection stands on its first record.
bool Zorna::PreparaStampa()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    AzzeraErrori();
    NomeProcCorrente = u"AvviaStampa"_s;
    FinisceInterrotte();
    msDataDoc = parametro(u"Zornature"_s, u"DataDoc"_s, {});
    msStampaLotti = u"S"_s;
    mbLottiRiga = false;
    LeggiImpostazioniVariante();

    msTraspVetSta = elencoConVirgola(parametro(u"Vendite"_s, u"TraspVetSta"_s, {}));
    msDescLivNotaSot = parametro(u"Zornature"_s, u"DescLivNotaSot"_s, {});
    msGesTaglie = LeggiValoreMenu(u"Mag.GesTaglie"_s).toText();
    // The value is uppercased first, so "s" also switches the deposit handling on.
    mbGestVuotiCauz = flag(parametro(u"Fatture"_s, u"GestVuotiCauz"_s, {}).toUpper());
    mbTotPagareSplit = flag(parametro(u"Zornature"_s, u"TotPagareSplit"_s, u"S"_s));
    mbRigaDescInStampa = flag(parametro(u"Fatture"_s, u"RigaDescInStampa"_s, u"S"_s));
    // Each list starts with one empty or zero entry, the same reset that StampaCopie does for
    // every copy.
    msTotAttrCod = QStringList{QString()};
    msTotAttrDes = QStringList{QString()};
    mdTotAttr = QList<double>{0};
    mbLogCancNumDoc = flag(parametro(u"Fatture"_s, u"LogCancNumDoc"_s, u"N"_s));

    PreparaLavoroStampa();

    // The images of the models, then those of the articles.
    mgStaMod->DriveDbModulo(msDriveDb = ini(u"Base"_s, u"DriveDb"_s));
    mgStaMod->DirImmaginiModulo(msDirImmagini = ini(u"Base"_s, u"DirImmagini"_s));
    msImmaginiArticoli = parametro(u"Articoli"_s, u"Immagini"_s, u"N"_s);
    msDirImgArticoli.clear();
    if (uguale(msImmaginiArticoli, u"S"_s)) {
        // The articles' folder is DirImgArt, falling back to the models' DirImmagini, and is then
        // joined to the drive read under "DriveDB".
        QString cartella = ini(u"Base"_s, u"DirImgArt"_s);
        if (cartella.isEmpty())
            cartella = ini(u"Base"_s, u"DirImmagini"_s);
        msDirImgArticoli = suUnita(ini(u"Base"_s, u"DriveDB"_s), cartella);
    }

    // When the parameter is missing its default "S" applies, so both frame flags go to the model
    // as true.
    mgStaMod->ImpostaValoreModulo(
        u"KSMFincPrecDatiTest"_s, 12,
        Variant(flag(parametro(u"Zornature"_s, u"FincPrecDatiTest"_s, u"S"_s))));
    mgStaMod->ImpostaValoreModulo(
        u"KSMFincPrecDatiPie"_s, 12,
        Variant(flag(parametro(u"Zornature"_s, u"FincPrecDatiPie"_s, u"S"_s))));
    const StatoProgramma &p = Programma();
    mgStaMod->ImpostaValoreModulo(u"RigheAlto"_s, 12, Variant(p.ModRigheAlt));
    mgStaMod->ImpostaValoreModulo(u"ColSinistro"_s, 12, Variant(p.ModColSin));
    mgStaMod->ImpostaValoreModulo(u"MargineAlto"_s, 12, Variant(p.ModMrAlt));
    mgStaMod->ImpostaValoreModulo(u"MargineSinistro"_s, 12, Variant(p.ModMrSin));

    ImpostaCartellaPdf();
    // A run killed before its PDF was renamed left the working file, empty or whole: it goes,
    // whichever run it was (the invoice's reprint writes the document).
    if (obPdfAutom && ogOpzSta->StaVid() == 0 && !msDirPdf.isEmpty())
        RimuoviPdfAbbandonati(percorsi::locale(msDirPdf));
    mgStampa->ImpostaValoreLavoro(u"EmailErrMsg"_s, 12, Variant(false));
    mdErroriEmail = 0;

    // Because of the short-circuit, the destination is checked only once the date has been
    // accepted.
    if (!ControllaDataStampa() || !ControllaDestinazioneStampa())
        return false;
    // The numbers are loaded only for type 0, with the miAnnoStampa handed to EsercizioDellaData
    // during the date check.
    CaricaUltNumPreStampa();

    QString sql;
    PrepSql(sql);
    GestRecordset &rs = mgRecordset();
    // The handle is kept in msRsSelezione, and CicloStampa walks it one invoice at a time.
    msRsSelezione =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    miPagina = 1;
    mgStaMod->ApriModello(msSezione, ogOpzSta->DoveStampo(), ogOpzSta->Modello());
    mbNoErrSezSconti = NoErrSezSconti();
    // An empty selection leaves mbStampato false with no refusal, so FineStampa reports that the
    // range has no data.
    if (rs.Vuoto(msRsSelezione))
        return false;

    if (mbFineCorpo) {
        // The engine's value is read back after being written, and a copy is kept in mvSotAggIniz
        // so that NuovoLavoroFattura can give each new job the same starting sections.
        mvSotAgg.clear();
        for (const QString &sezione : std::as_const(msFineCorpo))
            mvSotAgg.append(Variant(sezione));
        mgStaMod->ImpostaValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
        mgStaMod->LeggiValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
        mvSotAggIniz = mvSotAgg;
    }
    msSezStaTotAttr = parametro(u"DDT"_s, u"SezStaTotAttr"_s, u"AD"_s);
    if (!u.Vuoto(Variant(msSezStaTotAttr), TipoValore::Testo) && msSezStaTotAttr != NonTrovato) {
        // A bare section name gets the default suffix appended, so "AD" becomes "AD|C|20" before
        // it reaches the model.
        if (!msSezStaTotAttr.contains(u'|'))
            msSezStaTotAttr += u"|C|20"_s;
        mgStaMod->ImpostaValoreModulo(u"SotAgg"_s, 12, Variant(msSezStaTotAttr));
        Variant sezione;
        mgStaMod->LeggiValoreModulo(u"SotAgg"_s, 12, sezione);
        miSezTotAttr = sezione.toInt();
    }
    QCoreApplication::processEvents();
    rs.PrimoRecord(msRsSelezione);
    // An empty name makes LeggiFattura build a PDF name for the first invoice even when obPdfUno
    // keeps one file for the run.
    msPdfFattura.clear();
    return true;
}

void Zorna::LeggiImpostazioniVariante()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // Every setting below is read from the section chosen here, except MemTargaVet and
    // NoStampaLivelli, which always come from "Fatture".
    const QString v = uguale(osFattAcc, u"S"_s) ? u"FattureAcc"_s : u"Fatture"_s;
    // This is read without a default so that an unset value can be recognised by comparing it with
    // NonTrovato further down.
    const QString fineCorpo = LeggiParPersonal(v, u"FineCorpo"_s).toText();
    msCampiStAggDec = parametro(v, u"CampiStAggDec"_s, {}).trimmed();
    msCampiStDecDef =
        parametro(v, u"CampiStDecDef"_s,
                  u", Vettori.*, CauTrasporti.*, AspettoBeni.*, Rese.*, Trasporti.*"_s)
            .trimmed();
    msMatrGest = DecodificaCaratteri(parametro(v, u"MatrGest"_s, {}));
    msStDescMatr = DecodificaCaratteri(parametro(v, u"StDescMatr"_s, {}));
    msStMatrSepar = DecodificaCaratteri(parametro(v, u"StMatrSepar"_s, {}));
    msStLottoDet = DecodificaCaratteri(parametro(v, u"StLottoDet"_s, u"M"_s));
    msStDescLotto =
        DecodificaCaratteri(parametro(v, u"StDescLotto"_s, u"Lotto: §lt§ quantità: §qta§"_s));
    msStLottoSepar = DecodificaCaratteri(parametro(v, u"StLottoSepar"_s, u"\\013\\010"_s));
    msStampaLotti = parametro(v, u"StampaLotti"_s, u"S"_s).trimmed();
    msTabNo = parametro(v, u"TabNo*"_s, u"I"_s).trimmed();
    msCampiStAggCor = parametro(v, u"CampiStAggCor"_s, {});
    msTabFromCor = parametro(v, u"TabFromCor"_s, {});
    // A value of -1 means the key is missing from the variant's section, so StTutti is tried with
    // 0 as its default, and the result is then clamped: a missing key with StTutti at "8" gives 5.
    miStDescAttr = indiceAttributo(v, u"StDescAttr"_s, -1);
    miStTotAttr = indiceAttributo(v, u"StTotAttr"_s, -1);
    msStTotAttrTit = parametro(v, u"StTotAttrTit"_s, u"Riepilogo Adr"_s);
    if (miStDescAttr == -1)
        miStDescAttr = indiceAttributo(u"StTutti"_s, u"StDescAttr"_s, 0);
    miStDescAttr = traZeroECinque(miStDescAttr);
    if (miStTotAttr == -1)
        miStTotAttr = indiceAttributo(u"StTutti"_s, u"StTotAttr"_s, 0);
    miStTotAttr = traZeroECinque(miStTotAttr);
    if (!u.Vuoto(Variant(msTabNo), TipoValore::Testo) && !msTabNo.endsWith(u','))
        msTabNo += u',';
    mbMemTargaVet = flag(parametro(u"Fatture"_s, u"MemTargaVet"_s, {}));
    msNoStampaLivelli = parametro(u"Fatture"_s, u"NoStampaLivelli"_s, u"N"_s);
    if (!u.Vuoto(Variant(fineCorpo), TipoValore::Testo) && fineCorpo != NonTrovato) {
        mbFineCorpo = true;
        msFineCorpo = u.DividiTesto(fineCorpo, u","_s);
    }
    // The starting state is kept because NuovoLavoroFattura restores mbFineCorpo for every
    // invoice's new job.
    mbFineCorpoIniz = mbFineCorpo;
    // Each list gets a leading comma, while a list that already begins with one, such as the
    // default of CampiStDecDef, stays as it is.
    virgolaDavanti(msCampiStAggDec);
    virgolaDavanti(msCampiStDecDef);
    virgolaDavanti(msCampiStAggCor);
}

void Zorna::PreparaLavoroStampa()
{
    mgStampa = NuovoLavoro();
    InizializzaLavoro();
    msCaptionStampa = msTitoloStampa;
    // Mode 2 selects the automatic PDF output, the same choice NuovoLavoroFattura makes for the
    // later jobs.
    const bool pdfAutom = ogOpzSta->StaVid() == 0 && obPdfAutom;
    ParametriLavoro(pdfAutom ? 2 : 0);
    mgStampa->Interruzione(0);
    mbEmailInvia = ogOpzSta->ValoreOpzione(u"EmailInvia"_s, 12).toBool();

    // The progress and preview windows may be absent, and only the ones that exist are labelled
    // and bound to the job.
    if (ProgressoStampa *progresso = mgStampa->FormProgresso()) {
        progresso->ImpostaTitolo(msCaptionStampa);
        progresso->ImpostaEtichetta(u"lblStamp"_s, msCaptionStampa);
        progresso->MostraEtichetta(u"LblPrePag"_s, true);
        progresso->MostraEtichetta(u"LblPag"_s, true);
        progresso->ImpostaEtichetta(u"LblPag"_s, u"000"_s);
        progresso->ImpostaLavoro(mgStampa.get());
    }
    if (AnteprimaStampa *anteprima = mgStampa->FormAnteprima())
        anteprima->ImpostaLavoro(mgStampa.get());
    mbStampato = false;

    // The evaluator and the engine are rebuilt on every run and then linked to the database, the
    // models' id, the job and the evaluator.
    mgSimb = std::make_unique<ValutaEspressione>();
    mgSimb->ImpostaGestore(&EventiValutatore());
    ValutaEspressioneGlobale::Registra(mgSimb.get());
    mgStaMod = NuovoMotoreModuli();
    mgStaMod->GestoreDb(&gestoreDb());
    mgStaMod->IdDbModelli(Programma().sIdDbMenu);
    mgStaMod->Lavoro(mgStampa.get());
    mgStaMod->Valutatore(mgSimb.get());
}

void Zorna::ImpostaCartellaPdf()
{
    if (obPdfAutom) {
        // The folder comes from the print section's DirPdf, then from the Base DirPdf, then from
        // the Base DirCarica, and is then placed on msDriveDb.
        msDirPdf = ini(msSezione, u"DirPdf"_s);
        if (msDirPdf.isEmpty())
            msDirPdf = ini(u"Base"_s, u"DirPdf"_s);
        if (msDirPdf.isEmpty())
            msDirPdf = ini(u"Base"_s, u"DirCarica"_s);
        msDirPdf = suUnita(msDriveDb, msDirPdf);
    }
    // DirectoryPerAzienda is applied whether or not automatic PDFs are on.
    msDirPdf = DirectoryPerAzienda(msDirPdf, u"DirPdf"_s);
}

bool Zorna::ControllaDataStampa()
{
    // Only print types 0 and 1 have their date checked, so any other type passes.
    if (oiTipoSta != 0 && oiTipoSta != 1)
        return true;
    const qint16 esito = EsercizioDellaData(otDataStampa, miAnnoStampa);
    if (esito == 0)
        return true;
    QString motivo;
    // Codes 1, 4 and 5 get their own reason, and any other non-zero code gets the general one.
    switch (esito) {
    case 1:
        motivo = u"l'esercizio precedente è chiuso"_s;
        break;
    case 4:
        motivo = u"la data è precedente all'esercizio precedente"_s;
        break;
    case 5:
        motivo = u"la data è successiva alla fine dell'esercizio corrente"_s;
        break;
    default:
        motivo = u"la data non appartiene a un esercizio utilizzabile"_s;
        break;
    }
    // With this set, FineStampa does not add the "no data in the range" message on top of this
    // entry.
    mbDataRifiutata = true;
    AccodaErrore(0, u"Data di stampa "_s + vb::Format(otDataStampa, u"dd/mm/yyyy"_s)
                        + u" non utilizzabile: "_s + motivo);
    return false;
}

void Zorna::CaricaUltNumPreStampa()
{
    // The list is emptied for every type, so types other than 0 run with no preloaded numbers.
    UltNumPreStampa().Svuota();
    if (oiTipoSta == 0)
        CaricaNumeriPreStampa(UltNumPreStampa(), miAnnoStampa);
}
