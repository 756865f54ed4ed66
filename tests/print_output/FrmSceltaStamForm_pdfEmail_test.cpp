// The destination window's PDF and e-mail settings panel: the keys it reads and writes, the save
// and delete request, validation, the save marks, the login request and the menu stand-in's store.

#include "AziendaDemo.h"
#include "ConFinestraScelta.h"
#include "MenuImpostazioni.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "suite/decode/FinestraRicerca.h"
#include "suite/decode/TeldoxAiutoDecod.h"
#include "suite/ini/IniFile.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PannelloPdfEmailTest : public ConFinestraScelta
{
protected:
    void spunta(const QString &nome, int Index, bool valore)
    {
        qobject_cast<QCheckBox *>(finestra.controllo(nome, Index))->setChecked(valore);
    }
    bool spuntata(const QString &nome, int Index) const
    {
        return qobject_cast<QCheckBox *>(finestra.controllo(nome, Index))->isChecked();
    }
    void tipoInvio(int k, int tipo)
    {
        finestra.opzione(u"OptPETipoInvio"_s, 5 * k + tipo)->click();
    }
};

TEST_F(PannelloPdfEmailTest, SaveRequestWithOnlyTheSecondPasswordMarked)
{
    menu.impostaValore(u"EmailTipoNum"_s, Variant(u"2"_s));
    finestra.ComParIniPE_Click();
    finestra.PESelDeselSalOpz(false);
    spunta(u"ChePdfEmailSalva"_s, 115, true);

    finestra.ComPESalva_Click();

    const QString richiesta = menu.valore(u"ScriviIniComuni"_s).toText();
    ASSERT_EQ(69, richiesta.size());
    QString attesa = u"+p"_s + QString(66, u'N') + u"V"_s;
    for (int c = 1; c < 3; ++c) {
        for (int voce : {1, 2, 3, 4, 5, 7, 13, 16, 22})
            attesa[2 + 22 * c + voce - 1] = u'X';
    }
    attesa[38] = u'S'; // position 39: item 15 of configuration 2
    EXPECT_EQ(attesa, richiesta);
    EXPECT_TRUE(finestra.controllo(u"PicPdfEmail"_s)->isHidden());
}

TEST_F(PannelloPdfEmailTest, CommonStoreIsChosenByTheWhereToSaveOption)
{
    finestra.ComParIniPE_Click();
    finestra.opzione(u"OptPEDove"_s, 1)->click();

    EXPECT_EQ(u'g', finestra.SalvaCancIniPE().at(0));
    EXPECT_EQ(67, finestra.SalvaCancIniPE().size());
}

TEST_F(PannelloPdfEmailTest, NumberedModeShowsAndWritesTheActiveConfiguration)
{
    menu.impostaValore(u"EmailTipoNum"_s, Variant(u"3"_s));
    menu.impostaValore(u"EmailInd3"_s, Variant(u"fatture@esempio.it"_s));
    menu.impostaValore(u"EmailTipoInvio2"_s, Variant(u""_s));
    menu.impostaValore(u"EmailNumPorta1"_s, Variant(qint16(0)));
    menu.impostaValore(u"EmailUsaSSL3"_s, Variant(u"S"_s));

    finestra.ComParIniPE_Click();

    EXPECT_FALSE(finestra.controllo(u"PicEmailAttiva"_s, 2)->isHidden());
    EXPECT_TRUE(finestra.controllo(u"PicEmailAttiva"_s, 0)->isHidden());
    EXPECT_EQ(2,
              qobject_cast<QComboBox *>(finestra.controllo(u"CboEmailTipoNum"_s))->currentIndex());
    EXPECT_EQ(u"fatture@esempio.it"_s, finestra.testoTxt(1208));
    EXPECT_TRUE(finestra.opzione(u"OptPETipoInvio"_s, 0)->isChecked());
    EXPECT_TRUE(finestra.opzione(u"OptPETipoInvio"_s, 9)->isChecked());
    EXPECT_EQ(u""_s, finestra.testoTxt(1019));
    EXPECT_TRUE(spuntata(u"ChePdfEmailVal"_s, 220));

    spunta(u"ChePdfEmailVal"_s, 220, false);
    finestra.AggIniPE();

    EXPECT_EQ(u""_s, menu.valore(u"EmailUsaSSL3"_s).toText());
    EXPECT_EQ(u"fatture@esempio.it"_s, menu.valore(u"EmailInd3"_s).toText());
    EXPECT_EQ(u""_s, menu.valore(u"EmailTipoInvio2"_s).toText());
    EXPECT_EQ(u"S"_s, menu.valore(u"EmailTipoInvio1"_s).toText());
    EXPECT_TRUE(menu.valore(u"EmailInd"_s).isEmpty());
    ASSERT_FALSE(menu.valore(u"EmailFlagNotifica"_s).isEmpty());
    EXPECT_FALSE(menu.valore(u"EmailFlagNotifica"_s).toBool());
    EXPECT_EQ(u"N"_s, menu.valore(u"UsaPdfCreator"_s).toText());
    EXPECT_EQ(3, menu.valore(u"EmailTipoNum"_s).toDoubleOr0());
    EXPECT_TRUE(menu.valore(u"EmailTo"_s).isEmpty());
    EXPECT_EQ(0, menu.valore(u"EmailToNum"_s).toDoubleOr0());
}

TEST_F(PannelloPdfEmailTest, SingleModeWritesTheKeysAsTheyAre)
{
    menu.impostaValore(u"EmailLogin"_s, Variant(u"fatture"_s));
    menu.impostaValore(u"EmailToNum"_s, Variant(u"2"_s));
    menu.impostaValore(u"EmailTo2"_s, Variant(u"cliente@esempio.it"_s));
    opzioni.ValoreOpzione(u"EmailToTemp"_s, 12, Variant(u"tmp@esempio.it"_s));
    finestra.ComParIniPE_Click();
    EXPECT_EQ(u"fatture"_s, finestra.testoTxt(1014));
    EXPECT_EQ(u"tmp@esempio.it"_s, finestra.testoTxt(1520));
    finestra.impostaTxt(1520, u"altro@esempio.it"_s);
    finestra.impostaTxt(1017, u"3"_s);

    finestra.AggIniPE();

    EXPECT_EQ(u"fatture"_s, menu.valore(u"EmailLogin"_s).toText());
    EXPECT_EQ(u"fatture"_s, menu.valore(u"EmailLogin1"_s).toText());
    EXPECT_TRUE(menu.valore(u"EmailLogin2"_s).isEmpty());
    EXPECT_EQ(3, menu.valore(u"EmailNumTesto"_s).toDoubleOr0());
    EXPECT_EQ(u"cliente@esempio.it"_s, menu.valore(u"EmailTo"_s).toText());
    EXPECT_EQ(1, menu.valore(u"EmailTipoNum"_s).toDoubleOr0());
    EXPECT_EQ(u"altro@esempio.it"_s, opzioni.ValoreOpzione(u"EmailToTemp"_s).toText());
}

TEST_F(PannelloPdfEmailTest, SslNeedsSeeAndAnExistingTunnelFolderInEveryConfiguration)
{
    finestra.ComParIniPE_Click(); // single-configuration mode
    const QString esistente = cartella.path();
    const struct
    {
        int tipo;
        QString cartella, messaggio;
    } casi[] = {
        {0, esistente, u"L'uso di SSL è possibile solo usando tipo invio 'See'"_s},
        {3, u""_s, u"Con l'uso di SSL è obbligatorio inserire la directory stunnel"_s},
        {3, cartella.filePath(u"manca"_s), u"La directory stunnel è inesistente"_s},
        {3, esistente, QString()},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        messaggi.azzera();
        spunta(u"ChePdfEmailVal"_s, 220, true);
        tipoInvio(2, c.tipo);
        finestra.impostaTxt(1221, c.cartella);

        const bool valido = finestra.CtrlTxtValidi();

        EXPECT_EQ(c.messaggio.isEmpty(), valido);
        EXPECT_EQ(c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio},
                  messaggi.testi());
    }
}

TEST_F(PannelloPdfEmailTest, SelectAllNeverMarksFileRecipientsTextNumberOrPasswords)
{
    finestra.ComParIniPE_Click();
    finestra.ComPEDesel_Click();
    EXPECT_FALSE(spuntata(u"ChePdfEmailSalva"_s, 1));
    EXPECT_FALSE(spuntata(u"ChePdfEmailSalva"_s, 222 - 200));

    finestra.ComPESel_Click();

    for (int Index : {3, 5, 17, 15, 115, 215})
        EXPECT_FALSE(spuntata(u"ChePdfEmailSalva"_s, Index)) << Index;
    for (int Index : {1, 2, 4, 7, 8, 13, 16, 22, 114, 117, 121, 220})
        EXPECT_TRUE(spuntata(u"ChePdfEmailSalva"_s, Index)) << Index;
}

TEST_F(PannelloPdfEmailTest, LoginRequestStaysWithoutRecipientAndCancelsOnYes)
{
    menu.impostaValore(u"EmailLogin"_s, Variant(u"fatture"_s));
    menu.impostaValore(u"EmailPwd"_s, Variant(u"segreta"_s));
    menu.impostaValore(u"EmailServerSMTP"_s, Variant(u"smtp.esempio.it"_s));
    finestra.oiRichDatiEmail = 1000;
    bool apertaDopoOk = false;
    bool apertaDopoNo = false;
    QTimer::singleShot(0, &finestra, [&] {
        finestra.ComPEOk_Click();
        apertaDopoOk = finestra.isVisible();
        messaggi.rispondi(2);
        finestra.ComPEAnnulla_Click();
        apertaDopoNo = finestra.isVisible();
        messaggi.rispondi(1);
        finestra.ComPEAnnulla_Click();
    });

    const bool confermato = finestra.RichDatiEmail();

    EXPECT_FALSE(confermato);
    EXPECT_TRUE(apertaDopoOk);
    EXPECT_TRUE(apertaDopoNo);
    EXPECT_EQ(0, finestra.oiRichDatiEmail);
    EXPECT_EQ((QStringList{u"Login o password non valida per spedizione email"_s,
                           u"mancano dati obbligatori per l'invio dell'email"_s,
                           u"Confermi annullamento invio email"_s,
                           u"Confermi annullamento invio email"_s}),
              messaggi.testi());
}

TEST_F(PannelloPdfEmailTest, LoginRequestEndsWithTheTemporaryRecipient)
{
    menu.impostaValore(u"EmailTipoNum"_s, Variant(u"2"_s));
    menu.impostaValore(u"EmailLogin2"_s, Variant(u"fatture"_s));
    menu.impostaValore(u"EmailPwd2"_s, Variant(u"segreta"_s));
    menu.impostaValore(u"EmailServerSMTP2"_s, Variant(u"smtp.esempio.it"_s));
    finestra.oiRichDatiEmail = 1000;
    QTimer::singleShot(0, &finestra, [&] {
        finestra.impostaTxt(1520, u"tmp@esempio.it"_s);
        finestra.ComPEOk_Click();
    });

    EXPECT_TRUE(finestra.RichDatiEmail());

    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(0, finestra.oiRichDatiEmail);
    EXPECT_EQ(u"tmp@esempio.it"_s, opzioni.ValoreOpzione(u"EmailToTemp"_s).toText());
}

TEST_F(PannelloPdfEmailTest, ChangedNumberBoxIsNormalisedOnLeaving)
{
    finestra.ComParIniPE_Click();
    finestra.txt_GotFocus(1119);
    finestra.impostaTxt(1119, u"abc"_s);
    finestra.txt_LostFocus(1119);
    EXPECT_EQ(u"0"_s, finestra.testoTxt(1119));

    finestra.impostaTxt(1119, u"abc"_s);
    finestra.txt_GotFocus(1119);
    finestra.txt_LostFocus(1119);
    EXPECT_EQ(u"abc"_s, finestra.testoTxt(1119));

    finestra.txt_GotFocus(1118);
    finestra.impostaTxt(1118, u"abc"_s);
    finestra.txt_LostFocus(1118);
    EXPECT_EQ(u"abc"_s, finestra.testoTxt(1118));
}

TEST_F(PannelloPdfEmailTest, FileAndFolderButtonsFillTheirBoxes)
{
    finestra.ComParIniPE_Click();
    finestra.impostaTxt(1007, u"/tmp/prima.log"_s);
    messaggi.rispondiFile({{u"/tmp/email.log"_s}, 1});
    finestra.ComCerca_Click(1007);
    EXPECT_EQ(u"/tmp/email.log"_s, finestra.testoTxt(1007));
    const RichiestaFile &r = messaggi.messaggi().last().richiesta;
    EXPECT_EQ(u"Nome del file per log"_s, r.titolo);
    EXPECT_EQ(u"Testo|*.txt"_s, r.filtro);
    EXPECT_EQ(u"/tmp/prima.log"_s, r.nomeFile);

    finestra.ComCerca_Click(1003);
    EXPECT_EQ(u"Nome del file per pdf"_s, messaggi.messaggi().last().richiesta.titolo);
    EXPECT_EQ(u""_s, finestra.testoTxt(1003));

    finestra.impostaTxt(1121, u"/prima"_s);
    finestra.ComCerca_Click(1121);
    EXPECT_EQ(u"/prima"_s, finestra.testoTxt(1121));
    messaggi.rispondiFile({{cartella.path()}, 1});
    finestra.ComCerca_Click(1121);
    EXPECT_EQ(cartella.path(), finestra.testoTxt(1121));
}

TEST_F(PannelloPdfEmailTest, PasswordBoxesShowStars)
{
    for (int Index : {1015, 1115, 1215})
        EXPECT_EQ(QLineEdit::Password,
                  qobject_cast<QLineEdit *>(finestra.controllo(u"txt"_s, Index))->echoMode());
}

/// A look-up that picks the first e-mail column of the row of an account code and counts its
/// openings.
class RicercaEmail final : public FinestraRicerca
{
public:
    RispostaRicerca mostra(const RichiestaRicerca &r, QObject *) override
    {
        ++aperture;
        const QList<QList<Variant>> righe = r.cerca(r.modo, QString());
        for (int i = 0; i < righe.size(); ++i) {
            if (righe[i].value(0).toText() == u"04-10-0001"_s)
                return {true, i, 2};
        }
        return {};
    }
    int aperture = 0;
};

TEST_F(PannelloPdfEmailTest, F2ToF5InTheTemporaryRecipientOpenTheCustomersAddresses)
{
    sc_test::TestDb azienda;
    GestDatabase db;
    GestDatabase::installa(&db);
    db.ApriDatabase(azienda.percorso());
    TeldoxAiutoDecod libreria;
    Programma().ogTeldoxAiuto = &libreria;
    RicercaEmail ricerca;
    FinestraRicerca::installa(&ricerca);
    azienda.inserisci("PianoConti", {{"Gruppo", u"04"_s},
                                     {"Mastro", u"10"_s},
                                     {"Conto", u"0001"_s},
                                     {"Tipo", u"3"_s},
                                     {"Descrizione", u"Cliente"_s},
                                     {"EMail", u"info@edilnova.it"_s}});
    finestra.ComParIniPE_Click();
    const struct
    {
        qint16 indice, tasto, shift;
    } nulli[] = {{1520, 113, 1}, {1520, 117, 0}, {1007, 113, 0}};
    for (auto c : nulli) {
        finestra.txt_KeyUp(c.indice, c.tasto, c.shift);
        EXPECT_EQ(0, ricerca.aperture) << c.indice << " " << c.tasto << " " << c.shift;
    }

    qint16 indice = 1520, tasto = 114, shift = 0;
    finestra.txt_KeyUp(indice, tasto, shift);

    EXPECT_EQ(1, ricerca.aperture);
    EXPECT_EQ(u"info@edilnova.it"_s, finestra.testoTxt(1520));
}

/// The panel over the menu stand-in's engine on a copy of the demo's settings.
class PannelloPdfEmailStandinTest : public PannelloPdfEmailTest
{
protected:
    PannelloPdfEmailStandinTest()
    {
        AziendaDemo::crea(demo.path(), false);
        QString errore;
        EXPECT_TRUE(impostazioni.carica(demo.path(), &errore)) << errore.toStdString();
        menu.leggiDa = [this](const QString &nome, const Variant &predefinito) {
            return impostazioni.leggiValore(nome, predefinito);
        };
        menu.scriviIn = [this](const QString &nome, const Variant &valore) {
            QString errore;
            EXPECT_TRUE(impostazioni.scriviValore(nome, valore, &errore)) << errore.toStdString();
        };
    }

    /// The files of the demo's folder and the program's INI folder that hold the text.
    QStringList fileCon(const QByteArray &testo) const
    {
        QStringList trovati;
        for (const QString &radice : {demo.path(), cartella.path()}) {
            QDirIterator it(radice, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains(testo))
                    trovati << QFileInfo(f.fileName()).fileName();
            }
        }
        return trovati;
    }

    QTemporaryDir demo;
    MenuImpostazioni impostazioni;
};

TEST_F(PannelloPdfEmailStandinTest, SavedPasswordLandsInTheSecretsFileOnly)
{
    finestra.ComParIniPE_Click();
    finestra.impostaTxt(1014, u"fatture"_s);
    finestra.impostaTxt(1015, u"Pw-9zq!segreta"_s);
    spunta(u"ChePdfEmailSalva"_s, 15, true);

    finestra.ComPESalva_Click();

    EXPECT_EQ(QStringList{u"segreti.ini"_s}, fileCon("Pw-9zq!segreta"));
    MenuImpostazioni riletto;
    ASSERT_TRUE(riletto.carica(demo.path()));
    EXPECT_EQ(u"Pw-9zq!segreta"_s, riletto.leggiValore(u"EmailPwd"_s, Variant(QString())).toText());
    EXPECT_EQ(u"fatture"_s, riletto.leggiValore(u"EmailLogin"_s, Variant(QString())).toText());
}

TEST_F(PannelloPdfEmailStandinTest, NotificationAndNumbersComeBackAsWritten)
{
    finestra.ComParIniPE_Click();
    spunta(u"ChePdfEmailVal"_s, 13, true);
    finestra.impostaTxt(1019, u"587"_s);
    finestra.ComPEOk_Click();

    finestra.ComParIniPE_Click();

    EXPECT_TRUE(spuntata(u"ChePdfEmailVal"_s, 13));
    EXPECT_EQ(u"587"_s, finestra.testoTxt(1019));
    EXPECT_EQ(u""_s, finestra.testoTxt(1017));
}

TEST_F(PannelloPdfEmailStandinTest, MalformedStoreRequestIsRefused)
{
    QString errore;

    EXPECT_FALSE(impostazioni.scriviValore(u"ScriviIniComuni"_s, Variant(u"+pSV"_s), &errore));

    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(u""_s, impostazioni.leggiValore(u"ScriviIniComuni"_s, Variant(u""_s)).toText());
}

TEST_F(PannelloPdfEmailStandinTest, TerminalStoreIsReadBackAndDeletedFromTheStoreOnly)
{
    finestra.ComParIniPE_Click();
    finestra.impostaTxt(1011, u"smtp.esempio.it"_s);
    finestra.ComPESalva_Click(); // "+", "p": this terminal's store
    const auto live = [this](const QString &nome) {
        return impostazioni.leggiValore(nome, Variant(QString())).toText();
    };
    impostazioni.scriviValore(u"EmailServerSMTP"_s, Variant(u"cambiato"_s));

    finestra.ComParIniPE_Click();
    finestra.ComPERileggi_Click();

    EXPECT_EQ(u"smtp.esempio.it"_s, live(u"EmailServerSMTP"_s));
    EXPECT_EQ(u"smtp.esempio.it"_s, finestra.testoTxt(1011));

    impostazioni.scriviValore(u"EmailServerSMTP"_s, Variant(u"cambiato"_s));
    finestra.ComParIniPE_Click();
    finestra.ComPECanc_Click();

    EXPECT_EQ(u"cambiato"_s, live(u"EmailServerSMTP"_s));
    const auto store = ini::IniFile::load(demo.filePath(u"menu.ini"_s));
    EXPECT_FALSE(store.rawValue(u"PdfEmail.POSTAZIONE1", u"EmailServerSMTP"));
    EXPECT_FALSE(store.rawValue(u"PdfEmail.POSTAZIONE1", u"EmailServerSMTP1"));
    EXPECT_FALSE(store.rawValue(u"PdfEmail.POSTAZIONE1", u"EmailTipoNum"));
}

} // namespace
