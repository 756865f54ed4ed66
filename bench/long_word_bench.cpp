// A note of one long word laid out by the print library's layout engine: the word breaks between
// characters into lines of a 6,000-twip growing field, the section split over as many pages as it
// takes. BM_NotaUnaParola/n lays out a word of n characters; caratteri_s is characters a second,
// which stays about the same from 1,000 to 100,000 characters when the breaking is linear.
#include "AziendaBench.h"
#include "suite/db/GestDatabase.h"
#include "suite/print/motore/MotoreModuli.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "support/EventiMotoreScript.h"
#include "support/LavoroStampaRegistra.h"
#include "support/TestDb.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Header and footer sections without items, and the note: a growing field of 6,000 twips.
const char *const ModelloNota = R"(
INSERT INTO StaLasTes (Programma, Modello, Descrizione, CorpoDa, CorpoA, AltRigaNorm, AltRigaAltri)
 VALUES ('StampaBench', 'NOTA', 'Nota', 1000, 15000, 240, 240);
INSERT INTO StaModSez (Tipo, Programma, Modello, Sezione, FormatoRiga, Nome, Altezza, PosY, Cresce, Divisibile) VALUES
 ('L','StampaBench','NOTA', 0,'','TESTA',900,0,'N','N'), ('L','StampaBench','NOTA', 1,'','TESTA2',900,0,'N','N'),
 ('L','StampaBench','NOTA',10,'','PIEDE',600,15200,'N','N'), ('L','StampaBench','NOTA',11,'','RIPORTO',600,15200,'N','N'),
 ('L','StampaBench','NOTA',27,'','TESTO',0,-1,'S','S');
INSERT INTO StaModCampi (Tipo, Programma, Modello, Sezione, FormatoRiga, Riga, Genere, X, Y, Larghezza, Altezza, Espressione, Testo, Formato, Allinea, Dimensione, Stile, Cresce, Condizione, SostCorpo) VALUES
 ('L','StampaBench','NOTA',27,'',1,'C',0,0,6000,240,'C_Nota','','','S',0,'','S','','N');
)";

void BM_NotaUnaParola(benchmark::State &state)
{
    sc_test::TestDb menu{sc_test::TestDb::Tipo::Menu};
    for (const QString &sql : QString::fromUtf8(ModelloNota).split(u';'))
        if (!sql.trimmed().isEmpty())
            menu.esegui(sql);
    GestDatabase db;
    ValutaEspressione valutatore;
    EventiMotoreScript eventi;
    MotoreModuli motore;
    motore.ImpostaGestore(&eventi);
    motore.GestoreDb(&db);
    motore.IdDbModelli(db.ApriDatabase(menu.percorso()));
    motore.Valutatore(&valutatore);
    valutatore.ImpostaGestore(&eventi);
    eventi.variabili = &motore.Variabili();

    std::mt19937 generatore(20261214);
    const QString lettere = u"WMmiIl.,0ùÈ@_-"_s;
    std::uniform_int_distribution<qsizetype> lettera(0, lettere.size() - 1);
    QString parola;
    for (qsizetype i = 0; i < state.range(0); ++i)
        parola += lettere.at(lettera(generatore));
    eventi.Imposta(u"C_Nota"_s, parola);

    qsizetype righe = 0;
    for (auto _ : state) {
        LavoroStampaRegistra lavoro;
        motore.Lavoro(&lavoro);
        motore.ApriModello(u"StampaBench"_s, u"L"_s, u"NOTA"_s);
        motore.StampaTestata(0);
        int altro = 0;
        int stop = 0;
        int prodotto = 0;
        bool piena = false;
        for (int giro = 0; giro < 100000; ++giro) {
            if (piena) {
                motore.StampaPiede(11, false);
                motore.NuovaPagina();
                motore.StampaTestata(1);
                piena = false;
            }
            motore.StampaCorpo(27, altro, stop, prodotto, piena, QString());
            if (altro != -1 || stop != 0)
                break;
        }
        motore.StampaPiede(10, true);
        motore.FineDocumento();
        righe = 0;
        for (const PaginaStampa &pagina : std::as_const(lavoro.pagine))
            righe += LavoroStampaRegistra::Testi(pagina, 27).size();
        motore.Lavoro(nullptr);
    }
    state.counters["righe"] = double(righe);
    state.counters["caratteri_s"] = benchmark::Counter(
        double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NotaUnaParola)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::eseguiBench(argc, argv, {}, {});
}
