#include "invoice_print/Zorna.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

void Zorna::ElabTestaVettore()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    struct Vettore
    {
        const char16_t *nome, *digitato, *anagrafica;
    };
    static constexpr std::array<Vettore, 6> vettore = {{
        {u"T_RagSocVett", u"RagSocVett", u"Vettori.RagSoc"},
        {u"T_IndirizzoVett", u"IndirizzoVett", u"Vettori.Indirizzo"},
        {u"T_CAPVett", u"CAPVett", u"Vettori.CAP"},
        {u"T_LocalitaVett", u"LocalitaVett", u"Vettori.Localita"},
        {u"T_PrVett", u"PrVett", u"Vettori.Pr"},
        {u"T_TargaVett", u"TargaVett", u"Vettori.Targa"},
    }};

    // The carrier is left off when a list of transport codes is set and the invoice's code is
    // not in it. The code is searched as a piece of the list, so 1 is found in "10,".
    const Variant trasporto = valoreSelezione(u"Trasporto"_s);
    const bool senzaVettore = !u.Vuoto(msTraspVetSta, TipoValore::Testo)
                              && !u.Vuoto(trasporto, TipoValore::Testo)
                              && !msTraspVetSta.contains(trasporto.toText(), Qt::CaseInsensitive);
    const bool digitato = valoreSelezione(u"Vettore"_s).toText().isEmpty();
    for (const Vettore &v : vettore) {
        const QString nome = QString::fromUtf16(v.nome);
        Variant valore = QString();
        if (!senzaVettore) {
            const bool targaDigitata = mbMemTargaVet && nome == u"T_TargaVett"_s;
            valore = digitato || targaDigitata ? valoreSelezione(QString::fromUtf16(v.digitato))
                                               : valoreTestata(QString::fromUtf16(v.anagrafica));
        }
        ScriviTesta(nome, 8, valore);
    }

    // The descriptions: the code's row when the invoice has a code, else the typed text.
    struct Descrizione
    {
        const char16_t *nome, *codice, *digitata, *anagrafica;
    };
    static constexpr std::array<Descrizione, 4> descrizioni = {{
        {u"T_DescResa", u"Resa", u"DescResa", u"Rese.Descrizione"},
        {u"T_DescAspetto", u"AspettoBene", u"DescAspetto", u"AspettoBeni.Descrizione"},
        {u"T_DescTrasporto", u"Trasporto", u"DescTrasporto", u"Trasporti.Descrizione"},
        {u"T_DescCauTrasporto", u"CauTrasporto", u"DescCauTrasporto", u"CauTrasporti.Descrizione"},
    }};
    for (const Descrizione &d : descrizioni) {
        const bool senzaCodice = valoreSelezione(QString::fromUtf16(d.codice)).toText().isEmpty();
        ScriviTesta(QString::fromUtf16(d.nome), 8,
                    senzaCodice ? valoreSelezione(QString::fromUtf16(d.digitata))
                                : valoreTestata(QString::fromUtf16(d.anagrafica)));
    }
}
