/*
 * Gives the print-window tests a shared fixture. FrmQuibelProva reads FrmQuibel's private members.
 * Its overloads that return references let a test write those members, and its motore member swaps
 * in a test engine. FrmQuibelTest builds on ScaFatFinestraTest: it sets the program key, opens a
 * print environment over the test database and seeds two page-printer models. caricaQuibel sets
 * the variant, section key and launch values before it calls Carica.
 */
#pragma once

#include "invoice_print/Zorna.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/AmbienteStampa.h"
#include "windows/FrmQuibel.h"
#include "windows/frmScaFatFixture.h"

#include <QCheckBox>
#include <QComboBox>

#include <memory>
#include <optional>

/// The print window's private state as the tests read it.
struct FrmQuibelProva
{
    // The const overloads return copies for assertions. The non-const overloads further down
    // return references, so a test can change the window's state before a command runs.
    static qint16 miNumTesto(const FrmQuibel &f) { return f.miNumTesto; }
    static QString msEmailOggetto(const FrmQuibel &f) { return f.msEmailOggetto; }
    static QString msEmailTesto(const FrmQuibel &f) { return f.msEmailTesto; }
    static qint16 miEmailPredef(const FrmQuibel &f) { return f.miEmailPredef; }
    static qint16 miEmailPec(const FrmQuibel &f) { return f.miEmailPec; }
    static qint16 miPdfUno(const FrmQuibel &f) { return f.miPdfUno; }
    static bool mbSelDaFile(const FrmQuibel &f) { return f.mbSelDaFile; }
    static bool mbDocUnico(const FrmQuibel &f) { return f.mbDocUnico; }
    static QString msPreDocUnico(const FrmQuibel &f) { return f.msPreDocUnico; }
    static QStringList msOrdDett(const FrmQuibel &f) { return f.msOrdDett; }
    // QHash::value gives an empty string when no standard time is stored under that field index.
    static QString msOraStandard(const FrmQuibel &f, int i) { return f.msOraStandard.value(i); }
    static bool &mbStampaAvviata(FrmQuibel &f) { return f.mbStampaAvviata; }
    static bool &mbDocUnico(FrmQuibel &f) { return f.mbDocUnico; }
    static QString &msPreDocUnico(FrmQuibel &f) { return f.msPreDocUnico; }
    static bool CaricaCambi(FrmQuibel &f) { return f.CaricaCambi(); }
    static QString msModelloTipoDoc(const FrmQuibel &f) { return f.msModelloTipoDoc; }
    static QString &msMonetaDoc(FrmQuibel &f) { return f.msMonetaDoc; }
    static bool &mbSelDaFile(FrmQuibel &f) { return f.mbSelDaFile; }
    static QHash<int, QString> &msOraStandard(FrmQuibel &f) { return f.msOraStandard; }
    /// Puts an engine of the test's in the window's place.
    static void motore(FrmQuibel &f, std::unique_ptr<Zorna> motore)
    {
        // The unique_ptr is moved into the window's member, so the caller no longer owns the
        // engine. Any raw pointer it kept must not outlive the window.
        f.m_moZorna = std::move(motore);
    }
};

/// The selection windows' program (company database, decode library, working date 31/05/2024,
/// INI file) with the program key "StampaFatture", a menu database holding the page-printer
/// models FATTURA and FATTUSA of the section "StampaFattureFrmQuibelDir", and a printing system
/// whose default queue is "Laser".
class FrmQuibelTest : public ScaFatFinestraTest
{
protected:
    static inline const QString Sezione = QStringLiteral("StampaFattureFrmQuibelDir");

    void SetUp() override
    {
        ScaFatFinestraTest::SetUp();
        Programma().ChiaveProgramma = QStringLiteral("StampaFatture");
        // The environment is built after the base SetUp so that db already exists.
        ambiente.emplace(&db);
        // Each pair becomes a StaLasTes row under the window's section. This is where the models
        // FATTURA and FATTUSA used by the tests are found.
        for (const auto &[modello, descrizione] :
             {std::pair{"FATTURA", "Fattura su foglio A4"}, std::pair{"FATTUSA", "Fattura estera"}})
            ambiente->menuDb.inserisci("StaLasTes",
                                       {{"Programma", Sezione},
                                        {"Modello", QString::fromLatin1(modello)},
                                        {"Descrizione", QString::fromLatin1(descrizione)}});
    }

    void TearDown() override
    {
        ScaFatFinestraTest::TearDown();
        // Resetting the optional destroys this test's environment, so the next SetUp can emplace a
        // fresh one.
        ambiente.reset();
    }

    /// A new print window of that variant, loaded under the key "FrmQuibelDir".
    FrmQuibel *caricaQuibel(const QString &fattAcc = QStringLiteral("N"),
                            const QString &keyLancia = QString(),
                            const QString &paramLancia = QString())
    {
        // The window is created with new and returned without being deleted here. Tests close or
        // unload it themselves.
        auto *frm = new FrmQuibel(QStringLiteral("FrmQuibelDir"));
        frm->osFattAcc = fattAcc;
        frm->setOsKeySec(QStringLiteral("FrmQuibelDir"));
        frm->osKeyLancia = keyLancia;
        frm->osParamLancia = paramLancia;
        // Carica comes after all the assignments above, so the load sees the variant, section key
        // and launch values.
        frm->Carica();
        return frm;
    }

    static QCheckBox *casella(FrmQuibel *frm, const QString &nome)
    {
        // qobject_cast yields null when the control is missing or is not a QCheckBox.
        return qobject_cast<QCheckBox *>(frm->controllo(nome));
    }
    static QComboBox *ordineDettaglio(FrmQuibel *frm)
    {
        return qobject_cast<QComboBox *>(frm->controllo(QStringLiteral("cobOrdStaDett")));
    }

    std::optional<sc_test::AmbienteStampa> ambiente;
};
