// The resource folder as a whole, and that the build makes its pictures the same
// way every time.
#include "demo_paths.h"

#include "platform/file_lookup.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quiltmark;

// Names are looked up without regard to case, as the disk's files may be spelled differently.
TEST(DemoResources, HoldsTheFontTheSettingsAndTheLibrary)
{
    for (const char* name : {"dos_font.fon", "generell.ini", "mainskin.ini", "nfoskin.ini", "exitskin.ini"})
        EXPECT_TRUE(file_exists_nocase(resource_folder(), QLatin1String(name))) << name;
    if (QUILTMARK_HAVE_BASSMOD) {
        QFile library(resolve_nocase(resource_folder(), QStringLiteral("bassmod.dll")));
        ASSERT_TRUE(library.open(QIODevice::ReadOnly));
        EXPECT_EQ(library.read(4),
            QByteArray("\x7F"
                       "ELF")); // the shared library, under the disk's name
    }
}

namespace {

// Maps each file's path relative to the folder to its SHA-256, so that trees in different places
// can be compared. A file that cannot be opened is left out and shows up as a wrong count.
QMap<QString, QByteArray> digests(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        out.insert(
            QDir(folder).relativeFilePath(path), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

} // namespace

// Runs the skin tool again into an empty folder and compares the result with what the build left
// in the resource folder.
TEST(DemoResources, SkinPicturesAreTheSameOnEveryRun)
{
    struct Skin {
        const char* recipe;
        const char* folder;
    };
    // The default skin has no subfolder; its pictures lie in the resource folder itself.
    for (const Skin& skin : {Skin{"patchwork.ini", ""}, Skin{"amber.ini", "Amber"}}) {
        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        const QString source = QStringLiteral(QUILTMARK_DEMO_SOURCE "/resources/") + QLatin1String(skin.folder);
        QProcess tool;
        tool.start(QStringLiteral(QUILTMARK_MAKE_SKINS),
            {QStringLiteral(QUILTMARK_DEMO_SOURCE "/skins/") + QLatin1String(skin.recipe), source, out.path()});
        // This is also false when the tool cannot be started or takes longer than two minutes.
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
        const QMap<QString, QByteArray> made = digests(out.path());
        ASSERT_EQ(made.size(), 12) << skin.recipe; // three windows, four pictures each
        const QString built = resource_folder() + QLatin1Char('/') + QLatin1String(skin.folder);
        // The loop goes over the new pictures only, because the built folder also holds settings,
        // the font and other skins.
        for (auto it = made.begin(); it != made.end(); ++it) {
            QFile f(built + QLatin1Char('/') + it.key());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(it.key());
            EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), it.value())
                << qPrintable(it.key());
        }
    }
}
