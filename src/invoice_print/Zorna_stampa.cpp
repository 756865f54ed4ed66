/*
 * Drives the output of one document through the module engine and the print job. StampaDoc sets
 * the currency format and the fixed-note positions, fills the header fields, then prints the
 * header. It then prints the body rows, the expenses and the end of the body, and finally the
 * footer. Each body section goes through StampaSezione and StampaDettaglio, which call the engine
 * and break the page when it reports it full. SaltoPagina closes the footer and opens a new page
 * with its header. ModoSezione is switched among T, C and P around header, body and footer output.
 * TipoRigaCorpo is set before each section call.
 */
#include "invoice_base/ProceduraCorrente.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

void Zorna::StampaDoc(bool &pbRisultato)
{
    FlagScoPagSuDett = uguale(valoreSelezione(u"ScoPagSuDett"_s).toText(), u"S"_s);
    mbTitoloScoPag = false;
    const ProceduraCorrente procedura(NomeProcCorrente, u"StampaDoc"_s);
    lavoro().ImpostaValoreLavoro(u"AttendiPdfNoStampa"_s, 12, Variant(qint16(0)));
    pbRisultato = false;
    ElencoRiepDoc.clear();

    NumDecMoneta = qint16(valoreTestata(u"Monete.NumDec"_s).toInt());
    // The money format uses the currency's decimals with a "#,##0" integer pattern.
    FormatoMoneta = UtilGenerali::istanza().CreaFormato(Variant(qint16(0)), NumDecMoneta, u"0"_s,
                                                        true, u"#,##0"_s, false, QString(), u"^"_s);
    NumDecMonetaGes = qint16(valoreTestata(u"Monete.NumDecGest"_s).toInt());
    SimboloMoneta = valoreTestata(u"Monete.Simbolo"_s).toText();
    // NoteF1 to NoteF3 give each fixed note's position. Notes marked "I" print below, before the
    // rows. Notes marked "F" print in StampaFineCorpo.
    for (int i = 0; i < 3; ++i)
        PosNotaFissa[size_t(i)] = valoreTestata(u"NoteF%1.NotaDove"_s.arg(i + 1)).toText();

    ElabCampiTesta();
    mbStampato = true;

    bool pagPiena = false;
    MotoreModuliBase &motore = motoreStampa();
    ModoSezione = u"T"_s;
    TestoAttributo.clear();
    EtichettaPagina();
    motore.StampaTestata(0);
    RigaPari = 1;
    // pagPiena now holds the engine's FinitoCorpo answer, which the following sections use to
    // decide on a page break.
    SegnaleAltezza(u"CambiaAltDettaglioDaAltri"_s, pagPiena);

    if (oiTipoSta == 0) {
        TipoRigaCorpo = 7;
        StampaSezione(23, pagPiena);
    }
    for (qint16 i = 1; i <= 3; ++i) {
        if (uguale(PosNotaFissa[size_t(i - 1)], u"I"_s)) {
            TipoRigaCorpo = 6;
            IndiceNotaFissa = i;
            StampaSezione(23, pagPiena);
        }
    }

    QString formatoRiga;
    StampaRigheCorpo(pagPiena, formatoRiga);
    SegnaleAltezza(u"CambiaAltDettaglioDaAltri"_s, pagPiena);
    StampaSpese(pagPiena);
    StampaFineCorpo(pagPiena, formatoRiga);

    ModoSezione = u"P"_s;
    motore.StampaPiede(10, true);
    motore.FineDocumento();
    // The expense recordset stays open through StampaFineCorpo and is closed only once the footer
    // is done.
    mgRecordset().Chiudi(msRsSpese);
    pbRisultato = true;
}

void Zorna::StampaSpese(bool &pbPagPiena)
{
    QString sql;
    PrepSqlSpese(sql);
    GestRecordset &rs = mgRecordset();
    // msRsSpese keeps the key of the previous copy's expense recordset. Apri reuses that key and
    // returns the one to keep.
    if (!msRsSpese.isEmpty()) {
        // The previous copy's expenses may already be closed: nothing to do then.
        try {
            rs.Chiudi(msRsSpese);
        } catch (const VbError &) {
        }
    }
    msRsSpese = rs.Apri(gestoreDb(), chiaveDbAzienda(), msRsSpese, sql, false, 2);
    if (rs.Vuoto(msRsSpese))
        return;
    // The ordinary expenses first, then the pension-fund charge.
    for (const bool cassa : {false, true}) {
        if (cassa)
            rs.PrimoRecord(msRsSpese);
        while (!rs.FineRecord(msRsSpese) && !Interrotta()) {
            if (uguale(rs.Valore(msRsSpese, u"CassaPrev"_s).toText(), u"S"_s) == cassa) {
                TipoRigaCorpo = cassa ? 23 : 4;
                StampaSezione(cassa ? 51 : 24, pbPagPiena);
            }
            rs.Successivo(msRsSpese);
        }
    }
}

Variant Zorna::StampaDettaglio(qint16 &piSezione, bool &pbPagPiena, const QString &psFormatoRiga)
{
    const ProceduraCorrente procedura(NomeProcCorrente, u"StampaDettaglio"_s);
    qint16 conta = 0;
    ElabCampiCorpo();
    MotoreModuliBase &motore = motoreStampa();
    int altro = 0, stop = 0, prodotto = 0;
    int vuote = 0; // calls in a row that produced nothing
    for (;;) {
        // A page break comes before the engine call only for a printing call on a full page whose
        // section is not exempt per SezioneSenzaSalto.
        if (pbPagPiena && piSezione >= 0 && !SezioneSenzaSalto(piSezione)) {
            ImpDirImg(false);
            SaltoPagina(pbPagPiena);
        }
        // Article images are the directory only during the engine call. The general directory is
        // restored after it.
        ImpDirImg(true);
        ModoSezione = u"C"_s;
        motore.StampaCorpo(piSezione, altro, stop, prodotto, pbPagPiena, psFormatoRiga);
        // A counting call tells the lines the section takes; a printing call that it printed.
        if (piSezione < 0)
            conta = qint16(conta + prodotto);
        else if (prodotto != 0)
            ++conta;
        // RigaPari drops once per engine call and is set back to 1 with each header.
        --RigaPari;
        ImpDirImg(false);
        // The loop repeats only while the engine returns altro -1 and stop 0 and the job is not
        // stopped.
        if (Interrotta() || altro != -1 || stop != 0)
            break;
        // A section that asks to go on but prints nothing even on a fresh page would be asked
        // again for ever: it ends here and the run's list names it.
        vuote = prodotto != 0 ? 0 : vuote + 1;
        // The first empty call gets one more try, after a page break if the page is full. A second
        // empty call in a row ends the section and records the error.
        if (vuote >= 2) {
            AccodaErrore(0, u"La sezione %1 del modello non stampa nulla neanche su una pagina "
                            "nuova: la sezione è stata interrotta"_s.arg(piSezione));
            break;
        }
    }
    return Variant(conta);
}

bool Zorna::SezioneSenzaSalto(qint16 piSezione)
{
    MotoreModuliBase &motore = motoreStampa();
    Variant risposta;
    const Variant nome = NomeCampoVerTP();
    // A true CampoVerTP answer for the named field exempts every section. Otherwise the model's
    // SezManca entry for this section decides.
    if (!UtilGenerali::istanza().Vuoto(nome)) {
        motore.LeggiValoreModulo(u"CampoVerTP:"_s + nome.toText(), 12, risposta);
        if (risposta.toBool())
            return true;
    }
    motore.LeggiValoreModulo(u"SezManca:"_s + QString::number(piSezione), 12, risposta);
    return risposta.toBool();
}

void Zorna::SaltoPagina(bool &pbPagPiena)
{
    MotoreModuliBase &motore = motoreStampa();
    ModoSezione = u"P"_s;
    // The footer is printed in page-continuation form before the new page. NumPag and miPagina
    // both advance, and the new page's header is printed.
    motore.StampaPiede(11, false);
    motore.NuovaPagina();
    ++NumPag;
    ++miPagina;
    EtichettaPagina();
    ModoSezione = u"T"_s;
    motore.StampaTestata(1);
    RigaPari = 1;
    pbPagPiena = false;
}

void Zorna::ImpDirImg(bool pbImmaginiArticoli)
{
    // Only when article images are enabled. Images for articles clear the database drive and point
    // to msDirImgArticoli. Otherwise the drive and msDirImmagini are restored.
    if (!uguale(msImmaginiArticoli, u"S"_s))
        return;
    MotoreModuliBase &motore = motoreStampa();
    motore.DriveDbModulo(pbImmaginiArticoli ? QString() : msDriveDb);
    motore.DirImmaginiModulo(pbImmaginiArticoli ? msDirImgArticoli : msDirImmagini);
}

bool Zorna::NoErrSezSconti()
{
    // Only whether the model can be asked matters: with no model open the engine raises.
    try {
        Variant risposta;
        motoreStampa().LeggiValoreModulo(u"53:SezManca"_s, 12, risposta);
        (void)risposta.toBool();
        return true;
    } catch (const VbError &) {
        return false;
    }
}

Variant Zorna::StampaSezione(qint16 piSezione, bool &pbPagPiena, const QString &psFormatoRiga)
{
    // The value returned is StampaDettaglio's count: lines for a negative section, sections that
    // printed for a positive one.
    return StampaDettaglio(piSezione, pbPagPiena, psFormatoRiga);
}

void Zorna::SegnaleAltezza(const QString &psNome, bool &pbPagPiena)
{
    MotoreModuliBase &motore = motoreStampa();
    // The named signal is set to 0 in the model, then FinitoCorpo is read back as the page-full
    // flag.
    motore.ImpostaValoreModulo(psNome, 12, Variant(qint16(0)));
    Variant finito;
    motore.LeggiValoreModulo(u"FinitoCorpo"_s, 12, finito);
    pbPagPiena = finito.toBool();
}

void Zorna::EtichettaPagina()
{
    if (ProgressoStampa *progresso = lavoro().FormProgresso())
        progresso->ImpostaEtichetta(u"LblPag"_s, u"%1"_s.arg(miPagina, 3, 10, QChar(u'0')));
}

bool Zorna::Interrotta() const
{
    // Without a print job the print is never stopped.
    return mgStampa && mgStampa->Interrotta();
}

MotoreModuliBase &Zorna::motoreStampa()
{
    // Both accessors raise ErrOggettoNonImpostato when their object is unset, instead of returning
    // a null reference.
    if (!mgStaMod)
        vb::raise(vb::ErrOggettoNonImpostato, u"MotoreModuli"_s,
                  u"Variabile oggetto non impostata"_s);
    return *mgStaMod;
}

LavoroStampa &Zorna::lavoro()
{
    if (!mgStampa)
        vb::raise(vb::ErrOggettoNonImpostato, u"LavoroStampa"_s,
                  u"Variabile oggetto non impostata"_s);
    return *mgStampa;
}
