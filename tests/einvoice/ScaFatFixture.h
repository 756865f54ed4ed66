#pragma once

#include "einvoice/ScaFat.h"
#include "suite/db/GestDatabase.h"
#include "support/ConProgramma.h"
#include "support/TestDb.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// Lines of a written document: each one ended by CR LF.
inline QString righeDocumento(const QStringList &elenco)
{
    return elenco.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

/// Reaches the e-invoice engine's own procedures and members.
class ScaFatProva : public ScaFat
{
public:
    using ScaFat::AccodaErroriCalcolo;
    using ScaFat::ChiudiEstrazione;
    using ScaFat::ControllaTestata;
    using ScaFat::ElabCampiTesta;
    using ScaFat::LeggiTabScadenze;
    using ScaFat::mbAutofattura;
    using ScaFat::mbLogCancNumDoc;
    using ScaFat::mbSplitPayment;
    using ScaFat::mdBolliScad;
    using ScaFat::mdScadImporto;
    using ScaFat::mdScadImportoEuro;
    using ScaFat::mgCalcPiede;
    using ScaFat::mgRecordset;
    using ScaFat::miCopia;
    using ScaFat::miNoteFisse;
    using ScaFat::miNumBolliScad;
    using ScaFat::miNumDecMoneta;
    using ScaFat::miScadNum;
    using ScaFat::msCampiStAggDec;
    using ScaFat::msCartellaPdf;
    using ScaFat::msCartellaPdf2;
    using ScaFat::msCartellaXml;
    using ScaFat::msCointDetBase;
    using ScaFat::msDataDoc;
    using ScaFat::msDdtDocNoXml;
    using ScaFat::msDescrIvaPerCassa;
    using ScaFat::msGesTaglie;
    using ScaFat::msIvaPerCassa;
    using ScaFat::msLockFattura;
    using ScaFat::msMatrCausaliRientro;
    using ScaFat::msMatrGest;
    using ScaFat::msMessIvaSosp;
    using ScaFat::msNoStampaLivelli;
    using ScaFat::msOrdStaDettBy;
    using ScaFat::msPreDoc;
    using ScaFat::msRsDettaglio;
    using ScaFat::msRsSelezione;
    using ScaFat::msRsTestata;
    using ScaFat::msScadAFeTipPag;
    using ScaFat::msScadFETipPag;
    using ScaFat::msScadPagTipo;
    using ScaFat::msScadStDatRifPag;
    using ScaFat::msSeparScad;
    using ScaFat::mtScadData;
    using ScaFat::mtScadDataIniz;
    using ScaFat::mtScadDataRifPag;
    using ScaFat::mvTipiRiga;
    using ScaFat::PrepSqlDettaglio;
    using ScaFat::PrepSqlTestata;
    using ScaFat::SvuotTabScadenze;
    using ScaFat::UltNumPreStampa;
    bool haRecordsetProva() const { return haRecordset(); }

    // The document being written.
    using ScaFat::ApriGruppoXml;
    using ScaFat::ChiudiGruppoXml;
    using ScaFat::mbAssoInfoDoc;
    using ScaFat::mbCedRagSociale;
    using ScaFat::mbIndAmmSede;
    using ScaFat::mbIvaDoppiaScritta;
    using ScaFat::mbIveDoppie;
    using ScaFat::mbLocalComune;
    using ScaFat::mbNoXml;
    using ScaFat::mbPecNoAltreEmail;
    using ScaFat::mbRigaDescAltroXArt;
    using ScaFat::mbRigaDescInXml;
    using ScaFat::miLivelloXml;
    using ScaFat::miNoteClie;
    using ScaFat::miNoteFat;
    using ScaFat::msCampiMancanti;
    using ScaFat::msIsoCliente;
    using ScaFat::msIsoDitta;
    using ScaFat::msLottiCompilaCod;
    using ScaFat::msNaturaDescr;
    using ScaFat::msPaeseTrasmittente;
    using ScaFat::msSegnalazioni;
    using ScaFat::msTrasmittenteCodice;
    using ScaFat::msUnireIndELoc;
    using ScaFat::muAliquotaDescr;
    using ScaFat::mvIveDoppie;
    using ScaFat::PrepSqlIndSpedFE;
    using ScaFat::PrepSqlLotti;
    using ScaFat::PrepSqlSpese;
    using ScaFat::ProgressivoInvio;

    // The document writer.
    using ScaFat::AllegatiDocXml;
    using ScaFat::CaricaIveDoppie;
    using ScaFat::CausaleDocXml;
    using ScaFat::CodiceDestinatarioXml;
    using ScaFat::ConvFileHub;
    using ScaFat::DatiGeneraliDocXml;
    using ScaFat::DettaglioDocXml;
    using ScaFat::LeggiOpzioniIniziali;
    using ScaFat::LeggiOpzioniRun;
    using ScaFat::mbCodDestZero;
    using ScaFat::mbDocScritto;
    using ScaFat::mbScoPagSuDett;
    using ScaFat::mcDdt;
    using ScaFat::mcFatCol;
    using ScaFat::mcOrdAcq;
    using ScaFat::miTipoRiga;
    using ScaFat::msFENoStampaLivelli;
    using ScaFat::msFormatoValuta;
    using ScaFat::msIvaCassaPrev;
    using ScaFat::msStaAnnoDoc;
    using ScaFat::muImpCassaPrev;
    using ScaFat::NomeFileHub;
    using ScaFat::NumeroDocXml;
    using ScaFat::PagamentoDocXml;
    using ScaFat::PreparaDocXml;
    using ScaFat::RiepilogoDocXml;
    using ScaFat::RiferimentiDocXml;
    using ScaFat::RigheDocXml;
    using ScaFat::RigheDopoDocXml;
    using ScaFat::ScriviDocXml;
    using ScaFat::TestataDocXml;
    // Expense, payment-discount and technical lines.
    using ScaFat::msRsSpese;
    using ScaFat::mvRigheScoPag;
    // The run's per-invoice steps.
    using ScaFat::AllegaPdf;
    using ScaFat::ControllaDimAllegati;
    using ScaFat::ImpostaNomiFile;
    using ScaFat::ImpostaProgressivo;
    using ScaFat::mbPdfAggiunto;
    using ScaFat::mcNomiUsati;
    using ScaFat::msFileHub;
    using ScaFat::msPdfNomeData;
    using ScaFat::msPdfNomeDoc;
    using ScaFat::msPdfNomeFin;
    using ScaFat::msPdfNomeIni;
    /// Opens a new document named percorso for the writers, at level 0 with empty logs.
    void apriDocumento(const QString &percorso);
    /// Closes the document and gives its text.
    QString testoDocumento();

    /// The first half of the run under its guard, leaving the selection open.
    bool prepara()
    {
        GuardiaRun guardia(*this);
        return PreparaEstrazione();
    }
    /// Opens a query under a key of the engine.
    QString apri(const QString &sql, int tipo);
    /// Opens the selection (FatTest with FatTestFE) on invoice numRif and its header query, and
    /// takes its prefix and currency decimals, as the run and the writer do.
    void apriFattura(int numRif);
    /// The keys (year and number) of the rows of the open selection, from the current one on.
    QList<int> numeriSelezionati();
};

/// A company database of 2024 with the look-up rows of an invoice, the program's database
/// manager and menu client pointing to it (accounting year 2024 open), and two INI files of
/// its own as the program's.
class ScaFatTest : public sc_test::ConProgramma
{
protected:
    using Campo = sc_test::TestDb::Campo;

    ScaFatTest();
    ~ScaFatTest() override;

    /// An invoice header of 2024 for customer 01-02-0003, not printed yet.
    void fattura(int numRif, const QList<Campo> &altri = {});
    /// Writes the main INI file with the text given.
    void ini(const QByteArray &testo);

    sc_test::TestDb tdb;
    GestDatabase db;
    QTemporaryDir cartella;
    ScaFatProva motore;
};
