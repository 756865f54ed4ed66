#include "suite/print/motore/MotoreModuli.h"

#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/logging.h"
#include "suite/print/modello/CaricaModello.h"
#include "suite/print/motore/MotoreModuli_p.h"
#include "suite/print/valuta/Espressione.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/util/confronti.h"

using namespace Qt::StringLiterals;

namespace {

const QString NomeSotAgg = u"SotAgg"_s;

bool sezioneCorpo(int n)
{
    return n != 0 && n != 1 && n != 10 && n != 11;
}
bool sezioneTestata(int n)
{
    return n == 0 || n == 1;
}
bool sezionePiede(int n)
{
    return n == 10 || n == 11;
}

std::optional<int> intero(const Variant &v)
{
    if (v.isNumericType())
        return int(v.toLong());
    bool ok = false;
    const int n = v.toText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

[[noreturn]] void nonPrevisto(const QString &nome)
{
    vb::raise(vb::ErrChiamataNonValida, u"MotoreModuli.LeggiValoreModulo"_s,
              u"Valore \"%1\" del modulo non previsto"_s.arg(nome));
}

} // namespace

// --- State helpers -------------------------------------------------------------------------

const ModelloStampa &MotoreModuli::Stato::aperto(const char *dove) const
{
    if (!modello)
        vb::raise(vb::ErrChiamataNonValida, u"MotoreModuli."_s + QString::fromLatin1(dove),
                  u"Nessun modello di stampa aperto"_s);
    return *modello;
}

void MotoreModuli::Stato::errore(const QString &dove, const QString &descrizione)
{
    QString riga = u"Modello "_s + (modello ? modello->modello : QString());
    if (!dove.isEmpty())
        riga += u", "_s + dove;
    riga += u": "_s + descrizione;
    qCWarning(lcPrint) << "print model" << riga;
    errori.Aggiungi(riga);
}

void MotoreModuli::Stato::azzeraVariabili(QChar quando)
{
    if (!modello)
        return;
    for (const VariabileModello &v : modello->variabili) {
        if (v.azzera == quando || !variabili.Esiste(v.nome))
            variabili.ScriviVar(v.nome, v.somma ? 5 : 8, true,
                                v.somma ? Variant(0.0) : Variant(QString()));
    }
}

// Assigns or adds the variables that follow the body section, once per section placed whole.
void MotoreModuli::Stato::aggiornaVariabili(int sezione)
{
    if (!modello || !valutatore)
        return;
    for (const VariabileModello &v : modello->variabili) {
        if (!v.sezioni.isEmpty() && !v.sezioni.contains(sezione))
            continue;
        const EsitoValutazione esito = valutatore->Valuta(*v.espressione);
        const QString dove = u"variabile "_s + v.nome;
        if (esito.errore != 0) {
            errore(dove, esito.descrizione);
            continue;
        }
        if (!v.somma) {
            variabili.ScriviVar(v.nome, 8, true, esito.valore);
            continue;
        }
        double addendo = 0;
        if (esito.valore.isNumericType()) {
            addendo = esito.valore.toDouble();
        } else if (!esito.valore.toText().trimmed().isEmpty()) {
            const std::optional<double> n = vb::parseNumber(esito.valore.toText().trimmed());
            if (!n) {
                errore(dove, u"\"%1\" non è un numero"_s.arg(esito.valore.toText()));
                continue;
            }
            addendo = *n;
        }
        variabili.ScriviVar(v.nome, 5, true,
                            Variant(variabili.LeggiVar(v.nome).toDoubleOr0() + addendo));
    }
}

void MotoreModuli::Stato::rispecchiaLavoro()
{
    variabili.ScriviVar(u"NumDoc"_s, 3, true, Variant(numDoc));
    variabili.ScriviVar(u"PaginaLavoro"_s, 3, true, Variant(pagineLavoro));
    Variant grigia;
    if (lavoro)
        lavoro->LeggiValoreLavoro(u"UltRigaGrigia"_s, 12, grigia);
    variabili.ScriviVar(u"UltRigaGrigia"_s, 12, true, grigia);
}

bool MotoreModuli::Stato::sezioneManca(int numero) const
{
    return !modello->haSezione(numero);
}

// A header or footer field marked SostCorpo that shows the name.
bool MotoreModuli::Stato::campoVerTP(const QString &nome) const
{
    if (nome.trimmed().isEmpty())
        return false;
    for (const SezioneModello &s : modello->sezioni) {
        if (sezioneCorpo(s.numero))
            continue;
        for (const CampoModello &c : s.campi) {
            if (!c.sostCorpo || c.genere != GenereElemento::Campo)
                continue;
            const QString mostra = c.calcolo ? c.calcolo->nomeSemplice() : c.nomeSemplice();
            if (uguale(mostra, nome.trimmed()))
                return true;
        }
    }
    return false;
}

// --- Set-up ----------------------------------------------------------------------------------

MotoreModuli::MotoreModuli()
    : d(std::make_unique<Stato>())
{
    d->rispecchiaLavoro();
}

MotoreModuli::~MotoreModuli() = default;

void MotoreModuli::ImpostaGestore(EventiMotoreModuli *gestore)
{
    d->gestore = gestore;
}

void MotoreModuli::GestoreDb(GestDatabase *db)
{
    d->db = db;
    d->letto.reset(); // a model is read again from another source
}

void MotoreModuli::IdDbModelli(const QString &chiave)
{
    d->idDb = chiave;
    d->letto.reset(); // a model is read again from another source
}

void MotoreModuli::Lavoro(LavoroStampa *lavoro)
{
    d->lavoro = lavoro;
}

void MotoreModuli::Valutatore(ValutaEspressione *valutatore)
{
    d->valutatore = valutatore;
    d->letto.reset(); // a model is read again from another source
}

void MotoreModuli::DriveDbModulo(const QString &unita)
{
    d->drive = unita;
}

void MotoreModuli::DirImmaginiModulo(const QString &cartella)
{
    d->dirImmagini = cartella;
}

void MotoreModuli::ApriModello(const QString &sezione, const QString &dove, const QString &modello)
{
    if (!d->db || !d->valutatore)
        vb::raise(vb::ErrOggettoNonImpostato, u"MotoreModuli.ApriModello"_s,
                  u"Gestore del database o valutatore non impostato"_s);
    if (!d->letto || d->letto->sezione != sezione || d->letto->dove != dove
        || d->letto->nome != modello) {
        d->letto.reset();
        ErroriModello lettura;
        try {
            ModelloStampa m =
                CaricaModello(*d->db, d->idDb, sezione, dove, modello, *d->valutatore, lettura);
            d->letto = Stato::ModelloLetto{sezione, dove, modello, std::move(m), lettura.Righe()};
        } catch (...) {
            for (const QString &riga : lettura.Righe())
                d->errori.Aggiungi(riga);
            throw;
        }
    }
    for (const QString &riga : d->letto->errori)
        d->errori.Aggiungi(riga);
    d->modello = d->letto->modello;
    d->passo = d->modello->altRigaNorm;
    d->resto.reset();
    d->sotAggLista.clear();
    d->sotAggNumero.reset();
    d->sotAggScritto = false;
    d->azzeraVariabili(u'D');
    d->azzeraVariabili(u'P');
    d->rispecchiaLavoro();
}

// --- Named values and questions ----------------------------------------------------------------

void MotoreModuli::ImpostaValoreModulo(const QString &nome, int tipo, const Variant &valore)
{
    if (uguale(nome, NomeSotAgg)) {
        const QString testo = valore.toText();
        if (!valore.isNumericType() && testo.contains(u'|')) {
            const ModelloStampa &m = d->aperto("ImpostaValoreModulo");
            const QStringList parti = testo.split(u'|');
            const QString nomeSez = parti.value(0).trimmed();
            const QString parte = parti.value(1).trimmed().toUpper();
            bool (*accetta)(int) = parte == u"C"_s   ? sezioneCorpo
                                   : parte == u"T"_s ? sezioneTestata
                                   : parte == u"P"_s ? sezionePiede
                                                     : nullptr;
            const int trovata = m.numeroSezione(nomeSez, accetta);
            d->sotAggNumero = trovata >= 0 ? trovata : intero(Variant(parti.value(2))).value_or(0);
            d->sotAggScritto = true;
            d->sotAggLista = {Variant(qint16(*d->sotAggNumero))};
            return;
        }
        ImpostaValoreModulo(nome, tipo, QList<Variant>{valore});
        return;
    }
    d->valori.insert(nome.toCaseFolded(), valore);
    if (uguale(nome, u"KSMFincPrecDatiTest"_s)) {
        d->fincTestata = valore.toBool();
    } else if (uguale(nome, u"KSMFincPrecDatiPie"_s)) {
        d->fincPiede = valore.toBool();
    } else if (uguale(nome, u"RigheAlto"_s)) {
        d->righeAlto = valore.toInt();
    } else if (uguale(nome, u"ColSinistro"_s)) {
        d->colSinistro = valore.toInt();
    } else if (uguale(nome, u"MargineAlto"_s)) {
        d->margineAlto = valore.toDouble();
    } else if (uguale(nome, u"MargineSinistro"_s)) {
        d->margineSinistro = valore.toDouble();
    } else if (uguale(nome, u"CambiaAltDettaglioNorm"_s)
               || uguale(nome, u"CambiaAltDettaglioDaAltri"_s)) {
        const int v = valore.toInt();
        if (v > 0)
            d->passo = v;
        else if (d->modello)
            d->passo = uguale(nome, u"CambiaAltDettaglioNorm"_s) ? d->modello->altRigaNorm
                                                                 : d->modello->altRigaAltri;
    }
}

void MotoreModuli::LeggiValoreModulo(const QString &nome, int, Variant &valore)
{
    // A question "word:argument" in either order: whichever half is the word.
    const qsizetype duepunti = nome.indexOf(u':');
    if (duepunti >= 0) {
        QString domanda = nome.left(duepunti).trimmed();
        QString argomento = nome.mid(duepunti + 1).trimmed();
        if (!uguale(domanda, u"SezManca"_s) && !uguale(domanda, u"CampoVerTP"_s))
            std::swap(domanda, argomento);
        if (uguale(domanda, u"SezManca"_s)) {
            d->aperto("LeggiValoreModulo");
            const std::optional<int> n = intero(Variant(argomento));
            if (!n)
                nonPrevisto(nome);
            valore = Variant(d->sezioneManca(*n));
            return;
        }
        if (uguale(domanda, u"CampoVerTP"_s)) {
            d->aperto("LeggiValoreModulo");
            valore = Variant(d->campoVerTP(argomento));
            return;
        }
    }
    if (uguale(nome, u"FinitoCorpo"_s)) {
        d->aperto("LeggiValoreModulo");
        valore = Variant(d->paginaAperta && d->liberi() < d->passo);
        return;
    }
    if (uguale(nome, NomeSotAgg)) {
        d->aperto("LeggiValoreModulo");
        if (!d->sotAggScritto)
            nonPrevisto(nome);
        if (!d->sotAggNumero)
            vb::raise(vb::ErrTipoNonCorrispondente, u"MotoreModuli.LeggiValoreModulo"_s,
                      u"\"SotAgg\" è un elenco di sezioni"_s);
        valore = Variant(qint16(*d->sotAggNumero));
        return;
    }
    const auto it = d->valori.constFind(nome.toCaseFolded());
    if (it == d->valori.constEnd())
        nonPrevisto(nome);
    valore = *it;
}

void MotoreModuli::ImpostaValoreModulo(const QString &nome, int, const QList<Variant> &lista)
{
    if (!uguale(nome, NomeSotAgg))
        nonPrevisto(nome);
    const ModelloStampa &m = d->aperto("ImpostaValoreModulo");
    d->sotAggLista.clear();
    d->sotAggNumero.reset();
    d->sotAggScritto = true;
    for (const Variant &v : lista) {
        if (const std::optional<int> n = intero(v)) {
            d->sotAggLista.append(Variant(qint16(*n)));
            continue;
        }
        const int trovata = m.numeroSezione(v.toText().trimmed(), sezioneCorpo);
        if (trovata >= 0)
            d->sotAggLista.append(Variant(qint16(trovata)));
        else
            d->errore(QString(), u"sezione \"%1\" di SotAgg non trovata"_s.arg(v.toText()));
    }
}

void MotoreModuli::LeggiValoreModulo(const QString &nome, int, QList<Variant> &lista)
{
    if (!uguale(nome, NomeSotAgg))
        nonPrevisto(nome);
    d->aperto("LeggiValoreModulo");
    if (!d->sotAggScritto)
        nonPrevisto(nome);
    lista = d->sotAggLista;
}

CollVett &MotoreModuli::Variabili()
{
    return d->variabili;
}

int MotoreModuli::NumErrori() const
{
    return d->errori.Numero();
}

QString MotoreModuli::TestoErrori() const
{
    return d->errori.Testo();
}
