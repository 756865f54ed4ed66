// The e-invoice run whose hub file the file system refuses (a full disk, a name it cannot take):
// the failure is told once, as one entry of the run's list naming the invoice, the file and the
// cause, never as a missing field nor as a message in the middle of the run.
#include "ScaFatDocFixture.h"
#include "support/ControlloAffidabilita.h"
#include "support/DiscoPiccolo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Rifiuto : quint8
{
    DiscoPieno,   ///< the output folder is on a disk without room
    NomeCartella, ///< a folder stands where the hub file goes
};

struct CasoFileHub
{
    const char *nome;
    qint16 tipoSta;
    Rifiuto rifiuto;
    /// What the entry says of the cause.
    QString causa;
};

[[maybe_unused]] void PrintTo(const CasoFileHub &caso, std::ostream *os)
{
    *os << caso.nome;
}

/// Fills a disk until it refuses a write.
void riempi(const QString &cartella)
{
    QFile f(cartella + u"/pieno.bin"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray blocco(4096, 'x');
    while (f.write(blocco) == blocco.size() && f.flush()) {
    }
}

/// How many times testo holds parte.
qsizetype volte(const QString &testo, const QString &parte)
{
    return testo.count(parte);
}

/// Invoice 16 to issue (a final run, a pre-print) or invoice 15 printed (a reprint), each with
/// one line; with a folder in place of its hub file, invoice 17 to issue after it, which the run
/// writes as usual.
class ScaFatFileHubTest : public ScaFatDocTest, public testing::WithParamInterface<CasoFileHub>
{
protected:
    ScaFatFileHubTest()
    {
        menu.impostaValore(u"Fat.FEProgrInvioCedente"_s, u"AB"_s);
        menu.impostaValore(u"Ditta.PartIva"_s, u"01234567890"_s);
        motore.oiTipoSta = GetParam().tipoSta;
        motore.obFaiLog = true;
        motore.osFileLog = cartella.filePath(u"estrazione.log"_s);
        QDir().mkpath(cartella.filePath(u"uscita"_s));
        if (motore.oiTipoSta == 2) {
            fattura();
            riga(1);
        } else {
            daEmettere(16);
            if (GetParam().rifiuto == Rifiuto::NomeCartella)
                daEmettere(17);
        }
    }
    void daEmettere(int numRif)
    {
        ScaFatTest::fattura(numRif, {{"PreDoc", u"A"_s}, {"DataRif", QDate(2024, 3, 10)}});
        sc_test::inserisciRigaFattura(
            tdb, numRif, 1,
            {{"Descrizione", u"Vite"_s}, {"Qta", 1}, {"ValUnitario", 100}, {"ValTotale", 100}});
    }
    /// The first invoice's reference number and hub file in the output folder.
    int numRif() const { return motore.oiTipoSta == 2 ? 15 : 16; }
    QString fileHub(const QString &uscita) const
    {
        return uscita
               + (motore.oiTipoSta == 2   ? u"/IT01234567890_A0125.hub"_s
                  : motore.oiTipoSta == 1 ? u"/IT01234567890_AA001.hub"_s
                                          : u"/IT01234567890_ABAA.hub"_s);
    }
    QString log() const
    {
        QFile f(motore.osFileLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString valore(const QString &sql) { return tdb.valore(sql).toString(); }
};

} // namespace

TEST_P(ScaFatFileHubTest, AHubFileTheFileSystemRefusesIsOneEntryOfTheRunNamingTheFileAndItsCause)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    const CasoFileHub &caso = GetParam();
    std::optional<sc_test::DiscoPiccolo> disco;
    QString uscita = cartella.filePath(u"uscita"_s);
    if (caso.rifiuto == Rifiuto::DiscoPieno) {
        disco.emplace(64 * 1024);
        SC_ESCI_SENZA_DISCO_PICCOLO(*disco);
        uscita = disco->percorso();
        qputenv("SC_OUTPUT_DIR", uscita.toUtf8());
        riempi(uscita);
    }
    const QString hub = fileHub(uscita);
    if (caso.rifiuto == Rifiuto::NomeCartella)
        ASSERT_TRUE(QDir().mkpath(hub));

    motore.AvviaStampa();

    // One entry, counted, naming the invoice, the file and the cause; in a final run on a full
    // disk it is also the entry that stops the run.
    const bool arresto = caso.tipoSta == 1 && caso.rifiuto == Rifiuto::DiscoPieno;
    const QString voce = u"Errore n°75 : Fattura n.rif %1 anno 2024: %2: "_s.arg(numRif()).arg(hub);
    const QString &errori = motore.msErrori;
    EXPECT_EQ(1, volte(errori, voce)) << errori.toStdString();
    const QString riga = errori.mid(errori.indexOf(voce)).section(u"\r\n"_s, 0, 0);
    EXPECT_TRUE(riga.contains(caso.causa)) << riga.toStdString();
    EXPECT_EQ(arresto, riga.contains(u", estrazione interrotta in "_s)) << riga.toStdString();
    EXPECT_EQ(arresto, motore.RunArrestato());
    EXPECT_EQ(1, volte(errori, hub)) << errori.toStdString();
    EXPECT_FALSE(errori.contains(u"documento XML non scritto"_s)) << errori.toStdString();

    // No message in the middle of the run, no missing field: the run's list shown at its end
    // tells the file and its cause, once.
    const QString mostrati = messaggi.testi().join(u"\n"_s);
    for (const FakeMessageService::Messaggio &m : messaggi.messaggi())
        EXPECT_NE(u"Invio file hub"_s, m.titolo) << m.testo.toStdString();
    EXPECT_FALSE(mostrati.contains(u"Campi obbligatori mancanti"_s)) << mostrati.toStdString();
    EXPECT_FALSE(mostrati.contains(u"Uscita per errore"_s)) << mostrati.toStdString();
    EXPECT_EQ(1, volte(mostrati, hub)) << mostrati.toStdString();
    EXPECT_EQ(1, volte(mostrati, caso.causa)) << mostrati.toStdString();

    // The invoice's line of the log names the write error in place of a missing field.
    const QStringList righe = log().split(u"\r\n"_s, Qt::SkipEmptyParts);
    const QString rigaLog = righe.filter(u"Fattura anno 2024 n. rif. %1 "_s.arg(numRif())).value(0);
    EXPECT_TRUE(rigaLog.contains(u" - Errori: "_s + riga)) << log().toStdString();
    EXPECT_FALSE(log().contains(u"Campi mancanti"_s)) << log().toStdString();

    // The invoice goes to no hub: no hub file, no mark, the document left under its own name for
    // its reader where the disk had room (a final run gives its invoice back to be issued, the
    // document with it); the run goes on past it unless it stops.
    EXPECT_EQ(caso.rifiuto == Rifiuto::NomeCartella, QFileInfo(hub).isDir());
    EXPECT_FALSE(QFileInfo(hub).isFile());
    if (caso.rifiuto == Rifiuto::NomeCartella && caso.tipoSta != 1) {
        const QString documento = hub.chopped(4) + u".xht"_s;
        EXPECT_TRUE(QFileInfo(documento).isFile()) << documento.toStdString();
    }
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM FatTestFE WHERE FEHubInvio = 'A' AND "
                             "NumRif = %1"_s.arg(numRif())));
    const bool seguente = caso.tipoSta != 2 && caso.rifiuto == Rifiuto::NomeCartella;
    EXPECT_EQ(seguente ? 1 : 0, QDir(uscita).entryList({u"*.hub"_s}, QDir::Files).size());
    EXPECT_EQ(seguente ? 2 : 1, righe.size()) << log().toStdString();
    if (caso.tipoSta == 1) {
        // Numbered, not printed, settled by the run itself: back to be issued, no lock left, an
        // entry naming it without telling the cause again.
        EXPECT_EQ(u"1|"_s, valore(u"SELECT NumDoc || '|' || ifnull(Stato, '') FROM FatTest "
                                  "WHERE NumRif = 16"_s));
        EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
        const qsizetype sistemata = errori.indexOf(
            u"Errore n°0 : Fattura n.rif 16 anno 2024 (n° 1/A) non completata dopo la numerazione "
            "per l'errore: file hub non scritto; "_s);
        ASSERT_GE(sistemata, 0) << errori.toStdString();
        EXPECT_TRUE(
            errori.mid(sistemata).section(u"\r\n"_s, 0, 0).contains(u"riportata da emettere"_s))
            << errori.toStdString();
        EXPECT_EQ(QStringList(),
                  sc_test::ControlloAffidabilita({tdb.percorso(), uscita},
                                                 sc_test::FaseAffidabilita::DopoArresto));
    }
}

INSTANTIATE_TEST_SUITE_P(
    RifiutiFileHub, ScaFatFileHubTest,
    testing::Values(
        CasoFileHub{"FinaleDiscoPieno", 1, Rifiuto::DiscoPieno, u"spazio su disco esaurito"_s},
        CasoFileHub{"FinaleNomeCartella", 1, Rifiuto::NomeCartella,
                    u"il nome indica una cartella"_s},
        CasoFileHub{"PrestampaDiscoPieno", 0, Rifiuto::DiscoPieno, u"spazio su disco esaurito"_s},
        CasoFileHub{"PrestampaNomeCartella", 0, Rifiuto::NomeCartella,
                    u"il nome indica una cartella"_s},
        CasoFileHub{"RistampaDiscoPieno", 2, Rifiuto::DiscoPieno, u"spazio su disco esaurito"_s},
        CasoFileHub{"RistampaNomeCartella", 2, Rifiuto::NomeCartella,
                    u"il nome indica una cartella"_s}),
    [](const testing::TestParamInfo<CasoFileHub> &info) { return std::string(info.param.nome); });
