// The print window's commands: "&Stampa" with its checks and the engine's properties, the
// screen preview, the standard times and the e-mail texts.
#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "print_output/FrmSceltaStamForm.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/UtilGenerali.h"
#include "support/FakeFinestraDatiEmail.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/coloriVb.h"
#include "windows/Form1.h"
#include "windows/FrmQuibelFixture.h"
#include "windows/frmEmailTesti.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// What an engine was given when its run started.
struct Consegna
{
    bool emailInvia = false;
    QString oggetto, testo;
    QString tipoDocDa, tipoDocA, agenteDa, agenteA, gruppoDa, contoA, classe1A, catDa;
    qint32 numDocDa = 0, numDocA = 0;
    // -9 marks a value that was never copied from the engine. The value -1 is a real expected
    // value for copies, so it cannot serve as that mark.
    qint16 copie = -9, tipoSta = -9, ordine = -9, invEmail = -9, qualeEmail = -9, pec = -9;
    vb::Date dataStampa, oraInizio, oraRitiro;
    OpzioniStampaBase *opzioni = nullptr;
    int destinazione = -9;
    bool pdfAutom = false, pdfUno = false, aggTutti = false;
    QString pdfRiep, aggDataInvio;
    QStringList monete;
    double cambio = 0;
};

/// An engine that runs nothing: it keeps what each run was handed, and fails when asked.
class MotoreRegistrato final : public Zorna
{
public:
    // Copies every input the window set on the engine at the moment the run starts, so later
    // changes on the window cannot alter what a test inspects. The rate is read only for the first
    // currency key, and is 0 when there is none.
    void AvviaStampa() override
    {
        Consegna c;
        c.emailInvia = obEmailInvia;
        c.oggetto = osEmailOggettoBase;
        c.testo = osEmailTestoBase;
        c.tipoDocDa = osTipoDocDa;
        c.tipoDocA = osTipoDocA;
        c.agenteDa = osAgenteDA;
        c.agenteA = osAgenteA;
        c.gruppoDa = osGruppoCliForDa;
        c.contoA = osContoCliForA;
        c.classe1A = osPdcClasseAttrA(1);
        c.catDa = osCatDa;
        c.numDocDa = olNumDocDa;
        c.numDocA = olNumDocA;
        c.copie = oiNumCopie;
        c.tipoSta = oiTipoSta;
        c.ordine = oiOrdine;
        c.invEmail = oiInvEmail;
        c.qualeEmail = oiQualeEmail;
        c.pec = oiQualeEmailPec;
        c.dataStampa = otDataStampa;
        c.oraInizio = otOraInizioTrasp;
        c.oraRitiro = otOraRitiroMerce;
        c.opzioni = ogOpzSta;
        // A null options pointer gives -1 instead of being dereferenced.
        c.destinazione = ogOpzSta ? ogOpzSta->StaVid() : -1;
        c.pdfAutom = obPdfAutom;
        c.pdfUno = obPdfUno;
        c.aggTutti = obAggTuttiCambi;
        c.pdfRiep = osPdfNomeRiep;
        c.aggDataInvio = osAggDataInvioEmail;
        c.monete = ogCambi().Chiavi();
        c.cambio = c.monete.isEmpty() ? 0 : ogCambi().LeggiDouble(c.monete.constFirst());
        corse.append(c);
        // The run is recorded before the error is raised, so a failing run still counts in corse.
        if (errore)
            vb::raise(13, u"AvviaStampa"_s, u"Tipo non corrispondente"_s);
    }
    QList<Consegna> corse;
    bool errore = false;
};

class FrmQuibelComandiTest : public FrmQuibelTest
{
protected:
    void SetUp() override
    {
        // Each test loads one window and gives it the recording engine. A print date and one copy
        // are filled so that the checks needing them pass, and the load's own messages are
        // cleared.
        FrmQuibelTest::SetUp();
        ini("[StampaFattureFrmQuibelDir]\nDoveStampo=L\nModello=FATTURA\nStaVid=0\n");
        frm = caricaQuibel();
        auto m = std::make_unique<MotoreRegistrato>();
        motore = m.get();
        FrmQuibelProva::motore(*frm, std::move(m));
        frm->impostaTesto(170, u"31/05/2024"_s);
        frm->impostaTesto(160, u"1"_s);
        messaggi.azzera();
    }

    /// A print with the answers given to the messages that ask.
    void stampa(std::initializer_list<int> risposte = {})
    {
        // Answers are queued before the click, so they are ready when the window asks during
        // ComStampa_Click.
        for (const int r : risposte)
            messaggi.rispondi(r);
        frm->ComStampa_Click();
    }
    QStringList testi() const { return messaggi.testi(); }
    void tipoStampa(int i) { frm->opzione(u"OptTipoSta"_s, i)->setChecked(true); }

    FrmQuibel *frm = nullptr;
    MotoreRegistrato *motore = nullptr;
};

} // namespace

TEST_F(FrmQuibelComandiTest, ARunInProgressRefusesAndSetsNothing)
{
    // StaAtt 1 stands for another print running. The refusal comes before any field reaches the
    // engine, so osTipoDocDa stays empty although field 10 holds FT.
    Programma().StaAtt = 1;
    frm->impostaTesto(10, u"FT"_s);
    stampa();
    EXPECT_EQ(QStringList{u"Non è possibile lanciare più di una stampa alla volta"_s}, testi());
    EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().value(0).tipo);
    EXPECT_EQ(QString(), motore->osTipoDocDa);
    EXPECT_TRUE(motore->corse.isEmpty());
}

TEST_F(FrmQuibelComandiTest, AModelThatDoesNotExistIsRefused)
{
    // The message names destination and model. MANCA is not among the models inserted in SetUp.
    frm->moOpzSta().Modello(u"MANCA"_s);
    stampa();
    EXPECT_EQ(QStringList{u"ATTENZIONE il modello di stampa L - MANCA non esite "_s}, testi());
    EXPECT_TRUE(motore->corse.isEmpty());
}

TEST_F(FrmQuibelComandiTest, OnlyTheFirstDescendingPairIsReported)
{
    const struct
    {
        int da, a;
        const char16_t *alto, *basso;
        const char16_t *messaggio;
    } coppie[] = {
        {10, 20, u"FT", u"AA",
         u"Si prega di inserire i tipi documento Fattura in ordine crescente"},
        {30, 40, u"10/05/2024", u"01/05/2024",
         u"Si prega di inserire le date riferimento in ordine crescente"},
        {50, 60, u"20", u"10", u"Si prega di inserire i numeri riferimento in ordine crescente"},
        {70, 80, u"10/05/2024", u"01/05/2024",
         u"Si prega di inserire le date di Fattura in ordine crescente"},
        {100, 120, u"20", u"10", u"Si prega di inserire i numeri di Fattura in ordine crescente"},
        {140, 150, u"0102", u"0101", u"Si prega di inserire i codici in ordine crescente"},
        {235, 240, u"B", u"A", u"Si prega di inserire i codici agente in ordine crescente"},
    };
    // From the last pair to the first: each time the pairs after it are wrong too.
    for (int i = int(std::size(coppie)) - 1; i >= 0; --i) {
        // When a pair is set, the pairs before it are still ascending. So the single message
        // expected proves that the checks run in table order and stop at the first descending
        // pair.
        const auto &c = coppie[i];
        frm->impostaTesto(c.da, QString::fromUtf16(c.alto));
        frm->impostaTesto(c.a, QString::fromUtf16(c.basso));
        messaggi.azzera();
        stampa();
        EXPECT_EQ(QStringList{QString::fromUtf16(c.messaggio)}, testi()) << c.da;
    }
    EXPECT_TRUE(motore->corse.isEmpty());
}

TEST_F(FrmQuibelComandiTest, CopiesFollowTheAutomaticPdfNames)
{
    const struct
    {
        bool pdfAutom;
        const char16_t *copie;
        qint16 attese; // -9: refused
    } casi[] = {
        {true, u"0", 1}, {true, u"5", 1}, {false, u"0", -9}, {false, u"-1", -1}, {false, u"3", 3},
    };
    for (const auto &c : casi) {
        casella(frm, u"ChePdfAutom"_s)->setChecked(c.pdfAutom);
        frm->impostaTesto(160, QString::fromUtf16(c.copie));
        motore->corse.clear();
        messaggi.azzera();
        stampa();
        const QString caso = QString::fromUtf16(c.copie) + (c.pdfAutom ? u" pdf"_s : QString());
        if (c.attese == -9) {
            EXPECT_EQ(QStringList{u"Si prega di inserire il numero di copie"_s}, testi());
            EXPECT_TRUE(motore->corse.isEmpty()) << caso.toStdString();
        } else {
            ASSERT_EQ(1, motore->corse.size()) << caso.toStdString();
            EXPECT_EQ(c.attese, motore->corse.constFirst().copie) << caso.toStdString();
        }
    }
}

// A number field holding no number stops the print before anything reaches the engine, with
// the field's own message, the field red; the copies count only without automatic PDF names.
TEST_F(FrmQuibelComandiTest, ANumberFieldWithoutANumberIsRefusedWithItsOwnMessage)
{
    const struct
    {
        int Index;
        const char16_t *testo;
        const char16_t *messaggio;
    } casi[] = {
        {50, u"abc", u"Il numero riferimento iniziale non è valido"},
        {60, u"12a", u"Il numero riferimento finale non è valido"},
        {100, u"abc", u"Il numero documento iniziale non è valido"},
        {120, u"9999999999", u"Il numero documento finale non è valido"},
        {160, u"abc", u"Il numero di copie non è valido"},
        {160, u"40000", u"Il numero di copie non è valido"},
        {230, u"tutte", u"Il numero di fatture da stampare non è valido"},
    };
    // Values beyond the engine's types count as not a number: 40000 does not fit the qint16
    // copies, and 9999999999 does not fit the qint32 document number. After each case the field's
    // text and normal background are restored, so the next case fails only on its own field.
    for (const auto &c : casi) {
        const QString prima = frm->testo(c.Index);
        frm->impostaTesto(c.Index, QString::fromUtf16(c.testo));
        messaggi.azzera();
        stampa();
        EXPECT_EQ(QStringList{QString::fromUtf16(c.messaggio) + u": inserire un numero intero"_s},
                  testi())
            << c.Index;
        EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().value(0).tipo) << c.Index;
        EXPECT_EQ(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(c.Index))) << c.Index;
        frm->impostaTesto(c.Index, prima);
        coloriVb::impostaSfondo(frm->txtCampo(c.Index), coloriVb::SfondoFinestra);
    }
    EXPECT_TRUE(motore->corse.isEmpty());

    // The first field in the window's order is told; the copies of automatic PDF names are one.
    frm->impostaTesto(100, u"x"_s);
    frm->impostaTesto(50, u"y"_s);
    messaggi.azzera();
    stampa();
    EXPECT_EQ(QStringList{u"Il numero riferimento iniziale non è valido: inserire un numero "
                          "intero"_s},
              testi());
    // " 7 " with blanks is read as 7 and an emptied field 50 is accepted. The text in the copies
    // field is ignored because automatic PDF names force one copy.
    frm->impostaTesto(100, u" 7 "_s);
    frm->impostaTesto(50, QString());
    frm->impostaTesto(160, u"abc"_s);
    casella(frm, u"ChePdfAutom"_s)->setChecked(true);
    messaggi.azzera();
    stampa();
    EXPECT_EQ(QStringList(), testi());
    ASSERT_EQ(1, motore->corse.size());
    EXPECT_EQ(1, motore->corse.constFirst().copie);
    EXPECT_EQ(7, motore->corse.constFirst().numDocDa);
}

TEST_F(FrmQuibelComandiTest, EmailRulesStopThePrintWithTheirText)
{
    const QString tutte = u"Confermi stampa ed invio per email anche delle fatture con flag "
                          "'Da non inviare' impostato?"_s;
    const struct
    {
        bool pdfAutom, pdfUno;
        int esito;         // OptInvEmail chosen
        int risposta;      // to the confirmation, -1 none asked
        QString messaggio; // empty: printed
    } casi[] = {
        {false, false, 1, -1, u"Per inviare tramite email selezionare invio automatico Pdf"_s},
        {true, true, 1, -1, u"Per inviare tramite email NON selezionare invio con un unico Pdf"_s},
        {true, false, 0, 2, tutte},
        {true, false, 0, 0, tutte},
        {true, false, 0, 1, tutte},
        {true, false, 1, -1, QString()},
    };
    // Each case resets the three boxes and the OptInvEmail choice. Choice 0 asks the confirmation:
    // answer 1 prints, while 0 and 2 stop the print, and the question's initial button must be 2.
    // Choice 1 with automatic but not single PDF prints without asking.
    for (const auto &c : casi) {
        casella(frm, u"ChePdfAutom"_s)->setChecked(c.pdfAutom);
        casella(frm, u"cheInvioEmail"_s)->setChecked(true);
        casella(frm, u"ChePdfUno"_s)->setChecked(c.pdfUno);
        frm->opzione(u"OptInvEmail"_s, c.esito)->setChecked(true);
        motore->corse.clear();
        messaggi.azzera();
        if (c.risposta >= 0)
            messaggi.rispondi(c.risposta);
        frm->ComStampa_Click();
        EXPECT_EQ(c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio}, testi());
        const bool stampato = c.messaggio.isEmpty() || c.risposta == 1;
        EXPECT_EQ(stampato ? 1 : 0, motore->corse.size()) << c.risposta;
        if (c.messaggio == tutte) {
            EXPECT_EQ(2, messaggi.messaggi().value(0).pulsanteIniziale);
        }
        if (stampato) {
            EXPECT_TRUE(motore->corse.constFirst().emailInvia);
            EXPECT_EQ(c.esito, motore->corse.constFirst().invEmail);
        }
    }
}

TEST_F(FrmQuibelComandiTest, TheMailLoginIsAskedUntilGivenOrGivenUp)
{
    casella(frm, u"ChePdfAutom"_s)->setChecked(true);
    casella(frm, u"cheInvioEmail"_s)->setChecked(true);
    frm->opzione(u"OptInvEmail"_s, 1)->setChecked(true);
    // With EmailTipoInvio s, the window keeps opening the mail data window until both login and
    // password are set. The fake's callback supplies them one pass at a time, so three passes lead
    // to one run.
    menu.impostaValore(u"EmailTipoInvio"_s, u"s"_s);
    FakeFinestraDatiEmail finestra;
    int passi = 0;
    finestra.allaRichiesta = [&] {
        // The login only on the second pass, the password on the third.
        if (++passi == 2)
            menu.impostaValore(u"EmailLogin"_s, u"mario"_s);
        if (passi == 3)
            menu.impostaValore(u"EmailPwd"_s, u"segreta"_s);
    };
    stampa();
    EXPECT_EQ(3, passi);
    EXPECT_EQ(&frm->moOpzSta(), finestra.opzioni);
    EXPECT_EQ(1, motore->corse.size());

    // With the password emptied and the window refused, one more pass follows and no run starts.
    menu.impostaValore(u"EmailPwd"_s, QString());
    finestra.confermato = false;
    stampa();
    EXPECT_EQ(4, passi);
    EXPECT_EQ(1, motore->corse.size());
}

TEST_F(FrmQuibelComandiTest, PrintDateChecksByPrintType)
{
    const QString dopo = u"La data di stampa non può essere superiore a 31/05/2024"_s;
    const struct
    {
        int tipo;
        const char16_t *data;
        QString messaggio; // empty: printed
    } casi[] = {
        {2, u"01/06/2024", dopo},
        {0, u"01/06/2024", dopo},
        {1, u"31/05/2024", QString()},
        {2, u"31/05/2024", QString()},
        {2, u"", QString()},
        {0, u"", u"La data di stampa è obbligatoria"_s},
        {1, u"", u"La data di stampa è obbligatoria"_s},
        {0, u"31/02/2024", u"La data di stampa non è valida"_s},
        {1, u"31/02/2024", u"La data di stampa non è valida"_s},
        {1, u"3l/05/2024", u"La data di stampa non è valida"_s},
    };
    // The check depends on the type. Types 0 and 2 refuse a date after the working date. Types 0
    // and 1 refuse an empty date and an impossible one, including a letter l typed in the day.
    // Type 2 accepts an empty date.
    for (const auto &c : casi) {
        tipoStampa(c.tipo);
        frm->impostaTesto(170, QString::fromUtf16(c.data));
        motore->corse.clear();
        messaggi.azzera();
        stampa();
        const std::string caso =
            std::to_string(c.tipo) + " " + QString::fromUtf16(c.data).toStdString();
        EXPECT_EQ(c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio}, testi())
            << caso;
        EXPECT_EQ(c.messaggio.isEmpty() ? 1 : 0, motore->corse.size()) << caso;
    }
    // A reprint reaches the engine with the empty date.
    tipoStampa(2);
    frm->impostaTesto(170, QString());
    motore->corse.clear();
    stampa();
    ASSERT_EQ(1, motore->corse.size());
    EXPECT_TRUE(UtilGenerali::istanza().Vuoto(Variant(motore->corse.constFirst().dataStampa), 7));

    tipoStampa(1);
    frm->impostaTesto(170, u"31/05/2024"_s);
    // A valid date whose field is still red gets its own refusal, so the red left by the field
    // check counts as well.
    coloriVb::impostaSfondo(frm->txtCampo(170), Finestre().glColoreErrore);
    messaggi.azzera();
    stampa();
    EXPECT_EQ(QStringList{u"La data di stampa è Errata"_s}, testi());
}

TEST_F(FrmQuibelComandiTest, TheFieldsAndOptionsReachTheEngine)
{
    // Text bounds reach the engine as typed, and document numbers arrive as integers.
    frm->impostaTesto(10, u"FA"_s);
    frm->impostaTesto(20, u"FZ"_s);
    frm->impostaTesto(100, u"3"_s);
    frm->impostaTesto(120, u"7"_s);
    frm->impostaTesto(235, u"AG1"_s);
    frm->impostaTesto(240, u"AG9"_s);
    frm->opzione(u"OptOrdine"_s, 1)->setChecked(true);
    tipoStampa(2);
    stampa();
    ASSERT_EQ(1, motore->corse.size());
    const Consegna &c = motore->corse.constFirst();
    EXPECT_EQ(u"FA"_s, c.tipoDocDa);
    EXPECT_EQ(u"FZ"_s, c.tipoDocA);
    EXPECT_EQ(3, c.numDocDa);
    EXPECT_EQ(7, c.numDocA);
    EXPECT_EQ(u"AG1"_s, c.agenteDa);
    EXPECT_EQ(u"AG9"_s, c.agenteA);
    EXPECT_EQ(2, c.tipoSta);
    EXPECT_EQ(1, c.ordine);
    EXPECT_FALSE(c.emailInvia);
    // The engine receives the window's own options object, not a copy.
    EXPECT_EQ(&frm->moOpzSta(), c.opzioni);
    EXPECT_EQ(u"31/05/2024"_s, vb::Format(c.dataStampa, u"dd/mm/yyyy"_s));
    // A reprint sets no rates.
    EXPECT_TRUE(c.monete.isEmpty());
    // A print to paper leaves mbStampaAvviata false; the screen preview test below is where it
    // turns true.
    EXPECT_FALSE(FrmQuibelProva::mbStampaAvviata(*frm));
}

TEST_F(FrmQuibelComandiTest, ASingleInvoiceRateIsStoredUnderItsCurrency)
{
    // For a single invoice in a foreign currency with field 220 shown, a zero rate is refused.
    // "1,25" then reaches the engine as 1.25 under USD, with obAggTuttiCambi set, and the queued 1
    // answers the question the print asks.
    FrmQuibelProva::mbDocUnico(*frm) = true;
    FrmQuibelProva::msMonetaDoc(*frm) = u"USD"_s;
    frm->txtCampo(220)->setVisible(true);
    frm->impostaTesto(220, u"0"_s);
    tipoStampa(1);
    stampa();
    EXPECT_EQ(QStringList{u"Si prega di inserire il cambio"_s}, testi());
    EXPECT_TRUE(motore->corse.isEmpty());

    frm->impostaTesto(220, u"1,25"_s);
    messaggi.azzera();
    stampa({1});
    ASSERT_EQ(1, motore->corse.size());
    const Consegna &c = motore->corse.constFirst();
    EXPECT_EQ(QStringList{u"USD"_s}, c.monete);
    EXPECT_DOUBLE_EQ(1.25, c.cambio);
    EXPECT_TRUE(c.aggTutti);
}

TEST_F(FrmQuibelComandiTest, AFinalPrintOfAWorkListLeavesOnlyTheReprint)
{
    // After a final print, type 1, from a work list, the window checks the reprint type and shows
    // only it, although the reprint option had been hidden beforehand.
    FrmQuibelProva::mbSelDaFile(*frm) = true;
    frm->opzione(u"OptTipoSta"_s, 2)->setVisible(false);
    tipoStampa(1);
    stampa({1});
    ASSERT_EQ(1, motore->corse.size());
    EXPECT_TRUE(frm->opzione(u"OptTipoSta"_s, 2)->isChecked());
    EXPECT_TRUE(frm->opzione(u"OptTipoSta"_s, 0)->isHidden());
    EXPECT_TRUE(frm->opzione(u"OptTipoSta"_s, 1)->isHidden());
    EXPECT_FALSE(frm->opzione(u"OptTipoSta"_s, 2)->isHidden());
}

TEST_F(FrmQuibelComandiTest, ScreenPreviewPutsTheDestinationBackOnEveryExit)
{
    // The preview runs the print with destination 1, then puts StaVid back to 0 while SceltaVideo
    // stays set. The same restore must follow a refused check and an engine error.
    auto *video = qobject_cast<QPushButton *>(frm->controllo(u"cmdStaVid"_s));
    video->click();
    ASSERT_EQ(1, motore->corse.size());
    EXPECT_EQ(1, motore->corse.constFirst().destinazione);
    EXPECT_TRUE(FrmQuibelProva::mbStampaAvviata(*frm));
    EXPECT_EQ(0, frm->moOpzSta().StaVid());
    EXPECT_TRUE(frm->moOpzSta().SceltaVideo());

    // Refused by a check.
    frm->impostaTesto(100, u"9"_s);
    frm->impostaTesto(120, u"1"_s);
    video->click();
    EXPECT_EQ(0, frm->moOpzSta().StaVid());
    frm->impostaTesto(120, u"10"_s);

    // An error of the engine is shown (as the program shows it) and the window stays usable.
    vb::installErrorReporter([](const VbError &e, const char *) { MsgErrfrm(e); });
    motore->errore = true;
    messaggi.azzera();
    video->click();
    vb::resetErrorReporter();
    EXPECT_EQ(0, frm->moOpzSta().StaVid());
    EXPECT_TRUE(testi().join(u'\n').contains(u"Tipo non corrispondente"_s))
        << testi().join(u'\n').toStdString();
    motore->errore = false;
    qobject_cast<QPushButton *>(frm->controllo(u"ComStampa"_s))->click();
    // Three runs are expected: the first preview, the failing one recorded before its error, and
    // this print. The refused preview added none.
    EXPECT_EQ(3, motore->corse.size());
}

TEST_F(FrmQuibelComandiTest, StandardTimesFillThenPrint)
{
    frm->txtCampo(190)->setVisible(true);
    frm->txtCampo(210)->setVisible(true);
    // "8.30" and "1415" become 08:30 and 14:15. The button for field 190 fills both times and then
    // starts the print itself.
    FrmQuibelProva::msOraStandard(*frm)[190] = u"8.30"_s;
    FrmQuibelProva::msOraStandard(*frm)[210] = u"1415"_s;
    frm->ComOraDef_Click(190);
    EXPECT_EQ(u"08:30"_s, frm->testo(190));
    EXPECT_EQ(u"14:15"_s, frm->testo(210));
    ASSERT_EQ(1, motore->corse.size());
    EXPECT_EQ(u"08:30"_s, vb::Format(motore->corse.constFirst().oraInizio, u"hh:mm"_s));

    // With no standard time the print still starts.
    FrmQuibelProva::msOraStandard(*frm).clear();
    frm->impostaTesto(210, QString());
    frm->ComOraDef_Click(210);
    EXPECT_EQ(QString(), frm->testo(210));
    EXPECT_EQ(2, motore->corse.size());
}

// The time boxes hold "hh.mm" as the window fills the transport start in: the engine gets the
// times typed, for the start and for the pick-up, as the boxes' own check reads them.
TEST_F(FrmQuibelComandiTest, TheTimesTypedReachTheEngineAsTimes)
{
    struct Caso
    {
        QString testo;
        QString atteso; ///< the time given, "" for the empty date
    };
    // Dot, colon, comma and four-digit forms all give the same time, and blanks are trimmed. 25.00
    // and text give the empty date without blocking the print.
    const Caso casi[] = {
        {u"03.12"_s, u"03:12"_s}, {u"3.12"_s, u"03:12"_s},  {u"03:12"_s, u"03:12"_s},
        {u"0312"_s, u"03:12"_s},  {u"23,59"_s, u"23:59"_s}, {u" 15.30 "_s, u"15:30"_s},
        {QString(), QString()},   {u"25.00"_s, QString()},  {u"ore 3"_s, QString()}};
    frm->txtCampo(190)->setVisible(true);
    frm->txtCampo(210)->setVisible(true);
    for (const Caso &c : casi) {
        SCOPED_TRACE(qPrintable(c.testo));
        frm->impostaTesto(190, c.testo);
        frm->impostaTesto(210, c.testo);
        const qsizetype prima = motore->corse.size();

        qobject_cast<QPushButton *>(frm->controllo(u"ComStampa"_s))->click();

        ASSERT_EQ(prima + 1, motore->corse.size());
        for (const vb::Date ora :
             {motore->corse.constLast().oraInizio, motore->corse.constLast().oraRitiro}) {
            if (c.atteso.isEmpty()) {
                EXPECT_TRUE(vb::IsDataVuota(ora));
            } else {
                // The whole-day part is 0, so only a time reaches the engine, with no date mixed
                // in.
                EXPECT_EQ(0, int(std::floor(ora.serial())));
                EXPECT_EQ(c.atteso, vb::Format(ora, u"hh:mm"_s));
            }
        }
    }
}

TEST_F(FrmQuibelComandiTest, ConfirmedTextsBecomeCurrentAndTheirNumberIsSaved)
{
    // ComSelTesto(2) below picks text 3, which is the number Descr3 and Memo3 belong to.
    ambiente->menuDb.inserisci(
        "Appoggio",
        {{"Codice", u"FatEmail"_s}, {"Descr3", u"Oggetto 3"_s}, {"Memo3", u"Testo 3"_s}});
    const auto scegli = [](const QString &pulsante) {
        // The dialog is modal, so its buttons are clicked from a zero-delay timer that fires once
        // the dialog's event loop is running.
        QTimer::singleShot(0, [pulsante] {
            auto *dialogo = qobject_cast<frmEmailTesti *>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialogo);
            dialogo->ComSelTesto(2)->click();
            dialogo->findChild<QPushButton *>(pulsante)->click();
        });
    };
    const auto numeroIni = [] {
        QString valore;
        LeggiValoreIni(Sezione, u"NumTesto"_s, u"-"_s, valore);
        return valore;
    };

    // Cancel leaves text 1 current and writes no NumTesto, so the "-" default passed to
    // LeggiValoreIni comes back.
    scegli(u"ComAnnulla"_s);
    frm->ComEmailTesti_Click();
    EXPECT_EQ(1, FrmQuibelProva::miNumTesto(*frm));
    EXPECT_EQ(u"-"_s, numeroIni());

    scegli(u"ComOk"_s);
    frm->ComEmailTesti_Click();
    EXPECT_EQ(3, FrmQuibelProva::miNumTesto(*frm));
    EXPECT_EQ(u"Oggetto 3"_s, FrmQuibelProva::msEmailOggetto(*frm));
    EXPECT_EQ(u"3"_s, numeroIni());
    EXPECT_EQ(u"Attuale: 3"_s, qobject_cast<QLabel *>(frm->controllo(u"labTestoAtt"_s))->text());
}

TEST_F(FrmQuibelComandiTest, WithoutAModelTheDestinationWindowOpensFirst)
{
    const QString avviso = u"ATTENZIONE non è stato definito nessun modello di stampa.\r\n\r\n"
                           "Dopo aver scelto tipo di stampa, stampante e modello,\r\n"
                           "premere il pulsante 'Salva Modello' per rendere la scelta "
                           "definitiva."_s;
    // A model chosen there: the print goes on without a second click.
    frm->moOpzSta().Modello(QString());
    bool aperta = false;
    // The timer plays the user in the destination window. It records whether that window is the
    // modal one, chooses FATTURA and hides the window to end its loop, so the print goes on.
    QTimer::singleShot(0, [&] {
        QWidget *scelta = QApplication::activeModalWidget();
        aperta = scelta == &FormSceltaStampa();
        frm->moOpzSta().Modello(u"FATTURA"_s);
        if (scelta)
            scelta->hide();
    });
    stampa();
    EXPECT_TRUE(aperta);
    EXPECT_EQ(QStringList{avviso}, testi());
    EXPECT_EQ(1, motore->corse.size());

    // Left without one.
    frm->moOpzSta().Modello(QString());
    messaggi.azzera();
    QTimer::singleShot(0, [] {
        if (QWidget *scelta = QApplication::activeModalWidget())
            scelta->hide();
    });
    stampa();
    // Still without a model, the model check reports an empty model and the run count stays at the
    // earlier one.
    EXPECT_EQ((QStringList{avviso, u"ATTENZIONE il modello di stampa L -  non esite "_s}), testi());
    EXPECT_EQ(1, motore->corse.size());
}

TEST_F(FrmQuibelComandiTest, AnotherPrinterClearsTheAutomaticPdfAndTheEmail)
{
    // Both passes open the destination window. Automatic PDF and e-mail are unchecked only when
    // the printer name has changed.
    for (const bool cambia : {false, true}) {
        casella(frm, u"ChePdfAutom"_s)->setChecked(true);
        casella(frm, u"cheInvioEmail"_s)->setChecked(true);
        QTimer::singleShot(0, [&] {
            QWidget *scelta = QApplication::activeModalWidget();
            ASSERT_EQ(&FormSceltaStampa(), scelta);
            if (cambia)
                frm->moOpzSta().NomeStampante(frm->moOpzSta().NomeStampante() + u"2"_s);
            scelta->hide();
        });
        frm->comSceStam_Click();
        EXPECT_EQ(!cambia, casella(frm, u"ChePdfAutom"_s)->isChecked()) << cambia;
        EXPECT_EQ(!cambia, casella(frm, u"cheInvioEmail"_s)->isChecked()) << cambia;
    }
}

TEST_F(FrmQuibelComandiTest, TheHiddenTestButtonOpensForm1AndCloseUnloads)
{
    qobject_cast<QPushButton *>(frm->controllo(u"Command1"_s))->click();
    QList<Form1 *> aperte;
    // Form1 is searched among the visible top-level widgets, since the button opens it without
    // giving it back.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<Form1 *>(w); f && f->isVisible())
            aperte << f;
    }
    EXPECT_EQ(1, aperte.size());
    for (Form1 *f : aperte)
        f->close();

    // A run going on keeps the window open.
    motore->obStaAtt = true;
    qobject_cast<QPushButton *>(frm->controllo(u"ComChiudi"_s))->click();
    EXPECT_EQ(QStringList{u"Stampa ancora attiva, non è possibile uscire dal programma"_s},
              testi());
    EXPECT_TRUE(frm->Caricata());
    motore->obStaAtt = false;
    // QPointer turns null if closing deletes the window, so the last check holds whether the
    // window is deleted or only unloaded.
    const QPointer<FrmQuibel> finestra = frm;
    qobject_cast<QPushButton *>(frm->controllo(u"ComChiudi"_s))->click();
    EXPECT_TRUE(finestra.isNull() || !finestra->Caricata());
}
