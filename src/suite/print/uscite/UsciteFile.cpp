/*
 * Turns printed pages into data files: exported field items are gathered into rows by UscitaRighe,
 * then written by UscitaDelimitata as UTF-8 delimited lines or by UscitaXlsx as one libxlsxwriter
 * worksheet. UscitaRighe::Pagina groups each page's exported items by instance into pending rows.
 * consegna hands finished rows, in order, to Scrivi. Chiudi writes whatever is still pending and
 * then calls Termina, which flushes or closes the file. File faults raise 75; a libxlsxwriter
 * memory failure on close raises 61.
 */
#include "suite/print/uscite/UsciteFile.h"

#include "runtime/VbDate.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/erroriSistema.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/util/caratteriXml.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

constexpr long ErrPercorso = 75;
constexpr long ErrDiscoPieno = 61;

[[noreturn]] void erroreFile(const QFile &file)
{
    erroreScritturaFile(file, u"LavoroStampa"_s);
}

// Opens (or only tries, with prova) the file for writing, creating its folder; 75 when it cannot.
void apriFile(QFile &file)
{
    const QString cartella = QFileInfo(file.fileName()).absolutePath();
    // An empty name is refused before any folder is made or the file is opened.
    if (file.fileName().isEmpty() || !QDir().mkpath(cartella))
        vb::raise(ErrPercorso, u"LavoroStampa"_s,
                  u"Impossibile scrivere il file "_s + file.fileName());
    // Truncate empties an existing file; erroreFile does not return.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        erroreFile(file);
}

// Booleans are kept out even though isNumericType accepts them, so True/False are never written as
// numbers.
bool numero(const Variant &v)
{
    return v.isNumericType() && v.tipo() != Variant::Tipo::Boolean;
}

} // namespace

// Rows of sections 0, 1, 10 and 11; UscitaXlsx writes these in bold.
bool RigaEsportata::testataOPiede() const
{
    return sezione == 0 || sezione == 1 || sezione == 10 || sezione == 11;
}

// A row with no cells is empty too, since all_of holds on an empty range.
bool RigaEsportata::vuota() const
{
    return std::all_of(celle.cbegin(), celle.cend(),
                       [](const CellaEsportata &c) { return c.testo.isEmpty(); });
}

// ---- Rows

// A row being collected: per model row of the section, its first item (which carries the value)
// and the lines of a growing field.
struct UscitaRighe::InCorso
{
    // One model row of a field: its first item's position, value and format, plus each line it
    // printed across pages.
    struct Campo
    {
        QPoint posizione;
        int riga = 0;
        Variant valore;
        QString formato;
        QStringList linee;
    };
    int istanza = 0;
    int sezione = 0;
    QList<Campo> campi;
    // Lets later items of the same model row add lines to its Campo instead of making a new cell.
    QHash<int, int> perRiga; ///< model row -> index in campi

    RigaEsportata riga() const
    {
        QList<Campo> ordinati = campi;
        // Cells go left to right, then top to bottom, then by model row. Example: fields at x=100
        // and x=50 give the x=50 cell first. stable_sort keeps the arrival order on full ties.
        std::stable_sort(ordinati.begin(), ordinati.end(), [](const Campo &a, const Campo &b) {
            if (a.posizione.x() != b.posizione.x())
                return a.posizione.x() < b.posizione.x();
            if (a.posizione.y() != b.posizione.y())
                return a.posizione.y() < b.posizione.y();
            return a.riga < b.riga;
        });
        RigaEsportata r;
        r.sezione = sezione;
        for (const Campo &c : ordinati) {
            CellaEsportata cella;
            cella.valore = c.valore;
            cella.formato = c.formato;
            // The suite's "no date" (01/01/100) is an empty cell, never a date of the year 100.
            if (cella.valore.tipo() == Variant::Tipo::Date && vb::IsDataVuota(c.valore.toDate()))
                cella.valore = Variant();
            else if (numero(c.valore) || c.valore.tipo() == Variant::Tipo::Date
                     || c.linee.size() == 1)
                cella.testo = c.linee.value(0);
            else if (c.valore.isString())
                cella.testo = c.valore.toString(); // a growing text: the whole of it
            else
                cella.testo = c.linee.join(u' ');
            r.celle.append(cella);
        }
        return r;
    }
};

UscitaRighe::~UscitaRighe() = default;

void UscitaRighe::Pagina(const PaginaStampa &pagina)
{
    QList<int> presenti;
    for (const ElementoPagina &e : pagina.elementi) {
        // Only Campo items marked esporta become cells; labels and other items are ignored.
        if (e.genere != GenereElemento::Campo || !e.esporta)
            continue;
        std::shared_ptr<InCorso> &r = perIstanza[e.istanza];
        // An instance's first item creates its row and queues it in pendenti, so rows keep the
        // order in which they first appear.
        if (!r) {
            r = std::make_shared<InCorso>();
            r->istanza = e.istanza;
            r->sezione = e.sezione;
            pendenti.append(r);
        }
        if (!presenti.contains(e.istanza))
            presenti.append(e.istanza);
        // The first item of a model row carries the value; later items of that row are further
        // lines of a growing field.
        const auto it = r->perRiga.constFind(e.riga);
        if (it == r->perRiga.constEnd()) {
            r->perRiga.insert(e.riga, int(r->campi.size()));
            r->campi.append({e.rett.topLeft(), e.riga, e.valore, e.formato, {e.testo}});
        } else {
            r->campi[*it].linee.append(e.testo);
        }
    }
    // Rows of instances absent from this page cannot continue, so they can be delivered now.
    consegna(false, presenti);
}

// Hands on the rows in order up to the first one the last page still continued: only a section
// that reached the last page can go on in the next one.
void UscitaRighe::consegna(bool tutte, const QList<int> &ultimaPagina)
{
    while (!pendenti.isEmpty()) {
        const std::shared_ptr<InCorso> r = pendenti.first();
        // Stops at the first row the last page touched, even if rows behind it are finished, so
        // output order is kept. Example: pendenti A, B, C with B on the last page: A is written,
        // while B and C wait.
        if (!tutte && ultimaPagina.contains(r->istanza))
            break;
        pendenti.removeFirst();
        // Dropping the map entry makes a later item with the same istanza start a new row.
        perIstanza.remove(r->istanza);
        Scrivi(r->riga());
    }
}

void UscitaRighe::Chiudi()
{
    if (chiusa)
        return;
    chiusa = true;
    // At close nothing can continue, so every pending row is written before Termina.
    consegna(true, {});
    Termina();
}

// ---- Delimited text

UscitaDelimitata::UscitaDelimitata(Impostazioni impostazioni)
    : imp(std::move(impostazioni))
    , file(imp.percorso)
{
    apriFile(file);
    // Format 0 starts with the UTF-8 byte order mark; a short write is an error.
    if (imp.formato == 0 && file.write("\xEF\xBB\xBF") != 3)
        erroreFile(file);
}

// Numbers are written raw or as printed, and dates as dd/mm/yyyy. Text is wrapped in the
// delimiter, with the delimiter doubled inside, e.g. a"b becomes "a""b".
QString UscitaDelimitata::Linea(const RigaEsportata &riga, const Impostazioni &imp)
{
    QStringList celle;
    for (const CellaEsportata &c : riga.celle) {
        if (numero(c.valore))
            celle.append(imp.numeriSenzaFormato ? c.valore.toString() : c.testo);
        else if (c.valore.tipo() == Variant::Tipo::Date)
            celle.append(vb::Format(c.valore.toDate(), u"dd/mm/yyyy"_s));
        else if (imp.delimitatore.isEmpty())
            celle.append(c.testo);
        else
            celle.append(
                imp.delimitatore
                + QString(c.testo).replace(imp.delimitatore, imp.delimitatore + imp.delimitatore)
                + imp.delimitatore);
    }
    QString linea = celle.join(imp.separatore);
    // Example: cells a and b with ";" and separatoreFinale give a;b;.
    if (imp.separatoreFinale)
        linea += imp.separatore;
    return linea;
}

void UscitaDelimitata::Scrivi(const RigaEsportata &riga)
{
    // Empty rows leave no line; each line ends in CRLF and is UTF-8.
    if (riga.vuota())
        return;
    const QByteArray dati = (Linea(riga, imp) + u"\r\n"_s).toUtf8();
    if (file.write(dati) != dati.size())
        erroreFile(file);
}

void UscitaDelimitata::Termina()
{
    if (!file.flush())
        erroreFile(file);
    file.close();
}

// ---- Spreadsheet

struct UscitaXlsx::Libro
{
    QString percorso;
    QByteArray nome;
    lxw_workbook *libro = nullptr;
    lxw_worksheet *foglio = nullptr;
    lxw_format *grassetto = nullptr;
    // Keyed by "G|" or "N|" plus the number format, so each bold/plain and format pair is created
    // once per workbook.
    QHash<QString, lxw_format *> formati; ///< by bold flag and number format
    // Next sheet row; it advances only for written rows, which keeps the rows in order for
    // constant_memory mode.
    lxw_row_t riga = 0;
    QStringList avvisi;

    // Keeps the first 20 warnings with their 1-based row and column; the rest are only counted in
    // oltre.
    void avviso(lxw_col_t colonna, const QString &testo)
    {
        // A few tell the kind of fault; the count tells the rest.
        constexpr qsizetype Massimo = 20;
        if (avvisi.size() < Massimo)
            avvisi.append(u"Riga %1, colonna %2: "_s.arg(riga + 1).arg(colonna + 1) + testo);
        else
            ++oltre;
    }
    int oltre = 0;

    lxw_format *formato(const QString &numerico, bool neretto)
    {
        // Without a number format, a bold cell shares the one bold format, and a plain cell uses
        // the default (null).
        if (numerico.isEmpty())
            return neretto ? grassetto : nullptr;
        const QString chiave = (neretto ? u"G|"_s : u"N|"_s) + numerico;
        lxw_format *&f = formati[chiave];
        if (!f) {
            f = workbook_add_format(libro);
            format_set_num_format(f, numerico.toUtf8().constData());
            if (neretto)
                format_set_bold(f);
        }
        return f;
    }
};

UscitaXlsx::UscitaXlsx(const QString &percorso)
    : libro(std::make_unique<Libro>())
{
    libro->percorso = NomeXlsx(percorso);
    // Opening and truncating with Qt first makes a bad path fail with 75 and Qt's error text
    // before libxlsxwriter is involved.
    QFile prova(libro->percorso);
    apriFile(prova);
    prova.close();
    libro->nome = QFile::encodeName(libro->percorso);
    lxw_workbook_options opzioni{};
    // constant_memory streams each row to disk, so rows must be written in increasing order.
    opzioni.constant_memory = LXW_TRUE;
    libro->libro = workbook_new_opt(libro->nome.constData(), &opzioni);
    if (!libro->libro)
        vb::raise(ErrPercorso, u"LavoroStampa"_s,
                  u"Impossibile creare il file "_s + libro->percorso);
    libro->foglio = workbook_add_worksheet(libro->libro, nullptr);
    libro->grassetto = workbook_add_format(libro->libro);
    format_set_bold(libro->grassetto);
}

UscitaXlsx::~UscitaXlsx()
{
    // A job that ended without Chiudi leaves no half-made file.
    if (libro->libro) {
        workbook_close(libro->libro);
        QFile::remove(libro->percorso);
    }
}

QString UscitaXlsx::NomeXlsx(const QString &percorso)
{
    // Example: "a.XLS" becomes "a.XLSx"; any other name is unchanged.
    return percorso.endsWith(u".xls"_s, Qt::CaseInsensitive) ? percorso + u"x"_s : percorso;
}

QString UscitaXlsx::FormatoNumero(const QString &maschera)
{
    return QString(maschera).replace(u'^', u'#');
}

// Reads dd/mm/yyyy dates from 1900 onward, and numbers with dots grouping thousands by three and a
// comma for decimals. Example: "1.234,50" gives 1234.5 with format "#,##0.00", and "1234" gives
// 1234 with "0". "0123" and "1.23" stay text.
std::optional<UscitaXlsx::ValoreTesto> UscitaXlsx::LeggiTesto(const QString &testo)
{
    static const QRegularExpression data(u"^(\\d{2})/(\\d{2})/(\\d{4})$"_s);
    static const QRegularExpression cifre(
        u"^-?(?:0|[1-9]\\d{0,2}((?:\\.\\d{3})+)|[1-9]\\d*)(?:,(\\d+))?$"_s);
    if (const QRegularExpressionMatch m = data.match(testo); m.hasMatch()) {
        const QDate giorno(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (!giorno.isValid() || giorno.year() < 1900)
            return std::nullopt;
        return ValoreTesto{Variant(vb::Date::fromQDate(giorno)), u"dd/mm/yyyy"_s};
    }
    const QRegularExpressionMatch m = cifre.match(testo);
    if (!m.hasMatch())
        return std::nullopt;
    QString semplice = testo;
    semplice.remove(u'.').replace(u',', u'.');
    // Beyond 15 digits a Double no longer holds every digit: such a text stays a text.
    if (std::count_if(semplice.cbegin(), semplice.cend(), [](QChar c) { return c.isDigit(); }) > 15)
        return std::nullopt;
    const qsizetype decimali = m.captured(2).size();
    QString formato = m.hasCaptured(1) ? u"#,##0"_s : u"0"_s;
    if (decimali > 0)
        formato += u'.' + QString(decimali, u'0');
    return ValoreTesto{Variant(semplice.toDouble()), formato};
}

void UscitaXlsx::Scrivi(const RigaEsportata &riga)
{
    if (riga.vuota())
        return;
    // Header and footer rows are bold in every cell.
    const bool neretto = riga.testataOPiede();
    lxw_col_t colonna = 0;
    for (const CellaEsportata &c : riga.celle) {
        lxw_error esito = LXW_NO_ERROR;
        Variant valore = c.valore;
        QString formato = FormatoNumero(c.formato);
        // A date or a number the model prints as a text (a due date, a VAT rate) is still a
        // date or a number to whoever reads the sheet.
        if (!numero(valore) && valore.tipo() != Variant::Tipo::Date) {
            if (const std::optional<ValoreTesto> letto = LeggiTesto(c.testo)) {
                valore = letto->valore;
                formato = letto->formato;
            }
        }
        if (numero(valore) && !std::isfinite(valore.toDouble())) {
            // A sheet has no infinite nor undefined number: the cell stays empty, and is told.
            libro->avviso(colonna,
                          u"numero non valido ("_s + c.testo + u"), cella lasciata vuota"_s);
        } else if (numero(valore)) {
            esito = worksheet_write_number(libro->foglio, libro->riga, colonna, valore.toDouble(),
                                           libro->formato(formato, neretto));
        } else if (valore.tipo() == Variant::Tipo::Date) {
            const vb::Date d = valore.toDate();
            lxw_datetime dt{vb::Year(d), vb::Month(d),  vb::Day(d),
                            vb::Hour(d), vb::Minute(d), double(vb::Second(d))};
            esito = worksheet_write_datetime(libro->foglio, libro->riga, colonna, &dt,
                                             libro->formato(u"dd/mm/yyyy"_s, neretto));
        } else if (!c.testo.isEmpty()) {
            bool sostituiti = false;
            // Characters not allowed by XML are replaced, and the cell gets a warning.
            const QString testo = SostituisciNonXml(c.testo, QChar::LastValidCodePoint, sostituiti);
            if (sostituiti)
                libro->avviso(colonna, u"caratteri non ammessi sostituiti da \"_\""_s);
            esito = worksheet_write_string(libro->foglio, libro->riga, colonna,
                                           testo.toUtf8().constData(),
                                           libro->formato(QString(), neretto));
        }
        // Any libxlsxwriter write error aborts the job with 75 and the library's message.
        if (esito != LXW_NO_ERROR)
            vb::raise(ErrPercorso, u"LavoroStampa"_s,
                      libro->percorso + u": "_s + QString::fromUtf8(lxw_strerror(esito)));
        // Every cell takes a column, even when nothing is written, so columns line up across rows.
        ++colonna;
    }
    ++libro->riga;
}

QStringList UscitaXlsx::Avvisi() const
{
    QStringList r = libro->avvisi;
    if (libro->oltre > 0)
        r.append(u"e altri %1"_s.arg(libro->oltre));
    return r;
}

void UscitaXlsx::Termina()
{
    lxw_workbook *l = libro->libro;
    // Clearing the handle before closing keeps the destructor from closing again or removing a
    // completed file.
    libro->libro = nullptr;
    const lxw_error esito = workbook_close(l);
    if (esito != LXW_NO_ERROR) {
        QFile::remove(libro->percorso);
        // A failed close removes the partial file; only a memory failure raises 61, and every
        // other failure raises 75.
        vb::raise(esito == LXW_ERROR_MEMORY_MALLOC_FAILED ? ErrDiscoPieno : ErrPercorso,
                  u"LavoroStampa"_s,
                  libro->percorso + u": "_s + QString::fromUtf8(lxw_strerror(esito)));
    }
}
