#include "SpeseFixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QList<sc_test::TestDb::Campo> conAltri(QList<sc_test::TestDb::Campo> base,
                                       const QList<sc_test::TestDb::Campo> &altri)
{
    for (const sc_test::TestDb::Campo &campo : altri) {
        const auto uguale = [&](const sc_test::TestDb::Campo &b) {
            return b.nome.compare(campo.nome, Qt::CaseInsensitive) == 0;
        };
        base.removeIf(uguale);
        base.append(campo);
    }
    return base;
}

} // namespace

Currency euro(const char *testo)
{
    return Currency::fromDouble(QString::fromLatin1(testo).toDouble());
}

void SpeseTest::tipoSpesa(const QString &codice, const QString &tipoAddebito,
                          const QList<Campo> &altri)
{
    tdb.inserisci("Spese", conAltri({{"Spesa", codice},
                                     {"Descrizione", QString(u"Spesa "_s + codice)},
                                     {"Gruppo", u"60"_s},
                                     {"Mastro", u"20"_s},
                                     {"Conto", u"0001"_s},
                                     {"TipoAddebito", tipoAddebito},
                                     {"AddebitoIva", QString()},
                                     {"RifStampa", u"T"_s},
                                     {"SoggScontoPagam", u"N"_s},
                                     {"Percentuale", 0},
                                     {"ImportoLire", 0},
                                     {"ImportoMin", 0},
                                     {"ImportoMax", 0}},
                                    altri));
}

void SpeseTest::spesa(int numRif, int riga, const QString &codice, const QString &iva,
                      const QList<Campo> &altri)
{
    tdb.inserisci("FatSpese", conAltri({{"Anno", 2024},
                                        {"NumRif", numRif},
                                        {"Riga", riga},
                                        {"Spesa", codice},
                                        {"Iva", iva},
                                        {"TipoAddebito", QString()},
                                        {"Percentuale", 0},
                                        {"Importo", 0},
                                        {"ImportoMin", 0},
                                        {"ImportoMax", 0},
                                        {"SoggRitAcc", u"N"_s},
                                        {"CassaPrev", u"N"_s},
                                        {"Gruppo", u"60"_s},
                                        {"Mastro", u"20"_s},
                                        {"Conto", u"0001"_s}},
                                       altri));
}

void SpeseTest::codiceIva(const QString &codice, double aliquota, const QString &tipoIva)
{
    tdb.inserisci("TabIva", {{"Iva", codice},
                             {"Descrizione", QString(u"Descrizione "_s + codice)},
                             {"DescrizioneBreve", QString(u"Breve "_s + codice)},
                             {"TipoIva", tipoIva},
                             {"Aliquota", aliquota},
                             {"ApplBolloEse", u"S"_s}});
}

SpeseTest::TreLivelli SpeseTest::livelli(const QString &iva, const QString &conto,
                                         ImportoRiep importo) const
{
    const scIva &linea = piede.ogIve.ogIva(iva);
    return {linea.*importo, linea.ogControp(conto).*importo,
            linea.ogCdcComp(conto, QString(), QString()).*importo};
}
