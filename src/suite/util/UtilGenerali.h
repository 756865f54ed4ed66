#pragma once

#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include "runtime/VbDate.h"
#include "suite/util/TipoValore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The suite's utility library: empty tests, SQL literals, rounding, text conversions with the
/// Italian conventions, number masks, text helpers, command-line switches, paths and INI reads.
/// One program-wide instance serves everybody (istanza()); transactions keep a second one.
/// Type codes are the legacy VarType numbers: 2 Integer, 3 Long, 4 Single, 5 Double,
/// 6 Currency, 7 Date, 8 text, 11 Boolean. Errors are raised as VbError: 13 for a value that is
/// not of the type asked, 6 for one out of its range.
class UtilGenerali
{
public:
    UtilGenerali() = default;
    UtilGenerali(const UtilGenerali &) = delete;
    UtilGenerali &operator=(const UtilGenerali &) = delete;

    /// The program-wide instance, created on first use.
    static UtilGenerali &istanza();

    // --- Values and SQL -------------------------------------------------------------------

    /// True when the value is empty for the type: Null and Empty always; a text of blanks
    /// only; for 7 also the suite's empty date (01/01/100, as a date or as a text); for the
    /// numbers 2-6 and 11 also zero.
    bool Vuoto(const Variant &valore, int tipo = TipoValore::Testo) const;

    /// The value as a literal of the desktop-database dialect: texts in single quotes with the
    /// quotes doubled, dates as #mm/dd/yyyy# (with " hh:nn:ss" when they have a time), numbers
    /// with "." as decimal point and no grouping, True/False. Null, Empty, and a blank text for a
    /// number or a date, give Null. Type 0 (or 12) takes the value's own type. A text that is not
    /// a number or a date of the type asked raises 13; a text holding a NUL character raises 5.
    QString ValoreSql(const Variant &valore, int tipo = 0) const;

    /// The value rounded to a multiple of passo x 10^esponente (an omitted exponent is 0), on
    /// its decimal digits, so that 1.005 in mode "A" to 2 decimals gives 1.01. Modes (first
    /// letter, either case): "A" nearest, halves away from zero; "S" toward plus infinity;
    /// "I" toward minus infinity; "T" toward zero; "5" nearest, halves toward zero; any other
    /// letter rounds as "A". A step of 0 leaves the value unchanged. Null and Empty give 0.
    /// The result is a Currency when the value was one and the result fits in four decimals
    /// (a Currency rounded at -8 comes back unchanged), otherwise a Double.
    Variant Arrotonda(const Variant &valore, const QString &modo, double passo = 1,
                      std::optional<int> esponente = std::nullopt) const;

    // --- Texts to values ------------------------------------------------------------------
    // The flag pbSilenzioso asks that a text that is not of the type give the type's empty
    // value (0, the empty date) instead of raising error 13 (6 when out of range); *pbValido,
    // when given, tells whether the text held a value of the type (an empty text does).
    // Numbers take a comma as decimal sign with "." grouping ("1.234,5"), or a single point as
    // decimal sign when there is no comma ("1.07"). A value that is already a number or a date
    // is taken as it is.

    /// pbArrotonda: a number with decimals is rounded (halves to even), otherwise truncated.
    qint16 TestoInIntero(const Variant &testo, bool pbSilenzioso = true, bool pbArrotonda = true,
                         bool *pbValido = nullptr) const;
    qint32 TestoInLong(const Variant &testo, bool pbSilenzioso = true,
                       bool *pbValido = nullptr) const;
    float TestoInSingolo(const Variant &testo, bool pbSilenzioso = true,
                         bool *pbValido = nullptr) const;
    double TestoInDoppio(const Variant &testo, bool pbSilenzioso = true,
                         bool *pbValido = nullptr) const;
    /// "dd/mm/yyyy" and the other Italian date forms; an empty text or "01/01/100" gives the
    /// empty date; a number is taken as a date serial (so -1, -2, -3 stay tellable).
    vb::Date TestoInData(const Variant &testo, bool pbSilenzioso = true,
                         bool *pbValido = nullptr) const;
    /// The editing form of a value: "conto" joins an account code's parts ("01-02-9" gives
    /// "01029"); without a format the value's plain text (no grouping, "" for the empty date).
    QString TestoInModifica(const Variant &valore, const QString &formato = QString()) const;
    /// The number's plain text: "123", "-5", "12,5"; Null and Empty give "".
    QString NumeroInTesto(const Variant &numero) const;
    /// The value as a Double, read as TestoInDoppio reads it.
    double ConvertiNumero(const Variant &valore, bool pbSilenzioso = true,
                          bool *pbValido = nullptr) const;
    /// The value converted to the type (2, 3, 4, 5, 6, 7, 8, 11; other codes leave it as it
    /// is); Null stays Null. Texts are read as the TestoIn* functions read them.
    Variant ConvertiTipo(const Variant &valore, int tipo) const;

    // --- Display ----------------------------------------------------------------------------

    /// The value shown with a format: "conto" (an account code as "01-02-9"), a date mask or a
    /// number mask of Format, where "^" is a decimal digit shown only when it is not a trailing
    /// zero ("0.^^" shows 1.5 as "1,5" and 2 as "2"). Null, Empty, "" and the empty date
    /// give "".
    QString FormattaValore(const Variant &valore, const QString &formato) const;
    /// The decimal digits of a number as written ("25" for 1.25), "0" when it has none.
    QString FormattaNumero(const Variant &valore) const;
    /// A number mask, or the value shown with it (pbSoloMaschera false). The mask is
    /// psMaschera (default "#,##0") followed by the decimals: piDecimali digits, or, for a value
    /// of 10 or more, piDecimali / 10 digits followed by piDecimali % 10 optional digits
    /// (22 is two digits and two optional ones). The digits are "0" (always shown) when psCifra
    /// is "0" or empty, optional (psSegnaposto, "^") when it is "#". psTesto is appended to the
    /// mask as a literal; pbVuotoSeZero shows a zero as "".
    QString CreaFormato(const Variant &valore, int piDecimali, const QString &psCifra = QString(),
                        bool pbSoloMaschera = false,
                        const QString &psMaschera = QStringLiteral("#,##0"),
                        bool pbVuotoSeZero = false, const QString &psTesto = QString(),
                        const QString &psSegnaposto = QStringLiteral("^")) const;
    /// Rewrites a field's text in the plain form of its type (2/3 whole numbers, 4/5/6 numbers,
    /// 7 dates "dd/mm/yyyy", 8 texts trimmed); an empty or unreadable text becomes
    /// psPredefinito. Returns the new text.
    QString NormalizzaCampo(QString &testo, int tipo,
                            const QString &psPredefinito = QString()) const;

    // --- Texts ------------------------------------------------------------------------------

    /// The text with every occurrence of each search text replaced, pair after pair. The list
    /// is (text, search, replacement, ...) or (option, text, search, replacement, ..., option):
    /// a leading number 1 compares without regard to case, 0 or no leading number exactly; a
    /// trailing number closes the list. Values are turned into text as `&` does (Null is "").
    QString SostituisciTesti(const QList<Variant> &lista) const;
    /// The position (from 1) of the last occurrence of the search text, 0 when none. The list is
    /// (text, search) or (start, text, search[, compare]): with a start, only occurrences that
    /// end at or before it count; compare 1 ignores case.
    int CercaTesto(const QList<Variant> &lista) const;
    /// The parts of the text between separators (an empty text has none). The legacy array is
    /// numbered from 1: part i is element i - 1 here.
    QStringList DividiTesto(const QString &testo, const QString &separatore) const;
    /// Fills parti and returns the number of parts, the legacy array's upper bound.
    int DividiTesto(const QString &testo, const QString &separatore, QStringList &parti) const;
    /// The text cut or padded to piLunghezza characters: side "D" keeps the left part and pads on
    /// the right, "S" keeps the right part and pads on the left, with the first character of
    /// psRiempimento (a blank when empty).
    QString SpezzaTesto(const QString &testo, int piLunghezza,
                        const QString &psRiempimento = QStringLiteral(" "),
                        const QString &psLato = QStringLiteral("D")) const;

    // --- Numbers and dates ------------------------------------------------------------------

    /// dividendo / divisore; 0 for a zero divisor.
    double Quoziente(Currency dividendo, Currency divisore) const;
    /// The greatest and the smallest value of the list, compared as the legacy `<` compares;
    /// Null elements are passed over; Null for a list with no other element.
    Variant Massimo(const QList<Variant> &valori) const;
    Variant Minimo(const QList<Variant> &valori) const;
    /// The last day of the date's month.
    vb::Date FineMese(vb::Date data) const;
    /// 1 when both bounds are given and the lower one is greater than the upper one, compared as
    /// the type (8 texts without regard to case, 7 dates, 2/3/4/5/6 numbers); otherwise 0. An
    /// empty or unreadable bound is not compared.
    int VerificaIntervalli(const Variant &da, const Variant &a, int tipo) const;

    // --- Command line and collections -------------------------------------------------------

    /// The text of a switch of a command line written as "/M key /P PRG SEC /F name": the text
    /// after "/" and the switch's letters (one or two, any case, followed by a blank) up to the
    /// next switch, trimmed, without the double quotes that may enclose it. A switch given
    /// without a text yields "/" and its letters; an absent switch "".
    QString ValoreOpzione(const QString &riga, const QString &opzione) const;
    /// The same, also written into valore.
    QString ValoreOpzione(const QString &riga, const QString &opzione, QString &valore) const;

    // --- Files and INI ----------------------------------------------------------------------
    // Paths of the settings may be Windows-style; the results are local paths (Percorsi.h).

    /// The local path of folder (joined to the drive when it is relative) and name.
    QString ComponiPercorso(const QString &nome, const QString &unita,
                            const QString &cartella) const;
    /// The output folder of prints and documents, ending with "/": $SC_OUTPUT_DIR, or
    /// "stampafatture/uscita" in the user's data folder; created when missing.
    QString CartellaUscita() const;
    /// The folder of the print jobs' work files (spool files, preview pages, the pages a printer
    /// did not take), ending with "/": $SC_WORK_DIR, or "stampafatture/lavoro" in the user's data
    /// folder; created when missing. Never the output folder, whose files the hub hand-over reads.
    QString CartellaLavoro() const;
    /// The default folder searched for the INI files: $SC_CONFIG_DIR, or "stampafatture" in the
    /// user's configuration folder.
    QString CartellaPredefinita() const;
    /// The local folder of a path, without the final separator.
    QString CartellaDaPercorso(const QString &percorso) const;
    /// The file-name part of a path.
    QString NomeFileDaPercorso(const QString &percorso) const;
    /// True when the path names an existing file.
    bool EsisteFile(const QString &percorso) const;
    /// INI reads (see suite/ini/LeggiIni.h): the value or the default in valore; the result is
    /// the length read, 0 when the files do not set the key.
    int LeggiIni(const QString &sezione, const QString &chiave, const Variant &predefinito,
                 QString &valore, const QString &iniPrincipale, const QString &iniSecondo) const;
    int LeggiIniFile(const QString &sezione, const QString &chiave, const Variant &predefinito,
                     QString &valore, const QString &file) const;

    // --- Database -------------------------------------------------------------------------

    /// Transactions on the program's database manager (GestDatabase::globale()), on the company
    /// database unless a key is given; nested calls use savepoints. Error 91 when no manager
    /// has been set up.
    void IniziaTrans(const QString &chiaveDb = QString()) const;
    void ConfermaTrans(const QString &chiaveDb = QString()) const;
    void AnnullaTrans(const QString &chiaveDb = QString()) const;
    /// Checks a database file and rebuilds it when damaged; 0 on success.
    long RiparaDatabase(const QString &nome) const;
    /// The legacy variable type code of a database field type code.
    int TipoVbDaDao(int tipoDao) const;
};
