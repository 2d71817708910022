/*
 * Makes disks in temporary folders, runs them as child processes and works the X desktop around
 * them. write_test_resources writes a small skin with settings; a Disk is then packed, copied or
 * made by a callback in its own root_ folder. start() clears what an earlier run left and launches
 * the disk with its sound going to a file, from which samples() and frames_written() read. pid(),
 * output() and wait_for_exit() need a start before them, as process_ exists only from then on. The
 * free functions send keys and clicks through xdotool and poll with wait_until, since the desktop
 * answers in its own time.
 */
#include "harness.h"

#include "x11_probe.h"
#include "tests/support/module_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QThread>
#include <csignal>
#include <cstring>
#include <stdexcept>

// Id, left, top, width and height in pixels of the 240x160 test picture. The pictures and the skin
// file are both written from this table, so they agree; close_test_disk, however, clicks the
// middle of BUTTON_QUIT by fixed numbers, which must follow a change here.
const std::vector<TestArea> kTestMainAreas = {
    {"BUTTON_PREV", 10, 120, 30, 20},
    {"BUTTON_MUSIC", 45, 120, 30, 20},
    {"BUTTON_NEXT", 80, 120, 30, 20},
    {"BUTTON_DOWN", 115, 120, 30, 20},
    {"BUTTON_UP", 150, 120, 30, 20},
    {"BUTTON_NFO", 185, 120, 30, 20},
    {"BUTTON_MIN", 170, 10, 20, 20},
    {"BUTTON_QUIT", 200, 10, 30, 20},
};

bool x_available()
{
    // The cheap check comes first: without DISPLAY neither a connection nor a process is tried.
    // Running xdotool once shows that it is installed.
    return !qEnvironmentVariableIsEmpty("DISPLAY") && x_connected() && run_command("xdotool", {"version"}).has_value();
}

std::optional<QString> run_command(const QString& program, const QStringList& args, int timeout_ms)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot start, runs too long, crashes or returns a nonzero code gives nullopt;
    // a success that prints nothing gives an empty string. Callers can thus tell the two apart.
    if (!p.waitForFinished(timeout_ms) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // After a timeout the program still runs, so it is ended and waited for before the
        // QProcess goes out of scope.
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void write_bmp(const QString& path, const QImage& image)
{
    // RGB888 has no alpha channel, so the bitmap holds plain colours.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

void write_text(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // A short write throws as well, so a test does not go on with half a file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray read_text(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one look the same to the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// One look of the main skin: a dark panel with the areas filled in `area_colour`.
QImage main_picture(QColor area_colour)
{
    // The three looks differ only inside the areas, so a test can tell from the colour there which
    // picture is shown. The mask in write_test_resources has this same size.
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(QColor(30, 40, 90));
    QPainter p(&image);
    for (const TestArea& a : kTestMainAreas)
        p.fillRect(a.left, a.top, a.width, a.height, area_colour);
    return image;
}

} // namespace

void write_test_resources(const QString& folder, const TestDiskSpec& spec)
{
    QDir().mkpath(folder);
    write_bmp(folder + "/up.bmp", main_picture(QColor(90, 90, 90)));
    write_bmp(folder + "/on.bmp", main_picture(QColor(0, 200, 0)));
    write_bmp(folder + "/down.bmp", main_picture(QColor(200, 0, 0)));
    // Mask: white corners cut away, the rest stays.
    QImage mask(240, 160, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        // The inner scope ends the painter before the mask is saved, so its drawing is finished by
        // then.
        QPainter p(&mask);
        p.fillRect(0, 0, 8, 8, Qt::white);
        p.fillRect(232, 152, 8, 8, Qt::white);
    }
    write_bmp(folder + "/mask.bmp", mask);
    // The mask is named in upper case while the file on disk is mask.bmp, so on a file system that
    // minds case the skin loads only if names are matched without regard to it.
    QByteArray skin =
        "[BITMAPINFO]\r\nMaskBitmap=MASK.BMP\r\nMouseUpBitmap=up.bmp\r\nMouseOnBitmap=on.bmp\r\n"
        "MouseDownBitmap=down.bmp\r\n[HOTAREAINFO]\r\nCount="
        + QByteArray::number(static_cast<int>(kTestMainAreas.size())) + "\r\n";
    int n = 1;
    for (const TestArea& a : kTestMainAreas)
        skin += QByteArray::number(n++) + "=" + a.id + ", " + QByteArray::number(a.left) + ","
            + QByteArray::number(a.top) + "," + QByteArray::number(a.width) + "," + QByteArray::number(a.height)
            + ", , \r\n";
    write_text(folder + "/mainskin.ini", skin);

    if (spec.with_exit_skin) {
        // close_test_disk recognizes the goodbye window by this size of 120x80, so both must
        // change together.
        QImage bye(120, 80, QImage::Format_RGB32);
        bye.fill(QColor(120, 20, 20));
        // The outline is keyed on the top-left pixel: only that corner is cut away.
        bye.setPixelColor(0, 0, Qt::white);
        write_bmp(folder + "/bye.bmp", bye);
        // The single area spans all but a one-pixel border, so a click in the middle of the window
        // hits BUTTON_EXIT.
        write_text(folder + "/exitskin.ini",
            "[BITMAPINFO]\r\nMouseUpBitmap=bye.bmp\r\nMouseOnBitmap=bye.bmp\r\nMouseDownBitmap=bye.bmp\r\n"
            "[HOTAREAINFO]\r\nCount=1\r\n1=BUTTON_EXIT, 1,1,118,78, , FALSE\r\n");
    }

    QByteArray settings =
        "[NFO]\r\ntitle=Quiltmark Test Disk\r\n[Posi]\r\nlistbox1.left=10\r\nlistbox1.top=40\r\n"
        "listbox1.width=150\r\nlistbox1.height=70\r\ntitle.left=120\r\ntitle.top=12\r\n"
        "scroller.left=10\r\nscroller.top=145\r\nscroller.width=150\r\nscroller.height=12\r\n"
        "ProgressBar.left=10\r\nProgressBar.top=30\r\nProgressBar.width=150\r\n"
        "ProgressBar.height=6\r\n[Misc]\r\ntrans=0\r\n[MODs]\r\n";
    n = 1;
    // Every text is derived from the song's number: the second file gets name2=Song 2 and
    // scroller2=Now playing song 2, so a test can work out what the player should show.
    for (const QString& file : spec.song_files) {
        const QByteArray i = QByteArray::number(n++);
        settings += "name" + i + "=Song " + i + "\r\nauthor" + i + "=Tester\r\nfile" + i + "=" + file.toUtf8()
            + "\r\nscroller" + i + "=Now playing song " + i + "\r\n";
    }
    write_text(folder + "/generell.ini", settings);

    if (spec.with_library) {
        // QFile::copy does not overwrite, so a library left from an earlier call is removed first.
        QFile::remove(folder + "/bassmod.dll");
        const QString library = spec.library.isEmpty() ? QStringLiteral(QUILTMARK_MUSICLIB) : spec.library;
        if (!QFile::copy(library, folder + "/bassmod.dll"))
            throw std::runtime_error("cannot copy the music library");
    }
}

Disk::Disk(const QString& resources, const QStringList& pack_options)
    : Disk([&](const QString& disk_folder) {
          QDir(disk_folder).mkpath("Files");
          QProcess pack;
          pack.start(QStringLiteral(QUILTMARK_PACK),
              QStringList{resources, disk_folder + "/quiltmark", "--player", QStringLiteral(QUILTMARK_PLAYER)}
                  + pack_options);
          // Packing may take two minutes; on failure the packer's own error text goes into the
          // exception.
          if (!pack.waitForFinished(120000) || pack.exitCode() != 0)
              throw std::runtime_error("quiltmark-pack failed: " + pack.readAllStandardError().toStdString());
      })
{
}

Disk::Disk(const std::function<void(const QString& disk_folder)>& make)
{
    QDir(root_.path()).mkpath("disk");
    QDir(root_.path()).mkpath("tmp");
    // Called last, so the callback finds both folders in place. Whatever it throws leaves the
    // constructor, and no Disk comes to be.
    make(folder());
}

Disk::Disk(const Made& made)
{
    QDir(root_.path()).mkpath("disk/Files");
    QDir(root_.path()).mkpath("tmp");
    if (!QFile::copy(made.file, folder() + "/quiltmark"))
        throw std::runtime_error("cannot copy the disk " + made.file.toStdString());
    // Set outright, so that starting the copy does not depend on the mode of the file it came
    // from.
    QFile::setPermissions(
        folder() + "/quiltmark", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

Disk::~Disk()
{
    // Ends a disk that a test left running, at once with a kill, and waits for it before the
    // members, the temporary folder among them, are destroyed.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void Disk::start(const StartOptions& options)
{
    if (running())
        throw std::runtime_error("the disk is running already");
    // The sound file goes first, so frames_written() counts from 0 in each run and samples() holds
    // nothing of the last one.
    QFile::remove(sound_file());
    // A run that was killed may leave its unpacked folders behind; with them gone,
    // resource_folders() lists only those of the new run.
    for (const QString& left : resource_folders())
        QDir(temp_folder() + "/" + left).removeRecursively();
    start_in(temp_folder(), options);
}

void Disk::start_in(const QString& temp, const StartOptions& options)
{
    // Unlike start(), this removes nothing, so a test can give a temporary folder it has prepared
    // and find the earlier sound file untouched.
    if (running())
        throw std::runtime_error("the disk is running already");
    // Each run gets a new QProcess, and the output of the last run that was not yet read goes with
    // the old one.
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(options.working_folder.isEmpty() ? folder() : options.working_folder);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = options.base.value_or(QProcessEnvironment::systemEnvironment());
    env.insert("TMPDIR", temp);
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", sound_file());
    // The developer's own remembered volume and skin never change a test's result;
    // a test of the state files switches them on again (QUILTMARK_NO_STATE=0).
    env.insert("QUILTMARK_NO_STATE", "1");
    // A platform set for the test program itself would otherwise be inherited and could keep the
    // disk's windows off the X server.
    env.remove("QT_QPA_PLATFORM");
    // Later entries replace earlier ones: the disk's own environment_ wins over the settings
    // above, and the options of this start win over both.
    env.insert(environment_);
    env.insert(options.environment);
    process_->setProcessEnvironment(env);
    // A wrapper given for this start replaces the disk's own instead of adding to it. The wrapper
    // {"a", "b"} runs a with the arguments b and the disk's file.
    const QStringList& wrapper = options.wrapper.isEmpty() ? wrapper_ : options.wrapper;
    if (wrapper.isEmpty())
        process_->start(file(), {});
    else
        process_->start(wrapper.first(), wrapper.mid(1) << file());
    if (!process_->waitForStarted(10000))
        throw std::runtime_error("the disk did not start");
}

int Disk::wait_for_exit(int timeout_ms)
{
    // -1 stands for a timeout as well as for an end by crash or signal; running() tells which it
    // was.
    if (!process_->waitForFinished(timeout_ms))
        return -1;
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

bool Disk::running() const { return process_ && process_->state() != QProcess::NotRunning; }

void Disk::terminate(int sig)
{
    // A finished process has no id (0), and kill(0, ...) would hit our own group.
    const qint64 id = running() ? process_->processId() : 0;
    if (id > 0)
        ::kill(static_cast<pid_t>(id), sig);
}

qint64 Disk::started_pid() const { return process_->processId(); }

qint64 Disk::pid() const
{
    // Behind a wrapper the started process is not the one that owns the windows, so its first
    // child is taken: "4711 4712" gives 4711. Without a child, or where the list cannot be read,
    // the started process itself is the answer. terminate() still signals the started process.
    const qint64 id = process_->processId();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(id));
    if (id > 0 && children.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> ids = children.readAll().trimmed().split(' ');
        if (!ids.first().isEmpty())
            return ids.first().toLongLong();
    }
    return id;
}

QString Disk::output() const
{
    // Without an event loop QProcess reads only while waiting.
    if (process_->state() == QProcess::Running)
        process_->waitForReadyRead(20);
    // Reading takes the text out of the process, so a second call returns only what has come since
    // the first.
    return QString::fromUtf8(process_->readAll());
}

std::optional<QString> Disk::wait_for_window(const QString& name_regex, int timeout_ms) const
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeout_ms) {
        // pid() is asked in every round, because a wrapper's child may appear only after the
        // search has begun.
        const auto ids = run_command(
            "xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid()), "--name", name_regex});
        if (ids && !ids->isEmpty())
            return ids->split('\n').first();
        QThread::msleep(100);
    }
    return std::nullopt;
}

std::optional<QString> Disk::wait_for_window_sized(const QSize& size, int timeout_ms) const
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeout_ms) {
        // The pattern matches any name, so the size alone decides. Each window costs a further
        // xdotool call for its geometry.
        const auto ids = run_command(
            "xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid()), "--name", ".*"});
        if (ids && !ids->isEmpty())
            for (const QString& id : ids->split('\n'))
                if (geometry(id).size() == size)
                    return id;
        QThread::msleep(100);
    }
    return std::nullopt;
}

QRect Disk::geometry(const QString& window) const
{
    const auto out = run_command("xdotool", {"getwindowgeometry", "--shell", window});
    QRect r;
    // A failed call gives an empty rectangle, whose size matches no real window in the search
    // above.
    if (!out)
        return r;
    int x = 0, y = 0, w = 0, h = 0;
    // The output is lines such as X=100 and WIDTH=240; other keys pass through without effect, and
    // the order of the lines does not matter.
    for (const QString& line : out->split('\n')) {
        const QStringList kv = line.split('=');
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == "X")
            x = v;
        else if (kv[0] == "Y")
            y = v;
        else if (kv[0] == "WIDTH")
            w = v;
        else if (kv[0] == "HEIGHT")
            h = v;
    }
    return QRect(x, y, w, h);
}

QStringList Disk::resource_folders() const
{
    // The names are relative to the temporary folder, which is why start() puts its path in front.
    return QDir(temp_folder()).entryList({"QTX*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

std::vector<std::int16_t> Disk::samples() const
{
    QFile f(sound_file());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Two bytes make a sample, and an odd last byte, possible while the disk is still writing, is
    // dropped. Frame n starts at sample 2n, as a frame has 4 bytes.
    std::vector<std::int16_t> out(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(out.data(), bytes.constData(), out.size() * 2);
    return out;
}

// A missing file has size 0 and so counts as no frames; 176400 bytes are 44100 frames.
std::size_t Disk::frames_written() const { return static_cast<std::size_t>(QFileInfo(sound_file()).size()) / 4; }

bool Disk::wait_for_frames(std::size_t frames, int timeout_ms) const
{
    return wait_until([&] { return frames_written() >= frames; }, timeout_ms);
}

QString demo_folder() { return QStringLiteral(QUILTMARK_DEMO_DIR); }

void save_test_songs(const Disk& disk)
{
    save_file((disk.files() + "/one.xm").toStdString(), write_xm(tone_module(64, 49, 120)));
    save_file((disk.files() + "/two.mod").toStdString(), write_mod(tone_module(64, 61, 120)));
}

std::unique_ptr<Disk> make_demo_disk(bool with_songs, bool portable)
{
    const QDir demo(demo_folder());
    // Checked up front, so that content not yet built is reported as such and not as a failure of
    // the packer.
    if (!QFileInfo(demo.filePath("resources/mainskin.ini")).isFile())
        throw std::runtime_error("no demo content at " + demo.path().toStdString() + " (build demo_resources)");
    // The portable disk is a finished file that is only copied, while the other is packed here
    // from the resources.
    auto disk = portable ? std::make_unique<Disk>(Disk::Made{QStringLiteral(QUILTMARK_PORTABLE_DEMO)})
                         : std::make_unique<Disk>(demo.filePath("resources"));
    lay_out_demo(*disk, with_songs);
    return disk;
}

void lay_out_demo(Disk& disk, bool with_songs)
{
    const QDir demo(demo_folder());
    const auto copy = [](const QString& from, const QString& to) {
        // QFile::copy refuses an existing target, so laying out the same disk twice throws.
        if (!QFile::copy(from, to))
            throw std::runtime_error("cannot copy " + from.toStdString());
    };
    // The text file is optional: demo content without it is still laid out.
    if (QFileInfo(demo.filePath("Quiltmark.nfo")).isFile())
        copy(demo.filePath("Quiltmark.nfo"), disk.folder() + "/Quiltmark.nfo");
    if (with_songs) {
        const QDir songs(demo.filePath("Files"));
        for (const QString& name : songs.entryList(QDir::Files))
            copy(songs.filePath(name), disk.files() + "/" + name);
    }
}

bool wait_until(const std::function<bool()>& done, int timeout_ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Asked before the clock is read, so even a timeout of 0 gives one try, and the condition
        // is tried once more after the last sleep. The time it takes itself is not cut short.
        if (done())
            return true;
        if (timer.elapsed() >= timeout_ms)
            return false;
        QThread::msleep(20);
    }
}

bool wait_for_fade_in(unsigned long window, int timeout_ms)
{
    return wait_until(
        [&] {
            const auto opacity = window_opacity(window);
            // No opacity on the window counts as faded in, so a window that does not fade is not
            // waited for. At 0x7FFFFFFF, about half, the wait goes on.
            return !opacity || *opacity == 0xFFFFFFFFul;
        },
        timeout_ms);
}

void move_pointer(int x, int y)
{
    // xdotool's --sync waits for the pointer to move, forever when it is there already.
    if (pointer_position() == QPoint(x, y))
        return;
    run_command("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y)});
}

void drag_pointer(QPoint from, QPoint to, int steps, const std::function<void()>& before_release)
{
    move_pointer(from.x(), from.y());
    QThread::msleep(100);
    run_command("xdotool", {"mousedown", "1"});
    QThread::msleep(100);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: 100 pixels
        // in 3 steps give 33, 67 and 100.
        const QPoint p = from + (to - from) * i / steps;
        // Without --sync, a step too short to move the pointer cannot block the drag.
        run_command("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y())});
        QThread::msleep(30);
    }
    QThread::msleep(100);
    // Runs while the button is still held, so the caller can look at the screen in the middle of
    // the drag.
    if (before_release)
        before_release();
    run_command("xdotool", {"mouseup", "1"});
}

// Closes a message box of the player by focusing it and pressing Return. The
// box is the window titled exactly "Quiltmark" (xdotool's name search also
// matches other windows of the player by their other name properties).
namespace {

// The message box of the disk's player, focused; nullopt when none showed.
std::optional<QString> focused_message_box(const Disk& disk, int timeout_ms)
{
    std::optional<QString> box;
    wait_until(
        [&] {
            const auto ids = run_command("xdotool",
                {"search", "--all", "--onlyvisible", "--pid", QString::number(disk.pid()), "--name", "^Quiltmark$"});
            // The search result is only a list of candidates; the name asked from each one
            // decides.
            for (const QString& id : ids ? ids->split('\n', Qt::SkipEmptyParts) : QStringList())
                if (run_command("xdotool", {"getwindowname", id}) == QStringLiteral("Quiltmark"))
                    box = id;
            return box.has_value();
        },
        timeout_ms);
    if (!box)
        return std::nullopt;
    // Keys sent by xdotool without a window go to the focused one, so the box needs the focus
    // before Return or ctrl+c.
    run_command("xdotool", {"windowfocus", "--sync", *box});
    QThread::msleep(200);
    return box;
}

// The clipboard owned by xclip, holding "(nothing copied)" until another program
// takes it (or one program has read it).
void serve_clipboard_marker()
{
    QProcess marker;
    marker.start("xclip", {"-selection", "clipboard", "-loops", "1"});
    marker.write("(nothing copied)");
    // xclip reads its input to the end before it takes the clipboard, so the channel is closed
    // before the wait. It then serves from the background, and the wait ends with the process
    // started here.
    marker.closeWriteChannel();
    marker.waitForFinished(3000);
}

} // namespace

bool dismiss_message_box(const Disk& disk)
{
    if (!focused_message_box(disk, 15000))
        return false;
    run_command("xdotool", {"key", "Return"});
    // True says that the key was sent, not that the box has closed.
    return true;
}

std::optional<QString> message_box_text(const Disk& disk, int timeout_ms)
{
    if (!focused_message_box(disk, timeout_ms))
        return std::nullopt;
    // A marker first, served once: what the box copies replaces it.
    serve_clipboard_marker();
    run_command("xdotool", {"key", "ctrl+c"});
    std::optional<QString> text;
    wait_until(
        [&] {
            text = run_command("xclip", {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"}, 2000);
            // The first read may still get the marker, which uses up its one serving. After that a
            // failed read gives nullopt, and the wait goes on until the box's text arrives.
            return text && *text != QStringLiteral("(nothing copied)");
        },
        5000);
    // The clipboard taken back from the program: under Wine a program that ends
    // while it owns the clipboard can be held for seconds, asked for its data by
    // Wine's bridge to the X clipboard while it no longer answers.
    serve_clipboard_marker();
    // After a timeout the marker may still be in text, so it is sorted out here. The box stays
    // open; dismiss_message_box can close it.
    return text && *text != QStringLiteral("(nothing copied)") ? text : std::nullopt;
}

bool close_test_disk(const Disk& disk)
{
    const auto window = disk.wait_for_window("Quiltmark Test Disk");
    if (!window)
        return false;
    const QRect main = disk.geometry(*window);
    // The middle of BUTTON_QUIT in kTestMainAreas: 200 + 30 / 2 and 10 + 20 / 2.
    click_at(main.x() + 215, main.y() + 20);
    // Needs a disk whose resources were written with the exit skin, as that gives the window its
    // size.
    const auto bye = disk.wait_for_window_sized(QSize(120, 80), 10000);
    if (!bye)
        return false;
    const QRect exit_rect = disk.geometry(*bye);
    click_at(exit_rect.center().x(), exit_rect.center().y());
    // Returns right after the click; the caller still has to wait for the process to end.
    return true;
}

void press_key(const QString& key) { run_command("xdotool", {"key", key}); }

bool window_iconic(unsigned long window)
{
    const auto state = run_command("xprop", {"-id", QString::number(window), "WM_STATE"});
    // A window without the property, or one already gone, counts as not iconic.
    return state && state->contains("Iconic");
}

void click_at(int x, int y, int button)
{
    move_pointer(x, y);
    // The program needs a moment to take in the pointer's new place before the button goes down.
    // If the pointer is there already no motion is sent, which is why DemoDiskTest::press first
    // moves beside the target.
    QThread::msleep(150);
    run_command("xdotool", {"click", QString::number(button)});
}
