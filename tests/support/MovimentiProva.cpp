#include "support/MovimentiProva.h"

#include "core/StatoProgramma.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace sc_test {

void MovimentiProva::impostaDecimali()
{
    StatoProgramma &prg = Programma();
    prg.DecimaliQta = 2;
    prg.DecimaliLira = 0;
    prg.DecimaliGestLira = 1;
    prg.DecimaliEuro = 2;
    prg.DecimaliGestEuro = 3;
}

MovimentiProva::Campi MovimentiProva::valori(double unitario, double qta)
{
    return {{"ValUnitario", unitario}, {"ValTotale", unitario * qta}, {"ValEuro", unitario * qta}};
}

void MovimentiProva::articoli(const QStringList &codici)
{
    for (const QString &articolo : codici) {
        Campi campi = {{"Articolo", articolo}, {"ArtMag", u"S"_s}};
        if (articolo == u"ARTL"_s)
            campi.append({"LivGruppo1", u"TG"_s});
        m_db.inserisci("Articoli", campi);
    }
}

void MovimentiProva::causaleAcquisto(const QString &codice, const Campi &altri)
{
    causale(codice, {{"CarScar", u"C"_s}, {"Prov", u"F"_s}, {"Dest", u"M"_s}, {"AcqVen", u"A"_s}},
            altri);
}

void MovimentiProva::causaleVendita(const QString &codice, const Campi &altri)
{
    causale(codice, {{"CarScar", u"S"_s}, {"Prov", u"M"_s}, {"Dest", u"C"_s}, {"AcqVen", u"V"_s}},
            altri);
}

void MovimentiProva::testataAcquisto(qint32 numReg, const QString &causale)
{
    testata(numReg, causale,
            {{"MagazzinoDest", u"M1"_s},
             {"GruppoCliFor", u"04"_s},
             {"MastroCliFor", u"01"_s},
             {"ContoCliFor", u"0007"_s}});
}

void MovimentiProva::testataTrasferimento(qint32 numReg, const QString &causale)
{
    testata(numReg, causale,
            {{"MagazzinoProv", u"M1"_s},
             {"MagazzinoDest", u"M2"_s},
             {"GruppoCliFor", u"04"_s},
             {"MastroCliFor", u"01"_s},
             {"ContoCliFor", u"0007"_s}});
}

void MovimentiProva::testataVendita(qint32 numReg, const QString &causale)
{
    testata(numReg, causale, {{"MagazzinoProv", u"M1"_s}});
}

void MovimentiProva::riga(QAnyStringView tabella, qint32 numReg, qint32 rigLiv,
                          const QString &articolo, double qta, const Campi &altri)
{
    inserisci(tabella,
              chiave(numReg, rigLiv) << Campi{{"RigReg", rigLiv},
                                              {"Articolo", articolo},
                                              {"Qta", qta},
                                              {"QtaAggMag", qta}},
              altri);
}

void MovimentiProva::rigaLivello(QAnyStringView tabella, qint32 numReg, qint32 rigLiv,
                                 const QString &livello, double qta, const Campi &altri)
{
    inserisci(tabella,
              chiave(numReg, rigLiv) << Campi{{"Livello1", livello},
                                              {"Livello2", u"ROSSO"_s},
                                              {"Qta", qta},
                                              {"QtaAggMag", qta}},
              altri);
}

void MovimentiProva::matricola(QAnyStringView tabella, qint32 numReg, qint32 rigLiv,
                               const QString &codice)
{
    m_db.inserisci(tabella, chiave(numReg, rigLiv)
                                << Campi{{"Matricola", codice}, {"TipOpe", u"C"_s}});
}

void MovimentiProva::lotto(QAnyStringView tabella, qint32 numReg, qint32 rigLiv,
                           const QString &articolo, const QString &codice)
{
    m_db.inserisci(tabella, chiave(numReg, rigLiv) << Campi{{"Articolo", articolo},
                                                            {"GruppoCliFor", u"04"_s},
                                                            {"MastroCliFor", u"01"_s},
                                                            {"ContoCliFor", u"0007"_s},
                                                            {"Lotto", codice},
                                                            {"NrProgLotto", 1},
                                                            {"Qta", 2},
                                                            {"TipOpe", u"C"_s}});
}

void MovimentiProva::lottoVenduto(QAnyStringView tabella, qint32 numReg, qint32 rigLiv,
                                  const QString &articolo, const QString &codice, double qta,
                                  const Campi &altri)
{
    inserisci(tabella,
              chiave(numReg, rigLiv) << Campi{{"Articolo", articolo},
                                              {"GruppoCliFor", u"12"_s},
                                              {"MastroCliFor", u"20"_s},
                                              {"ContoCliFor", u"0001"_s},
                                              {"Lotto", codice},
                                              {"NrProgLotto", 1},
                                              {"Qta", qta},
                                              {"TipOpe", u"V"_s}},
              altri);
}

void MovimentiProva::euroEIva22()
{
    m_db.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 2}});
    m_db.inserisci("TabIva", {{"Iva", u"22"_s}, {"TipoIva", u"0"_s}, {"Aliquota", 22}});
}

void MovimentiProva::fattura(qint32 numRif, const Campi &altri)
{
    inserisci("FatTest",
              {{"Anno", Anno}, {"NumRif", numRif}, {"Moneta", u"Euro"_s}, {"PrezziIvati", u"N"_s}},
              altri);
}

QStringList MovimentiProva::righeLette(const QString &sql)
{
    QStringList risultato;
    QSqlQuery q(m_db.database());
    if (!q.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i)
            campi << (q.value(i).isNull() ? u"Null"_s : q.value(i).toString());
        risultato << campi.join(u'|');
    }
    return risultato;
}

MovimentiProva::Campi MovimentiProva::chiave(qint32 numReg, qint32 rigLiv)
{
    return {{"Anno", Anno}, {"NumReg", numReg}, {"RigLiv", rigLiv}};
}

void MovimentiProva::causale(const QString &codice, const Campi &tipo, const Campi &altri)
{
    inserisci("MagCausali",
              Campi{{"MagCausale", codice}, {"TipoMov", u"N"_s}, {"Segno", u"+"_s}} << tipo, altri);
}

void MovimentiProva::testata(qint32 numReg, const QString &causale, const Campi &altri)
{
    inserisci("MovMagTes",
              {{"Anno", Anno},
               {"NumReg", numReg},
               {"DataReg", QDate(2024, 3, 10)},
               {"MagCausale", causale},
               {"Moneta", u"Euro"_s},
               {"Cambio", 1},
               {"ImportoSpese", 0}},
              altri);
}

void MovimentiProva::inserisci(QAnyStringView tabella, Campi campi, const Campi &altri)
{
    for (const TestDb::Campo &altro : altri) {
        const auto stesso = std::find_if(campi.begin(), campi.end(), [&](const TestDb::Campo &c) {
            return c.nome.compare(altro.nome, Qt::CaseInsensitive) == 0;
        });
        if (stesso != campi.end())
            stesso->valore = altro.valore;
        else
            campi.append(altro);
    }
    m_db.inserisci(tabella, campi);
}

} // namespace sc_test
