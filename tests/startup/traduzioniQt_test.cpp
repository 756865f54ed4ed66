#include "startup/traduzioniQt.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// Takes a translator installed by a test off the application again.
struct TraduttoreDiProva
{
    QTranslator *traduttore = nullptr;
    ~TraduttoreDiProva()
    {
        if (traduttore) {
            QCoreApplication::removeTranslator(traduttore);
            delete traduttore;
        }
    }
};

QString testoDialogo(const char *contesto, const char *testo)
{
    return QCoreApplication::translate(contesto, testo);
}

TEST(InstallaTraduzioniQt, QtsDialogsSpeakItalianWhenTheTranslationsAreInstalled)
{
    const QString cartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(cartella + u"/qtbase_it.qm"_s))
        GTEST_SKIP() << "qtbase_it.qm not in " << cartella.toStdString()
                     << " (Debian package qt6-translations-l10n not installed)";
    ASSERT_EQ(u"Cancel"_s, testoDialogo("QPlatformTheme", "Cancel"));

    TraduttoreDiProva installato{InstallaTraduzioniQt()};

    ASSERT_NE(nullptr, installato.traduttore);
    EXPECT_EQ(QCoreApplication::instance(), installato.traduttore->parent());
    EXPECT_EQ(u"Annulla"_s, testoDialogo("QPlatformTheme", "Cancel"));
    EXPECT_EQ(u"Salva"_s, testoDialogo("QPlatformTheme", "Save"));
    EXPECT_NE(u"Look in:"_s, testoDialogo("QFileDialog", "Look in:"));
}

TEST(InstallaTraduzioniQt, AMissingFileLeavesQtsEnglishWithoutFailing)
{
    QTemporaryDir vuota;
    ASSERT_TRUE(vuota.isValid());

    TraduttoreDiProva installato{InstallaTraduzioniQt(vuota.path())};

    EXPECT_EQ(nullptr, installato.traduttore);
    EXPECT_EQ(u"Cancel"_s, testoDialogo("QPlatformTheme", "Cancel"));
    EXPECT_EQ(u"Look in:"_s, testoDialogo("QFileDialog", "Look in:"));
}

} // namespace
