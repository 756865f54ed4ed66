#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace sc_test {

/// Why FatturaPA documents cannot be checked here (the schema shipped with the program is in
/// none of the folders ControlloFatturaPA looks in), "" when they can.
QString motivoSchemaAssente();

/// True when the caller made the schema optional (SC_SCHEMA_OPZIONALE=1): without it, a test
/// that checks documents skips instead of failing.
bool schemaFacoltativo();

/// True when documents can be checked against the schema here. Without the schema it fails the
/// running test with the reason, unless the schema is optional (schemaFacoltativo).
bool schemaDisponibile();

/// Checks a FatturaPA 1.2 document (FPA12 or FPR12) as the program checks the documents it
/// writes (ControlloFatturaPA: the official schema and the content rules). Fails with the
/// check's messages; also fails when the schema is absent (callers skip first, see
/// SC_EXPECT_FATTURAPA_VALIDA).
testing::AssertionResult FatturaPAValida(const QString &psDocumento);

/// Only the schema part of FatturaPAValida: for a document put together from a written block
/// and the rest of the fixed document, whose lines, contributions and VAT summaries cannot
/// agree with each other.
testing::AssertionResult FatturaPASchemaValida(const QString &psDocumento);

/// A fixed, valid FPR12 document: transmission data, seller, buyer, general data, one line and
/// its VAT summary, one element per line.
QString DocumentoFisso();

/// Where DocumentoConBlocco puts the block.
enum class PostoBlocco
{
    Sostituisce, ///< in place of the element (from its start tag to its end tag)
    Dopo,        ///< right after the element's end tag
};

/// The fixed document with a block of written lines put in place of (or after) the first
/// element named psElemento, so that a block writer's output is checked inside a whole
/// document.
QString DocumentoConBlocco(const QString &psBlocco, const QString &psElemento,
                           PostoBlocco pPosto = PostoBlocco::Sostituisce);

/// A written beginning of a document, up to and including the end tag of psUltimo, followed by
/// the rest of the fixed document after that element.
QString DocumentoDaInizio(const QString &psInizio, const QString &psUltimo);

} // namespace sc_test

/// Leaves the test when the schema is not here: failed, or skipped with the reason when the
/// schema is optional.
#define SC_ESCI_SENZA_SCHEMA_FATTURAPA()                                                           \
    do {                                                                                           \
        if (!sc_test::schemaDisponibile()) {                                                       \
            if (sc_test::schemaFacoltativo())                                                      \
                GTEST_SKIP() << sc_test::motivoSchemaAssente().toStdString();                      \
            return;                                                                                \
        }                                                                                          \
    } while (0)

/// Checks a document against the FatturaPA schema and content rules. Without the schema the test
/// fails, or skips its rest with the reason when the schema is optional. Put it after the test's
/// other checks.
#define SC_EXPECT_FATTURAPA_VALIDA(documento)                                                      \
    do {                                                                                           \
        SC_ESCI_SENZA_SCHEMA_FATTURAPA();                                                          \
        EXPECT_TRUE(sc_test::FatturaPAValida(documento));                                          \
    } while (0)

/// SC_EXPECT_FATTURAPA_VALIDA for a document put together from a written block and the fixed
/// rest: the schema only (FatturaPASchemaValida).
#define SC_EXPECT_FATTURAPA_SCHEMA(documento)                                                      \
    do {                                                                                           \
        SC_ESCI_SENZA_SCHEMA_FATTURAPA();                                                          \
        EXPECT_TRUE(sc_test::FatturaPASchemaValida(documento));                                    \
    } while (0)
