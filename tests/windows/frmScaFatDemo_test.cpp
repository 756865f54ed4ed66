// The e-invoice window's extraction on the demo company, with the messages logged.
#include "AziendaDemo.h"
#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "einvoice/ScaFat.h"
#include "suite/db/GestDatabase.h"
#include "suite/decode/TeldoxAiutoDecod.h"
#include "suite/ini/IniFile.h"
#include "suite/messages/LogMessageService.h"
#include "ui_common/FinestreFixture.h"
#include "windows/frmScaFat.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class frmScaFatDemoTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        ASSERT_EQ(AziendaDemo::Esito::Creata, AziendaDemo::crea(cartella.path(), false));
        const ini::IniFile file = ini::IniFile::load(cartella.filePath(u"menu.ini"_s));
        for (const QString &nome : file.keyNames(u"Valori"_s))
            menu.impostaValore(nome, file.rawValue(u"Valori"_s, nome).value_or(QString()));
        menu.utente = u"demo"_s;
        Programma().NomeDbAzienda = cartella.filePath(u"azienda.db"_s);
        Programma().sIdDbAzienda = db.ApriDatabase(Programma().NomeDbAzienda);
        GestDatabase::installa(&db);
        Programma().ogTeldoxAiuto = &libreria;
        Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2026, 3, 31));
        percorsiIni() = PercorsiIni{cartella.filePath(u"teldox.ini"_s), QString()};
        qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8());
        qputenv("SC_DRIVE_ROOT", cartella.filePath(u"unita"_s).toUtf8());
    }
    void TearDown() override
    {
        FinestreTest::TearDown();
        GestDatabase::installa(nullptr);
        percorsiIni() = PercorsiIni{};
        qunsetenv("SC_OUTPUT_DIR");
        qunsetenv("SC_DRIVE_ROOT");
        qunsetenv(LogMessageService::VariabileAmbiente);
    }
    QList<QJsonObject> righeLog() const
    {
        QFile f(cartella.filePath(u"messaggi.jsonl"_s));
        QList<QJsonObject> righe;
        if (!f.open(QIODevice::ReadOnly))
            return righe;
        for (const QByteArray &riga : f.readAll().split('\n')) {
            if (!riga.isEmpty())
                righe << QJsonDocument::fromJson(riga).object();
        }
        return righe;
    }

    QTemporaryDir cartella;
    GestDatabase db;
    TeldoxAiutoDecod libreria;
};

} // namespace

TEST_F(frmScaFatDemoTest, AFinalRunWithoutAUserTakesTheDollarRateOfItsDateAndAsksTheHub)
{
    auto *frm = new frmScaFat;
    frm->osFattAcc = u"N"_s;
    frm->setOsKeySec(u"SEC"_s);
    frm->Carica();
    ASSERT_EQ(1, frm->oiLoadOk());
    frm->impostaTesto(170, u"31/03/2026"_s);
    frm->opzione(u"OptTipoSta"_s, 1)->setChecked(true);
    frm->opzione(u"OptCarHub"_s, 0)->setChecked(true);
    qputenv(LogMessageService::VariabileAmbiente, cartella.filePath(u"messaggi.jsonl"_s).toUtf8());

    frm->ComEstrai_Click();

    QJsonArray cambi;
    for (const QJsonObject &riga : righeLog()) {
        if (riga[u"kind"_s].toString() == u"Cambi"_s)
            cambi = riga[u"rows"_s].toArray();
    }
    ASSERT_EQ(1, cambi.size());
    EXPECT_EQ(u"USD"_s, cambi[0][u"currency"_s].toString());
    EXPECT_EQ(u"02/03/2026"_s, cambi[0][u"date"_s].toString());
    EXPECT_EQ(1.082, cambi[0][u"rate"_s].toDouble());
    EXPECT_EQ(1.082, frm->mgScaFat().ogCambi().LeggiDouble(u"USD"_s));
    EXPECT_EQ(18, QDir(cartella.filePath(u"uscita"_s)).entryList({u"*.hub"_s}, QDir::Files).size());
    EXPECT_EQ(QStringList{u"FEInvio-ScaFat-demo"_s}, menu.richieste);
    EXPECT_EQ(1, Programma().giAttesaHub);
}
