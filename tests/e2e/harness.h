#pragma once
// Drives the real player: builds a resource folder, packs a disk with
// quiltmark-pack, starts it as a listener would (from the folder that holds
// Files/ and the NFO), finds its windows with xdotool, clicks and types with
// real X input, and reads the sound it played from SDL's disk driver.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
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

// Writes `text` to `path` (throws std::runtime_error when it cannot); reads a
// file whole (empty when it cannot).
void write_text(const QString& path, const QByteArray& text);
QByteArray read_text(const QString& path);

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
    // The music library packed as bassmod.dll; empty: the one of this build.
    QString library;
};
void write_test_resources(const QString& folder, const TestDiskSpec& spec);
// The size of that test disk's main window and goodbye window (its main and exit skins).
inline constexpr QSize kTestMainSize(240, 160);
inline constexpr QSize kTestGoodbyeSize(120, 80);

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
    // when the packer fails. `pack_options` are added to the packer's command line.
    explicit Disk(const QString& resources, const QStringList& pack_options = {});
    // A disk that `make` lays out itself in the (empty) folder it is given, as a
    // group would: resources, songs, packing. Throws what `make` throws.
    explicit Disk(const std::function<void(const QString& disk_folder)>& make);
    // A disk made before (a copy of the file `made`), laid out the same way.
    struct Made {
        QString file;
    };
    explicit Disk(const Made& made);
    ~Disk();

    QString folder() const { return root_.filePath("disk"); }
    QString files() const { return root_.filePath("disk/Files"); }
    QString temp_folder() const { return temp_folder_.isEmpty() ? root_.filePath("tmp") : temp_folder_; }
    QString sound_file() const { return root_.filePath("sound.raw"); }

    // How a disk is started beyond the usual: environment variables set on top
    // (DISPLAY, TMPDIR, ...), a command the player is run through (its arguments;
    // the player's path is appended; empty: the disk's wrapper, see set_wrapper),
    // and the folder it is started from (empty: the disk's folder).
    struct StartOptions {
        QProcessEnvironment environment;
        QStringList wrapper;
        QString working_folder;
        // The environment the above is applied to (empty: this process's).
        std::optional<QProcessEnvironment> base;
    };
    // Starts the disk "quiltmark" of its folder. A disk can be started again after
    // it ended: each start begins with no sound file and no QTX folder left from
    // before.
    void start(const StartOptions& options);
    void start() { start(StartOptions{}); }
    void start(const QString& working_folder) { start(StartOptions{{}, {}, working_folder, {}}); }
    // Starts it in `base` rather than this process's environment (QT_QPA_PLATFORM
    // taken out, the temporary folder and SDL's disk driver put in).
    void start(const QProcessEnvironment& base) { start(StartOptions{{}, {}, {}, base}); }
    // Starts it with `temp` as its temporary folder (another disk's, to run two
    // disks side by side); leaves what is there alone.
    void start_in(const QString& temp, const StartOptions& options = StartOptions{});
    // Runs every start of the disk through `wrapper` (a program and its arguments,
    // followed by the disk's path), e.g. one that hides libraries first.
    void set_wrapper(const QStringList& wrapper) { wrapper_ = wrapper; }
    // The disk's file in its folder ("quiltmark" unless set).
    void set_file_name(const QString& name) { file_name_ = name; }
    QString file() const { return folder() + "/" + file_name_; }
    // Environment variables set on top of every start (before StartOptions').
    void set_environment(const QProcessEnvironment& environment) { environment_ = environment; }
    // Where the disk's resource folders land: its own tmp/ (given to it as
    // TMPDIR) unless set, e.g. to Wine's temporary folder.
    void set_temp_folder(const QString& folder) { temp_folder_ = folder; }
    bool running() const;
    // Waits for the process to end; returns its exit code, or -1 on timeout/crash.
    int wait_for_exit(int timeout_ms = 20000);
    void terminate(int signal);
    // The process whose windows are the disk's: the disk itself, or for a portable
    // disk the player its starter runs (once it runs).
    qint64 pid() const;
    // The process started (a portable disk's starter).
    qint64 started_pid() const;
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
    QStringList wrapper_;
    QString file_name_ = QStringLiteral("quiltmark");
    QProcessEnvironment environment_;
    QString temp_folder_;
};

// Lays out both songs of write_test_resources's song list in `disk`'s Files/:
// one.xm (note 49) and two.mod (note 61), 6.4 s each. With the second missing, the
// end of the first would show "Unable to play this file!", and that box would take
// the clicks meant for the disk's windows (a loaded machine reaches it in a test).
void save_test_songs(const Disk& disk);

// The demo disk made by the build (target demo_resources): its resource folder
// packed, its songs in Files/ (none when `with_songs` is false) and its NFO text
// beside the disk. Throws std::runtime_error when the demo content is missing.
// With `portable`, the portable demo disk the build made.
std::unique_ptr<Disk> make_demo_disk(bool with_songs = true, bool portable = false);
// Copies the demo content's NFO text and (with `with_songs`) its songs beside `disk`.
void lay_out_demo(Disk& disk, bool with_songs);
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

// Closes a message box of the player by focusing it and pressing Return. The
// box is the window titled exactly "Quiltmark". False when none showed within
// 15 seconds.
bool dismiss_message_box(const Disk& disk);

// The text of a message box of the player (the window titled exactly
// "Quiltmark"), copied with Ctrl+C and read from the clipboard (xclip); the box
// stays open. nullopt when none showed within `timeout_ms` or nothing was copied.
std::optional<QString> message_box_text(const Disk& disk, int timeout_ms = 15000);

// Closes a disk of write_test_resources as a listener does: its quit button, then
// a press on the goodbye window. False when a window did not show.
bool close_test_disk(const Disk& disk);

// Whether the X window `window` is minimised (its WM_STATE is Iconic).
bool window_iconic(unsigned long window);

// Polls `done` every 20 ms until it is true or `timeout_ms` have passed; returns
// its last answer.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);

// Waits until the X window `window` (a main window fading in) is opaque: its
// opacity property full or gone (a window that does not fade has none). The fade
// runs without an event loop, so input given during it is handled only afterwards.
bool wait_for_fade_in(unsigned long window, int timeout_ms = 10000);
