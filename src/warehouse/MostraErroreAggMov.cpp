/*
 * Gathers the header and line fields of a movement that failed to post and sends them to one of
 * three outputs. The fields are read in the fixed order of a 15-entry table, and each is formatted
 * as text, an amount or a quantity. When the run's message log is set, one JSON line is written
 * there and nothing is shown. Otherwise the installed window shows the data modally, or without
 * one a warning goes to the program's log. A guard object puts back the mouse pointer of before,
 * even when the window throws.
 */
#include "warehouse/MostraErroreAggMov.h"

#include "core/StatoProgramma.h"
#include "core/clessidra.h"
#include "core/logging.h"
#include "runtime/Variant.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/LogMessageService.h"
#include "suite/util/UtilGenerali.h"

#include <QJsonArray>
#include <QJsonObject>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The pointer kind set while the modal window waits.
constexpr int PuntatoreFreccia = 1;

enum class FormatoErrore
{
    Testo,
    Importo,
    Quantita,
};

// One field of the error window: whether it is read from the line or the header, its name, and how
// it is formatted.
struct CampoErroreAggMov
{
    bool riga; ///< a field of the line, else of the header
    const char16_t *nome;
    FormatoErrore formato;
};

// lab(10) to lab(150), in order.
constexpr std::array<CampoErroreAggMov, 15> CampiErroreAggMov = {{
    {false, u"NumReg", FormatoErrore::Testo},
    {false, u"DataReg", FormatoErrore::Testo},
    {false, u"MovMagtes.MagCausale", FormatoErrore::Testo},
    {false, u"MagazzinoProv", FormatoErrore::Testo},
    {false, u"MagazzinoDest", FormatoErrore::Testo},
    {false, u"Listino", FormatoErrore::Testo},
    {false, u"Moneta", FormatoErrore::Testo},
    {false, u"Cambio", FormatoErrore::Importo},
    {true, u"Articolo", FormatoErrore::Testo},
    {true, u"Qta", FormatoErrore::Quantita},
    {true, u"ValUnitario", FormatoErrore::Importo},
    {true, u"ValTotale", FormatoErrore::Importo},
    {true, u"QtaAggMag", FormatoErrore::Quantita},
    {true, u"ValLire", FormatoErrore::Importo},
    {true, u"ValEuro", FormatoErrore::Importo},
}};

/// Puts the kept pointer back also when the window fails.
class PuntatoreDaRipristinare final
{
public:
    // Captures the pointer that was active before the arrow is set.
    PuntatoreDaRipristinare()
        : m_prima(PuntatoreMouse::attivo().attuale())
    {}
    // Restores the pointer on scope exit, including during unwinding. Copying is deleted so the
    // restore runs only once.
    ~PuntatoreDaRipristinare() { PuntatoreMouse::attivo().imposta(m_prima); }
    PuntatoreDaRipristinare(const PuntatoreDaRipristinare &) = delete;
    PuntatoreDaRipristinare &operator=(const PuntatoreDaRipristinare &) = delete;

private:
    int m_prima;
};

} // namespace

// Returns one string per table entry, in table order, so entry i fills lab((i+1)*10). A line field
// is read as psTabella plus "." plus its name, and a header field by its bare name.
QStringList ValoriErroreAggMov(const GestRecordset &pgRecordset, const QString &psChiaveTes,
                               const QString &psChiaveRighe, const QString &psTabella)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    QStringList valori;
    for (const CampoErroreAggMov &campo : CampiErroreAggMov) {
        const QString nome = QString::fromUtf16(campo.nome);
        const Variant valore = campo.riga
                                   ? pgRecordset.Valore(psChiaveRighe, psTabella + u'.' + nome)
                                   : pgRecordset.Valore(psChiaveTes, nome);
        switch (campo.formato) {
        case FormatoErrore::Importo:
            valori << u.FormattaValore(valore, u"#,###.^^^^^^"_s);
            break;
        case FormatoErrore::Quantita:
            // Quantities use the company's quantity decimals from Programma().
            valori << u.CreaFormato(valore, Programma().DecimaliQta, QString(), false, u"#,##0"_s,
                                    false, QString(), u"^"_s);
            break;
        case FormatoErrore::Testo:
            valori << valore.toText();
            break;
        }
    }
    return valori;
}

void MostraErroreAggMov(const Variant &pvMessaggio, const Variant &pvTitolo,
                        GestRecordset &pgRecordset, const QString &psChiaveTes,
                        const QString &psChiaveRighe, const QString &psTabella)
{
    DatiErroreAggMov dati;
    dati.titolo = pvTitolo.toText();
    dati.valori = ValoriErroreAggMov(pgRecordset, psChiaveTes, psChiaveRighe, psTabella);
    dati.messaggio = pvMessaggio.toText();

    // A non-empty log variable sends the error to the log and skips any window. The recorded
    // answer of 1 stands for the single "Prosegui" button.
    const QString registro = qEnvironmentVariable(LogMessageService::VariabileAmbiente);
    if (!registro.isEmpty()) {
        LogMessageService(registro).scriviRiga(
            {{u"kind"_s, u"ErroreAggMov"_s},
             {u"title"_s, dati.titolo},
             {u"text"_s, dati.messaggio},
             {u"values"_s, QJsonArray::fromStringList(dati.valori)},
             {u"buttons"_s, QJsonArray{u"Prosegui"_s}},
             {u"answer"_s, 1}});
        return;
    }
    FinestraErroreAggMov *finestra = FinestraErroreAggMov::installato();
    if (!finestra) {
        qCWarning(lcCore).noquote() << dati.titolo << dati.messaggio;
        return;
    }
    // The guard must be built before the arrow is set so that it records the earlier pointer.
    const PuntatoreDaRipristinare puntatore;
    PuntatoreMouse::attivo().imposta(PuntatoreFreccia);
    finestra->Mostra(dati);
}
