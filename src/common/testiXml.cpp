#include "common/testiXml.h"

#include "common/valoriIni.h"
#include "core/logging.h"
#include "runtime/VbText.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

QString CodificaXml(const QString &psTesto, bool pbSoloAscii)
{
    return CodificaXml(psTesto, pbSoloAscii ? char32_t(126) : char32_t(QChar::LastValidCodePoint));
}

QString CodificaXml(const QString &psTesto, char32_t pcMassimo)
{
    // The two references the field writer puts in place of the line breaks.
    static const QString RifCR = u"&#xD;"_s;
    static const QString RifLF = u"&#xA;"_s;

    // Most texts are printable ASCII without a character that markup reserves: they stay as
    // they are, without a copy.
    const auto semplice = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 32 && u <= 126 && u != u'&' && u != u'<' && u != u'>' && u != u'"'
               && u != u'\'';
    };
    if (std::all_of(psTesto.cbegin(), psTesto.cend(), semplice))
        return psTesto;

    QString r;
    r.reserve(psTesto.size() + psTesto.size() / 8 + 8);
    const QStringView testo(psTesto);
    for (qsizetype i = 0; i < testo.size();) {
        const QChar c = testo[i];
        switch (c.unicode()) {
        case u'&':
            if (testo.mid(i).startsWith(RifCR) || testo.mid(i).startsWith(RifLF)) {
                r += testo.mid(i, RifCR.size());
                i += RifCR.size();
            } else {
                r += u"&amp;";
                ++i;
            }
            continue;
        case u'<':
            r += u"&lt;";
            ++i;
            continue;
        case u'>':
            r += u"&gt;";
            ++i;
            continue;
        case u'"':
            r += u"&quot;";
            ++i;
            continue;
        case u'\'':
            r += u"&apos;";
            ++i;
            continue;
        default:
            break;
        }

        char32_t codice = c.unicode();
        qsizetype lunghezza = 1;
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) {
            codice = QChar::surrogateToUcs4(c, testo[i + 1]);
            lunghezza = 2;
        }
        if (codice < 32) {
            r += u'_';
        } else if (codice > 126) {
            // A character XML does not allow (a lone surrogate, U+FFFE, U+FFFF) could only give
            // a reference that no XML reader accepts.
            if (codice > pcMassimo || !CarattereXml(codice))
                r += u'_';
            else
                r += u"&#" + QString::number(quint32(codice)) + u';';
        } else {
            r += c;
        }
        i += lunghezza;
    }
    return r;
}

QString EspandiIndSped(const QString &psTesto, const GestRecordset &rs, const QString &psChiave)
{
    static const QString Marca = u"§IND§"_s;
    if (vb::UCase(vb::Left(psTesto, 5)) != Marca)
        return psTesto;

    const UtilGenerali &util = UtilGenerali::istanza();
    if (util.Vuoto(rs.Valore(psChiave, u"IndSped.RagSoc"_s), TipoValore::Testo))
        return QString();

    static const std::pair<const char16_t *, const char16_t *> Segnaposti[] = {
        {u"§RS§", u"IndSped.RagSoc"},     {u"§RS2§", u"IndSped.RagSoc2"},
        {u"§IND§", u"IndSped.Indirizzo"}, {u"§CAP§", u"IndSped.CAP"},
        {u"§LOC§", u"IndSped.Localita"},  {u"§PR§", u"IndSped.PR"},
        {u"§ST§", u"IndSped.Stato"},      {u"§NO§", u"IndSped.NoteSped"},
    };
    QString testo = vb::Mid(psTesto, 6);
    for (const auto &[marca, campo] : Segnaposti) {
        const Variant valore = rs.Valore(psChiave, QString::fromUtf16(campo));
        testo = util.SostituisciTesti(
            {Variant(1), Variant(testo), Variant(QString::fromUtf16(marca)), valore, Variant(1)});
    }
    return testo;
}

QString DecodificaCaratteri(const QString &psTesto)
{
    QString testo = psTesto;
    qsizetype pos = testo.indexOf(u'\\');
    while (pos >= 0) {
        const QStringView cifre = QStringView(testo).mid(pos + 1, 3);
        qsizetype prossimo = pos + 1;
        const bool numero = !cifre.isEmpty()
                            && std::all_of(cifre.begin(), cifre.end(),
                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (numero) {
            const int codice = cifre.toInt();
            // A number that names no character of the code page stays as written.
            if (codice <= 255)
                testo.replace(pos, 1 + cifre.size(), vb::Chr(codice));
        }
        pos = testo.indexOf(u'\\', prossimo);
    }
    return testo;
}

QString SostVariabiliIni(const QString &psTesto, const QString &psSeparatore,
                         const QString &psSezione, QString &psPrimoSegnaposto,
                         QString &psPrimoValore)
{
    // Far more replacements than any real setting needs; only a loop of keys reaches it.
    constexpr int MassimoSostituzioni = 1000;

    psPrimoSegnaposto.clear();
    psPrimoValore.clear();
    if (psSeparatore.isEmpty())
        return psTesto;

    QString testo = psTesto;
    QHash<QString, QString> letti; // the INI files do not change while the text is expanded
    bool primo = true;
    for (int sostituzioni = 0;; ++sostituzioni) {
        const qsizetype inizio = testo.indexOf(psSeparatore);
        if (inizio < 0)
            break;
        const qsizetype inizioNome = inizio + psSeparatore.size();
        const qsizetype fine = testo.indexOf(psSeparatore, inizioNome);
        if (fine < 0)
            break;

        const QString nome = testo.mid(inizioNome, fine - inizioNome);
        const QString segnaposto = psSeparatore + nome + psSeparatore;
        auto trovato = letti.constFind(nome);
        if (trovato == letti.cend()) {
            QString valore;
            LeggiValoreIni(psSezione, nome, QString(), valore);
            trovato = letti.insert(nome, valore);
        }
        const QString &valore = *trovato;
        if (primo) {
            psPrimoSegnaposto = segnaposto;
            psPrimoValore = valore;
            primo = false;
        }
        if (valore.contains(segnaposto) || sostituzioni >= MassimoSostituzioni) {
            qCWarning(lcCore) << "SostVariabiliIni: the key" << nome << "of section" << psSezione
                              << "leads back to itself; its placeholder is left in the text";
            break;
        }
        // Only the placeholder found is replaced: the next turn finds the next one, so a loop of
        // keys makes the text grow by one value a turn, never twice its length.
        testo.replace(inizio, segnaposto.size(), valore);
    }
    return testo;
}

void DividiCodice(const QString &psCodice, QString &psPrima, QString &psSeconda, bool pbIntero,
                  bool pbSpazio)
{
    const auto dividi = [&](const QString &testo, qsizetype pos) {
        psPrima = vb::Trim(testo.left(pos));
        psSeconda = vb::Trim(testo.mid(pos + 1));
    };

    if (pbIntero) {
        psPrima = psCodice;
        psSeconda.clear();
        return;
    }
    if (const qsizetype sotto = psCodice.indexOf(u'_'); sotto >= 0) {
        const QString dopo = psCodice.mid(sotto + 1);
        const QString lavoro = dopo.contains(u'_') ? vb::Trim(dopo) : psCodice;
        dividi(lavoro, lavoro.indexOf(u'_'));
        return;
    }
    if (const qsizetype trattino = psCodice.indexOf(u'-'); trattino >= 0) {
        dividi(psCodice, trattino);
        return;
    }
    if (const qsizetype spazio = psCodice.indexOf(u' '); pbSpazio && spazio >= 0) {
        dividi(psCodice, spazio);
        return;
    }
    psPrima = psCodice;
    psSeconda.clear();
}
