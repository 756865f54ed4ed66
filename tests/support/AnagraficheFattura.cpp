#include "support/AnagraficheFattura.h"

#include "suite/db/GestRecordset.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace sc_test {

void inserisciAnagraficheFattura(TestDb &db)
{
    db.inserisci("Monete", {{"Moneta", u"EUR"_s}, {"NumDec", 2}});
    db.inserisci("TabIva", {{"Iva", u"22"_s}, {"Aliquota", 22}});
    db.inserisci("FattDocumenti", {{"FattDocumento", u"FT"_s}, {"Descrizione", u"Fattura"_s}});
    db.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                {"Mastro", u"02"_s},
                                {"Conto", u"0003"_s},
                                {"Descrizione", u"Rossi Spa"_s},
                                {"RagSoc", u"Rossi Spa"_s}});
}

namespace {

/// The fields of base with those of altri put in place of the same names or added.
QList<TestDb::Campo> uniti(QList<TestDb::Campo> base, const QList<TestDb::Campo> &altri)
{
    for (const TestDb::Campo &c : altri) {
        bool sostituito = false;
        for (TestDb::Campo &b : base) {
            if (b.nome.compare(c.nome, Qt::CaseInsensitive) == 0) {
                b.valore = c.valore;
                sostituito = true;
            }
        }
        if (!sostituito)
            base.append(c);
    }
    return base;
}

} // namespace

void inserisciFattura(TestDb &db, int numRif, const QList<TestDb::Campo> &altri)
{
    QList<TestDb::Campo> campi = {{"Anno", 2024},
                                  {"NumRif", numRif},
                                  {"FattDocumento", u"FT"_s},
                                  {"Tipo", u"3"_s},
                                  {"DataRif", QDate(2024, 3, numRif % 28 + 1)},
                                  {"GruppoCli", u"01"_s},
                                  {"MastroCli", u"02"_s},
                                  {"ContoCli", u"0003"_s},
                                  {"Moneta", u"EUR"_s},
                                  {"Iva", u"22"_s},
                                  {"Stato", u""_s}};
    db.inserisci("FatTest", uniti(campi, altri));
}

void inserisciRigaFattura(TestDb &db, int numRif, int riga, const QList<TestDb::Campo> &altri,
                          const QList<TestDb::Campo> &fe)
{
    db.inserisci("FatDett", uniti({{"Anno", 2024},
                                   {"NumRif", numRif},
                                   {"RigDet", riga},
                                   {"RigLiv", riga},
                                   {"TipoRiga", u"A"_s},
                                   {"Iva", u"22"_s}},
                                  altri));
    if (!fe.isEmpty())
        db.inserisci("FatDetFE", uniti({{"Anno", 2024}, {"NumRif", numRif}, {"RigLiv", riga}}, fe));
}

void inserisciCausaleVendita(TestDb &db)
{
    db.inserisci("MagCausali", {{"MagCausale", u"VEN"_s},
                                {"TipoMov", u"N"_s},
                                {"CarScar", u"S"_s},
                                {"Prov", u"M"_s},
                                {"Dest", u"C"_s},
                                {"Segno", u"+"_s}});
    db.esegui(u"UPDATE FattDocumenti SET MagCausale = 'VEN'"_s);
}

QList<int> numeriFatture(GestRecordset &rs, const QString &chiave)
{
    QList<int> numeri;
    for (; !rs.FineRecord(chiave); rs.Successivo(chiave))
        numeri.append(rs.Valore(chiave, u"FatTest.NumRif"_s).toLong());
    return numeri;
}

} // namespace sc_test
