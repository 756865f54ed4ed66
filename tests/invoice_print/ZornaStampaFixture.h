#pragma once

#include "MotoreCopione.h"
#include "MotoreFixture.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "support/LavoroStampaRegistra.h"

#include <memory>

/// Reaches the printing of a copy.
class ZornaStampaProva : public ZornaProva
{
public:
    using Zorna::AttrTotRigaTesto;
    using Zorna::AzzeraAccumuliCopia;
    using Zorna::CercaAttrPerTot;
    using Zorna::ElabCampiCorpo;
    using Zorna::ElencoRiepDoc;
    using Zorna::haRecordset;
    using Zorna::ImpDirImg;
    using Zorna::IndiceNotaFissa;
    using Zorna::IndiceSconto;
    using Zorna::mbFineCorpo;
    using Zorna::mbGestVuotiCauz;
    using Zorna::mbNoErrSezSconti;
    using Zorna::mbRigaDescInStampa;
    using Zorna::mbRigaDescrTotale;
    using Zorna::mbStampato;
    using Zorna::mdTotAttr;
    using Zorna::mdTotParziale;
    using Zorna::mgStampa;
    using Zorna::miPagina;
    using Zorna::miSezTotAttr;
    using Zorna::miStTotAttr;
    using Zorna::ModoSezione;
    using Zorna::msCointStaDet;
    using Zorna::msDescLivNotaSot;
    using Zorna::msDirImgArticoli;
    using Zorna::msDirImmagini;
    using Zorna::msDriveDb;
    using Zorna::msImmaginiArticoli;
    using Zorna::msNoStampaLivelli;
    using Zorna::msSezStaTotAttr;
    using Zorna::msStampaLotti;
    using Zorna::msStLottoDet;
    using Zorna::msStTotAttrTit;
    using Zorna::msTotAttrCod;
    using Zorna::msTotAttrDes;
    using Zorna::mvSotAgg;
    using Zorna::NoErrSezSconti;
    using Zorna::PosNotaFissa;
    using Zorna::SaltoPagina;
    using Zorna::StampaDettaglio;
    using Zorna::StampaDoc;
    using Zorna::StampaFineCorpo;
    using Zorna::StampaRigheCorpo;
    using Zorna::TestoRigaCorpo;
    using Zorna::TipoNotaSotto;
};

/// Every caption the progress window's labels get, in order, as "name=text".
class ProgressoRegistra final : public ProgressoStampa
{
public:
    QStringList etichette;
    void ImpostaTitolo(const QString &) override {}
    void ImpostaEtichetta(const QString &n, const QString &t) override
    {
        etichette.append(n + QLatin1Char('=') + t);
    }
    void MostraEtichetta(const QString &, bool) override {}
    void ImpostaLavoro(LavoroStampa *) override {}
    bool ChiediEmailLogPwd() override { return false; }
};

/// The invoice 2024/57 of MotoreTest with two lines (ART01, ART02) and two expenses (a
/// transport charge and the pension fund), its selection, header and line queries open as the
/// run leaves them before a copy, and an engine m printing on a recording job whose progress
/// window keeps its labels.
class ZornaStampaTest : public MotoreTest
{
protected:
    ZornaStampaTest();
    ~ZornaStampaTest() override;

    /// Opens the queries of the invoice again (after rows were added).
    void apri();
    /// The run's step before a copy: the first page of the copy, the run's page as given.
    void copia(qint32 paginaRun);
    /// The layout calls of the trace: header, body, footer, page and end of document.
    QStringList traccia() const;

    ZornaStampaProva m;
    std::shared_ptr<MotoreCopione> copione = std::make_shared<MotoreCopione>();
    std::shared_ptr<LavoroStampaRegistra> lavoro = std::make_shared<LavoroStampaRegistra>();
    ProgressoRegistra progresso;
};
