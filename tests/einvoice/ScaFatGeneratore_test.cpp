// Invoices drawn at random across the data an invoice may hold, extracted by the real run
// (pre-print and final): every document the run writes either passes the exchange system's
// checks and (final run) is marked for the hub, or its invoice is refused and never marked.

#include "ScaFatDocFixture.h"
#include "einvoice/ControlloFatturaPA.h"
#include "support/RegistrazioniProva.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <cmath>
#include <iostream>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A line as drawn: its stored fields and how they read.
struct RigaGenerata
{
    QString qta;    ///< the quantity as a decimal text (0 to 8 decimals)
    QString prezzo; ///< the unit price as a decimal text
    QString sconti; ///< the line's discount chain, "" for none
    QString iva;
    bool ritenuta = false;
    double totale = 0; ///< the stored ValTotale: quantity by price less the chain, rounded
};

struct SpesaGenerata
{
    QString iva;
    double importo = 0;
};

struct ScadenzaGenerata
{
    QDate data;
    double importo = 0;
    QString tipo;
};

/// One invoice as drawn: every choice of the generator, to print it when it fails.
struct FatturaGenerata
{
    int numRif = 0;
    QString preDoc;
    QString tipoDoc; ///< FattDocumenti: FT, FS (split payment), NC (credit note), AF (self-billing)
    QString conto;   ///< the customer's account 01-02-<conto>
    QString moneta;  ///< EUR, USD, JPY
    double cambio = 0;                ///< FatTest.Cambio, 0 for EUR
    QString pagamento;                ///< Pagamenti code, "" for none
    QList<ScadenzaGenerata> scadenze; ///< stored due dates (FatScadenze), none: computed
    double acconto = 0;
    QString modoAcconto;
    bool bollo = false;
    double ritenuta = 0; ///< PercRitAcc
    bool ivati = false;  ///< PrezziIvati: the lines' prices and totals include VAT
    QList<SpesaGenerata> spese;
    QList<RigaGenerata> righe;

    QString descrizione() const
    {
        QString t = u"rif %1: prefisso '%2' tipo %3 cliente %4 moneta %5 cambio %6 pagamento '%7'"_s
                        .arg(numRif)
                        .arg(preDoc, tipoDoc, conto, moneta)
                        .arg(cambio)
                        .arg(pagamento);
        if (!scadenze.isEmpty()) {
            t += u" scadenze ["_s;
            for (const ScadenzaGenerata &s : scadenze)
                t += s.data.toString(Qt::ISODate) + u' ' + QString::number(s.importo, 'f', 2) + u' '
                     + s.tipo + u"; "_s;
            t += u']';
        }
        if (acconto != 0)
            t += u" acconto %1 '%2'"_s.arg(QString::number(acconto, 'f', 2), modoAcconto);
        if (bollo)
            t += u" bollo"_s;
        if (ritenuta != 0)
            t += u" ritenuta %1%"_s.arg(ritenuta);
        if (ivati)
            t += u" prezzi ivati"_s;
        for (const SpesaGenerata &s : spese)
            t += u" spesa %1 iva %2"_s.arg(QString::number(s.importo, 'f', 2), s.iva);
        for (const RigaGenerata &r : righe)
            t += u"\n    riga qta %1 prezzo %2 sconti '%3' iva %4%5 totale %6"_s
                     .arg(r.qta, r.prezzo, r.sconti, r.iva, r.ritenuta ? u" rit."_s : QString())
                     .arg(QString::number(r.totale, 'f', 4));
        return t;
    }
};

/// Draws invoices from a fixed seed.
class GeneratoreFatture
{
public:
    explicit GeneratoreFatture(std::uint32_t seme)
        : m_caso(seme)
    {}

    int intero(int minimo, int massimo)
    {
        return std::uniform_int_distribution<int>(minimo, massimo)(m_caso);
    }
    qint64 lungo(qint64 minimo, qint64 massimo)
    {
        return std::uniform_int_distribution<qint64>(minimo, massimo)(m_caso);
    }
    bool caso(int percento) { return intero(1, 100) <= percento; }
    template <typename T> const T &uno(const QList<T> &scelte)
    {
        return scelte.at(intero(0, int(scelte.size()) - 1));
    }

    /// A quantity of 0 to 8 decimals: ordinary, tiny, huge or negative.
    QString quantita()
    {
        const int decimali = intero(0, 8);
        qint64 mantissa = 0;
        qint64 scala = 1;
        for (int i = 0; i < decimali; ++i)
            scala *= 10;
        switch (intero(0, 5)) {
        case 0: // tiny: a few units of the last decimal
            mantissa = lungo(1, 9);
            break;
        case 1: // huge
            mantissa = lungo(1000000, 99999999) * scala + lungo(0, scala - 1);
            break;
        case 2: // negative
            mantissa = -(lungo(1, 1000) * scala + lungo(0, scala - 1));
            break;
        default:
            mantissa = lungo(1, 100) * scala + lungo(0, scala - 1);
            break;
        }
        return decimale(mantissa, decimali);
    }

    /// A unit price of 0 to 8 decimals.
    QString prezzo()
    {
        const int decimali = uno(QList<int>{0, 2, 2, 2, 3, 5, 8});
        qint64 scala = 1;
        for (int i = 0; i < decimali; ++i)
            scala *= 10;
        return decimale(lungo(0, 2000) * scala + lungo(0, scala - 1), decimali);
    }

    static QString decimale(qint64 mantissa, int decimali)
    {
        if (decimali == 0)
            return QString::number(mantissa);
        const bool negativo = mantissa < 0;
        QString cifre = QString::number(negativo ? -mantissa : mantissa);
        cifre = cifre.rightJustified(decimali + 1, u'0');
        return (negativo ? u"-"_s : QString()) + cifre.left(cifre.size() - decimali) + u'.'
               + cifre.right(decimali);
    }

private:
    std::mt19937 m_caso;
};

/// The chain's whole percentage as the order entry computes it: each step on what the others
/// left, six decimals.
long double percentualeCatena(const QString &catena)
{
    long double totale = 0;
    static const QRegularExpression passo(u"([+-]?)([0-9]+(?:,[0-9]+)?)"_s);
    for (const QRegularExpressionMatch &m : passo.globalMatch(catena)) {
        long double sconto = QString(m.captured(2)).replace(u',', u'.').toDouble();
        if (m.captured(1) == u"-"_s)
            sconto = -sconto;
        totale = 100 - (100 - totale) * (100 - sconto) / 100;
    }
    return std::round(totale * 1000000.0L) / 1000000.0L;
}

/// Rounded half away from zero to decimali places.
double arrotondaGen(long double valore, int decimali)
{
    const long double scala = std::pow(10.0L, decimali);
    return double(std::round(valore * scala) / scala);
}

/// How many invoices the test draws: SC_GENERATORE_FATTURE, else 40.
int fattureDaGenerare()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SC_GENERATORE_FATTURE", &ok);
    return ok && n > 0 ? n : 40;
}

/// Invoices per run: a larger count is extracted in runs of this many.
constexpr int FatturePerGiro = 40;

/// The company of the document fixture with the look-ups the generator draws from: VAT codes
/// with rates and exempt natures, three currencies, payments of three kinds, customers with and
/// without recipient code and certified address, a PA office, a private person and a foreign
/// company, document types for split payment and credit notes, an expense code.
class ScaFatGeneratoreTest : public ScaFatDocTest
{
protected:
    ScaFatGeneratoreTest()
    {
        menu.impostaValore(u"Fat.FEProgrInvioCedente"_s, u"AB"_s);
        menu.impostaValore(u"Ditta.PartIva"_s, u"01234567890"_s);
        motore.msCartellaXml = cartella.filePath(u"uscita"_s);
        motore.obFaiLog = true;
        motore.osFileLog = cartella.filePath(u"estrazione.log"_s);
        QDir().mkpath(cartella.filePath(u"uscita"_s));

        for (const auto &[iva, aliquota, natura] : {std::tuple{u"10", 10, u""},
                                                    {u"4", 4, u""},
                                                    {u"N1", 0, u"N1"},
                                                    {u"N22", 0, u"N2.2"},
                                                    {u"N31", 0, u"N3.1"},
                                                    {u"Z0", 0, u""}})
            tdb.inserisci("TabIva", {{"Iva", QString::fromUtf16(iva)},
                                     {"Aliquota", aliquota},
                                     {"TipoIva", u"0"_s},
                                     {"FENatura", QString::fromUtf16(natura)}});
        // The legal reference that a zero rate's summary must carry.
        tdb.esegui(u"UPDATE TabIva SET DescrMemo = 'Art. ' || Iva || ' DPR 633/72' WHERE "
                   "Aliquota = 0"_s);

        tdb.inserisci(
            "Monete",
            {{"Moneta", u"USD"_s}, {"NumDec", 2}, {"Operatore", u"/"_s}, {"Iso", u"USD"_s}});
        tdb.inserisci(
            "Monete",
            {{"Moneta", u"JPY"_s}, {"NumDec", 0}, {"Operatore", u"/"_s}, {"Iso", u"JPY"_s}});

        bancaB1();
        for (const auto &[tipo, modo] :
             {std::pair{u"CO", u"MP01"}, {u"BB", u"MP05"}, {u"RB", u"MP12"}})
            tdb.inserisci("PagTipi", {{"PagTipo", QString::fromUtf16(tipo)},
                                      {"FETipPag", QString::fromUtf16(modo)}});
        for (const auto &[codice, tipo, scadenze, mesi] :
             {std::tuple{u"RD", u"CO", 1, 0}, {u"BB30", u"BB", 1, 1}, {u"RB60", u"RB", 2, 1}})
            tdb.inserisci("Pagamenti", {{"Pagamento", QString::fromUtf16(codice)},
                                        {"PagTipo", QString::fromUtf16(tipo)},
                                        {"NumScad", scadenze},
                                        {"Decorrenza", u"F"_s},
                                        {"Periodicita", u"M"_s},
                                        {"NumGGMM", mesi}});

        // 0003 is the fixture's company with a recipient code.
        cliente(u"0004"_s,
                {{"FECodIPA", u"0000000"_s}, {"EMail", u"pec@verdi.it"_s}, {"EmailPEC", u"1"_s}});
        cliente(u"0005"_s, {{"FECodIPA", u"0000000"_s}});
        cliente(u"0006"_s, {{"FECodIPA", u"UFABCD"_s}, {"PartIva", u"80012345678"_s}});
        cliente(u"0007"_s, {{"FECodIPA", u"0000000"_s},
                            {"StatoGiurid", u"F"_s},
                            {"RagSoc", u""_s},
                            {"Cognome", u"Bianchi"_s},
                            {"Nome", u"Anna"_s},
                            {"PartIva", u""_s},
                            {"CodFisc", u"BNCNNA80A41L219X"_s}});
        cliente(u"0008"_s, {{"Stato", u"F"_s},
                            {"PartIva", u"12345678901"_s},
                            {"CodFisc", u""_s},
                            {"Indirizzo", u"Rue de la Paix 3"_s},
                            {"CAP", u"75002"_s},
                            {"Comune", u"Paris"_s},
                            {"Pr", u""_s},
                            {"FECodIPA", u""_s}});

        tdb.inserisci("Causali",
                      {{"Causale", u"VS"_s}, {"SplitPay", u"S"_s}, {"IvaGruppo", u"G"_s}});
        tdb.inserisci("Causali", {{"Causale", u"VN"_s}, {"NotaVar", u"S"_s}});
        tdb.inserisci("FattDocumenti", {{"FattDocumento", u"FS"_s},
                                        {"Descrizione", u"Fattura split"_s},
                                        {"FETipoDoc", u"TD01"_s},
                                        {"Segno", u"+"_s},
                                        {"Causale", u"VS"_s}});
        tdb.inserisci("FattDocumenti", {{"FattDocumento", u"NC"_s},
                                        {"Descrizione", u"Nota di credito"_s},
                                        {"FETipoDoc", u"TD04"_s},
                                        {"Segno", u"-"_s},
                                        {"Causale", u"VN"_s}});
        tdb.inserisci("FattDocumenti", {{"FattDocumento", u"AF"_s},
                                        {"Descrizione", u"Autofattura servizi esteri"_s},
                                        {"FETipoDoc", u"TD17"_s},
                                        {"AFornitore", u"2"_s},
                                        {"Segno", u"+"_s},
                                        {"Causale", u"V0"_s}});
        tdb.inserisci(
            "Spese",
            {{"Spesa", u"TRA"_s}, {"Descrizione", u"Trasporto"_s}, {"TipoAddebito", u"I"_s}});
    }

    /// A customer 01-02-<conto>: an Italian company with the fields given in place of these.
    void cliente(const QString &conto, const QList<Campo> &altri)
    {
        QList<Campo> campi = {{"Gruppo", u"01"_s},
                              {"Mastro", u"02"_s},
                              {"Conto", conto},
                              {"Descrizione", QString(u"Cliente "_s + conto)},
                              {"RagSoc", QString(u"Cliente "_s + conto + u" Srl"_s)},
                              {"StatoGiurid", u"S"_s},
                              {"Indirizzo", u"Via Verdi 2"_s},
                              {"CAP", u"10100"_s},
                              {"Comune", u"Torino"_s},
                              {"Pr", u"TO"_s},
                              {"PartIva", u"09876543210"_s},
                              {"CodFisc", u"09876543210"_s},
                              {"Categoria", u"B"_s},
                              {"PdcClasseAttr3", u"M"_s}};
        for (const Campo &c : altri) {
            campi.removeIf([&](const Campo &b) { return b.nome == c.nome; });
            campi.append(c);
        }
        tdb.inserisci("PianoConti", campi);
    }

    /// Draws invoice numRif and writes its rows.
    FatturaGenerata genera(GeneratoreFatture &g, int numRif)
    {
        FatturaGenerata f;
        f.numRif = numRif;
        f.preDoc = g.uno(QList<QString>{QString(), u"A"_s, u"FE"_s});
        f.tipoDoc = g.uno(QList<QString>{u"FT"_s, u"FT"_s, u"FT"_s, u"FS"_s, u"NC"_s, u"AF"_s});
        f.conto =
            g.uno(QList<QString>{u"0003"_s, u"0004"_s, u"0005"_s, u"0006"_s, u"0007"_s, u"0008"_s});
        // Self-billing of a purchase of services from abroad: the account is the foreign
        // supplier.
        if (f.tipoDoc == u"AF"_s)
            f.conto = u"0008"_s;
        f.moneta = g.uno(QList<QString>{u"EUR"_s, u"EUR"_s, u"EUR"_s, u"USD"_s, u"JPY"_s});
        if (f.moneta == u"USD"_s)
            f.cambio = g.uno(QList<double>{1.0873, 1.1, 0.98765432});
        else if (f.moneta == u"JPY"_s)
            f.cambio = g.uno(QList<double>{161.5, 157.123456});
        const int decimaliMoneta = f.moneta == u"JPY"_s ? 0 : 2;

        f.pagamento = g.uno(QList<QString>{QString(), u"RD"_s, u"BB30"_s, u"RB60"_s});
        if (!f.pagamento.isEmpty() && g.caso(40)) {
            // Stored due dates before, on and after the document's date (the print date).
            const QDate documento(2024, 3, 31);
            const int quante = g.intero(1, 3);
            for (int i = 0; i < quante; ++i)
                f.scadenze.append({documento.addDays(g.uno(QList<int>{-30, -1, 0, 0, 1, 30, 60})),
                                   arrotondaGen(g.intero(1, 100000) / 100.0L, 2),
                                   g.uno(QList<QString>{u"CO"_s, u"BB"_s, u"RB"_s})});
        }
        if (!f.pagamento.isEmpty() && g.caso(30)) {
            f.acconto = arrotondaGen(g.intero(1, 50000) / 100.0L, decimaliMoneta);
            f.modoAcconto = g.caso(85) ? u"MP01"_s : QString();
        }
        f.bollo = g.caso(25);
        if (g.caso(20))
            f.ritenuta = g.uno(QList<double>{20, 4, 23});
        f.ivati = g.caso(15);
        const int spese = g.uno(QList<int>{0, 0, 1, 2});
        for (int i = 0; i < spese; ++i)
            f.spese.append({g.uno(QList<QString>{u"22"_s, u"10"_s, u"N1"_s, u"N22"_s}),
                            g.caso(40) ? 0.0 : arrotondaGen(g.intero(1, 20000) / 100.0L, 2)});

        const QList<QString> ive = {u"22"_s, u"22"_s,  u"22"_s,  u"10"_s, u"4"_s,
                                    u"N1"_s, u"N22"_s, u"N31"_s, u"N4"_s};
        const QList<QString> catene = {QString(),   QString(),  QString(),      u"10"_s,
                                       u"10+5"_s,   u"50+50"_s, u"33,33"_s,     u"100"_s,
                                       u"12,5+3"_s, u"10-5"_s,  u"5+2,5+1,25"_s};
        const int righe = g.intero(1, 4);
        for (int i = 0; i < righe; ++i) {
            RigaGenerata r;
            r.qta = g.quantita();
            r.prezzo = g.prezzo();
            r.sconti = g.uno(catene);
            // Now and then a zero rate without nature, which the exchange system refuses.
            r.iva = g.caso(4) ? u"Z0"_s : g.uno(ive);
            r.ritenuta = f.ritenuta != 0 && g.caso(70);
            const long double lordo =
                (long double)(r.qta.toDouble()) * (long double)(r.prezzo.toDouble());
            r.totale =
                arrotondaGen(lordo * (100 - percentualeCatena(r.sconti)) / 100, decimaliMoneta);
            f.righe.append(r);
        }
        scrivi(f);
        return f;
    }

    /// The invoice's rows: header, e-invoice record, lines, expenses, due dates.
    void scrivi(const FatturaGenerata &f)
    {
        QList<Campo> testa = {{"PreDoc", f.preDoc},           {"DataRif", QDate(2024, 3, 10)},
                              {"FattDocumento", f.tipoDoc},   {"ContoCli", f.conto},
                              {"Moneta", f.moneta},           {"Pagamento", f.pagamento},
                              {"FEBanca", u"B1"_s},           {"Acconto", f.acconto},
                              {"FEModPagAnt", f.modoAcconto}, {"PercRitAcc", f.ritenuta}};
        if (f.cambio != 0)
            testa.append({"Cambio", f.cambio});
        if (f.ivati)
            testa.append({"PrezziIvati", u"S"_s});
        if (f.tipoDoc == u"NC"_s)
            testa += QList<Campo>{
                {"PreDocOrig", u"."_s}, {"NumDocOrig", 98}, {"DataDocOrig", QDate(2024, 2, 28)}};
        ScaFatTest::fattura(f.numRif, testa);
        if (f.bollo)
            tdb.inserisci("FatTestFE", {{"Anno", 2024},
                                        {"NumRif", f.numRif},
                                        {"FENumeroBollo", u"S"_s},
                                        {"FEImportoBollo", 2}});
        int numero = 0;
        for (const RigaGenerata &r : f.righe) {
            ++numero;
            // The first line carries the invoice's mark, by which its document is found.
            sc_test::inserisciRigaFattura(
                tdb, f.numRif, numero,
                {{"Descrizione", numero == 1 ? marca(f.numRif) : u"Pezzo %1"_s.arg(numero)},
                 {"Qta", r.qta.toDouble()},
                 {"ValUnitario", r.prezzo.toDouble()},
                 {"ValTotale", r.totale},
                 {"ScontoTot", r.sconti},
                 {"Iva", r.iva},
                 {"SoggRitAcc", r.ritenuta ? u"S"_s : u"N"_s}});
        }
        numero = 0;
        for (const SpesaGenerata &s : f.spese)
            tdb.inserisci("FatSpese", {{"Anno", 2024},
                                       {"NumRif", f.numRif},
                                       {"Riga", ++numero},
                                       {"Spesa", u"TRA"_s},
                                       {"Iva", s.iva},
                                       {"Importo", s.importo}});
        numero = 0;
        for (const ScadenzaGenerata &s : f.scadenze)
            tdb.inserisci("FatScadenze", {{"Anno", 2024},
                                          {"NumRif", f.numRif},
                                          {"Rata", ++numero},
                                          {"DataScad", s.data},
                                          {"Importo", s.importo},
                                          {"ImportoEuro", s.importo},
                                          {"PagTipo", s.tipo}});
    }

    QString valore(const QString &sql) { return tdb.valore(sql).toString(); }

    static QString marca(int numRif) { return u"Articolo GEN#%1#"_s.arg(numRif); }

    /// The documents left in the output folder, by the invoice whose mark they hold: hub files
    /// decoded, the others as written.
    QHash<int, QString> documentiScritti() const
    {
        QHash<int, QString> documenti;
        const QDir uscita(cartella.filePath(u"uscita"_s));
        static const QRegularExpression re(u"GEN#([0-9]+)#"_s,
                                           QRegularExpression::CaseInsensitiveOption);
        for (const QString &nome : uscita.entryList(QDir::Files)) {
            QFile file(uscita.filePath(nome));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray dati = file.readAll();
            const QString testo = nome.endsWith(u".hub"_s, Qt::CaseInsensitive)
                                      ? QString::fromUtf8(QByteArray::fromBase64(dati))
                                      : QString::fromUtf8(dati);
            const QRegularExpressionMatch m = re.match(testo);
            if (m.hasMatch())
                documenti.insert(m.captured(1).toInt(), testo);
        }
        return documenti;
    }

    void svuotaUscita()
    {
        QDir uscita(cartella.filePath(u"uscita"_s));
        for (const QString &nome : uscita.entryList(QDir::Files))
            uscita.remove(nome);
        QFile::remove(motore.osFileLog);
    }

    QString logRun() const
    {
        QFile f(motore.osFileLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    /// One run (pre-print 0 or final 1) over the invoices drawn, and its check of each of them.
    void estrai(qint16 tipoSta, const QList<FatturaGenerata> &fatture, std::uint32_t seme)
    {
        svuotaUscita();
        motore.oiTipoSta = tipoSta;
        motore.olNumRifDa = fatture.constFirst().numRif;
        motore.olNumRifA = fatture.constLast().numRif;
        messaggi.azzera();
        {
            sc_test::RegistrazioniProva registrazioni;
            motore.AvviaStampa();
        }
        const QString errori = motore.msErrori;
        const QStringList righeLog = logRun().split(u"\r\n"_s);
        const QHash<int, QString> documenti = documentiScritti();
        const char *run = tipoSta == 0 ? "pre-print" : "final";

        for (const FatturaGenerata &f : fatture) {
            const QString rif = QString::number(f.numRif);
            const QString rigaLog = [&] {
                for (const QString &r : righeLog)
                    if (r.contains(u" n. rif. "_s + rif + u" "_s))
                        return r;
                return QString();
            }();
            const bool mancanti = rigaLog.contains(u" - Campi mancanti: "_s);
            const bool errore = errori.contains(u"Fattura n.rif "_s + rif + u" anno 2024: "_s)
                                || rigaLog.contains(u" - Errori: "_s);
            const QString hub = valore(u"SELECT FEHubInvio FROM FatTestFE WHERE NumRif = "_s + rif);
            const QString traccia =
                u"seed %1, %2 run, invoice %3\nlog: %4\nerrors: %5"_s.arg(seme).arg(
                    QString::fromLatin1(run), f.descrizione(), rigaLog, errori);

            if (hub == u"A"_s) {
                // Marked for the hub: its own hub file passes the check, and nothing refused it.
                EXPECT_EQ(1, tipoSta) << traccia.toStdString();
                QFile file(cartella.filePath(
                    u"uscita/"_s
                    + valore(u"SELECT FEFileXML FROM FatTestFE WHERE NumRif = "_s + rif)));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << traccia.toStdString();
                const QString documento = QString::fromUtf8(QByteArray::fromBase64(file.readAll()));
                const QList<ProblemaFatturaPA> problemi = ControlloFatturaPA::controlla(documento);
                EXPECT_TRUE(problemi.isEmpty())
                    << traccia.toStdString() << "\nproblems:\n"
                    << ControlloFatturaPA::testo(problemi).toStdString();
                EXPECT_FALSE(mancanti || errore) << traccia.toStdString();
                ++m_marcate;
                continue;
            }

            const auto documento = documenti.constFind(f.numRif);
            const QList<ProblemaFatturaPA> problemi =
                documento == documenti.cend() ? QList<ProblemaFatturaPA>()
                                              : ControlloFatturaPA::controlla(*documento);
            if (tipoSta == 1 || !problemi.isEmpty()) {
                // Not sent (or failing the check): the run must say why.
                EXPECT_TRUE(mancanti || errore)
                    << "neither marked for the hub nor refused: " << traccia.toStdString()
                    << "\nproblems:\n"
                    << ControlloFatturaPA::testo(problemi).toStdString();
            }
            if (!problemi.isEmpty() && !mancanti) {
                // A document the writer made without a missing field, that the check refuses.
                QStringList codici;
                for (const ProblemaFatturaPA &p : problemi)
                    if (!codici.contains(p.codice))
                        codici.append(p.codice);
                for (const QString &codice : std::as_const(codici))
                    ++m_perCodice[QString::fromLatin1(run) + u' ' + codice];
                m_rifiutate.append(QString::fromLatin1(run) + u" run, "_s + f.descrizione()
                                   + u"\n"_s + ControlloFatturaPA::testo(problemi));
            }
            if (mancanti) {
                const qsizetype da = rigaLog.indexOf(u" - Campi mancanti: "_s) + 19;
                const qsizetype a = rigaLog.indexOf(u" - "_s, da);
                const QStringList motivi = rigaLog.mid(da, a < 0 ? -1 : a - da).split(u" / "_s);
                for (const QString &motivo : motivi)
                    ++m_mancanti[QString::fromLatin1(run) + u' ' + motivo.trimmed()];
            }
        }
    }

    int m_marcate = 0;              ///< invoices marked for the hub in the final runs
    QStringList m_rifiutate;        ///< documents without missing fields that failed the check
    QMap<QString, int> m_perCodice; ///< those documents by run and rule
    QMap<QString, int> m_mancanti;  ///< missing fields by run and field
};

} // namespace

// Invoices drawn across quantities, discounts, prices with and without VAT, payments, advances,
// expenses, currencies,
// prefixes, customers, natures, withholding, stamp duty and split payment, through pre-print
// and final runs. SC_GENERATORE_FATTURE sets how many (40), SC_GENERATORE_SEME the seed; the
// documents the check refuses are listed by rule at the end.
TEST_F(ScaFatGeneratoreTest, EachDrawnInvoiceIsSentValidOrRefusedNeverSentInvalid)
{
    if (!sc_test::schemaDisponibile()) {
        if (sc_test::schemaFacoltativo())
            GTEST_SKIP() << sc_test::motivoSchemaAssente().toStdString();
        return;
    }
    bool ok = false;
    const std::uint32_t letto = qEnvironmentVariableIntValue("SC_GENERATORE_SEME", &ok);
    const std::uint32_t seme = ok ? letto : 20240331u;
    GeneratoreFatture g(seme);
    const int totale = fattureDaGenerare();
    for (int primo = 0; primo < totale && !HasFatalFailure(); primo += FatturePerGiro) {
        QList<FatturaGenerata> fatture;
        for (int i = primo; i < qMin(totale, primo + FatturePerGiro); ++i)
            fatture.append(genera(g, 100 + i));
        estrai(0, fatture, seme);
        estrai(1, fatture, seme);
    }
    // The generator is no use if nothing it draws can be sent.
    EXPECT_GT(m_marcate, 0);

    std::cout << "[ generator ] seed " << seme << ": " << totale << " invoices, " << m_marcate
              << " sent, " << m_rifiutate.size() << " documents refused by the check\n";
    for (auto it = m_mancanti.cbegin(); it != m_mancanti.cend(); ++it)
        std::cout << "[ generator ] missing field, " << it.key().toStdString() << ": " << *it
                  << "\n";
    for (auto it = m_perCodice.cbegin(); it != m_perCodice.cend(); ++it)
        std::cout << "[ generator ] refused by the check, " << it.key().toStdString() << ": " << *it
                  << "\n";
    for (const QString &documento : std::as_const(m_rifiutate))
        std::cout << "[ generator ] " << documento.toStdString() << "\n";
}
