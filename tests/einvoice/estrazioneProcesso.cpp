// One final extraction of the demo company in a process of its own, for the test of two runs at
// once (ScaFatPostgres_test.cpp starts two). The company's folder, its company database and the
// extraction log come from SC_ESTRAZIONE_CARTELLA, SC_ESTRAZIONE_DB and SC_ESTRAZIONE_LOG; the
// invoices are those with registration number SC_ESTRAZIONE_DA to SC_ESTRAZIONE_A. Messages get
// the button with the focus, as a user who presses Enter: an invoice in use by the other run is
// tried again. The process fails when the run reports anything but invoices the other run printed
// and, with SC_ESTRAZIONE_FINITURE set, interrupted invoices it settled (the runs of the crash
// test), or, on the test's full disk, anything; its error list goes to the standard output.
#include "einvoice/ScaFat.h"
#include "support/AziendaDemoFixture.h"

#include <QDate>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

class EstrazioneProcesso : public sc_test::ConProgramma
{
protected:
    GestDatabase db;
};

TEST_F(EstrazioneProcesso, FinalRun)
{
    const QString cartella = qEnvironmentVariable("SC_ESTRAZIONE_CARTELLA");
    ASSERT_FALSE(cartella.isEmpty()) << "started without SC_ESTRAZIONE_CARTELLA";
    sc_test::UsaAziendaDemo(cartella, menu, db, qEnvironmentVariable("SC_ESTRAZIONE_DB"));
    ScaFat motore;
    motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
    motore.oiTipoSta = 1;
    motore.oiVersione = 2;
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    motore.olNumRifDa = qEnvironmentVariable("SC_ESTRAZIONE_DA").toInt();
    motore.olNumRifA = qEnvironmentVariable("SC_ESTRAZIONE_A").toInt();
    motore.obFaiLog = true;
    motore.osFileLog = qEnvironmentVariable("SC_ESTRAZIONE_LOG");
    motore.AvviaStampa();

    std::fputs(motore.msErrori.toUtf8().constData(), stdout);
    // On a full disk (the crash test's SC_TEST_DISK_FULL_AT) the run's errors are the disk's.
    if (qEnvironmentVariableIsSet("SC_TEST_DISK_FULL_AT"))
        return;
    // Past its last line the error list is cut short by a line of dots.
    const bool finiture = qEnvironmentVariableIsSet("SC_ESTRAZIONE_FINITURE");
    for (const QString &riga : motore.msErrori.split(u"\r\n"_s, Qt::SkipEmptyParts))
        EXPECT_TRUE(riga.contains(u" Già stampata. "_s) || riga == u".............."_s
                    || (finiture && riga.contains(u": elaborazione interrotta "_s)
                        && (riga.contains(u", completata"_s)
                            || riga.contains(u", riportata da emettere"_s))))
            << riga.toStdString();
}
