#include "MotoreCopione.h"

#include "runtime/VbError.h"

using namespace Qt::Literals::StringLiterals;

QStringList MotoreCopione::Solo(const QStringList &prefissi) const
{
    QStringList scelte;
    for (const QString &c : chiamate) {
        for (const QString &p : prefissi) {
            if (c.startsWith(p)) {
                scelte.append(c);
                break;
            }
        }
    }
    return scelte;
}

void MotoreCopione::DriveDbModulo(const QString &unita)
{
    chiamate.append(u"DriveDbModulo("_s + unita + u")"_s);
}

void MotoreCopione::DirImmaginiModulo(const QString &cartella)
{
    chiamate.append(u"DirImmaginiModulo("_s + cartella + u")"_s);
}

void MotoreCopione::ImpostaValoreModulo(const QString &nome, int, const Variant &)
{
    chiamate.append(u"ImpostaValoreModulo("_s + nome + u")"_s);
}

void MotoreCopione::LeggiValoreModulo(const QString &nome, int, Variant &valore)
{
    chiamate.append(u"LeggiValoreModulo("_s + nome + u")"_s);
    const QString chiave = nome.toCaseFolded();
    if (!lanciaSempre && risposte.contains(chiave))
        valore = risposte.value(chiave);
    else if (!lanciaSempre && chiave == u"finitocorpo"_s)
        valore = Variant(false);
    else
        vb::raise(vb::ErrChiamataNonValida, u"MotoreModuli.LeggiValoreModulo"_s);
}

void MotoreCopione::ImpostaValoreModulo(const QString &nome, int, const QList<Variant> &)
{
    chiamate.append(u"ImpostaValoreModulo("_s + nome + u")"_s);
}

void MotoreCopione::LeggiValoreModulo(const QString &nome, int, QList<Variant> &)
{
    chiamate.append(u"LeggiValoreModulo("_s + nome + u")"_s);
    vb::raise(vb::ErrChiamataNonValida, u"MotoreModuli.LeggiValoreModulo"_s);
}

void MotoreCopione::StampaTestata(int sezione)
{
    chiamate.append(u"StampaTestata(%1)"_s.arg(sezione));
}

void MotoreCopione::StampaPiede(int sezione, bool ultimo)
{
    chiamate.append(u"StampaPiede(%1,%2)"_s.arg(sezione).arg(ultimo ? u"True" : u"False"));
}

void MotoreCopione::StampaCorpo(int sezione, int &altro, int &stop, int &prodotto, bool &piena,
                                const QString &formatoRiga)
{
    QString testo = u"StampaCorpo(%1)"_s.arg(sezione);
    if (!formatoRiga.isEmpty())
        testo += u" formato "_s + formatoRiga;
    if (nota)
        testo += u" "_s + nota();
    chiamate.append(testo);
    altro = 0;
    stop = 0;
    prodotto = sezione >= 0 ? 1 : 0;
    if (corpo)
        corpo(sezione, altro, stop, prodotto, piena);
}

void MotoreCopione::ChiudiSezione(int &n)
{
    chiamate.append(u"ChiudiSezione"_s);
    n = righeLibere;
}
