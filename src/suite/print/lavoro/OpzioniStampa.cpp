#include "suite/print/lavoro/OpzioniStampa.h"

#include "suite/print/lavoro/Stampante.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

Variant OpzioniStampa::ValoreOpzione(const QString &nome, int) const
{
    return valori.value(nome.toCaseFolded());
}

void OpzioniStampa::ValoreOpzione(const QString &nome, int, const Variant &valore)
{
    liste.remove(nome.toCaseFolded());
    valori.insert(nome.toCaseFolded(), valore);
}

void OpzioniStampa::ValoreOpzione(const QString &nome, int, const QList<Variant> &lista)
{
    valori.remove(nome.toCaseFolded());
    liste.insert(nome.toCaseFolded(), lista);
}

QList<Variant> OpzioniStampa::ListaOpzione(const QString &nome) const
{
    return liste.value(nome.toCaseFolded());
}

QString OpzioniStampa::DescFormatoFile(int formato)
{
    switch (formato) {
    case 0:
        return u"Compatibile Excel"_s;
    case 1:
        return u"Testo"_s;
    case 2:
        return u"Formato Excel"_s;
    default:
        return QString();
    }
}

void OpzioniStampa::PreparaOpzioniFile()
{
    if (m_FileForm != 0 && m_FileForm != 2)
        return;
    m_SepCampi = u"\t"_s;
    m_DelimStr = u"\""_s;
    m_NumNoForm = true;
    m_RadSepCampo = false;
}

void OpzioniStampa::DestinazioneBloccata(int destinazione, bool &bloccata) const
{
    static const QRegularExpression separatori(u"[,; ]+"_s);
    const QString elenco = ValoreOpzione(u"DestinazioniBloccate"_s).toString();
    for (const QString &voce : elenco.split(separatori, Qt::SkipEmptyParts)) {
        bool ok = false;
        if (voce.toInt(&ok) == destinazione && ok) {
            bloccata = true;
            return;
        }
    }
}

QString OpzioniStampa::DescStampaAttuale(const Stampante *stampante) const
{
    QString testo;
    switch (m_StaVid) {
    case 1:
        testo = u"Video (%1%)"_s.arg(qRound(m_Fatt * 100));
        break;
    case 2:
        testo = u"File %1 (%2)"_s.arg(m_FileName, DescFormatoFile(m_FileForm));
        break;
    case 3:
        testo = (m_FisStampante ? u"Stampante ad aghi "_s : u"File a caratteri fissi "_s)
                + m_FisFileName;
        break;
    default: {
        QString nome = m_NomeStampante;
        if (nome.isEmpty() && stampante)
            nome = stampante->NomeDispositivo();
        testo = u"Stampante "_s + nome;
        const int cassetto = int(ValoreOpzione(u"NumCassetto"_s).toDoubleOr0());
        if (cassetto > 0) {
            const QStringList cassetti = stampante ? stampante->Cassetti() : QStringList();
            testo += u" - cassetto "_s
                     + (cassetto <= cassetti.size() ? cassetti.at(cassetto - 1)
                                                    : QString::number(cassetto));
        }
        break;
    }
    }
    if (!m_Modello.isEmpty())
        testo += u" - Modello %1 %2 %3"_s.arg(m_DoveStampo, m_Modello, m_DesModello);
    return testo;
}
