#include "ScaFatFixture.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/UtilGenerali.h"
#include "support/AziendaDemoFixture.h"
#include "support/SchemaFatturaPA.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Pieces that a free text of an invoice may hold and that the writer must quote, replace or
/// refuse: markup, references, line breaks, control characters, C1 controls, characters beyond
/// Latin-1, surrogate pairs, combining marks.
const QStringList &pezziDifficili()
{
    static const QStringList pezzi = [] {
        QStringList p = {u"\""_s,      u"'"_s,
                         u"&"_s,       u"&#1"_s,
                         u"&#1;"_s,    u"&amp;"_s,
                         u"<"_s,       u">"_s,
                         u"]]>"_s,     u"<![CDATA["_s,
                         u"\t"_s,      u"\r"_s,
                         u"\n"_s,      u"\r\n"_s,
                         u"\u20AC"_s,  u"\u201C"_s,
                         u"\u201D"_s,  u"\u2018"_s,
                         u"\u2019"_s,  u"\U0001F600"_s,
                         u"e\u0301"_s, u"\u0300"_s,
                         u"\u00E0"_s,  u"\u00A0"_s,
                         u"\uFFFD"_s,  u"\U0001F1EE\U0001F1F9"_s,
                         u"--"_s,      u"%"_s,
                         u"\\"_s,      u"§"_s};
        for (char16_t c = 0x01; c < 0x20; ++c)
            p.append(QString(QChar(c)));
        for (char16_t c = 0x80; c <= 0x9F; ++c)
            p.append(QString(QChar(c)));
        p.append(QString(QChar(0x7F)));
        return p;
    }();
    return pezzi;
}

/// The free texts that reach a document: table, column.
const QList<std::pair<QString, QString>> &campiLiberi()
{
    static const QList<std::pair<QString, QString>> campi = {
        {u"PianoConti"_s, u"RagSoc"_s},
        {u"PianoConti"_s, u"RagSoc2"_s},
        {u"PianoConti"_s, u"Cognome"_s},
        {u"PianoConti"_s, u"Nome"_s},
        {u"PianoConti"_s, u"Indirizzo"_s},
        {u"PianoConti"_s, u"Localita"_s},
        {u"FatTest"_s, u"RagSoc"_s},
        {u"FatTest"_s, u"RagSoc2"_s},
        {u"FatTest"_s, u"IndirizzoSped"_s},
        {u"FatTest"_s, u"LocalitaSped"_s},
        {u"FatTest"_s, u"DescTrasporto"_s},
        {u"FatTest"_s, u"RagSocVett"_s},
        {u"FatTest"_s, u"DescCauTrasporto"_s},
        {u"FatTest"_s, u"RifCli"_s},
        {u"FatTest"_s, u"FEBeneficiario"_s},
        {u"FatTest"_s, u"FeCognoQuiet"_s},
        {u"FatTest"_s, u"FeNomeQuiet"_s},
        {u"FatTestFE"_s, u"FECausaleDesc"_s},
        {u"FatTestFE"_s, u"FENormaDiRiferimento"_s},
        {u"FatTestFE"_s, u"FEOrdAcqIdDoc"_s},
        {u"FatTestFE"_s, u"FEOrdAcqCodComm"_s},
        {u"FatTestFE"_s, u"FERifAmmin"_s},
        {u"FatTestFE"_s, u"FEDdtNumero"_s},
        {u"FatDett"_s, u"Descrizione"_s},
        {u"FatDett"_s, u"NotaSopra"_s},
        {u"FatDett"_s, u"NotaSotto"_s},
        {u"FatDett"_s, u"UM"_s},
        {u"NoteFisse"_s, u"TestoNota"_s},
        {u"IndSped"_s, u"RagSoc"_s},
        {u"IndSped"_s, u"Indirizzo"_s},
        {u"IndSped"_s, u"Localita"_s},
        {u"IndSped"_s, u"NoteSped"_s},
        {u"FatTest"_s, u"Nota"_s},
        {u"PianoConti"_s, u"Descrizione"_s},
        {u"Articoli"_s, u"Descrizione"_s},
        {u"Articoli"_s, u"DesLunga"_s},
        {u"Lotti"_s, u"Descrizione"_s},
        {u"Spese"_s, u"Descrizione"_s},
        {u"Pagamenti"_s, u"Descrizione"_s},
        {u"Banche"_s, u"Descrizione"_s},
        {u"Banche"_s, u"Agenzia"_s},
        {u"TabIva"_s, u"DescrMemo"_s},
        {u"FatDetFE"_s, u"FEAltriRifTesto"_s},
        {u"FatDetFE"_s, u"FEOrdAcqCodComm"_s},
        {u"Vettori"_s, u"RagSoc"_s},
        {u"FatTest"_s, u"ElePdcDicIntenti"_s},
    };
    return campi;
}

/// Random texts of the difficult pieces, from a fixed seed.
class Generatore
{
public:
    explicit Generatore(std::uint32_t seme)
        : m_caso(seme)
    {}

    int intero(int minimo, int massimo)
    {
        return std::uniform_int_distribution<int>(minimo, massimo)(m_caso);
    }

    /// A text of a few words mixed with difficult pieces; now and then 10,000 characters.
    QString testo()
    {
        const int tipo = intero(0, 39);
        if (tipo == 0)
            return QString();
        QString t;
        const qsizetype lunghezza = tipo == 1 ? 10000 : intero(1, 8) * 6;
        const QStringList &pezzi = pezziDifficili();
        while (t.size() < lunghezza) {
            if (intero(0, 2) == 0)
                t += u"Testo"_s;
            else
                t += pezzi.at(intero(0, int(pezzi.size()) - 1));
        }
        return t;
    }

private:
    std::mt19937 m_caso;
};

/// How many extraction rounds the fuzz test runs: SC_FUZZ_GIRI, else enough for a few hundred
/// documents.
int giri()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SC_FUZZ_GIRI", &ok);
    return ok && n > 0 ? n : 30;
}

class ScaFatFuzzTest : public AziendaDemoTest
{
protected:
    ScaFatFuzzTest() { qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8()); }
    ~ScaFatFuzzTest() override { qunsetenv("SC_OUTPUT_DIR"); }

    /// Puts a random text into every free-text field that the demo fills (an empty reference
    /// stays empty, so that each invoice keeps the references it has).
    void mescola(Generatore &g)
    {
        if (m_campi.isEmpty())
            m_campi = campiPieni();
        const UtilGenerali &u = UtilGenerali::istanza();
        for (const Campo &c : std::as_const(m_campi))
            db.Esegui(Programma().sIdDbAzienda, u"UPDATE "_s + c.tabella + u" SET "_s + c.campo
                                                    + u" = "_s + u.ValoreSql(Variant(g.testo()), 8)
                                                    + u" WHERE rowid = "_s
                                                    + QString::number(c.riga));
    }

    /// One run over invoices 4 to 22 (a final one first, reprints after), with an attachment
    /// of a random description; then checks each invoice: marked for the hub with a valid
    /// document, or logged as not extracted and not marked.
    void giro(Generatore &g, int numero)
    {
        const QDir uscita(cartella.filePath(u"uscita"_s));
        for (const QString &f : uscita.entryList(QDir::Files))
            QFile::remove(uscita.filePath(f));
        db.Esegui(Programma().sIdDbAzienda, u"UPDATE FatTestFE SET FEHubInvio = Null, "
                                            "FEFileXML = Null"_s);
        QFile allegato(cartella.filePath(u"allegato.txt"_s));
        ASSERT_TRUE(allegato.open(QIODevice::WriteOnly));
        allegato.write("allegato");
        allegato.close();

        messaggi.azzera();
        ScaFatProva motore;
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.oiTipoSta = numero == 0 ? 1 : 2;
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        motore.oiVersione = 2;
        motore.obFaiLog = true;
        motore.obSovrascrive = true;
        motore.osFileLog = cartella.filePath(u"estrazione%1.log"_s.arg(numero));
        // The list holds one attachment a line: its description cannot break one.
        QString descrizione = g.testo();
        while (descrizione.contains(u"\r\n"_s))
            descrizione.replace(u"\r\n"_s, u"\r"_s);
        motore.osAllegati = allegato.fileName() + u" --> "_s + descrizione;
        if (numero > 0) {
            motore.olNumRifDa = 4;
            motore.olNumRifA = 22;
        }
        motore.AvviaStampa();
        motore.ChiudiEstrazione();

        EXPECT_FALSE(motore.msErrori.contains(u"3146"_s)) << motore.msErrori.toStdString();
        for (const QString &t : messaggi.testi())
            EXPECT_FALSE(t.contains(u"3146"_s)) << t.toStdString();

        QFile log(motore.osFileLog);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << numero;
        const QStringList righeLog = QString::fromUtf8(log.readAll()).split(u"\r\n"_s);

        GestRecordset rs;
        const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                                  u"SELECT FatTest.NumRif, FatTest.Stato, FatTestFE.FEHubInvio, "
                                  "FatTestFE.FEFileXML FROM FatTest LEFT JOIN FatTestFE ON "
                                  "FatTestFE.Anno = FatTest.Anno AND FatTestFE.NumRif = "
                                  "FatTest.NumRif WHERE FatTest.NumRif >= 4 ORDER BY "
                                  "FatTest.NumRif"_s,
                                  false, GestRecordset::TipoSnapshot);
        for (rs.PrimoRecord(k); !rs.FineRecord(k); rs.Successivo(k)) {
            ++m_fatture;
            const QString numRif = rs.Valore(k, u"NumRif"_s).toText();
            const QString intestazione = u" n. rif. "_s + numRif + u" "_s;
            const auto rigaLog =
                std::find_if(righeLog.begin(), righeLog.end(),
                             [&](const QString &r) { return r.contains(intestazione); });
            const QString stato = rs.Valore(k, u"Stato"_s).toText();
            if (numero > 0 && stato != u"S"_s && stato != u"C"_s) {
                // Left unprinted by the final run: later runs, over printed invoices, leave it
                // out and say nothing of it.
                EXPECT_NE(u"A"_s, rs.Valore(k, u"FEHubInvio"_s).toText()) << numRif.toStdString();
                EXPECT_EQ(righeLog.end(), rigaLog) << rigaLog->toStdString();
                continue;
            }
            if (rs.Valore(k, u"FEHubInvio"_s).toText() == u"A"_s) {
                QFile f(uscita.filePath(rs.Valore(k, u"FEFileXML"_s).toText()));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << numero << " " << numRif.toStdString();
                const QString documento = QString::fromUtf8(QByteArray::fromBase64(f.readAll()));
                if (sc_test::schemaDisponibile()) {
                    EXPECT_TRUE(sc_test::FatturaPAValida(documento))
                        << "round " << numero << " invoice " << numRif.toStdString();
                }
                ++m_valide;
                if (rigaLog != righeLog.end()) {
                    EXPECT_FALSE(rigaLog->contains(u"Campi mancanti"_s)) << rigaLog->toStdString();
                }
            } else if (!motore.msErrori.contains(u"rif. n° "_s + numRif + u":"_s)) {
                ASSERT_NE(righeLog.end(), rigaLog)
                    << numero << " " << numRif.toStdString()
                    << "\nerrors: " << motore.msErrori.toStdString() << "\nlog:\n"
                    << righeLog.join(u'\n').toStdString();
                EXPECT_FALSE(rigaLog->contains(u"Estratta correttamente"_s))
                    << rigaLog->toStdString();
            }
        }
        rs.Chiudi(k);
    }

    struct Campo
    {
        QString tabella;
        QString campo;
        qint64 riga = 0;
    };
    /// The free-text fields of the demo that hold a text.
    QList<Campo> campiPieni()
    {
        QList<Campo> campi;
        for (const auto &[tabella, campo] : campiLiberi()) {
            GestRecordset rs;
            const QString k =
                rs.Apri(db, Programma().sIdDbAzienda, QString(),
                        u"SELECT rowid FROM "_s + tabella + u" WHERE "_s + campo + u" <> ''"_s,
                        false, GestRecordset::TipoSnapshot);
            for (rs.PrimoRecord(k); !rs.FineRecord(k); rs.Successivo(k))
                campi.append({tabella, campo, qint64(rs.ValoreGrezzo(k, u"rowid"_s).toDouble())});
            rs.Chiudi(k);
        }
        return campi;
    }

    QList<Campo> m_campi;
    int m_fatture = 0;
    int m_valide = 0; ///< invoices marked for the hub with their document
};

} // namespace

// Free texts of every kind through whole runs on the demo company: each document is valid
// against the schema, or its invoice is logged and left out of the hub. SC_FUZZ_GIRI sets the
// number of runs (nineteen invoices each); SC_FUZZ_SEME the seed.
TEST_F(ScaFatFuzzTest, EveryDocumentIsValidOrItsInvoiceIsLoggedAndNotSent)
{
    bool ok = false;
    const std::uint32_t seme = qEnvironmentVariableIntValue("SC_FUZZ_SEME", &ok);
    Generatore g(ok ? seme : 20260331u);
    const int n = giri();
    for (int i = 0; i < n && !HasFatalFailure(); ++i) {
        mescola(g);
        giro(g, i);
    }
    EXPECT_EQ(n * 19, m_fatture);
    // Most texts only lose characters: most invoices still give a document.
    EXPECT_GT(m_valide, m_fatture / 2);
    if (!sc_test::schemaDisponibile())
        GTEST_SKIP() << sc_test::motivoSchemaAssente().toStdString();
}
