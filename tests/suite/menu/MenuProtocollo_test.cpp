#include "runtime/VbError.h"
#include "suite/menu/MenuProtocollo.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(MenuProtocollo, EveryKindOfValueTravelsUnchanged)
{
    const Variant valori[] = {
        Variant(),
        Variant::null(),
        Variant(true),
        Variant(quint8(200)),
        Variant(qint16(-38)),
        Variant(2147483647),
        Variant(1.5f),
        Variant(1936.27),
        Variant(Currency::fromRaw(-123456789)),
        Variant(vb::Date::fromQDate(QDate(2024, 2, 29), QTime(13, 30))),
        Variant(QStringLiteral("Perché §ç~$!^ \"virgolette\"\r\nriga")),
        creaLista({38, QStringLiteral("Menu"), creaLista({Variant(), 0})}),
    };
    for (const Variant &valore : valori) {
        // Through the text of a line, as on the socket.
        const QByteArray riga = MenuProtocollo::riga(
            QJsonObject{{QStringLiteral("value"), MenuProtocollo::codifica(valore)}});
        ASSERT_EQ(1, riga.count('\n'));
        const QJsonValue letto =
            QJsonDocument::fromJson(riga).object().value(QStringLiteral("value"));

        const Variant risultato = MenuProtocollo::decodifica(letto);

        EXPECT_EQ(valore.tipo(), risultato.tipo()) << riga.constData();
        if (eLista(valore)) {
            const ListaValori lista = comeLista(risultato);
            ASSERT_EQ(3, lista.size());
            EXPECT_EQ(Variant(38), lista.at(0));
            EXPECT_EQ(Variant(0), elementoLista(lista.at(2), 1));
        } else {
            EXPECT_EQ(valore, risultato) << riga.constData();
        }
    }
}

TEST(MenuProtocollo, MalformedValuesAreRefused)
{
    const char *malformati[] = {
        R"("testo")",
        R"({"k":"boh","v":1})",
        R"({"k":"int","v":40000})",
        R"({"k":"int","v":1.5})",
        R"({"k":"str","v":5})",
        R"({"k":"cur","v":"12a"})",
        R"({"k":"date","v":9999999})",
        R"({"k":"list","v":[{"k":"str"}]})",
    };
    for (const char *json : malformati) {
        const QJsonValue valore =
            QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
        try {
            MenuProtocollo::decodifica(valore);
            ADD_FAILURE() << json;
        } catch (const VbError &e) {
            EXPECT_EQ(13, e.number()) << json;
        }
    }
}

TEST(MenuProtocollo, ObjectsOtherThanListsCannotTravel)
{
    EXPECT_THROW(MenuProtocollo::codifica(Variant::object(std::any(42))), VbError);
}

} // namespace
