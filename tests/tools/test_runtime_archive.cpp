// A portable disk's runtime archive as the packer writes it, compressed in blocks
// on several threads, unpacked by the starter's own reader.
#include "tools/pack/runtime_archive.h"
extern "C" {
#include "tools/starter/runtime_unpack.h"
}

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quiltmark;

namespace {

// Several MiB, part incompressible, part text: several blocks on two threads.
QList<RuntimeFile> runtime_files(const QString& folder)
{
    // 3 MiB of noise. fillRange counts 32-bit words, hence the division: 3,145,728 bytes are
    // 786,432 words. The fixed seed gives the same content on every run.
    QByteArray noise(3 << 20, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QByteArray text;
    for (int i = 0; text.size() < (4 << 20); ++i)
        text += "line " + QByteArray::number(i) + " of a library that compresses well\n";
    // Closed when it leaves scope on return, which flushes the text before the caller stages the
    // files.
    QFile on_disk(folder + "/libsource.so");
    EXPECT_TRUE(on_disk.open(QIODevice::WriteOnly) && on_disk.write(text) == text.size());
    // The player and the settings bring their bytes along, while the library names a file on disk,
    // so both sources of content are covered.
    RuntimeFile player{"quiltmark", QString(), noise, true, false};
    RuntimeFile library{"lib/libsource.so", on_disk.fileName(), {}, false, false};
    RuntimeFile settings{"qt.conf", QString(), "[Paths]\n", false, false};
    return {player, library, settings};
}

// A file that cannot be opened gives empty bytes, which differ from each content expected below,
// so a missing file fails the comparison.
QByteArray file_content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(RuntimeArchive, EveryEncodingUnpacksWithTheStartersReader)
{
    QTemporaryDir temp;
    const QList<RuntimeFile> files = runtime_files(temp.path());
    RuntimeStage stage;
    // An empty string means no error, here and from write().
    ASSERT_EQ(stage.stage(files), QString());
    QByteArray single;
    // 1 has to come before 2, whose archive is compared with the single-threaded one; 0 is checked
    // only by unpacking.
    for (const std::uint32_t threads : {1u, 2u, 0u}) {
        SCOPED_TRACE(threads);
        const QString archive = temp.filePath(QStringLiteral("archive%1").arg(threads));
        {
            // The inner scope closes the archive, so that all its bytes are written before it is
            // read back.
            QFile out(archive);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(stage.write(out, threads), QString());
        }
        const QByteArray written = file_content(archive);
        if (threads == 1) {
            single = written;
        } else if (threads == 2) {
            EXPECT_NE(written, single); // blocks, not the single-threaded stream
        }

        const QString unpacked = temp.filePath(QStringLiteral("unpacked%1").arg(threads));
        ASSERT_TRUE(QDir().mkpath(unpacked));
        const int disk = open(QFile::encodeName(archive).constData(), O_RDONLY);
        const int folder = open(QFile::encodeName(unpacked).constData(), O_RDONLY | O_DIRECTORY);
        // The archive is the whole file here, so it starts at 0 and its length is the file's size.
        const runtime_location where{0, static_cast<uint64_t>(written.size())};
        // Stays 0, so nothing asks the reader to stop early.
        volatile sig_atomic_t stop = 0;
        char error[256] = "";
        EXPECT_EQ(unpack_runtime(disk, &where, folder, &stop, error, sizeof error), 0) << error;
        close(disk);
        close(folder);
        EXPECT_EQ(file_content(unpacked + "/quiltmark"), files.at(0).content);
        // Only the top folder was made above, so the reader has to create lib itself.
        EXPECT_EQ(file_content(unpacked + "/lib/libsource.so"), file_content(files.at(1).source));
        EXPECT_EQ(file_content(unpacked + "/qt.conf"), files.at(2).content);
    }
}
