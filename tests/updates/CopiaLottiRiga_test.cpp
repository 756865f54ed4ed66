#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "support/MovimentiProva.h"
#include "updates/UtilLotto.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

/// Lines 1 and 2 of invoice 2024/57; line 1 has lots L1, L2 and L3 (L3 with its previous lot and
/// production data), line 2 has lot L9.
class CopiaLottiRigaTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        for (int riga : {1, 2})
            db.inserisci("FatDett", {{"Anno", 2024}, {"NumRif", 57}, {"RigLiv", riga}});
        lottoFattura(1, u"L1"_s, 3);
        lottoFattura(1, u"L2"_s, 1.5, {{"TipOpe", QVariant()}});
        lottoFattura(1, u"L3"_s, 4,
                     {{"NrProgLotto", 2},
                      {"DataReg", QDate(2024, 3, 10)},
                      {"LottoPrec", u"P1"_s},
                      {"NrProgLottoPrec", 1},
                      {"ArticoloProd", u"SEMI"_s},
                      {"GruppoProd", u"40"_s},
                      {"MastroProd", u"10"_s},
                      {"ContoProd", u"0002"_s},
                      {"LottoProd", u"PR7"_s},
                      {"NrProgLottoProd", 3}});
        lottoFattura(2, u"L9"_s, 2);
    }
    void TearDown() override { rs.ChiudiTutti(); }

    /// A lot of ART01 sold by the invoice's line riga.
    void lottoFattura(int riga, const QString &lotto, double qta,
                      const sc_test::MovimentiProva::Campi &altri = {})
    {
        movimenti.lottoVenduto("FattRintraccia", 57, riga, u"ART01"_s, lotto, qta, altri);
    }
    /// A row of the destination, movement 2026/77, already holding lot lotto of line riga.
    void lottoGiaCopiato(int riga, const QString &lotto, double qta)
    {
        movimenti.lottoVenduto("MovMagRintracciaApp", 77, riga, u"ART01"_s, lotto, qta,
                               {{"Anno", 2026}, {"TipOpe", QVariant()}});
    }
    /// Opens invoice line riga with the given lot count.
    QString apriRiga(int riga, const QString &totLotti)
    {
        return rs.Apri(gestore, QString(), QString(),
                       u"Select FatDett.*, "_s + totLotti
                           + u" as TotLotti from FatDett Where Anno = 2024 and NumRif = 57 and "
                             "RigLiv = "_s
                           + QString::number(riga),
                       false, GestRecordset::TipoSnapshot);
    }
    void copia(const QString &riga, qint32 rigLiv, const QString &tipOpe = QString(),
               bool unisci = false, const QString &origine = u"FattRintraccia"_s,
               const QString &destinazione = u"MovMagRintracciaApp"_s)
    {
        CopiaLottiRiga(rs, riga, origine, u"FatDett"_s, destinazione, 2026, 77, rigLiv, tipOpe,
                       unisci);
    }
    /// The destination rows, one text each, in lot order.
    QStringList copiati()
    {
        QStringList righe;
        QSqlQuery q(db.database());
        q.exec(u"SELECT * FROM MovMagRintracciaApp ORDER BY RigLiv, Lotto"_s);
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < 20; ++i) {
                const QVariant v = q.value(i);
                campi << (v.isNull() ? u"Null"_s : v.toString());
            }
            righe << campi.join(u'|');
        }
        return righe;
    }

    sc_test::MovimentiProva movimenti{db};
    GestRecordset rs;
};

TEST_F(CopiaLottiRigaTest, ALineWithoutLotCountCopiesNothingAndReadsNothing)
{
    for (const QString &conta : {u"0"_s, u"Null"_s, u"-1"_s}) {
        const QString riga = apriRiga(1, conta);
        EXPECT_NO_THROW(copia(riga, 1, QString(), false, u"TabellaCheNonCe"_s))
            << conta.toStdString();
    }
    EXPECT_TRUE(copiati().isEmpty());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(CopiaLottiRigaTest, ALineWithoutLotRowsCopiesNothing)
{
    db.esegui(u"DELETE FROM FattRintraccia WHERE RigLiv = 2"_s);
    copia(apriRiga(2, u"1"_s), 2);
    EXPECT_TRUE(copiati().isEmpty());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// Each row with the destination's year, number and line; its own data, the date and the previous
// and production columns as stored, Null staying Null (an empty TipOpe is read as text, "").
TEST_F(CopiaLottiRigaTest, ThreeLotRowsBecomeThreeRowsOfTheDestination)
{
    const QString riga = apriRiga(1, u"3"_s);
    copia(riga, 5);
    EXPECT_EQ(
        (QStringList{
            u"2026|77|5|ART01|12|20|0001|L1|1|Null|3|V|Null|Null|Null|Null|Null|Null|Null|Null"_s,
            u"2026|77|5|ART01|12|20|0001|L2|1|Null|1.5||Null|Null|Null|Null|Null|Null|Null|Null"_s,
            u"2026|77|5|ART01|12|20|0001|L3|2|2024-03-10T00:00:00.000|4|V|P1|1|SEMI|40|10|0002|PR7|3"_s,
        }),
        copiati());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(1, rs.Valore(riga, u"FatDett.RigLiv"_s).toLong()); // the line stays where it was
}

TEST_F(CopiaLottiRigaTest, TheLineAndOperationGivenOrEachRowsOwn)
{
    copia(apriRiga(2, u"1"_s), -1, u"C"_s);
    EXPECT_EQ(QStringList{u"2026|77|2|ART01|12|20|0001|L9|1|Null|2|C|Null|Null|Null|Null|Null|"
                          "Null|Null|Null"_s},
              copiati());
}

// A row the destination already holds under the same key is shown with its statement; the line
// cannot be written whole, so the copy stops with an error, and the caller's transaction is
// still usable.
TEST_F(CopiaLottiRigaTest, ARowNotWrittenIsShownAndRaises)
{
    lottoGiaCopiato(2, u"L9"_s, 7);
    const QString riga = apriRiga(2, u"1"_s);
    gestore.IniziaTrans();
    try {
        copia(riga, 2);
        ADD_FAILURE() << "no error";
    } catch (const VbError &errore) {
        EXPECT_EQ(ErrLottoNonInserito, errore.number());
    }
    gestore.ConfermaTrans();

    EXPECT_EQ(0, gestore.LivelloTrans());
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Lotto non inserito nel file di destinazione\r\n"
              "INSERT INTO MovMagRintracciaApp (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, "
              "MastroCliFor, ContoCliFor, Lotto, NrProgLotto, DataReg, Qta, TipOpe, LottoPrec, "
              "NrProgLottoPrec, ArticoloProd, GruppoProd, MastroProd, ContoProd, LottoProd, "
              "NrProgLottoProd) VALUES "
              "(2026,77,2,'ART01','12','20','0001','L9',1,Null,2,'V',Null,Null,Null,Null,Null,"
              "Null,Null,Null)"_s,
              messaggi.messaggi().at(0).testo);
    EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi.messaggi().at(0).pulsanti);
    EXPECT_EQ(QStringList{u"2026|77|2|ART01|12|20|0001|L9|1|Null|7|Null|Null|Null|Null|Null|"
                          "Null|Null|Null|Null"_s},
              copiati());
}

TEST_F(CopiaLottiRigaTest, MergingAddsTheQuantityToTheRowAlreadyThere)
{
    lottoGiaCopiato(1, u"L2"_s, 7);
    copia(apriRiga(1, u"3"_s), 1, QString(), true);

    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    const QStringList righe = copiati();
    ASSERT_EQ(3, righe.size());
    EXPECT_TRUE(righe.at(0).startsWith(u"2026|77|1|ART01|12|20|0001|L1|1|Null|3|"_s));
    EXPECT_TRUE(righe.at(1).startsWith(u"2026|77|1|ART01|12|20|0001|L2|1|Null|8.5|"_s))
        << righe.at(1).toStdString();
    EXPECT_TRUE(righe.at(2).startsWith(u"2026|77|1|ART01|12|20|0001|L3|2|"_s));
}

// Two rows of one lot told apart by their progressive: each quantity goes to the row of its own.
TEST_F(CopiaLottiRigaTest, MergingTwoRowsOfOneLotAddsEachToItsOwnProgressive)
{
    lottoFattura(1, u"L2"_s, 2, {{"NrProgLotto", 2}});
    lottoGiaCopiato(1, u"L2"_s, 7);
    movimenti.lottoVenduto("MovMagRintracciaApp", 77, 1, u"ART01"_s, u"L2"_s, 5,
                           {{"Anno", 2026}, {"TipOpe", QVariant()}, {"NrProgLotto", 2}});
    copia(apriRiga(1, u"4"_s), 1, QString(), true);

    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(u"SELECT NrProgLotto, Qta FROM MovMagRintracciaApp WHERE Lotto = 'L2' "
                       "ORDER BY NrProgLotto"_s));
    QStringList l2;
    while (q.next())
        l2 << q.value(0).toString() + u' ' + q.value(1).toString();
    EXPECT_EQ((QStringList{u"1 8.5"_s, u"2 7"_s}), l2);
}

TEST_F(CopiaLottiRigaTest, AnyOtherErrorIsShownAndRises)
{
    const QString riga = apriRiga(1, u"3"_s);
    EXPECT_THROW(copia(riga, 1, QString(), false, u"FattRintraccia"_s, u"TabellaCheNonCe"_s),
                 VbError);
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(messaggi.messaggi().at(0).testo.startsWith(u"Errore("_s))
        << messaggi.messaggi().at(0).testo.toStdString();
}
