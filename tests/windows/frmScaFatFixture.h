#pragma once

#include "common/PercorsiIni.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbDate.h"
#include "suite/db/GestDatabase.h"
#include "support/TeldoxAiutoFinto.h"
#include "support/TestDb.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/controlli.h"
#include "windows/frmScaFat.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

/// The window's private state as the tests read and set it.
struct frmScaFatProva
{
    static bool mbMsgXml(const frmScaFat &f) { return f.mbMsgXml; }
    static qint16 miQualeEmailPec(const frmScaFat &f) { return f.miQualeEmailPec; }
    static bool mbSelDaFile(const frmScaFat &f) { return f.mbSelDaFile; }
    static bool &mbFatturaSingola(frmScaFat &f) { return f.mbFatturaSingola; }
    static QString &msPreDoc(frmScaFat &f) { return f.msPreDoc; }
    static QString &msOperGiaTrasf(frmScaFat &f) { return f.msOperGiaTrasf; }
    static QString msCatDa(const frmScaFat &f) { return f.msCatDa; }
    static QStringList msClasseAttrA(const frmScaFat &f) { return f.msClasseAttrA; }
    static QString &msMonetaFattura(frmScaFat &f) { return f.msMonetaFattura; }
    /// Puts an engine of the test's in the window's place.
    static void motore(frmScaFat &f, std::unique_ptr<ScaFat> motore)
    {
        f.m_mgScaFat = std::move(motore);
    }
    /// The pause before the hub request, and its length.
    static std::function<void(qint32)> &pausaHub(frmScaFat &f) { return f.m_pausaHub; }
    static qint32 mlPausaHub(const frmScaFat &f) { return f.mlPausaHub; }
};

/// A program with a company database, the decode library, the working date 31/05/2024 in the
/// accounting year 2024 and an INI file of its own; the window is loaded by carica().
class ScaFatFinestraTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        Programma().ogTeldoxAiuto = &libreria;
        Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2024, 5, 31));
        menu.utente = QStringLiteral("MROSSI");
        menu.impostaValore(QStringLiteral("CoGe.AnnoCorr"), QStringLiteral("2024"));
        menu.impostaValore(QStringLiteral("CoGe.DataInizCont"), QStringLiteral("01/01/2024"));
        menu.impostaValore(QStringLiteral("CoGe.DataFineCont"), QStringLiteral("31/12/2024"));
        menu.impostaValore(QStringLiteral("CoGe.ApertoPrec"), QStringLiteral("N"));
        try {
            Programma().sIdDbAzienda = db.ApriDatabase(tdb.percorso());
        } catch (const VbError &e) {
            ADD_FAILURE() << e.what();
        }
        GestDatabase::installa(&db);
        percorsiIni() = PercorsiIni{cartella.filePath(QStringLiteral("prova.ini")), QString()};
        qputenv("SC_DRIVE_ROOT", cartella.filePath(QStringLiteral("unita")).toUtf8());
    }

    void TearDown() override
    {
        FinestreTest::TearDown();
        GestDatabase::installa(nullptr);
        percorsiIni() = PercorsiIni{};
        qunsetenv("SC_DRIVE_ROOT");
    }

    /// Writes the INI file.
    void ini(const QByteArray &testo)
    {
        QFile f(percorsiIni().principale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    /// A new window of that variant, loaded.
    frmScaFat *carica(const QString &fattAcc = QStringLiteral("N"),
                      const QString &keyLancia = QString(), const QString &paramLancia = QString())
    {
        auto *frm = new frmScaFat;
        frm->osFattAcc = fattAcc;
        frm->setOsKeySec(QStringLiteral("SEC"));
        frm->osKeyLancia = keyLancia;
        frm->osParamLancia = paramLancia;
        frm->Carica();
        return frm;
    }

    /// An invoice of 2024 with its e-invoice record.
    void fattura(int numRif, const QString &moneta, double cambio,
                 const QString &allegati = QString())
    {
        tdb.inserisci("FatTest", {{"Anno", 2024},
                                  {"NumRif", numRif},
                                  {"PreDoc", QStringLiteral("B")},
                                  {"Moneta", moneta},
                                  {"Cambio", cambio},
                                  {"GruppoCli", QStringLiteral("01")},
                                  {"MastroCli", QStringLiteral("02")},
                                  {"ContoCli", QStringLiteral("0003")}});
        tdb.inserisci("FatTestFE", {{"Anno", 2024}, {"NumRif", numRif}, {"FeAllegati", allegati}});
    }

    void elenco(const QString &utente, const QString &programma, int numReg)
    {
        tdb.inserisci(
            "DocDaElab",
            {{"Utente", utente}, {"Programma", programma}, {"Anno", 2024}, {"NumReg", numReg}});
    }

    static QRadioButton *opt(FinestraSelezioneFatture *frm, const QString &nome, int i)
    {
        return frm->opzione(nome, i);
    }
    static QString label(FinestraSelezioneFatture *frm, const QString &nome, int i)
    {
        return qobject_cast<QLabel *>(frm->controllo(nome, i))->text();
    }
    /// The user enters the field, types the text and leaves it.
    template <class Finestra> static void scrive(Finestra *frm, int Index, const QString &valore)
    {
        frm->txt_GotFocus(Index);
        frm->impostaTesto(Index, valore);
        frm->txt_LostFocus(Index);
    }
    /// A key released in the field.
    template <class Finestra> static void tasto(Finestra *frm, int Index, int KeyCode, int Shift)
    {
        qint16 i = qint16(Index), k = qint16(KeyCode), s = qint16(Shift);
        frm->txt_KeyUp(i, k, s);
    }
    /// The look-ups opened: table, account kind and filter.
    QStringList ricerche() const
    {
        QStringList r;
        for (const auto &c : libreria.chiamate) {
            if (c.operazione == QStringLiteral("ApriRicerca"))
                r << c.tabella + u' ' + c.tipoConto.value_or(Variant()).toText() + u' ' + c.filtro;
        }
        return r;
    }
    /// A sales VAT register of that year and prefix with its last dates.
    void registro(int anno, const QString &pref, const QDate &ultDoc, const QDate &ultNc = {})
    {
        tdb.inserisci("LibriIva",
                      {{"Anno", anno},
                       {"TipoReg", QStringLiteral("V")},
                       {"Pref", pref},
                       {"DataUltDoc", ultDoc},
                       {"DataUltDocNC", ultNc.isValid() ? QVariant(ultNc) : QVariant()}});
    }
    /// The items of a drop-down list.
    static QStringList voci(QComboBox *c)
    {
        QStringList v;
        for (int i = 0; i < c->count(); ++i)
            v << c->itemText(i);
        return v;
    }

    TeldoxAiutoFinto libreria;
    sc_test::TestDb tdb;
    GestDatabase db;
    QTemporaryDir cartella;
};
