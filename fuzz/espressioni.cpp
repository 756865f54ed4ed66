// The print models' expression evaluator: any text, the numeric functions' arguments at their
// limits among them, is evaluated to a value or refused with an error of the program (a
// syntax error, an overflow), never by a fault of the process. Run under the sanitizers
// (./test.sh --asan) the replay also catches a signed overflow or an out-of-range conversion.
// Input: the expression in UTF-8.

#include "fuzz/verifica.h"
#include "suite/print/valuta/ValutaEspressione.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t n)
{
    if (n > 4096)
        return 0;
    ValutaEspressione valutatore;
    const EsitoValutazione esito = valutatore.Valuta(QString::fromUtf8(fuzz::byte(dati, n)));
    fuzz::verifica(esito.errore >= 0, "un errore è un codice del programma",
                   QString::number(esito.errore));
    return 0;
}
