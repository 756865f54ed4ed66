// Two connections posting lines of one article at once, each in a process of its own: every
// line of both movements is posted and the article's records hold both, none lost. On SQLite a
// line waits for the other's (its transaction begins IMMEDIATE); on PostgreSQL a line that meets
// the other's locked or changed rows is started again.
#include "support/MovimentiProva.h"
#include "support/TestDb.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

constexpr int RighePerMovimento = 100;

/// Movements 2024/1 and 2024/2, purchases into warehouse "M1", each of RighePerMovimento scratch
/// lines of one piece of article ART1 at 10; the article's progressives and cost rows exist.
void dueMovimentiStessoArticolo(TestDb &db)
{
    db.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 3}});
    db.inserisci("MagCausali", {{"MagCausale", u"CAU"_s},
                                {"TipoMov", u"N"_s},
                                {"CarScar", u"C"_s},
                                {"Prov", u"F"_s},
                                {"Dest", u"M"_s},
                                {"Segno", u"+"_s},
                                {"AggCostoUlt", u"S"_s},
                                {"AcqVen", u"A"_s}});
    db.inserisci("Articoli", {{"Articolo", u"ART1"_s}, {"ArtMag", u"S"_s}});
    db.inserisci("ArticoliProg", {{"Anno", 2024},
                                  {"Magazzino", u"M1"_s},
                                  {"Articolo", u"ART1"_s},
                                  {"Livello1", u"~ç~"_s},
                                  {"Livello2", u"~ç~"_s},
                                  {"QtaCarico", 0}});
    db.inserisci("ArticoliCosti", {{"Anno", 2024},
                                   {"Articolo", u"ART1"_s},
                                   {"Livello1", u"~ç~"_s},
                                   {"Livello2", u"~ç~"_s},
                                   {"QtaAcquisti", 0},
                                   {"ValAcquisti", 0}});
    for (int numReg = 1; numReg <= 2; ++numReg) {
        sc_test::MovimentiProva(db).testata(numReg, u"CAU"_s,
                                            {{"MagazzinoDest", u"M1"_s},
                                             {"GruppoCliFor", u"04"_s},
                                             {"MastroCliFor", u"01"_s},
                                             {"ContoCliFor", u"0007"_s}});
        for (int riga = 1; riga <= RighePerMovimento; ++riga)
            db.inserisci("MovMagDettApp", {{"Anno", 2024},
                                           {"NumReg", numReg},
                                           {"RigLiv", riga},
                                           {"RigReg", riga},
                                           {"Articolo", u"ART1"_s},
                                           {"UM", u"PZ"_s},
                                           {"Qta", 1},
                                           {"QtaAggMag", 1},
                                           {"ValUnitario", 10},
                                           {"ValTotale", 10},
                                           {"ValLire", 19363},
                                           {"ValEuro", 10}});
    }
}

} // namespace

TEST(AggiornaMovimentoConcorrenza, TwoConnectionsPostingOneArticleLoseNoUpdate)
{
    TestDb db;
    if (db.percorso().isEmpty())
        return;
    dueMovimentiStessoArticolo(db);
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QDir dir(cartella.path());

    QProcess processi[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_POSTA_DB"_s, db.percorso());
        ambiente.insert(u"SC_POSTA_NUMREG"_s, QString::number(i + 1));
        // A short wait for the other's line: on PostgreSQL a lock met is then an error that
        // the walk retries.
        ambiente.insert(u"SC_POSTA_ATTESA_MS"_s, u"20"_s);
        ambiente.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false;*.info=false"_s);
        processi[i].setProcessEnvironment(ambiente);
        processi[i].setProcessChannelMode(QProcess::MergedChannels);
        processi[i].setStandardOutputFile(dir.filePath(u"processo-%1.txt"_s.arg(i)));
        processi[i].start(QStringLiteral(SC_POSTA_PROCESSO), QStringList());
    }
    for (int i = 0; i < 2; ++i) {
        QProcess &p = processi[i];
        const bool finito = p.waitForFinished(120000);
        if (!finito) {
            p.kill();
            p.waitForFinished();
        }
        QFile uscita(dir.filePath(u"processo-%1.txt"_s.arg(i)));
        const QByteArray testo = uscita.open(QIODevice::ReadOnly) ? uscita.readAll() : QByteArray();
        // Whether the two met is up to the machine: the attempts each made are told, not checked.
        for (const QByteArray &riga : testo.split('\n')) {
            if (riga.startsWith("attempts"))
                std::cout << "posting " << i + 1 << ": " << riga.toStdString() << std::endl;
        }
        EXPECT_TRUE(finito) << "a posting did not end:\n" << testo.right(20000).toStdString();
        EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            << testo.right(20000).toStdString();
    }

    EXPECT_EQ(2 * RighePerMovimento, db.valore(u"SELECT count(*) FROM MovMagDett"_s).toInt());
    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM MovMagDettApp"_s).toInt());
    EXPECT_EQ(2 * RighePerMovimento,
              db.valore(u"SELECT QtaCarico FROM ArticoliProg WHERE Articolo = 'ART1'"_s).toInt());
    EXPECT_EQ(
        2 * RighePerMovimento,
        db.valore(u"SELECT QtaAcquisti FROM ArticoliCosti WHERE Articolo = 'ART1'"_s).toInt());
    EXPECT_EQ(
        20 * RighePerMovimento,
        db.valore(u"SELECT ValAcquisti FROM ArticoliCosti WHERE Articolo = 'ART1'"_s).toInt());
}
