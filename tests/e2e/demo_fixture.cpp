/*
 * Runs the demo disk on a live X server and compares what it shows with the skin pictures it was
 * made from. SetUpTestSuite loads pictures, hot areas and song titles once into pictures_, which
 * the other members read. SetUp makes or reuses the Disk filed in disks_ under disk_key(), then
 * waits until its window is mapped, drawn and faded in, and notes it in main_window_. Members that
 * click turn skin coordinates into screen ones through geometry(), so they need that window.
 * Depending on keep_running(), a disk ends after its test or with the suite, both through
 * end_disk.
 */
#include "demo_fixture.h"

#include "wine_run.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {

QStringList lines_of(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.toStdString());
    // CR LF is tried first, so a line ending of two bytes does not yield an extra empty line.
    // Latin-1 maps each byte to one character, so no byte is rejected.
    return QString::fromLatin1(f.readAll()).split(QRegularExpression("\r\n|\n|\r"));
}

QImage picture(const QString& file)
{
    QImage image(file);
    // A missing or undecodable file gives a null image; throwing names the file here instead of
    // letting a later comparison fail without a cause.
    if (image.isNull())
        throw std::runtime_error("cannot read " + file.toStdString());
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::string describe_windows(qint64 pid)
{
    // One window reads, for example, [4194307 100,50 240x160 'Title']; a process that shows none
    // leaves just the heading.
    std::string out = "windows of process " + std::to_string(pid) + ":";
    for (const ShownWindow& w : shown_windows(pid))
        out += " [" + std::to_string(w.id) + " " + std::to_string(w.geometry.x()) + "," + std::to_string(w.geometry.y())
            + " " + std::to_string(w.geometry.width()) + "x" + std::to_string(w.geometry.height()) + " '"
            + w.name.toStdString() + "']";
    return out + "\n";
}

QMap<QString, QString> read_ini_section(const QString& file, const QString& section)
{
    // Callers must look keys up in lower case. A key given twice keeps its last value, a section
    // given twice is merged, and a missing section gives an empty map.
    QMap<QString, QString> out;
    bool inside = false;
    for (const QString& raw : lines_of(file)) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            inside = line.compare("[" + section + "]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c"; a line
        // that starts with the sign has no key and is dropped.
        if (inside && eq > 0 && !line.startsWith(';'))
            out.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return out;
}

std::vector<SkinArea> read_hot_areas(const QString& skin_file)
{
    const QMap<QString, QString> section = read_ini_section(skin_file, "HOTAREAINFO");
    std::vector<SkinArea> areas;
    // A missing or unreadable count becomes 0 and gives no areas. Entries are numbered from 1.
    const int count = section.value("count").toInt();
    for (int i = 1; i <= count; ++i) {
        const QStringList f = section.value(QString::number(i)).split(',');
        // An id and four numbers are needed; fields after them are ignored. A numbered entry that
        // is absent splits into one empty field, so it throws too.
        if (f.size() < 5)
            throw std::runtime_error("hot area " + std::to_string(i) + " of " + skin_file.toStdString());
        areas.push_back({f[0].trimmed(),
            QRect(f[1].trimmed().toInt(), f[2].trimmed().toInt(), f[3].trimmed().toInt(), f[4].trimmed().toInt())});
    }
    return areas;
}

QRegion region_of_mask(const QImage& mask)
{
    QRegion region;
    for (int y = 0; y < mask.height(); ++y) {
        int x = 0;
        while (x < mask.width()) {
            const auto kept = [&](int at) {
                const QRgb p = mask.pixel(at, y);
                // A pixel is cut away only when all three components reach the limit: (0xF0, 0xF0,
                // 0xEE) is still kept.
                return !(qRed(p) >= 0xEF && qGreen(p) >= 0xEF && qBlue(p) >= 0xEF);
            };
            // Each run of kept pixels in a row becomes one rectangle of height 1. A row of kept,
            // kept, white, kept adds a run of 2 from x = 0 and a run of 1 from x = 3.
            const int from = x;
            while (x < mask.width() && kept(x))
                ++x;
            if (x > from)
                region += QRect(from, y, x - from, 1);
            // Here x is on a near-white pixel or past the row's end; without this step the outer
            // loop would stay on that pixel forever.
            ++x;
        }
    }
    return region;
}

int differing_pixels(const QImage& a, const QImage& b, const QRect& skip)
{
    // Pictures of unequal size cannot be compared by pixel, so every pixel of both counts: 10x10
    // against 10x12 gives 220.
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) && !skip.contains(x, y))
                ++n;
    return n;
}

SkinLook look_of(const QString& folder, const QString& window)
{
    const QDir d(demo_folder() + "/resources/" + folder);
    // The names in the ini file are taken relative to the skin's own folder. Unlike picture(), an
    // unreadable bitmap does not throw here but leaves a null image, which shows_look then answers
    // with false.
    const QMap<QString, QString> names = read_ini_section(d.filePath(window + "skin.ini"), "BITMAPINFO");
    SkinLook look;
    look.shape = region_of_mask(QImage(d.filePath(names.value("maskbitmap"))).convertToFormat(QImage::Format_RGB32));
    look.picture = QImage(d.filePath(names.value("mouseupbitmap"))).convertToFormat(QImage::Format_RGB32);
    look.top = QRect(0, 0, look.picture.width(), 12);
    return look;
}

bool shows_look(const ShownWindow& window, const SkinLook& look, const QRect& part)
{
    // Keeps the reads from look.picture below within its bounds.
    if (!look.picture.rect().contains(part))
        return false;
    const QImage screen = grab_screen(QRect(window.geometry.topLeft() + part.topLeft(), part.size()));
    // The loops index the grab by the size of part, so a grab of another size is turned down
    // first.
    if (screen.size() != part.size())
        return false;
    int off = 0, counted = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            // Outside the outline the screen shows whatever lies behind the window, so those
            // pixels are neither counted nor compared.
            if (!look.shape.contains(part.topLeft() + QPoint(x, y)))
                continue;
            const QRgb a = screen.pixel(x, y);
            const QRgb b = look.picture.pixel(part.x() + x, part.y() + y);
            ++counted;
            if (std::abs(qRed(a) - qRed(b)) > 6 || std::abs(qGreen(a) - qGreen(b)) > 6
                || std::abs(qBlue(a) - qBlue(b)) > 6)
                ++off;
        }
    // Of 1000 counted pixels 10 may be off, 11 not. A part wholly outside the shape counts nothing
    // and is refused rather than passed.
    return counted > 0 && off * 100 <= counted; // at most 1% differ
}

QImage glyph_cells(const quiltmark::RasterFont& font, const QByteArray& bytes, QRgb ink, QRgb paper)
{
    QImage image(static_cast<int>(bytes.size()) * 8, font.height, QImage::Format_RGB32);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Without the unsigned cast, a byte from 0x80 up could be negative as a char and give a
        // wrong glyph index.
        const quiltmark::RasterGlyph& glyph = font.glyphs.at(static_cast<unsigned char>(bytes[i]) - font.first_char);
        // The top bit of a row byte is its leftmost pixel: 0xC0 draws the first two pixels in ink
        // and the other six in paper.
        for (int y = 0; y < font.height; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(static_cast<int>(i) * 8 + x, y, glyph.rows.at(y) & (0x80 >> x) ? ink : paper);
    }
    return image;
}

std::optional<QPoint> find_picture(const QImage& image, const QImage& pattern)
{
    // The bounds keep the pattern wholly inside the image, so a pattern larger than the image has
    // no place to try and gives nullopt.
    for (int y = 0; y + pattern.height() <= image.height(); ++y)
        for (int x = 0; x + pattern.width() <= image.width(); ++x) {
            bool same = true;
            // Testing same in both loop conditions leaves a place at its first wrong pixel, which
            // keeps the search over a whole screen affordable.
            for (int py = 0; same && py < pattern.height(); ++py)
                for (int px = 0; same && px < pattern.width(); ++px)
                    same = (image.pixel(x + px, y + py) & 0xFFFFFF) == (pattern.pixel(px, py) & 0xFFFFFF);
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}

QRgb colour_setting(const QMap<QString, QString>& section, const QString& key)
{
    // Base 0 takes hexadecimal with 0x as well as decimal. 0x00FF8000 gives red 0x00, green 0x80
    // and blue 0xFF; a missing key gives black.
    const quint32 bgr = section.value(key).toUInt(nullptr, 0);
    return qRgb(bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF);
}

void DemoDiskTest::SetUpTestSuite()
{
    // pictures_ is shared by every suite of the program, so a later suite finds it filled and
    // returns here.
    if (pictures_ || !x_available())
        return;
    const QDir res(demo_folder() + "/resources");
    // Filled in a local object and handed over only when complete: if a read throws, pictures_
    // stays null and SetUp fails on that.
    auto pictures = std::make_unique<Pictures>();
    pictures->up = picture(res.filePath("main_up.bmp"));
    pictures->on = picture(res.filePath("main_on.bmp"));
    pictures->mask = picture(res.filePath("main_mask.bmp"));
    pictures->goodbye_size = picture(res.filePath("exit_up.bmp")).size();
    pictures->areas = read_hot_areas(res.filePath("mainskin.ini"));
    pictures->songs = read_ini_section(res.filePath("generell.ini"), "MODs");
    // The application title comes from another section but is kept among the songs, where
    // title_of_song looks for it.
    pictures->songs.insert("title", read_ini_section(res.filePath("generell.ini"), "NFO").value("title"));
    pictures_ = std::move(pictures);
    paint_root(kBackground);
}

void DemoDiskTest::TearDownTestSuite()
{
    // Goes over the disks of the whole program, not just this suite's. The ended disks stay in the
    // map, so a later suite with the same key starts one again without making it anew.
    for (auto& [key, disk] : disks_)
        if (disk && disk->running())
            end_disk(*disk);
}

unsigned long DemoDiskTest::main_window_of(const Disk& d)
{
    // The main window is known by the size of the default skin's picture alone; under a skin of
    // another size it would not be found.
    for (const ShownWindow& w : shown_windows(d.pid()))
        if (w.geometry.size() == up_picture().size())
            return w.id;
    return 0;
}

void DemoDiskTest::SetUp()
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    if (const QString missing = windows() ? wine_missing() : QString(); !missing.isEmpty())
        GTEST_SKIP() << "needs the Windows disk under Wine: " << missing.toStdString();
    ASSERT_TRUE(pictures_) << "the demo content could not be read";
    // Indexing creates an empty slot on first use, and the costly making of the disk happens only
    // then.
    std::unique_ptr<Disk>& made = disks_[disk_key()];
    if (!made)
        made = windows() ? make_windows_demo_disk(with_songs()) : make_demo_disk(with_songs(), portable());
    Disk* const disk = made.get();
    if (!windows())
        disk->set_wrapper(wrapper());
    move_pointer(2, 2);
    // A kept disk is started again if it has ended in an earlier test.
    if (!(keep_running() && disk->running()))
        disk->start();
    // The condition also stores the window's id in main_window_. Portable and Windows disks get 60
    // seconds to come up, others 15.
    ASSERT_TRUE(wait_until(
        [&] { return (main_window_ = main_window_of(*disk)) != 0; }, portable() || windows() ? 60000 : 15000))
        << describe_windows(disk->pid()) << disk->output().toStdString();
    // Mapped is not yet drawn: wait for the picture to be on the screen.
    ASSERT_TRUE(wait_until([&] { return shows(up_picture(), area("BUTTON_QUIT").rect); }, 10000))
        << "the main window's picture did not show";
    ASSERT_TRUE(wait_for_fade_in(main_window_)) << "the main window's fade-in did not end";
    frames_at_start_ = disk->frames_written();
}

void DemoDiskTest::TearDown()
{
    // Runs after a skipped or failed SetUp too, so the slot may be absent or empty; find() adds
    // none.
    const auto it = disks_.find(disk_key());
    if (it == disks_.end() || !it->second || !it->second->running())
        return;
    if (keep_running()) {
        // A menu or hint a test left open goes with the pointer's leaving.
        press_key("Escape");
        move_pointer(2, 2);
        return;
    }
    end_disk(*it->second);
}

void DemoDiskTest::end_disk(Disk& d)
{
    // A run ends as a listener ends it: the quit button, then a key on the goodbye
    // window. Escape first closes a menu that a test may have left open.
    press_key("Escape");
    // Looked up afresh, as this static function also runs at the suite's end, where there is no
    // test object holding main_window_.
    const unsigned long main = main_window_of(d);
    if (main != 0) {
        QRect at;
        for (const ShownWindow& w : shown_windows(d.pid()))
            if (w.id == main)
                at = w.geometry;
        const QPoint quit = at.topLeft() + area("BUTTON_QUIT").rect.center();
        move_pointer(quit.x() + 2, quit.y());
        QThread::msleep(30);
        click_at(quit.x(), quit.y());
        const bool goodbye = wait_until(
            [&] {
                for (const ShownWindow& w : shown_windows(d.pid()))
                    if (w.geometry.size() == pictures_->goodbye_size && w.id != main)
                        return true;
                return false;
            },
            10000);
        if (goodbye) {
            QThread::msleep(200);
            press_key("Escape");
            // A failed expectation is recorded but does not return, so a disk that hangs here is
            // still ended by the signals below.
            EXPECT_EQ(d.wait_for_exit(10000), 0) << "quitting through the goodbye window";
        }
    }
    if (!d.running())
        return;
    d.terminate(SIGTERM);
    // wait_for_exit gives -1 for a timeout and also for a process that died of the signal;
    // running() tells the two apart, so SIGKILL goes only to one still alive.
    if (d.wait_for_exit(10000) == -1 && d.running()) {
        d.terminate(SIGKILL);
        d.wait_for_exit(5000);
    }
}

const SkinArea& DemoDiskTest::area(const QString& id)
{
    // The returned reference stays valid between tests, because pictures_ is not replaced once
    // set.
    for (const SkinArea& a : pictures_->areas)
        if (a.id == id)
            return a;
    throw std::runtime_error("the demo skin has no area " + id.toStdString());
}

QString DemoDiskTest::title_of_song(int index)
{
    // The file counts songs from 1, so index 0 reads name1 and author1, giving: title - "name1" by
    // author1.
    const QString n = QString::number(index + 1);
    return pictures_->songs.value("title") + " - \"" + pictures_->songs.value("name" + n) + "\" by "
        + pictures_->songs.value("author" + n);
}

int DemoDiskTest::song_count()
{
    int n = 0;
    // Counts up to the first gap: file1, file2 and file4 give 2.
    while (pictures_->songs.contains("file" + QString::number(n + 1)))
        ++n;
    return n;
}

QRect DemoDiskTest::geometry() const
{
    // Asked from the screen on each call, so a moved window is followed; a window no longer shown
    // gives an empty rectangle.
    for (const ShownWindow& w : shown_windows(disk().pid()))
        if (w.id == main_window_)
            return w.geometry;
    return {};
}

void DemoDiskTest::press(const QString& id, int button) const
{
    // A press acts on the area the last hover update found, and a press clears it
    // until the next one: as a hand would, come to the button with a small move.
    const QPoint p = to_screen(area(id).rect.center());
    move_pointer(p.x() + 2, p.y());
    QThread::msleep(30);
    click_at(p.x(), p.y(), button);
}

bool DemoDiskTest::wait_for_title(const QString& expected, int timeout_ms) const
{
    return wait_until([&] { return title() == expected; }, timeout_ms);
}

bool DemoDiskTest::shows(const QImage& picture, const QRect& rect) const
{
    const QImage screen = grab_screen(QRect(to_screen(rect.topLeft()), rect.size()));
    // Exact equality is asked for, without the tolerance of shows_look.
    return differing_pixels(screen, picture.copy(rect)) == 0;
}

std::optional<ShownWindow> DemoDiskTest::other_window() const
{
    for (const ShownWindow& w : shown_windows(disk().pid()))
        if (w.id != main_window_)
            return w;
    return std::nullopt;
}

std::optional<ShownWindow> DemoDiskTest::quit_to_goodbye_window() const
{
    press("BUTTON_QUIT");
    std::optional<ShownWindow> goodbye;
    wait_until(
        [&] {
            const std::vector<ShownWindow> shown = shown_windows(disk().pid());
            // Cleared on each round, so a goodbye window seen earlier but gone since is not
            // reported.
            goodbye.reset();
            for (const ShownWindow& w : shown)
                if (w.id == main_window_)
                    return false; // the main window goes first
                else if (w.geometry.size() == pictures_->goodbye_size)
                    goodbye = w;
            return goodbye.has_value();
        },
        10000);
    return goodbye;
}

std::optional<ShownWindow> DemoDiskTest::open_nfo_window() const
{
    const QSize nfo_size = QImage(demo_folder() + "/resources/nfo_up.bmp").size();
    press("BUTTON_NFO");
    std::optional<ShownWindow> nfo;
    wait_until(
        [&] {
            nfo = other_window();
            return nfo && nfo->geometry.size() == nfo_size;
        },
        10000);
    // The wait may time out with some other window, such as a hint, in nfo, so the size is checked
    // again.
    return nfo && nfo->geometry.size() == nfo_size ? nfo : std::nullopt;
}

std::optional<ShownWindow> DemoDiskTest::open_sound_settings() const
{
    const QPoint at = to_screen(area("BUTTON_NEXT").rect.center());
    click_at(at.x(), at.y(), 3);
    if (!wait_until([&] { return other_window().has_value(); }, 3000))
        return std::nullopt;
    // Gives the menu time to take the keyboard before the keys are sent.
    QThread::msleep(200);
    press_key("Down"); // "Sound Settings", the menu's first item
    press_key("Return");
    std::optional<ShownWindow> sound;
    // For a moment other_window() may still find the closing menu, so the name decides.
    wait_until(
        [&] {
            sound = other_window();
            return sound && sound->name == QStringLiteral("Sound Settings");
        },
        5000);
    return sound && sound->name == QStringLiteral("Sound Settings") ? sound : std::nullopt;
}

void DemoDiskTest::choose_skin(int index, QPoint window_pixel) const
{
    const QPoint at = to_screen(window_pixel);
    click_at(at.x(), at.y(), 3);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(wait_until([&] { return other_window().has_value(); }, 3000)) << describe_windows(disk().pid());
    QThread::msleep(200);
    press_key("Down");  // "Sound Settings"
    press_key("Down");  // "Change Skin"
    press_key("Right"); // its first item
    // The Right key already stands on item 0, so index 1 needs a single Down.
    for (int i = 0; i < index; ++i)
        press_key("Down");
    press_key("Return");
}

bool DemoDiskTest::main_window_is(const SkinLook& look) const
{
    const auto shape = window_shape(main_window_);
    // The exclusive-or holds the pixels that belong to just one of the two regions; empty means
    // the same outline.
    return geometry().size() == look.picture.size() && shape && (*shape ^ look.shape).isEmpty();
}
