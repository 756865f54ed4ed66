#pragma once

#include "MotoreFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/util/CollVett.h"

#include <QHash>

#include <utility>

/// The print engine with its body-line composers reachable, answering the fields of its
/// recordsets from rows a test gives ("FatDett.Articolo" under the line key), and recording
/// the body sections it is asked to print.
class ZornaCorpo : public ZornaProva
{
public:
    using Zorna::AttrTotRigaQta;
    using Zorna::AttrTotRigaTesto;
    using Zorna::AttrTotRigaUM;
    using Zorna::ChiaveArtLingue;
    using Zorna::ChiaveLotti;
    using Zorna::ElabCampiCorpo;
    using Zorna::FlagScoPagSuDett;
    using Zorna::IndiceNotaFissa;
    using Zorna::IndiceSconto;
    using Zorna::IvaCorrente;
    using Zorna::LottoUnico;
    using Zorna::mbLingua;
    using Zorna::mbTitoloScoPag;
    using Zorna::mdTotParziale;
    using Zorna::msDescLivNotaSot;
    using Zorna::msNoStampaLivelli;
    using Zorna::msRitAccDescr;
    using Zorna::msStampaLotti;
    using Zorna::msStDescLotto;
    using Zorna::msStDescMatr;
    using Zorna::msStLottoDet;
    using Zorna::msStLottoSepar;
    using Zorna::msStMatrSepar;
    using Zorna::StampaRigheFinali;
    using Zorna::SvuotaRigheFinali;
    using Zorna::TestoAttributo;
    using Zorna::TestoRigaCorpo;
    using Zorna::TipoNotaSotto;

    /// Rows by recordset key; a key without a row reads Empty, an unknown field raises 3265.
    /// Without any row the engine's own recordsets answer.
    QHash<QString, QHash<QString, Variant>> righe;
    /// Body sections asked for: (kind, section).
    QList<std::pair<int, int>> stampate;

    void riga(const QString &chiave, const QList<std::pair<QString, Variant>> &campi)
    {
        QHash<QString, Variant> &r = righe[chiave];
        for (const auto &[campo, valore] : campi)
            r.insert(campo.toLower(), valore);
    }

    Variant valoreCorpo(const QString &chiave, const QString &campo) const override;
    bool vuotoCorpo(const QString &chiave) const override { return righe.value(chiave).isEmpty(); }
    Variant StampaDettaglio(qint16 &piSezione, bool &pbPagPiena, const QString &) override
    {
        Q_UNUSED(pbPagPiena);
        ElabCampiCorpo();
        stampate.append({TipoRigaCorpo, piSezione});
        return Variant(qint16(1));
    }
};

/// The line store of the engine after composing one line of a kind.
class CorpoTest : public MotoreTest
{
protected:
    CorpoTest();

    /// Composes the line of the kind through the dispatcher.
    void componi(qint16 tipo)
    {
        m.TipoRigaCorpo = tipo;
        m.ElabCampiCorpo();
    }
    Variant val(const QString &nome) { return m.CampiCorpo().LeggiVar(nome); }
    QString txt(const QString &nome) { return val(nome).toText(); }
    int tipo(const QString &nome) { return m.CampiCorpo().TipoValore(nome); }
    bool esiste(const QString &nome) { return m.CampiCorpo().Esiste(nome); }
    scCalcPiedeFat &piede() { return m.mgCalcPiede(); }
    /// An article line ART01 of 2024/57/1 with the given extra fields.
    void rigaArticolo(const QList<std::pair<QString, Variant>> &altri = {});

    ZornaCorpo m;
};
