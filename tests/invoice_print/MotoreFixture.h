#pragma once

#include "core/StatoProgramma.h"
#include "invoice_print/Zorna.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/ConProgramma.h"
#include "support/FakeMotoreModuli.h"
#include "support/FakeOpzioniStampa.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <functional>

/// Reaches the print engine's own procedures and members, and lets a test act after each
/// numbering retry is logged.
class ZornaProva : public Zorna
{
public:
    using Zorna::AccodaErrore;
    using Zorna::AccodaErroriPiede;
    using Zorna::CalcolaPiedeTesta;
    using Zorna::CampiCorpo;
    using Zorna::CampiPiede;
    using Zorna::CampiTesta;
    using Zorna::ChiaveLotti;
    using Zorna::CodiciIvaPiede;
    using Zorna::CodiciIvaScoPag;
    using Zorna::CompRitAccDescr;
    using Zorna::ControllaDettaglio;
    using Zorna::ControllaTestata;
    using Zorna::ElabCampiTesta;
    using Zorna::ElabTestaCopie;
    using Zorna::ElabTestaDocumento;
    using Zorna::ElabTestaIvaPerCassa;
    using Zorna::ElabTestaNoteFE;
    using Zorna::ElabTestaRitenuta;
    using Zorna::ElabTestaScadenze;
    using Zorna::ElabTestaTotali;
    using Zorna::ElabTestaVettore;
    using Zorna::ElencoCampiControllato;
    using Zorna::EsisteCampoRs;
    using Zorna::FlagPrezziIvati;
    using Zorna::FormatoMoneta;
    using Zorna::LeggiTabScadenze;
    using Zorna::mbAutofattura;
    using Zorna::mbCambioApplicato;
    using Zorna::mbFineCorpo;
    using Zorna::mbLogCancNumDoc;
    using Zorna::mbMemTargaVet;
    using Zorna::mbMovMagazzino;
    using Zorna::mbRaggruppaDdt;
    using Zorna::mbRiepilogativa;
    using Zorna::mbSplitPayment;
    using Zorna::mbTipoDocIntegr;
    using Zorna::mbTotPagareSplit;
    using Zorna::mdBolliScad;
    using Zorna::mdScadImporto;
    using Zorna::mdScadImportoEuro;
    using Zorna::MessaggioIva;
    using Zorna::mgCalcPiede;
    using Zorna::mgRecordset;
    using Zorna::mgSimb_EDefinito;
    using Zorna::mgSimb_FuncDefinita;
    using Zorna::mgSimb_GetFuncValore;
    using Zorna::mgSimb_GetValore;
    using Zorna::mgStaMod;
    using Zorna::mgStaMod_GetValore;
    using Zorna::miCopia;
    using Zorna::miCopieFattura;
    using Zorna::miNumBolliScad;
    using Zorna::miScadNum;
    using Zorna::msCampiStAggCor;
    using Zorna::msCampiStAggDec;
    using Zorna::msCampiStDecDef;
    using Zorna::msDataDoc;
    using Zorna::msFineCorpo;
    using Zorna::msGesTaglie;
    using Zorna::msLockFattura;
    using Zorna::msLockMovimento;
    using Zorna::msMatrCausaliRientro;
    using Zorna::msMatrGest;
    using Zorna::msOrdStaDettBy;
    using Zorna::msPreDoc;
    using Zorna::msRitAccDescr;
    using Zorna::msRsDettaglio;
    using Zorna::msRsMovimento;
    using Zorna::msRsSelezione;
    using Zorna::msRsSpese;
    using Zorna::msRsTestata;
    using Zorna::msScadCodPag;
    using Zorna::msScadStDatRifPag;
    using Zorna::msSeparScad;
    using Zorna::msTabFromCor;
    using Zorna::msTabNo;
    using Zorna::msTestoScadSing;
    using Zorna::msTestoScadTutte;
    using Zorna::msTestoScadTutteInt;
    using Zorna::msTipoOpCausale;
    using Zorna::msTitoloStampa;
    using Zorna::msTraspVetSta;
    using Zorna::mtScadData;
    using Zorna::mtScadDataLimAnt;
    using Zorna::mvSotAgg;
    using Zorna::NomeCampoVerTP;
    using Zorna::NumCodiciIvaPiede;
    using Zorna::NumCodiciIvaScoPag;
    using Zorna::NumDecMoneta;
    using Zorna::NumDecMonetaGes;
    using Zorna::NumPag;
    using Zorna::PrepSqlDettaglio;
    using Zorna::PrepSqlLotti;
    using Zorna::PrepSqlSpese;
    using Zorna::PrepSqlTestata;
    using Zorna::RigaPari;
    using Zorna::RigheFinali;
    using Zorna::ScriviCorpo;
    using Zorna::ScriviTesta;
    using Zorna::SimboloMoneta;
    using Zorna::StaIvaPerCassaCorpo;
    using Zorna::TestoDichIntenti;
    using Zorna::TestoIvaPerCassa;
    using Zorna::TipoRigaCorpo;
    using Zorna::UltNumPreStampa;

    /// The copy's currency as the printing of a copy sets it for the euro (two decimals, mask
    /// "#,##0.00", "€") and the run's default templates of the withholding and the due dates.
    void copiaInEuro();
    /// Opens a query of the company database under a key of the engine.
    QString apri(const QString &sql, int tipo = GestRecordset::TipoDynaset);
    /// The registration numbers of the rows of the selection opened from sql.
    QList<int> numeriSelezionati(const QString &sql);
    /// Opens the run's selection positioned on the invoice and its header query, as the run has
    /// them when a copy starts (copy 1, the second address as the certified one); false when the
    /// selection does not hold the invoice.
    bool apriFattura(int numRif);

    void ScriviLogCancNumDoc(qint16 piTentativi, qint32 plNumDoc, vb::Date ptDataStampa) override
    {
        Zorna::ScriviLogCancNumDoc(piTentativi, plNumDoc, ptDataStampa);
        if (dopoLog)
            dopoLog(piTentativi);
    }
    std::function<void(qint16)> dopoLog;
};

/// A company database with one invoice (2024/57 of customer 01-02-0003 in EUR, VAT 22,
/// document type "FT"), the program's database manager and menu client pointing to it, and a
/// print engine whose selection is open on that invoice.
class MotoreTest : public sc_test::ConProgramma
{
protected:
    using Campo = sc_test::TestDb::Campo;

    /// On the engine of SC_TEST_DB unless a test asks for one; skipped when a PostgreSQL
    /// database cannot be had.
    explicit MotoreTest(sc_test::TestDb::Motore motoreDb = sc_test::TestDb::motorePredefinito());
    ~MotoreTest() override;

    /// Opens the selection as the print run does, on FatTest with PianoConti.
    void apriSelezione();
    /// Opens the header (line) query of the current invoice.
    void apriTestata();
    void apriDettaglio();

    sc_test::TestDb tdb;
    GestDatabase db;
    FakeOpzioniStampa opzioni;
    ZornaProva motore;
};
