/*
 * Gives each playback test the music library in a known state and supplies the modules, settings
 * and sound measurements it works with. A test writes its modules into Files, lists them with
 * load_songs and then starts the player; Files lies under the current directory, which SetUp moves
 * into the temporary folder. Message texts are collected in messages instead of being shown.
 */
#include "playback_fixture.h"

#include "tests/support/test_library.h"

#include "mainwindow/general_settings.h"
#include "mainwindow/playback.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/message_box.h"
#include "tests/support/module_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quiltmark;

QString sound_file() { return qEnvironmentVariable("SDL_DISKAUDIOFILE"); }
qint64 sound_size() { return QFileInfo(sound_file()).size(); }

bool sound_after(qint64 from)
{
    QFile file(sound_file());
    // Clearing the two low bits starts at a whole 4-byte stereo frame: 4099 reads from 4096. A
    // file that cannot be opened counts as silence.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from & ~qint64{3}))
        return false;
    const QByteArray bytes = file.readAll();
    for (char b : bytes)
        if (b != 0)
            return true;
    return false;
}

std::vector<std::uint8_t> module_bytes(int orders, int rows)
{
    TestModule m = tone_module(rows, 49, 127);
    // Every order names pattern 0, so the song grows longer without further patterns.
    m.orders.assign(static_cast<std::size_t>(orders), 0);
    return write_xm(m);
}

void Playback::SetUp()
{
    // Must come first: it replaces process_state, which would undo sound_ready, and creates the
    // form that connect_playback needs.
    PlayerTest::SetUp();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Files")));
    previous_folder_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(test_library_started());
    BASSMOD_MusicFree();
    BASSMOD_SetVolume(100);
    process_state().sound_ready = true;
    set_message_handler([this](const QString& text) { messages.append(text); });
    connect_playback(*form);
}

void Playback::TearDown()
{
    // Frees the music while the form still exists.
    BASSMOD_MusicFree();
    set_message_handler({});
    QDir::setCurrent(previous_folder_);
    PlayerTest::TearDown();
}

void Playback::add_module(const char* name, const std::vector<std::uint8_t>& bytes)
{
    save_file(dir.filePath(QStringLiteral("Files/") + QLatin1String(name)).toStdString(), bytes);
}

void Playback::load_songs(const QStringList& songs)
{
    QByteArray text = "[NFO]\ntitle=Test Disk\n[Posi]\nlistbox1.height=200\n[MODs]\n";
    for (int n = 0; n < songs.size(); ++n) {
        // A missing field reads as empty through value(), and empty author and scroller fields
        // write no key.
        const QStringList f = songs.at(n).split(QLatin1Char('|'));
        const QByteArray k = QByteArray::number(n + 1);
        text += "name" + k + "=" + f.value(0).toLatin1() + "\n";
        if (!f.value(1).isEmpty())
            text += "author" + k + "=" + f.value(1).toLatin1() + "\n";
        text += "file" + k + "=" + f.value(2).toLatin1() + "\n";
        if (!f.value(3).isEmpty())
            text += "scroller" + k + "=" + f.value(3).toLatin1() + "\n";
    }
    read_general_settings(*form, write_file(QStringLiteral("generell.ini"), text), true);
}

void Playback::three_songs()
{
    add_module("one.xm", module_bytes(1, 64));
    add_module("two.xm", module_bytes(2, 64));
    add_module("three.xm", module_bytes(3, 64));
    load_songs(
        {QStringLiteral("One|Ann|one.xm|"), QStringLiteral("Two|Bob|two.xm|"), QStringLiteral("Three|Cy|three.xm|")});
}

int Playback::playing_length() const { return static_cast<int>(BASSMOD_MusicGetLength(0)); }
// The low 16 bits hold the order, the high 16 the row.
int Playback::order() const { return static_cast<int>(BASSMOD_MusicGetPosition() & 0xFFFFu); }
