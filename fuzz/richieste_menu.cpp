// The menu stand-in's answers to the calls that arrive on its socket (any process of the user
// may write there): one line of the link, decoded as the link decodes it, served as the call of
// a connection that has not registered and as one of the registered program, on settings of
// its own (menu.ini, segreti.ini, the program's INI and a menu database with one entry).
// - Before registering, every call but "Connetti" is refused with error 5, and none changes the
//   settings or is listed.
// - A call fails only with the errors the link answers (VbError); its answer and its in-out
//   arguments encode into a reply line.
// - The list of what the program asked never holds a secret the call did not carry.
// - The menu-entry query the program builds from any two keys (none holding a NUL, which it
//   refuses with error 5) is understood by the stand-in,
//   which reads the same keys back from it (GetParamDbMenu).
// Input: one line of the link (JSON, a "call").

#include "MenuImpostazioni.h"
#include "MenuServer.h"
#include "fuzz/verifica.h"
#include "runtime/VbError.h"
#include "suite/menu/MenuProtocollo.h"
#include "suite/menu/ParamDbMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

const QByteArray Segreto = "Segreto-Fuzz-7Q";

void scrivi(const QString &file, const QByteArray &testo)
{
    QFile f(file);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(testo) >= 0;
    fuzz::verifica(ok, "file di prova scritto", file);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

/// The folder of the settings, made once: the program's INI and the menu database stay, the
/// two settings files are written afresh for each input.
class Ambiente
{
public:
    Ambiente()
    {
        fuzz::verifica(m_dir.isValid(), "cartella temporanea");
        const QString db = m_dir.filePath(QStringLiteral("menu.db"));
        sqlite3 *s = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &s);
        sqlite3_exec(s,
                     "CREATE TABLE MenuDett (Chiave TEXT, ChiaveSec TEXT, Caption TEXT, DescPrg "
                     "TEXT); INSERT INTO MenuDett VALUES ('StampaFatture', 'FrmQuibelDir', "
                     "'Stampa Fatture', 'Stampa delle fatture');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(s);
        m_cartella = m_dir.filePath(QStringLiteral("menu"));
        QDir().mkpath(m_cartella);
        scrivi(m_dir.filePath(QStringLiteral("teldox.ini")),
               "[Menu]\nNomeDB=" + QFile::encodeName(db) + "\n");
    }

    QString cartella() const { return m_cartella; }

    void impostazioniNuove()
    {
        scrivi(m_cartella + QStringLiteral("/menu.ini"),
               "[Menu]\nFileIni=" + QFile::encodeName(m_dir.filePath(QStringLiteral("teldox.ini")))
                   + "\nUtente=fuzz\nDataLavoro=31/03/2026\n[Valori]\nDescAzie=Ditta\n"
                     "Personal.FatEl.\xc2\xa7HubPausaInvio=0\n");
        scrivi(m_cartella + QStringLiteral("/segreti.ini"),
               "[Segreti]\nFEHubLogin=utente\nFEHubPwd=" + Segreto + "\nEmailPwd=" + Segreto
                   + "\n");
    }

    QByteArray contenuti() const
    {
        QByteArray tutto;
        for (const char *nome : {"/menu.ini", "/segreti.ini"}) {
            QFile f(m_cartella + QLatin1String(nome));
            if (f.open(QIODevice::ReadOnly))
                tutto += f.readAll() + '\0';
        }
        return tutto;
    }

private:
    QTemporaryDir m_dir;
    QString m_cartella;
};

Ambiente &ambiente()
{
    static int argc = 1;
    static char nome[] = "fuzz_richieste_menu";
    static char *argv[] = {nome, nullptr};
    static QCoreApplication applicazione(argc, argv);
    static Ambiente a;
    return a;
}

/// Serves the call; true when it answered, the number of its error otherwise.
bool servita(MenuServer &server, const QString &operazione, ListaValori &argomenti, bool registrato,
             long &numero)
{
    try {
        const Variant valore = server.serviChiamata(operazione, argomenti, registrato);
        const QByteArray risposta = MenuProtocollo::riga(
            QJsonObject{{QStringLiteral("type"), QStringLiteral("reply")},
                        {QStringLiteral("value"), MenuProtocollo::codifica(valore)},
                        {QStringLiteral("out"), MenuProtocollo::codificaLista(argomenti)}});
        fuzz::verifica(risposta.endsWith('\n') && risposta.count('\n') == 1,
                       "la risposta è una riga", operazione);
        return true;
    } catch (const VbError &e) {
        numero = e.number();
        return false;
    }
}

QStringList eventi(const MenuServer &server)
{
    QStringList testi;
    for (const MenuServer::Evento &e : server.eventi())
        testi << e.operazione + QLatin1Char('(') + e.argomenti.join(QLatin1Char(',')) + u')';
    return testi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t n)
{
    Ambiente &a = ambiente();
    const QByteArray riga = fuzz::byte(dati, n);
    if (riga.size() > MenuProtocollo::LunghezzaMassimaRiga)
        return 0;
    const QJsonDocument documento = QJsonDocument::fromJson(riga);
    if (!documento.isObject())
        return 0;
    const QJsonObject messaggio = documento.object();
    const QString operazione = messaggio.value(QStringLiteral("op")).toString();
    ListaValori argomenti;
    try {
        argomenti =
            MenuProtocollo::decodificaLista(messaggio.value(QStringLiteral("args")).toArray());
    } catch (const VbError &) {
        return 0;
    }
    const bool portaSegreto =
        operazione.contains(QString::fromLatin1(Segreto))
        || MenuProtocollo::riga(
               QJsonObject{{QStringLiteral("a"), MenuProtocollo::codificaLista(argomenti)}})
               .contains(Segreto);

    a.impostazioniNuove();
    MenuImpostazioni impostazioni;
    QString errore;
    fuzz::verifica(impostazioni.carica(a.cartella(), &errore), "impostazioni lette", errore);
    const QByteArray prima = a.contenuti();
    {
        MenuServer server(impostazioni);
        ListaValori copia = argomenti;
        long numero = 0;
        const bool risposta = servita(server, operazione, copia, false, numero);
        if (operazione != QLatin1String("Connetti")) {
            fuzz::verifica(!risposta && numero == vb::ErrChiamataNonValida,
                           "prima di registrarsi ogni chiamata è rifiutata con l'errore 5",
                           operazione);
            fuzz::verifica(server.eventi().isEmpty(),
                           "le chiamate di chi non è registrato non sono elencate", operazione);
        }
        fuzz::verifica(a.contenuti() == prima, "chi non è registrato non cambia le impostazioni",
                       operazione);
    }
    {
        MenuServer server(impostazioni);
        ListaValori copia = argomenti;
        long numero = 0;
        servita(server, operazione, copia, true, numero);
        if (!portaSegreto)
            fuzz::verifica(
                !eventi(server).join(QLatin1Char('\n')).contains(QString::fromLatin1(Segreto)),
                "nessun segreto nell'elenco delle chiamate", operazione);
    }

    // The menu-entry query of any two keys of the call.
    QStringList testi;
    for (const Variant &v : argomenti)
        if (v.tipo() == Variant::Tipo::String)
            testi << v.toText();
    if (testi.size() >= 2) {
        QString sql;
        try {
            sql = SqlVoceMenuDett(testi[0], testi[1]);
        } catch (const VbError &e) {
            // A text with a NUL cannot go into a statement: the program refuses to build it.
            fuzz::verifica(e.number() == vb::ErrChiamataNonValida
                               && (testi[0].contains(QChar()) || testi[1].contains(QChar())),
                           "la query della voce di menu si compone per ogni chiave senza NUL",
                           e.description());
            return 0;
        }
        QString chiave;
        QString chiaveSec;
        fuzz::verifica(ScomponiSqlVoceMenuDett(sql, chiave, chiaveSec) && chiave == testi[0]
                           && chiaveSec == testi[1],
                       "la richiesta della voce di menu si rilegge con le sue chiavi", sql);
        QString sqlLetto;
        QString campi;
        const bool scomposto =
            ScomponiGetParamDbMenu(NomeGetParamDbMenu(sql, testi[1]), sqlLetto, campi);
        if (!QString(sql + testi[1]).contains(QStringLiteral("§~")))
            fuzz::verifica(scomposto && sqlLetto == sql && campi == testi[1],
                           "il nome della richiesta si scompone nella query e nei campi", sql);
    }
    return 0;
}
