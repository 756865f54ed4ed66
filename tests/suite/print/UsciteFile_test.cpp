// The file outputs of a job: delimited text (formats 0 and 1) and the .xlsx spreadsheet, from the
// rows of the printed section instances.

#include "runtime/VbDate.h"
#include "runtime/VbError.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/print/uscite/UsciteFile.h"
#include "support/golden.h"
#include "support/testfiles.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

ElementoPagina campo(int sezione, int istanza, int riga, int x, const Variant &valore,
                     const QString &testo, const QString &formato = QString())
{
    ElementoPagina e;
    e.sezione = sezione;
    e.istanza = istanza;
    e.riga = riga;
    e.rett = QRect(x, 100 * istanza, 500, 200);
    e.valore = valore;
    e.testo = testo;
    e.formato = formato;
    return e;
}

// Two pages: a header whose date stands left of its text, a body line with a number, a line
// whose fields are all empty, a line split over the two pages, the second page's header and the
// footer. A label and a field not exported are left out.
QList<PaginaStampa> pagineProva()
{
    PaginaStampa p1;
    p1.numero = 1;
    p1.dimensione = QSize(11906, 16838);
    ElementoPagina etichetta = campo(0, 1, 9, 10, Variant(), u"FATTURA N."_s);
    etichetta.genere = GenereElemento::Etichetta;
    ElementoPagina nascosto = campo(0, 1, 8, 20, Variant(u"interno"_s), u"interno"_s);
    nascosto.esporta = false;
    p1.elementi = {
        etichetta,
        nascosto,
        campo(0, 1, 1, 900, Variant(u"Fattura \"15/A\"; però"_s), u"Fattura \"15/A\"; però"_s),
        campo(0, 1, 2, 300, Variant(vbtest::dt(2024, 3, 5)), u"05/03/2024"_s, u"dd/mm/yyyy"_s),
        campo(20, 2, 1, 100, Variant(u"ART01"_s), u"ART01"_s),
        campo(20, 2, 2, 600, Variant(1234.5), u"1.234,50"_s, u"#,##0.00"_s),
        campo(20, 2, 3, 800, Variant(qint32(3)), u"3"_s, u"^^0"_s),
        campo(20, 3, 1, 100, Variant(u""_s), QString()),
        campo(20, 4, 1, 100, Variant(u"Descrizione lunga che va a capo"_s), u"Descrizione lunga"_s),
        campo(20, 4, 1, 100, Variant(), u"che va a capo"_s),
    };
    PaginaStampa p2 = p1;
    p2.numero = 2;
    p2.elementi = {
        campo(1, 5, 1, 900, Variant(u"Riporto"_s), u"Riporto"_s),
        campo(20, 4, 2, 600, Variant(7.25), u"7,25"_s, u"#,##0.00"_s),
        campo(10, 6, 1, 600, Variant(1241.75), u"1.241,75"_s, u"#,##0.00"_s),
    };
    return {p1, p2};
}

class UsciteFileTest : public testing::Test
{
protected:
    UsciteFileTest()
    {
        lavoro.Opzioni(&opzioni);
        lavoro.DirLavoro(cartella.path());
        opzioni.StaVid(2);
    }

    void stampa()
    {
        for (const PaginaStampa &p : pagineProva())
            lavoro.AggiungiPagina(p);
        lavoro.ChiudiLavoro();
    }

    QTemporaryDir cartella;
    OpzioniStampa opzioni;
    LavoroStampa lavoro;
};

TEST_F(UsciteFileTest, SpreadsheetCompatibleTextHasTabsBomAndRawNumbers)
{
    opzioni.FileForm(0);
    opzioni.PreparaOpzioniFile();
    opzioni.FileName(u"uscita/formato0.txt"_s);
    opzioni.PathDefault(cartella.path());
    stampa();
    const QByteArray dati = sc_test::readBytes(cartella.filePath(u"uscita/formato0.txt"_s));
    ASSERT_TRUE(dati.startsWith("\xEF\xBB\xBF"));
    sc_test::confrontaGolden(u"print/file_formato0.txt"_s, QString::fromUtf8(dati.mid(3)));
}

TEST_F(UsciteFileTest, PlainTextKeepsTheMasksAndAddsTheLastSeparator)
{
    opzioni.FileForm(1);
    opzioni.SepCampi(u";"_s);
    opzioni.DelimStr(u"\""_s);
    opzioni.NumNoForm(false);
    opzioni.RadSepCampo(true);
    opzioni.FileName(cartella.filePath(u"formato1.txt"_s));
    stampa();
    const QByteArray dati = sc_test::readBytes(opzioni.FileName());
    EXPECT_FALSE(dati.startsWith("\xEF\xBB\xBF"));
    sc_test::confrontaGolden(u"print/file_formato1.txt"_s, QString::fromUtf8(dati));

    // Without a delimiter texts go as they are.
    UscitaDelimitata::Impostazioni imp;
    imp.separatore = u","_s;
    imp.delimitatore.clear();
    RigaEsportata r;
    r.celle = {{Variant(u"a\"b"_s), u"a\"b"_s, {}}, {Variant(0.5), u"0,50"_s, u"0.00"_s}};
    EXPECT_EQ(u"a\"b,0,50"_s, UscitaDelimitata::Linea(r, imp));
    imp.numeriSenzaFormato = true;
    EXPECT_EQ(u"a\"b,0,5"_s, UscitaDelimitata::Linea(r, imp));
}

TEST_F(UsciteFileTest, UnwritableFileRaises75)
{
    const QString file = cartella.filePath(u"un_file"_s);
    ASSERT_TRUE(sc_test::writeBytes(file, "x"));
    opzioni.FileName(file + u"/dentro.txt"_s);
    EXPECT_EQ(75, vbtest::errorOf([&] { lavoro.AggiungiPagina(pagineProva()[0]); }));
    EXPECT_TRUE(lavoro.Annullata());
}

// A date field without a date (the suite's 01/01/100, printed as nothing) is an empty cell in
// every file format, never a date of the year 100.
TEST_F(UsciteFileTest, AnEmptyDateIsAnEmptyCell)
{
    PaginaStampa p;
    p.numero = 1;
    p.dimensione = QSize(11906, 16838);
    p.elementi = {campo(0, 1, 1, 100, Variant(u"4/A"_s), u"4/A"_s),
                  campo(0, 1, 2, 300, Variant(vb::DataVuota()), QString(), u"dd/mm/yyyy"_s),
                  campo(0, 1, 3, 500, Variant(vbtest::dt(2026, 3, 4)), u"04/03/2026"_s)};
    opzioni.FileForm(1);
    opzioni.SepCampi(u";"_s);
    opzioni.DelimStr(u"\""_s);
    opzioni.FileName(cartella.filePath(u"date.txt"_s));
    lavoro.AggiungiPagina(p);
    lavoro.ChiudiLavoro();
    EXPECT_EQ(QByteArray("\"4/A\";\"\";04/03/2026\r\n"), sc_test::readBytes(opzioni.FileName()));

    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip non installato";
    LavoroStampa foglio;
    foglio.Opzioni(&opzioni);
    opzioni.FileForm(2);
    opzioni.FileName(cartella.filePath(u"date.xlsx"_s));
    foglio.AggiungiPagina(p);
    foglio.ChiudiLavoro();
    QProcess unzipPagina;
    unzipPagina.start(unzip, {u"-p"_s, opzioni.FileName(), u"xl/worksheets/sheet1.xml"_s});
    unzipPagina.waitForFinished(30000);
    const QString xml = QString::fromUtf8(unzipPagina.readAllStandardOutput());
    EXPECT_TRUE(xml.contains(u"<c r=\"A1\""_s)) << xml.toStdString();
    EXPECT_FALSE(xml.contains(u"<c r=\"B1\""_s)) << xml.toStdString();
    EXPECT_TRUE(xml.contains(u"<c r=\"C1\""_s) && xml.contains(u"<v>46085</v>"_s))
        << xml.toStdString();
}

// The sheet read back from the .xlsx: numbers as numbers with their formats, dates as date
// serials, header and footer rows bold, the split line one row.
TEST_F(UsciteFileTest, SpreadsheetHoldsNumbersDatesAndBoldHeaders)
{
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip non installato";
    opzioni.FileForm(2);
    opzioni.FileName(cartella.filePath(u"foglio.xls"_s));
    stampa();
    const QString xlsx = cartella.filePath(u"foglio.xlsx"_s);
    ASSERT_TRUE(QFileInfo::exists(xlsx));
    EXPECT_FALSE(QFileInfo::exists(opzioni.FileName()));

    auto parte = [&](const QString &nome) {
        QProcess p;
        p.start(unzip, {u"-p"_s, xlsx, nome});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString foglio = parte(u"xl/worksheets/sheet1.xml"_s);
    const QString stili = parte(u"xl/styles.xml"_s);
    // Constant-memory mode writes the texts inline in the sheet.
    const QString testi = foglio + parte(u"xl/sharedStrings.xml"_s);
    ASSERT_FALSE(foglio.isEmpty());

    // Five rows: header, line, split line, second header, footer (the empty line is skipped).
    EXPECT_EQ(5, foglio.count(u"<row "_s)) << foglio.toStdString();
    EXPECT_TRUE(foglio.contains(u"<v>1234.5</v>"_s)) << foglio.toStdString();
    EXPECT_TRUE(foglio.contains(u"<v>7.25</v>"_s));
    EXPECT_TRUE(foglio.contains(u"<v>45356</v>"_s)) << "05/03/2024 as a date serial";
    EXPECT_TRUE(stili.contains(uR"(formatCode="#,##0.00")"_s)) << stili.toStdString();
    EXPECT_TRUE(stili.contains(uR"(formatCode="##0")"_s)) << stili.toStdString();
    EXPECT_TRUE(stili.contains(uR"(formatCode="dd/mm/yyyy")"_s));
    EXPECT_TRUE(stili.contains(u"<b/>"_s));
    EXPECT_TRUE(testi.contains(u"Fattura \"15/A\"; però"_s) || testi.contains(u"Fattura &quot;"_s))
        << testi.toStdString();
    EXPECT_TRUE(testi.contains(u"Descrizione lunga che va a capo"_s));

    // The bold style is on the header and footer rows only: row 1 and row 5 share one style of
    // their text or number cells, row 2 uses others.
    auto stile = [&](const QString &cella) {
        const qsizetype i = foglio.indexOf(u"<c r=\""_s + cella + u"\""_s);
        if (i < 0)
            return QString();
        const qsizetype s = foglio.indexOf(u" s=\""_s, i);
        const qsizetype fine = foglio.indexOf(u'>', i);
        if (s < 0 || s > fine)
            return QString();
        return foglio.mid(s + 4, foglio.indexOf(u'"', s + 4) - s - 4);
    };
    EXPECT_FALSE(stile(u"B1"_s).isEmpty());    // header text: bold
    EXPECT_TRUE(stile(u"A2"_s).isEmpty());     // line text: no style
    EXPECT_NE(stile(u"B2"_s), stile(u"A5"_s)); // the same mask, bold in the footer only
}

// A text the sheet's XML cannot hold and a number a sheet cannot hold: the sheet stays readable,
// the character becomes "_", the number an empty cell, and both are told.
TEST(UscitaXlsxTest, RefusedCharactersAndNonFiniteNumbersAreToldNotWritten)
{
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip non installato";
    QTemporaryDir cartellaXlsx;
    const QString xlsx = cartellaXlsx.filePath(u"foglio.xlsx"_s);
    PaginaStampa pagina;
    pagina.numero = 1;
    pagina.dimensione = QSize(11906, 16838);
    pagina.elementi = {
        campo(20, 1, 1, 100, Variant(u"A\uFFFEB"_s), u"A\uFFFEB"_s),
        campo(20, 1, 2, 300, Variant(std::numeric_limits<double>::infinity()), u"INF"_s),
        campo(20, 1, 3, 500, Variant(std::numeric_limits<double>::quiet_NaN()), u"NAN"_s),
        campo(20, 1, 4, 700, Variant(2.5), u"2,50"_s),
    };
    QStringList avvisi;
    {
        UscitaXlsx uscita(xlsx);
        uscita.Pagina(pagina);
        uscita.Chiudi();
        avvisi = uscita.Avvisi();
    }
    QProcess p;
    p.start(unzip, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
    p.waitForFinished(30000);
    const QString foglio = QString::fromUtf8(p.readAllStandardOutput());
    QXmlStreamReader lettore(foglio);
    while (!lettore.atEnd())
        lettore.readNext();
    EXPECT_FALSE(lettore.hasError()) << lettore.errorString().toStdString();
    EXPECT_TRUE(foglio.contains(u"A_B"_s)) << foglio.toStdString();
    EXPECT_FALSE(foglio.contains(u"INF"_s) || foglio.contains(u"NAN"_s)
                 || foglio.contains(u"inf"_s))
        << foglio.toStdString();
    EXPECT_TRUE(foglio.contains(u"<v>2.5</v>"_s));
    EXPECT_EQ((QStringList{u"Riga 1, colonna 1: caratteri non ammessi sostituiti da \"_\""_s,
                           u"Riga 1, colonna 2: numero non valido (INF), cella lasciata vuota"_s,
                           u"Riga 1, colonna 3: numero non valido (NAN), cella lasciata vuota"_s}),
              avvisi);
}

// A date or a number that the model prints as a text becomes a date or a number of the sheet,
// shown as printed; codes and other texts stay texts.
TEST(UscitaXlsxTest, TextsThatAreWhollyADateOrANumberAreRead)
{
    struct Caso
    {
        QString testo;
        std::optional<double> numero; ///< the value of a number
        std::optional<QDate> data;    ///< the value of a date
        QString formato;
    };
    const Caso casi[] = {
        {u"28/02/2026"_s, std::nullopt, QDate(2026, 2, 28), u"dd/mm/yyyy"_s},
        {u"22"_s, 22, std::nullopt, u"0"_s},
        {u"0"_s, 0, std::nullopt, u"0"_s},
        {u"-4"_s, -4, std::nullopt, u"0"_s},
        {u"22,50"_s, 22.5, std::nullopt, u"0.00"_s},
        {u"0,5"_s, 0.5, std::nullopt, u"0.0"_s},
        {u"1.234,50"_s, 1234.5, std::nullopt, u"#,##0.00"_s},
        {u"1.234.567"_s, 1234567, std::nullopt, u"#,##0"_s},
        {u"123456789012345"_s, 123456789012345.0, std::nullopt, u"0"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(qPrintable(c.testo));
        const std::optional<UscitaXlsx::ValoreTesto> v = UscitaXlsx::LeggiTesto(c.testo);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(c.formato, v->formato);
        if (c.data) {
            ASSERT_EQ(Variant::Tipo::Date, v->valore.tipo());
            EXPECT_EQ(*c.data, v->valore.toDate().toQDateTime().date());
        } else {
            ASSERT_EQ(Variant::Tipo::Double, v->valore.tipo());
            EXPECT_EQ(*c.numero, v->valore.toDouble());
        }
    }
    // Codes with leading zeros, numbers with letters or signs, dates of other forms or not
    // real, too many digits: texts.
    for (const QString &testo : {u"01029"_s,
                                 u"0000000"_s,
                                 u"00"_s,
                                 u"4/A"_s,
                                 u"10+5"_s,
                                 u"22%"_s,
                                 u"N4"_s,
                                 u"1,"_s,
                                 u",5"_s,
                                 u"1.23"_s,
                                 u"12.34,5"_s,
                                 u"3 5"_s,
                                 u" 22"_s,
                                 u"31/02/2026"_s,
                                 u"1/2/2026"_s,
                                 u"28/02/26"_s,
                                 u"31/12/1899"_s,
                                 u"28/02/2026 10:00"_s,
                                 u"1234567890123456"_s,
                                 QString()}) {
        EXPECT_FALSE(UscitaXlsx::LeggiTesto(testo).has_value()) << qPrintable(testo);
    }
}

TEST_F(UsciteFileTest, TheSheetHoldsDueDatesAndRatesPrintedAsTextsAsDatesAndNumbers)
{
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip non installato";
    PaginaStampa p;
    p.numero = 1;
    p.dimensione = QSize(11906, 16838);
    p.elementi = {campo(10, 1, 1, 100, Variant(u"28/02/2026"_s), u"28/02/2026"_s),
                  campo(10, 1, 2, 300, Variant(u"22"_s), u"22"_s),
                  campo(10, 1, 3, 500, Variant(u"01029"_s), u"01029"_s)};
    opzioni.FileForm(2);
    opzioni.FileName(cartella.filePath(u"testi.xlsx"_s));

    lavoro.AggiungiPagina(p);
    lavoro.ChiudiLavoro();

    QProcess unzipPagina;
    unzipPagina.start(unzip, {u"-p"_s, opzioni.FileName(), u"xl/worksheets/sheet1.xml"_s});
    unzipPagina.waitForFinished(30000);
    const QString xml = QString::fromUtf8(unzipPagina.readAllStandardOutput());
    // 28/02/2026 is the serial 46081; 22 a number; the code a text. Each in its own style.
    const auto cella = [&](const QString &forma) {
        return QRegularExpression(forma).match(xml).hasMatch();
    };
    EXPECT_TRUE(cella(uR"(<c r="A1" s="\d+"><v>46081</v></c>)"_s)) << xml.toStdString();
    EXPECT_TRUE(cella(uR"(<c r="B1" s="\d+"><v>22</v></c>)"_s)) << xml.toStdString();
    EXPECT_TRUE(cella(uR"(<c r="C1" s="\d+" t="inlineStr"><is><t>01029</t></is></c>)"_s))
        << xml.toStdString();
}

TEST(UscitaXlsxTest, NamesAndMasks)
{
    EXPECT_EQ(u"/a/b.xlsx"_s, UscitaXlsx::NomeXlsx(u"/a/b.xls"_s));
    EXPECT_EQ(u"/a/b.XLSx"_s, UscitaXlsx::NomeXlsx(u"/a/b.XLS"_s));
    EXPECT_EQ(u"/a/b.xlsx"_s, UscitaXlsx::NomeXlsx(u"/a/b.xlsx"_s));
    EXPECT_EQ(u"/a/b.txt"_s, UscitaXlsx::NomeXlsx(u"/a/b.txt"_s));
    EXPECT_EQ(u"#,##0.00"_s, UscitaXlsx::FormatoNumero(u"^,^^0.00"_s));
}

} // namespace
