#pragma once

#include "runtime/Variant.h"
#include "suite/ServizioInstallabile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

/// How the look-up matches the text typed in its filter box.
enum class ModoRicerca
{
    CodiceInizia,        ///< the code begins with the text (F2)
    DescrizioneContiene, ///< the description contains the text (F3)
    CodiceODescrizione,  ///< the code or the description contains the text (other keys)
};

/// The article images of a look-up: the side of the list they show on ("A" above, "B" below,
/// "S" left, anything else right), the room they take on that side (twips), the height to width
/// ratio (0: the image's own), whether they show at their real size, and the image file of a
/// row of the last search ("" when it has none).
struct ImmaginiRicerca
{
    bool mostra = false;
    std::function<QString(int riga)> percorso;
    QString dove;
    qint32 spazio = 0;
    double rapportoVertOriz = 0;
    bool dimensioniReali = true;
};

/// What a look-up window shows: a caption, the columns (captions and the index of the code
/// column), the filter mode and text it opens with, and the search that gives the rows for a
/// filter text (one list of shown values per row, in the columns' order).
struct RichiestaRicerca
{
    QString titolo;
    QStringList intestazioni;
    QStringList colonne; ///< the names of the columns, as the caller asked them
    ModoRicerca modo = ModoRicerca::CodiceODescrizione;
    QString filtro;
    std::function<QList<QList<Variant>>(ModoRicerca modo, const QString &filtro)> cerca;
    ImmaginiRicerca immagini;
};

/// The user's answer: whether a row was chosen, its position among the rows of the last search
/// and the column of the cell the user was on.
struct RispostaRicerca
{
    bool scelta = false;
    int riga = -1;
    int colonna = -1;
};

/// The look-up window of the decode library. The window layer installs the real one; tests
/// install a scripted one.
class FinestraRicerca : public ServizioInstallabile<FinestraRicerca>
{
public:
    FinestraRicerca() = default;
    FinestraRicerca(const FinestraRicerca &) = delete;
    FinestraRicerca &operator=(const FinestraRicerca &) = delete;
    virtual ~FinestraRicerca();

    /// Shows the look-up modally over the active window (may be nullptr) and returns the
    /// user's choice.
    virtual RispostaRicerca mostra(const RichiestaRicerca &richiesta, QObject *finestraAttiva) = 0;
};
