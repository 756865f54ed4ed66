/*
 * Lets body-line tests feed the engine's recordset reads from rows they write themselves.
 * valoreCorpo looks a field up in the rows that riga() stored under each recordset key, and leaves
 * reads to the engine's own recordsets only while no row is stored at all. The CorpoTest
 * constructor gives the engine short recordset keys and fills the header and selection rows, so a
 * test adds a detail row, for instance through rigaArticolo, before composing a line.
 */
#include "ZornaCorpoFixture.h"

#include "runtime/VbError.h"

using namespace Qt::Literals::StringLiterals;

Variant ZornaCorpo::valoreCorpo(const QString &chiave, const QString &campo) const
{
    // A single stored row, under any key, turns off the engine's recordsets for every key.
    if (righe.isEmpty())
        return Zorna::valoreCorpo(chiave, campo);
    const auto riga = righe.constFind(chiave);
    // A key with no row, or an empty one, reads as Empty instead of failing, in step with
    // vuotoCorpo.
    if (riga == righe.constEnd() || riga->isEmpty())
        return Variant();
    // riga() stores names lower-cased, so "FatDett.Qta" and "fatdett.qta" find the same value.
    const auto it = riga->constFind(campo.toLower());
    // A field missing from an existing row raises 3265 naming the field, so a composer reading a
    // field the test left out stops there.
    if (it == riga->constEnd())
        vb::raise(3265, u"GestRecordset.Valore"_s, u"Elemento non trovato: "_s + campo);
    return *it;
}

CorpoTest::CorpoTest()
{
    m.ogOpzSta = &opzioni;
    m.msRsDettaglio = u"D"_s;
    m.msRsTestata = u"T"_s;
    m.msRsSelezione = u"S"_s;
    m.msRsSpese = u"SP"_s;
    m.ChiaveLotti = u"L"_s;
    m.msNoStampaLivelli = u"N"_s;
    m.msStampaLotti = u"S"_s;
    m.msStDescLotto = u"Lotto: §lt§ quantità: §qta§"_s;
    m.msStLottoSepar = u"\r\n"_s;
    m.msStLottoDet = u"M"_s;
    m.FormatoMoneta = u"#,##0.00"_s;
    m.NumDecMoneta = 2;
    m.riga(u"T"_s, {{u"Monete.Simbolo"_s, Variant(u"€"_s)},
                    {u"Monete.NumDecGest"_s, Variant(qint16(2))},
                    {u"NoteF1.TestoNota"_s, Variant(u"Nota uno"_s)},
                    {u"NoteF2.TestoNota"_s, Variant(u"Nota due"_s)},
                    {u"NoteF3.TestoNota"_s, Variant(u"Nota tre"_s)}});
    m.riga(u"S"_s, {{u"FatTest.PrezziIvati"_s, Variant(u"N"_s)},
                    {u"NumRif"_s, Variant(qint32(1234))},
                    {u"DataRif"_s, Variant(vb::DateSerial(2019, 3, 5))}});
}

void CorpoTest::rigaArticolo(const QList<std::pair<QString, Variant>> &altri)
{
    m.riga(u"D"_s, {{u"FatDett.Anno"_s, Variant(qint16(2024))},
                    {u"FatDett.NumRif"_s, Variant(qint32(57))},
                    {u"FatDett.RigLiv"_s, Variant(qint32(1))},
                    {u"FatDett.TipoRiga"_s, Variant(u"A"_s)},
                    {u"FatDett.Articolo"_s, Variant(u"ART01"_s)},
                    {u"FatDett.Descrizione"_s, Variant(QString())},
                    {u"FatDett.NotaSopra"_s, Variant(u"sopra"_s)},
                    {u"FatDett.NotaSotto"_s, Variant(u"sotto"_s)},
                    {u"FatDett.UM"_s, Variant(u"PZ"_s)},
                    {u"FatDett.FatCon"_s, Variant(1.0)},
                    {u"FatDett.Qta"_s, Variant(2.0)},
                    {u"FatDett.ValUnitario"_s, Variant(12.2)},
                    {u"FatDett.ValTotale"_s, Variant(Currency::fromDouble(24.4))},
                    {u"FatDett.ValLire"_s, Variant(Currency::fromDouble(0))},
                    {u"FatDett.ValEuro"_s, Variant(Currency::fromDouble(24.4))},
                    {u"FatDett.ScontoTot"_s, Variant(u"10"_s)},
                    {u"FatDett.Iva"_s, Variant(u"22"_s)},
                    {u"FatDett.Omaggio"_s, Variant(u"N"_s)},
                    {u"FatDett.Comando"_s, Variant(QString())},
                    {u"FatLiv.Livello1"_s, Variant(QString())},
                    {u"FatLiv.Livello2"_s, Variant(QString())},
                    {u"Articoli.Descrizione"_s, Variant(u"Articolo uno"_s)},
                    {u"Articoli.DesLunga"_s, Variant(u"Descrizione lunga"_s)},
                    {u"TabIva.TipoIva"_s, Variant(u"0"_s)},
                    {u"TabIva.Aliquota"_s, Variant(22.0)},
                    {u"TotLotti"_s, Variant(0)},
                    {u"TotMatricole"_s, Variant(0)}});
    // The extra fields go in last, so one named above replaces its default; the defaults keep
    // ValTotale at 24.4, Qta 2 times ValUnitario 12.2.
    m.riga(u"D"_s, altri);
}
