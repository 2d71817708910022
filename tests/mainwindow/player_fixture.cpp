/*
 * Replaces the whole process state before the window is built and again after it is destroyed, so
 * that settings, flags and songs do not carry over from one test to the next.
 */
#include "player_fixture.h"

#include <QFile>

using namespace quiltmark;

void PlayerTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    process_state() = ProcessState{};
    process_state().catalogue.emplace();
    process_state().music_flags = 258;
    process_state().init_flags = 32;
    form = std::make_unique<TForm1>();
}

void PlayerTest::TearDown()
{
    // The window goes while the state is still filled.
    form.reset();
    process_state() = ProcessState{};
}

QString PlayerTest::write_file(const QString& name, const QByteArray& text)
{
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return file.fileName();
}

QString PlayerTest::path(const QString& name) const { return dir.filePath(name); }
