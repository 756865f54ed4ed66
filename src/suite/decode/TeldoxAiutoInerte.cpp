#include "suite/decode/TeldoxAiutoInerte.h"

#include "runtime/VbError.h"

namespace {

[[noreturn]] void nonDisponibile(const char *operazione)
{
    vb::raise(vb::ErrChiamataNonValida, QStringLiteral("TeldoxAiuto.") + QLatin1String(operazione),
              QStringLiteral("Libreria di decodifica non disponibile"));
}

} // namespace

/// A help form that is never shown.
class TeldoxAiutoInerte::FormAiutoInerte final : public FormAiuto
{
public:
    bool Visible() const override { return false; }
    void SetFocus() override
    {
        vb::raise(vb::ErrChiamataNonValida, QStringLiteral("FrmAiuto.SetFocus"));
    }
    void HideFrm() override {}
    QObject *ofrmAttiva() const override { return nullptr; }
    void ButtonComando(const QString &) override {}
    void ChiudiAiuto() override {}
};

TeldoxAiutoInerte::TeldoxAiutoInerte()
    : m_frmAiuto(std::make_unique<FormAiutoInerte>())
{}

TeldoxAiutoInerte::~TeldoxAiutoInerte() = default;

void TeldoxAiutoInerte::Inizializza(QObject *&, MenuClient *menuClient, ContestoMenu *&,
                                    GestDatabase *, const QString &idDbAzienda, const Variant &,
                                    qint32, qint32, const QString &, const QString &formatoData)
{
    m_inizializzata = true;
    m_menuClient = menuClient;
    m_idDbAzienda = idDbAzienda;
    m_formatoData = formatoData;
}

void TeldoxAiutoInerte::ImpostaValore(const QString &nome, int, const Variant &valore)
{
    m_valori.insert(nome.toLower(), valore);
}

Variant TeldoxAiutoInerte::valore(const QString &nome) const
{
    return m_valori.value(nome.toLower());
}

FormAiuto *TeldoxAiutoInerte::FrmAiuto()
{
    return m_frmAiuto.get();
}

Variant TeldoxAiutoInerte::Decodifica(const QString &, QObject *, QObject *,
                                      const std::optional<Variant> &, const Variant &,
                                      const Variant &, const Variant &, Variant &, const QString &)
{
    nonDisponibile("Decodifica");
}

Variant TeldoxAiutoInerte::DecodificaDati(const QString &, Variant &, Variant &,
                                          const std::optional<Variant> &, Variant &,
                                          const Variant &, const Variant &, const Variant &,
                                          const Variant &, Variant &, const QString &)
{
    nonDisponibile("DecodificaDati");
}

Variant TeldoxAiutoInerte::ApriRicerca(const QString &, QObject *, QObject *, qint16 &, QObject *,
                                       const std::optional<Variant> &, bool &, const Variant &,
                                       const QString &, const QString &)
{
    nonDisponibile("ApriRicerca");
}

bool TeldoxAiutoInerte::LeggiCambio(const QString &, vb::Date, double &, vb::Date &)
{
    nonDisponibile("LeggiCambio");
}
