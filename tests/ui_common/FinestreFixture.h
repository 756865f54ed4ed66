#pragma once

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/decode/FormAiuto.h"
#include "support/ConFinestre.h"
#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"
#include "support/attesa.h"
#include "ui_common/FormContratto.h"
#include "ui_common/RegistroForm.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/UtilFinestre.h"
#include "ui_common/frmPrincipale.h"
#include "windows/FrmQuibel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using sc_test::attendi;

/// A window that notes its unload in a shared list; its close handler can be scripted (refuse,
/// fail).
class FinestraProva : public FormContratto
{
public:
    FinestraProva(const QString &nome, QStringList *scaricate = nullptr,
                  const QString &caption = QString())
        : FormContratto(nome)
        , m_scaricate(scaricate)
    {
        setWindowTitle(caption.isEmpty() ? nome : caption);
    }

    std::function<void(qint16 &Cancel)> allaChiusura;
    int attivazioni = 0;

    void AttivatoDaAltri() override { ++attivazioni; }

    /// Loads and shows the window.
    FinestraProva *apri()
    {
        Carica();
        show();
        return this;
    }

protected:
    void Form_Load() override { impostaLoadOk(1); }
    void Form_Unload(qint16 &Cancel) override
    {
        if (m_scaricate != nullptr)
            m_scaricate->append(objectName());
        if (allaChiusura)
            allaChiusura(Cancel);
    }

private:
    QStringList *m_scaricate;
};

/// A print window whose load only succeeds: for the tests of opening windows and of the menu
/// link, which need a window of that name but none of its settings.
class QuibelVuota final : public FrmQuibel
{
public:
    explicit QuibelVuota(const QString &nome)
        : FrmQuibel(nome)
    {}

protected:
    void Form_Load() override { impostaLoadOk(1); }
};

/// A help window of the decode library: caption "Aiuto", closed through ChiudiAiuto.
class AiutoProva final : public FormContratto, public FormAiuto
{
public:
    explicit AiutoProva(QStringList *chiuse)
        : FormContratto(QStringLiteral("frmAiuto"))
        , m_chiuse(chiuse)
    {
        setWindowTitle(QStringLiteral("Aiuto"));
    }

    bool rifiuta = false;

    /// Loads and shows the window.
    AiutoProva *apri()
    {
        Carica();
        show();
        return this;
    }

    bool Visible() const override { return isVisible(); }
    void SetFocus() override { DaiFocusFinestra(this); }
    void HideFrm() override { hide(); }
    QObject *ofrmAttiva() const override { return nullptr; }
    void ButtonComando(const QString &comando) override { Q_UNUSED(comando); }
    void ChiudiAiuto() override
    {
        m_chiuse->append(QStringLiteral("ChiudiAiuto"));
        if (!rifiuta)
            ScaricaEDistruggi();
    }

private:
    QStringList *m_chiuse;
};

/// A program with its hidden main window loaded, a scripted menu and message service; the
/// process end is counted instead of quitting.
class FinestreTest : public sc_test::ConFinestre
{
protected:
    void SetUp() override
    {
        Programma().FineProcesso = [this] { ++processiTerminati; };
        menu.datiLancio.osParam = QStringLiteral("/FFrmQuibelDir");
        // The e-invoice window opens only with the hub credentials.
        menu.impostaValore(QStringLiteral("FEHubLogin"), QStringLiteral("utente.hub"));
        menu.impostaValore(QStringLiteral("FEHubPwd"), QStringLiteral("parola"));
        FormPrincipale();
    }

    void TearDown() override { chiudiTutte(); }

    /// Takes every loaded window out without asking it and destroys it.
    static void chiudiTutte()
    {
        const QList<QWidget *> finestre = Forms().finestre();
        for (QWidget *finestra : finestre) {
            if (auto *contratto = qobject_cast<FormContratto *>(finestra)) {
                contratto->ScaricaForzata();
                contratto->Distruggi();
            } else {
                Forms().togli(finestra);
                finestra->deleteLater();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// The calls to the menu among those named (operation names), in order.
    QStringList chiamateMenu(const QStringList &operazioni) const
    {
        QStringList scelte;
        for (const QString &chiamata : menu.chiamate) {
            if (operazioni.contains(chiamata.section(QLatin1Char('('), 0, 0)))
                scelte << chiamata;
        }
        return scelte;
    }

    int processiTerminati = 0;
};
