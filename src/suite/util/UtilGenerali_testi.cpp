#include "runtime/VbText.h"
#include "suite/util/UtilGenerali.h"

#include <QList>

namespace {

struct Opzione
{
    QString nome;
    qsizetype inizio = 0;       // position of the "/"
    qsizetype inizioValore = 0; // first character after the letters
};

bool letteraAscii(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The switches of a command line: "/" at the start or after a blank, one or two letters, then a
// blank or the end. Text between double quotes holds no switch.
QList<Opzione> opzioni(const QString &riga)
{
    QList<Opzione> trovate;
    bool traVirgolette = false;
    for (qsizetype i = 0; i < riga.size(); ++i) {
        const QChar c = riga[i];
        if (c == u'"') {
            traVirgolette = !traVirgolette;
            continue;
        }
        if (traVirgolette || c != u'/' || (i > 0 && !riga[i - 1].isSpace()))
            continue;
        qsizetype j = i + 1;
        while (j < riga.size() && letteraAscii(riga[j]))
            ++j;
        const qsizetype lettere = j - i - 1;
        if (lettere >= 1 && lettere <= 2 && (j == riga.size() || riga[j].isSpace()))
            trovate.append({riga.mid(i + 1, lettere), i, j});
    }
    return trovate;
}

} // namespace

QString UtilGenerali::SostituisciTesti(const QList<Variant> &lista) const
{
    if (lista.isEmpty())
        return QString();
    qsizetype primo = 0;
    vb::CompareMethod confronto = vb::vbBinaryCompare;
    if (lista.size() > 1 && lista[0].isNumericType()) {
        confronto = lista[0].toDouble() == 1.0 ? vb::vbTextCompare : vb::vbBinaryCompare;
        primo = 1;
    }
    qsizetype fine = lista.size();
    if ((fine - primo - 1) % 2 == 1 && lista[fine - 1].isNumericType())
        --fine;

    QString testo = lista[primo].toText();
    for (qsizetype i = primo + 1; i < fine; i += 2) {
        const QString cerca = lista[i].toText();
        const QString sostituto = i + 1 < fine ? lista[i + 1].toText() : QString();
        if (!cerca.isEmpty() && !testo.isEmpty())
            testo = vb::Replace(testo, cerca, sostituto, 1, -1, confronto);
    }
    return testo;
}

int UtilGenerali::CercaTesto(const QList<Variant> &lista) const
{
    int inizio = -1;
    qsizetype primo = 0;
    vb::CompareMethod confronto = vb::vbBinaryCompare;
    if (lista.size() >= 3 && lista[0].isNumericType()) {
        inizio = lista[0].toLong();
        primo = 1;
        if (lista.size() > 3 && lista[3].toDouble() == 1.0)
            confronto = vb::vbTextCompare;
    }
    if (lista.size() < primo + 2)
        return 0;
    const QString testo = lista[primo].toText();
    const QString cerca = lista[primo + 1].toText();
    if (cerca.isEmpty() || testo.isEmpty() || inizio == 0 || inizio < -1)
        return 0;
    if (inizio > testo.size())
        inizio = -1;
    return vb::InStrRev(testo, cerca, inizio, confronto);
}

QStringList UtilGenerali::DividiTesto(const QString &testo, const QString &separatore) const
{
    if (testo.isEmpty())
        return {};
    if (separatore.isEmpty())
        return {testo};
    return testo.split(separatore);
}

int UtilGenerali::DividiTesto(const QString &testo, const QString &separatore,
                              QStringList &parti) const
{
    parti = DividiTesto(testo, separatore);
    return int(parti.size());
}

QString UtilGenerali::SpezzaTesto(const QString &testo, int piLunghezza,
                                  const QString &psRiempimento, const QString &psLato) const
{
    if (piLunghezza <= 0)
        return QString();
    const QChar riempimento = psRiempimento.isEmpty() ? QChar(u' ') : psRiempimento[0];
    if (psLato.trimmed().startsWith(u'S', Qt::CaseInsensitive)) {
        if (testo.size() >= piLunghezza)
            return testo.right(piLunghezza);
        return QString(piLunghezza - testo.size(), riempimento) + testo;
    }
    if (testo.size() >= piLunghezza)
        return testo.left(piLunghezza);
    return testo + QString(piLunghezza - testo.size(), riempimento);
}

QString UtilGenerali::ValoreOpzione(const QString &riga, const QString &opzione) const
{
    QString nome = opzione.trimmed();
    if (nome.startsWith(u'/'))
        nome.remove(0, 1);
    const QList<Opzione> trovate = opzioni(riga);
    for (qsizetype k = 0; k < trovate.size(); ++k) {
        const Opzione &o = trovate[k];
        if (o.nome.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype fine = k + 1 < trovate.size() ? trovate[k + 1].inizio : riga.size();
        QString valore = riga.mid(o.inizioValore, fine - o.inizioValore).trimmed();
        if (valore.size() >= 2 && valore.startsWith(u'"') && valore.endsWith(u'"'))
            valore = valore.mid(1, valore.size() - 2);
        return valore.isEmpty() ? u'/' + o.nome : valore;
    }
    return QString();
}

QString UtilGenerali::ValoreOpzione(const QString &riga, const QString &opzione,
                                    QString &valore) const
{
    valore = ValoreOpzione(riga, opzione);
    return valore;
}
