#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One fault found in a FatturaPA document.
struct ProblemaFatturaPA
{
    /// The Exchange System's code of the rule broken ("00423"), "schema" for a document that
    /// does not match the official schema (or cannot be read, or when the schema is missing),
    /// or "emittente" for a third party issuing in a document the buyer issues.
    QString codice;
    /// The document line it concerns (DettaglioLinee/NumeroLinea), 0 when it concerns no line.
    int riga = 0;
    /// The element at fault ("PrezzoTotale", "Imposta"...), empty when none can be named.
    QString elemento;
    /// What is wrong, in Italian, with the line, the field and the values.
    QString messaggio;
};

/// The check of a FatturaPA 1.2 document (FPA12 or FPR12) before it leaves the program: the
/// official schema (libxml2, never any network access) and the content rules of the Exchange
/// System that the document alone decides (totals of the lines and of the VAT summaries, VAT
/// nature, withholding, recipient code, self-billing parties). Amounts are computed exactly in
/// decimal, with the tolerances the Exchange System allows.
///
/// The schema is read once per process from the first folder of cartelleSchema() that holds
/// it. Not thread-safe: the program checks its documents on its one UI thread.
class ControlloFatturaPA final
{
public:
    /// The faults of the document, schema first, then content; empty when it passes.
    static QList<ProblemaFatturaPA> controlla(const QString &psDocumento);

    /// Only the schema (and the reading of the document).
    static QList<ProblemaFatturaPA> controllaSchema(const QString &psDocumento);

    /// Only the content rules (a document that cannot be read gives one "schema" problem).
    static QList<ProblemaFatturaPA> controllaContenuto(const QString &psDocumento);

    /// The folders where the schema is looked for, in order: "fatturapa" beside the program,
    /// the installed share folder (relative to the program, then the configured one), the
    /// source tree's data folder.
    static QStringList cartelleSchema();

    /// The first folder of cartelleSchema() that holds the schema, "" when none does.
    static QString cartellaSchema();

    /// The schema's file name, FatturaPA_v1.2.2.xsd.
    static QString fileSchema();

    /// The problems as text, one a line: "[codice] messaggio".
    static QString testo(const QList<ProblemaFatturaPA> &pProblemi);
};
