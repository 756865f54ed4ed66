// The layout half of the print-module engine: pages, headers, footers and body sections.

#include "runtime/VbError.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/motore/MotoreModuli_p.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double TwipPerMm = 1440.0 / 25.4;

QSize formatoPagina(const ModelloStampa &m, bool &noto)
{
    noto = true;
    const QString f = m.formato.trimmed().toUpper();
    if (f == u"A5"_s)
        return {8391, 11906};
    if (f == u"LETTER"_s)
        return {12240, 15840};
    if (f == u"LEGAL"_s)
        return {12240, 20160};
    if (f == u"P"_s && m.larghezzaPag > 0 && m.altezzaPag > 0)
        return {m.larghezzaPag, m.altezzaPag};
    noto = f.isEmpty() || f == u"A4"_s;
    return {11906, 16838};
}

} // namespace

// --- Geometry --------------------------------------------------------------------------------

GeometriaPagina MotoreModuli::Stato::geometria()
{
    const ModelloStampa &m = *modello;
    const GeometriaLavoro g = lavoro ? lavoro->Geometria() : GeometriaLavoro{};
    GeometriaPagina p;
    if (m.tipo == u'M') {
        p.fissa = true;
        p.dimensione = QSize(m.larghezzaPag > 0 ? m.larghezzaPag : g.FisColonne,
                             m.altezzaPag > 0 ? m.altezzaPag : g.FisRighe);
        p.area = QRect(QPoint(0, 0), p.dimensione);
        p.origine = QPointF(colSinistro, righeAlto);
        p.altezzaUtile = p.dimensione.height() - righeAlto;
        return p;
    }
    bool noto = true;
    QSize dim = formatoPagina(m, noto);
    if (!noto)
        errore(QString(), u"formato \"%1\" sconosciuto, usato A4"_s.arg(m.formato));
    const bool orizzontale = m.orientamento == u'O' && g.ForzaVert == 0;
    if (orizzontale != (dim.width() > dim.height()))
        dim.transpose();
    p.dimensione = dim;
    p.area = QRect(qRound(g.MrSin * TwipPerMm), qRound(g.MrAlt * TwipPerMm),
                   dim.width() - qRound((g.MrSin + g.MrDes) * TwipPerMm),
                   dim.height() - qRound((g.MrAlt + g.MrBas) * TwipPerMm));
    p.origine =
        QPointF((g.MrSin + margineSinistro) * TwipPerMm, (g.MrAlt + margineAlto) * TwipPerMm);
    p.scalaX = g.Dx > 0 ? g.Dx : 1;
    p.scalaY = g.Dy > 0 ? g.Dy : 1;
    p.altezzaUtile = int((dim.height() - g.MrBas * TwipPerMm - p.origine.y()) / p.scalaY);
    p.interlinea = qRound(g.Interl * 20);
    return p;
}

// The top of the body: the model's own, else the bottom of the header (1 falls back to 0).
int MotoreModuli::Stato::cimaCorpo(int sezioneTestata) const
{
    if (modello->corpoDa > 0)
        return modello->corpoDa;
    const SezioneModello *s = modello->sezione(sezioneTestata);
    if (!s)
        s = modello->sezione(0);
    return s ? std::max(s->posY, 0) + s->altezza : 0;
}

// The bottom of the body: the model's own, else above the higher of the footers 10 and 11.
int MotoreModuli::Stato::corpoFine() const
{
    if (modello->corpoA > 0)
        return modello->corpoA;
    int fine = geo.altezzaUtile;
    for (int n : {10, 11}) {
        if (const SezioneModello *s = modello->sezione(n)) {
            const int alt = s->altezza > 0 ? s->altezza : passo;
            fine = std::min(fine, s->posY >= 0 ? s->posY : geo.altezzaUtile - alt);
        }
    }
    return fine;
}

// --- Pages -----------------------------------------------------------------------------------

void MotoreModuli::Stato::apriPagina()
{
    if (!lavoro)
        vb::raise(vb::ErrOggettoNonImpostato, u"MotoreModuli"_s,
                  u"Lavoro di stampa non impostato"_s);
    geo = geometria();
    pagina = PaginaStampa{};
    pagina.numero = ++pagineLavoro;
    pagina.documento = numDoc;
    pagina.dimensione = geo.dimensione;
    pagina.area = geo.area;
    pagina.fissa = geo.fissa;
    paginaAperta = true;
    ++pagineDocumento;
    azzeraVariabili(u'P');
    rispecchiaLavoro();
    corpoDa = cimaCorpo(pagineDocumento > 1 ? 1 : 0);
    corpoA = corpoFine();
    cursoreY = corpoDa;
}

void MotoreModuli::Stato::chiudiPagina()
{
    if (!paginaAperta)
        return;
    paginaAperta = false;
    if (!lavoro)
        vb::raise(vb::ErrOggettoNonImpostato, u"MotoreModuli"_s,
                  u"Lavoro di stampa non impostato"_s);
    lavoro->AggiungiPagina(pagina);
}

// Places the block's items with its top at y (model units); with altezzaMassima >= 0 the items
// below it are left out and those across it cut.
void MotoreModuli::Stato::disponi(const BloccoSezione &b, int y, int altezzaMassima)
{
    for (ElementoPagina e : b.elementi) {
        int alto = e.rett.y();
        int alt = e.rett.height();
        if (altezzaMassima >= 0) {
            if (alto >= altezzaMassima)
                continue;
            alt = std::min(alt, altezzaMassima - alto);
        }
        const double x0 = geo.origine.x() + e.rett.x() * geo.scalaX;
        const double y0 = geo.origine.y() + (y + alto) * geo.scalaY;
        e.rett = QRect(qRound(x0), qRound(y0), qRound(e.rett.width() * geo.scalaX),
                       qRound(alt * geo.scalaY));
        e.istanza = b.istanza;
        pagina.elementi.append(e);
    }
}

// --- Sections --------------------------------------------------------------------------------

void MotoreModuli::Stato::testataOPiede(int numero, bool testata)
{
    const SezioneModello *s = modello->sezione(numero);
    if (!s && testata && numero == 1)
        s = modello->sezione(0);
    if (!paginaAperta)
        apriPagina();
    if (!s) {
        if (testata)
            cursoreY = corpoDa;
        return;
    }
    BloccoSezione b = componi(*s, testata ? fincTestata : fincPiede);
    b.istanza = ++istanze;
    if (testata) {
        const int y = std::max(s->posY, 0);
        disponi(b, y);
        corpoDa = modello->corpoDa > 0 ? modello->corpoDa : y + b.altezza;
        cursoreY = corpoDa;
    } else {
        disponi(b, s->posY >= 0 ? s->posY : geo.altezzaUtile - b.altezza);
    }
}

// --- Operations ------------------------------------------------------------------------------

void MotoreModuli::StampaTestata(int sezione)
{
    d->aperto("StampaTestata");
    d->testataOPiede(sezione, true);
}

void MotoreModuli::StampaPiede(int sezione, bool)
{
    d->aperto("StampaPiede");
    d->testataOPiede(sezione, false);
}

namespace {

// The lowest cut of the block at or above limite that splits no item and leaves at least one
// item below it; 0 when there is none.
int puntoDiTaglio(const BloccoSezione &b, int limite)
{
    int migliore = 0;
    for (const ElementoPagina &e : b.elementi) {
        const int c = e.rett.y() + e.rett.height();
        if (c <= migliore || c > limite)
            continue;
        bool valido = false;
        for (const ElementoPagina &o : b.elementi) {
            const int alto = o.rett.y();
            const int basso = alto + o.rett.height();
            if (alto < c && c < basso) {
                valido = false;
                break;
            }
            valido = valido || alto >= c;
        }
        if (valido)
            migliore = c;
    }
    return migliore;
}

} // namespace

void MotoreModuli::StampaCorpo(int sezione, int &altro, int &stop, int &prodotto, bool &piena,
                               const QString &formatoRiga)
{
    altro = 0;
    stop = 0;
    prodotto = 0;
    const ModelloStampa &m = d->aperto("StampaCorpo");
    if (!d->valutatore)
        vb::raise(vb::ErrOggettoNonImpostato, u"MotoreModuli.StampaCorpo"_s,
                  u"Valutatore non impostato"_s);
    const bool pienaEntrata = piena;
    if (sezione < 0) {
        // Counting: the lines the section will take as laid out, wrapped text included, so
        // that the caller can push what follows down by the room left.
        const SezioneModello *s = m.sezione(-sezione, formatoRiga);
        if (!s || !d->condizione(s->condizione, luogoSezione(*s)))
            return;
        if (!d->paginaAperta)
            d->geo = d->geometria();
        const BloccoSezione b = d->componi(*s, true);
        prodotto = d->passo > 0 ? std::max(1, (b.altezza + d->passo - 1) / d->passo) : 1;
        return;
    }
    const SezioneModello *s = m.sezione(sezione, formatoRiga);
    if (!s) {
        d->resto.reset();
        return;
    }
    if (!d->paginaAperta)
        d->apriPagina();

    BloccoSezione b;
    if (d->resto && d->resto->sezione == sezione) {
        b = *d->resto;
        d->resto.reset();
    } else {
        d->resto.reset();
        if (!d->condizione(s->condizione, luogoSezione(*s)))
            return;
        b = d->componi(*s, true);
        b.istanza = ++d->istanze;
        if (!b.campoVer.isEmpty() && d->campoVerTP(b.campoVer))
            return; // the header or footer shows this line
    }

    const int liberi = d->liberi();
    int taglio = 0;
    if (b.altezza <= liberi) {
        d->disponi(b, d->cursoreY);
        d->cursoreY += b.altezza;
        prodotto = 1;
    } else if (s->divisibile && liberi >= d->passo && (taglio = puntoDiTaglio(b, liberi)) > 0) {
        BloccoSezione primo = b;
        BloccoSezione seguito = b;
        primo.elementi.clear();
        seguito.elementi.clear();
        for (ElementoPagina e : b.elementi) {
            if (e.rett.y() + e.rett.height() <= taglio && e.rett.y() < taglio) {
                primo.elementi.append(e);
            } else {
                e.rett.translate(0, -taglio);
                seguito.elementi.append(e);
            }
        }
        seguito.altezza = b.altezza - taglio;
        d->disponi(primo, d->cursoreY);
        d->cursoreY += taglio;
        d->resto = seguito;
        prodotto = 1;
        altro = -1;
        piena = true;
        return;
    } else if (d->cursoreY <= d->corpoDa || pienaEntrata) {
        // Higher than the room an empty page (or a page the caller will not break) offers:
        // placed clipped, so that the caller always moves on.
        d->disponi(b, d->cursoreY, std::max(liberi, 0));
        d->cursoreY += std::clamp(b.altezza, 0, std::max(liberi, 0));
        d->errore(
            luogoSezione(*s),
            u"la sezione (altezza %1) non entra nello spazio del corpo (%2)"_s.arg(b.altezza).arg(
                std::max(liberi, 0)));
        prodotto = 1;
        stop = -1;
    } else {
        d->resto = b; // placed whole on the next page, with the same values
        altro = -1;
        piena = true;
        return;
    }
    d->aggiornaVariabili(sezione);
    piena = d->liberi() < d->passo;
    if (d->lavoro && d->lavoro->Interrotta())
        stop = -1;
}

void MotoreModuli::NuovaPagina()
{
    d->chiudiPagina();
}

void MotoreModuli::FineDocumento()
{
    d->chiudiPagina();
    ++d->numDoc;
    d->pagineDocumento = 0;
    d->resto.reset();
    d->azzeraVariabili(u'D');
    d->rispecchiaLavoro();
    if (d->lavoro)
        d->lavoro->FineDocumento();
}

void MotoreModuli::ChiudiSezione(int &righeLibere)
{
    d->aperto("ChiudiSezione");
    int liberi = 0;
    if (d->paginaAperta) {
        liberi = d->liberi();
    } else {
        d->geo = d->geometria();
        liberi = d->corpoFine() - d->cimaCorpo(d->pagineDocumento > 0 ? 1 : 0);
    }
    righeLibere = d->passo > 0 ? std::max(liberi, 0) / d->passo : 0;
}
