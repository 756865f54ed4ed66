#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/decode/FinestraRicerca.h"
#include "suite/decode/TabelleDecodifica.h"
#include "suite/decode/TeldoxAiutoDecod.h"
#include "suite/decode/TeldoxAiutoDecod_p.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace decodifica;

namespace {

constexpr qint16 TastoF2 = 113;
constexpr qint16 TastoF3 = 114;

/// A column of the look-up: the code, the description or a field of the table, with the name
/// the caller gave it.
struct ColonnaRicerca
{
    enum Tipo
    {
        Codice,
        Descrizione,
        Campo,
    };
    Tipo tipo;
    QString nome;
};

/// A row found: the values shown and every field of the row, for RetVal.
struct RigaRicerca
{
    QList<Variant> mostrati;
    QList<std::pair<QString, Variant>> campi;
    QString codice;
    QString descrizione;
};

bool vero(const Variant &v)
{
    if (v.isString()) {
        const QString t = v.toText().trimmed();
        return t.compare(u"S"_s, Qt::CaseInsensitive) == 0
               || t.compare(u"True"_s, Qt::CaseInsensitive) == 0 || t.toDouble() != 0;
    }
    return v.toDoubleOr0() != 0 || (v.tipo() == Variant::Tipo::Boolean && v.toBool());
}

/// The text typed by the user as a pattern of the legacy LIKE that matches it literally: the
/// wildcard characters stand for themselves.
QString modelloLetterale(const QString &testo)
{
    QString r;
    for (const QChar c : testo) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            r += u'[' + QString(c) + u']';
        else
            r += c;
    }
    return r;
}

QString espressioneCodice(const TabellaDecodifica &t)
{
    const QStringList colonne = t.colonneCodice();
    QStringList parti;
    for (const QString &c : colonne)
        parti << t.tabella + u'.' + c;
    return parti.size() == 1 ? parti.front() : u'(' + parti.join(u" & "_s) + u')';
}

/// The columns of the look-up from the caller's list ("§pri§" stands for the code and the
/// description, "§dop§" for the kind's other columns; names that are not fields of the table
/// are left out). An empty list gives the code, the description and the other columns; the code
/// is always shown.
QList<ColonnaRicerca> colonneRicerca(const TabellaDecodifica &t, const QString &elenco,
                                     GestDatabase &db, const QString &chiaveDb)
{
    QList<ColonnaRicerca> colonne;
    const auto presente = [&](ColonnaRicerca::Tipo tipo, const QString &nome) {
        for (const ColonnaRicerca &c : colonne) {
            if (c.tipo == tipo
                && (tipo != ColonnaRicerca::Campo
                    || c.nome.compare(nome, Qt::CaseInsensitive) == 0))
                return true;
        }
        return false;
    };
    const auto aggiungi = [&](ColonnaRicerca::Tipo tipo, const QString &nome) {
        if (!presente(tipo, nome))
            colonne << ColonnaRicerca{tipo, nome};
    };
    const auto altre = [&] {
        for (const QString &c : t.colonneAltre())
            aggiungi(ColonnaRicerca::Campo, c);
    };
    const QString codice = t.colonneCodice().join(u'-');
    QStringList nomi;
    for (const QString &n : elenco.split(u',', Qt::SkipEmptyParts))
        nomi << n.trimmed();
    nomi.removeAll(QString());
    if (nomi.isEmpty())
        nomi = QStringList{u"§pri§"_s, u"§dop§"_s};
    for (const QString &nome : nomi) {
        if (nome.compare(u"§pri§"_s, Qt::CaseInsensitive) == 0) {
            aggiungi(ColonnaRicerca::Codice, codice);
            aggiungi(ColonnaRicerca::Descrizione, t.descrizione.toString());
        } else if (nome.compare(u"§dop§"_s, Qt::CaseInsensitive) == 0) {
            altre();
        } else if (nome.compare(codice, Qt::CaseInsensitive) == 0
                   || t.colonneCodice().contains(nome, Qt::CaseInsensitive)) {
            aggiungi(ColonnaRicerca::Codice, nome);
        } else if (nome.compare(t.descrizione, Qt::CaseInsensitive) == 0) {
            aggiungi(ColonnaRicerca::Descrizione, nome);
        } else if (db.EsisteCampo(chiaveDb, t.tabella.toString(), nome)) {
            aggiungi(ColonnaRicerca::Campo, nome);
        }
    }
    if (!presente(ColonnaRicerca::Codice, QString()))
        colonne.prepend(ColonnaRicerca{ColonnaRicerca::Codice, codice});
    return colonne;
}

/// The longest text of a column the look-up searches (TEXT(255)): a longer typed text could
/// match nothing, and a pattern of tens of thousands of characters is refused by the database.
constexpr qsizetype LunghezzaMassimaCercata = 255;

/// The heading of a column: "Codice", "Descrizione" or the field's name, unless the caller
/// named the column ("NomeCol1".."NomeCol9") and gave it a heading ("DescCol1"..).
QString intestazioneColonna(const ColonnaRicerca &c, const FinestraLibreria &decodifica)
{
    QString intestazione = c.tipo == ColonnaRicerca::Codice ? u"Codice"_s
                           : c.tipo == ColonnaRicerca::Descrizione
                               ? u"Descrizione"_s
                               : IntestazioneColonnaDecodifica(c.nome);
    for (int n = 1; n <= 9; ++n) {
        const QString nomeCol =
            decodifica.ovLeggiPar(u"NomeCol"_s + QString::number(n)).toText().trimmed();
        if (!nomeCol.isEmpty() && nomeCol.compare(c.nome, Qt::CaseInsensitive) == 0) {
            const QString desc = decodifica.ovLeggiPar(u"DescCol"_s + QString::number(n)).toText();
            if (!desc.isEmpty())
                intestazione = desc;
        }
    }
    return intestazione;
}

/// The look-up statement: the kind's conditions (base) and the typed text in the window's mode,
/// ordered by code (by description first when the description is searched).
QString sqlRicerca(const TabellaDecodifica &t, const QString &base, ModoRicerca modo,
                   const QString &digitato)
{
    const UtilGenerali &ug = UtilGenerali::istanza();
    QStringList parti;
    if (!base.isEmpty())
        parti << base;
    QString cercato = digitato.trimmed().left(LunghezzaMassimaCercata);
    if (t.codiceConto() && modo == ModoRicerca::CodiceInizia)
        cercato.remove(u'-');
    if (!cercato.isEmpty()) {
        const QString codice = espressioneCodice(t);
        const QString descrizione = t.tabella + u'.' + t.descrizione;
        const QString inizia =
            ug.ValoreSql(QString(modelloLetterale(cercato) + u'*'), TipoValore::Testo);
        const QString contiene =
            ug.ValoreSql(QString(u'*' + modelloLetterale(cercato) + u'*'), TipoValore::Testo);
        if (modo == ModoRicerca::CodiceInizia)
            parti << codice + u" Like "_s + inizia;
        else if (modo == ModoRicerca::DescrizioneContiene)
            parti << descrizione + u" Like "_s + contiene;
        else
            parti << u'(' + codice + u" Like "_s + contiene + u" Or "_s + descrizione + u" Like "_s
                         + contiene + u')';
    }
    QString sql = u"Select * From "_s + t.tabella;
    if (!parti.isEmpty())
        sql += u" Where "_s + parti.join(u" And "_s);
    QStringList ordine;
    if (modo == ModoRicerca::DescrizioneContiene)
        ordine << t.tabella + u'.' + t.descrizione;
    for (const QString &c : t.colonneCodice())
        ordine << t.tabella + u'.' + c;
    return sql + u" Order By "_s + ordine.join(u", "_s);
}

/// Runs the statement: every row with its fields goes to righe, and the values shown in the
/// columns are returned.
QList<QList<Variant>> leggiRighe(const TabellaDecodifica &t, GestDatabase &db,
                                 const QString &chiaveDb, const QString &sql,
                                 const QList<ColonnaRicerca> &colonne,
                                 std::vector<RigaRicerca> &righe)
{
    righe.clear();
    QList<QList<Variant>> mostrate;
    GestRecordset rs;
    const QString k = rs.Apri(db, chiaveDb, QString(), sql, false, GestRecordset::TipoSnapshot);
    const QStringList campi = rs.Campi(k);
    for (; !rs.FineRecord(k); rs.Successivo(k)) {
        RigaRicerca riga;
        riga.codice = codiceRiga(t, rs, k);
        riga.descrizione = rs.Valore(k, t.descrizione.toString()).toText();
        for (const QString &campo : campi)
            riga.campi.emplace_back(campo, rs.Valore(k, campo));
        for (const ColonnaRicerca &c : colonne) {
            if (c.tipo == ColonnaRicerca::Codice)
                riga.mostrati << Variant(riga.codice);
            else if (c.tipo == ColonnaRicerca::Descrizione)
                riga.mostrati << Variant(riga.descrizione);
            else
                riga.mostrati << rs.Valore(k, c.nome);
        }
        mostrate << riga.mostrati;
        righe.push_back(std::move(riga));
    }
    rs.Chiudi(k);
    return mostrate;
}

/// The path of a row's image: the file named in the image column, in the images' folder
/// unless absolute; "" when the row has none.
QString percorsoImmagine(const RigaRicerca &riga, const QString &colonnaImmagine,
                         const QString &cartella)
{
    for (const auto &[campo, v] : riga.campi) {
        if (campo.compare(colonnaImmagine, Qt::CaseInsensitive) != 0)
            continue;
        const QString file = v.toText().trimmed();
        if (file.isEmpty() || QFileInfo(file).isAbsolute() || cartella.isEmpty())
            return file;
        return QDir(cartella).filePath(file);
    }
    return QString();
}

} // namespace

/// The rows of the last search, shared by the search and the image paths of the window.
struct TeldoxAiutoDecod::Ricerca
{
    std::vector<RigaRicerca> righe;
};

void TeldoxAiutoDecod::impostaImmagini(ImmaginiRicerca &im,
                                       const std::shared_ptr<const Ricerca> &ricerca,
                                       const QString &colonnaImmagine) const
{
    im.mostra = true;
    im.dove = valore(u"DoveMostraImg"_s).toText().trimmed().toUpper();
    im.rapportoVertOriz = valore(u"ImgRapVertOriz"_s).toDoubleOr0();
    im.dimensioniReali = valore(u"ImgDimReali"_s).isEmpty() || vero(valore(u"ImgDimReali"_s));
    const QString margine = im.dove == u"A"   ? u"MargSopra"_s
                            : im.dove == u"B" ? u"MargSotto"_s
                            : im.dove == u"S" ? u"MargSin"_s
                                              : u"MargDestra"_s;
    im.spazio = qint32(m_frmRicerca.ogComlin.ovLeggiPar(margine).toDoubleOr0());
    const QString cartella = valore(u"DirImgArt"_s).toText().trimmed();
    im.percorso = [ricerca, colonnaImmagine, cartella](int indice) {
        if (indice < 0 || size_t(indice) >= ricerca->righe.size())
            return QString();
        return percorsoImmagine(ricerca->righe[size_t(indice)], colonnaImmagine, cartella);
    };
}

Variant TeldoxAiutoDecod::ApriRicerca(const QString &tipo, QObject *casella, QObject *etichetta,
                                      qint16 &codiceTasto, QObject *formAttiva,
                                      const std::optional<Variant> &tipoConto, bool &scelto,
                                      const Variant &, const QString &elencoColonne,
                                      const QString &filtro)
{
    const TabellaDecodifica &t = decodifica::tabella(tipo, "ApriRicerca");
    scelto = false;
    QString testo = testoControllo(casella).trimmed();
    if (t.codiceConto())
        testo.remove(u'-');
    QString chiaveDb;
    GestDatabase &db = database(t, chiaveDb);
    const QList<ColonnaRicerca> colonne = colonneRicerca(t, elencoColonne, db, chiaveDb);
    const QString base = condizioni(t, tipoConto, filtro);
    const QString colonnaImmagine = valore(u"NomeColImg"_s).toText().trimmed();
    auto ricerca = std::make_shared<Ricerca>();

    RichiestaRicerca richiesta;
    richiesta.titolo = u"Ricerca "_s + t.titolo.toString();
    richiesta.modo = codiceTasto == TastoF2   ? ModoRicerca::CodiceInizia
                     : codiceTasto == TastoF3 ? ModoRicerca::DescrizioneContiene
                                              : ModoRicerca::CodiceODescrizione;
    richiesta.filtro = testo;
    for (const ColonnaRicerca &c : colonne) {
        richiesta.colonne << c.nome;
        richiesta.intestazioni << intestazioneColonna(c, m_frmDecodifica);
    }
    richiesta.cerca = [&t, &db, chiaveDb, base, colonne, ricerca](ModoRicerca modo,
                                                                  const QString &digitato) {
        return leggiRighe(t, db, chiaveDb, sqlRicerca(t, base, modo, digitato), colonne,
                          ricerca->righe);
    };
    if (vero(valore(u"MostraImg"_s)) && !colonnaImmagine.isEmpty())
        impostaImmagini(richiesta.immagini, ricerca, colonnaImmagine);

    // With "RetZeroRec" set, a text that matches nothing gives 1 at once: the caller may try
    // another way of looking up.
    if (vero(m_frmRicerca.ovLeggiPar(u"RetZeroRec"_s))
        && richiesta.cerca(richiesta.modo, richiesta.filtro).isEmpty()) {
        return Variant(qint16(1));
    }
    FinestraRicerca *finestra = FinestraRicerca::installato();
    if (finestra == nullptr) {
        vb::raise(vb::ErrChiamataNonValida, u"TeldoxAiuto.ApriRicerca"_s,
                  u"Finestra di ricerca non disponibile"_s);
    }
    const RispostaRicerca risposta = finestra->mostra(richiesta, formAttiva);
    if (!risposta.scelta || risposta.riga < 0 || size_t(risposta.riga) >= ricerca->righe.size())
        return Variant(qint16(0));

    const RigaRicerca &riga = ricerca->righe[size_t(risposta.riga)];
    impostaTesto(casella, riga.codice);
    impostaTesto(etichetta, riga.descrizione);
    for (const auto &[campo, v] : riga.campi)
        m_frmRicerca.impostaRetVal(campo, v);
    if (risposta.colonna >= 0 && risposta.colonna < colonne.size()) {
        const ColonnaRicerca &c = colonne[risposta.colonna];
        m_frmRicerca.impostaOvLeggiPar(u"RetField"_s, c.nome);
        m_frmRicerca.impostaOvLeggiPar(u"Text"_s, riga.mostrati.value(risposta.colonna).toText());
    }
    scelto = true;
    return Variant(qint16(0));
}
