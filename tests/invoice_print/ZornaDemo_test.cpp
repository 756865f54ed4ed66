#include "MotoreFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/util/CollVett.h"
#include "support/AziendaDemoFixture.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

/// The print engine on the demo company: a final print of the direct invoices (variant "N") at
/// the end of March 2026.
class ZornaDemoTest : public AziendaDemoTest
{
protected:
    ZornaDemoTest()
    {
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.oiTipoSta = 1;
        motore.osFattAcc = u"N"_s;
    }
    ~ZornaDemoTest() override { motore.mgRecordset().ChiudiTutti(); }
    QList<int> selezionate()
    {
        QString sql;
        motore.PrepSql(sql);
        return motore.numeriSelezionati(sql);
    }
    ZornaProva motore;
};

TEST_F(ZornaDemoTest, EachVariantSelectsItsOwnInvoices)
{
    EXPECT_EQ((QList<int>{4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}),
              selezionate());
    motore.osFattAcc = u"S"_s;
    EXPECT_EQ((QList<int>{7}), selezionate());
    motore.osFattAcc = u"D"_s;
    EXPECT_EQ((QList<int>{8}), selezionate());
}

TEST_F(ZornaDemoTest, ReprintOfTheDirectInvoicesByNumber)
{
    motore.oiTipoSta = 2;
    EXPECT_EQ((QList<int>{1, 2}), selezionate());
    motore.osFattAcc = QString();
    EXPECT_EQ((QList<int>{1, 2, 3}), selezionate());
}

/// The header values of one demo invoice: its selection row and header query open, as the run
/// has them when a copy starts.
class ZornaDemoTestaTest : public ZornaDemoTest
{
protected:
    void apriFattura(int numRif) { ASSERT_TRUE(motore.apriFattura(numRif)) << numRif; }
    QString testa(const QString &nome) { return motore.CampiTesta().LeggiVar(nome).toText(); }
};

TEST_F(ZornaDemoTestaTest, APublicAdministrationInvoiceTakesItsOfficeCode)
{
    apriFattura(10);
    motore.ElabTestaNoteFE();
    EXPECT_EQ(u"UFB4RT"_s, testa(u"T_FECodIPA"_s));
    EXPECT_EQ(u"UFB4RT"_s, testa(u"T_FEIdent"_s));
}

TEST_F(ZornaDemoTestaTest, ADeclarationOfIntentBeginsWithTheCompanysMessage)
{
    apriFattura(12);
    motore.ElabTestaDocumento();
    const QString messaggio = menu.valore(u"Fat.MessDichIntenti"_s).toText();
    ASSERT_FALSE(messaggio.isEmpty());
    EXPECT_TRUE(motore.TestoDichIntenti.startsWith(messaggio + u" "_s))
        << qPrintable(motore.TestoDichIntenti);
}

TEST_F(ZornaDemoTestaTest, WithholdingPensionFundAndDueDateTextsOfTheSelfBillingInvoice)
{
    // The engineer's fee, 840.00, subject to a withholding of 20 % and to a pension fund of 4 %
    // (33.60); one due date of the amount to pay, 897.79.
    apriFattura(22);
    motore.copiaInEuro();
    motore.msRitAccDescr += u" su §TotImpon§"_s;

    motore.ElabCampiTesta();

    const CollVett &campi = motore.CampiTesta();
    const auto testo = [&](const QString &nome) { return campi.LeggiVar(nome).toText(); };
    EXPECT_EQ(20.0, campi.LeggiVar(u"T_PercRitAcc"_s).toDouble());
    EXPECT_EQ(100.0, campi.LeggiVar(u"T_PercSuImpon"_s).toDouble());
    EXPECT_EQ(u"840,00"_s, testo(u"T_ImponRitAccS"_s));
    EXPECT_EQ(u"168,00"_s, testo(u"T_RitAccS"_s));
    EXPECT_EQ(u"Ritenuta d'acconto del 20%  su 840,00"_s, testo(u"T_RitAccDescr"_s));
    EXPECT_EQ(u"4"_s, testo(u"T_PercCassaPrevS"_s));
    EXPECT_EQ(Currency::fromDouble(33.6), campi.LeggiVar(u"T_TotCassaPrev"_s).toCurrency());
    EXPECT_EQ(u"33,60"_s, testo(u"T_TotCassaPrevS"_s));
    EXPECT_EQ(u"30/04/2026 897,79"_s, testo(u"T_ScadTutte"_s));
    EXPECT_EQ(0, motore.miNumErrori) << motore.msErrori.toStdString();
}
