// The print library writing every invoice of the scaled demo company into one PDF, against the
// floor of QPdfWriter drawing the same strings.
//
// Before any timing, a pre-print of the company (Zorna::AvviaStampa on a copy, pages thrown
// away) records what the program hands the layout engine: its calls in order and every value it
// answers (field look-ups and expression functions), with the job's geometry and named fonts.
// Then, timed:
//  - BM_Libreria: a fresh MotoreModuli replays those calls, its values answered from memory,
//    on a LavoroStampa whose output is one PDF file for the whole run (layout and writing);
//  - BM_Pavimento: QPdfWriter alone draws the text items of the same display lists (recorded in
//    an untimed pass of the library into memory) at the same places, in the same fonts, one PDF
//    page for each page of the library.
// Counters: pagine, pagine_s (pages per second), picco_MB (the process's peak resident memory
// during the timed part), inizio_MB (what it held at the start: the recorded pre-print, or the
// display lists) and sopra_MB (the peak above that);
// BM_Pavimento adds rapporto, the library's pages per second over the floor's.
//
// SC_BENCH_AZIENDA names the company (sc-demo --crea <folder> --fatture N); one size per process
// (see bench/README.md).
#include "AziendaBench.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/motore/EventiMotoreModuli.h"
#include "suite/print/motore/MotoreModuli.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/print/uscite/DisegnaPagina.h"
#include "suite/print/valuta/EventiValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressioneGlobale.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// ---- What the pre-print hands the engine

/// One answer of the program, in the order the engine and the evaluator asked.
struct Risposta
{
    enum Genere : quint8
    {
        Campo,
        Valore,
        FunzioneDefinita,
        Funzione,
        Definito
    };
    Genere genere = Campo;
    qint32 errore = 0;
    int tipo = 8;
    QString nome;
    QString testo;    ///< Campo
    QString campoVer; ///< Campo
    Variant valore;   ///< Valore, Funzione
    QString descrizione;
};

/// One call of the program on the engine.
struct Chiamata
{
    enum Genere : quint8
    {
        ApriModello,
        Imposta,
        ImpostaLista,
        Leggi,
        LeggiLista,
        Testata,
        Piede,
        Corpo,
        FineDocumento,
        NuovaPagina,
        ChiudiSezione,
        DriveDb,
        DirImmagini
    };
    Genere genere = Testata;
    bool lancia = false; ///< the call raised an error, which the program handled
    int sezione = 0;
    int tipo = 0;
    bool ultimo = false;
    QString a, b, c;
    Variant valore;
    QList<Variant> lista;
};

struct Registrazione
{
    QList<Chiamata> chiamate;
    QList<Risposta> risposte;
    GeometriaLavoro geometria;
    QHash<QString, std::optional<StileFont>> font; ///< by folded name; none: not a job font
    QHash<QString, Variant> valoriLavoro;          ///< by folded name
    GestDatabase *db = nullptr;
    QString chiaveModelli;
    int documenti = 0;
    QString errori;

    /// The same text once in memory: most answers repeat (names, fixed texts, customers).
    QString unico(const QString &s)
    {
        auto it = testi.constFind(s);
        if (it != testi.constEnd())
            return *it;
        testi.insert(s, s);
        return s;
    }

private:
    QHash<QString, QString> testi;
};

/// The program's side of the engine, recorded on the way: forwards to the run's own handlers and
/// keeps each answer given during an engine call.
class EventiRegistra final : public EventiMotoreModuli, public EventiValutaEspressione
{
public:
    Registrazione *reg = nullptr;
    EventiMotoreModuli *motore = nullptr;
    EventiValutaEspressione *valutatore = nullptr;
    bool attivo = false;

    void GetValore(const QString &pvCampo, QString &psRitorno, int &piVBTipo, QString &psCampoVer,
                   qint32 &plErr, QString &psDesErr) override
    {
        motore->GetValore(pvCampo, psRitorno, piVBTipo, psCampoVer, plErr, psDesErr);
        if (!attivo)
            return;
        Risposta r;
        r.genere = Risposta::Campo;
        r.nome = reg->unico(pvCampo);
        r.testo = reg->unico(psRitorno);
        r.tipo = piVBTipo;
        r.campoVer = reg->unico(psCampoVer);
        r.errore = plErr;
        r.descrizione = reg->unico(psDesErr);
        reg->risposte.append(std::move(r));
    }
    void FuncDefinita(const QString &pvCampo, qint32 &plErr) override
    {
        valutatore->FuncDefinita(pvCampo, plErr);
        aggiungi(Risposta::FunzioneDefinita, pvCampo, plErr, Variant(), QString());
    }
    void GetFuncValore(const QString &nome, const Argomenti &argomenti, Variant &risultato,
                       qint32 &plErr, QString &psDesErr) override
    {
        valutatore->GetFuncValore(nome, argomenti, risultato, plErr, psDesErr);
        aggiungi(Risposta::Funzione, nome, plErr, risultato, psDesErr);
    }
    void EDefinito(const QString &pvCampo, qint32 &plErr) override
    {
        valutatore->EDefinito(pvCampo, plErr);
        aggiungi(Risposta::Definito, pvCampo, plErr, Variant(), QString());
    }
    void GetValore(const QString &pvCampo, Variant &valore, qint32 &plErr,
                   QString &psDesErr) override
    {
        valutatore->GetValore(pvCampo, valore, plErr, psDesErr);
        aggiungi(Risposta::Valore, pvCampo, plErr, valore, psDesErr);
    }

private:
    void aggiungi(Risposta::Genere genere, const QString &nome, qint32 errore,
                  const Variant &valore, const QString &descrizione)
    {
        if (!attivo)
            return;
        Risposta r;
        r.genere = genere;
        r.nome = reg->unico(nome);
        r.errore = errore;
        r.valore = valore;
        r.descrizione = reg->unico(descrizione);
        reg->risposte.append(std::move(r));
    }
};

/// The engine of the pre-print: a real MotoreModuli that records each call before making it.
class MotoreRegistra final : public MotoreModuliBase
{
public:
    MotoreRegistra(Registrazione &r, EventiRegistra &e)
        : reg(r)
        , eventi(e)
    {
        vero.ImpostaGestore(&eventi);
    }

    void GestoreDb(GestDatabase *db) override
    {
        reg.db = db;
        vero.GestoreDb(db);
    }
    void IdDbModelli(const QString &chiave) override
    {
        reg.chiaveModelli = chiave;
        vero.IdDbModelli(chiave);
    }
    void Lavoro(LavoroStampa *lavoro) override { vero.Lavoro(lavoro); }
    void Valutatore(ValutaEspressione *valutatore) override { vero.Valutatore(valutatore); }
    void DriveDbModulo(const QString &unita) override
    {
        esegui(nuova(Chiamata::DriveDb, [&](Chiamata &c) { c.a = unita; }),
               [&] { vero.DriveDbModulo(unita); });
    }
    void DirImmaginiModulo(const QString &cartella) override
    {
        esegui(nuova(Chiamata::DirImmagini, [&](Chiamata &c) { c.a = cartella; }),
               [&] { vero.DirImmaginiModulo(cartella); });
    }
    void ApriModello(const QString &sezione, const QString &dove, const QString &modello) override
    {
        esegui(nuova(Chiamata::ApriModello,
                     [&](Chiamata &c) {
                         c.a = sezione;
                         c.b = dove;
                         c.c = modello;
                     }),
               [&] { vero.ApriModello(sezione, dove, modello); });
    }
    void ImpostaValoreModulo(const QString &nome, int tipo, const Variant &valore) override
    {
        esegui(nuova(Chiamata::Imposta,
                     [&](Chiamata &c) {
                         c.tipo = tipo;
                         c.a = nome;
                         c.valore = valore;
                     }),
               [&] { vero.ImpostaValoreModulo(nome, tipo, valore); });
    }
    void LeggiValoreModulo(const QString &nome, int tipo, Variant &valore) override
    {
        esegui(nuova(Chiamata::Leggi,
                     [&](Chiamata &c) {
                         c.tipo = tipo;
                         c.a = nome;
                     }),
               [&] { vero.LeggiValoreModulo(nome, tipo, valore); });
    }
    void ImpostaValoreModulo(const QString &nome, int tipo, const QList<Variant> &lista) override
    {
        esegui(nuova(Chiamata::ImpostaLista,
                     [&](Chiamata &c) {
                         c.tipo = tipo;
                         c.a = nome;
                         c.lista = lista;
                     }),
               [&] { vero.ImpostaValoreModulo(nome, tipo, lista); });
    }
    void LeggiValoreModulo(const QString &nome, int tipo, QList<Variant> &lista) override
    {
        esegui(nuova(Chiamata::LeggiLista,
                     [&](Chiamata &c) {
                         c.tipo = tipo;
                         c.a = nome;
                     }),
               [&] { vero.LeggiValoreModulo(nome, tipo, lista); });
    }
    void StampaTestata(int sezione) override
    {
        esegui(nuova(Chiamata::Testata, [&](Chiamata &c) { c.sezione = sezione; }),
               [&] { vero.StampaTestata(sezione); });
    }
    void StampaPiede(int sezione, bool ultimo) override
    {
        esegui(nuova(Chiamata::Piede,
                     [&](Chiamata &c) {
                         c.sezione = sezione;
                         c.ultimo = ultimo;
                     }),
               [&] { vero.StampaPiede(sezione, ultimo); });
    }
    void StampaCorpo(int sezione, int &altro, int &stop, int &prodotto, bool &piena,
                     const QString &formatoRiga) override
    {
        // altro comes in as the program set it; the rest are outputs.
        esegui(nuova(Chiamata::Corpo,
                     [&](Chiamata &c) {
                         c.sezione = sezione;
                         c.tipo = altro;
                         c.a = formatoRiga;
                     }),
               [&] { vero.StampaCorpo(sezione, altro, stop, prodotto, piena, formatoRiga); });
    }
    void FineDocumento() override
    {
        ++reg.documenti;
        esegui(nuova(Chiamata::FineDocumento), [&] { vero.FineDocumento(); });
    }
    void NuovaPagina() override
    {
        esegui(nuova(Chiamata::NuovaPagina), [&] { vero.NuovaPagina(); });
    }
    void ChiudiSezione(int &righeLibere) override
    {
        esegui(nuova(Chiamata::ChiudiSezione), [&] { vero.ChiudiSezione(righeLibere); });
    }
    CollVett &Variabili() override { return vero.Variabili(); }
    int NumErrori() const override { return vero.NumErrori(); }
    QString TestoErrori() const override { return vero.TestoErrori(); }

private:
    static Chiamata nuova(Chiamata::Genere genere, const std::function<void(Chiamata &)> &dati = {})
    {
        Chiamata c;
        c.genere = genere;
        if (dati)
            dati(c);
        return c;
    }
    template <typename F> void esegui(Chiamata c, F &&f)
    {
        reg.chiamate.append(std::move(c));
        const qsizetype i = reg.chiamate.size() - 1;
        eventi.attivo = true;
        try {
            f();
        } catch (...) {
            eventi.attivo = false;
            reg.chiamate[i].lancia = true;
            throw;
        }
        eventi.attivo = false;
    }

    Registrazione &reg;
    EventiRegistra &eventi;
    MotoreModuli vero;
};

/// The pre-print's job: pages thrown away, what the engine asks of the job recorded.
class LavoroRegistra final : public LavoroStampa
{
public:
    explicit LavoroRegistra(Registrazione &r)
        : reg(r)
    {}
    GeometriaLavoro Geometria() const override
    {
        reg.geometria = LavoroStampa::Geometria();
        return reg.geometria;
    }
    void AggiungiPagina(const PaginaStampa &) override {}
    void LeggiValoreLavoro(const QString &nome, int tipo, Variant &valore) override
    {
        LavoroStampa::LeggiValoreLavoro(nome, tipo, valore);
        reg.valoriLavoro.insert(nome.toCaseFolded(), valore);
    }
    bool FontNominato(const QString &nome, StileFont &font) const override
    {
        const bool c = LavoroStampa::FontNominato(nome, font);
        reg.font.insert(nome.toCaseFolded(), c ? std::optional<StileFont>(font) : std::nullopt);
        return c;
    }

private:
    Registrazione &reg;
};

/// The print run of the pre-print, with the recording engine and job in place of its own.
class ZornaRegistra final : public Zorna
{
public:
    explicit ZornaRegistra(Registrazione &r)
        : reg(r)
    {
        eventi.reg = &reg;
    }

protected:
    std::shared_ptr<LavoroStampa> NuovoLavoro() override
    {
        return std::make_shared<LavoroRegistra>(reg);
    }
    std::shared_ptr<MotoreModuliBase> NuovoMotoreModuli() override
    {
        eventi.motore = &EventiMotore();
        eventi.valutatore = &EventiValutatore();
        mgSimb->ImpostaGestore(&eventi);
        return std::make_shared<MotoreRegistra>(reg, eventi);
    }

private:
    Registrazione &reg;
    EventiRegistra eventi;
};

// ---- The replay

/// Answers the engine and the evaluator from the recorded answers, in order. An answer asked
/// out of the recorded order is counted and answered as a name the model does not define.
class EventiMemoria final : public EventiMotoreModuli, public EventiValutaEspressione
{
public:
    explicit EventiMemoria(const QList<Risposta> &r)
        : risposte(r)
    {}
    qsizetype fuoriOrdine = 0;

    void GetValore(const QString &pvCampo, QString &psRitorno, int &piVBTipo, QString &psCampoVer,
                   qint32 &plErr, QString &psDesErr) override
    {
        if (const Risposta *r = prossima(Risposta::Campo, pvCampo)) {
            psRitorno = r->testo;
            piVBTipo = r->tipo;
            psCampoVer = r->campoVer;
            plErr = r->errore;
            psDesErr = r->descrizione;
        } else {
            plErr = -2002;
        }
    }
    void FuncDefinita(const QString &pvCampo, qint32 &plErr) override
    {
        const Risposta *r = prossima(Risposta::FunzioneDefinita, pvCampo);
        plErr = r ? r->errore : -1;
    }
    void GetFuncValore(const QString &nome, const Argomenti &, Variant &risultato, qint32 &plErr,
                       QString &psDesErr) override
    {
        valore(Risposta::Funzione, nome, risultato, plErr, psDesErr);
    }
    void EDefinito(const QString &pvCampo, qint32 &plErr) override
    {
        const Risposta *r = prossima(Risposta::Definito, pvCampo);
        plErr = r ? r->errore : -2002;
    }
    void GetValore(const QString &pvCampo, Variant &v, qint32 &plErr, QString &psDesErr) override
    {
        valore(Risposta::Valore, pvCampo, v, plErr, psDesErr);
    }

private:
    void valore(Risposta::Genere genere, const QString &nome, Variant &v, qint32 &plErr,
                QString &psDesErr)
    {
        if (const Risposta *r = prossima(genere, nome)) {
            v = r->valore;
            plErr = r->errore;
            psDesErr = r->descrizione;
        } else {
            plErr = -2002;
        }
    }
    const Risposta *prossima(Risposta::Genere genere, const QString &nome)
    {
        if (i < risposte.size() && risposte.at(i).genere == genere
            && risposte.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &risposte.at(i++);
        ++fuoriOrdine;
        return nullptr;
    }

    const QList<Risposta> &risposte;
    qsizetype i = 0;
};

/// The replay's job: a real LavoroStampa, answering the engine's questions as the pre-print's
/// job did.
class LavoroMemoria : public LavoroStampa
{
public:
    explicit LavoroMemoria(const Registrazione &r)
        : reg(r)
    {}
    GeometriaLavoro Geometria() const override { return reg.geometria; }
    void LeggiValoreLavoro(const QString &nome, int tipo, Variant &valore) override
    {
        auto it = reg.valoriLavoro.constFind(nome.toCaseFolded());
        if (it != reg.valoriLavoro.constEnd())
            valore = *it;
        else
            LavoroStampa::LeggiValoreLavoro(nome, tipo, valore);
    }
    bool FontNominato(const QString &nome, StileFont &font) const override
    {
        auto it = reg.font.constFind(nome.toCaseFolded());
        if (it == reg.font.constEnd())
            return LavoroStampa::FontNominato(nome, font);
        if (it->has_value())
            font = **it;
        return it->has_value();
    }

    int pagine = 0;
    void AggiungiPagina(const PaginaStampa &pagina) override
    {
        ++pagine;
        LavoroStampa::AggiungiPagina(pagina);
    }

private:
    const Registrazione &reg;
};

/// The display lists of the library kept in memory, text items only, each font once.
struct ElencoTesti
{
    struct Testo
    {
        QRect rett;
        QString testo;
        int font = 0;
        QRgb colore = 0;
        int flag = 0; ///< alignment and text flags of drawText
    };
    struct Pagina
    {
        QSize twips;
        QRect area;
        QList<Testo> testi;
    };
    QList<QFont> font;
    QList<Pagina> pagine;
    qsizetype testi = 0;
};

/// A job that keeps the text of each page (for the floor) instead of writing it.
class LavoroElenco final : public LavoroMemoria
{
public:
    LavoroElenco(const Registrazione &r, ElencoTesti &e)
        : LavoroMemoria(r)
        , elenco(e)
    {}
    void AggiungiPagina(const PaginaStampa &pagina) override
    {
        ++pagine;
        ElencoTesti::Pagina p{DimensioneTwips(pagina), pagina.area, {}};
        for (const ElementoPagina &e : pagina.elementi) {
            if ((e.genere != GenereElemento::Campo && e.genere != GenereElemento::Etichetta)
                || e.testo.isEmpty())
                continue;
            int f = int(stili.indexOf(e.font));
            if (f < 0) {
                stili.append(e.font);
                elenco.font.append(FontTwips(e.font));
                f = int(stili.size() - 1);
            }
            const qint32 c = e.colore;
            const Qt::Alignment a = e.allinea == u'D'   ? Qt::AlignRight
                                    : e.allinea == u'C' ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            p.testi.append({e.rett, e.testo, f, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF),
                            int(a | Qt::AlignTop) | Qt::TextDontClip});
        }
        elenco.testi += p.testi.size();
        elenco.pagine.append(std::move(p));
    }

private:
    ElencoTesti &elenco;
    QList<StileFont> stili;
};

/// Replays the recorded calls on a fresh engine laying out for the job; the answers asked out of
/// order (0 when the replay is faithful).
qsizetype riproduci(const Registrazione &reg, LavoroStampa &lavoro)
{
    EventiMemoria eventi(reg.risposte);
    ValutaEspressione valutatore;
    valutatore.ImpostaGestore(&eventi);
    ValutaEspressioneGlobale::Registra(&valutatore);
    MotoreModuli motore;
    motore.ImpostaGestore(&eventi);
    motore.GestoreDb(reg.db);
    motore.IdDbModelli(reg.chiaveModelli);
    motore.Lavoro(&lavoro);
    motore.Valutatore(&valutatore);
    for (const Chiamata &c : reg.chiamate) {
        try {
            switch (c.genere) {
            case Chiamata::DriveDb:
                motore.DriveDbModulo(c.a);
                break;
            case Chiamata::DirImmagini:
                motore.DirImmaginiModulo(c.a);
                break;
            case Chiamata::ApriModello:
                motore.ApriModello(c.a, c.b, c.c);
                break;
            case Chiamata::Imposta:
                motore.ImpostaValoreModulo(c.a, c.tipo, c.valore);
                break;
            case Chiamata::ImpostaLista:
                motore.ImpostaValoreModulo(c.a, c.tipo, c.lista);
                break;
            case Chiamata::Leggi: {
                Variant v;
                motore.LeggiValoreModulo(c.a, c.tipo, v);
                break;
            }
            case Chiamata::LeggiLista: {
                QList<Variant> l;
                motore.LeggiValoreModulo(c.a, c.tipo, l);
                break;
            }
            case Chiamata::Testata:
                motore.StampaTestata(c.sezione);
                break;
            case Chiamata::Piede:
                motore.StampaPiede(c.sezione, c.ultimo);
                break;
            case Chiamata::Corpo: {
                int altro = c.tipo, stop = 0, prodotto = 0;
                bool piena = false;
                motore.StampaCorpo(c.sezione, altro, stop, prodotto, piena, c.a);
                break;
            }
            case Chiamata::FineDocumento:
                motore.FineDocumento();
                break;
            case Chiamata::NuovaPagina:
                motore.NuovaPagina();
                break;
            case Chiamata::ChiudiSezione: {
                int libere = 0;
                motore.ChiudiSezione(libere);
                break;
            }
            }
        } catch (const VbError &) {
            if (!c.lancia)
                throw;
        }
    }
    motore.Lavoro(nullptr);
    ValutaEspressioneGlobale::Registra(nullptr);
    return eventi.fuoriOrdine;
}

/// The options of the replay: one PDF file for the whole run.
void opzioniPdf(OpzioniStampa &opzioni, const QString &pdf)
{
    opzioni.Sezione(u"StampaFattureFrmQuibelDir"_s);
    opzioni.StaVid(0);
    opzioni.NomeStampante(u"PDFCreator"_s);
    opzioni.ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(true));
    opzioni.ValoreOpzione(u"PdfNomeFile"_s, 12, Variant(pdf));
}

// ---- The state of the process

struct Stato
{
    std::unique_ptr<bench::CorsaAzienda> corsa;
    Registrazione reg;
    QTemporaryDir uscite;
    QString errore;
    double pagineSecLibreria = 0;
    int pagineLibreria = 0;
};

Stato &stato()
{
    static Stato s;
    return s;
}

/// The pre-print of the company, recorded; false (with the reason) when it failed.
bool registra()
{
    Stato &s = stato();
    QString motivo;
    const QString base = bench::aziendaBench(motivo);
    if (base.isEmpty()) {
        s.errore = motivo;
        return false;
    }
    s.corsa = std::make_unique<bench::CorsaAzienda>(base);
    if (!s.corsa->ok) {
        s.errore = u"cannot copy the company folder"_s;
        return false;
    }
    QElapsedTimer t;
    t.start();
    OpzioniStampa opzioni;
    ZornaRegistra motore(s.reg);
    s.corsa->prepara(motore, opzioni, 0, false);
    motore.AvviaStampa();
    s.reg.errori = motore.msErrori;
    fprintf(stderr, "pre-print recorded: %d documents, %lld calls, %lld answers, %.1f s\n",
            s.reg.documenti, qlonglong(s.reg.chiamate.size()), qlonglong(s.reg.risposte.size()),
            t.elapsed() / 1000.0);
    if (!s.reg.errori.isEmpty()) {
        s.errore = u"pre-print errors: "_s + s.reg.errori.left(500);
        return false;
    }
    return true;
}

void contatori(benchmark::State &state, int pagine, long memoriaIniziale)
{
    state.counters["pagine"] = pagine;
    state.counters["pagine_s"] = benchmark::Counter(double(pagine) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["picco_MB"] = double(bench::piccoMemoriaKb()) / 1024.0;
    state.counters["inizio_MB"] = double(memoriaIniziale) / 1024.0;
    state.counters["sopra_MB"] = double(bench::piccoMemoriaKb() - memoriaIniziale) / 1024.0;
}

void BM_Libreria(benchmark::State &state)
{
    Stato &s = stato();
    if (!s.errore.isEmpty()) {
        state.SkipWithError(s.errore.toStdString().c_str());
        return;
    }
    const QString pdf = s.uscite.filePath(u"libreria.pdf"_s);
    bench::azzeraPicco();
    const long memoria = bench::memoriaKb();
    int pagine = 0;
    qsizetype fuoriOrdine = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        OpzioniStampa opzioni;
        opzioniPdf(opzioni, pdf);
        LavoroMemoria lavoro(s.reg);
        lavoro.Opzioni(&opzioni);
        fuoriOrdine = riproduci(s.reg, lavoro);
        lavoro.ChiudiLavoro();
        lavoro.Opzioni(nullptr);
        pagine = lavoro.pagine;
        ns += t.nsecsElapsed();
    }
    contatori(state, pagine, memoria);
    s.pagineLibreria = pagine;
    s.pagineSecLibreria = double(pagine) * double(state.iterations()) / (double(ns) / 1e9);
    state.counters["documenti"] = s.reg.documenti;
    state.counters["MB_pdf"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    if (fuoriOrdine != 0)
        state.SkipWithError(
            ("the replay asked " + std::to_string(fuoriOrdine) + " values out of order").c_str());
}
BENCHMARK(BM_Libreria)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

/// The floor: the text items of the display lists drawn by QPdfWriter into one file, at the
/// library's resolution, one page for each of its pages; false when the file cannot be written.
/// Out of line, so that an instruction count can take it alone (--toggle-collect).
[[gnu::noinline]] bool scriviPavimento(const ElencoTesti &elenco, const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    for (const ElencoTesti::Pagina &p : elenco.pagine) {
        writer.setPageSize(QPageSize(QSizeF(p.twips.width() / 20.0, p.twips.height() / 20.0),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (!painter.isActive()) {
            painter.begin(&writer);
            painter.scale(writer.logicalDpiX() / 1440.0, writer.logicalDpiY() / 1440.0);
        } else {
            writer.newPage();
        }
        for (const ElencoTesti::Testo &e : p.testi) {
            painter.setFont(elenco.font.at(e.font));
            painter.setPen(QColor(e.colore));
            painter.drawText(QRectF(e.rett), e.flag, e.testo);
        }
    }
    painter.end();
    file.close();
    return file.error() == QFileDevice::NoError;
}

void BM_Pavimento(benchmark::State &state)
{
    Stato &s = stato();
    if (!s.errore.isEmpty()) {
        state.SkipWithError(s.errore.toStdString().c_str());
        return;
    }
    // The display lists, laid out by the library in memory before the timing.
    ElencoTesti elenco;
    {
        OpzioniStampa opzioni;
        LavoroElenco lavoro(s.reg, elenco);
        lavoro.Opzioni(&opzioni);
        riproduci(s.reg, lavoro);
        lavoro.Opzioni(nullptr);
    }
    const QString pdf = s.uscite.filePath(u"pavimento.pdf"_s);
    bench::azzeraPicco();
    const long memoria = bench::memoriaKb();
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        if (!scriviPavimento(elenco, pdf)) {
            state.SkipWithError("cannot write the floor's PDF");
            return;
        }
        ns += t.nsecsElapsed();
    }
    contatori(state, int(elenco.pagine.size()), memoria);
    state.counters["testi_pagina"] =
        elenco.pagine.isEmpty() ? 0.0 : double(elenco.testi) / double(elenco.pagine.size());
    state.counters["MB_pdf"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    // The library's pages per second over the floor's: at least 0.5 is the target.
    const double pagineSec =
        double(elenco.pagine.size()) * double(state.iterations()) / (double(ns) / 1e9);
    if (s.pagineSecLibreria > 0 && pagineSec > 0)
        state.counters["rapporto"] = s.pagineSecLibreria / pagineSec;
    if (elenco.pagine.size() != s.pagineLibreria && s.pagineLibreria > 0)
        state.SkipWithError("the floor's pages differ from the library's");
}
BENCHMARK(BM_Pavimento)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::eseguiBench(
        argc, argv, [] { registra(); }, [] { stato().corsa.reset(); });
}
