#pragma once

#include "ScaFatFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "support/AnagraficheFattura.h"
#include "support/SchemaFatturaPA.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <functional>

/// A written beginning of a document completed by the fixed document: after its lines when it
/// has some, else after DatiGenerali.
inline QString documentoCompleto(const QString &testo)
{
    if (testo.contains(QStringLiteral("</p:FatturaElettronica>")))
        return testo;
    if (testo.contains(QStringLiteral("</DatiBeniServizi>")))
        return sc_test::DocumentoDaInizio(testo, QStringLiteral("DatiBeniServizi"));
    if (testo.contains(QStringLiteral("</DettaglioLinee>")))
        return sc_test::DocumentoDaInizio(testo, QStringLiteral("DettaglioLinee"));
    const qsizetype corpo = testo.indexOf(QStringLiteral("<DatiBeniServizi>"));
    const QString inizio =
        corpo < 0 ? testo : testo.left(testo.lastIndexOf(QStringLiteral("\r\n"), corpo) + 2);
    return sc_test::DocumentoDaInizio(inizio, QStringLiteral("DatiGenerali"));
}

/// The document an engine wrote: the file itself, or its hub copy decoded.
inline QString documentoScritto(const ScaFatProva &motore)
{
    QFile f(motore.osNomeFileXml);
    if (f.open(QIODevice::ReadOnly))
        return QString::fromUtf8(f.readAll());
    QFile hub(motore.NomeFileHub());
    return hub.open(QIODevice::ReadOnly) ? QString::fromUtf8(QByteArray::fromBase64(hub.readAll()))
                                         : QString();
}

/// Invoice 15 of customer 01-02-0003 (an Italian company) written as a document up to the end
/// of DatiGenerali; the checks complete it with the fixed lines and closing tags.
class ScaFatDocTest : public ScaFatTest
{
protected:
    ScaFatDocTest()
    {
        for (const auto &[nome, valore] : {std::pair{u"PartIva", u"01234567897"},
                                           {u"CodFisc", u"01234567897"},
                                           {u"StatoGiurid", u"S"},
                                           {u"RagSoc", u"Ditta Prova Srl"},
                                           {u"RegimeFiscale", u"RF01"},
                                           {u"IndirLegale", u"Via Roma 1"},
                                           {u"CapLegale", u"20100"},
                                           {u"Comune", u"Milano"},
                                           {u"PrLegale", u"MI"},
                                           {u"CauPag770", u"A"},
                                           {u"TipoRitenuta", u"RT04"},
                                           {u"TipoCassaPrev", u"TC22"}})
            menu.impostaValore(QStringLiteral("Ditta.") + QString::fromUtf16(nome),
                               QString::fromUtf16(valore));
        tdb.esegui(QStringLiteral(
            "UPDATE PianoConti SET PartIva = '09876543210', CodFisc = '09876543210', "
            "Indirizzo = 'Via Verdi 2', CAP = '10100', Comune = 'Torino', Pr = 'TO', "
            "FECodIPA = 'ABC1234'"));
        // A document type with its own reason: the company's default reasons are not needed.
        tdb.inserisci("Causali", {{"Causale", QStringLiteral("V0")}});
        tdb.esegui(QStringLiteral(
            "UPDATE FattDocumenti SET FETipoDoc = 'TD01', Segno = '+', Causale = 'V0'"));
        tdb.esegui(QStringLiteral("UPDATE TabIva SET TipoIva = '0'"));
        tdb.esegui(QStringLiteral("UPDATE Monete SET Iso = 'EUR', Simbolo = '€'"));
        tdb.inserisci(
            "TabIva",
            {{"Iva", QStringLiteral("N4")}, {"Aliquota", 0}, {"FENatura", QStringLiteral("N4")}});
        tdb.inserisci("Stati", {{"Stato", QStringLiteral("F")}, {"Iso", QStringLiteral("FR")}});
        tdb.inserisci("Stati", {{"Stato", QStringLiteral("RSM")}, {"Iso", QStringLiteral("sm")}});
        motore.LeggiOpzioniIniziali();
        motore.LeggiOpzioniRun();
        motore.oiVersione = 2;
        motore.ProgressivoInvio = QStringLiteral("00015");
        motore.msIsoDitta = QStringLiteral("IT");
        motore.osNomeFileXml = cartella.filePath(QStringLiteral("doc.xht"));
        motore.osOrdStaDettBy(QStringLiteral(" §dett§.RigDet, §dett§.RigLiv"));
    }

    /// Invoice 15, numbered 125 on 5 March 2024, with the fields given.
    void fattura(const QList<Campo> &altri = {})
    {
        QList<Campo> campi = {{"NumDoc", 125},
                              {"PreDoc", QStringLiteral(".")},
                              {"DataDoc", QDate(2024, 3, 5)},
                              {"Stato", QStringLiteral("S")}};
        campi += altri;
        ScaFatTest::fattura(15, campi);
    }
    void fe(const QList<Campo> &campi)
    {
        QList<Campo> tutti = {{"Anno", 2024}, {"NumRif", 15}};
        tutti += campi;
        tdb.inserisci("FatTestFE", tutti);
    }
    void riga(int numero, const QList<Campo> &dett = {}, const QList<Campo> &fe = {})
    {
        QList<Campo> campi = {{"Descrizione", QStringLiteral("Vite")},
                              {"Qta", 1},
                              {"ValUnitario", 100},
                              {"ValTotale", 100}};
        campi += dett;
        sc_test::inserisciRigaFattura(tdb, 15, numero, campi, fe);
    }
    /// An expense code and its row on the invoice.
    void spesa(int riga, const QString &codice, const QString &iva, double importo,
               const QList<Campo> &perSpesa, const QList<Campo> &perRiga = {})
    {
        tdb.inserisci("Spese", QList<Campo>{{"Spesa", codice}} + perSpesa);
        tdb.inserisci("FatSpese", QList<Campo>{{"Anno", 2024},
                                               {"NumRif", 15},
                                               {"Riga", riga},
                                               {"Spesa", codice},
                                               {"Iva", iva},
                                               {"Importo", importo}}
                                      + perRiga);
    }
    /// The company's bank B1, whose parts make the 27-character IBAN
    /// IT60X0542811101000000123456 (the account number holds a blank).
    void bancaB1()
    {
        tdb.inserisci("Banche", {{"Banca", QStringLiteral("B1")},
                                 {"Descrizione", QStringLiteral("Banca Prova")},
                                 {"CodContrIban", QStringLiteral("IT60")},
                                 {"Cin", QStringLiteral("X")},
                                 {"ABI", QStringLiteral("05428")},
                                 {"CAB", QStringLiteral("11101")},
                                 {"CCorrente", QStringLiteral("000000 123456")}});
    }
    void apri()
    {
        if (motore.haRecordsetProva())
            motore.mgRecordset().ChiudiTutti();
        motore.apriFattura(15);
        QString sql;
        motore.PrepSqlDettaglio(sql);
        motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoDynaset);
    }
    /// The document as ScriviDocXml writes it.
    QString scrivi()
    {
        apri();
        bool ok = true;
        motore.ScriviDocXml(ok);
        EXPECT_TRUE(ok) << messaggi.testi().join(QLatin1Char('\n')).toStdString();
        return letto();
    }
    /// The document written step by step, the footer changed by cambia after the header loader.
    QString scriviConPiede(const std::function<void(scCalcPiedeFat &)> &cambia)
    {
        scriviFinoAiRiferimenti(cambia);
        return motore.testoDocumento();
    }
    /// The document written up to its references, the file left open.
    void scriviFinoAiRiferimenti(const std::function<void(scCalcPiedeFat &)> &cambia = {})
    {
        apri();
        motore.PreparaDocXml();
        if (cambia)
            cambia(motore.mgCalcPiede());
        motore.TestataDocXml(motore.CodiceDestinatarioXml());
        motore.CaricaIveDoppie();
        motore.DatiGeneraliDocXml();
        motore.CausaleDocXml();
        motore.RiferimentiDocXml();
    }
    /// The same, then the line walk; the last line number.
    qint32 scriviFinoAlleRighe()
    {
        scriviFinoAiRiferimenti();
        qint32 linee = 0;
        motore.RigheDocXml(linee);
        return linee;
    }
    /// The document written: the hub copy decoded once the document is turned into it.
    QString letto() const { return documentoScritto(motore); }
    /// The lines from the one holding primo to the one holding ultimo.
    static QString tratto(const QString &testo, const QString &primo, const QString &ultimo)
    {
        const qsizetype da = testo.lastIndexOf(QStringLiteral("\r\n"), testo.indexOf(primo)) + 2;
        const qsizetype a = testo.indexOf(QStringLiteral("\r\n"), testo.indexOf(ultimo, da)) + 2;
        return testo.mid(da, a - da);
    }
    static QString completo(const QString &testo) { return documentoCompleto(testo); }
};
