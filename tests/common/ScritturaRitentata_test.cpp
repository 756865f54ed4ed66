#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/Transazioni.h"
#include "support/ConProgramma.h"
#include "support/TestDb.h"
#include "support/vbtest.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

/// One run of the attempts: numbers 1 to occupati already taken, each attempt writing the
/// movement header of its own number (the attempt's), on an error list and a bound.
struct CasoScritturaRitentata
{
    const char *nome;
    int occupati;
    QList<long> errori;
    int massimo;
    int erroreAtteso;    ///< 0: the write succeeds
    int tentativoAtteso; ///< the attempt that wrote, or the last made
    QString diarioAtteso;
};

} // namespace

/// Attempts at writing a header of MovMagTes inside a transaction of the program's database.
class ScritturaRitentataTest : public sc_test::ConProgramma
{
protected:
    ScritturaRitentataTest()
        : tdb(TestDb::Tipo::Azienda)
    {
        if (tdb.percorso().isEmpty())
            return;
        apriAzienda(db, tdb);
    }

    void scriviTestata(int numero)
    {
        db.Esegui(Programma().sIdDbAzienda, u"INSERT INTO MovMagTes (Anno, NumReg) VALUES (2024, "_s
                                                + QString::number(numero) + u")"_s);
    }
    /// The numbers of the headers, in order: "1 2 3".
    QString testate()
    {
        QSqlQuery q(tdb.database());
        EXPECT_TRUE(q.exec(u"SELECT NumReg FROM MovMagTes ORDER BY NumReg"_s));
        QStringList numeri;
        while (q.next())
            numeri << q.value(0).toString();
        return numeri.join(u' ');
    }

    TestDb tdb;
    GestDatabase db;
};

// Each failed attempt goes back to its savepoint and leaves the transaction usable: a write made
// after the attempts is committed with the header written.
TEST_F(ScritturaRitentataTest, RetriesTheListedErrorsUpToTheBound)
{
    const QList<CasoScritturaRitentata> casiScrittura = {
        {"first attempt", 0, {3022}, 10, 0, 1, QString()},
        {"after three duplicates", 3, {3022, 3146}, 10, 0, 4, u"1:3022+ 2:3022+ 3:3022+"_s},
        {"gives up after the bound", 5, {3022}, 3, 3022, 3, u"1:3022+ 2:3022+ 3:3022-"_s},
        {"an error not listed passes through", 2, {3146}, 10, 3022, 1, u"1:3022-"_s},
    };
    for (const CasoScritturaRitentata &caso : casiScrittura) {
        SCOPED_TRACE(caso.nome);
        tdb.esegui(u"DELETE FROM MovMagTes"_s);
        for (int numero = 1; numero <= caso.occupati; ++numero)
            scriviTestata(numero);
        QStringList diario;
        int numero = 0;
        int scritto = 0;

        Transazione transazione(db);
        const int errore = vbtest::errorOf([&] {
            scritto = ScritturaRitentata(db, caso.massimo, caso.errori)
                          .dopoErrore([&](const VbError &e, int tentativo, bool riprova) {
                              diario << QString::number(tentativo) + u":"_s
                                            + QString::number(e.number())
                                            + (riprova ? u"+"_s : u"-"_s);
                          })
                          .esegui([&](int tentativo) { numero = tentativo; },
                                  [&] { scriviTestata(numero); });
        });
        scriviTestata(100);
        transazione.conferma();

        EXPECT_EQ(caso.erroreAtteso, errore);
        EXPECT_EQ(caso.tentativoAtteso, errore == 0 ? scritto : numero);
        EXPECT_EQ(caso.diarioAtteso, diario.join(u' '));
        QStringList attese;
        for (int n = 1; n <= std::max(caso.occupati, errore == 0 ? scritto : 0); ++n)
            attese << QString::number(n);
        attese << u"100"_s;
        EXPECT_EQ(attese.join(u' '), testate());
        EXPECT_EQ(0, db.LivelloTrans(Programma().sIdDbAzienda));
    }
}

// The next number taken before the savepoint fails at once; taken under it, its failure is an
// attempt like the write's. A write that fails on an error not listed goes back all the same.
TEST_F(ScritturaRitentataTest, PreparesOutsideOrUnderTheSavepoint)
{
    struct CasoPreparazione
    {
        const char *nome;
        bool nelPunto;
        int erroreAtteso;
        QString testateAttese;
    };
    const QList<CasoPreparazione> casiPreparazione = {
        {"before the savepoint", false, 3022, u"7"_s},
        {"under the savepoint", true, 0, u"2 7"_s},
    };
    for (const CasoPreparazione &caso : casiPreparazione) {
        SCOPED_TRACE(caso.nome);
        tdb.esegui(u"DELETE FROM MovMagTes"_s);
        tdb.esegui(u"INSERT INTO MovMagTes (Anno, NumReg) VALUES (2024, 7)"_s);
        int numero = 0;

        const int errore = vbtest::errorOf([&] {
            Transazione transazione(db);
            ScritturaRitentata(db, 10, {3022})
                .preparaNelPunto(caso.nelPunto)
                .esegui(
                    [&](int tentativo) {
                        // The first reading meets a duplicate of its own.
                        if (tentativo == 1)
                            scriviTestata(7);
                        numero = tentativo;
                    },
                    [&] { scriviTestata(numero); });
            transazione.conferma();
        });

        EXPECT_EQ(caso.erroreAtteso, errore);
        EXPECT_EQ(caso.testateAttese, testate());
        EXPECT_EQ(0, db.LivelloTrans(Programma().sIdDbAzienda));
    }

    tdb.esegui(u"DELETE FROM MovMagTes"_s);
    Transazione transazione(db);
    const int errore = vbtest::errorOf([&] {
        ScritturaRitentata(db, 10, {3022})
            .esegui([](int) {},
                    [&] {
                        scriviTestata(1);
                        vb::raise(vb::ErrChiamataNonValida, u"prova"_s);
                    });
    });
    transazione.conferma();
    EXPECT_EQ(vb::ErrChiamataNonValida, errore);
    EXPECT_EQ(QString(), testate());
}
