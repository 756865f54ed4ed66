#include "common/listini.h"
#include "support/AziendaArticoli.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

const QString M = u"~ç~"_s;
const QDate Aperta(9999, 12, 31);

} // namespace

class Listini : public AziendaArticoli
{
protected:
    void riga(const QString &articolo, const QString &livello1, QDate inizio,
              QDate fine = QDate(2000, 1, 1), const QString &listino = u"L1"_s)
    {
        db.inserisci("ArtListini", {{"Articolo", articolo},
                                    {"Livello1", livello1},
                                    {"Livello2", M},
                                    {"Listino", listino},
                                    {"DataInizio", inizio},
                                    {"DataFine", fine}});
    }

    QDate fine(const QString &articolo, QDate inizio, const QString &listino = u"L1"_s)
    {
        return db
            .valore(u"SELECT DataFine FROM ArtListini WHERE Articolo = '"_s
                    + QString(articolo).replace(u"'"_s, u"''"_s) + u"' AND Listino = '"_s + listino
                    + u"' AND DataInizio = '"_s + inizio.toString(Qt::ISODate)
                    + u"T00:00:00.000'"_s)
            .toDateTime()
            .date();
    }

    void chiudi(const QString &articolo, const QString &inizio, QString livello1 = QString())
    {
        QString a = articolo, l2, listino = u"L1"_s;
        LeggiRigaListino(a, livello1, l2, listino, inizio);
    }
};

TEST_F(Listini, RowsAroundTheNewStartAreReChained)
{
    struct Caso
    {
        const char *nome;
        int anno;
        QString inizio;
        QDate primaFine, secondaFine, terzaFine;
    };
    const Caso casi[] = {
        {"middle row", 2023, u"01/03/2023"_s, QDate(2023, 2, 28), QDate(2023, 5, 31),
         QDate(2000, 1, 1)},
        {"middle row, leap year", 2024, u"01/03/2024"_s, QDate(2024, 2, 29), QDate(2024, 5, 31),
         QDate(2000, 1, 1)},
        {"last row", 2025, u"01/06/2025"_s, QDate(2000, 1, 1), QDate(2025, 5, 31), Aperta},
        {"first row", 2026, u"01/01/2026"_s, QDate(2026, 2, 28), QDate(2000, 1, 1),
         QDate(2000, 1, 1)},
        {"no row starts on the date", 2027, u"15/03/2027"_s, QDate(2000, 1, 1), QDate(2000, 1, 1),
         QDate(2000, 1, 1)},
    };
    for (const Caso &c : casi) {
        const QString articolo = u"ART"_s + QString::number(c.anno);
        riga(articolo, M, QDate(c.anno, 1, 1));
        riga(articolo, M, QDate(c.anno, 3, 1));
        riga(articolo, M, QDate(c.anno, 6, 1));
        riga(articolo, M, QDate(c.anno, 3, 1), QDate(2000, 1, 1), u"L2"_s); // another list

        chiudi(articolo, c.inizio);

        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.primaFine, fine(articolo, QDate(c.anno, 1, 1)));
        EXPECT_EQ(c.secondaFine, fine(articolo, QDate(c.anno, 3, 1)));
        EXPECT_EQ(c.terzaFine, fine(articolo, QDate(c.anno, 6, 1)));
        EXPECT_EQ(QDate(2000, 1, 1), fine(articolo, QDate(c.anno, 3, 1), u"L2"_s));
    }
}

TEST_F(Listini, ASingleRowStaysOpen)
{
    riga(u"UNO"_s, M, QDate(2025, 4, 1));
    chiudi(u"UNO"_s, u"01/01/1990"_s);
    EXPECT_EQ(Aperta, fine(u"UNO"_s, QDate(2025, 4, 1)));
}

TEST_F(Listini, LevelsAndQuotesSelectTheRows)
{
    riga(u"O'K"_s, u"XL"_s, QDate(2025, 1, 1));
    riga(u"O'K"_s, u"XL"_s, QDate(2025, 2, 1));
    riga(u"O'K"_s, M, QDate(2025, 1, 1));

    QString livello = u"  XL"_s;
    QString articolo = u"O'K"_s, livello2, listino = u"L1"_s;
    LeggiRigaListino(articolo, livello, livello2, listino, u"01/02/2025"_s);

    EXPECT_EQ(u"XL"_s, livello);
    EXPECT_EQ(QString(), livello2);
    EXPECT_EQ(QDate(2025, 1, 31), db.valore(u"SELECT DataFine FROM ArtListini WHERE Livello1 = 'XL'"
                                            " AND DataInizio = '2025-01-01T00:00:00.000'"_s)
                                      .toDateTime()
                                      .date());
    // The row without levels (the marker) is a chain of its own: one row, left open.
    chiudi(u"O'K"_s, u"01/01/2025"_s, u" "_s);
    EXPECT_EQ(
        Aperta,
        db.valore(u"SELECT DataFine FROM ArtListini WHERE Livello1 = '~ç~'"_s).toDateTime().date());
}

TEST_F(Listini, ChiudiPeriodiListinoIsTheSameProcedure)
{
    riga(u"B"_s, M, QDate(2025, 1, 1));
    riga(u"B"_s, M, QDate(2025, 7, 1));
    QString articolo = u"B"_s, l1, l2, listino = u"L1"_s;
    ChiudiPeriodiListino(articolo, l1, l2, listino, u"01/07/2025"_s);
    EXPECT_EQ(QDate(2025, 6, 30), fine(u"B"_s, QDate(2025, 1, 1)));
    EXPECT_EQ(Aperta, fine(u"B"_s, QDate(2025, 7, 1)));
}
