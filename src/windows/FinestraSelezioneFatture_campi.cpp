// The selection windows' shared handling of the range fields: look-ups, decoding of the
// document types and accounts, and the work list they leave behind.
#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "suite/menu/ListaValori.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/casellaConto.h"
#include "ui_common/coloriVb.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/decodifica.h"
#include "ui_common/impostaForm.h"
#include "windows/FinestraSelezioneFatture.h"

using namespace Qt::StringLiterals;

// The default offers only invoice document types; the value goes through ValoreSql as text, and a
// window that overrides this changes the types that both the look-up and the decoding accept.
QString FinestraSelezioneFatture::filtroTipoDoc() const
{
    return u"tipo="_s + UtilGenerali::istanza().ValoreSql(Variant(u"F"_s), TipoValore::Testo);
}

QString FinestraSelezioneFatture::tipoConto() const
{
    // An empty answer means no party kind, so ricercaIntervallo opens no account look-up and
    // esceConto skips the account check.
    const QString tipo = testo(130);
    if (uguale(tipo, u"C"_s))
        return u"3"_s;
    if (uguale(tipo, u"F"_s))
        return u"2"_s;
    return QString();
}

bool FinestraSelezioneFatture::tastoRicerca(qint16 KeyCode, qint16 Shift)
{
    // For example, F3 alone (114, Shift 0) opens a look-up, while Shift+F3 (114, Shift 1) or F6
    // (117) does not.
    return KeyCode >= 113 && KeyCode <= 116 && Shift == 0;
}

void FinestraSelezioneFatture::ricercaIntervallo(int Index, qint16 KeyCode)
{
    // The look-up reports through scelto whether a code was chosen; nothing here reads it.
    bool scelto = false;
    if (Index == 10 || Index == 20) {
        // This is set before the look-up opens so that entraCampo, run when the focus comes back
        // to txt(10), keeps the text saved here instead of taking the code just picked.
        mbRicercaAperta = true;
        msTxtEntrata = testo(Index).trimmed();
        ApriHelpRicerca(u"FattDocumento"_s, txtCampo(Index), controllo(u"lab"_s, Index), KeyCode,
                        std::nullopt, scelto, QString(), 0, filtroTipoDoc());
    } else if (Index == 140 || Index == 150) {
        const QString tipo = tipoConto();
        if (tipo.isEmpty())
            return;
        ApriHelpRicerca(u"Conto"_s, txtCampo(Index), controllo(u"lab"_s, Index), KeyCode,
                        Variant(tipo), scelto);
    }
}

void FinestraSelezioneFatture::entraCampo(int Index)
{
    SelezionaTestoAttivo();
    if (Index == 10) {
        // While a look-up is pending, the text from before it stays in msTxtEntrata, so a code
        // chosen in the look-up still counts as a change when txt(10) is left.
        if (!mbRicercaAperta)
            msTxtEntrata = testo(10).trimmed();
    } else if (Index == 140 || Index == 150) {
        FormattaContoInEntrata(txtCampo(Index));
    }
    ColoreInEntrata(txtCampo(Index), false);
}

FinestraSelezioneFatture::UscitaTipoDoc FinestraSelezioneFatture::esceTipoDoc(int Index)
{
    // Each decoding hands back the type's Dovestampo and Modello through campi and refreshes the
    // field's lab description.
    const auto decodifica = [this](int i) {
        Variant campi = creaLista({Variant(u"Dovestampo"_s), Variant(u"Modello"_s)});
        DecodificaCodice(u"FattDocumento"_s, txtCampo(i), controllo(u"lab"_s, i), std::nullopt,
                         true, 0, u""_s, &campi, filtroTipoDoc());
        return campi;
    };
    UscitaTipoDoc esito;
    esito.campi = decodifica(Index);
    // Only txt(10) sets svuotato and cambiato; other fields return just their decoded fields.
    if (Index != 10)
        return esito;
    const QString da = testo(10).trimmed();
    // For example, if "FT" was entered and the field was left blank, svuotato is set; if the field
    // was entered blank and "FT" was typed, cambiato is set.
    esito.svuotato = da.isEmpty() && !msTxtEntrata.isEmpty();
    esito.cambiato = !da.isEmpty() && !uguale(da, msTxtEntrata);
    // Only an empty "to" is filled, so with txt(20) already "FZ" a change of txt(10) leaves it as
    // it is; the copy is decoded for its label, and its fields are dropped.
    if (esito.cambiato && testo(20).trimmed().isEmpty()) {
        impostaTesto(20, testo(10));
        decodifica(20);
    }
    // This ends any pending look-up, so the next entry into txt(10) saves its text again.
    mbRicercaAperta = false;
    return esito;
}

void FinestraSelezioneFatture::esceConto(int Index)
{
    const QString tipo = tipoConto();
    if (!tipo.isEmpty()) {
        QWidget *casella = txtCampo(Index);
        QWidget *descrizione = controllo(u"lab"_s, Index);
        // The party kind goes in as the number 3 or 2.
        ControllaContoInUscita(casella, descrizione, Variant(), qint16(tipo.toInt()));
    }
    // "Cliente da:" always sets "a:", whatever the party kind; its label stays.
    if (Index == 140)
        impostaTesto(150, testo(140));
}

bool FinestraSelezioneFatture::numeroValido(int Index) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    bool valido = true;
    // Copies and the invoices to print are Integer; the reference and document numbers Long.
    if (Index == 160 || Index == 230)
        u.TestoInIntero(Variant(testo(Index)), true, true, &valido);
    else
        u.TestoInLong(Variant(testo(Index)), true, &valido);
    // The conversions only report through valido; their converted values are dropped.
    return valido;
}

void FinestraSelezioneFatture::esceNumero(int Index)
{
    // No message is shown here; numeriValidi reports the same check when a run starts.
    coloriVb::impostaSfondo(txtCampo(Index), numeroValido(Index) ? coloriVb::SfondoFinestra
                                                                 : Finestre().glColoreErrore);
}

void FinestraSelezioneFatture::cancellaElencoLavoro(const QString &psProgramma)
{
    UtilGenerali &u = UtilGenerali::istanza();
    const QString utente =
        Programma().ogMenuClient ? Programma().ogMenuClient->Utente() : QString();
    // Both values go through ValoreSql as text, so only the rows matching both this user and this
    // program are deleted.
    GestDatabase::globale().Esegui(
        Programma().sIdDbAzienda,
        u"DELETE DocDaElab.*"_s + u" FROM DocDaElab"_s + u" Where Utente = "_s
            + u.ValoreSql(Variant(utente), TipoValore::Testo) + u" AND Programma = "_s
            + u.ValoreSql(Variant(psProgramma), TipoValore::Testo));
}
