#include "ControlliFiscali.h"

#include <array>

namespace {

bool soloCifre(QStringView testo)
{
    for (const QChar c : testo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

/// The value of a character of a fiscal code: digits 0 to 9, letters 0 (A) to 25 (Z); -1 for
/// any other character.
int valore(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    return -1;
}

bool lettera(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return u >= u'A' && u <= u'Z';
}

/// A digit of the date or of the place code, or the letter that replaces it in a code given
/// again to a namesake (L for 0, M for 1, ... V for 9).
bool cifraOSostituta(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return (u >= u'0' && u <= u'9') || QStringView(u"LMNPQRSTUV").contains(QChar(u));
}

} // namespace

namespace ControlliFiscali {

QChar cifraControlloPartitaIva(QStringView primeDieci)
{
    if (primeDieci.size() != 10 || !soloCifre(primeDieci))
        return {};
    int somma = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        int cifra = primeDieci.at(i).unicode() - u'0';
        // Digits in even positions (counting from one) are doubled, less 9 above 9.
        if (i % 2 == 1) {
            cifra *= 2;
            if (cifra > 9)
                cifra -= 9;
        }
        somma += cifra;
    }
    return QChar(u'0' + (10 - somma % 10) % 10);
}

bool partitaIvaValida(QStringView partitaIva)
{
    return partitaIva.size() == 11 && soloCifre(partitaIva)
           && cifraControlloPartitaIva(partitaIva.first(10)) == partitaIva.at(10);
}

QChar carattereControlloCodiceFiscale(QStringView primiQuindici)
{
    // Values of the characters in odd positions (counting from one): digit n and the n-th letter
    // share a value; K to Z have their own.
    static constexpr std::array<int, 26> dispari = {1,  0,  5,  7,  9,  13, 15, 17, 19,
                                                    21, 2,  4,  18, 20, 11, 3,  6,  8,
                                                    12, 14, 16, 10, 22, 25, 24, 23};
    if (primiQuindici.size() != 15)
        return {};
    int somma = 0;
    for (qsizetype i = 0; i < 15; ++i) {
        const int v = valore(primiQuindici.at(i));
        if (v < 0)
            return {};
        somma += i % 2 == 0 ? dispari[static_cast<std::size_t>(v)] : v;
    }
    return QChar(u'A' + somma % 26);
}

bool codiceFiscaleValido(QStringView codice)
{
    if (codice.size() == 11)
        return partitaIvaValida(codice);
    if (codice.size() != 16)
        return false;
    // Surname and name (6 letters), year (2), month letter, day (2), place (letter and 3), check.
    for (const qsizetype i : {0, 1, 2, 3, 4, 5, 8, 11, 15})
        if (!lettera(codice.at(i)))
            return false;
    for (const qsizetype i : {6, 7, 9, 10, 12, 13, 14})
        if (!cifraOSostituta(codice.at(i)))
            return false;
    if (!QStringView(u"ABCDEHLMPRST").contains(codice.at(8).toUpper()))
        return false;
    return carattereControlloCodiceFiscale(codice.first(15)) == codice.at(15).toUpper();
}

} // namespace ControlliFiscali
