// The e-mail composer's headers: whatever the sender, recipients, reply-to, names and subject
// hold, the message is either refused (error 5, an address that is none) or its header block
// holds only the headers the composer writes, each line a header of its own or the folded rest
// of one. Input: the fields separated by NUL bytes, in UTF-8.

#include "fuzz/verifica.h"
#include "runtime/VbError.h"
#include "suite/print/email/InvioEmail.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t n)
{
    const QList<QByteArray> campi = fuzz::byte(dati, n).split('\0');
    const auto campo = [&](qsizetype i) { return QString::fromUtf8(campi.value(i)); };
    MessaggioEmail m;
    m.da = campo(0);
    m.a = {campo(1)};
    if (campi.size() > 6)
        m.a.append(campo(6));
    m.rispondiA = campo(2);
    m.nomeA = campo(3);
    m.oggetto = campo(4);
    if (!campo(5).isEmpty())
        m.cc = {campo(5)};
    m.testo = u"Testo"_qs;
    QByteArray eml;
    try {
        eml = InvioEmail::Componi(m);
    } catch (const VbError &e) {
        fuzz::verifica(e.number() == 5, "un indirizzo rifiutato dà l'errore 5");
        return 0;
    }
    static const QList<QByteArray> ammesse = {"Date:",
                                              "From:",
                                              "To:",
                                              "Cc:",
                                              "Reply-To:",
                                              "Subject:",
                                              "Disposition-Notification-To:",
                                              "X-Priority:",
                                              "Message-ID:",
                                              "MIME-Version:",
                                              "Content-Type:",
                                              "Content-Transfer-Encoding:"};
    const qsizetype fine = eml.indexOf("\r\n\r\n");
    fuzz::verifica(fine > 0, "il messaggio ha le sue intestazioni");
    for (const QByteArray &riga : eml.left(fine).split('\n')) {
        const QByteArray r = riga.endsWith('\r') ? riga.chopped(1) : riga;
        fuzz::verifica(!r.contains('\r'), "nessun CR da solo nelle intestazioni",
                       QString::fromUtf8(r));
        if (r.startsWith(' ') || r.startsWith('\t'))
            continue;
        bool nota = false;
        for (const QByteArray &a : ammesse)
            nota = nota || r.startsWith(a);
        fuzz::verifica(nota, "solo le intestazioni che il messaggio scrive", QString::fromUtf8(r));
    }
    return 0;
}
