// The field catalogue model (tests/data/print/modello_catalogo.sql) on the demo company: it loads
// without model errors, and the print engine's look-up answers every name of it for every demo
// invoice, the header names after the header loader and the line names after the composer of
// each kind of line printed in the section.

#include "ScriptSql.h"
#include "ZornaCorpoFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/print/modello/CaricaModello.h"
#include "suite/print/modello/ErroriModello.h"
#include "suite/print/valuta/Espressione.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/util/CollVett.h"
#include "support/AziendaDemoFixture.h"
#include "support/support.h"
#include "support/testfiles.h"

#include <QDate>
#include <QDir>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Sezione = u"StampaFattureFrmQuibelDir"_s;
const QString Catalogo = u"CATALOGO"_s;

/// A field of the catalogue printed only on the lines of one kind ("=C_DettAttuale = n").
int tipoRigaCondizione(QString condizione)
{
    condizione.remove(u' ');
    if (condizione.startsWith(u'='))
        condizione.remove(0, 1);
    const QString prefisso = u"C_DettAttuale="_s;
    return condizione.startsWith(prefisso) ? condizione.mid(prefisso.size()).toInt() : -1;
}

struct CampoCatalogo
{
    QString nome;
    int soloTipo = -1; // the kind of line that prints it, -1 every kind
};

} // namespace

class ZornaCatalogoTest : public AziendaDemoTest
{
protected:
    ZornaCatalogoTest()
    {
        caricaCatalogo();
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        // The run's defaults of the header's look-up columns and of the order of the lines.
        motore.msCampiStDecDef =
            u", Vettori.*, CauTrasporti.*, AspettoBeni.*, Rese.*, Trasporti.*"_s;
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    }
    ~ZornaCatalogoTest() override { motore.mgRecordset().ChiudiTutti(); }

    /// Adds the catalogue to the demo's menu database and reads it back as the model loader does.
    void caricaCatalogo()
    {
        GestDatabase menuDb;
        const QString chiave = menuDb.ApriDatabase(QDir(cartella.path()).filePath(u"menu.db"_s));
        const QString testo = QString::fromUtf8(
            sc_test::readBytes(sc_test::testDataDir() + u"/print/modello_catalogo.sql"_s));
        ASSERT_FALSE(testo.isEmpty());
        for (const QString &istruzione : istruzioniScript(testo))
            menuDb.Esegui(chiave, istruzione);
        ValutaEspressione valutatore;
        modello = CaricaModello(menuDb, chiave, Sezione, u"L"_s, Catalogo, valutatore, errori);
        menuDb.ChiudiDatabase(chiave);
        for (const SezioneModello &s : modello.sezioni) {
            QList<CampoCatalogo> &campi = catalogo[s.numero];
            for (const CampoModello &c : s.campi)
                campi.append(
                    {c.espressione, c.condizione ? tipoRigaCondizione(c.condizione->testo()) : -1});
        }
    }

    /// Opens the selection and the header of the invoice as the run has them when a copy starts:
    /// the printed invoices in a reprint, the others in a final print of their variant.
    void apriFattura(int numRif)
    {
        motore.mgRecordset().ChiudiTutti();
        const bool stampata = numRif <= 3;
        motore.oiTipoSta = stampata ? 2 : 1;
        motore.osFattAcc = stampata      ? QString()
                           : numRif == 7 ? u"S"_s
                           : numRif == 8 ? u"D"_s
                                         : u"N"_s;
        ASSERT_TRUE(motore.apriFattura(numRif)) << numRif;
        QString sql;
        motore.PrepSqlDettaglio(sql);
        motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoSnapshot);
        motore.copiaInEuro();
    }

    /// Asks the look-up for every name of the section that a line of the kind prints; each
    /// failure is one line of the result.
    QStringList chiedi(int numRif, int sezione, int tipo = -1)
    {
        QStringList mancati;
        EXPECT_TRUE(catalogo.contains(sezione)) << sezione;
        for (const CampoCatalogo &c : catalogo.value(sezione)) {
            if (c.soloTipo >= 0 && c.soloTipo != tipo)
                continue;
            QString ritorno, campoVer, desErr;
            int vbTipo = 0;
            qint32 err = 0;
            motore.mgStaMod_GetValore(c.nome, ritorno, vbTipo, campoVer, err, desErr);
            if (err != 0)
                mancati.append(u"fattura %1, sezione %2, tipo %3: %4 (%5)"_s.arg(numRif)
                                   .arg(sezione)
                                   .arg(tipo)
                                   .arg(c.nome, desErr));
        }
        return mancati;
    }

    /// Composes a line of the kind and asks the names of its section.
    QStringList riga(int numRif, qint16 tipo, int sezione)
    {
        motore.TipoRigaCorpo = tipo;
        motore.ElabCampiCorpo();
        composte.insert(tipo);
        return chiedi(numRif, sezione, tipo);
    }

    QStringList fattura(int numRif);

    ZornaCorpo motore;
    ErroriModello errori;
    ModelloStampa modello;
    QMap<int, QList<CampoCatalogo>> catalogo;
    std::set<int> composte; // the kinds of line composed
};

QStringList ZornaCatalogoTest::fattura(int numRif)
{
    QStringList mancati;
    apriFattura(numRif);
    motore.ElabCampiTesta();
    EXPECT_EQ(0, motore.miNumErrori) << numRif << ": " << motore.msErrori.toStdString();
    mancati += chiedi(numRif, 0);

    // The invoice's lines: article lines with their note below, description lines.
    GestRecordset &rs = motore.mgRecordset();
    for (; !rs.FineRecord(motore.msRsDettaglio); rs.Successivo(motore.msRsDettaglio)) {
        const QString tipoRiga = rs.Valore(motore.msRsDettaglio, u"FatDett.TipoRiga"_s).toText();
        if (tipoRiga == u"A"_s || tipoRiga == u"M"_s) {
            mancati += riga(numRif, 1, 20);
            mancati += riga(numRif, 2, 23);
        } else if (tipoRiga == u"D"_s) {
            mancati += riga(numRif, 0, 20);
            mancati += riga(numRif, 2, 21);
        }
    }
    if (!rs.Vuoto(motore.msRsDettaglio)) {
        rs.PrimoRecord(motore.msRsDettaglio);
        mancati += riga(numRif, 3, 22);
        mancati += riga(numRif, 6, 23);
    }

    // The lines at the end of the body.
    const scCalcPiedeFat &piede = motore.mgCalcPiede();
    motore.TestoRigaCorpo = u"I prezzi stampati nel corpo fattura sono comprensivi di iva"_s;
    for (const qint16 tipo : {8, 11, 24, 40, 41})
        mancati += riga(numRif, tipo, 27);
    mancati += riga(numRif, 10, 39);
    if (piede.odRitAcc > Currency())
        mancati += riga(numRif, 22, 50);
    if (piede.obApplScontoPag) {
        motore.mbTitoloScoPag = true;
        mancati += riga(numRif, 5, 26);
        motore.mbTitoloScoPag = false;
        mancati += riga(numRif, 5, 25);
    }
    for (int i = 2; i <= piede.oiNumSconti; ++i) {
        motore.IndiceSconto = qint16(i);
        mancati += riga(numRif, 25, 52);
        mancati += riga(numRif, 26, 53);
    }
    return mancati;
}

TEST_F(ZornaCatalogoTest, TheCatalogueLoadsWithoutModelErrors)
{
    EXPECT_EQ(0, errori.Numero()) << errori.Testo().toStdString();
    ASSERT_TRUE(catalogo.contains(0));
    std::set<QString> nomi;
    for (const CampoCatalogo &c : catalogo.value(0))
        nomi.insert(c.nome);
    EXPECT_EQ(size_t(catalogo.value(0).size()), nomi.size()) << "a header name twice";
    for (const char16_t *nome : {u"T_preDoc", u"T_CointStatoGiurid20", u"T_TotMerceStrSc_10",
                                 u"T_CauzRigNeg20", u"T_IvaPerCassa", u"FMonG", u"CrLf"})
        EXPECT_TRUE(nomi.count(QString::fromUtf16(nome))) << QString::fromUtf16(nome).toStdString();
    for (const int s : {12, 20, 21, 22, 23, 24, 25, 26, 27, 30, 36, 37, 38, 39, 50, 51, 52, 53})
        EXPECT_TRUE(catalogo.contains(s)) << s;
}

TEST_F(ZornaCatalogoTest, EveryNameIsAnsweredForEveryDemoInvoice)
{
    QStringList mancati;
    for (int numRif = 1; numRif <= 14; ++numRif)
        mancati += fattura(numRif);
    mancati += fattura(22);
    EXPECT_TRUE(mancati.isEmpty()) << mancati.join(u'\n').toStdString();
    // The demo has the withholding of its self-billing invoice 22 and the discount steps of
    // invoice 4.
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 6, 8, 10, 11, 22, 24, 25, 26, 40, 41}), composte);
}
