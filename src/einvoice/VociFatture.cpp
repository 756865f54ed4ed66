#include "einvoice/VociFatture.h"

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

QString componi(const QString &anno, const QString &numRif, const QString &numDoc, vb::Date data)
{
    return u"Fattura anno "_s + anno + u" n. rif. "_s + numRif + u" n. doc. "_s + numDoc
           + u" del "_s + vb::Format(data, u"dd/mm/yyyy"_s);
}

} // namespace

QString VociFatture::titolo(const Variant &anno, const Variant &numRif, const Variant &numDoc,
                            vb::Date data)
{
    return componi(anno.toText(), numRif.toText(), numDoc.toText(), data);
}

void VociFatture::aggiungi(const Variant &anno, const Variant &numRif, const Variant &numDoc,
                           vb::Date data, const QString &testo)
{
    Voce voce;
    voce.data = data.serial();
    if (!intero(anno, voce.anno) || !intero(numRif, voce.numRif) || !intero(numDoc, voce.numDoc))
        voce.titolo = indice(titolo(anno, numRif, numDoc, data));
    voce.testo = indice(testo);
    m_voci.push_back(voce);
}

void VociFatture::clear()
{
    m_voci = {};
    m_testi = {};
    m_indici = {};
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
    return componi(QString::number(voce.anno), QString::number(voce.numRif),
                   QString::number(voce.numDoc), vb::Date(voce.data));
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
