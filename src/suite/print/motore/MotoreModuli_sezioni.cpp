// The sections of the print-module engine: items laid out with the program's values, texts
// measured and wrapped.

#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/motore/EventiMotoreModuli.h"
#include "suite/print/motore/MotoreModuli_p.h"
#include "suite/print/uscite/DisegnaPagina.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/util/UtilGenerali.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

QString luogoSezione(const SezioneModello &s, int riga)
{
    QString t = u"sezione "_s + QString::number(s.numero);
    if (!s.formatoRiga.isEmpty())
        t += u" formato "_s + s.formatoRiga;
    if (riga > 0)
        t += u", riga "_s + QString::number(riga);
    return t;
}

namespace {

// Text is measured on a reference device of 1440 dots per inch, at 20 pixels a point and
// without hinting, so that one twip is one unit and wrapping is the same on every output.
QFontMetricsF misuraFont(const StileFont &f)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        vb::raise(vb::ErrChiamataNonValida, u"MotoreModuli"_s,
                  u"Misura del testo non disponibile senza l'applicazione grafica"_s);
    static const QImage riferimento = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(1440 / 0.0254));
        img.setDotsPerMeterY(qRound(1440 / 0.0254));
        return img;
    }();
    return QFontMetricsF(FontTwips(f), &riferimento);
}

// The longest prefix of a word, from its character da on, that fits the width: at least one
// character, the whole rest when it fits. The search starts from a guess (prova: the sum of the
// characters' own widths, which kerning may move by a character or two), steps away from it by
// doubling steps until the answer is bracketed, then halves the bracket: a line costs a few
// measures of a line's length, so a word of a whole book breaks in linear time. It breaks where a
// search of every prefix from the longest down would (the width of a prefix never shrinks as
// characters are added).
qsizetype prefissoCheSta(QStringView parola, qsizetype da, qsizetype prova, double larghezza,
                         const std::function<double(const QString &)> &misura)
{
    const qsizetype resto = parola.size() - da;
    const auto sta = [&](qsizetype n) { return misura(parola.mid(da, n).toString()) <= larghezza; };
    // dentro fits (0: nothing), fuori does not; stepping out from the guess until both are known.
    qsizetype dentro = 0;
    qsizetype fuori = std::clamp<qsizetype>(prova, 1, resto);
    if (sta(fuori)) {
        dentro = fuori;
        for (qsizetype passo = 1;; passo *= 2) {
            if (dentro == resto)
                return resto;
            fuori = std::min(dentro + passo, resto);
            if (!sta(fuori))
                break;
            dentro = fuori;
        }
    } else {
        for (qsizetype passo = 1; fuori > 1; passo *= 2) {
            const qsizetype n = std::max<qsizetype>(fuori - passo, 1);
            if (sta(n)) {
                dentro = n;
                break;
            }
            fuori = n;
        }
    }
    while (fuori - dentro > 1) {
        const qsizetype n = dentro + (fuori - dentro) / 2;
        (sta(n) ? dentro : fuori) = n;
    }
    return std::max<qsizetype>(dentro, 1);
}

// Whether the text fits the width. A long one is measured by prefixes of doubling length up to
// the first that does not fit: measuring a text of a whole book at once costs far more than the
// line it may fill.
bool entra(QStringView testo, double larghezza,
           const std::function<double(const QString &)> &misura)
{
    constexpr qsizetype Breve = 256;
    if (testo.size() <= Breve)
        return misura(testo.toString()) <= larghezza;
    for (qsizetype n = Breve;; n = std::min(2 * n, testo.size())) {
        if (misura(testo.left(n).toString()) > larghezza)
            return false;
        if (n == testo.size())
            return true;
    }
}

// Greedy wrapping by words; a word wider than the line is broken between characters. Every
// paragraph of the text gives at least one line. A width of 0 or less does not wrap.
QStringList aCapo(const QString &testo, double larghezza,
                  const std::function<double(const QString &)> &misura)
{
    static const QRegularExpression finiRiga(u"\r\n|\n|\r"_s);
    QStringList righe;
    for (const QString &paragrafo : testo.split(finiRiga)) {
        if (larghezza <= 0) {
            righe.append(paragrafo);
            continue;
        }
        const QStringList parole = paragrafo.split(u' ', Qt::SkipEmptyParts);
        // Most texts fit their line: one measure instead of one for each word.
        if (const QString intera = parole.join(u' '); entra(intera, larghezza, misura)) {
            righe.append(intera);
            continue;
        }
        QString riga;
        QHash<QChar, double> larghezze; // each character's own width, for a guess
        for (const QString &parola : parole) {
            const QString prova = riga.isEmpty() ? parola : riga + u' ' + parola;
            if (entra(prova, larghezza, misura)) {
                riga = prova;
                continue;
            }
            if (!riga.isEmpty())
                righe.append(riga);
            // The word alone on its lines, broken while what is left of it is wider than one.
            qsizetype da = 0;
            while (parola.size() - da > 1) {
                double somma = 0;
                qsizetype stima = da;
                for (; stima < parola.size(); ++stima) {
                    double &l = larghezze[parola.at(stima)];
                    if (l == 0)
                        l = std::max(misura(QString(parola.at(stima))), 1e-9);
                    if ((somma += l) > larghezza)
                        break;
                }
                const qsizetype n = prefissoCheSta(parola, da, stima - da, larghezza, misura);
                if (n == parola.size() - da)
                    break;
                righe.append(parola.mid(da, n));
                da += n;
            }
            riga = parola.mid(da);
        }
        righe.append(riga);
    }
    return righe;
}

} // namespace

const QFontMetricsF &MotoreModuli::Stato::metriche(const StileFont &f)
{
    for (const auto &[font, fm] : misure) {
        if (font == f)
            return fm;
    }
    return misure.emplace_back(f, misuraFont(f)).second;
}

bool MotoreModuli::Stato::condizione(const std::shared_ptr<const Espressione> &e,
                                     const QString &dove)
{
    if (!e)
        return true;
    const EsitoValutazione esito = valutatore->Valuta(*e);
    if (esito.errore != 0) {
        errore(dove, esito.descrizione);
        return false;
    }
    return ValutaEspressione::Vero(esito.valore);
}

// Asks the program for a plain name; an error it reports is recorded and gives "".
QString MotoreModuli::Stato::chiedi(const QString &nome, const QString &dove, BloccoSezione &b,
                                    int &tipo, bool &ok)
{
    QString ritorno, campoVer, desErr;
    qint32 err = 0;
    tipo = 8;
    if (!gestore) {
        err = vb::ErrOggettoNonImpostato;
        desErr = u"nessun gestore dei valori"_s;
    } else {
        gestore->GetValore(nome, ritorno, tipo, campoVer, err, desErr);
    }
    if (!campoVer.isEmpty())
        b.campoVer = campoVer;
    ok = err == 0;
    if (!ok) {
        errore(dove, desErr);
        return QString();
    }
    return ritorno;
}

// The text of a field: the program's answer (types 2, 5, 6 read as numbers, 7 as a date) or the
// expression's value, through the field's mask ("@name": the mask is the value of the name).
ValoreCampo MotoreModuli::Stato::valoreCampo(const CampoModello &c, const QString &dove,
                                             BloccoSezione &b)
{
    ValoreCampo v;
    bool ok = true;
    if (c.calcolo) {
        const EsitoValutazione esito = valutatore->Valuta(*c.calcolo);
        if (esito.errore != 0) {
            errore(dove, esito.descrizione);
            return v;
        }
        v.valore = esito.valore;
        v.testo = esito.valore.toText();
    } else {
        v.testo = chiedi(c.nomeSemplice(), dove, b, v.tipo, ok);
        if (!ok)
            return v;
        v.valore = Variant(v.testo);
        const QString t = v.testo.trimmed();
        if ((v.tipo == 2 || v.tipo == 5 || v.tipo == 6) && !t.isEmpty()) {
            if (const std::optional<double> n = vb::parseNumber(t))
                v.valore = Variant(*n);
        } else if (v.tipo == 7 && !t.isEmpty()) {
            if (const std::optional<vb::Date> dt = vb::parseDate(t))
                v.valore = Variant(*dt);
        }
    }
    QString maschera = c.formato;
    if (maschera.startsWith(u'@')) {
        int tipo = 0;
        maschera = chiedi(maschera.mid(1).trimmed(), dove, b, tipo, ok);
    }
    if (!maschera.isEmpty())
        v.testo = UtilGenerali::istanza().FormattaValore(v.valore, maschera);
    v.maschera = maschera;
    return v;
}

// The item's font: a font the job holds under the item's name (or, for an item without one,
// under "StileEtichette" or "StileCampi"), else the named family or the model's base font; the
// item's size and style letters on top.
StileFont MotoreModuli::Stato::fontCampo(const CampoModello &c) const
{
    StileFont f;
    f.famiglia = modello->fontBase;
    f.punti = modello->sizeBase;
    const QString nome = !c.font.isEmpty()                       ? c.font
                         : c.genere == GenereElemento::Etichetta ? u"StileEtichette"_s
                                                                 : u"StileCampi"_s;
    StileFont nominato;
    if (lavoro && lavoro->FontNominato(nome, nominato)) {
        f = nominato;
        if (f.punti <= 0)
            f.punti = modello->sizeBase;
    } else if (!c.font.isEmpty()) {
        f.famiglia = c.font;
    }
    if (c.dimensione > 0)
        f.punti = c.dimensione;
    f.grassetto = f.grassetto || c.stile.contains(u'G');
    f.corsivo = f.corsivo || c.stile.contains(u'C');
    f.sottolineato = f.sottolineato || c.stile.contains(u'S');
    f.barrato = f.barrato || c.stile.contains(u'B');
    return f;
}

// Adds a field or label: a growing one (and any of a fixed-pitch model) one item a line,
// another one item with its text. Returns the bottom it reaches.
int MotoreModuli::Stato::aggiungiTesto(BloccoSezione &b, const CampoModello &c, ElementoPagina e,
                                       const QString &testo)
{
    const bool fissa = modello->tipo == u'M';
    int altRiga = 1;
    std::function<double(const QString &)> misura = [](const QString &t) {
        return double(t.size());
    };
    if (!fissa) {
        e.font = fontCampo(c);
        const QFontMetricsF &fm = metriche(e.font);
        altRiga = int(std::ceil(fm.lineSpacing())) + geo.interlinea;
        misura = [&fm](const QString &t) { return fm.horizontalAdvance(t); };
    }
    if (!c.cresce && !fissa) {
        e.testo = testo;
        if (e.rett.height() <= 0)
            e.rett.setHeight(altRiga);
        b.elementi.append(e);
        return c.y + e.rett.height();
    }
    QStringList righe;
    if (c.cresce)
        righe = aCapo(testo, c.larghezza, misura);
    else if (c.altezza <= 1) // fixed pitch: cut to the width
        righe = {aCapo(testo, 0, misura).value(0).left(std::max(c.larghezza, 0))};
    else
        righe = aCapo(testo, c.larghezza, misura).mid(0, c.altezza);
    if (righe.isEmpty())
        righe = {QString()};
    for (int i = 0; i < righe.size(); ++i) {
        ElementoPagina r = e;
        r.testo = righe[i];
        r.rett = QRect(c.x, c.y + i * altRiga, c.larghezza, altRiga);
        if (i > 0) {
            r.valore = Variant();
            r.tipoVB = 0;
        }
        b.elementi.append(r);
    }
    return c.y + std::max(c.altezza, int(righe.size()) * altRiga);
}

// Lays the section out with the current values: the items whose condition holds (without the
// static ones when statici is false), measured from the section's top.
BloccoSezione MotoreModuli::Stato::componi(const SezioneModello &s, bool statici)
{
    rispecchiaLavoro();
    BloccoSezione b;
    b.sezione = s.numero;
    int fondo = 0;
    for (const CampoModello &c : s.campi) {
        const QString dove = luogoSezione(s, c.riga);
        if (!statici && c.genere != GenereElemento::Campo)
            continue;
        if (!condizione(c.condizione, dove))
            continue;
        ElementoPagina e;
        e.genere = c.genere;
        e.sezione = s.numero;
        e.riga = c.riga;
        e.allinea = c.allinea;
        e.colore = c.colore;
        e.spessore = c.spessore;
        e.riempimento = c.riempimento;
        e.esporta = c.esporta;
        e.rett = QRect(c.x, c.y, c.larghezza, c.altezza);
        if (c.genere == GenereElemento::Immagine) {
            const QString nome = c.testo.trimmed().isEmpty() ? c.espressione : c.testo.trimmed();
            e.immagine = UtilGenerali::istanza().ComponiPercorso(nome, drive, dirImmagini);
            if (!QFileInfo(e.immagine).isFile()) {
                errore(dove, u"immagine \"%1\" non trovata"_s.arg(e.immagine));
                continue;
            }
        }
        if (c.genere != GenereElemento::Campo && c.genere != GenereElemento::Etichetta) {
            b.elementi.append(e);
            fondo = std::max(fondo, c.y + c.altezza);
            continue;
        }
        ValoreCampo v;
        if (c.genere == GenereElemento::Etichetta)
            v.testo = c.testo;
        else
            v = valoreCampo(c, dove, b);
        e.valore = v.valore;
        e.tipoVB = v.tipo;
        e.formato = v.maschera;
        fondo = std::max(fondo, aggiungiTesto(b, c, e, v.testo));
    }
    const int dichiarata = s.altezza > 0 ? s.altezza : passo;
    b.altezza = s.cresce ? std::max(dichiarata, fondo) : dichiarata;
    return b;
}
