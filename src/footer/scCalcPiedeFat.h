#pragma once

#include "footer/ImportiRiepIva.h"
#include "footer/bolli.h"
#include "footer/scIve.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include "suite/util/CollVett.h"
#include "suite/util/MemoriaRisposte.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class GestRecordset;
struct AccessoPiedeProva;

/// Footer of one document: VAT summary, totals, stamps, withholding, amount to pay.
/// Problems are counted in oiNumErrori and described in osErrori; nothing is thrown to the caller.
/// The owner names the four tables once and runs CalcPiedeFat for each document; every result is
/// reset at the start of a run, so nothing of a previous document stays in the next one.
class scCalcPiedeFat final
{
public:
    scCalcPiedeFat();
    ~scCalcPiedeFat();
    scCalcPiedeFat(const scCalcPiedeFat &) = delete;
    scCalcPiedeFat &operator=(const scCalcPiedeFat &) = delete;

    // Results of the last run (amounts are Currency unless said).
    scIve ogIve;                  ///< VAT summary: VAT lines, their accounts and slices
    Currency odTotMerce;          ///< goods total (net of VAT when prices include it)
    Currency odTotEsente;         ///< exempt and non-taxable amounts (stamps when obBolliEsenti)
    Currency odTotEsenteAppBol;   ///< exempt amounts that count for the exempt-invoice stamp
    Currency odTotSpese;          ///< expenses total
    Currency odTotFattura;        ///< document total
    Currency odTotPagare;         ///< amount to pay
    Currency odTotImponibile;     ///< taxable total
    Currency odTotIva;            ///< VAT total
    Currency odTotBolli;          ///< stamp-duty total
    Currency odTotImpOmaggi;      ///< taxable amount of the gift lines
    Currency odTotOmaggiNoIva;    ///< gifts total without VAT
    Currency odTotOmaggi;         ///< gifts total taken off the amount to pay
    Currency odTotImpRitAcc;      ///< withholding-tax base
    Currency odTotImpRitAccEff;   ///< effective withholding-tax base
    Currency odRitAcc;            ///< withholding-tax amount
    Currency ouPercCassaPrev;     ///< pension-fund percentage
    Currency ouTotCassaPrev;      ///< pension-fund amount
    Currency odAbbuono;           ///< rounding allowance of the header
    Currency odAcconto;           ///< advance already paid, from the header
    bool obFattEsente = false;    ///< the whole document is exempt
    QString osGruppoBol;          ///< stamp account: group
    QString osMastroBol;          ///< stamp account: ledger
    QString osContoBol;           ///< stamp account: code
    Currency odScontoPag;         ///< total percentage of the header's payment-discount chain
    QString osScontoPag;          ///< the header's payment-discount chain
    bool obApplScontoPag = false; ///< a payment discount was applied
    CollVett ogSpese;             ///< expense amounts by print reference
    CollVett ogSpesePerc;         ///< computed expense amounts by expense line number
    bool obOmaSIvaPres = false;   ///< some line is a gift of kind "I"
    bool obOmaTotPres = false;    ///< some line is a gift of kind "S"

    // Inputs, kept from run to run.
    QString osTabTesta = QStringLiteral("FatTest");
    QString osTabDett = QStringLiteral("FatDett");
    QString osTabLiv = QStringLiteral("FatLiv");     ///< "" for none
    QString osTabSpese = QStringLiteral("FatSpese"); ///< "" for none

    double odTotBolliScad = 0;       ///< sum of the stamps of the due dates
    bool obBolliEsenti = false;      ///< the stamp counts among the exempt amounts
    QString osTipoGest;              ///< input: "A" for a supplier-side document
    bool obErrNoDett = true;         ///< input: a document without lines is an error
    QString osErrori;                ///< the error list of the last run
    qint16 oiNumErrori = 0;          ///< errors of the last run, also those beyond the 30 described
    qint16 oiNumSconti = 0;          ///< line-discount steps of the goods totals
    bool obCassaPrevNoImpon = false; ///< the pension fund is taken off the amount to pay
    QString osCassaPrevGruppo;       ///< pension-fund account: group
    QString osCassaPrevMastro;       ///< pension-fund account: ledger
    QString osCassaPrevConto;        ///< pension-fund account: code

    /// Computes the footer of document piAnno/plNumRif of the four tables. pbCalcRitAcc true
    /// takes only the rows subject to withholding and leaves out withholding, pension fund and
    /// stamps; pdPercRitAcc below 0 takes the header's withholding percentage; pvAddBolli, when
    /// given, replaces the header's Bolli as the add-stamps text.
    void CalcPiedeFat(int piAnno, qint32 plNumRif, bool pbCalcRitAcc, double pdPercRitAcc,
                      const std::optional<QString> &pvAddBolli = std::nullopt);
    /// Resets every result, the VAT summary, the expense stores and the error list.
    void AzzeraVarPiede();
    /// The stamp of due date piNumScad; error 9 outside the array.
    double odSpeseScad(qint16 piNumScad) const;
    void odSpeseScad(qint16 piNumScad, double mdSpesaScad);
    /// The number of due dates that carry a stamp, 0 when none; never fails.
    qint16 oiSpeseScadNum() const;
    /// Sets the VAT-inclusive expense amounts of every VAT line, account and account's slice
    /// without cost centre and competence from the net ones.
    void CalcIvSpese(qint16 piNumDec);
    /// The goods total at line-discount step piIndSco (1 before any discount), 0 outside 1 to
    /// oiNumSconti.
    double odTotMerceSco(qint16 piIndSco) const;

    /// pbConserva true starts a run of documents: until false, the footer keeps what it reads of
    /// the tables such a run never writes (the stamp table by currency, the stamps' VAT code,
    /// the payment terms of the due dates by code, a code without a row included) and the
    /// menu's values it reads, instead of reading them again for every document; false forgets
    /// them. Outside a run every document reads them again, so a change to those tables or
    /// values between documents is seen.
    void ConservaTabelle(bool pbConserva);
    /// The payment terms kept for the due-date calculations of the run; null outside a run.
    TerminiConservati *TerminiRun() const;

    // Withholding tax.
    /// Withholding base and amount of the current document (odTotImpRitAcc, odTotImpRitAccEff,
    /// odRitAcc) from a second run of the same document on the rows subject to withholding.
    /// pdPercRitAcc of 100 or more is a composite code (rate, then the share of the base). When
    /// that run fails the three members keep their values, its errors join this run's list
    /// and the message window shows them.
    void CalcRitAcc(double pdPercRitAcc, qint16 piNumDec);

private:
    friend struct AccessoPiedeProva; // tests and measurements reach the private procedures

    // Values that one phase of a run leaves for the later ones.
    struct ValoriRun
    {
        bool bBolliDaTesta = true;
        QString sContoVenDef;
        bool bGestVuotiCauz = false;
        QString sPrezziIvati = QStringLiteral("N");
        qint16 iNumDec = 0;
        QString sMoneta;
        QString sTipoEffetto;
        bool bBolliAttivi = false;
        QString sSql;
        Currency dTotMerceImpon;
        QHash<QString, double> percentualiCatene; // total percentage of each chain met
        // Per discount text of a line, the total percentage after each of its discounts, then
        // the one given to the later steps.
        QHash<QString, QList<double>> gradiniCatene;
        ParametriBolli bolli; // the stamp table's parameters
        // The expense rows read by the expense phase, left open for the pension-fund pass so
        // that it walks them again instead of opening the same statement twice; "" when the
        // document has no expenses table.
        QString sKeySpese;
        // The document's queries opened by this run, their keys by their texts.
        QHash<QString, QString> aperte;
        // A pension-fund row that the pension-fund pass will book: with VAT-inclusive prices
        // that pass rebuilds the VAT-inclusive expenses from the net ones.
        bool bCassaPrevDaPassare = false;

        // Expenses: the stamp on bills that a "T" expense row sets in place of the stamp
        // table's (read by the stamp step).
        struct BolloSpesa
        {
            bool bBolliDaSpesa = false;
            QString sIvaBollo;
            QString sContoBollo;
            Currency dPercBollo;
            Currency dArrotBollo;
            QString sModoArrotBollo;
            double dMinBollo = 0;
            double dMaxBollo = 0;
        };
        BolloSpesa bolloSpesa;
    };

    // What ConservaTabelle keeps while a run of documents lasts.
    struct TabelleConservate
    {
        MemoriaRisposte<QString, std::optional<ParametriBolli>>
            bolli; // by currency; none: no stamps
        MemoriaRisposte<QString, std::optional<DatiIvaBollo>> ivaBolli; // by VAT code; none: no row
        TerminiConservati termini;
        // The menu's named values and personal parameters the footer reads, by name.
        MemoriaRisposte<QString, Variant> valoriMenu;
        // The queries' texts but for the document's key, by the settings they are made of.
        MemoriaRisposte<QString, QString> testiSql;
    };
    std::shared_ptr<TabelleConservate> m_tabelle; // null outside a run

    /// A menu value, a personal parameter ("" when missing): kept for a run, else read again
    /// (scCalcPiedeFat_testa.cpp).
    Variant valoreMenu(const QString &nome) const;
    Variant parametroPersonale(const QString &sezione, const QString &chiave) const;

    // Phases of a run, in their order; a phase that returns false ends the run.
    void eseguiFasi(bool pbCalcRitAcc, double pdPercRitAcc,
                    const std::optional<QString> &pvAddBolli);
    bool leggiTestata();                                               // scCalcPiedeFat_testa.cpp
    bool leggiDettagli(bool pbCalcRitAcc);                             // scCalcPiedeFat_righe.cpp
    void calcolaTotali();                                              // scCalcPiedeFat_totali.cpp
    void parteFinale();                                                // scCalcPiedeFat_totali.cpp
    void CalcScontoPag(const QString &psPrezziIvati, qint16 piNumDec); // _sconto.cpp
    void CalcIvaPiede(const QString &psPrezziIvati, qint16 piNumDec);  // _iva.cpp

    // Phases of the expenses and the withholding tax.
    void leggiSpese(bool pbCalcRitAcc);        // _spese.cpp: expense rows into the summary
    void ripartisciIvaSpese();                 // _ripartizione.cpp: exempt document, split
    void calcolaRitenuta(double pdPercRitAcc); // _ritenuta.cpp: withholding, pension fund

    // Stamp duty (scCalcPiedeFat_bolli.cpp): the stamp table after the header, the stamps after
    // the totals, booked into the document total, the exempt total and the VAT summary.
    void leggiBolli();
    bool leggiTabBolli(ParametriBolli &par);
    bool leggiIvaBollo(const QString &iva, DatiIvaBollo &dati);
    void calcolaBolli(const std::optional<QString> &pvAddBolli);
    ParametriBolli parametriBolli() const;
    void bolliEffetti(const ParametriBolli &par);
    void speseBolliScadenze(const ParametriBolli &par, Currency puBase, const PagamentoDoc &pag);
    void aggiungiBolli(Currency puBolli);
    void registraBolli(const ParametriBolli &par, const DatiIvaBollo *pDatiIva);

    // Query texts.
    /// A field the footer reads of a query: its table, or "" where it reads the name alone.
    struct CampoLetto
    {
        QString tabella;
        QString nome;
    };
    /// The fields the lines query gives and the footer reads (scCalcPiedeFat_righe.cpp).
    QList<CampoLetto> campiLettiDett() const;
    /// The select list of the fields read, table by table in the query's order: a field asked
    /// of its table comes from that table when it has it; a field asked by name alone, or of a
    /// table without it, comes from every table of the list that has it, so that each name
    /// finds the column it would find among all the tables' columns. A table the database does
    /// not describe gives all its columns ("T.*"). One element per table, "" when none; kept
    /// by database, query (psQuery) and tables.
    QStringList colonneLette(const QString &psQuery, const QStringList &tabelle,
                             const QList<CampoLetto> &campi) const;
    /// A part of a query's text made by fa: kept for a run under chiave, else made again.
    template <typename Fa> QString testoRun(const QString &chiave, Fa &&fa) const
    {
        return m_tabelle ? m_tabelle->testiSql.risposta(chiave, std::forward<Fa>(fa)) : fa();
    }
    void PrepSqlTestaPiede(QString &sSql) const;
    void prepSqlTestaPiede(QString &sSql) const; // its columns and joins
    void PrepSqlDettPiede(QString &sSql, bool bGestVuotiCauz) const;
    void PrepSqlSpesePiede(QString &sSql) const;

    /// Appends one entry to the error list: at most 30, then one line of points.
    void AccodaErrorePiede(qint32 plNumErr, const QString &psErrore);

    // Helpers of the phases.
    struct CampiRiga;
    void accumulaRiga(const CampiRiga &campi, bool livelli, bool pbCalcRitAcc);
    void accumulaGradini(scIva &iva, Currency prezzo, const Variant &qta, const Variant &scontoTot);
    const QList<double> &percentualiGradini(const QString &sconti);
    void riconcilia(scIva &iva, scControP &ultimo, Currency diffImpon, Currency diffImpos,
                    Currency primaImpon, Currency primaImpos);
    GestRecordset &recordset();
    QString apriQuery(const QString &sql);
    /// An account of a VAT line and one of its slices.
    struct ContoIva
    {
        scControP *conto = nullptr;
        scControPCDCComp *fetta = nullptr;
    };
    /// Makes sure the VAT line has the account and the account the slice, and gives both.
    static ContoIva preparaConto(scIva &iva, const QString &conto, const QString &centroDiCosto,
                                 const QString &competenza);
    /// Adds v to one amount of the VAT line, of its account and of the account's slice.
    static void accumula(scIva &iva, const QString &conto, const QString &centroDiCosto,
                         const QString &competenza, ImportoRiep importo, Currency v);
    static void accumula(scIva &iva, const ContoIva &conto, ImportoRiep importo, Currency v);

    // Expenses, their split and the withholding tax (scCalcPiedeFat_spese.cpp,
    // scCalcPiedeFat_ripartizione.cpp, scCalcPiedeFat_ritenuta.cpp).
    struct CampiSpesa;
    struct IvaSpesa;
    struct VoceErrore
    {
        qint32 numero = 0;
        QString testo;
    };
    void accumulaSpesa(const CampiSpesa &campi, bool pbCalcRitAcc);
    void leggiBolloSpesa(const CampiSpesa &campi);
    IvaSpesa leggiIvaSpesa(const CampiSpesa &campi) const;
    scIva &prenotaSpesa(const IvaSpesa &datiIva, const QString &conto);
    Currency arrotondaSpesa(const Variant &valore) const;
    bool spesaFissaApplicabile(Currency minimo, Currency massimo) const;
    void aggiungiSpesaStampa(const QString &rifStampa, Currency importo);
    void ripartisciSuPrima(scIva &daRipartire, const QString &psPrimaIva);
    void calcolaIncidenze(Currency totaleBase);
    void ripartisciQuote(scIva &daRipartire);
    void passaCassaPrev(double dPercRitAcc);
    bool accumulaCassaPrev(const CampiSpesa &campi, double dPercRitAcc);
    QList<VoceErrore> m_vociErrore; // the entries of the run's error list, number and text
    // The select lists of colonneLette: the tables' columns do not change while the object
    // lives.
    mutable QHash<QString, QStringList> m_colonneLette;

    std::shared_ptr<GestRecordset> mgRecordset; // every query of the run, released at its end
    // The withholding pass's owner's queries of the same document, by their texts: the pass
    // walks those rows again instead of opening the same statements twice. Null in any other run.
    const QHash<QString, QString> *m_aperteProprietario = nullptr;
    QString msKeyTesta;
    QString msKeyDett;
    QString msKeySpese;
    qint16 miAnno = 0;
    qint32 mlNumRif = 0;
    bool mbGesTaglie = false;
    QString msFase; // phase of the run, quoted in the error entry; "" between runs
    QString msRegimeMargine;
    bool mbScoPagSuDett = false;
    QList<double> mdSpeseScad{0.0, 0.0}; // stamp of each due date, from element 1
    QList<double> mdTotMerceSco{0.0};    // goods total at each line-discount step
    ValoriRun m_run;
};
