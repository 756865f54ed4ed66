#include "runtime/VbError.h"
#include "suite/util/MemoriaRisposte.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

TEST(MemoriaRisposte, EachKeyIsReadOnceWithItsAnswerOrItsAbsence)
{
    MemoriaRisposte<QString, std::optional<QString>> memoria;
    QStringList letture;
    const auto chiedi = [&](const QString &chiave) {
        return memoria.risposta(chiave, [&]() -> std::optional<QString> {
            letture.append(chiave);
            if (chiave.trimmed().compare(u"it"_s, Qt::CaseInsensitive) == 0)
                return u"IT"_s;
            return std::nullopt;
        });
    };
    // Keys the database may take as equal (case, trailing blanks) are read apart.
    const struct
    {
        QString chiave;
        std::optional<QString> attesa;
    } casi[] = {{u"IT"_s, u"IT"_s},      {u"XX"_s, std::nullopt},   {u"it"_s, u"IT"_s},
                {u"IT "_s, u"IT"_s},     {QString(), std::nullopt}, {u"IT"_s, u"IT"_s},
                {u"XX"_s, std::nullopt}, {QString(), std::nullopt}};
    for (const auto &c : casi)
        EXPECT_EQ(c.attesa, chiedi(c.chiave)) << c.chiave.toStdString();
    EXPECT_EQ((QStringList{u"IT"_s, u"XX"_s, u"it"_s, u"IT "_s, QString()}), letture);
}

TEST(MemoriaRisposte, AFailedReadingKeepsNothing)
{
    MemoriaRisposte<QString, int> memoria;
    int letture = 0;
    const auto leggi = [&] {
        if (++letture < 3)
            vb::raise(3021, u"Prova"_s, u"nessuna riga"_s);
        return 7;
    };
    for (int tentativo = 1; tentativo <= 2; ++tentativo) {
        try {
            memoria.risposta(u"k"_s, leggi);
            ADD_FAILURE() << "no error at attempt " << tentativo;
        } catch (const VbError &e) {
            EXPECT_EQ(3021, e.number());
        }
    }
    EXPECT_EQ(0, memoria.quante());
    EXPECT_EQ(7, memoria.risposta(u"k"_s, leggi));
    EXPECT_EQ(7, memoria.risposta(u"k"_s, leggi));
    EXPECT_EQ(3, letture);
}
