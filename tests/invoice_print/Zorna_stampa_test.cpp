#include "ZornaStampaFixture.h"
#include "suite/util/CollVett.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString altDaAltri = u"ImpostaValoreModulo(CambiaAltDettaglioDaAltri)"_s;
const QString finito = u"LeggiValoreModulo(FinitoCorpo)"_s;
const QString altNorm = u"ImpostaValoreModulo(CambiaAltDettaglioNorm)"_s;
} // namespace

TEST_F(ZornaStampaTest, OneCopyPrintsItsSectionsInOrder)
{
    tdb.esegui(u"INSERT INTO NoteFisse (NotaFissa, TestoNota, NotaDove) VALUES "
               "('N1', 'Nota iniziale', 'I'), ('N3', 'Nota finale', 'f')"_s);
    tdb.esegui(u"UPDATE FatTest SET NumNota1 = 'N1', NumNota3 = 'N3'"_s);
    struct Caso
    {
        qint16 tipoSta;
        bool marcatore;
    };
    for (const Caso &c : {Caso{0, true}, Caso{1, false}, Caso{2, false}}) {
        SCOPED_TRACE(c.tipoSta);
        apri();
        copione->chiamate.clear();
        m.oiTipoSta = c.tipoSta;
        copia(1);
        bool risultato = false;

        m.StampaDoc(risultato);

        QStringList attesa = {u"StampaTestata(0)"_s, altDaAltri, finito};
        if (c.marcatore)
            attesa << u"StampaCorpo(23) tipo 7"_s;
        attesa << u"StampaCorpo(23) tipo 6 nota 1"_s;
        // Each article line: the other groups' pitch, its own for the line, then back.
        for (int riga = 0; riga < 2; ++riga)
            attesa << altDaAltri << finito << altNorm << finito << u"StampaCorpo(20) tipo 1"_s
                   << altDaAltri << finito;
        attesa << altDaAltri << finito << u"StampaCorpo(24) tipo 4"_s
               << u"StampaCorpo(51) tipo 23"_s << u"StampaCorpo(23) tipo 6 nota 3"_s
               << u"StampaPiede(10,True)"_s << u"FineDocumento"_s;
        EXPECT_EQ(attesa, traccia());
        EXPECT_TRUE(risultato);
        EXPECT_TRUE(m.mbStampato);
        EXPECT_EQ(u"P"_s, m.ModoSezione);
        EXPECT_FALSE(m.mgRecordset().Aperto(m.msRsSpese));
        EXPECT_EQ(u"0"_s, lavoro->valori.value(u"attendipdfnostampa"_s).toText());
    }
}

TEST_F(ZornaStampaTest, TheCopyTakesTheCurrencyOfTheInvoice)
{
    tdb.esegui(
        u"UPDATE Monete SET NumDec = 3, NumDecGest = 4, Simbolo = 'X' WHERE Moneta = 'EUR'"_s);
    apri();
    copia(1);
    bool risultato = false;

    m.StampaDoc(risultato);

    EXPECT_EQ(3, m.NumDecMoneta);
    EXPECT_EQ(4, m.NumDecMonetaGes);
    EXPECT_EQ(u"X"_s, m.SimboloMoneta);
    EXPECT_EQ(u"#,##0.000"_s, m.FormatoMoneta);
}

TEST_F(ZornaStampaTest, ProgressLabelsCountThePagesOfTheRun)
{
    // Two one-page copies, then two copies of which the first has two pages.
    for (const bool dueFogli : {false, true}) {
        SCOPED_TRACE(dueFogli);
        progresso.etichette.clear();
        int corpi = 0;
        copione->corpo = [&](int sezione, int &, int &, int &, bool &) {
            // After the first line of the first copy the body is full until the break.
            if (sezione == 20 && dueFogli)
                copione->risposte.insert(u"finitocorpo"_s, Variant(++corpi == 1));
        };
        copione->risposte.insert(u"sezmanca:20"_s, Variant(false));
        bool risultato = false;
        copia(1);
        m.StampaDoc(risultato);
        copia(m.miPagina + 1);
        m.StampaDoc(risultato);

        const QStringList attese =
            dueFogli ? QStringList{u"LblPag=001"_s, u"LblPag=002"_s, u"LblPag=003"_s}
                     : QStringList{u"LblPag=001"_s, u"LblPag=002"_s};
        EXPECT_EQ(attese, progresso.etichette);
    }
}

TEST_F(ZornaStampaTest, TheFifthPageOfTheRunShowsItsNumber)
{
    m.miPagina = 4;
    m.NumPag = 1;
    bool piena = true;

    m.SaltoPagina(piena);

    EXPECT_EQ(QStringList{u"LblPag=005"_s}, progresso.etichette);
    EXPECT_EQ(2, m.NumPag);
    EXPECT_EQ(5, m.miPagina);
    EXPECT_EQ(1, m.RigaPari);
    EXPECT_FALSE(piena);
    EXPECT_EQ(u"T"_s, m.ModoSezione);
    EXPECT_EQ((QStringList{u"StampaPiede(11,False)"_s, u"NuovaPagina"_s, u"StampaTestata(1)"_s}),
              copione->chiamate);
}

TEST_F(ZornaStampaTest, PageCountersGoBeyondSixteenBits)
{
    m.miPagina = 32767;
    m.NumPag = 32767;
    bool piena = true;

    m.SaltoPagina(piena);

    EXPECT_EQ(32768, m.NumPag);
    EXPECT_EQ(32768, m.miPagina);
    EXPECT_EQ(QStringList{u"LblPag=32768"_s}, progresso.etichette);
}

/// One body section with the page full before it, by the answers to the two questions.
TEST_F(ZornaStampaTest, AFullPageBreaksUnlessTheModelSaysOtherwise)
{
    const QStringList salto = {u"LeggiValoreModulo(CampoVerTP:T_RitAcc)"_s,
                               u"LeggiValoreModulo(SezManca:50)"_s,
                               u"StampaPiede(11,False)"_s,
                               u"NuovaPagina"_s,
                               u"StampaTestata(1)"_s,
                               u"StampaCorpo(50) tipo 22"_s};
    struct Caso
    {
        const char *nome;
        qint16 tipo;
        qint16 sezione;
        QList<std::pair<QString, bool>> risposte;
        QStringList attese;
        bool piena; ///< the flag after the call
    };
    const QList<Caso> casi = {
        {"both answers False",
         22,
         50,
         {{u"CampoVerTP:T_RitAcc"_s, false}, {u"SezManca:50"_s, false}},
         salto,
         false},
        {"a header value stands for the line",
         22,
         50,
         {{u"CampoVerTP:T_RitAcc"_s, true}, {u"SezManca:50"_s, false}},
         {u"LeggiValoreModulo(CampoVerTP:T_RitAcc)"_s, u"StampaCorpo(50) tipo 22"_s},
         true},
        {"no value for the kind, section missing",
         1,
         20,
         {{u"SezManca:20"_s, true}},
         {u"LeggiValoreModulo(SezManca:20)"_s, u"StampaCorpo(20) tipo 1"_s},
         true},
        {"a measuring call", 8, -27, {}, {u"StampaCorpo(-27) tipo 8"_s}, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        copione->chiamate.clear();
        copione->risposte.clear();
        for (const auto &[nome, valore] : c.risposte)
            copione->risposte.insert(nome.toCaseFolded(), Variant(valore));
        progresso.etichette.clear();
        m.NumPag = 1;
        m.miPagina = 1;
        m.TipoRigaCorpo = c.tipo;
        qint16 sezione = c.sezione;
        bool piena = true;

        m.StampaDettaglio(sezione, piena, QString());

        EXPECT_EQ(c.attese, copione->chiamate);
        EXPECT_EQ(c.piena, piena);
        const bool rotta = c.attese.contains(u"NuovaPagina"_s);
        EXPECT_EQ(rotta ? 2 : 1, m.NumPag);
        EXPECT_EQ(rotta ? QStringList{u"LblPag=002"_s} : QStringList(), progresso.etichette);
    }
}

TEST_F(ZornaStampaTest, ASectionSplitOverTwoPagesShowsTheSameValuesOnBoth)
{
    copione->nota = [this] { return m.CampiCorpo().LeggiVar(u"C_RigDesArt"_s).toText(); };
    copione->risposte.insert(u"sezmanca:23"_s, Variant(false));
    int chiamata = 0;
    copione->corpo = [&](int, int &altro, int &, int &, bool &piena) {
        if (++chiamata == 1) {
            altro = -1;
            piena = true;
            // Composing again would now give a text line.
            m.TipoRigaCorpo = 8;
        }
    };
    m.TipoRigaCorpo = 7;
    qint16 sezione = 23;
    bool piena = false;

    const Variant prodotte = m.StampaDettaglio(sezione, piena, QString());

    const QStringList corpi = copione->Solo({u"StampaCorpo"_s});
    ASSERT_EQ(2, corpi.size());
    EXPECT_TRUE(corpi[0].contains(u"*** PROVA ****"_s)) << qPrintable(corpi[0]);
    EXPECT_EQ(corpi[0], corpi[1]);
    EXPECT_EQ(2, prodotte.toInt());
    EXPECT_EQ((QStringList{u"StampaPiede(11,False)"_s, u"NuovaPagina"_s, u"StampaTestata(1)"_s}),
              copione->Solo({u"StampaPiede"_s, u"NuovaPagina"_s, u"StampaTestata"_s}));
    EXPECT_EQ(0, m.RigaPari);
}

TEST_F(ZornaStampaTest, AnInterruptionEndsARepeatedSectionAfterTheCurrentCall)
{
    copione->corpo = [&](int, int &altro, int &, int &, bool &) {
        altro = -1;
        lavoro->interrotta = true;
    };
    m.TipoRigaCorpo = 8;
    qint16 sezione = 27;
    bool piena = false;

    const Variant prodotte = m.StampaDettaglio(sezione, piena, QString());

    EXPECT_EQ(1, prodotte.toInt());
    EXPECT_EQ(1, copione->Solo({u"StampaCorpo"_s}).size());
}

TEST_F(ZornaStampaTest, AnInterruptedCopyEndsWithItsFooter)
{
    lavoro->interrotta = true;
    copia(1);
    bool risultato = false;

    m.StampaDoc(risultato);

    EXPECT_TRUE(risultato);
    EXPECT_EQ((QStringList{u"StampaTestata(0)"_s, altDaAltri, finito, altDaAltri, finito,
                           u"StampaPiede(10,True)"_s, u"FineDocumento"_s}),
              traccia());
}

TEST_F(ZornaStampaTest, ASectionThatNeverPrintsEndsWithAnEntry)
{
    copione->risposte.insert(u"sezmanca:20"_s, Variant(false));
    copione->corpo = [&](int, int &altro, int &, int &prodotto, bool &piena) {
        altro = -1;
        prodotto = 0;
        piena = true;
    };
    m.TipoRigaCorpo = 1;
    qint16 sezione = 20;
    bool piena = false;

    const Variant prodotte = m.StampaDettaglio(sezione, piena, QString());

    EXPECT_EQ(0, prodotte.toInt());
    EXPECT_EQ(2, copione->Solo({u"StampaCorpo"_s}).size());
    EXPECT_EQ(1, copione->Solo({u"NuovaPagina"_s}).size());
    EXPECT_EQ(1, m.miNumErrori);
    EXPECT_TRUE(m.msErrori.contains(u"sezione 20"_s)) << qPrintable(m.msErrori);
}

TEST_F(ZornaStampaTest, ArticleImagesSwitchTheEnginesFolders)
{
    m.msDriveDb = u"D:"_s;
    m.msDirImmagini = u"\\img"_s;
    m.msDirImgArticoli = u"D:\\art"_s;
    for (const QString &impostazione : {u"s"_s, u"S"_s, u"N"_s, QString()}) {
        SCOPED_TRACE(qPrintable(impostazione));
        m.msImmaginiArticoli = impostazione;
        copione->chiamate.clear();

        m.ImpDirImg(true);
        m.ImpDirImg(false);

        const QStringList attese =
            impostazione.compare(u"S"_s, Qt::CaseInsensitive) == 0
                ? QStringList{u"DriveDbModulo()"_s, u"DirImmaginiModulo(D:\\art)"_s,
                              u"DriveDbModulo(D:)"_s, u"DirImmaginiModulo(\\img)"_s}
                : QStringList();
        EXPECT_EQ(attese, copione->chiamate);
    }
}

TEST_F(ZornaStampaTest, BodySectionsPrintWithTheArticleImages)
{
    m.msImmaginiArticoli = u"S"_s;
    m.msDirImgArticoli = u"art"_s;
    m.msDirImmagini = u"img"_s;
    copione->risposte.insert(u"sezmanca:20"_s, Variant(false));
    m.TipoRigaCorpo = 1;
    qint16 sezione = 20;
    bool piena = true;

    m.StampaDettaglio(sezione, piena, QString());

    EXPECT_EQ(
        (QStringList{u"DirImmaginiModulo(img)"_s, u"StampaPiede(11,False)"_s, u"StampaTestata(1)"_s,
                     u"DirImmaginiModulo(art)"_s, u"StampaCorpo(20) tipo 1"_s,
                     u"DirImmaginiModulo(img)"_s}),
        copione->Solo({u"DirImmagini"_s, u"StampaPiede"_s, u"StampaTestata"_s, u"StampaCorpo"_s}));
}

TEST_F(ZornaStampaTest, TheDiscountSectionQuestionOnlyNeedsAnAnswer)
{
    struct Caso
    {
        const char *nome;
        bool lancia;
        Variant risposta;
        bool atteso;
    };
    for (const Caso &c : {Caso{"the engine raises", true, Variant(), false},
                          Caso{"answer False", false, Variant(false), true},
                          Caso{"answer True", false, Variant(true), true},
                          Caso{"not a Boolean", false, Variant(u"forse"_s), false}}) {
        SCOPED_TRACE(c.nome);
        copione->chiamate.clear();
        copione->lanciaSempre = c.lancia;
        copione->risposte.insert(u"53:sezmanca"_s, c.risposta);

        EXPECT_EQ(c.atteso, m.NoErrSezSconti());
        EXPECT_EQ(QStringList{u"LeggiValoreModulo(53:SezManca)"_s}, copione->chiamate);
    }
}
