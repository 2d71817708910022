/*
 * Gives each fading test a fresh process state, a temporary resource folder and a music library at
 * volume 100, and logs every window alpha change reported to the recorder. The library is loaded
 * and initialised once, on the first SetUp, and released after the last test. Tests write their
 * skins and files with the write helpers, then read the log through changes_of or alphas_of, which
 * keep its order.
 */
#include "fading_fixture.h"

#include "musicbinding/bassmod_dynamic.h"
#include "platform/system_info.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

using namespace quiltmark;

namespace {

// Loads the library from the build once per process and initialises it.
bool library_started()
{
    // The static keeps the first result, so after a failed start each later test fails in SetUp
    // without another attempt.
    static const bool started = [] {
        const QFileInfo library(QStringLiteral(QM_BASSMOD_PATH));
        return load_music_library(library.absolutePath(), library.fileName()) && BASSMOD_Init(-1, 44100, 32);
    }();
    return started;
}

// The library is released once all tests have run, as the program does at its end.
class LibraryRelease : public ::testing::Environment {
public:
    void TearDown() override
    {
        // Freed before unloading, while the library's code is still in memory.
        BASSMOD_Free();
        unload_music_library();
    }
};
// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// object.
[[maybe_unused]] ::testing::Environment* const library_release =
    ::testing::AddGlobalTestEnvironment(new LibraryRelease);

} // namespace

void FadingTest::SetUp()
{
    ASSERT_TRUE(resources.isValid());
    ASSERT_TRUE(library_started());
    // The reset comes first, as it would wipe the fields set below.
    process_state() = ProcessState{};
    process_state().resource_folder = resources.path();
    process_state().fade_available = true;
    set_translucency_available_override(1);
    BASSMOD_MusicFree();
    BASSMOD_SetVolume(100);
    set_window_alpha_recorder([this](const WindowAlphaChange& change) {
        // A change without an alpha value is logged as -1. Volume, window size and ticks are taken
        // at the same moment, so a test can compare them step by step.
        recorded.push_back({change.window, change.alpha.value_or(-1), static_cast<int>(BASSMOD_GetVolume()),
            change.window->size(), ticks});
    });
}

void FadingTest::TearDown()
{
    // The recorder holds this fixture's pointer and must be gone before the fixture is destroyed.
    set_window_alpha_recorder({});
    set_translucency_available_override(-1);
    BASSMOD_MusicFree();
    process_state() = ProcessState{};
}

QString FadingTest::write_resource(const QString& name, const QByteArray& bytes)
{
    QFile file(resources.filePath(name));
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return file.fileName();
}

void FadingTest::write_skin(const QString& name, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(120, 20, 20));
    // The outline is keyed on the top-left pixel: only that corner is cut away.
    picture.setPixelColor(0, 0, Qt::white);
    // The picture's name is fixed, so a second skin written in the same test replaces the first
    // one's picture.
    ASSERT_TRUE(picture.save(resources.filePath(QStringLiteral("picture.bmp")), "BMP"));
    // For a 40 x 30 picture this gives "1=BUTTON_EXIT, 1,1,38,28, , FALSE".
    const QByteArray area = "1=BUTTON_EXIT, 1,1," + QByteArray::number(size.width() - 2) + ","
        + QByteArray::number(size.height() - 2) + ", , FALSE\r\n";
    write_resource(name,
        "[BITMAPINFO]\r\nMouseUpBitmap=picture.bmp\r\nMouseOnBitmap=picture.bmp\r\n"
        "MouseDownBitmap=picture.bmp\r\n[HOTAREAINFO]\r\nCount=1\r\n"
            + area);
}

std::vector<int> FadingTest::alphas_of(const QWidget* window) const
{
    std::vector<int> out;
    for (const RecordedAlpha& r : changes_of(window))
        out.push_back(r.alpha);
    return out;
}

// Compares the window pointer only and never follows it, so the window itself is not touched.
std::vector<RecordedAlpha> FadingTest::changes_of(const QWidget* window) const
{
    std::vector<RecordedAlpha> out;
    for (const RecordedAlpha& r : recorded)
        if (r.window == window)
            out.push_back(r);
    return out;
}
