// The final extraction of the demo company as a user runs it, seen through what it posts: the
// summary invoices' delivery-note movements re-valued at the invoices' amounts, the agents'
// commissions of every kind, the costs, supplier data and price lists that posting keeps, the
// credit note and the invoice without stock lines. A second final run finds nothing to do.
#include "e2e/CorsaProgramma.h"
#include "support/ControlloGiacenze.h"
#include "support/SchemaFatturaPA.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString FinestraFinale = u"frmScaFat"_s;
constexpr int LimiteFinaleMs = 120000;

QJsonObject azioneFinale(const QString &tipo, const QString &controllo = QString(), int indice = -1,
                         const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
{
    return CorsaProgramma::azione(FinestraFinale, tipo, controllo, indice, valore);
}

/// The final extraction of every unprinted invoice at the end of March, loaded on the hub at once,
/// waiting for the hub's answer when one is given.
QList<QJsonObject> estrazioneDefinitiva(const QString &attesa)
{
    // Every kind of account: the customers' invoices and the supplier's self-billing one.
    QList<QJsonObject> azioni{azioneFinale(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
                              azioneFinale(u"opzione"_s, u"optTipoFattura"_s, 2),
                              azioneFinale(u"opzione"_s, u"OptTipoSta"_s, 1),
                              azioneFinale(u"opzione"_s, u"OptCarHub"_s, 0),
                              azioneFinale(u"clic"_s, u"ComEstrai"_s)};
    if (!attesa.isEmpty()) {
        QJsonObject o = azioneFinale(u"attendi"_s, QString(), -1, attesa);
        o.insert(u"limiteMs"_s, 60000);
        azioni << o;
    }
    return azioni << azioneFinale(u"chiudi"_s);
}

QByteArray contenutoFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FinaleDocumentiDemo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corsa.valida());
        QString errore;
        ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
    }

    void esegui(const QList<QJsonObject> &azioni)
    {
        corsa.impostaAzioni(azioni);
        const CorsaProgramma::Esito esito = corsa.eseguiFinestra(FinestraFinale, LimiteFinaleMs);
        ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(QProcess::NormalExit, esito.stato) << esito.uscita.toStdString();
        EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    }

    /// The stock check of the demo company, by levels: the demo manages sizes.
    QStringList controlloGiacenze() const
    {
        return sc_test::ControlloGiacenze(corsa.demo() + u"/azienda.db"_s, true);
    }

    QStringList testiMessaggi() const
    {
        QStringList t;
        for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
            t << m.tipo + u": "_s + m.testo;
        return t;
    }

    /// The number an invoice got at the final run.
    QString numeroDi(int numRif) const
    {
        return corsa
            .righe(u"SELECT NumDoc FROM FatTest WHERE Anno = 2026 AND NumRif = %1"_s.arg(numRif))
            .value(0);
    }

    /// The commissions of an invoice: each header with its rows, in the order written.
    QStringList provvigioniDi(int numRif) const
    {
        return corsa.righe(
            u"SELECT h.Agente, h.Moneta, h.Cambio, h.TotMerceFatt, h.ImportoFatt, "
            "h.SubAgente, h.TipoCalcoloAge, h.TipoCalcoloSub, d.RigDet, d.Articolo, "
            "d.Descrizione, d.Qta, d.ImponProvv, d.PercProvv, d.Provvigione, d.ProvvigioneEuro, "
            "d.PercProvvSub, d.ProvvigioneSub FROM FattProvTes h JOIN FattProvDett d ON d.IdTest "
            "= h.IdTest JOIN FatTest f ON f.Anno = 2026 AND f.FattDocumento = h.FattDocumento "
            "AND f.PreDoc = h.PreDoc AND f.NumDoc = h.NumDoc WHERE f.NumRif = %1 ORDER BY "
            "h.IdTest, d.RigDet"_s.arg(numRif));
    }

    CorsaProgramma corsa;
};

TEST_F(FinaleDocumentiDemo, TheFinalRunPostsEveryRoadAndASecondRunChangesNoRow)
{
    // The demo as created is consistent: the run starts from sound stock rows.
    ASSERT_EQ(QStringList(), controlloGiacenze());

    const QString daStampare =
        corsa.righe(u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND Stato = ''"_s).value(0);
    esegui(estrazioneDefinitiva(u"Inviate "_s + daStampare + u" fatture"_s));

    // Every invoice printed, numbered contiguously after the three printed before; the
    // self-billing invoice, the last, the first of its own prefix.
    const QStringList numeri = corsa.righe(
        u"SELECT NumRif, Stato, PreDoc, NumDoc FROM FatTest WHERE Anno = 2026 ORDER BY NumRif"_s);
    ASSERT_EQ(22, numeri.size());
    for (int i = 0; i < numeri.size() - 1; ++i)
        EXPECT_EQ(u"S|A|%1"_s.arg(i + 1), numeri[i].section(u'|', 1)) << numeri[i].toStdString();
    EXPECT_EQ(u"22|S|AF|1"_s, numeri.last());

    // Every document the hub took is a valid FatturaPA document.
    const QString hub = corsa.demo() + u"/hub-uscita"_s;
    const QStringList inviati = QDir(hub).entryList({u"*.hub"_s}, QDir::Files, QDir::Name);
    EXPECT_EQ(daStampare.toInt(), inviati.size());
    for (const QString &nome : inviati)
        SC_EXPECT_FATTURAPA_VALIDA(
            QString::fromUtf8(QByteArray::fromBase64(contenutoFile(hub + u'/' + nome))));

    // The summary invoices' delivery-note movements carry the invoices' amounts, keeping their
    // own; the one in dollars of February takes the invoice's rate and keeps its own.
    EXPECT_EQ((QStringList{u"101|USD|1.082|1.079|0"_s, u"102|USD|1.082||0"_s, u"103|Euro|1||20"_s,
                           u"104|Euro|1||12"_s}),
              corsa.righe(u"SELECT NumReg, Moneta, Cambio, CambioDocOrig, "
                          "ImportoSpese FROM MovMagTes WHERE Anno = 2026 AND "
                          "NumReg BETWEEN 101 AND 104 ORDER BY NumReg"_s));
    // The returns of the summed invoice line take its unit price, each its own quantity.
    EXPECT_EQ((QStringList{u"101|1|RAD-AL600|10|52|520|480.59|930552|50|500|31|0"_s,
                           u"102|1|VAS-EXP8|5|38|190|175.6|340009|36|180|22|0"_s,
                           u"103|1|MIX-TERM|4|58|232|232|449215|55|220|48|0"_s,
                           u"103|2|VAS-EXP8|3|31|93|93|180073|30|90|22|0"_s,
                           u"104|1|MIX-TERM|6|58|348|348|673822|55|330|48|0"_s}),
              corsa.righe(u"SELECT NumReg, RigLiv, Articolo, Qta, ValUnitario, ValTotale, "
                          "ValEuro, ValLire, ValUnitDocOrig, ValTotDocOrig, ValScarico, FlagStato "
                          "FROM MovMagDett WHERE Anno = 2026 AND NumReg BETWEEN 101 AND 104 "
                          "ORDER BY NumReg, RigLiv"_s));

    // A summary invoice posts its delivery notes' movements, none of its own.
    EXPECT_EQ((QStringList{u"18|0"_s, u"19|0"_s}),
              corsa.righe(u"SELECT NumRif, coalesce(NumMovim, 0) FROM FatTest WHERE NumRif IN (18, "
                          "19) ORDER BY NumRif"_s));

    // Commissions: on the total goods (T), line by line (L), by weight with a sub-agent (P), by
    // quantity (Q), and taken back by the credit note.
    // Invoice 18, in dollars, is settled in euro for its agent, whose sub-agent earns his own
    // amount per kilogram on the same weight.
    EXPECT_EQ(QStringList{u"AG01|Euro|1|2772.5|3424.95||T||1||Sul Totale merce|1|2772.5|5|138.63|"
                          "138.63|0|0"_s},
              provvigioniDi(4));
    EXPECT_EQ(QStringList{u"AG03|Euro|1|656.19|656.19|AG05|P|P|1||Sul Peso totale|85|656.19|0.5|"
                          "42.5|42.5|0.2|17"_s},
              provvigioniDi(18));
    EXPECT_EQ((QStringList{u"AG04|Euro|1|673|821.06||Q||1|MIX-TERM|Miscelatore termostatico 3/4\"|"
                           "10|580|1.5|15|15|0|0"_s,
                           u"AG04|Euro|1|673|821.06||Q||2|VAS-EXP8|Vaso di espansione 8 litri|3|"
                           "93|1.5|4.5|4.5|0|0"_s}),
              provvigioniDi(19));
    EXPECT_EQ(QStringList{u"AG01|Euro|1|-195|-237.9||T||1||Sul Totale merce|1|-195|5|-9.75|-9.75|"
                          "0|0"_s},
              provvigioniDi(20));
    EXPECT_EQ((QStringList{u"AG02|Euro|1|930|1134.6||L||1|SRV-MONT|Manodopera per installazione "
                           "impianti|16|720|3|21.6|21.6|0|0"_s,
                           u"AG02|Euro|1|930|1134.6||L||2|SRV-CONS|Consulenza tecnica e "
                           "progettazione impianti|3|210|3|6.3|6.3|0|0"_s}),
              provvigioniDi(21));

    // Costs, supplier data and the flagged price lists at the amounts of invoice 19: the last
    // cost and the supplier's cost bear the line's share of its movement's expenses (12.00 on
    // 348.00 of delivery note 24: 2.00 a unit; 20.00 on 325.00 of delivery note 23, of which
    // 93.00 on three vessels), the price lists the bare unit price, marked up by 25 % in the
    // resellers' list, whose row starts at the movement's date. The sale in dollars is valued
    // at the invoice's rate.
    EXPECT_EQ((QStringList{u"MIX-TERM|60|112304|2026-03-18|-10|-580|0|0"_s,
                           u"RAD-AL600|31|60024|2026-01-01|0|0|10|480.59"_s,
                           u"VAS-EXP8|32.9077|60024|2026-03-10|-3|-93|5|175.6"_s}),
              corsa.righe(u"SELECT Articolo, CostoUltimo, CostoUltimoLire, "
                          "substr(DataCostoUltimo, 1, 10), QtaAcquisti, ValAcquisti, QtaVenduto, "
                          "ValVenduto FROM ArticoliCosti WHERE Articolo IN ('RAD-AL600', "
                          "'VAS-EXP8', 'MIX-TERM') ORDER BY Articolo"_s));
    EXPECT_EQ((QStringList{u"MIX-TERM|04100009|2026-03-18|Euro|60|PZ"_s,
                           u"VAS-EXP8|04100009|2026-03-10|Euro|32.9077|PZ"_s}),
              corsa.righe(u"SELECT Articolo, GruppoFor || MastroFor || ContoFor, "
                          "substr(DataUltAcq, 1, 10), Moneta, CostoUltimo, UltUM FROM ArticoliFor "
                          "ORDER BY Articolo"_s));
    EXPECT_EQ((QStringList{u"MIX-TERM|ACQ|2026-01-01||58|112304"_s,
                           u"VAS-EXP8|RIV|2026-03-10|9999-12-31|38.75|75030"_s}),
              corsa.righe(u"SELECT Articolo, Listino, substr(DataInizio, 1, 10), "
                          "substr(DataFine, 1, 10), Prezzo, PrezzoLire FROM ArtListini WHERE "
                          "Listino IN ('ACQ', 'RIV') ORDER BY Articolo, Listino"_s));

    // The credit note loads its returned goods back; the invoice of services keeps no movement.
    EXPECT_EQ(QStringList{u"20|RES|04100001|SEDE|RAC-PF20|50|195"_s},
              corsa.righe(u"SELECT f.NumRif, t.MagCausale, t.MagazzinoProv, t.MagazzinoDest, "
                          "d.Articolo, d.QtaAggMag, d.ValEuro FROM FatTest f JOIN MovMagTes t ON "
                          "t.Anno = f.AnnoMovim AND t.NumReg = f.NumMovim JOIN MovMagDett d ON "
                          "d.Anno = t.Anno AND d.NumReg = t.NumReg WHERE f.NumRif IN (20, 21) "
                          "ORDER BY f.NumRif"_s));
    EXPECT_EQ(QStringList{u"21|0|0"_s},
              corsa.righe(u"SELECT NumRif, AnnoMovim, NumMovim FROM FatTest WHERE NumRif = 21"_s));
    EXPECT_EQ(QStringList{u"0"_s},
              corsa.righe(u"SELECT count(*) FROM MovMagTes t JOIN FatTest f ON f.NumRif = 21 AND "
                          "t.FattDocumento = f.FattDocumento AND t.PreDoc = f.PreDoc AND "
                          "t.NumDoc = f.NumDoc"_s));

    EXPECT_EQ(QStringList(), controlloGiacenze());
    EXPECT_EQ(0, corsa.righeLock());
    const QStringList messaggi = testiMessaggi();
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
        EXPECT_FALSE(m.tipo.contains(u"ErroreAggMov"_s)) << m.testo.toStdString();
    EXPECT_FALSE(messaggi.join(u'\n').contains(u"rror"_s)) << messaggi.join(u'\n').toStdString();
    EXPECT_FALSE(messaggi.join(u'\n').contains(u"Listino non aggiornato"_s))
        << messaggi.join(u'\n').toStdString();

    // The same run again finds every invoice done and changes no row.
    const QStringList prima = corsa.istantanea();
    esegui(estrazioneDefinitiva(QString()));

    EXPECT_EQ(prima, corsa.istantanea());
    const QStringList secondi = testiMessaggi().mid(messaggi.size());
    EXPECT_TRUE(secondi.contains(u"msgCom: Non ci sono dati nell'intervallo richiesto"_s))
        << secondi.join(u'\n').toStdString();
}

} // namespace
