#pragma once

#include "runtime/Variant.h"
#include "suite/print/uscite/Uscite.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

/// One cell of an exported row: the field's value (a number, a date or a text) and its text as
/// printed (with its mask); formato is the mask.
struct CellaEsportata
{
    Variant valore;
    QString testo;
    QString formato;
};

/// One row of a file output: the exported fields of one printed section instance, in X order.
struct RigaEsportata
{
    int sezione = 0;
    QList<CellaEsportata> celle;

    /// Header (0, 1) and footer (10, 11) sections.
    bool testataOPiede() const;
    /// True when every cell's text is empty.
    bool vuota() const;
};

/// The file outputs: one row per printed section instance, the parts of a section split over
/// pages joined into one row. Rows are handed on in print order as soon as they are complete,
/// so memory stays within about one page whatever the length of the job.
class UscitaRighe : public UscitaStampa
{
public:
    ~UscitaRighe() override;
    void Pagina(const PaginaStampa &pagina) override;
    /// Hands on the rows still held, then ends the file.
    void Chiudi() override;

protected:
    virtual void Scrivi(const RigaEsportata &riga) = 0;
    virtual void Termina() = 0;

private:
    struct InCorso;
    void consegna(bool tutte, const QList<int> &ultimaPagina);
    QList<std::shared_ptr<InCorso>> pendenti;
    QHash<int, std::shared_ptr<InCorso>> perIstanza;
    bool chiusa = false;
};

/// Delimited text (FileForm 0 "Compatibile Excel", 1 "Testo"): cells separated by SepCampi, texts
/// inside DelimStr with the delimiter doubled, numbers raw with a decimal comma under NumNoForm
/// or else with their mask, dates dd/mm/yyyy, a separator after the last cell with RadSepCampo.
/// UTF-8, with a BOM for format 0. Rows whose cells are all empty are skipped.
class UscitaDelimitata final : public UscitaRighe
{
public:
    struct Impostazioni
    {
        QString percorso;
        int formato = 0;
        QString separatore = QStringLiteral("\t");
        QString delimitatore = QStringLiteral("\"");
        bool numeriSenzaFormato = false;
        bool separatoreFinale = false;
    };
    /// Opens the file (75 when it cannot, creating the missing folders).
    explicit UscitaDelimitata(Impostazioni impostazioni);

    /// The row as one line of the file, without the line end.
    static QString Linea(const RigaEsportata &riga, const Impostazioni &imp);

protected:
    void Scrivi(const RigaEsportata &riga) override;
    void Termina() override;

private:
    Impostazioni imp;
    QFile file;
};

/// The spreadsheet (FileForm 2), written by libxlsxwriter in constant-memory mode: numbers as
/// numbers with their mask ("^" read as "#"), dates as dates, texts as texts, header and footer
/// rows in bold. A ".xls" name becomes ".xlsx".
class UscitaXlsx final : public UscitaRighe
{
public:
    /// Checks that the file can be written (75 otherwise, creating the missing folders).
    explicit UscitaXlsx(const QString &percorso);
    ~UscitaXlsx() override;

    /// The name the file gets: ".xls" becomes ".xlsx".
    static QString NomeXlsx(const QString &percorso);
    /// A mask of the print models as a spreadsheet number format.
    static QString FormatoNumero(const QString &maschera);

    /// A text cell written as a date or a number: its value and the number format that shows it
    /// as the text reads.
    struct ValoreTesto
    {
        Variant valore;
        QString formato;
    };
    /// The date or number a printed text is as a whole: "dd/mm/yyyy" (a valid day from 1900)
    /// as a date; "22", "-1,5", "1.234,50" (decimal comma, "." grouping by threes, at most 15
    /// digits, no leading zero) as a number. Nothing for any other text: codes such as "01029"
    /// or "0000000" stay texts.
    static std::optional<ValoreTesto> LeggiTesto(const QString &testo);

    QStringList Avvisi() const override;

protected:
    void Scrivi(const RigaEsportata &riga) override;
    void Termina() override;

private:
    struct Libro;
    std::unique_ptr<Libro> libro;
};
