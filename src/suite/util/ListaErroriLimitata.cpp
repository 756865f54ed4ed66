#include "suite/util/ListaErroriLimitata.h"

#include "runtime/Variant.h"
#include "suite/util/UtilGenerali.h"

#include <type_traits>

using namespace Qt::Literals::StringLiterals;

ListaErroriLimitata::ListaErroriLimitata(QString &testo, qint16 &numero, qint32 limite)
    : m_testo(testo)
    , m_numero(&numero)
    , m_limite(limite)
{}

ListaErroriLimitata::ListaErroriLimitata(QString &testo, qint32 &numero, qint32 limite)
    : m_testo(testo)
    , m_numero(&numero)
    , m_limite(limite)
{}

qint32 ListaErroriLimitata::numero() const
{
    return std::visit([](const auto *n) { return qint32(*n); }, m_numero);
}

void ListaErroriLimitata::accoda(const QString &riga)
{
    const qint32 contati = numero();
    if (contati < m_limite)
        m_testo += riga + u"\r\n"_s;
    else if (contati == m_limite)
        m_testo += SegnoAltriErrori;
    // The count keeps its owner's type: a 16-bit one wraps past 32767.
    std::visit([](auto *n) { *n = std::remove_pointer_t<decltype(n)>(*n + 1); }, m_numero);
}

void ListaErroriLimitata::accodaErrore(qint32 numeroErrore, const QString &testo,
                                       const QString &dove)
{
    // The line is composed only when it is going to be written.
    if (numero() >= m_limite) {
        accoda(QString());
        return;
    }
    accoda(rigaErrore(numeroErrore, testo, dove));
}

QString ListaErroriLimitata::rigaErrore(qint32 numeroErrore, const QString &testo,
                                        const QString &dove)
{
    return u"Errore n°"_s + UtilGenerali::istanza().NumeroInTesto(Variant(numeroErrore)) + u" : "_s
           + testo + u" in "_s + dove;
}
