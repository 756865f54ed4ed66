#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

/// A print queue as the printing system lists it.
struct VoceStampante
{
    QString nome;
    bool predefinita = false;
    bool faCopie = true;
    QString marcaModello;   ///< "printer-make-and-model"; "" when the system does not say
    QString uriDispositivo; ///< "device-uri"; "" when the system does not say
};

/// A tray or paper type of a queue: the keyword the queue takes and its name for the user.
struct VoceCassetto
{
    QByteArray parola;
    QString nome;
};

using OpzioniInvio = QList<QPair<QByteArray, QByteArray>>;

/// Whether a queue can take a job now, as the printing system answers.
enum class StatoCoda
{
    Pronta,          ///< present, enabled and accepting jobs
    Inesistente,     ///< no queue of that name
    Ferma,           ///< stopped, or not accepting jobs
    ServizioAssente, ///< the printing system cannot be reached
};

/// The state of a queue with the printing system's own words ("" when it has none).
struct EsitoCoda
{
    StatoCoda stato = StatoCoda::Pronta;
    QString dettaglio;
};

/// The state in the user's words: "Stampante XYZ inesistente", "Stampante XYZ ferma o non
/// accetta lavori", "Servizio di stampa (CUPS) non raggiungibile", the system's words after in
/// parentheses; "" for a ready queue.
QString TestoStatoCoda(const QString &stampante, const EsitoCoda &esito);

/// The printing system: its queues, their trays and paper types, and the submission of a
/// document. The program's printer context and the print job use it; tests put a fake in its
/// place.
class SistemaStampanti
{
public:
    virtual ~SistemaStampanti() = default;
    virtual QList<VoceStampante> Elenco() = 0;
    virtual QList<VoceCassetto> Cassetti(const QString &stampante) = 0;
    virtual QList<VoceCassetto> TipiCarta(const QString &stampante) = 0;
    /// Whether the queue can take a job now. By default: ready when Elenco lists it.
    virtual EsitoCoda StatoDellaCoda(const QString &stampante);
    /// Submits the file to the queue as one job: a PDF, or raw bytes for the printer when
    /// grezzo. Raises 30201 when the printing system refuses it or cannot be reached, with the
    /// cause in the user's words (TestoStatoCoda).
    virtual void Invia(const QString &stampante, const QString &file, const QString &titolo,
                       const OpzioniInvio &opzioni, bool grezzo) = 0;
};

/// The printing system of this machine, through libcups (its server as CUPS_SERVER names it).
std::unique_ptr<SistemaStampanti> CreaSistemaCups();

/// The two PDF printers, "PDFCreator" and "PDF995": a print job writes their pages as a PDF
/// file, and they never reach the printing system.
const QStringList &StampantiPdf();

/// The system the print jobs use: CUPS unless a test installed another (nullptr restores CUPS).
SistemaStampanti &SistemaStampantiCorrente();
void ImpostaSistemaStampanti(SistemaStampanti *sistema);

/// Error numbers of the printer output.
enum ErroreStampa : long
{
    ErrStampaCups = 30201,      ///< the printing system refused the job or cannot be reached
    ErrStampaSenzaCoda = 30202, ///< no queue named, no printer of the job and no default
};
