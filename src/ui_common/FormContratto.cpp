#include "ui_common/FormContratto.h"

#include "runtime/VbError.h"
#include "ui_common/RegistroForm.h"
#include "ui_common/azioniTest.h"
#include "ui_common/controlli.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

FormContratto::FormContratto(const QString &nome, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(nome);
}

FormContratto::~FormContratto()
{
    Forms().togli(this);
}

QWidget *FormContratto::txt(int Index) const
{
    return controlli::elemento(this, u"txt"_s, Index);
}

QWidget *FormContratto::txtAppo(int Index) const
{
    return controlli::elemento(this, u"txtAppo"_s, Index);
}

void FormContratto::txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift)
{
    Q_UNUSED(Index);
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    vb::raise(vb::ErrMembroNonSupportato, objectName());
}

void FormContratto::txtKeyUp(int Index, int KeyCode, int Shift)
{
    qint16 i = qint16(Index);
    qint16 k = qint16(KeyCode);
    qint16 s = qint16(Shift);
    txt_KeyUp(i, k, s);
}

void FormContratto::txtAppo_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift)
{
    Q_UNUSED(Index);
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    vb::raise(vb::ErrMembroNonSupportato, objectName());
}

void FormContratto::Carica()
{
    if (m_caricata)
        return;
    m_caricata = true;
    Forms().aggiungi(this);
    Form_Load();
    azioniTest::dopoCaricamento(this);
}

bool FormContratto::Scarica()
{
    if (!m_caricata)
        return true;
    qint16 cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0)
        return false;
    ScaricaForzata();
    return true;
}

void FormContratto::ScaricaForzata()
{
    m_caricata = false;
    Forms().togli(this);
    hide();
}

bool FormContratto::ScaricaEDistruggi()
{
    if (!Scarica())
        return false;
    Distruggi();
    return true;
}

void FormContratto::Distruggi()
{
    Q_ASSERT(!m_caricata);
    if (m_distrutta)
        return;
    m_distrutta = true;
    // Destroyed later: the window may be closed from inside one of its own handlers.
    deleteLater();
}

void FormContratto::closeEvent(QCloseEvent *event)
{
    bool scaricata = false;
    vb::guarded("Form_Unload", [&] { scaricata = ScaricaEDistruggi(); });
    if (scaricata)
        event->accept();
    else
        event->ignore();
}

FormContratto *FinestraViva(QObject *riferimento)
{
    auto *finestra = qobject_cast<FormContratto *>(riferimento);
    return finestra != nullptr && !finestra->Distrutta() ? finestra : nullptr;
}
