#include "einvoice/VociFatture.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

vb::Date giorno(int anno, int mese, int g)
{
    return vb::Date::fromQDate(QDate(anno, mese, g));
}

} // namespace

TEST(VociFatture, TheMessageListsEachInvoiceUnderItsTitleInOrder)
{
    struct Voce
    {
        Variant anno, numRif, numDoc;
        QString prefisso;
        vb::Date data;
        QString testo;
    };
    // Whole numbers of any integer type, and values kept as their own text: a Null number, a
    // text, a number with decimals, a negative number. Prefixes shown after the number, in
    // capitals, but for blank ones and "."; invoices without number and date not numbered yet.
    const QList<Voce> voci = {
        {Variant(qint16(2026)), Variant(qint32(4)), Variant(qint32(4)), u"af"_s,
         giorno(2026, 3, 31), u"\r\nSegnalazione di ogni fattura"_s},
        {Variant(qint16(2026)), Variant(qint32(5)), Variant::null(), u"A"_s, giorno(2026, 3, 1),
         u"\r\nSegnalazione di ogni fattura"_s},
        {Variant(quint8(7)), Variant(u"12A"_s), Variant(2.5), u"."_s, giorno(2025, 12, 9),
         u"\r\nScadenza 1 senza ABI o CAB\r\nAggiunto uno 0 al codice destinatario"_s},
        {Variant(qint32(2024)), Variant(qint32(2000000000)), Variant(qint32(-3)), QString(),
         giorno(2024, 2, 29), u"\r\nSegnalazione di ogni fattura"_s},
        {Variant(qint16(2026)), Variant(qint32(6)), Variant(qint32(0)), u"AF"_s, vb::DataVuota(),
         u"\r\nDataScadenzaPagamento Anticipo"_s},
        {Variant(qint16(2026)), Variant(qint32(7)), Variant::null(), u"  "_s, vb::DataVuota(),
         u"\r\nDataScadenzaPagamento Anticipo"_s},
        {Variant(qint16(2026)), Variant(qint32(8)), Variant(qint32(0)), u"."_s, giorno(2026, 3, 31),
         u"\r\nDataScadenzaPagamento Anticipo"_s},
    };
    VociFatture elenco;
    EXPECT_TRUE(elenco.isEmpty());
    for (const Voce &v : voci)
        elenco.aggiungi(v.anno, v.numRif, v.numDoc, v.prefisso, v.data, v.testo);
    EXPECT_FALSE(elenco.isEmpty());

    EXPECT_EQ(u"Segnalazioni non bloccanti "
              "\r\nFattura anno 2026 n. rif. 4 n. doc. 4/AF del 31/03/2026"
              "\r\nSegnalazione di ogni fattura"
              "\r\nFattura anno 2026 n. rif. 5 n. doc. /A del 01/03/2026"
              "\r\nSegnalazione di ogni fattura"
              "\r\nFattura anno 7 n. rif. 12A n. doc. 2,5 del 09/12/2025"
              "\r\nScadenza 1 senza ABI o CAB\r\nAggiunto uno 0 al codice destinatario"
              "\r\nFattura anno 2024 n. rif. 2000000000 n. doc. -3 del 29/02/2024"
              "\r\nSegnalazione di ogni fattura"
              "\r\nFattura anno 2026 n. rif. 6 (non ancora numerata)"
              "\r\nDataScadenzaPagamento Anticipo"
              "\r\nFattura anno 2026 n. rif. 7 (non ancora numerata)"
              "\r\nDataScadenzaPagamento Anticipo"
              "\r\nFattura anno 2026 n. rif. 8 n. doc. 0 del 31/03/2026"
              "\r\nDataScadenzaPagamento Anticipo"_s,
              elenco.messaggio(u"Segnalazioni non bloccanti "_s));
    // Each title as the log line writes it.
    for (const Voce &v : voci)
        EXPECT_TRUE(elenco.messaggio(QString()).contains(
            u"\r\n"_s + VociFatture::titolo(v.anno, v.numRif, v.numDoc, v.prefisso, v.data)
            + v.testo));

    elenco.clear();
    EXPECT_TRUE(elenco.isEmpty());
    EXPECT_EQ(u"Intestazione"_s, elenco.messaggio(u"Intestazione"_s));
}

TEST(VociFatture, WhatEveryInvoiceOfTheRunSharesIsTakenOutOnce)
{
    const QString comune = u"Segnalazione di ogni fattura"_s;
    const QString pec = u"Cliente 1 senza PEC"_s;
    const QString abi = u"Scadenza 1 senza ABI o CAB"_s;
    struct Caso
    {
        const char *nome;
        QList<QString> testi; ///< one an invoice listed
        qsizetype fatture;    ///< the invoices the run went through
        QStringList comuni;
        QString resto; ///< the message after the heading
    };
    const auto t = [](std::initializer_list<QString> righe) -> QString {
        QString testo;
        for (const QString &r : righe)
            testo += u"\r\n"_s + r;
        return testo;
    };
    const auto titolo = [](int n) -> QString {
        return u"\r\nFattura anno 2026 n. rif. "_s + QString::number(n) + u" n. doc. "_s
               + QString::number(n) + u" del 31/03/2026"_s;
    };
    const QList<Caso> casi = {
        {"shared by all, one invoice has more",
         {t({comune}), t({pec, comune}), t({comune})},
         3,
         {comune},
         titolo(2) + t({pec})},
        {"two shared, in the first invoice's order",
         {t({abi, comune}), t({comune, abi})},
         2,
         {abi, comune},
         QString()},
        {"an invoice of the run without warnings: nothing shared",
         {t({comune}), t({comune})},
         3,
         {},
         titolo(1) + t({comune}) + titolo(2) + t({comune})},
        {"a run of one invoice: nothing shared", {t({comune})}, 1, {}, titolo(1) + t({comune})},
        {"nothing in common",
         {t({comune}), t({pec})},
         2,
         {},
         titolo(1) + t({comune}) + titolo(2) + t({pec})},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        VociFatture elenco;
        int n = 0;
        for (const QString &testo : c.testi) {
            ++n;
            elenco.aggiungi(Variant(qint16(2026)), Variant(qint32(n)), Variant(qint32(n)),
                            QString(), giorno(2026, 3, 31), testo);
        }
        EXPECT_EQ(c.comuni, elenco.togliComuni(c.fatture));
        EXPECT_EQ(c.resto, elenco.messaggio(QString()));
        EXPECT_EQ(c.resto.isEmpty(), elenco.isEmpty());
    }
}
