#pragma once
// Shared set-up of the fading tests: the process-wide state at its start values
// with a resource folder of the test's own, fading available (as on X11), every
// opacity change recorded, and the real music library loaded once per process and
// initialised, at volume 100 with nothing loaded.
#include "platform/window_alpha.h"
#include "player/process_state.h"
#include "tests/support/event_wait.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace quiltmark;

class QWidget;

struct RecordedAlpha {
    const QWidget* window;
    int alpha;  // -1: made opaque again
    int volume; // the library's volume when the change was made
    QSize size; // the window's size then
    int ticks;  // FadingTest::ticks then
};

class FadingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the resource folder and returns its path.
    QString write_resource(const QString& name, const QByteArray& bytes);
    // A skin description `name` with one picture of `size` (its top-left pixel cut
    // away) and one BUTTON_EXIT area, 1,1 and 2 pixels smaller than the picture
    // (so the outermost rows and columns lie outside it).
    void write_skin(const QString& name, QSize size);

    // The recorded alphas of `window`.
    std::vector<int> alphas_of(const QWidget* window) const;
    // The recorded changes of `window`.
    std::vector<RecordedAlpha> changes_of(const QWidget* window) const;

    QTemporaryDir resources;
    std::vector<RecordedAlpha> recorded;
    int ticks = 0; // counted by the tests' own timers
};

// The 8-bit alphas of 0, 4, 8, ... 100 percent.
inline const std::vector<int> kFadeInAlphas = {0, 10, 20, 30, 40, 51, 61, 71, 81, 91, 102, 112, 122, 132, 142, 153, 163,
    173, 183, 193, 204, 214, 224, 234, 244, 255};
