// The print models of the demo company load from the menu database that sc-demo writes.

#include "MenuDemo.h"
#include "suite/db/GestDatabase.h"
#include "suite/print/modello/CaricaModello.h"
#include "suite/print/modello/ErroriModello.h"
#include "suite/print/valuta/ValutaEspressione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct ModelloDemo
{
    QString sezione;
    QString dove;
    QString modello;
};

class ModelliDemoTest : public testing::Test
{
protected:
    ModelliDemoTest() { chiave = db.ApriDatabase(percorsoMenuDemo()); }

    ModelloStampa carica(const ModelloDemo &m)
    {
        return CaricaModello(db, chiave, m.sezione, m.dove, m.modello, valutatore, errori);
    }

    GestDatabase db;
    QString chiave;
    ValutaEspressione valutatore;
    ErroriModello errori;
};

const QList<ModelloDemo> modelliDemo = {
    {u"StampaFattureFrmQuibelDir"_s, u"L"_s, u"FATTURA"_s},
    {u"StampaFattureFrmQuibelDett"_s, u"L"_s, u"FATTDETT"_s},
    {u"StampaFatturefrmQuibelAcc"_s, u"L"_s, u"FATTACC"_s},
    {u"StampaFattureFrmQuibelDir"_s, u"M"_s, u"FATTMOD"_s},
    {u"StampaFatturefrmQuibelAcc"_s, u"M"_s, u"FACCMOD"_s},
};

TEST_F(ModelliDemoTest, EveryModelLoadsWithoutErrors)
{
    const QList<int> sezioni = {0,  1,  10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 27, 30,
                                31, 32, 33, 34, 35, 36, 37, 38, 39, 50, 51, 52, 53};
    for (const ModelloDemo &d : modelliDemo) {
        const ModelloStampa m = carica(d);
        EXPECT_EQ(0, errori.Numero()) << errori.Testo().toStdString();
        EXPECT_EQ(d.dove[0], m.tipo);
        for (int s : sezioni)
            EXPECT_TRUE(m.haSezione(s)) << d.modello.toStdString() << " section " << s;
        EXPECT_GT(m.numeroSezione(u"AD"_s), 53) << d.modello.toStdString();
        bool riporto = false;
        for (const VariabileModello &v : m.variabili)
            riporto = riporto || (v.somma && v.sezioni.contains(20));
        EXPECT_TRUE(riporto) << d.modello.toStdString() << " has no carried page total";
    }
}

// Page fields use the base font Liberation Sans; each proportional custom font of the demo serves
// one field, the fixed-pitch one (3) none: no value of a page prints in a typewriter face.
TEST_F(ModelliDemoTest, PageModelsUseTheModelFontsAndTheCustomOnes)
{
    QMap<QString, int> usi;
    for (const ModelloDemo &d : modelliDemo) {
        if (d.dove != u"L"_s)
            continue;
        const ModelloStampa m = carica(d);
        EXPECT_EQ(u"Liberation Sans"_s, m.fontBase);
        for (const SezioneModello &s : m.sezioni) {
            for (const CampoModello &c : s.campi) {
                if (!c.font.isEmpty())
                    ++usi[c.font];
            }
        }
    }
    EXPECT_EQ((QStringList{u"FFPers-§-01"_s, u"FFPers-§-02"_s}), usi.keys());
    EXPECT_EQ(1, usi.value(u"FFPers-§-01"_s));
    EXPECT_EQ(1, usi.value(u"FFPers-§-02"_s));
}

/// The text and value items of a model's section that stand on its row y.
QList<CampoModello> campiInRiga(const ModelloStampa &m, int sezione, int y)
{
    QList<CampoModello> campi;
    for (const SezioneModello &s : m.sezioni) {
        if (s.numero != sezione)
            continue;
        for (const CampoModello &c : s.campi) {
            if (c.y == y && c.larghezza > 0
                && (c.genere == GenereElemento::Campo || c.genere == GenereElemento::Etichetta))
                campi.append(c);
        }
    }
    return campi;
}

/// The row of section sezione that holds the label testo, -1 without it.
int rigaEtichetta(const ModelloStampa &m, int sezione, const QString &testo)
{
    for (const SezioneModello &s : m.sezioni) {
        for (const CampoModello &c : s.campi) {
            if (s.numero == sezione && c.testo == testo)
                return c.y;
        }
    }
    return -1;
}

// A right-aligned column of the article lines ends well before the left-aligned one after it, in
// the headings as in the lines: no two headings read as one ("Importo IVA", "PrezzoSconto").
TEST_F(ModelliDemoTest, NeighbouringColumnsOfThePageModelsStandApart)
{
    constexpr int Distacco = 100; // twips, about 1.8 mm
    for (const ModelloDemo &d : modelliDemo) {
        if (d.dove != u"L"_s)
            continue;
        const ModelloStampa m = carica(d);
        const QList<QList<CampoModello>> righe = {
            campiInRiga(m, 0, rigaEtichetta(m, 0, u"Importo"_s)),
            campiInRiga(m, 1, rigaEtichetta(m, 1, u"Importo"_s)), campiInRiga(m, 20, 0)};
        for (const QList<CampoModello> &campi : righe) {
            ASSERT_GT(campi.size(), 6) << d.modello.toStdString();
            for (const CampoModello &a : campi) {
                for (const CampoModello &b : campi) {
                    if (a.allinea != u'D' || b.allinea != u'S' || b.x <= a.x)
                        continue;
                    EXPECT_GE(b.x - (a.x + a.larghezza), Distacco)
                        << d.modello.toStdString() << ": "
                        << QString(a.testo + a.espressione).toStdString() << " and "
                        << QString(b.testo + b.espressione).toStdString();
                }
            }
        }
    }
}

// The continuous forms' article lines hold the whole article code (with its sizes and colours),
// the discount chain and the VAT code in columns of their own, under headings of their own, in
// the form's 80 columns.
TEST_F(ModelliDemoTest, ContinuousFormLinesHoldTheCodeTheDiscountAndTheVatCode)
{
    for (const ModelloDemo &d : modelliDemo) {
        if (d.dove != u"M"_s)
            continue;
        SCOPED_TRACE(d.modello.toStdString());
        const ModelloStampa m = carica(d);
        QList<CampoModello> corpo = campiInRiga(m, 20, 0);
        std::sort(corpo.begin(), corpo.end(),
                  [](const CampoModello &a, const CampoModello &b) { return a.x < b.x; });
        ASSERT_FALSE(corpo.isEmpty());
        QStringList nomi;
        for (qsizetype i = 0; i < corpo.size(); ++i) {
            nomi.append(corpo[i].espressione);
            if (i > 0) {
                EXPECT_LT(corpo[i - 1].x + corpo[i - 1].larghezza, corpo[i].x)
                    << corpo[i].espressione.toStdString();
            }
        }
        EXPECT_LE(corpo.last().x + corpo.last().larghezza, 80);
        EXPECT_EQ((QStringList{u"C_RigCodArt"_s, u"C_RigDesArt"_s, u"C_RigUM"_s, u"C_RigQta"_s,
                               u"C_RigPrz"_s, u"C_RigSco"_s, u"C_IVA"_s, u"C_PrzTot"_s}),
                  nomi);
        // "TUT-LAV-L-BLU", an article code with its size and colour, and room for a size "XL".
        EXPECT_GE(corpo.first().larghezza, 14);

        // Each column has its heading above it, on the first page and after a page break.
        for (int sezione : {0, 1}) {
            const QList<CampoModello> titoli =
                campiInRiga(m, sezione, rigaEtichetta(m, sezione, u"Importo"_s));
            const QList<std::pair<QString, QString>> colonne = {{u"C_RigSco"_s, u"Sconto"_s},
                                                                {u"C_IVA"_s, u"IVA"_s},
                                                                {u"C_RigCodArt"_s, u"Codice"_s}};
            for (const std::pair<QString, QString> &colonna : colonne) {
                const auto c = std::find_if(corpo.cbegin(), corpo.cend(), [&](const auto &x) {
                    return x.espressione == colonna.first;
                });
                const auto t = std::find_if(titoli.cbegin(), titoli.cend(), [&](const auto &x) {
                    return x.testo == colonna.second;
                });
                ASSERT_NE(corpo.cend(), c) << colonna.first.toStdString();
                ASSERT_NE(titoli.cend(), t) << sezione << " " << colonna.second.toStdString();
                EXPECT_EQ(c->x, t->x) << sezione << " " << colonna.second.toStdString();
                EXPECT_EQ(c->larghezza, t->larghezza)
                    << sezione << " " << colonna.second.toStdString();
            }
        }
    }
}

} // namespace
