#include "print_output/FinestreStampaSchermo.h"

#include "print_output/ChiediDatiEmail.h"
#include "print_output/FrmVStampa.h"
#include "print_output/frmStampaInCorso.h"
#include "print_output/frmVStaPar.h"
#include "suite/print/lavoro/FinestreStampa.h"

namespace {

/// The preview as the job reaches it.
class AnteprimaSchermo final : public AnteprimaStampa
{
public:
    void MostraPagina(const QImage &immagine, QSize twips) override
    {
        finestra().MostraPagina(immagine, twips);
    }
    void ScriviMessaggio(const QString &testo) override { finestra().ScriviMessaggio(testo); }
    void AbilitaFrecce(bool prima, bool precedente, bool successiva, bool ultima) override
    {
        finestra().AbilitaFrecce(prima, precedente, successiva, ultima);
    }
    void Continua() override
    {
        // Nobody could end a wait on a window that is not on screen.
        FrmVStampa *f = IstanzaVStampa();
        if (f && f->Caricata() && f->isVisible())
            f->Continua();
    }
    void ImpostaLavoro(LavoroStampa *lavoro) override
    {
        m_lavoro = lavoro;
        FrmVStampa *f = IstanzaVStampa();
        if (f && f->Caricata())
            f->ogStampa(lavoro);
    }

    /// The job is being destroyed: the preview no longer shows it.
    void Rilascia(LavoroStampa *lavoro)
    {
        if (m_lavoro == lavoro)
            m_lavoro = nullptr;
        FrmVStampa *f = IstanzaVStampa();
        if (f && f->ogStampa() == lavoro)
            f->ogStampa(nullptr);
    }

private:
    FrmVStampa &finestra()
    {
        FrmVStampa &f = FormVStampa();
        if (!f.Caricata()) {
            f.Carica();
            f.ogStampa(m_lavoro);
        }
        return f;
    }

    LavoroStampa *m_lavoro = nullptr;
};

/// The progress window as the job and the run reach it.
class ProgressoSchermo final : public ProgressoStampa
{
public:
    void ImpostaTitolo(const QString &titolo) override
    {
        frmStampaInCorso &f = FormStampaInCorso();
        if (!f.Caricata()) {
            f.Carica();
            f.ogStampa(m_lavoro);
        }
        f.ImpostaTitolo(titolo);
        f.show();
    }
    void ImpostaEtichetta(const QString &nome, const QString &testo) override
    {
        if (frmStampaInCorso *f = caricata())
            f->ImpostaEtichetta(nome, testo);
    }
    void MostraEtichetta(const QString &nome, bool visibile) override
    {
        if (frmStampaInCorso *f = caricata())
            f->MostraEtichetta(nome, visibile);
    }
    void ImpostaLavoro(LavoroStampa *lavoro) override
    {
        m_lavoro = lavoro;
        if (frmStampaInCorso *f = caricata()) {
            f->ogStampa(lavoro);
            if (!lavoro)
                f->ChiudiAFineCorsa();
        }
    }
    bool ChiediEmailLogPwd() override
    {
        if (frmStampaInCorso *f = caricata())
            return f->ChiediEmailLogPwd();
        return ChiediDatiEmail(-1, -1);
    }

    /// The job is being destroyed: the window's button no longer reaches it.
    void Rilascia(LavoroStampa *lavoro)
    {
        if (m_lavoro == lavoro)
            m_lavoro = nullptr;
        frmStampaInCorso *f = IstanzaStampaInCorso();
        if (f && f->ogStampa() == lavoro) {
            f->ogStampa(nullptr);
            if (f->Caricata())
                f->ChiudiAFineCorsa();
        }
    }

private:
    static frmStampaInCorso *caricata()
    {
        frmStampaInCorso *f = IstanzaStampaInCorso();
        return f && f->Caricata() ? f : nullptr;
    }

    LavoroStampa *m_lavoro = nullptr;
};

/// The size dialog: the job only keeps it; the destination window shows it
/// (ChiediGrandezzaVideo).
class GrandezzaSchermo final : public GrandezzaStampa
{
};

} // namespace

struct FornitoreFinestreStampaSchermo::Stato
{
    AnteprimaSchermo anteprima;
    ProgressoSchermo progresso;
    GrandezzaSchermo grandezza;
};

FornitoreFinestreStampaSchermo::FornitoreFinestreStampaSchermo()
    : d(std::make_unique<Stato>())
{}

FornitoreFinestreStampaSchermo::~FornitoreFinestreStampaSchermo() = default;

AnteprimaStampa *FornitoreFinestreStampaSchermo::Anteprima()
{
    return &d->anteprima;
}

ProgressoStampa *FornitoreFinestreStampaSchermo::Progresso()
{
    return &d->progresso;
}

GrandezzaStampa *FornitoreFinestreStampaSchermo::Grandezza()
{
    return &d->grandezza;
}

void FornitoreFinestreStampaSchermo::LavoroTerminato(LavoroStampa *lavoro)
{
    d->anteprima.Rilascia(lavoro);
    d->progresso.Rilascia(lavoro);
}

void InstallaFinestreStampa()
{
    static FornitoreFinestreStampaSchermo fornitore;
    if (FornitoreFinestreStampa::installato() != &fornitore)
        FornitoreFinestreStampa::installa(&fornitore);
}
