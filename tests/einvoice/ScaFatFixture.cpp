/*
 * Support for the e-invoice engine tests. The fixture fills a 2024 company database, points the
 * program's menu, INI path and output and drive folders into a temporary folder, and closes
 * recordsets and unsets those variables on teardown. Every query opens through the engine's
 * recordset manager under the company key. apriDocumento replaces the output file with an
 * in-memory buffer, so testoDocumento returns exactly what the writers produced.
 */
#include "ScaFatFixture.h"

#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "support/AnagraficheFattura.h"

#include <QBuffer>
#include <QDate>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

QString ScaFatProva::apri(const QString &sql, int tipo)
{
    return mgRecordset().Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, tipo);
}

void ScaFatProva::apriFattura(int numRif)
{
    GestRecordset &rs = mgRecordset();
    // LEFT JOIN keeps an invoice that has no FatTestFE row selectable; its FE fields then come
    // back null.
    msRsSelezione = apri(u"SELECT FatTest.*, FatTestFE.* FROM FatTest LEFT JOIN FatTestFE ON "
                         "FatTestFE.Anno = FatTest.Anno AND FatTestFE.NumRif = FatTest.NumRif "
                         "WHERE FatTest.NumRif = "_s
                             + QString::number(numRif),
                         GestRecordset::TipoDynaset);
    QString sql;
    PrepSqlTestata(sql);
    msRsTestata = apri(sql, GestRecordset::TipoSnapshot);
    // Prefix and decimals are read from the current row of the queries just opened.
    msPreDoc = rs.Valore(msRsSelezione, u"FatTest.PreDoc"_s).toText();
    miNumDecMoneta = qint16(rs.Valore(msRsTestata, u"Monete.NumDec"_s).toLong());
}

QList<int> ScaFatProva::numeriSelezionati()
{
    return sc_test::numeriFatture(mgRecordset(), msRsSelezione);
}

void ScaFatProva::apriDocumento(const QString &percorso)
{
    osNomeFileXml = percorso;
    // Writers go to this buffer and nothing is written to disk; osNomeFileXml only records the
    // name.
    miFileXml = std::make_unique<QBuffer>();
    if (!miFileXml->open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot open the document " << percorso.toStdString();
    // Level and logs restart so nothing from an earlier document carries over.
    miLivelloXml = 0;
    msCampiMancanti.clear();
    msSegnalazioni.clear();
}

QString ScaFatProva::testoDocumento()
{
    // Empty when no document is open, including after a previous call, since the buffer is
    // released below.
    if (!miFileXml)
        return QString();
    miFileXml->close();
    const QString testo = QString::fromUtf8(miFileXml->data());
    miFileXml.reset();
    return testo;
}

ScaFatTest::ScaFatTest()
{
    menu.utente = u"MROSSI"_s;
    menu.impostaValore(u"CoGe.AnnoCorr"_s, u"2024"_s);
    menu.impostaValore(u"CoGe.DataInizCont"_s, u"01/01/2024"_s);
    menu.impostaValore(u"CoGe.DataFineCont"_s, u"31/12/2024"_s);
    menu.impostaValore(u"CoGe.ApertoPrec"_s, u"N"_s);
    menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
    sc_test::inserisciAnagraficheFattura(tdb);
    tdb.esegui(u"UPDATE PianoConti SET Categoria = 'B', PdcClasseAttr3 = 'M'"_s);
    apriAzienda(db, tdb);
    percorsiIni() = PercorsiIni{cartella.filePath(u"prova.ini"_s), QString()};
    // Both variables are removed again in the destructor.
    qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8());
    qputenv("SC_DRIVE_ROOT", cartella.filePath(u"unita"_s).toUtf8());
    motore.otDataStampa = vb::Date::fromQDate(QDate(2024, 3, 31));
    motore.oiTipoSta = 1;
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
}

ScaFatTest::~ScaFatTest()
{
    // Open recordsets are closed before the members, database included, are destroyed.
    if (motore.haRecordsetProva())
        motore.mgRecordset().ChiudiTutti();
    qunsetenv("SC_OUTPUT_DIR");
    qunsetenv("SC_DRIVE_ROOT");
}

void ScaFatTest::fattura(int numRif, const QList<Campo> &altri)
{
    sc_test::inserisciFattura(tdb, numRif, altri);
}

void ScaFatTest::ini(const QByteArray &testo)
{
    QFile f(percorsiIni().principale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
}
