#include "common/statiHub.h"

#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbText.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

struct StatoHub
{
    const char16_t *codice;
    const char16_t *descrizione;
    const char16_t *fase;
    const char16_t *direzione;
};

constexpr StatoHub StatiHub[] = {
    {u"DF", u"Da firmare", u"I", u"A"},
    {u"DI", u"Da integrare", u"I", u"A"},
    {u"DV", u"Da validare", u"I", u"A"},
    {u"DC", u"Da confermare", u"I", u"A"},
    {u"DG", u"Da gestire", u"I", u"P"},
    {u"GP", u"Gestito parzialmente", u"I", u"P"},
    {u"DN", u"Da inviare a SdI", u"I", u"A"},
    {u"IC", u"In attesa di consegna", u"M", u"A"},
    {u"AN", u"Accettato da inviare", u"M", u"P"},
    {u"RN", u"Rifiutato da inviare", u"M", u"P"},
    {u"IE", u"In elaborazione", u"M", u"AP"},
    {u"MC", u"Mancata consegna", u"M", u"A"},
    {u"CO", u"Consegnato", u"M", u"A"},
    {u"RI", u"Rifiutato", u"M", u"A"},
    {u"SC", u"Scartato", u"M", u"A"},
    {u"NR", u"Non recapitabile", u"F", u"A"},
    {u"RC", u"Rifiutato e completato", u"F", u"A"},
    {u"RF", u"Rifiutato", u"F", u"P"},
    {u"AC", u"Accettato", u"F", u"AP"},
    {u"DT", u"Decorsi i termini", u"F", u"AP"},
    {u"SF", u"Scartato", u"F", u"P"},
    {u"GT", u"Lotto - gestito completamente", u"F", u"P"},
    {u"RV", u"Ricevuto", u"F", u"P"},
};

} // namespace

void CaricaStatiFE()
{
    TabellaStatiHubFE tabella;
    for (QStringList *lista :
         {&tabella.Codice, &tabella.Descrizione, &tabella.Fase, &tabella.Direzione})
        lista->append(QString());
    for (const StatoHub &stato : StatiHub) {
        tabella.Codice.append(QString::fromUtf16(stato.codice));
        tabella.Descrizione.append(QString::fromUtf16(stato.descrizione));
        tabella.Fase.append(QString::fromUtf16(stato.fase));
        tabella.Direzione.append(QString::fromUtf16(stato.direzione));
    }
    Programma().StatiHubFE = std::move(tabella);
}

QString DirectoryPerAzienda(const QString &psCartella, const QString &psNomeImpostazione)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    const QString Sezione = u"DirPerAzie"_s;
    Variant valore = LeggiParPersonal(Sezione, psNomeImpostazione, Variant(QString()));
    if (util.Vuoto(valore, TipoValore::Testo))
        valore = LeggiParPersonal(Sezione, u"Tutte"_s, Variant(QString()));
    if (util.Vuoto(valore, TipoValore::Testo))
        return psCartella;

    QString sottocartella = util.SostituisciTesti({Variant(1), valore, Variant(u"§CodiceAzie§"_s),
                                                   LeggiValoreMenu(u"codiceazie"_s), Variant(1)});
    sottocartella =
        util.SostituisciTesti({Variant(1), Variant(sottocartella), Variant(u"§IdAzienda§"_s),
                               LeggiValoreMenu(u"idazienda"_s), Variant(1)});

    QString candidata = psCartella;
    if (!candidata.endsWith(u'\\') && !candidata.endsWith(u'/'))
        candidata += (candidata.contains(u'\\') && !candidata.contains(u'/')) ? u'\\' : u'/';
    candidata += sottocartella;
    return QFileInfo(percorsi::locale(candidata)).isDir() ? candidata : psCartella;
}

QString TestoPrimaParentesi(const QString &psTesto)
{
    const qsizetype parentesi = psTesto.indexOf(u'(');
    if (parentesi < 0)
        return psTesto;
    return vb::RTrim(psTesto.left(parentesi));
}
