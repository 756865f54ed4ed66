#pragma once

#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/motore/PaginaStampa.h"

#include <QHash>
#include <QList>
#include <QStringList>

/// A print job for tests that keeps the pages the engine hands it and the ends of documents,
/// with a geometry, named values, custom fonts and an interruption the test sets. Dump() writes
/// the pages one item a line, the form of the golden display-list files.
class LavoroStampaRegistra final : public LavoroStampa
{
public:
    GeometriaLavoro geometria;
    QList<PaginaStampa> pagine;
    QList<int> finiDocumento; ///< the number of pages received at each end of a document
    bool interrotta = false;
    QHash<QString, Variant> valori; ///< by folded name
    QHash<QString, StileFont> font; ///< by folded name

    GeometriaLavoro Geometria() const override { return geometria; }
    void AggiungiPagina(const PaginaStampa &pagina) override { pagine.append(pagina); }
    void FineDocumento() override { finiDocumento.append(int(pagine.size())); }
    bool Interrotta() const override { return interrotta; }
    void ImpostaValoreLavoro(const QString &nome, int tipo, const Variant &valore) override;
    void LeggiValoreLavoro(const QString &nome, int tipo, Variant &valore) override;
    bool FontNominato(const QString &nome, StileFont &stile) const override;

    /// Every page, then "fine documento" after the pages of each document.
    QString Dump() const;
    static QString DumpPagina(const PaginaStampa &pagina);
    /// The texts of the page's items of a section, in order.
    static QStringList Testi(const PaginaStampa &pagina, int sezione);
};
