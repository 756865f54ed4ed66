#include "ui_common/RegistroForm.h"

#include "runtime/VbError.h"

#include <QWidget>

void RegistroForm::aggiungi(QWidget *finestra)
{
    if (finestra == nullptr || contiene(finestra))
        return;
    m_finestre.append(finestra);
    // A window deleted while loaded leaves the list with it; a widget announces its destruction
    // before its weak references clear, so it is taken out by address.
    const QObject *oggetto = finestra;
    m_connessioni.insert(oggetto, QObject::connect(finestra, &QObject::destroyed, [this, oggetto] {
                             m_connessioni.remove(oggetto);
                             m_finestre.removeIf([oggetto](const QPointer<QWidget> &f) {
                                 return f.isNull()
                                        || static_cast<const QObject *>(f.data()) == oggetto;
                             });
                         }));
}

void RegistroForm::togli(const QWidget *finestra)
{
    m_finestre.removeIf([finestra](const QPointer<QWidget> &f) { return f == finestra; });
    QObject::disconnect(m_connessioni.take(finestra));
    pulisci();
}

int RegistroForm::Count() const
{
    pulisci();
    return int(m_finestre.size());
}

QWidget *RegistroForm::Item(int indice) const
{
    pulisci();
    if (indice < 0 || indice >= m_finestre.size())
        vb::raise(vb::ErrIndiceFuoriIntervallo, QStringLiteral("Forms"));
    return m_finestre.at(indice);
}

QList<QWidget *> RegistroForm::finestre() const
{
    pulisci();
    QList<QWidget *> elenco;
    elenco.reserve(m_finestre.size());
    for (const QPointer<QWidget> &f : m_finestre)
        elenco.append(f.data());
    return elenco;
}

bool RegistroForm::contiene(const QWidget *finestra) const
{
    return indice(finestra) >= 0;
}

int RegistroForm::indice(const QWidget *finestra) const
{
    pulisci();
    if (finestra == nullptr)
        return -1;
    for (int i = 0; i < m_finestre.size(); ++i) {
        if (m_finestre.at(i) == finestra)
            return i;
    }
    return -1;
}

QWidget *RegistroForm::perNome(const QString &nome) const
{
    pulisci();
    for (const QPointer<QWidget> &f : m_finestre) {
        if (f->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return f;
    }
    return nullptr;
}

void RegistroForm::pulisci() const
{
    m_finestre.removeIf([](const QPointer<QWidget> &f) { return f.isNull(); });
}

RegistroForm &Forms()
{
    static RegistroForm registro;
    return registro;
}
