#pragma once

#include "runtime/Variant.h"
#include "runtime/VbDate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

/// The invoices that a closing message lists, each under its title ("Fattura anno 2026 n. rif. 4
/// n. doc. 4/AF del 31/03/2026") with its own text. A run keeps one entry per invoice, so each is
/// kept small: the title's values rather than its text, and a text met before shares its copy.
/// The message is built only when it is shown.
class VociFatture final
{
public:
    /// The title of an invoice: its year, reference and document number as their texts, the
    /// number followed by "/" and the prefix in capitals (none for a blank prefix or "."), the
    /// document date as dd/mm/yyyy. An invoice not numbered yet (number 0 or less, or Null, and
    /// the empty date) is titled "Fattura anno 2026 n. rif. 4 (non ancora numerata)".
    static QString titolo(const Variant &anno, const Variant &numRif, const Variant &numDoc,
                          const QString &prefisso, vb::Date data);

    /// Adds an invoice: its title's values (psPrefisso its document prefix) and its text.
    void aggiungi(const Variant &anno, const Variant &numRif, const Variant &numDoc,
                  const QString &psPrefisso, vb::Date data, const QString &testo);
    bool isEmpty() const { return m_voci.empty(); }
    qsizetype size() const { return qsizetype(m_voci.size()); }
    void clear();
    /// The entries (the lines of the texts) that every one of a run's piFatture invoices holds,
    /// when each of them is listed and they are two or more: they are taken out of every text,
    /// an invoice left with no text leaves the list, and they are returned in the order of the
    /// first invoice's text. Empty, and the list as it was, otherwise.
    QStringList togliComuni(qsizetype piFatture);
    /// psIntestazione, then for each invoice in the order added: CR LF, its title, its text.
    QString messaggio(const QString &psIntestazione) const;

private:
    /// An index into m_testi; a title whose values are not all whole numbers is kept as text.
    struct Voce
    {
        double data = 0;
        qint32 anno = 0, numRif = 0, numDoc = 0;
        quint32 prefisso = 0;
        quint32 testo = 0;
        quint32 titolo = SenzaTitolo;
    };
    static constexpr quint32 SenzaTitolo = 0xffffffffu;
    /// A text that togliComuni emptied: its invoices leave the list.
    static constexpr quint32 SenzaTesto = 0xffffffffu;

    quint32 indice(const QString &testo);
    QString titolo(const Voce &voce) const;

    std::vector<Voce> m_voci;
    QList<QString> m_testi;
    QHash<QString, quint32> m_indici;
};
