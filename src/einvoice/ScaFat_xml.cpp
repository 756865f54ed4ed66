#include "common/iva.h"
#include "common/testiXml.h"
#include "einvoice/EtichetteCampi_p.h"
#include "einvoice/ScaFat.h"
#include "runtime/DecimalDigits.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QBuffer>
#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The references that stand for the line breaks of a value.
const QString RifCRLF = u"&#xD;&#xA;"_s;
const QString RifCR = u"&#xD;"_s;
const QString RifLF = u"&#xA;"_s;

constexpr char32_t SoloAscii = 126; // Basic Latin types
constexpr char32_t Latino = 255;    // Basic Latin and Latin-1 Supplement types
constexpr char32_t Qualsiasi = QChar::LastValidCodePoint;

/// What the schema admits in an element: the highest character and the most characters
/// (0 for no bound of its own).
struct RegolaSchema
{
    char32_t massimoCarattere = Qualsiasi;
    qint16 massimaLunghezza = 0;
};

/// The FatturaPA 1.2 schema's character range and maximum of the elements the writers fill
/// with outside values. Elements of a pattern of digits and capitals (CAP, Provincia, ...) count
/// as Basic Latin: nothing above it can match them. Descrizione is the line's (1000).
const QHash<QString, RegolaSchema> &regoleSchema()
{
    static const QHash<QString, RegolaSchema> regole = [] {
        QHash<QString, RegolaSchema> r;
        const auto metti = [&r](char32_t massimo,
                                std::initializer_list<std::pair<const char16_t *, int>> elementi) {
            for (const auto &[nome, lunghezza] : elementi)
                r.insert(QString::fromUtf16(nome), RegolaSchema{massimo, qint16(lunghezza)});
        };
        metti(Latino, {{u"AlboProfessionale", 60},
                       {u"Beneficiario", 200},
                       {u"Causale", 200},
                       {u"CausaleTrasporto", 100},
                       {u"CodiceCommessaConvenzione", 100},
                       {u"Cognome", 60},
                       {u"CognomeQuietanzante", 60},
                       {u"Comune", 60},
                       {u"Denominazione", 80},
                       {u"Descrizione", 1000},
                       {u"DescrizioneAttachment", 100},
                       {u"Indirizzo", 60},
                       {u"IstitutoFinanziario", 80},
                       {u"MezzoTrasporto", 80},
                       {u"Nome", 60},
                       {u"NomeAttachment", 60},
                       {u"NomeQuietanzante", 60},
                       {u"RiferimentoNormativo", 100},
                       {u"RiferimentoTesto", 60}});
        metti(SoloAscii, {{u"AlgoritmoCompressione", 10},
                          {u"CodicePagamento", 60},
                          {u"CodiceCIG", 15},
                          {u"CodiceCUP", 15},
                          {u"CodiceTipo", 35},
                          {u"CodUfficioPostale", 20},
                          {u"Fax", 12},
                          {u"FormatoAttachment", 10},
                          {u"IdDocumento", 20},
                          {u"Numero", 20},
                          {u"NumeroCivico", 8},
                          {u"NumeroDDT", 20},
                          {u"NumeroFatturaPrincipale", 20},
                          {u"NumeroIscrizioneAlbo", 60},
                          {u"NumeroLicenzaGuida", 20},
                          {u"NumeroREA", 20},
                          {u"NumItem", 20},
                          {u"ProgressivoInvio", 10},
                          {u"RiferimentoAmministrazione", 20},
                          {u"Telefono", 12},
                          {u"TipoDato", 10},
                          {u"Titolo", 10},
                          {u"TitoloQuietanzante", 10},
                          {u"TotalePercorso", 15},
                          {u"UnitaMisura", 10},
                          {u"UnitaMisuraPeso", 10}});
        // Codes, dates and numbers of fixed patterns.
        metti(SoloAscii, {{u"ABI", 5},
                          {u"BIC", 11},
                          {u"CAB", 5},
                          {u"CAP", 5},
                          {u"CapitaleSociale", 15},
                          {u"CFQuietanzante", 16},
                          {u"CodiceDestinatario", 7},
                          {u"CodiceFiscale", 16},
                          {u"Data", 10},
                          {u"DataDDT", 10},
                          {u"DataFatturaPrincipale", 10},
                          {u"DataIscrizioneAlbo", 10},
                          {u"Divisa", 3},
                          {u"IBAN", 34},
                          {u"IdPaese", 2},
                          {u"Natura", 4},
                          {u"Nazione", 2},
                          {u"PECDestinatario", 256},
                          {u"Provincia", 2},
                          {u"ProvinciaAlbo", 2},
                          {u"RegimeFiscale", 4},
                          {u"RiferimentoData", 10},
                          {u"RiferimentoNumeroLinea", 4},
                          {u"SocioUnico", 2},
                          {u"StatoLiquidazione", 2},
                          {u"Ufficio", 2}});
        // Free text of any character, bounded in length only.
        metti(Qualsiasi,
              {{u"CodEORI", 17}, {u"CodiceValore", 35}, {u"Email", 256}, {u"IdCodice", 28}});
        return r;
    }();
    return regole;
}

/// The maximum that applies: the shorter of the caller's and the schema's, with the caller's
/// sign (a negative maximum keeps the end of the value).
qint16 massimoEffettivo(qint16 piMaxLung, qint16 schema)
{
    if (schema <= 0)
        return piMaxLung;
    if (piMaxLung == 0)
        return schema;
    return std::abs(piMaxLung) <= schema ? piMaxLung : qint16(piMaxLung > 0 ? schema : -schema);
}

/// Where a line-break reference of the text covers position pos (start excluded): its start,
/// else -1.
qsizetype inizioRiferimento(const QString &testo, qsizetype pos)
{
    for (qsizetype q = std::max<qsizetype>(0, pos - RifCR.size() + 1); q < pos; ++q) {
        const QStringView da = QStringView(testo).mid(q);
        if (da.startsWith(RifCR) || da.startsWith(RifLF))
            return q;
    }
    return -1;
}

/// The value cut to n characters (a negative n keeps the last ones), never inside a line-break
/// reference nor between the two halves of a character.
QString taglia(const QString &testo, qint16 n)
{
    if (n > 0) {
        qsizetype fine = n;
        if (const qsizetype rif = inizioRiferimento(testo, fine); rif >= 0)
            fine = rif;
        if (fine > 0 && testo[fine - 1].isHighSurrogate())
            --fine;
        return testo.left(fine);
    }
    qsizetype inizio = testo.size() + n;
    if (const qsizetype rif = inizioRiferimento(testo, inizio); rif >= 0)
        inizio = rif + RifCR.size();
    if (inizio < testo.size() && testo[inizio].isLowSurrogate())
        ++inizio;
    return testo.mid(inizio);
}

/// The text with every character above massimo, or that XML does not allow (a control
/// character among them), replaced by "_"; true in sostituiti when one was.
QString sostituisciOltre(const QString &testo, char32_t massimo, bool &sostituiti)
{
    const bool oltre = std::any_of(testo.cbegin(), testo.cend(), [massimo](QChar c) {
        const char16_t u = c.unicode();
        return char32_t(u) > massimo || c.isSurrogate() || !CarattereXml(u);
    });
    if (!oltre) {
        sostituiti = false;
        return testo;
    }
    return SostituisciNonXml(testo, massimo, sostituiti);
}

/// The mask of a number in FatturaPA notation: at least two decimals and at most piDec with
/// pbFormDec, else exactly piDec.
QString mascheraPA(qint16 piDec, bool pbFormDec)
{
    const auto componi = [](qint16 decimali, bool formDec) {
        const QString parte = formDec ? u"00"_s + QString(std::max(decimali - 2, 0), u'#')
                                      : QString(std::max<qint16>(decimali, 0), u'0');
        return parte.isEmpty() ? u"0"_s : u"0."_s + parte;
    };
    // The masks of 0 to 8 decimals, the ones the writers ask for, made once.
    static const auto maschere = [&] {
        std::array<std::array<QString, 2>, 9> m;
        for (qint16 d = 0; d < 9; ++d)
            m[d] = {componi(d, false), componi(d, true)};
        return m;
    }();
    if (piDec >= 0 && piDec < 9)
        return maschere[piDec][pbFormDec ? 1 : 0];
    return componi(piDec, pbFormDec);
}

/// A finite number as mascheraPA's mask writes it, "." for the point: its decimal form (15
/// significant digits) rounded half away from zero to the mask's most decimals, at least one
/// integer digit, the decimals up to the last that is not 0 but never fewer than the mask's
/// least, a minus only when a digit other than 0 is left. The number masks' own rendering,
/// without a mask read for every number.
QString numeroSecondoMaschera(double valore, qint16 piDec, bool pbFormDec)
{
    const int massimi = pbFormDec ? std::max<int>(piDec, 2) : std::max<int>(piDec, 0);
    const int minimi = pbFormDec ? 2 : massimi;
    vb::DecimalDigits cifre = vb::toDecimalDigits(std::fabs(valore));
    vb::roundDecimals(cifre, massimi, vb::HalfRule::AwayFromZero);
    const std::string intere = cifre.integerDigits();
    const std::string decimali = cifre.fractionDigits(massimi);
    int mostrati = minimi;
    for (int i = massimi; i > minimi; --i) {
        if (decimali[size_t(i - 1)] != '0') {
            mostrati = i;
            break;
        }
    }
    QString testo;
    testo.reserve(qsizetype(intere.size()) + mostrati + 3);
    if (valore < 0 && !cifre.isZero())
        testo += u'-';
    if (intere.empty())
        testo += u'0';
    else
        testo += QLatin1StringView(intere.data(), qsizetype(intere.size()));
    if (massimi > 0) {
        testo += u'.';
        testo += QLatin1StringView(decimali.data(), mostrati);
    }
    return testo;
}

} // namespace

void ScaFat::ScriviRigaXml(const QString &psRiga)
{
    if (UtilGenerali::istanza().Vuoto(Variant(psRiga), TipoValore::Testo))
        return;
    scriviPezziXml({psRiga});
}

void ScaFat::scriviPezziXml(std::initializer_list<QStringView> pezzi)
{
    if (!miFileXml || !miFileXml->isOpen())
        vb::raise(52, u"ScriviRigaXml"_s);
    const qsizetype tab = std::max<qint16>(miLivelloXml, 0);
    qsizetype caratteri = 0;
    for (QStringView pezzo : pezzi)
        caratteri += pezzo.size();
    // The lines are ASCII but for rare values: their bytes are copied as they are, and a line
    // with any other character goes through the UTF-8 encoder.
    QByteArray &riga = m_rigaXml;
    riga.resize(tab + caratteri + 2);
    char *out = riga.data();
    std::memset(out, '\t', size_t(tab));
    out += tab;
    bool ascii = true;
    for (QStringView pezzo : pezzi) {
        const char16_t *c = pezzo.utf16();
        const qsizetype n = pezzo.size();
        qsizetype i = 0;
        // Four characters at a time: all ASCII when no bit above the seventh is set, then
        // their low bytes side by side (in memory order on a little-endian machine).
        for (; std::endian::native == std::endian::little && i + 4 <= n; i += 4) {
            std::uint64_t quattro;
            std::memcpy(&quattro, c + i, sizeof quattro);
            if (quattro & 0xFF80FF80FF80FF80ULL)
                break;
            const std::uint32_t byte =
                std::uint32_t((quattro & 0xFF) | ((quattro >> 8) & 0xFF00)
                              | ((quattro >> 16) & 0xFF0000) | ((quattro >> 24) & 0xFF000000));
            std::memcpy(out + i, &byte, sizeof byte);
        }
        for (; i < n; ++i) {
            if (c[i] >= 0x80) {
                ascii = false;
                break;
            }
            out[i] = char(c[i]);
        }
        if (!ascii)
            break;
        out += n;
    }
    if (ascii) {
        out[0] = '\r';
        out[1] = '\n';
    } else {
        QString testo;
        testo.reserve(caratteri);
        for (QStringView pezzo : pezzi)
            testo += pezzo;
        riga.resize(tab);
        riga.append(testo.toUtf8());
        riga.append("\r\n", 2);
    }
    if (miFileXml->write(riga) != riga.size())
        vb::raise(57, u"ScriviRigaXml"_s, osNomeFileXml + u": "_s + miFileXml->errorString());
}

void ScaFat::ApriGruppoXml(const QString &psElemento)
{
    scriviPezziXml({u"<", psElemento, u">"});
    ++miLivelloXml;
}

void ScaFat::ChiudiGruppoXml(const QString &psElemento)
{
    SottraimiTabXml(1);
    scriviPezziXml({u"</", psElemento, u">"});
}

void ScaFat::ScriviCampoXml(const QString &psValore, const QString &psChiave, qint16 piObblig,
                            const QString &psDescAgg, qint16 piMaxLung, qint16 piMinLung,
                            bool pbUcase, bool pbNumerico)
{
    // The element line of PrepCampoXml, written from its fragments.
    if (const std::optional<QString> valore = valoreCampoXml(
            psValore, psChiave, piObblig, psDescAgg, piMaxLung, piMinLung, pbUcase, pbNumerico))
        scriviPezziXml({u"<", psChiave, u">", *valore, u"</", psChiave, u">"});
}

void ScaFat::ScriviIndirizzoXml(const QString &psGruppo, const QString &psIndirizzo,
                                const QString &psCap, const QString &psComune,
                                const QString &psProvincia, const QString &psNazione,
                                const QString &psDescAgg)
{
    ApriGruppoXml(psGruppo);
    ScriviCampoXml(psIndirizzo, u"Indirizzo"_s, 1, psDescAgg, 60);
    ScriviCampoXml(psCap, u"CAP"_s, 1, psDescAgg, 5, 5, true);
    ScriviCampoXml(psComune, u"Comune"_s, 1, psDescAgg, 60);
    ScriviCampoXml(psProvincia, u"Provincia"_s, 0, psDescAgg, 2, 0, true);
    ScriviCampoXml(psNazione, u"Nazione"_s, 1, psDescAgg, 2, 0, true);
    ChiudiGruppoXml(psGruppo);
}

void ScaFat::SottraimiTabXml(qint16 piQuanti)
{
    miLivelloXml = qint16(std::max(0, miLivelloXml - piQuanti));
}

QString ScaFat::PrepCampoXml(const QString &psValore, const QString &psChiave, qint16 piObblig,
                             const QString &psDescAgg, qint16 piMaxLung, qint16 piMinLung,
                             bool pbUcase, bool pbNumerico, bool pbNoOltre126)
{
    const std::optional<QString> valore =
        valoreCampoXml(psValore, psChiave, piObblig, psDescAgg, piMaxLung, piMinLung, pbUcase,
                       pbNumerico, pbNoOltre126);
    if (!valore)
        return QString();
    return u'<' + psChiave + u'>' + *valore + u"</"_s + psChiave + u'>';
}

std::optional<QString> ScaFat::valoreCampoXml(const QString &psValore, const QString &psChiave,
                                              qint16 piObblig, const QString &psDescAgg,
                                              qint16 piMaxLung, qint16 piMinLung, bool pbUcase,
                                              bool pbNumerico, bool pbNoOltre126)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    QString testo = pbUcase ? vb::UCase(psValore) : psValore;
    // Tabs and line breaks are rare: one look says whether there is any to replace.
    if (std::any_of(testo.cbegin(), testo.cend(),
                    [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; })) {
        testo.replace(u'\t', u' ');
        testo.replace(u"\r\n"_s, RifCRLF);
        testo.replace(u'\r', RifCR);
        testo.replace(u'\n', RifLF);
    }
    if (testo.size() == 9 && testo.compare(u"100-01-01"_s, Qt::CaseInsensitive) == 0)
        testo.clear();

    // The log entry of the field, made only when the field has one.
    const auto voce = [&]() -> QString {
        return u"\r\n"_s + voceCampoUtente(psChiave, psDescAgg, mbAutofattura);
    };
    if (pbNumerico && piObblig == -2) {
        if (u.Vuoto(Variant(testo), TipoValore::Doppio))
            msCampiMancanti += voce();
    } else if (piObblig != 0 && u.Vuoto(Variant(testo), TipoValore::Testo)) {
        msCampiMancanti += voce();
    }
    if (testo.isEmpty())
        return std::nullopt;

    const RegolaSchema regola = regoleSchema().value(psChiave);
    bool sostituiti = false;
    const QString ammesso = sostituisciOltre(testo, regola.massimoCarattere, sostituiti);
    if (sostituiti)
        msSegnalazioni += voce() + u" caratteri non ammessi"_s;

    QString tenuto = ammesso;
    const qint16 massimo = massimoEffettivo(piMaxLung, regola.massimaLunghezza);
    if (massimo != 0 && ammesso.size() > std::abs(massimo)) {
        tenuto = taglia(ammesso, massimo);
        msSegnalazioni += voce() + u" troncato"_s;
    }

    const char32_t limite =
        pbNoOltre126 ? std::min(SoloAscii, regola.massimoCarattere) : regola.massimoCarattere;
    if (piMinLung > 0 && ammesso.size() < piMinLung)
        msCampiMancanti += voce() + u" troppo corto"_s;
    return CodificaXml(tenuto, limite);
}

QString ScaFat::NumeroPA(const Variant &pvNumero, qint16 piDec, bool pbVuotoSeZero,
                         bool pbFormDec) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    if (pbVuotoSeZero && ConfrontaValori(pvNumero, Variant(0), -8) == 0)
        return QString();
    // A missing number is zero; a text is read as a number.
    Variant numero = pvNumero;
    if (numero.isNull() || numero.isEmpty() || numero.isString())
        numero = Variant(u.ConvertiNumero(pvNumero));

    QString testo;
    const Variant::Tipo tipo = numero.tipo();
    if (tipo != Variant::Tipo::Date && tipo != Variant::Tipo::Object
        && std::isfinite(numero.toDouble())) {
        testo = numeroSecondoMaschera(numero.toDouble(), piDec, pbFormDec);
    } else {
        testo = u.FormattaValore(numero, mascheraPA(piDec, pbFormDec));
        testo.replace(u',', u'.');
    }
    if (piDec >= 3) {
        const qsizetype punto = testo.indexOf(u'.');
        while (punto >= 0 && testo.size() - punto - 1 > 2 && testo.endsWith(u'0'))
            testo.chop(1);
    }
    return testo;
}

QString ScaFat::SostCarSpec(const QString &psCodProgr)
{
    QString testo = psCodProgr;
    for (const char16_t *speciale :
         {u"&#", u"#", u"%", u"£", u"\\", u"/", u">", u"<", u"!", u"|", u"^", u"?"})
        testo.replace(QString::fromUtf16(speciale), u"_"_s);
    return testo;
}
