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
#include <QImage>
#include <QRegularExpression>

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
        if (const QString intera = parole.join(u' '); misura(intera) <= larghezza) {
            righe.append(intera);
            continue;
        }
        QString riga;
        for (const QString &parola : parole) {
            const QString prova = riga.isEmpty() ? parola : riga + u' ' + parola;
            if (misura(prova) <= larghezza) {
                riga = prova;
                continue;
            }
            if (!riga.isEmpty())
                righe.append(riga);
            riga = parola;
            while (riga.size() > 1 && misura(riga) > larghezza) {
                qsizetype n = riga.size() - 1;
                while (n > 1 && misura(riga.left(n)) > larghezza)
                    --n;
                righe.append(riga.left(n));
                riga = riga.mid(n);
            }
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
