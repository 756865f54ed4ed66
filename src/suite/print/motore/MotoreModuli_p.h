#pragma once

#include "suite/print/modello/ErroriModello.h"
#include "suite/print/modello/ModelloStampa.h"
#include "suite/print/motore/MotoreModuli.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/util/CollVett.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPointF>

#include <deque>
#include <optional>
#include <utility>

class EventiMotoreModuli;
class Espressione;

/// A section laid out and not yet placed: its items measured in model units, y from the
/// section's top.
struct BloccoSezione
{
    int sezione = 0;
    int istanza = 0;
    int altezza = 0;
    QList<ElementoPagina> elementi;
    QString campoVer; ///< the header value the program named as standing for the line
};

/// The page as the model sees it: origin and scale on the paper, the printable area, the
/// height usable below the origin (model units) and the points between wrapped lines.
struct GeometriaPagina
{
    bool fissa = false;
    QSize dimensione;
    QRect area;
    QPointF origine;
    double scalaX = 1;
    double scalaY = 1;
    int altezzaUtile = 0;
    int interlinea = 0;
};

/// The text of a field with its value and the program's type code (0 for an expression).
struct ValoreCampo
{
    QString testo;
    Variant valore;
    int tipo = 0;
    QString maschera; ///< the mask applied, "@name" resolved
};

/// "sezione ‹n›[ formato ‹f›][, riga ‹r›]": where a model error was met.
QString luogoSezione(const SezioneModello &s, int riga = 0);

struct MotoreModuli::Stato
{
    EventiMotoreModuli *gestore = nullptr;
    GestDatabase *db = nullptr;
    QString idDb;
    LavoroStampa *lavoro = nullptr;
    ValutaEspressione *valutatore = nullptr;
    QString drive;
    QString dirImmagini;

    std::optional<ModelloStampa> modello;
    ErroriModello errori;
    /// The last model read, with the errors its reading met: opening it again (the program
    /// opens the model for every invoice's job) reuses it instead of reading the database.
    struct ModelloLetto
    {
        QString sezione, dove, nome;
        ModelloStampa modello;
        QStringList errori;
    };
    std::optional<ModelloLetto> letto;
    CollVett variabili;
    QHash<QString, Variant> valori; ///< named values written, by folded name

    // "SotAgg": the list of section numbers, or the number of the "name|part|default" form.
    QList<Variant> sotAggLista;
    std::optional<int> sotAggNumero;
    bool sotAggScritto = false;

    bool fincTestata = true;
    bool fincPiede = true;
    int righeAlto = 0;
    int colSinistro = 0;
    double margineAlto = 0;
    double margineSinistro = 0;

    int passo = 0;
    bool paginaAperta = false;
    PaginaStampa pagina;
    GeometriaPagina geo;
    int corpoDa = 0;
    int corpoA = 0;
    int cursoreY = 0;
    int pagineLavoro = 0;
    int numDoc = 1;
    int pagineDocumento = 0;
    int istanze = 0;
    std::optional<BloccoSezione> resto;
    /// Metrics by font, looked up by comparison: a model uses few fonts, and a deque keeps the
    /// references handed out valid.
    std::deque<std::pair<StileFont, QFontMetricsF>> misure;

    // MotoreModuli.cpp
    const ModelloStampa &aperto(const char *dove) const;
    void errore(const QString &dove, const QString &descrizione);
    void azzeraVariabili(QChar quando);
    void aggiornaVariabili(int sezione);
    void rispecchiaLavoro();
    bool sezioneManca(int numero) const;
    bool campoVerTP(const QString &nome) const;

    // MotoreModuli_sezioni.cpp
    const QFontMetricsF &metriche(const StileFont &f);
    bool condizione(const std::shared_ptr<const Espressione> &e, const QString &dove);
    QString chiedi(const QString &nome, const QString &dove, BloccoSezione &b, int &tipo, bool &ok);
    ValoreCampo valoreCampo(const CampoModello &c, const QString &dove, BloccoSezione &b);
    StileFont fontCampo(const CampoModello &c) const;
    int aggiungiTesto(BloccoSezione &b, const CampoModello &c, ElementoPagina e,
                      const QString &testo);
    BloccoSezione componi(const SezioneModello &s, bool statici);

    // MotoreModuli_impagina.cpp
    GeometriaPagina geometria();
    int corpoFine() const;
    int cimaCorpo(int sezioneTestata) const;
    void apriPagina();
    void chiudiPagina();
    void disponi(const BloccoSezione &b, int y, int altezzaMassima = -1);
    void testataOPiede(int sezione, bool testata);
    int liberi() const { return corpoA - cursoreY; }
};
