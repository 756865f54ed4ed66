#include "suite/decode/TabelleDecodifica.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

using A = ArgomentoDecodifica;

// The kinds of code the program decodes, and the table each one reads. The tables are those
// whose columns the callers read back (the eight flags of a causal, "Cee" of a currency,
// "Dovestampo" and "Modello" of a document type); "ArticoloCod" is the article looked up by
// its code and reads the same table as "Articolo".
const TabellaDecodifica Tabelle[] = {
    // clang-format off
    // tipo              menu   tabella            codice                  descrizione     altre look-up columns                    filtro  argomento     colonna       titolo
    {u"Conto",          false, u"PianoConti",     u"Gruppo,Mastro,Conto", u"Descrizione", u"RagSoc,Localita,Pr,PartIva,CodFisc",  u"",    A::TipoConto, u"Tipo",      u"Conto"},
    {u"Articolo",       false, u"Articoli",       u"Articolo",            u"Descrizione", u"ArtUM,Inattivo",                       u"",    A::Nessuno,   u"",          u"Articolo"},
    {u"ArticoloCod",    false, u"Articoli",       u"Articolo",            u"Descrizione", u"ArtUM,Inattivo",                       u"",    A::Nessuno,   u"",          u"Articolo"},
    {u"Causale",        false, u"Causali",        u"Causale",             u"Descrizione", u"",                                     u"",    A::Nessuno,   u"",          u"Causale"},
    {u"Moneta",         false, u"Monete",         u"Moneta",              u"Descrizione", u"Iso,Cee",                              u"",    A::Nessuno,   u"",          u"Moneta"},
    {u"FattDocumento",  false, u"FattDocumenti",  u"FattDocumento",       u"Descrizione", u"Tipo,FattAccomp,Modello",              u"",    A::Nessuno,   u"",          u"Tipo Documento"},
    {u"Categoria",      false, u"Categorie",      u"Categoria",           u"Descrizione", u"",                                     u"",    A::Nessuno,   u"",          u"Categoria"},
    {u"Zona",           false, u"Zone",           u"Zona",                u"Descrizione", u"",                                     u"",    A::Nessuno,   u"",          u"Zona"},
    {u"PdcClasseAttr",  false, u"PdcClasseAttr",  u"PdcClasseAttr",       u"Descrizione", u"PdcClasse",                            u"",    A::Classe,    u"PdcClasse", u"Classe / Attributo"},
    {u"Agente",         false, u"Agenti",         u"Agente",              u"RagSoc",      u"",                                     u"",    A::Nessuno,   u"",          u"Agente"},
    {u"Decodifiche",    true,  u"Decodifiche",    u"Codice",              u"Descrizione", u"TipoTab",                              u"",    A::Nessuno,   u"",          u"Decodifica"},
    // clang-format on
};

// The captions of the further look-up columns; a column not listed shows its name.
const std::pair<QStringView, QStringView> Intestazioni[] = {
    {u"RagSoc", u"Ragione Sociale"},
    {u"Localita", u"Località"},
    {u"Pr", u"Prov."},
    {u"PartIva", u"Partita IVA"},
    {u"CodFisc", u"Codice Fiscale"},
    {u"ArtUM", u"U.M."},
    {u"Inattivo", u"Inattivo"},
    {u"Iso", u"Codice ISO"},
    {u"Cee", u"CEE"},
    {u"Tipo", u"Tipo"},
    {u"FattAccomp", u"Accompagnatoria"},
    {u"Modello", u"Modello"},
    {u"PdcClasse", u"Classe"},
    {u"TipoTab", u"Tabella"},
    {u"Email", u"Email"},
    {u"Email2", u"Email 2"},
    {u"Email3", u"Email 3"},
    {u"Email4", u"Email 4"},
};

QStringList dividi(QStringView elenco)
{
    QStringList parti;
    for (QStringView parte : elenco.split(u',', Qt::SkipEmptyParts))
        parti << parte.trimmed().toString();
    return parti;
}

} // namespace

QStringList TabellaDecodifica::colonneCodice() const
{
    return dividi(codice);
}

QStringList TabellaDecodifica::colonneAltre() const
{
    return dividi(altre);
}

bool TabellaDecodifica::codiceConto() const
{
    return colonneCodice().size() == 3;
}

QString IntestazioneColonnaDecodifica(const QString &colonna)
{
    for (const auto &[nome, intestazione] : Intestazioni) {
        if (nome.compare(colonna.trimmed(), Qt::CaseInsensitive) == 0)
            return intestazione.toString();
    }
    return colonna;
}

const TabellaDecodifica *CercaTabellaDecodifica(const QString &tipo)
{
    const QString nome = tipo.trimmed();
    for (const TabellaDecodifica &t : Tabelle) {
        if (t.tipo.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QList<const TabellaDecodifica *> TabelleDecodifica()
{
    QList<const TabellaDecodifica *> elenco;
    for (const TabellaDecodifica &t : Tabelle)
        elenco << &t;
    return elenco;
}

PartiConto SpezzaConto(const QString &codice)
{
    const QString t = codice.trimmed();
    if (t.contains(u'-'))
        return {t.left(2), t.mid(3, 2), t.mid(6)};
    return {t.left(2), t.mid(2, 2), t.mid(4)};
}
