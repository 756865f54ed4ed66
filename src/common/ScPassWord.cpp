#include "common/ScPassWord.h"

#include "core/nomeUtente.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <optional>

namespace {

const QLatin1String Schema("pbkdf2-sha256");
constexpr qsizetype LunghezzaSale = 16;
constexpr qsizetype LunghezzaHash = 32;

/// The bytes hashed: the base's length, the base and the password, so that no two pairs of
/// texts give the same bytes.
QByteArray materiale(const QString &psBase, const QString &psPassWd)
{
    const QByteArray base = psBase.toUtf8();
    QByteArray byte;
    const quint32 n = quint32(base.size());
    byte.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    byte.append(base);
    byte.append(psPassWd.toUtf8());
    return byte;
}

QByteArray deriva(const QString &psBase, const QString &psPassWd, const QByteArray &sale,
                  int iterazioni)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, materiale(psBase, psPassWd), sale, iterazioni, LunghezzaHash);
}

bool ugualiTempoCostante(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diversi = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diversi |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diversi == 0;
}

std::optional<QByteArray> daBase64(QStringView testo)
{
    const auto risultato = QByteArray::fromBase64Encoding(
        testo.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!risultato)
        return std::nullopt;
    return *risultato;
}

void chiudiSenzaErrori(GestRecordset &rs, const QString &chiave)
{
    try {
        rs.Chiudi(chiave);
    } catch (const VbError &) {
        // Closing is tidying up: the result of the check is already decided.
    }
}

QString selezioneLogin(const QString &psNomeFile, const QString &psLogin)
{
    return QStringLiteral("Select * from ") + psNomeFile + QStringLiteral(" Where Login = ")
           + UtilGenerali::istanza().ValoreSql(psLogin, TipoValore::Testo);
}

} // namespace

ScPassWord::ScPassWord()
    : m_utente(&ScPassWord::UtenteDominioProcesso)
{}

ScPassWord::ScPassWord(FornitoreUtente utente)
    : m_utente(std::move(utente))
{}

QString ScPassWord::CodificaPassWd(const QString &psBase, const QString &psPassWd, int piIterazioni)
{
    const int iterazioni = qBound(1, piIterazioni, IterazioniMassime);
    QByteArray sale(LunghezzaSale, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sale.data()),
                                          LunghezzaSale / sizeof(quint32));
    const QByteArray hash = deriva(psBase, psPassWd, sale, iterazioni);
    return Schema + u'$' + QString::number(iterazioni) + u'$' + QString::fromLatin1(sale.toBase64())
           + u'$' + QString::fromLatin1(hash.toBase64());
}

bool ScPassWord::PassWdCorrisponde(const QString &psMemorizzata, const QString &psBase,
                                   const QString &psPassWd)
{
    const QList<QStringView> parti = QStringView(psMemorizzata).split(u'$');
    if (parti.size() != 4 || parti.at(0) != Schema)
        return false;
    bool ok = false;
    const int iterazioni = parti.at(1).toInt(&ok);
    if (!ok || iterazioni < 1 || iterazioni > IterazioniMassime)
        return false;
    const auto sale = daBase64(parti.at(2));
    const auto hash = daBase64(parti.at(3));
    if (!sale || sale->isEmpty() || !hash || hash->size() != LunghezzaHash)
        return false;
    return ugualiTempoCostante(deriva(psBase, psPassWd, *sale, iterazioni), *hash);
}

long ScPassWord::VerPassWdMenu(GestDatabase &pgDbPassWd, const QString &psIdDbase,
                               const QString &psNomeFile, const QString &psBase,
                               const QString &psLogin, const QString &psPassWd, QString &psGruppo,
                               vb::Date &ptUltAgg, QString &psSuggerim) const
{
    long risultato = -1;
    psGruppo.clear();
    psSuggerim.clear();
    GestRecordset rs;
    QString chiave;
    try {
        chiave = rs.Apri(pgDbPassWd, psIdDbase, QString(), selezioneLogin(psNomeFile, psLogin),
                         false, GestRecordset::TipoSnapshot);
        if (rs.NumRecord(chiave) > 0) {
            psSuggerim = rs.Valore(chiave, QStringLiteral("Suggerimento")).toText();
            const QString memorizzata = rs.Valore(chiave, QStringLiteral("Passwd")).toText();
            if (PassWdCorrisponde(memorizzata, psBase, psPassWd)) {
                risultato = 0;
                psGruppo = rs.Valore(chiave, QStringLiteral("Gruppo")).toText();
                const Variant ultAgg = rs.ValoreGrezzo(chiave, QStringLiteral("UltAgg"));
                ptUltAgg = ultAgg.isNull() || ultAgg.isEmpty() ? vb::DataVuota() : ultAgg.toDate();
            }
        }
    } catch (const VbError &errore) {
        risultato = errore.number();
    }
    chiudiSenzaErrori(rs, chiave);
    return risultato;
}

long ScPassWord::VerLoginDominioMenu(GestDatabase &pgDbPassWd, const QString &psIdDbase,
                                     const QString &psNomeFile, const QString &psDominio,
                                     QString &psLogin, QString &psGruppo) const
{
    psGruppo.clear();
    const QString utente = m_utente ? m_utente() : QString();
    const QString prefisso = psDominio + u'\\';
    if (!utente.startsWith(prefisso, Qt::CaseInsensitive))
        return -1;
    psLogin = utente.mid(prefisso.size());

    long risultato = -1;
    GestRecordset rs;
    QString chiave;
    try {
        chiave = rs.Apri(pgDbPassWd, psIdDbase, QString(), selezioneLogin(psNomeFile, psLogin),
                         false, GestRecordset::TipoSnapshot);
        if (rs.NumRecord(chiave) > 0) {
            risultato = 0;
            psGruppo = rs.Valore(chiave, QStringLiteral("Gruppo")).toText();
        }
    } catch (const VbError &errore) {
        risultato = errore.number();
    }
    chiudiSenzaErrori(rs, chiave);
    return risultato;
}

int ScPassWord::VerRegPwd(const QString &psReg, const QString &psPassWord)
{
    if (psPassWord.size() < 8)
        return 1;
    if (psReg.isEmpty())
        return 0;

    bool maiuscole = false, minuscole = false, cifre = false, speciali = false;
    for (QChar c : psPassWord) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            maiuscole = true;
        else if (u >= u'a' && u <= u'z')
            minuscole = true;
        else if (u >= u'0' && u <= u'9')
            cifre = true;
        else
            speciali = true;
    }

    if (psReg.at(0) == u'O' && (!maiuscole || !minuscole))
        return 2;
    if (psReg.size() > 1) {
        if (psReg.at(1) == u'Y' && speciali)
            return 3;
        if (psReg.at(1) == u'Z' && !speciali)
            return 4;
    }
    if (psReg.size() > 2) {
        if (psReg.at(2) == u'0' && !cifre)
            return 5;
        if (psReg.at(2) == u'1' && cifre)
            return 6;
    }
    return 0;
}

QString ScPassWord::UtenteDominioProcesso()
{
    return NomeUtenteWindows();
}
