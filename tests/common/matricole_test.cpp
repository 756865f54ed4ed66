#include "common/matricole.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"

using namespace Qt::StringLiterals;

class Matricole : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        serie(2025, 10, 1, u"SN-A"_s, u"G"_s);
        serie(2025, 10, 1, u"SN-B"_s, u"R"_s);
        serie(2025, 10, 2, u"SN-C"_s, u"C"_s);
        serie(2025, 11, 1, u"SN-X"_s, u"C"_s);
        for (int rigLiv : {1, 2, 3})
            db.inserisci("FatDett", {{"Anno", 2025}, {"NumRif", 10}, {"RigLiv", rigLiv}});
    }

    void serie(int anno, int numRif, int rigLiv, const QString &matricola, const QString &tipo)
    {
        db.inserisci("FatMatr", {{"Anno", anno},
                                 {"NumRif", numRif},
                                 {"RigLiv", rigLiv},
                                 {"Matricola", matricola},
                                 {"TipOpe", tipo}});
    }

    /// Opens the line of invoice 2025/10 with the given RigLiv, carrying TotMatricole.
    QString apriRiga(int rigLiv, const QString &totMatricole)
    {
        return rs.Apri(gestore, QString(), QString(),
                       u"Select FatDett.*, "_s + totMatricole
                           + u" as TotMatricole from FatDett Where Anno = 2025 and NumRif = 10"
                             " and RigLiv = "_s
                           + QString::number(rigLiv),
                       false, 4);
    }

    QStringList copiate()
    {
        QStringList righe;
        GestRecordset letto;
        const QString k = letto.Apri(gestore, QString(), QString(),
                                     u"Select * from MovMagMatrApp order by Matricola"_s);
        for (; !letto.FineRecord(k); letto.Successivo(k))
            righe << letto.Valore(k, u"Anno"_s).toText() + u"/"_s
                         + letto.Valore(k, u"NumReg"_s).toText() + u"/"_s
                         + letto.Valore(k, u"RigLiv"_s).toText() + u" "_s
                         + letto.Valore(k, u"Matricola"_s).toText() + u" "_s
                         + letto.Valore(k, u"TipOpe"_s).toText();
        return righe;
    }

    GestRecordset rs;
};

TEST_F(Matricole, LeggiMatricoleJoinsTheSerialsOfOneLine)
{
    EXPECT_EQ(u"M:SN-A£$%SN-B"_s, LeggiMatricole(u"FatMatr"_s, 2025, 10, 1, u"M:"_s, u"£$%"_s));
    EXPECT_EQ(u"Matr. SN-C"_s, LeggiMatricole(u"FatMatr"_s, 2025, 10, 2, u"Matr. "_s, u", "_s));
    EXPECT_EQ(u"M:"_s, LeggiMatricole(u"FatMatr"_s, 2025, 10, 3, u"M:"_s, u"£$%"_s));
    EXPECT_EQ(QString(), LeggiMatricole(u"FatMatr"_s, 2025, 10, 1, QString(), u"£$%"_s));
    EXPECT_EQ(QString(), LeggiMatricole(u"FatMatr"_s, 2025, 10, 1, u"  "_s, u"£$%"_s));
}

TEST_F(Matricole, CopiesWithTheSerialsOwnRowAndKindWhenNotGiven)
{
    const QString riga = apriRiga(1, u"2"_s);

    EXPECT_TRUE(CopiaMatricole(rs, riga, u"FatMatr"_s, u"FatDett"_s, u"MovMagMatrApp"_s,
                               u"NumReg"_s, 2026, 77, -1, QString()));

    EXPECT_EQ((QStringList{u"2026/77/1 SN-A G"_s, u"2026/77/1 SN-B R"_s}), copiate());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(1, rs.Valore(riga, u"FatDett.RigLiv"_s).toLong()); // the line stays open
}

TEST_F(Matricole, CopiesWithTheGivenRowAndKind)
{
    const QString riga = apriRiga(1, u"2"_s);
    EXPECT_TRUE(CopiaMatricole(rs, riga, u"FatMatr"_s, u"FatDett"_s, u"MovMagMatrApp"_s,
                               u"NumReg"_s, 2026, 77, 5, u"S"_s));
    EXPECT_EQ((QStringList{u"2026/77/5 SN-A S"_s, u"2026/77/5 SN-B S"_s}), copiate());
}

TEST_F(Matricole, NothingWithoutSerialCount)
{
    for (const QString &conta : {u"0"_s, u"Null"_s}) {
        const QString riga = apriRiga(1, conta);
        EXPECT_TRUE(CopiaMatricole(rs, riga, u"FatMatr"_s, u"FatDett"_s, u"MovMagMatrApp"_s,
                                   u"NumReg"_s, 2026, 77, -1, QString()))
            << conta.toStdString();
    }
    EXPECT_TRUE(copiate().isEmpty());
}

// A refused serial is shown with its statement, the others are still copied, the caller learns
// of it, and a transaction of the caller can still be committed.
TEST_F(Matricole, ARefusedSerialIsReportedAndTheCopyGoesOn)
{
    for (const bool transazione : {false, true}) {
        SCOPED_TRACE(transazione ? "inside a transaction" : "without a transaction");
        db.esegui(u"DELETE FROM MovMagMatrApp"_s);
        db.inserisci("MovMagMatrApp", {{"Anno", 2026},
                                       {"NumReg", 77},
                                       {"RigLiv", 1},
                                       {"Matricola", u"SN-A"_s},
                                       {"TipOpe", u"X"_s}});
        messaggi.azzera();
        const QString riga = apriRiga(1, u"2"_s);

        if (transazione)
            gestore.IniziaTrans();
        const bool esito = CopiaMatricole(rs, riga, u"FatMatr"_s, u"FatDett"_s, u"MovMagMatrApp"_s,
                                          u"NumReg"_s, 2026, 77, -1, QString());
        if (transazione)
            gestore.ConfermaTrans();

        EXPECT_FALSE(esito);
        EXPECT_EQ(0, gestore.LivelloTrans());
        EXPECT_EQ((QStringList{u"2026/77/1 SN-A X"_s, u"2026/77/1 SN-B R"_s}), copiate());
        ASSERT_EQ(1, messaggi.messaggi().size());
        EXPECT_EQ(u"Matricola non inserita nel file di destinazione\r\n"
                  "INSERT INTO MovMagMatrApp (Anno, NumReg, RigLiv, Matricola, TipOpe)"
                  " VALUES (2026,77,1,'SN-A','G')"_s,
                  messaggi.messaggi().at(0).testo);
        EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi.messaggi().at(0).pulsanti);
    }
}

TEST_F(Matricole, OtherDatabaseErrorsRise)
{
    const QString riga = apriRiga(1, u"2"_s);
    EXPECT_THROW(CopiaMatricole(rs, riga, u"FatMatr"_s, u"FatDett"_s, u"TabellaCheNonCe"_s,
                                u"NumReg"_s, 2026, 77, -1, QString()),
                 VbError);
    EXPECT_EQ(1, rs.Valore(riga, u"FatDett.RigLiv"_s).toLong());
}
