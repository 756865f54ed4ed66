/*
 * Builds the invoice print engine on MotoreFattureBase with its own rules. It gives the
 * print-module engine and the expression evaluator one Eventi object, which forwards each of their
 * callbacks to the engine's mgStaMod_ and mgSimb_ handlers. The four value stores are created on
 * first access and then kept, so the header and line writers and the look-up all see the same
 * CollVett objects.
 */
#include "invoice_print/Zorna.h"

#include "suite/print/motore/EventiMotoreModuli.h"
#include "suite/print/valuta/EventiValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/util/CollVett.h"

using namespace Qt::Literals::StringLiterals;

namespace {

MotoreFattureBase::RegoleMotore regoleZorna()
{
    MotoreFattureBase::RegoleMotore r;
    // The selection reads FatTest with PianoConti joined: its fields are named plainly, and
    // the header's VAT code is asked as "tabiva.Iva", which resolves to FatTest's Iva.
    r.campoIvaSelezione = u"tabiva.Iva"_s;
    r.controlloModello = true;
    r.passoFineCorpo = true;
    return r;
}

// Creates the store when the pointer is still empty and returns it; later calls return the same
// object, which the pointer keeps owning.
CollVett &alPrimoUso(std::unique_ptr<CollVett> &oggetto)
{
    if (!oggetto)
        oggetto = std::make_unique<CollVett>();
    return *oggetto;
}

} // namespace

/// Hands the events of the print-module engine and of the evaluator to the engine's handlers.
class Zorna::Eventi final : public EventiMotoreModuli, public EventiValutaEspressione
{
public:
    // Keeps only a reference: the engine owns this object through m_eventi, so it never outlives
    // the engine it calls.
    explicit Eventi(Zorna &motore)
        : m_motore(motore)
    {}

    void GetValore(const QString &pvCampo, QString &psRitorno, int &piVBTipo, QString &psCampoVer,
                   qint32 &plErr, QString &psDesErr) override
    {
        m_motore.mgStaMod_GetValore(pvCampo, psRitorno, piVBTipo, psCampoVer, plErr, psDesErr);
    }
    void FuncDefinita(const QString &pvCampo, qint32 &plErr) override
    {
        m_motore.mgSimb_FuncDefinita(pvCampo, plErr);
    }
    void GetFuncValore(const QString &nome, const Argomenti &argomenti, Variant &risultato,
                       qint32 &plErr, QString &psDesErr) override
    {
        m_motore.mgSimb_GetFuncValore(nome, argomenti, risultato, plErr, psDesErr);
    }
    void EDefinito(const QString &pvCampo, qint32 &plErr) override
    {
        m_motore.mgSimb_EDefinito(pvCampo, plErr);
    }
    // The evaluator's overload returns a Variant, unlike the engine's, which hands back text and a
    // type code.
    void GetValore(const QString &pvCampo, Variant &valore, qint32 &plErr,
                   QString &psDesErr) override
    {
        m_motore.mgSimb_GetValore(pvCampo, valore, plErr, psDesErr);
    }

private:
    Zorna &m_motore;
};

// m_eventi can take *this here because Eventi only stores the reference and calls nothing until an
// event arrives.
Zorna::Zorna()
    : MotoreFattureBase(regoleZorna())
    , m_eventi(std::make_unique<Eventi>(*this))
{}

EventiMotoreModuli &Zorna::EventiMotore()
{
    return *m_eventi;
}

// Returns the same object as EventiMotore, seen through the evaluator's interface.
EventiValutaEspressione &Zorna::EventiValutatore()
{
    return *m_eventi;
}

Zorna::~Zorna() = default;

CollVett &Zorna::CampiTesta()
{
    return alPrimoUso(m_campiTesta);
}

CollVett &Zorna::CampiCorpo()
{
    return alPrimoUso(m_campiCorpo);
}

CollVett &Zorna::CampiPiede()
{
    return alPrimoUso(m_campiPiede);
}

CollVett &Zorna::UltNumPreStampa()
{
    return alPrimoUso(m_ultNumPreStampa);
}

void Zorna::ScriviTesta(const QString &nome, int tipo, const Variant &valore)
{
    CampiTesta().ScriviVar(nome, tipo, true, valore);
}

void Zorna::ScriviCorpo(const QString &nome, int tipo, const Variant &valore)
{
    CampiCorpo().ScriviVar(nome, tipo, true, valore);
}
