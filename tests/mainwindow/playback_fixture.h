#pragma once
// Shared set-up of the tests that play through the real music library (bassmod.so
// of this build, test_library.h) and real module files in "Files" under
// the current directory. The sound goes to SDL's disk driver (see qt_test_main.cpp);
// tests that listen read its file.
#include "player_fixture.h"
#include "tests/support/event_wait.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

using namespace quiltmark;

// The disk driver's output file: raw samples in the format the output was opened
// with (16-bit signed stereo unless the test asked for other output flags).
QString sound_file();
qint64 sound_size();

// Whether the samples from byte `from` to the end hold anything but silence.
bool sound_after(qint64 from);

// A module of `orders` orders, each `rows` rows of a loud tone (10 rows per second).
std::vector<std::uint8_t> module_bytes(int orders, int rows);

class Playback : public PlayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void add_module(const char* name, const std::vector<std::uint8_t>& bytes);

    // Writes generell.ini with these songs ("title|author|file|scroller") and reads it.
    void load_songs(const QStringList& songs);

    // Three long songs, told apart by their number of orders (1, 2, 3).
    void three_songs();

    int playing_length() const;
    int order() const;

    QStringList messages;

private:
    QString previous_folder_;
};
