// The demo disk on scaled screens (QT_SCALE_FACTOR, and the desktop's Xft.dpi),
// on an X server of its own large enough for the windows at 3: at every scale the
// skin's picture is the picture at 1 with each pixel a sharp square of the whole
// factor (2 at 1.25, 1.5 and 2; 3 at 3), the window's shape is the shape at 1
// times that factor, a hot area lights up on its own device pixels, and the NFO
// window (an 80-column code page 437 text in the DOS font) is the window at 1
// with every pixel such a square. Scales that are no number above 0 or absurd
// ones start and end the player as Qt starts a window there, without a crash.
#include "demo_fixture.h"
#include "harness.h"
#include "x11_probe.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <memory>

namespace {

// An NFO of 80 columns: a double frame around lines of text, shades and blocks.
QByteArray eighty_column_nfo()
{
    QByteArray text = "\xC9" + QByteArray(78, '\xCD') + "\xBB\r\n";
    const char* const lines[] = {"  Quiltmark on a scaled screen",
        "  \xB0\xB1\xB2\xDB every pixel a square \xDB\xB2\xB1\xB0", "",
        "  0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ !?()[]{}"};
    for (const char* line : lines) {
        QByteArray middle(line);
        middle = middle.leftJustified(78, ' ');
        text += "\xBA" + middle + "\xBA\r\n";
    }
    text += "\xC8" + QByteArray(78, '\xCD') + "\xBC\r\n";
    return text;
}

// The demo's NFO text colour (generell.ini: NFO=0x00BCD2D9), as the screen shows it.
constexpr QRgb kNfoColour = 0xD9D2BC;

// A rectangle of picture pixels from generell.ini's [Posi] keys "<name>.left" ...
// (the section's keys read in lower case)
QRect posi_rect(const QMap<QString, QString>& posi, const QString& name)
{
    return QRect(posi.value(name + ".left").toInt(), posi.value(name + ".top").toInt(),
        posi.value(name + ".width").toInt(), posi.value(name + ".height").toInt());
}

// The picture pixels of `one` inside `region` that are not a square of `factor`
// pixels of the same colour at the same place of `scaled`; a description of the
// first few.
struct Mismatch {
    int count = 0;
    std::string first;
};
Mismatch not_squares(const QImage& one, const QImage& scaled, int factor, const QRegion& region, bool same_colour)
{
    Mismatch out;
    for (const QRect& rect : region)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QPoint corner(x * factor, y * factor);
                if (!one.rect().contains(x, y) || !scaled.rect().contains(corner + QPoint(factor - 1, factor - 1))) {
                    ++out.count;
                    continue;
                }
                const QRgb expected = same_colour ? one.pixel(x, y) : scaled.pixel(corner);
                bool square = true;
                for (int dy = 0; square && dy < factor; ++dy)
                    for (int dx = 0; square && dx < factor; ++dx)
                        square = (scaled.pixel(corner + QPoint(dx, dy)) & 0xFFFFFF) == (expected & 0xFFFFFF);
                if (!square && ++out.count <= 5)
                    out.first += " " + std::to_string(x) + "," + std::to_string(y);
            }
    return out;
}

QRegion scaled_region(const QRegion& region, int factor)
{
    QRegion out;
    for (const QRect& rect : region)
        out += QRect(rect.topLeft() * factor, rect.size() * factor);
    return out;
}

// What the screen shows of a window at scale 1 or at a whole factor.
struct Shot {
    QImage main, nfo;
    QRegion main_shape, nfo_shape;
};

} // namespace

// The demo disk with the 80-column NFO, started at a scale, and what it shows.
class ScaledPlayer {
public:
    // The disk and the demo skin's pictures and places, once.
    static void prepare()
    {
        if (disk_ || !x_available())
            return;
        disk_ = make_demo_disk(false);
        QFile nfo(disk_->folder() + "/Quiltmark.nfo");
        if (nfo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            nfo.write(eighty_column_nfo());
        const QDir res(demo_folder() + "/resources");
        up_ = QImage(res.filePath("main_up.bmp")).convertToFormat(QImage::Format_RGB32);
        on_ = QImage(res.filePath("main_on.bmp")).convertToFormat(QImage::Format_RGB32);
        nfo_size_ = QImage(res.filePath("nfo_up.bmp")).size();
        main_size_ = QImage(res.filePath("main_mask.bmp")).size();
        areas_ = read_hot_areas(res.filePath("mainskin.ini"));
        nfo_areas_ = read_hot_areas(res.filePath("nfoskin.ini"));
        posi_ = read_ini_section(res.filePath("generell.ini"), "Posi");
        paint_root(kBackground);
    }
    static bool prepared() { return disk_ != nullptr; }
    static Disk& disk() { return *disk_; }

    // Starts the disk with `environment` and waits for its main window: the
    // window of the disk's title whose picture shows the quit button at
    // `factor`, once its fade-in is over.
    void start(const QProcessEnvironment& environment, int factor)
    {
        const QRect quit = area("BUTTON_QUIT");
        move_pointer(2, 2);
        Disk::StartOptions options;
        options.environment = environment;
        disk_->start(options);
        ASSERT_TRUE(wait_until(
            [&] {
                main_ = find_window(main_size_ * factor);
                return main_.id != 0 && shows_scaled(main_, up_, quit, factor);
            },
            15000))
            << describe_windows(disk_->pid()) << disk_->output().toStdString();
        ASSERT_TRUE(wait_for_fade_in(main_.id));
    }
    void start_at(const QString& scale, int factor)
    {
        QProcessEnvironment environment;
        environment.insert("QT_SCALE_FACTOR", scale);
        start(environment, factor);
    }
    void end_disk()
    {
        if (!disk_ || !disk_->running())
            return;
        disk_->terminate(SIGTERM);
        EXPECT_EQ(disk_->wait_for_exit(10000), 128 + SIGTERM) << "ended by SIGTERM";
    }

    // The disk's visible window whose device size is at least `size` and at most
    // a pixel more (a fractional scale rounds the window's size up).
    ShownWindow find_window(QSize size) const
    {
        for (const ShownWindow& w : shown_windows(disk_->pid()))
            if (w.geometry.width() >= size.width() && w.geometry.width() <= size.width() + 1
                && w.geometry.height() >= size.height() && w.geometry.height() <= size.height() + 1)
                return w;
        return {};
    }
    // Whether `window` shows `rect` of `picture` with each pixel a square of `factor`.
    static bool shows_scaled(const ShownWindow& window, const QImage& picture, const QRect& rect, int factor)
    {
        const QImage screen =
            grab_screen(QRect(window.geometry.topLeft() + rect.topLeft() * factor, rect.size() * factor));
        return !screen.isNull()
            && not_squares(picture.copy(rect), screen, factor, QRegion(QRect(QPoint(), rect.size())), true).count == 0;
    }

    static QRect area(const QString& id, const std::vector<SkinArea>& areas = areas_)
    {
        for (const SkinArea& a : areas)
            if (a.id == id)
                return a.rect;
        ADD_FAILURE() << "no hot area " << id.toStdString();
        return {};
    }

    // The main window's picture where no part of the window lies over it (the
    // song list, the title, the scroller and the position bar draw their texts at
    // the screen's own scale).
    static QRegion main_picture_only(const QRegion& shape)
    {
        const int title_centre = posi_.value("title.left").toInt();
        const int title_top = posi_.value("title.top").toInt();
        return shape - posi_rect(posi_, "listbox1") - posi_rect(posi_, "scroller") - posi_rect(posi_, "progressbar")
            - QRect(title_centre - 120, title_top - 4, 240, 28);
    }
    // The NFO window's vertical scroll bar, at the right edge of its text panel.
    static QRect nfo_scroll_bar()
    {
        const QRect memo = posi_rect(posi_, "memo1");
        return QRect(memo.right() - 24, memo.top(), 25, memo.height());
    }

    // The main window's and the NFO window's pixels and shapes, at `factor`.
    Shot take_shot(int factor)
    {
        Shot shot;
        shot.main = grab_screen(main_.geometry);
        shot.main_shape = window_shape(main_.id).value_or(QRegion());
        // The NFO button, then the pointer away from every window.
        const QPoint nfo_button = main_.geometry.topLeft() + area("BUTTON_NFO").center() * factor;
        move_pointer(nfo_button.x() + 2, nfo_button.y());
        QThread::msleep(30);
        click_at(nfo_button.x(), nfo_button.y());
        ShownWindow nfo;
        const QRect exit_button = area("BUTTON_EXIT", nfo_areas_);
        EXPECT_TRUE(wait_until(
            [&] {
                nfo = find_window(nfo_size_ * factor);
                return nfo.id != 0;
            },
            10000))
            << describe_windows(disk_->pid());
        move_pointer(2, 2);
        const QImage nfo_up = QImage(demo_folder() + "/resources/nfo_up.bmp").convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(wait_until([&] { return shows_scaled(nfo, nfo_up, exit_button, factor); }, 10000))
            << "the NFO window's picture did not show";
        // The text is laid out and drawn after the picture: the frame of its
        // first line, in the NFO colour.
        const QRect memo = posi_rect(posi_, "memo1");
        const QRect first_line(memo.topLeft() * factor, QSize(memo.width(), 20) * factor);
        EXPECT_TRUE(wait_until(
            [&] {
                const QImage line = grab_screen(first_line.translated(nfo.geometry.topLeft()));
                int lit = 0;
                for (int y = 0; y < line.height(); ++y)
                    for (int x = 0; x < line.width(); ++x)
                        lit += (line.pixel(x, y) & 0xFFFFFF) == kNfoColour;
                return lit > 600 * factor * factor;
            },
            10000))
            << "the NFO text did not show";
        shot.nfo = grab_screen(nfo.geometry);
        shot.nfo_shape = window_shape(nfo.id).value_or(QRegion());
        return shot;
    }

    // The windows at 1, taken once.
    static const Shot& at_one()
    {
        static const Shot shot = [] {
            ScaledPlayer run;
            run.start_at("1", 1);
            Shot taken = run.take_shot(1);
            run.end_disk();
            return taken;
        }();
        return shot;
    }

    // Every check of a scale: its picture and NFO window are those at 1 with
    // each pixel a square of `factor`, its shapes the shapes at 1 times the factor.
    void expect_scaled_look(int factor)
    {
        const Shot& one = at_one();
        const Shot scaled = take_shot(factor);
        ASSERT_FALSE(scaled.main.isNull());
        ASSERT_FALSE(scaled.nfo.isNull());

        EXPECT_TRUE((scaled.main_shape ^ scaled_region(one.main_shape, factor)).isEmpty())
            << "the main window's shape is not the shape at 1 times " << factor;
        EXPECT_TRUE((scaled.nfo_shape ^ scaled_region(one.nfo_shape, factor)).isEmpty())
            << "the NFO window's shape is not the shape at 1 times " << factor;

        const Mismatch main = not_squares(one.main, scaled.main, factor, main_picture_only(one.main_shape), true);
        EXPECT_EQ(main.count, 0) << "main window picture pixels, first at" << main.first;
        // The NFO window whole, its text in the DOS font included; the scroll bar
        // is drawn by the window style, whose arrows' edges may shade a little
        // differently: there only sharp squares.
        const QRegion nfo = one.nfo_shape - nfo_scroll_bar();
        const Mismatch text = not_squares(one.nfo, scaled.nfo, factor, nfo, true);
        EXPECT_EQ(text.count, 0) << "NFO window pixels, first at" << text.first;
        const Mismatch bar = not_squares(one.nfo, scaled.nfo, factor, one.nfo_shape & nfo_scroll_bar(), false);
        EXPECT_EQ(bar.count, 0) << "NFO scroll bar pixels, first at" << bar.first;
    }

    // A hot area lights up from the first device pixel of its first inside
    // picture column (its left column is outside it) and goes out one device pixel
    // to the left.
    void expect_area_on_its_device_pixels(int factor)
    {
        const QRect next = area("BUTTON_NEXT");
        const QPoint origin = main_.geometry.topLeft();
        const int y = origin.y() + (next.top() + next.height() / 2) * factor;
        move_pointer(origin.x() + (next.left() + 1) * factor, y);
        EXPECT_TRUE(wait_until([&] { return shows_scaled(main_, on_, next, factor); }, 3000))
            << "not lit on its first inside device pixel";
        move_pointer(origin.x() + (next.left() + 1) * factor - 1, y);
        EXPECT_TRUE(wait_until([&] { return shows_scaled(main_, up_, next, factor); }, 3000))
            << "still lit one device pixel to the left";
    }

    ShownWindow main_;

private:
    static inline std::unique_ptr<Disk> disk_;
    static inline QImage up_, on_;
    static inline QSize nfo_size_, main_size_;
    static inline std::vector<SkinArea> areas_, nfo_areas_;
    static inline QMap<QString, QString> posi_;
};

class ScaledScreens : public ::testing::Test, protected ScaledPlayer {
protected:
    static void SetUpTestSuite() { prepare(); }

    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
        ASSERT_TRUE(prepared()) << "the demo disk could not be made";
        // The windows at 1, before any other start.
        ASSERT_FALSE(at_one().main.isNull());
        ASSERT_FALSE(at_one().nfo.isNull());
    }
    void TearDown() override
    {
        set_x_resources(QByteArray());
        end_disk();
    }
};

TEST_F(ScaledScreens, AtTwoEveryPixelIsATwoByTwoSquareAndTheShapesAreDoubled)
{
    start_at("2", 2);
    expect_area_on_its_device_pixels(2);
    expect_scaled_look(2);
}

TEST_F(ScaledScreens, AtThreeEveryPixelIsAThreeByThreeSquareAndTheShapesAreTripled)
{
    start_at("3", 3);
    expect_area_on_its_device_pixels(3);
    expect_scaled_look(3);
}

// 1.25 and 1.5 draw the skins at 2: the window is the window at 2, its picture,
// shape and hot areas on the same device pixels, although its window pixels are
// not picture pixels.
TEST_F(ScaledScreens, AtFractionalScalesPictureShapeAndHotAreasLieOnTheSquaresOfTwo)
{
    for (const char* scale : {"1.25", "1.5"}) {
        SCOPED_TRACE(scale);
        start_at(scale, 2);
        expect_area_on_its_device_pixels(2);
        expect_scaled_look(2);
        end_disk();
    }
}

// The desktop's own setting: Xft.dpi 144 is a scale of 1.5 (Qt's default
// rounding keeps it), drawn at 2.
TEST_F(ScaledScreens, TheDesktopsXftDpiScalesAsQtScaleFactorDoes)
{
    ASSERT_TRUE(set_x_resources("Xft.dpi:\t144\n"));
    start(QProcessEnvironment(), 2);
    EXPECT_TRUE((window_shape(main_.id).value_or(QRegion()) ^ scaled_region(at_one().main_shape, 2)).isEmpty());
    const Mismatch main =
        not_squares(at_one().main, grab_screen(main_.geometry), 2, main_picture_only(at_one().main_shape), true);
    EXPECT_EQ(main.count, 0) << "first at" << main.first;
}

// A scale of 0, below 0, far below 1 or absurdly large: the player starts, its
// start-up goes through to the first song playing (whatever Qt makes of its
// windows there: at 0 and below it makes none that can be seen) and it ends on
// SIGTERM as always, leaving no resource folder.
TEST_F(ScaledScreens, NonsenseScalesNeitherCrashNorLeaveAnythingBehind)
{
    const std::unique_ptr<Disk> with_songs = make_demo_disk(true);
    for (const char* scale : {"0", "-1", "0.1", "100"}) {
        SCOPED_TRACE(scale);
        QProcessEnvironment environment;
        environment.insert("QT_SCALE_FACTOR", scale);
        Disk::StartOptions options;
        options.environment = environment;
        with_songs->start(options);
        EXPECT_TRUE(with_songs->wait_for_frames(44100, 20000)) << with_songs->output().toStdString();
        EXPECT_TRUE(with_songs->running()) << with_songs->output().toStdString();
        with_songs->terminate(SIGTERM);
        EXPECT_EQ(with_songs->wait_for_exit(15000), 128 + SIGTERM) << with_songs->output().toStdString();
        EXPECT_TRUE(with_songs->resource_folders().isEmpty());
    }
}
