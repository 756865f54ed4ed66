#include "suite/util/ListaErroriLimitata.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Caso
{
    const char *nome;
    qint32 limite;
    qint32 giaContati; ///< entries the owner counted before, their text being "prima\r\n"
    QStringList righe;
    QString testoAtteso;
    qint32 numeroAtteso;
};

const QString Segno = u".............."_s;

const QList<Caso> casi = {
    {"sottoIlLimite", 3, 0, {u"a"_s, u"b"_s}, u"a\r\nb\r\n"_s, 2},
    {"finoAlLimite", 3, 0, {u"a"_s, u"b"_s, u"c"_s}, u"a\r\nb\r\nc\r\n"_s, 3},
    {"unaOltre", 3, 0, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, u"a\r\nb\r\nc\r\n"_s + Segno, 4},
    {"moltoOltre",
     3,
     0,
     {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s},
     u"a\r\nb\r\nc\r\n"_s + Segno,
     6},
    {"rigaVuota", 3, 0, {QString(), u"b"_s}, u"\r\nb\r\n"_s, 2},
    {"dopoVociContate", 3, 2, {u"c"_s, u"d"_s}, u"prima\r\nc\r\n"_s + Segno, 4},
    // An owner that merged a count past the limit gets neither lines nor the mark.
    {"contatiOltreIlLimite", 3, 5, {u"f"_s}, u"prima\r\n"_s, 6},
    {"limitePredefinito",
     ListaErroriLimitata::LimiteRighe,
     29,
     {u"y"_s, u"z"_s},
     u"prima\r\ny\r\n"_s + Segno,
     31},
};

template <typename Conteggio> void verifica(const Caso &c)
{
    QString testo = c.giaContati > 0 ? u"prima\r\n"_s : QString();
    Conteggio numero = Conteggio(c.giaContati);
    ListaErroriLimitata lista(testo, numero, c.limite);

    for (const QString &riga : c.righe)
        lista.accoda(riga);

    EXPECT_EQ(c.testoAtteso, testo) << c.nome;
    EXPECT_EQ(c.numeroAtteso, qint32(numero)) << c.nome;
    EXPECT_EQ(c.numeroAtteso, lista.numero()) << c.nome;
}

TEST(ListaErroriLimitata, WritesUpToTheLimitThenTheMarkOnceAndCountsEveryEntry)
{
    for (const Caso &c : casi) {
        verifica<qint16>(c);
        verifica<qint32>(c);
    }
}

TEST(ListaErroriLimitata, ErrorEntryIsWrittenByteForByte)
{
    QString testo;
    qint16 numero = 0;
    ListaErroriLimitata lista(testo, numero, 2);

    lista.accodaErrore(-3260, u"bloccata"_s, u" CalcPiedeFat (Testata) "_s);
    lista.accodaErrore(0, u"x"_s, u"Calcolo scadenze"_s);
    lista.accodaErrore(9, u"oltre"_s, u"Calcolo scadenze"_s);
    lista.accodaErrore(9, u"oltre"_s, u"Calcolo scadenze"_s);

    EXPECT_EQ(u"Errore n°-3260 : bloccata in  CalcPiedeFat (Testata) \r\n"
              "Errore n°0 : x in Calcolo scadenze\r\n"_s
                  + Segno,
              testo);
    EXPECT_EQ(4, numero);
}

TEST(ListaErroriLimitata, CountKeepsItsOwnersWidth)
{
    QString testo16, testo32;
    qint16 numero16 = 32767;
    qint32 numero32 = 32767;

    ListaErroriLimitata(testo16, numero16).accoda(u"a"_s);
    ListaErroriLimitata(testo32, numero32).accoda(u"a"_s);

    EXPECT_EQ(-32768, numero16);
    EXPECT_EQ(32768, numero32);
    EXPECT_EQ(QString(), testo32);
}

} // namespace
