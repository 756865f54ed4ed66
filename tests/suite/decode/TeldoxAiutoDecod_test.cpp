#include "runtime/VbError.h"
#include "suite/db/StampaVariant.h"
#include "suite/decode/ContestoMenu.h"
#include "suite/decode/DatiDecodifica.h"
#include "suite/decode/FinestraRicerca.h"
#include "suite/decode/TeldoxAiutoDecod.h"
#include "suite/menu/ListaValori.h"

#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

long erroreDi(auto &&f)
{
    try {
        f();
    } catch (const VbError &e) {
        return e.number();
    }
    return 0;
}

/// A text box or label: an object with a "text" property.
struct Controllo : QObject
{
    explicit Controllo(const QString &testo = QString()) { setProperty("text", testo); }
    QString testo() const { return property("text").toString(); }
};

/// A look-up window that records what it was asked and answers as scripted: the first row
/// whose shown values contain the text to choose, in the column given.
class RicercaScriptata final : public FinestraRicerca
{
public:
    RicercaScriptata() { m_prima = installa(this); }
    ~RicercaScriptata() override { installa(m_prima); }

    RispostaRicerca mostra(const RichiestaRicerca &r, QObject *) override
    {
        ++aperture;
        richiesta = r;
        righe = r.cerca(r.modo, r.filtro);
        for (const auto &[filtro, modo] : ulterioriFiltri)
            altreRighe << r.cerca(modo, filtro);
        RispostaRicerca risposta;
        for (int i = 0; i < righe.size(); ++i) {
            if (!scegli.isEmpty() && righe[i].value(0).toText() == scegli) {
                risposta.scelta = true;
                risposta.riga = i;
                risposta.colonna = colonna;
            }
        }
        return risposta;
    }

    QString scegli;
    int colonna = 0;
    QList<std::pair<QString, ModoRicerca>> ulterioriFiltri;
    int aperture = 0;
    RichiestaRicerca richiesta;
    QList<QList<Variant>> righe;
    QList<QList<QList<Variant>>> altreRighe;

private:
    FinestraRicerca *m_prima = nullptr;
};

QStringList primaColonna(const QList<QList<Variant>> &righe)
{
    QStringList codici;
    for (const auto &riga : righe)
        codici << riga.value(0).toText();
    return codici;
}

class TeldoxAiutoDecodTest : public testing::Test
{
protected:
    TeldoxAiutoDecodTest() { libreria.ImpostaValore(u"PathDbMenu"_s, 12, dati.menu.percorso()); }

    DatiDecodifica dati;
    TeldoxAiutoDecod libreria;
};

struct CasoDecodifica
{
    const char16_t *tipo;
    const char16_t *codice;
    Variant argomento; // Empty: left out
    const char16_t *filtro;
    bool trovato;
    const char16_t *descrizione;
};

TEST_F(TeldoxAiutoDecodTest, DecodesEveryKindIntoTheLabel)
{
    const CasoDecodifica casi[] = {
        {u"Conto", u"04-10-0001", Variant(), u"", true, u"Edilnova Costruzioni S.p.A."},
        {u"Conto", u"04100001", Variant(), u"", true, u"Edilnova Costruzioni S.p.A."},
        {u"Conto", u"04-10-0001", Variant(u"3"_s), u"", true, u"Edilnova Costruzioni S.p.A."},
        {u"Conto", u"04-10-0001", Variant(qint16(2)), u"", false, u"** INESISTENTE **"},
        {u"Conto", u"12-20-0001", Variant(qint16(2)), u"", true, u"Idrosanitaria Nord S.p.A."},
        {u"Conto", u"60-10-0001", Variant(u"1"_s), u"", true, u"Ricavi per vendita di merci"},
        {u"Conto", u"04-10-0001", Variant(u"1"_s), u"", false, u"** INESISTENTE **"},
        {u"Conto", u"04-10-9", Variant(), u"", false, u"** INESISTENTE **"},
        {u"Articolo", u"cald24", Variant(), u"", true, u"Caldaia a condensazione 24 kW"},
        {u"Articolo", u"VECCHIO", Variant(), u" (ucase(Inattivo)<>'S') ", false,
         u"** INESISTENTE **"},
        {u"ArticoloCod", u"VECCHIO", Variant(), u"", true, u"Articolo fuori produzione"},
        {u"Causale", u"VEN", Variant(), u"", true, u"Vendita"},
        {u"Moneta", u"USD", Variant(), u"", true, u"Dollaro USA"},
        {u"FattDocumento", u"FT", Variant(), u"tipo='F' and FattAccomp='N'", true,
         u"Fattura differita"},
        {u"FattDocumento", u"FA", Variant(), u"tipo='F' and FattAccomp='N'", false,
         u"** INESISTENTE **"},
        {u"FattDocumento", u"SC", Variant(), u"tipo='D'", true, u"Scontrino"},
        {u"Categoria", u"PRI", Variant(), u"", true, u"Privati"},
        {u"Zona", u"LOM", Variant(), u"", true, u"Lombardia"},
        {u"PdcClasseAttr", u"A", Variant(qint16(1)), u"", true, u"Clienti strategici"},
        {u"PdcClasseAttr", u"RIV", Variant(qint16(1)), u"", false, u"** INESISTENTE **"},
        {u"PdcClasseAttr", u"RIV", Variant(qint16(2)), u"", true, u"Rivenditori"},
        {u"Agente", u"AG01", Variant(), u"", true, u"Bellini Marco"},
        {u"Decodifiche", u"N2", Variant(), u"TipoTab = 'AFEIvaEse'", true, u"Non soggette"},
        {u"Decodifiche", u"N2", Variant(), u"TipoTab = 'AFETipPag'", true, u"Altro tipo"},
        {u"Decodifiche", u"N9", Variant(), u"TipoTab = 'AFEIvaEse'", false, u"** INESISTENTE **"},
        {u"Categoria", u"X' Or '1'='1", Variant(), u"", false, u"** INESISTENTE **"},
    };
    for (const CasoDecodifica &c : casi) {
        SCOPED_TRACE(QString(QString::fromUtf16(c.tipo) + u' ' + QString::fromUtf16(c.codice))
                         .toStdString());
        Controllo casella(QString::fromUtf16(c.codice));
        Controllo etichetta(u"vecchia"_s);
        Variant campi = u""_s;
        const std::optional<Variant> argomento =
            c.argomento.isEmpty() ? std::nullopt : std::optional<Variant>(c.argomento);

        const Variant esito =
            libreria.Decodifica(QString::fromUtf16(c.tipo), &casella, &etichetta, argomento, true,
                                u""_s, 0, campi, QString::fromUtf16(c.filtro));

        EXPECT_EQ(Variant(qint16(c.trovato ? -1 : 0)), esito);
        EXPECT_EQ(QString::fromUtf16(c.descrizione), etichetta.testo());
    }
}

TEST_F(TeldoxAiutoDecodTest, HandsBackTheNamedFieldsOfTheCode)
{
    Variant codice = u"VEN"_s;
    Variant descrizione;
    Variant numero = 0;
    Variant campi = creaLista({u"Trasportatori"_s, u"IntraCee"_s, u"RevCharge"_s, u"ImportNoCee"_s,
                               u"ImportAutRsm"_s, u"FattDett"_s, u"RegimeMargine"_s, u"NotaVar"_s});

    const Variant esito = libreria.DecodificaDati(u"Causale"_s, codice, descrizione, std::nullopt,
                                                  numero, 0, 8, u""_s, 0, campi, QString());

    EXPECT_EQ(Variant(qint16(-1)), esito);
    EXPECT_EQ(Variant(u"Vendita"_s), descrizione);
    ASSERT_TRUE(eLista(campi));
    QStringList valori;
    for (const Variant &v : comeLista(campi))
        valori << v.toText();
    EXPECT_EQ((QStringList{u"N"_s, u"N"_s, u"S"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"S"_s}),
              valori);

    Variant moneta = u"USD"_s;
    Variant cee = u"Cee"_s;
    libreria.DecodificaDati(u"Moneta"_s, moneta, descrizione, std::nullopt, numero, 0, 8, u""_s, 0,
                            cee, QString());
    EXPECT_EQ(Variant(u"Dollaro USA"_s), descrizione);
    EXPECT_EQ(Variant(u"N"_s), cee);

    Controllo casella(u"FT"_s);
    Controllo etichetta;
    Variant modello = creaLista({u"Dovestampo"_s, u"Modello"_s});
    libreria.Decodifica(u"FattDocumento"_s, &casella, &etichetta, std::nullopt, true, u""_s, 0,
                        modello, u"tipo='F'"_s);
    EXPECT_EQ(Variant(u"S"_s), elementoLista(modello, 0));
    EXPECT_EQ(Variant(u"FATDIF"_s), elementoLista(modello, 1));
}

TEST_F(TeldoxAiutoDecodTest, ACodeNotFoundLeavesNoDescriptionAndEmptyFields)
{
    Variant codice = u"XXX"_s;
    Variant descrizione = u"prima"_s;
    Variant numero = 0;
    Variant cee = u"Cee"_s;

    const Variant esito = libreria.DecodificaDati(u"Moneta"_s, codice, descrizione, std::nullopt,
                                                  numero, 0, 8, u""_s, 0, cee, QString());

    EXPECT_EQ(Variant(qint16(0)), esito);
    EXPECT_EQ(Variant(u""_s), descrizione);
    EXPECT_EQ(Variant(), cee);
    EXPECT_EQ(Variant(qint32(0)), numero);
}

TEST_F(TeldoxAiutoDecodTest, AnEmptyBoxEmptiesTheLabel)
{
    Controllo casella(u"  "_s);
    Controllo etichetta(u"Privati"_s);
    Variant campi = u""_s;

    const Variant esito = libreria.Decodifica(u"Categoria"_s, &casella, &etichetta, std::nullopt,
                                              true, u""_s, 0, campi, QString());

    EXPECT_EQ(Variant(qint16(0)), esito);
    EXPECT_EQ(u""_s, etichetta.testo());
}

TEST_F(TeldoxAiutoDecodTest, UnknownKindsAndMissingDatabasesAreErrors)
{
    Controllo casella(u"A"_s);
    Controllo etichetta;
    Variant campi;
    EXPECT_EQ(5, erroreDi([&] {
                  libreria.Decodifica(u"Sconosciuta"_s, &casella, &etichetta, std::nullopt, true,
                                      u""_s, 0, campi, QString());
              }));

    TeldoxAiutoDecod senzaMenu;
    EXPECT_EQ(91, erroreDi([&] {
                  senzaMenu.Decodifica(u"Decodifiche"_s, &casella, &etichetta, std::nullopt, true,
                                       u""_s, 0, campi, QString());
              }));

    GestDatabase::ripristina();
    EXPECT_EQ(91, erroreDi([&] {
                  senzaMenu.Decodifica(u"Zona"_s, &casella, &etichetta, std::nullopt, true, u""_s,
                                       0, campi, QString());
              }));
}

TEST_F(TeldoxAiutoDecodTest, TheRateInForceIsTheLastOneSetOnOrBeforeTheDate)
{
    struct Caso
    {
        const char16_t *moneta;
        QDate data;
        bool trovato;
        double cambio;
        QDate dataCambio;
    };
    const Caso casi[] = {
        {u"USD", QDate(2026, 1, 1), false, 0, QDate()},
        {u"USD", QDate(2026, 1, 2), true, 1.085, QDate(2026, 1, 2)},
        {u"USD", QDate(2026, 2, 1), true, 1.085, QDate(2026, 1, 2)},
        {u"USD", QDate(2026, 2, 2), true, 1.079, QDate(2026, 2, 2)},
        {u"usd", QDate(2026, 3, 15), true, 1.082, QDate(2026, 3, 2)},
        {u"CHF", QDate(2026, 3, 15), true, 0.941, QDate(2026, 1, 2)},
        {u"Euro", QDate(2026, 3, 15), false, 0, QDate()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(QString(QString::fromUtf16(c.moneta) + u' ' + c.data.toString(Qt::ISODate))
                         .toStdString());
        double cambio = -1;
        vb::Date dataCambio;

        const bool trovato = libreria.LeggiCambio(QString::fromUtf16(c.moneta),
                                                  vb::Date::fromQDate(c.data), cambio, dataCambio);

        EXPECT_EQ(c.trovato, trovato);
        EXPECT_DOUBLE_EQ(c.cambio, cambio);
        if (c.trovato) {
            EXPECT_EQ(c.dataCambio, dataCambio.date());
        }
    }
}

TEST_F(TeldoxAiutoDecodTest, InitialisingHandsTheMenuClientToTheMenuContext)
{
    QObject principale;
    QObject *finestra = &principale;
    ContestoMenu *contesto = nullptr;

    libreria.Inizializza(finestra, nullptr, contesto, &dati.gestione, dati.chiave, Variant(), 0,
                         255, u"p"_s, u"dd/mm/yyyy"_s);

    ASSERT_NE(nullptr, contesto);
    EXPECT_EQ(nullptr, contesto->menuClient());
    EXPECT_FALSE(libreria.FrmAiuto()->Visible());
    EXPECT_EQ(CreaTeldoxAiuto() != nullptr, true);
}

// --- Look-up ------------------------------------------------------------------------------

TEST_F(TeldoxAiutoDecodTest, LookUpPutsTheChosenCodeIntoTheBox)
{
    RicercaScriptata finestra;
    finestra.scegli = u"04-10-0002"_s;
    finestra.colonna = 3;
    Controllo casella(u"0410"_s);
    Controllo etichetta(u"** INESISTENTE **"_s);
    qint16 tasto = 113;
    bool scelto = false;

    const Variant esito =
        libreria.ApriRicerca(u"Conto"_s, &casella, &etichetta, tasto, nullptr, Variant(u"3"_s),
                             scelto, 0, u"§pri§,Email,Email2,Nessuna;Drop,§dop§"_s, QString());

    EXPECT_EQ(Variant(qint16(0)), esito);
    EXPECT_TRUE(scelto);
    EXPECT_EQ(ModoRicerca::CodiceInizia, finestra.richiesta.modo);
    EXPECT_EQ(u"0410"_s, finestra.richiesta.filtro);
    EXPECT_EQ((QStringList{u"04-10-0001"_s, u"04-10-0002"_s, u"04-10-0003"_s, u"04-10-0004"_s}),
              primaColonna(finestra.righe));
    // The columns under readable captions, the window under the kind's name.
    EXPECT_EQ(
        (QStringList{u"Codice"_s, u"Descrizione"_s, u"Email"_s, u"Email 2"_s, u"Ragione Sociale"_s,
                     u"Località"_s, u"Prov."_s, u"Partita IVA"_s, u"Codice Fiscale"_s}),
        finestra.richiesta.intestazioni);
    EXPECT_EQ(u"Ricerca Conto"_s, finestra.richiesta.titolo);
    EXPECT_EQ(u"04-10-0002"_s, casella.testo());
    EXPECT_EQ(u"Rossi Giulia"_s, etichetta.testo());
    EXPECT_EQ(Variant(u"Email2"_s), libreria.FrmRicerca()->ovLeggiPar(u"RetField"_s));
    EXPECT_EQ(Variant(u""_s), libreria.FrmRicerca()->ovLeggiPar(u"Text"_s));
    EXPECT_EQ(Variant(u"giulia@rossi.it"_s), libreria.FrmRicerca()->RetVal(u"Email"_s));
}

TEST_F(TeldoxAiutoDecodTest, FilterTextsMatchWhatTheUserTyped)
{
    RicercaScriptata finestra;
    using M = ModoRicerca;
    finestra.ulterioriFiltri = {
        {u"rossi"_s, M::DescrizioneContiene},       {u"dell'Angolo"_s, M::DescrizioneContiene},
        {u"' Or '1'='1"_s, M::DescrizioneContiene}, {u"50%"_s, M::DescrizioneContiene},
        {u"*"_s, M::DescrizioneContiene},           {u"04-10-000"_s, M::CodiceInizia},
        {u"0001"_s, M::CodiceODescrizione},         {u"_"_s, M::CodiceODescrizione},
    };
    Controllo casella;
    Controllo etichetta;
    qint16 tasto = 114;
    bool scelto = true;

    libreria.ApriRicerca(u"Conto"_s, &casella, &etichetta, tasto, nullptr, std::nullopt, scelto, 0,
                         QString(), QString());

    EXPECT_FALSE(scelto);
    EXPECT_EQ(6, finestra.righe.size()); // an empty box lists every account
    const QList<QStringList> attesi = {
        {u"04-10-0002"_s},
        {u"04-10-0003"_s},
        {},
        {u"04-10-0004"_s},
        {u"04-10-0004"_s},
        {u"04-10-0001"_s, u"04-10-0002"_s, u"04-10-0003"_s, u"04-10-0004"_s},
        {u"04-10-0001"_s, u"12-20-0001"_s, u"60-10-0001"_s},
        {},
    };
    ASSERT_EQ(attesi.size(), finestra.altreRighe.size());
    for (qsizetype i = 0; i < attesi.size(); ++i) {
        SCOPED_TRACE(finestra.ulterioriFiltri[i].first.toStdString());
        EXPECT_EQ(attesi[i], primaColonna(finestra.altreRighe[i]));
    }
}

// A typed text of any length is searched (capped at the longest text column): the database is
// never handed a pattern it refuses.
TEST_F(TeldoxAiutoDecodTest, VeryLongTypedTextsAreCappedBeforeTheSearch)
{
    RicercaScriptata finestra;
    using M = ModoRicerca;
    const QString lungo(50000, u'x');
    finestra.ulterioriFiltri = {
        {lungo, M::DescrizioneContiene},
        {lungo, M::CodiceInizia},
        {QString(50000, u'*'), M::CodiceODescrizione},
        {u"Rossi"_s + QString(300, u' ') + lungo, M::DescrizioneContiene},
    };
    Controllo casella(lungo);
    Controllo etichetta;
    qint16 tasto = 114;
    bool scelto = true;

    EXPECT_EQ(0, erroreDi([&] {
                  libreria.ApriRicerca(u"Conto"_s, &casella, &etichetta, tasto, nullptr,
                                       std::nullopt, scelto, 0, QString(), QString());
              }));

    EXPECT_EQ(1, finestra.aperture);
    EXPECT_TRUE(finestra.righe.isEmpty());
    ASSERT_EQ(4, finestra.altreRighe.size());
    for (const auto &righe : finestra.altreRighe)
        EXPECT_TRUE(righe.isEmpty());
}

TEST_F(TeldoxAiutoDecodTest, LookUpKeepsTheCallerFilterAndTheClass)
{
    RicercaScriptata finestra;
    Controllo casella;
    Controllo etichetta;
    qint16 tasto = 115;
    bool scelto = false;

    libreria.ApriRicerca(u"FattDocumento"_s, &casella, &etichetta, tasto, nullptr, std::nullopt,
                         scelto, 0, QString(), u"tipo='F'"_s);
    EXPECT_EQ((QStringList{u"FA"_s, u"FT"_s}), primaColonna(finestra.righe));

    libreria.ApriRicerca(u"PdcClasseAttr"_s, &casella, &etichetta, tasto, nullptr,
                         Variant(qint16(1)), scelto, 0, QString(), QString());
    EXPECT_EQ((QStringList{u"A"_s, u"B"_s}), primaColonna(finestra.righe));
}

TEST_F(TeldoxAiutoDecodTest, NothingToShowAnswersOneWhenAskedToReturnOnNoRows)
{
    RicercaScriptata finestra;
    Controllo casella(u"ZZ"_s);
    Controllo etichetta(u"** INESISTENTE **"_s);
    qint16 tasto = 113;
    bool scelto = false;
    libreria.FrmRicerca()->impostaOvLeggiPar(u"RetZeroRec"_s, 1);

    const Variant esito = libreria.ApriRicerca(u"Zona"_s, &casella, &etichetta, tasto, nullptr,
                                               std::nullopt, scelto, 0, QString(), QString());

    EXPECT_EQ(Variant(qint16(1)), esito);
    EXPECT_EQ(0, finestra.aperture);
    EXPECT_EQ(u"ZZ"_s, casella.testo());

    libreria.FrmRicerca()->impostaOvLeggiPar(u"RetZeroRec"_s, 0);
    const Variant mostrata = libreria.ApriRicerca(u"Zona"_s, &casella, &etichetta, tasto, nullptr,
                                                  std::nullopt, scelto, 0, QString(), QString());
    EXPECT_EQ(Variant(qint16(0)), mostrata);
    EXPECT_EQ(1, finestra.aperture);
    EXPECT_FALSE(scelto);
    EXPECT_EQ(u"ZZ"_s, casella.testo());
}

TEST_F(TeldoxAiutoDecodTest, LookUpWithoutAWindowIsAnError)
{
    Controllo casella;
    qint16 tasto = 113;
    bool scelto = false;
    EXPECT_EQ(5, erroreDi([&] {
                  libreria.ApriRicerca(u"Zona"_s, &casella, nullptr, tasto, nullptr, std::nullopt,
                                       scelto, 0, QString(), QString());
              }));
}

TEST_F(TeldoxAiutoDecodTest, ArticleImagesComeFromTheFolderGiven)
{
    RicercaScriptata finestra;
    libreria.ImpostaValore(u"MostraImg"_s, 12, true);
    libreria.ImpostaValore(u"DoveMostraImg"_s, 12, u"A"_s);
    libreria.ImpostaValore(u"NomeColImg"_s, 12, u"Immagine"_s);
    libreria.ImpostaValore(u"DirImgArt"_s, 12, u"/dati/immagini"_s);
    libreria.ImpostaValore(u"ImgDimReali"_s, 12, false);
    libreria.FrmRicerca()->ogComlin.impostaOvLeggiPar(u"MargSopra"_s, 2000);
    Controllo casella;
    qint16 tasto = 114;
    bool scelto = false;

    libreria.ApriRicerca(u"Articolo"_s, &casella, nullptr, tasto, nullptr, std::nullopt, scelto, 0,
                         QString(), QString());

    const ImmaginiRicerca &im = finestra.richiesta.immagini;
    EXPECT_TRUE(im.mostra);
    EXPECT_EQ(u"A"_s, im.dove);
    EXPECT_EQ(2000, im.spazio);
    EXPECT_FALSE(im.dimensioniReali);
    ASSERT_EQ((QStringList{u"VECCHIO"_s, u"CALD24"_s}), primaColonna(finestra.righe));
    EXPECT_EQ(u""_s, im.percorso(0));
    EXPECT_EQ(u"/dati/immagini/cald24.png"_s, im.percorso(1));
}

} // namespace
