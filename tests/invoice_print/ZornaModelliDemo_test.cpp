// Every name that a print model of the demo reads, in a field, an expression, a condition or a
// "@name" mask, is one the invoice print answers: a name of the field catalogue (which the
// catalogue's own test shows answered for every demo invoice), a row of a computed family, a
// variable of the model, a company value of the demo's menu settings, or a field of the
// recordset its prefix names.

#include "ScriptSql.h"
#include "ZornaCorpoFixture.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/print/modello/CaricaModello.h"
#include "suite/print/modello/ErroriModello.h"
#include "suite/print/valuta/Espressione.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "support/AziendaDemoFixture.h"
#include "support/support.h"
#include "support/testfiles.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ModelloDaVerificare
{
    const char16_t *sezione;
    const char16_t *dove;
    const char16_t *modello;
};

const ModelloDaVerificare modelliDaVerificare[] = {
    {u"StampaFattureFrmQuibelDir", u"L", u"FATTURA"},
    {u"StampaFattureFrmQuibelDett", u"L", u"FATTDETT"},
    {u"StampaFatturefrmQuibelAcc", u"L", u"FATTACC"},
    {u"StampaFattureFrmQuibelDir", u"M", u"FATTMOD"},
    {u"StampaFatturefrmQuibelAcc", u"M", u"FACCMOD"},
};

/// The names a model reads, each with the first place that reads it.
QMap<QString, QString> nomiLetti(const ModelloStampa &m)
{
    QMap<QString, QString> nomi;
    const auto aggiungi = [&](const QString &nome, const QString &dove) {
        if (!nome.isEmpty() && !nomi.contains(nome.toLower()))
            nomi.insert(nome.toLower(), nome + u" ("_s + dove + u')');
    };
    for (const SezioneModello &s : m.sezioni) {
        for (const CampoModello &c : s.campi) {
            const QString dove = u"sezione %1, riga %2"_s.arg(s.numero).arg(c.riga);
            if (c.genere == GenereElemento::Campo && !c.calcolo)
                aggiungi(c.espressione.trimmed(), dove);
            if (c.calcolo)
                for (const QString &n : c.calcolo->nomi())
                    aggiungi(n, dove);
            if (c.condizione)
                for (const QString &n : c.condizione->nomi())
                    aggiungi(n, dove);
            if (c.formato.startsWith(u'@'))
                aggiungi(c.formato.mid(1), dove);
        }
    }
    return nomi;
}

class ZornaModelliDemoTest : public AziendaDemoTest
{
protected:
    ZornaModelliDemoTest()
    {
        chiaveMenu = menuDb.ApriDatabase(QDir(cartella.path()).filePath(u"menu.db"_s));
        leggiCatalogo();
        leggiValoriMenu();
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.msCampiStDecDef =
            u", Vettori.*, CauTrasporti.*, AspettoBeni.*, Rese.*, Trasporti.*"_s;
        // The header columns the demo's settings add for the models (the contract's references).
        motore.msCampiStAggDec =
            u", "_s + menu.valore(u"Personal.Fatture.§CampiStAggDec"_s).toText();
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        // Invoice 4, in its final print: its header, its lines and its expenses open.
        motore.oiTipoSta = 1;
        motore.osFattAcc = u"N"_s;
        EXPECT_TRUE(motore.apriFattura(4));
        QString sql;
        motore.PrepSqlDettaglio(sql);
        motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoSnapshot);
        motore.PrepSqlSpese(sql);
        motore.msRsSpese = motore.apri(sql, GestRecordset::TipoSnapshot);
    }
    ~ZornaModelliDemoTest() override
    {
        motore.mgRecordset().ChiudiTutti();
        menuDb.ChiudiDatabase(chiaveMenu);
    }

    /// The plain names of the field catalogue, added to the demo's menu database.
    void leggiCatalogo()
    {
        const QString testo = QString::fromUtf8(
            sc_test::readBytes(sc_test::testDataDir() + u"/print/modello_catalogo.sql"_s));
        ASSERT_FALSE(testo.isEmpty());
        for (const QString &istruzione : istruzioniScript(testo))
            menuDb.Esegui(chiaveMenu, istruzione);
        ValutaEspressione valutatore;
        ErroriModello errori;
        const ModelloStampa catalogo =
            CaricaModello(menuDb, chiaveMenu, u"StampaFattureFrmQuibelDir"_s, u"L"_s, u"CATALOGO"_s,
                          valutatore, errori);
        ASSERT_EQ(0, errori.Numero()) << errori.Testo().toStdString();
        for (const SezioneModello &s : catalogo.sezioni)
            for (const CampoModello &c : s.campi)
                if (!c.nomeSemplice().isEmpty())
                    nomiCatalogo.insert(c.nomeSemplice().toLower());
    }

    /// The names of the [Valori] section of the demo's menu settings, the company values.
    void leggiValoriMenu()
    {
        const QString testo =
            QString::fromUtf8(sc_test::readBytes(QDir(cartella.path()).filePath(u"menu.ini"_s)));
        ASSERT_FALSE(testo.isEmpty());
        bool valori = false;
        for (const QString &riga : testo.split(u'\n')) {
            const QString r = riga.trimmed();
            if (r.startsWith(u'['))
                valori = r.compare(u"[Valori]"_s, Qt::CaseInsensitive) == 0;
            else if (valori && !r.startsWith(u';') && r.contains(u'='))
                valoriMenu.insert(r.section(u'=', 0, 0).trimmed().toLower());
        }
    }

    /// Why the model's name is not one the print answers; empty when it is.
    QString manca(const QString &nome, const ModelloStampa &m)
    {
        static const QRegularExpression famiglie(
            u"^(T_Iva\\d\\d(Iva|Descrizione|DescrLunga|Memo|Aliquota|AliqODesc|Impon|Impos)"
            "|T_Scad\\d\\d(Data|Importo|ImpStr|ImpTrat|ImpNoTrat))$"_s,
            QRegularExpression::CaseInsensitiveOption);
        const QString minuscolo = nome.toLower();
        if (nomiCatalogo.count(minuscolo) || famiglie.match(nome).hasMatch())
            return QString();
        for (const VariabileModello &v : m.variabili)
            if (v.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return QString();
        if (minuscolo.startsWith(u"m."_s))
            return valoriMenu.count(minuscolo.mid(2)) ? QString() : u"nessun valore della ditta"_s;
        if (nome.contains(u'.'))
            return motore.EsisteCampoRs(nome) ? QString() : u"campo non trovato"_s;
        return u"nome sconosciuto"_s;
    }

    GestDatabase menuDb;
    QString chiaveMenu;
    std::set<QString> nomiCatalogo;
    std::set<QString> valoriMenu;
    ZornaCorpo motore;
};

TEST_F(ZornaModelliDemoTest, EveryNameOfEveryModelIsOneThePrintAnswers)
{
    for (const ModelloDaVerificare &d : modelliDaVerificare) {
        const QString modello = QString::fromUtf16(d.modello);
        ValutaEspressione valutatore;
        ErroriModello errori;
        const ModelloStampa m =
            CaricaModello(menuDb, chiaveMenu, QString::fromUtf16(d.sezione),
                          QString::fromUtf16(d.dove), modello, valutatore, errori);
        ASSERT_EQ(0, errori.Numero()) << errori.Testo().toStdString();
        const QMap<QString, QString> nomi = nomiLetti(m);
        EXPECT_GT(nomi.size(), 50) << modello.toStdString();
        QStringList mancati;
        for (auto it = nomi.cbegin(); it != nomi.cend(); ++it) {
            const QString perche = manca(it.value().section(u' ', 0, 0), m);
            if (!perche.isEmpty())
                mancati << it.value() + u": "_s + perche;
        }
        EXPECT_TRUE(mancati.isEmpty()) << modello.toStdString() << ":\n"
                                       << mancati.join(u'\n').toStdString();
    }
}

TEST_F(ZornaModelliDemoTest, AMisspelledNameIsReported)
{
    ModelloStampa m;
    EXPECT_TRUE(manca(u"T_TotPagare"_s, m).isEmpty());
    EXPECT_TRUE(manca(u"T_Iva07Impon"_s, m).isEmpty());
    EXPECT_TRUE(manca(u"D.FattDocumenti.FETipoDoc"_s, m).isEmpty());
    EXPECT_TRUE(manca(u"S.Importo"_s, m).isEmpty());
    EXPECT_TRUE(manca(u"M.Ditta.NumRegImp"_s, m).isEmpty());
    EXPECT_EQ(u"nome sconosciuto"_s, manca(u"T_TotPagar"_s, m));
    EXPECT_EQ(u"nome sconosciuto"_s, manca(u"T_Iva07Imponibile"_s, m));
    EXPECT_EQ(u"campo non trovato"_s, manca(u"D.FattDocumenti.TipoDoc"_s, m));
    EXPECT_EQ(u"nessun valore della ditta"_s, manca(u"M.Ditta.NumRea"_s, m));
}

} // namespace
