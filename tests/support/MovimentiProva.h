#pragma once

#include "support/TestDb.h"

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>

namespace sc_test {

/// Rows of warehouse movements of 2024 for the postings' tests: the articles and causals they
/// need, headers, lines of a line table or of its scratch copy ("MovMagDett", "MovMagDettApp"),
/// level lines, serials and lots, and the invoices they are written from. Each row gets its key
/// and the fields every test gives it; a test adds its own (altri), which replace those of the
/// same name.
class MovimentiProva final
{
public:
    using Campi = QList<TestDb::Campo>;
    static constexpr int Anno = 2024;

    explicit MovimentiProva(TestDb &db)
        : m_db(db)
    {}

    /// The program's decimals of the postings' tests: quantities 2, lire 0 (1 in running
    /// values), euro 2 (3 in running values).
    static void impostaDecimali();
    /// The value fields of qta pieces at unitario each: ValUnitario, ValTotale, ValEuro.
    static Campi valori(double unitario, double qta);

    /// Articles kept in stock; "ARTL" is managed by size levels (level group "TG").
    void articoli(const QStringList &codici);
    /// A purchase causal: a load from a supplier into a warehouse, sign "+".
    void causaleAcquisto(const QString &codice, const Campi &altri = {});
    /// A sale causal: an unload from a warehouse to a customer, sign "+".
    void causaleVendita(const QString &codice, const Campi &altri = {});
    /// A header numReg of 10/03/2024 in euro at exchange 1 without expenses, with its
    /// warehouses and party (altri, which may also replace any of those values).
    void testata(qint32 numReg, const QString &causale, const Campi &altri);
    /// Header numReg of 10/03/2024, a purchase from supplier 04-01-0007 into warehouse "M1".
    void testataAcquisto(qint32 numReg, const QString &causale = QStringLiteral("CAU"));
    /// Header numReg of 10/03/2024, a move from warehouse "M1" to "M2" with supplier
    /// 04-01-0007.
    void testataTrasferimento(qint32 numReg, const QString &causale = QStringLiteral("CAU"));
    /// Header numReg of 10/03/2024, a sale from warehouse "M1".
    void testataVendita(qint32 numReg, const QString &causale = QStringLiteral("VEN"));
    /// Line rigLiv (its order too) of qta pieces of the article, all of them to post.
    void riga(QAnyStringView tabella, qint32 numReg, qint32 rigLiv, const QString &articolo,
              double qta, const Campi &altri = {});
    /// A level line of line rigLiv: first level livello, second "ROSSO", qta pieces to post.
    void rigaLivello(QAnyStringView tabella, qint32 numReg, qint32 rigLiv, const QString &livello,
                     double qta, const Campi &altri = {});
    /// A serial loaded by line rigLiv.
    void matricola(QAnyStringView tabella, qint32 numReg, qint32 rigLiv, const QString &codice);
    /// Lot codice of the article, 2 pieces loaded by line rigLiv from supplier 04-01-0007.
    void lotto(QAnyStringView tabella, qint32 numReg, qint32 rigLiv, const QString &articolo,
               const QString &codice);
    /// Lot codice of supplier 12-20-0001, qta pieces of the article sold by line rigLiv.
    void lottoVenduto(QAnyStringView tabella, qint32 numReg, qint32 rigLiv, const QString &articolo,
                      const QString &codice, double qta, const Campi &altri = {});
    /// The currency "Euro" (2 decimals) and the VAT code "22" (ordinary, at 22 %).
    void euroEIva22();
    /// Invoice numRif of 2024 in euro, prices without VAT, as the postings read it.
    void fattura(qint32 numRif, const Campi &altri = {});

    /// The rows of a query, each as its fields joined by "|", Null as "Null"; a failing query
    /// fails the test.
    QStringList righeLette(const QString &sql);

private:
    /// The key of a line's row: year, movement, line.
    static Campi chiave(qint32 numReg, qint32 rigLiv);
    /// A causal of movements of one warehouse ("N"), sign "+", of the kind given.
    void causale(const QString &codice, const Campi &tipo, const Campi &altri);
    void inserisci(QAnyStringView tabella, Campi campi, const Campi &altri);

    TestDb &m_db;
};

} // namespace sc_test
