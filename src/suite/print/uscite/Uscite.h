#pragma once

#include "suite/print/sistema/SistemaStampanti.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AnteprimaStampa;
class QPainter;
class QPdfWriter;
struct PaginaStampa;

/// Where the pages of a job go. Each call raises the output's errors itself (75, 61, 30201).
class UscitaStampa
{
public:
    virtual ~UscitaStampa() = default;
    virtual void Pagina(const PaginaStampa &pagina) = 0;
    virtual void FineDocumento() {}
    /// Ends the output; a second call does nothing.
    virtual void Chiudi() = 0;
    /// The document kept on disk when Chiudi could not hand it to the printer; "" otherwise.
    virtual QString FileConservato() const { return QString(); }
    /// What the output changed of the job's values to write them (a cell left empty, a
    /// character replaced), to be told once the output is closed.
    virtual QStringList Avvisi() const { return {}; }
};

/// A PDF file written page by page; a file of another name until Chiudi renames it, so that
/// nobody takes a half-written document for a finished one. The rename replaces a file of the
/// name in one step, never removing it first. The working file is held (flock) while it is
/// written: a second job of the same name refuses it (75) instead of writing into it.
class UscitaPdf : public UscitaStampa
{
public:
    /// Creates the missing folders and opens percorso + suffisso; 75 when it cannot or another
    /// job holds that file.
    UscitaPdf(const QString &percorso, const QString &suffisso = QStringLiteral(".tmp"));
    ~UscitaPdf() override;
    void Pagina(const PaginaStampa &pagina) override;
    void Chiudi() override;
    /// Ends the document and leaves the file under its working name; the number of pages.
    int Termina();
    QString FileLavoro() const { return file.fileName(); }
    QString Percorso() const { return percorso; }

private:
    QString percorso;
    QFile file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    int pagine = 0;
    bool chiusa = false;
};

/// Removes, in the folder and its subfolders, the working files of PDFs ("*.pdf.tmp") that no
/// job holds: what a run killed before its PDF was renamed leaves.
void RimuoviPdfAbbandonati(const QString &cartella);

/// Parameters of a submission to a queue.
struct InvioStampante
{
    QString coda;
    QString titolo;
    OpzioniInvio opzioni;
};

/// The printer: pages spooled to a PDF, submitted as one job by Chiudi; the spool is deleted
/// once submitted, and kept (FileConservato) when the submission failed, so that the pages can
/// still be printed. A job without pages submits nothing.
class UscitaStampante final : public UscitaStampa
{
public:
    UscitaStampante(const QString &spool, InvioStampante invio, SistemaStampanti &sistema);
    ~UscitaStampante() override;
    void Pagina(const PaginaStampa &pagina) override;
    void Chiudi() override;
    QString FileConservato() const override { return conservato; }

private:
    UscitaPdf pdf;
    InvioStampante invio;
    SistemaStampanti &sistema;
    bool chiusa = false;
    QString conservato;
};

/// Fixed-pitch text: per page the top margin's empty lines, the grid's rows right-trimmed and a
/// form feed, between the compression codes when they are in use. To a file in UTF-8, or raw
/// to a queue in the printer's code page.
class UscitaTestoFisso final : public UscitaStampa
{
public:
    struct Impostazioni
    {
        int righeAlto = 0;
        int colonne = 80;
        QByteArray codiceInizio;
        QByteArray codiceFine;
        bool stampante = false;
        QString destinazione; ///< file, or queue when stampante
        QString codifica = QStringLiteral("CP850");
        QString spool; ///< work file for a queue
        QString titolo;
    };
    UscitaTestoFisso(Impostazioni impostazioni, SistemaStampanti &sistema);
    void Pagina(const PaginaStampa &pagina) override;
    void Chiudi() override;
    QString FileConservato() const override { return conservato; }

    /// One page as text lines (no margin, no form feed).
    static QStringList Righe(const PaginaStampa &pagina, int colonne);
    /// The text in a code page, by iconv; 75 when the code page is unknown.
    static QByteArray Codifica(const QString &testo, const QString &codifica);

private:
    Impostazioni imp;
    SistemaStampanti &sistema;
    QString testo;
    bool chiusa = false;
    QString conservato;
};

/// The screen preview: each page drawn at 96 dpi times the job's factor, shown, and waited on.
class UscitaAnteprima final : public UscitaStampa
{
public:
    /// Questions the preview asks of the job.
    struct Stato
    {
        std::function<double()> fatt;
        std::function<bool()> memorizza;
        std::function<bool()> fermata; ///< Uscita, or Interruzione 2
        std::function<void(int)> mostrata;
        std::function<int()> richiesta;
    };
    UscitaAnteprima(AnteprimaStampa *anteprima, Stato stato);
    void Pagina(const PaginaStampa &pagina) override;
    void Chiudi() override;

private:
    AnteprimaStampa *anteprima;
    Stato stato;
    QImage ultima;
    QSize ultimaTwips;
    int pagine = 0;
    bool chiusa = false;
};
