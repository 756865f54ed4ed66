#include "startup/parametriAzienda.h"

#include "common/valoriIni.h"
#include "core/MenuProgramma.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbText.h"
#include "startup/apriDatabase.h"
#include "startup/configurazione.h"
#include "startup/datiMoneta.h"
#include "suite/decode/ContestoMenu.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 ColoreFinestraSistema = qint32(0x80000005u);

QString testoMenu(const QString &nome, const QString &predefinito = QString())
{
    const QString valore = LeggiValoreMenu(nome).toText();
    return UtilGenerali::istanza().Vuoto(Variant(valore), TipoValore::Testo) ? predefinito : valore;
}

/// A colour of the menu: its long value, or the default when the value is empty. A value that is
/// not a number raises 13, naming the key and the value.
qint32 coloreMenu(const QString &nome, qint32 predefinito)
{
    return ConvertiValoreMenu(nome, [&](const Variant &valore) {
        return UtilGenerali::istanza().Vuoto(valore, TipoValore::Testo) ? predefinito
                                                                        : valore.toLong();
    });
}

QString personale(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    return LeggiParPersonal(sezione, chiave, Variant(predefinito)).toText();
}

QString formatoImporti(int decimali)
{
    return UtilGenerali::istanza().CreaFormato(Variant(0), decimali, u"#"_s, true, u"#,###"_s,
                                               false, QString(), u"^"_s);
}

} // namespace

qint32 ColoreDaTesto(const QString &psTesto)
{
    return vb::CLng(vb::Val(psTesto));
}

QString StatoFinestraDaElenco(const QString &psElenco, const QString &psTerminale)
{
    return ElencoComprendeTerminale(psElenco, psTerminale) ? u"2"_s : QString();
}

AspettoFinestre LeggiParametriAzienda()
{
    StatoProgramma &stato = Programma();
    MenuClient &menu = MenuProgramma();
    const UtilGenerali &util = UtilGenerali::istanza();

    stato.gtDataLavoro = menu.DataLavoro();
    stato.DescAzienda = LeggiValoreMenu(u"DescAzie"_s).toText();
    stato.DecimaliQta = ConvertiValoreMenu(u"Mag.NumDecQta"_s,
                                           [](const Variant &valore) { return valore.toInt(); });

    stato.MonetaAzienda = testoMenu(u"Ditta.Moneta"_s, u"Euro"_s);
    stato.sCodLira = testoMenu(u"Ditta.CodLira"_s, u"L."_s);
    stato.sCodEuro = testoMenu(u"Ditta.CodEuro"_s, u"Euro"_s);
    stato.OperCambio = testoMenu(u"Ditta.OperCambio"_s, u"/"_s);
    stato.CambioLiraEuro = testoMenu(u"Ditta.CambioLiraEuro"_s, u"1936,27"_s);

    qint32 gestione = 0;
    qint32 decimali = 0;
    LeggiDatiMoneta(stato.sCodLira, &gestione, &decimali);
    stato.DecimaliGestLira = qint16(gestione);
    stato.DecimaliLira = qint16(decimali);
    stato.FormatoLira = formatoImporti(stato.DecimaliLira);
    LeggiDatiMoneta(stato.sCodEuro, &gestione, &decimali);
    stato.DecimaliGestEuro = qint16(gestione);
    stato.DecimaliEuro = qint16(decimali);
    stato.FormatoEuro = formatoImporti(stato.DecimaliEuro);
    const bool inLire = stato.sCodLira.compare(stato.MonetaAzienda, Qt::CaseInsensitive) == 0;
    stato.DecimaliAzienda = inLire ? stato.DecimaliLira : stato.DecimaliEuro;
    stato.DecimaliGestAzienda = inLire ? stato.DecimaliGestLira : stato.DecimaliGestEuro;

    AspettoFinestre aspetto;
    aspetto.glColoreErrore = 255;
    aspetto.ColoreNormale = ColoreFinestraSistema;
    aspetto.ColoreFocus = coloreMenu(u"ColBackGotFocus"_s, 0xFFFF80);
    aspetto.ColoreUscita = coloreMenu(u"ColBacklostFocus"_s, ColoreFinestraSistema);

    QString sfondo = personale(stato.ChiaveProgramma, u"ColBackForm"_s, QString());
    if (util.Vuoto(Variant(sfondo), TipoValore::Testo))
        sfondo = personale(u"Tutti"_s, u"ColBackForm"_s, u"0"_s);
    aspetto.ColoreSfondoForm = ColoreDaTesto(sfondo);

    aspetto.StatoFinestra = StatoFinestraDaElenco(
        personale(u"Tutti"_s, u"Massimizzato"_s, QString()), menu.NomeTerminale());

    stato.ArrotIvaEuro = personale(u"Tutti"_s, u"ArrotIvaEuro"_s, u"A"_s);
    stato.TastierinoVirgola = personale(u"Tutti"_s, u"TastierinoVirgola"_s, QString());
    stato.DecodHelpAbil = personale(u"Tutti"_s, u"DecodHelpAbil"_s, u"N"_s);
    stato.DecodHelpPersKey =
        personale(u"Tutti"_s, u"DecodHelpPersKey"_s, u"N"_s).compare(u"S"_s, Qt::CaseInsensitive)
        == 0;
    stato.StatoDecodHelp = 0;

    const std::shared_ptr<DbConnessione> diretta =
        ApriDbConnessione(stato.NomeDbAzienda, LeggiValoreMenu(u"SqlLogin"_s).toText(),
                          LeggiValoreMenu(u"SqlPwd"_s).toText());
    stato.possessoDbAziendaDiretto = diretta;
    stato.ogDbAzienda = diretta;

    QString formato;
    LeggiValoreIni(u"Configurazioni"_s, u"FormatData"_s, u"dd/mm/yyyy"_s, formato);
    stato.FormatoData = formato;

    if (stato.ogContestoMenu == nullptr) {
        stato.possessoContestoMenu = std::make_shared<ContestoMenu>();
        stato.ogContestoMenu = stato.possessoContestoMenu.get();
    }
    stato.ogContestoMenu->Attiva(true);
    stato.ogContestoMenu->ImpostaMenu(&menu);

    stato.gbSenzaRitorno = false;
    return aspetto;
}
