#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <functional>

class GestRecordset;
class QObject;
struct TabellaDecodifica;

// Helpers shared by the decoding and the look-up of the decode library.
namespace decodifica {

/// The kind of that name; error 5 when the library does not know it.
const TabellaDecodifica &tabella(const QString &tipo, const char *operazione);
/// The text of a text box or label (its "text" property); error 91 without a control.
QString testoControllo(const QObject *controllo);
/// Writes the text of a control; nothing without one.
void impostaTesto(QObject *controllo, const QString &testo);
/// A field list handed back with values: a list of names becomes the list of their values, a
/// name its value; anything else (Empty, "", 0) is returned as it is.
Variant sostituisciCampi(const Variant &nomi, const std::function<Variant(const QString &)> &leggi);
/// The condition that selects a code: the account code split into group, master and account.
QString condizioneCodice(const TabellaDecodifica &t, const QString &codice);
/// The code of the current row as the boxes show it (an account code as "GG-MM-CCCC").
QString codiceRiga(const TabellaDecodifica &t, const GestRecordset &rs, const QString &chiave);

} // namespace decodifica
