// GoogleTest entry point with a QApplication (widgets need one). The widget tests
// draw off screen unless told otherwise (also when the test list is gathered).
// Sound goes to SDL's disk driver, into a file of this process's own that the
// playback tests read and that is deleted at the end.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A player started here never reads or writes the developer's remembered state.
    qputenv("QUILTMARK_NO_STATE", "1");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "disk");
    QString sound_file;
    if (qEnvironmentVariableIsEmpty("SDL_DISKAUDIOFILE")) {
        sound_file = QDir::temp().filePath(
            QStringLiteral("quiltmark-player-test-%1.raw").arg(QCoreApplication::applicationPid()));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(sound_file));
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!sound_file.isEmpty())
        QFile::remove(sound_file);
    return result;
}
