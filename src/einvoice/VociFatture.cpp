#include "einvoice/VociFatture.h"

#include "common/anni.h"
#include "runtime/VbFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// The value as a whole number when its text is that number's (an integer type, not Null).
bool intero(const Variant &v, qint32 &numero)
{
    switch (v.tipo()) {
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
    case Variant::Tipo::Byte:
        numero = v.toLong();
        return true;
    default:
        return false;
    }
}

/// No number and no date: an invoice that only a pre-print (or a refusal before numbering)
/// meets, whose title would otherwise read "n. doc. 0 del 01/01/100".
bool nonNumerata(const Variant &numDoc, vb::Date data)
{
    qint32 numero = 0;
    return vb::IsDataVuota(data)
           && (numDoc.isNull() || numDoc.isEmpty() || (intero(numDoc, numero) && numero <= 0));
}

QString componi(const QString &anno, const QString &numRif, const QString &numDoc,
                const QString &prefisso, vb::Date data, bool numerata)
{
    const QString inizio = u"Fattura anno "_s + anno + u" n. rif. "_s + numRif;
    if (!numerata)
        return inizio + u" (non ancora numerata)"_s;
    // The prefix part as the printed number and the file names write it, after the number's
    // own text (an empty number gives the prefix part alone).
    return inizio + u" n. doc. "_s + numDoc
           + ComponiNumeroDocumento(prefisso, Variant(QString()), true) + u" del "_s
           + vb::Format(data, u"dd/mm/yyyy"_s);
}

} // namespace

QString VociFatture::titolo(const Variant &anno, const Variant &numRif, const Variant &numDoc,
                            const QString &prefisso, vb::Date data)
{
    return componi(anno.toText(), numRif.toText(), numDoc.toText(), prefisso, data,
                   !nonNumerata(numDoc, data));
}

void VociFatture::aggiungi(const Variant &anno, const Variant &numRif, const Variant &numDoc,
                           const QString &prefisso, vb::Date data, const QString &testo)
{
    Voce voce;
    voce.data = data.serial();
    if (!intero(anno, voce.anno) || !intero(numRif, voce.numRif) || !intero(numDoc, voce.numDoc))
        voce.titolo = indice(titolo(anno, numRif, numDoc, prefisso, data));
    else
        voce.prefisso = indice(prefisso);
    voce.testo = indice(testo);
    m_voci.push_back(voce);
}

void VociFatture::clear()
{
    // Swapped with empty ones, so that their blocks are given back.
    std::vector<Voce>().swap(m_voci);
    QList<QString>().swap(m_testi);
    QHash<QString, quint32>().swap(m_indici);
}

quint32 VociFatture::indice(const QString &testo)
{
    const auto trovato = m_indici.constFind(testo);
    if (trovato != m_indici.cend())
        return *trovato;
    const auto nuovo = quint32(m_testi.size());
    m_testi.append(testo);
    m_indici.insert(testo, nuovo);
    return nuovo;
}

QString VociFatture::titolo(const Voce &voce) const
{
    if (voce.titolo != SenzaTitolo)
        return m_testi.at(voce.titolo);
    const vb::Date data(voce.data);
    return componi(QString::number(voce.anno), QString::number(voce.numRif),
                   QString::number(voce.numDoc), m_testi.at(voce.prefisso), data,
                   !(voce.numDoc <= 0 && vb::IsDataVuota(data)));
}

QStringList VociFatture::togliComuni(qsizetype piFatture)
{
    if (piFatture < 2 || qsizetype(m_voci.size()) != piFatture)
        return {};
    const auto righe = [](const QString &testo) {
        return testo.split(u"\r\n"_s, Qt::SkipEmptyParts);
    };
    // Most invoices share their text: each distinct text is looked at once.
    QSet<quint32> testi;
    for (const Voce &voce : m_voci)
        testi.insert(voce.testo);
    QStringList comuni = righe(m_testi.at(m_voci.front().testo));
    comuni.removeDuplicates();
    for (quint32 t : testi) {
        const QStringList proprie = righe(m_testi.at(t));
        comuni.removeIf([&](const QString &r) { return !proprie.contains(r); });
    }
    if (comuni.isEmpty())
        return {};

    QHash<quint32, quint32> nuovi;
    for (quint32 t : testi) {
        QStringList resto = righe(m_testi.at(t));
        resto.removeIf([&](const QString &r) { return comuni.contains(r); });
        nuovi.insert(t, resto.isEmpty() ? SenzaTesto : indice(u"\r\n"_s + resto.join(u"\r\n"_s)));
    }
    std::vector<Voce> restanti;
    for (Voce voce : m_voci) {
        voce.testo = nuovi.value(voce.testo);
        if (voce.testo != SenzaTesto)
            restanti.push_back(voce);
    }
    m_voci.swap(restanti);
    return comuni;
}

QString VociFatture::messaggio(const QString &psIntestazione) const
{
    // Two passes: the size first, so that the text is allocated once.
    qsizetype dimensione = psIntestazione.size();
    for (const Voce &voce : m_voci)
        dimensione += 2 + titolo(voce).size() + m_testi.at(voce.testo).size();
    QString testo;
    testo.reserve(dimensione);
    testo += psIntestazione;
    for (const Voce &voce : m_voci) {
        testo += u"\r\n"_s;
        testo += titolo(voce);
        testo += m_testi.at(voce.testo);
    }
    return testo;
}
