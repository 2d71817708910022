#pragma once
// Drives the real player: builds a resource folder, packs a disk with
// quiltmark-pack, starts it as a listener would (from the folder that holds
// Files/ and the NFO), finds its windows with xdotool, clicks and types with
// real X input, and reads the sound it played from SDL's disk driver.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// True when an X server and xdotool are at hand.
bool x_available();

// Runs a command, returns its standard output (trimmed); nullopt on failure.
std::optional<QString> run_command(const QString& program, const QStringList& args, int timeout_ms = 10000);

// A BMP picture of `size` filled with `colour`, with optional rectangles drawn in.
void write_bmp(const QString& path, const QImage& image);

// A resource folder for a small test disk: a main skin (240 x 160, every command
// of the main window as a 30 x 20 area on a row at y 120, BUTTON_QUIT at 200,10),
// an exit skin (120 x 80, BUTTON_EXIT covering it), generell.ini naming `songs`
// (file names under Files/) and bassmod.dll.
struct TestDiskSpec {
    QStringList song_files = {"one.xm", "two.mod"};
    bool with_library = true;
    bool with_exit_skin = true;
};
void write_test_resources(const QString& folder, const TestDiskSpec& spec);

// The main skin's hot areas, in window coordinates (x, y of the area's top-left).
struct TestArea {
    const char* id;
    int left, top, width, height;
};
extern const std::vector<TestArea> kTestMainAreas;

// A running disk.
class Disk {
public:
    // Packs `resources` into <root>/disk/quiltmark and makes an empty Files/ beside
    // it; tests put their modules there before start(). Throws std::runtime_error
    // when the packer fails.
    explicit Disk(const QString& resources);
    ~Disk();

    QString folder() const { return root_.filePath("disk"); }
    QString files() const { return root_.filePath("disk/Files"); }
    QString temp_folder() const { return root_.filePath("tmp"); }
    QString sound_file() const { return root_.filePath("sound.raw"); }

    // Starts the disk from its folder, in `environment` (QT_QPA_PLATFORM taken out,
    // the temporary folder and SDL's disk driver put in). A disk can be started
    // again after it ended: each start begins with no sound file and no QTX folder
    // left from before.
    void start(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    bool running() const;
    // Waits for the process to end; returns its exit code, or -1 on timeout/crash.
    int wait_for_exit(int timeout_ms = 20000);
    void terminate(int signal);
    qint64 pid() const;
    QString output() const;

    // The visible X window of the player whose name matches `name_regex`.
    std::optional<QString> wait_for_window(const QString& name_regex, int timeout_ms = 15000) const;
    // The visible X window of the player with exactly this size.
    std::optional<QString> wait_for_window_sized(const QSize& size, int timeout_ms = 15000) const;
    QRect geometry(const QString& window) const;

    // QTX folders in the disk's temporary folder.
    QStringList resource_folders() const;

    // The samples played so far (16-bit stereo interleaved, as the library opens it).
    std::vector<std::int16_t> samples() const;
    // Frames (sample pairs) written to the sound file so far.
    std::size_t frames_written() const;
    // Waits until at least `frames` frames are written; false on timeout.
    bool wait_for_frames(std::size_t frames, int timeout_ms = 10000) const;

private:
    QTemporaryDir root_;
    std::unique_ptr<QProcess> process_;
};

// The demo disk made by the build (target demo_resources): its resource folder
// packed, its songs in Files/ (none when `with_songs` is false) and its NFO text
// beside the disk. Throws std::runtime_error when the demo content is missing.
std::unique_ptr<Disk> make_demo_disk(bool with_songs = true);
// The demo content's folder (resources/, Files/, Quiltmark.nfo).
QString demo_folder();

// Real pointer and key input through xdotool, in screen pixels. Each returns once
// the X server has the event.
void click_at(int x, int y, int button = 1);
void move_pointer(int x, int y);
// Presses the left button at `from`, moves to `to` in `steps` steps, runs
// `before_release` (if any) while the button is still held, releases.
void drag_pointer(QPoint from, QPoint to, int steps = 8, const std::function<void()>& before_release = {});
void press_key(const QString& key);

// Polls `done` every 20 ms until it is true or `timeout_ms` have passed; returns
// its last answer.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);
