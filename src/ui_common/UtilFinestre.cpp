#include "ui_common/UtilFinestre.h"

#include "runtime/VbError.h"
#include "ui_common/FormContratto.h"
#include "ui_common/RegistroForm.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// Ends a modal wait when the watched window is hidden (not when it is minimised).
class FineAttesaModale final : public QObject
{
public:
    explicit FineAttesaModale(QEventLoop &ciclo)
        : m_ciclo(ciclo)
    {}

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Hide && !static_cast<QWidget *>(oggetto)->isVisible())
            m_ciclo.quit();
        return false;
    }

private:
    QEventLoop &m_ciclo;
};

/// The window shown modally that blocks finestra, nullptr when none.
QWidget *modaleCheBlocca(const QWidget *finestra)
{
    QWidget *modale = QApplication::activeModalWidget();
    if (modale == nullptr || modale == finestra->window())
        return nullptr;
    return modale;
}

bool finestraDiServizio(const QWidget *finestra)
{
    static const QStringList nomi = {u"frmPrincipale"_s, u"frmConn"_s, u"frmMsgCom"_s};
    return finestra->windowTitle().compare(u"Aiuto"_s, Qt::CaseInsensitive) == 0
           || nomi.contains(finestra->objectName(), Qt::CaseInsensitive);
}

} // namespace

void ImpostaStatoFinestra(QWidget *finestra, int piModo)
{
    const Qt::WindowStates altri =
        finestra->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (piModo) {
    case 0:
        finestra->setWindowState(altri);
        break;
    case 1:
        finestra->setWindowState(altri | Qt::WindowMinimized);
        break;
    case 2:
        finestra->setWindowState(altri | Qt::WindowMaximized);
        break;
    default: // as designed
        break;
    }
}

void MostraNonModale(QWidget *finestra)
{
    if (finestra == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"Show"_s);
    if (modaleCheBlocca(finestra) != nullptr) {
        vb::raise(ErrFormModaleAperta, finestra->objectName(),
                  u"Impossibile mostrare un form non modale quando è visualizzato un form "
                  u"modale"_s);
    }
    finestra->show();
}

void DaiFocusFinestra(QWidget *finestra)
{
    if (finestra == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"SetFocus"_s);
    if (!finestra->isVisible() || !finestra->isEnabled() || modaleCheBlocca(finestra) != nullptr)
        vb::raise(vb::ErrChiamataNonValida, finestra->objectName());
    finestra->raise();
    finestra->activateWindow();
}

void MostraModale(QWidget *finestra)
{
    if (finestra == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"Show"_s);
    // The modality of a window takes effect when it is shown.
    if (finestra->isVisible())
        finestra->hide();
    const Qt::WindowModality prima = finestra->windowModality();
    finestra->setWindowModality(Qt::ApplicationModal);

    QPointer<QWidget> mostrata(finestra);
    QEventLoop ciclo;
    FineAttesaModale filtro(ciclo);
    finestra->installEventFilter(&filtro);
    QObject::connect(finestra, &QObject::destroyed, &ciclo, &QEventLoop::quit);
    finestra->show();
    if (mostrata && mostrata->isVisible())
        ciclo.exec(QEventLoop::DialogExec);
    if (mostrata) {
        mostrata->removeEventFilter(&filtro);
        if (!mostrata->isVisible())
            mostrata->setWindowModality(prima);
    }
}

bool ScaricaFinestra(QWidget *finestra)
{
    if (auto *contratto = qobject_cast<FormContratto *>(finestra))
        return contratto->ScaricaEDistruggi();
    if (!finestra->close())
        return false;
    Forms().togli(finestra);
    finestra->deleteLater();
    return true;
}

qint32 MostraForm(QWidget *&frm, int piModo, int piOpzione, bool pbFlag)
{
    try {
        if (frm == nullptr)
            vb::raise(vb::ErrOggettoNonImpostato, u"MostraForm"_s);
        if (auto *contratto = qobject_cast<FormContratto *>(frm))
            contratto->Carica();
        ImpostaStatoFinestra(frm, piModo);
        if (piOpzione == 1) {
            MostraModale(frm);
        } else {
            MostraNonModale(frm);
            if (pbFlag) {
                frm->raise();
                frm->activateWindow();
            }
        }
        return 0;
    } catch (const VbError &e) {
        return -qint32(e.number() + 100);
    }
}

bool VerificaFormAperte(const RegistroForm &forme)
{
    const QList<QWidget *> finestre = forme.finestre();
    return std::any_of(finestre.begin(), finestre.end(),
                       [](const QWidget *f) { return !finestraDiServizio(f); });
}
