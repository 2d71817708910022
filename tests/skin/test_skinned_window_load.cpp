// loadskin on a real window: pictures, hot areas, size and shape, and failures
// that leave the window as it was.
#include "skin/bmp_reader.h"
#include "skin/jpeg_reader.h"
#include "skin/region_from_bitmap.h"

#include "skinned_window_fixture.h"

#include <QDir>
#include <QPainter>
#include <jerror.h>
#include <jpeglib.h>

using namespace quiltmark;

namespace {

// Area 1 has no fields after its four numbers, so it loads as a plain area. Area 2 ends in an
// empty field and FALSE, which makes it a toggle that starts switched off. The uneven spaces after
// the commas must not change the ids or numbers read.
const QString kTwoAreas = QStringLiteral("Count=2\r\n1=BUTTON_NEXT, 10,5,20,10\r\n2=BUTTON_PREV,30,20,15,15, , FALSE");

// An empty mask region also gives true here, but in Qt that stands for no mask at all, so a caller
// must first check that the mask itself is not empty. A window with everything cut away therefore
// needs a region that lies wholly outside its rectangle.
bool region_hides_everything(const QRegion& mask, const QSize& size)
{
    return (mask & QRegion(QRect(QPoint(0, 0), size))).isEmpty();
}

} // namespace

// With no MaskBitmap the colour of MouseUp's pixel (0, 0) is cut from the window's shape. Only the
// shape loses that column: the shown picture still holds the key colour there.
TEST_F(SkinnedWindowTest, LoadWithoutMaskShowsMouseUpKeyedOnItsTopLeftPixel)
{
    write_pictures(QSize(60, 40));
    window.move(123, 45);
    skinned.loadskin(write_skin(kTwoAreas));

    EXPECT_EQ(window.size(), QSize(60, 40));
    EXPECT_EQ(image1->geometry(), QRect(0, 0, 60, 40));
    EXPECT_EQ(window.pos(), QPoint(123, 45)); // the position is kept
    EXPECT_TRUE(same_pixels(image1->picture(), skinned.skin.mouse_up));
    EXPECT_EQ(shown(0, 0), kKey);
    // QImage::pixel returns alpha in the top byte, while the expected constants hold only red,
    // green and blue, so the alpha is masked off before comparing.
    EXPECT_EQ(skinned.skin.mouse_on.pixel(5, 5) & 0xFFFFFF, kOn);
    EXPECT_EQ(skinned.skin.mouse_down.pixel(5, 5) & 0xFFFFFF, kDown);
    // The shown picture shares mouse_up's pixels until it is painted into; a
    // hovered area then shows in it and mouse_up, which restores it, stays as read.
    EXPECT_EQ(image1->picture().constBits(), skinned.skin.mouse_up.constBits());
    skinned.Image1MouseMove(15, 10);
    EXPECT_EQ(shown(15, 10), kOn);
    EXPECT_EQ(skinned.skin.mouse_up.pixel(15, 10) & 0xFFFFFF, kUp);
    skinned.Image1MouseMove(45, 10); // off both areas: area 1 is restored
    EXPECT_EQ(shown(15, 10), kUp);
    // Magenta left column cut away.
    EXPECT_TRUE((window.mask() ^ QRegion(1, 0, 59, 40)).isEmpty());

    EXPECT_EQ(skinned.skin.area_count, 2);
    // Areas are numbered from 1, as in the description file.
    const HotArea& next = skinned.skin.area(1);
    EXPECT_EQ(next.id, QStringLiteral("BUTTON_NEXT"));
    EXPECT_EQ(QRect(next.left, next.top, next.width, next.height), QRect(10, 5, 20, 10));
    EXPECT_FALSE(next.toggleable);
    EXPECT_TRUE(skinned.skin.area(2).toggleable);
    EXPECT_FALSE(skinned.skin.area(2).toggled_on);
}

TEST_F(SkinnedWindowTest, CutOutPixelsStayTransparentWhereTheShapeIsIgnored)
{
    // A compositor that ignores the shape shows what the window paints: the
    // skinned window is translucent and leaves the cut-out column unpainted.
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
    write_pictures(QSize(60, 40));
    skinned.loadskin(write_skin(kTwoAreas));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    // The XOR of two regions holds the points that lie in just one of them, so an empty result
    // means both shapes are equal.
    EXPECT_TRUE((image1->mask() ^ window.mask()).isEmpty());

    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Top, middle and bottom of the cut column. Only the alpha is compared, since the colour of a
    // fully transparent pixel carries no meaning.
    for (const QPoint cut : {QPoint(0, 0), QPoint(0, 20), QPoint(0, 39)})
        EXPECT_EQ(qAlpha(painted.pixel(cut)), 0) << cut.y();
    // The pixel right beside the cut column and the far corner must be fully opaque, so the
    // transparency ends at x = 0.
    EXPECT_EQ(painted.pixel(1, 0), 0xFF000000u | kUp);
    EXPECT_EQ(painted.pixel(59, 39), 0xFF000000u | kUp);
}

// The same window loads all three descriptions in turn, so each must also give the right result on
// top of the skin before it. The pictures and the shape still load; only the area table stays
// empty.
TEST_F(SkinnedWindowTest, CountMissingZeroOrNegativeGivesNoAreas)
{
    write_pictures();
    for (const QString& areas :
        {QStringLiteral("1=BUTTON_NEXT,10,5,20,10"), QStringLiteral("Count=0\r\n1=BUTTON_NEXT,10,5,20,10"),
            QStringLiteral("Count=-1\r\n1=BUTTON_NEXT,10,5,20,10")}) {
        skinned.loadskin(write_skin(areas));
        EXPECT_EQ(skinned.skin.area_count, 0);
        EXPECT_EQ(window.size(), QSize(60, 40));
        EXPECT_FALSE(window.mask().isEmpty());
        // (15, 10) lies inside the rectangle the file still lists as entry 1, so reading that line
        // in spite of Count would show up as a hover.
        skinned.Image1MouseMove(15, 10);
        EXPECT_EQ(skinned.skin.hovered_area, -1);
        EXPECT_EQ(shown(15, 10), kUp);
    }
}

// A key absent from the file is no error, unlike a key present with an empty value, which fails on
// its first number (see the "2=" case further down).
TEST_F(SkinnedWindowTest, MissingAreaKeyIsAnIdOfSizeZero)
{
    write_pictures();
    skinned.loadskin(write_skin(QStringLiteral("Count=3\r\n1=A,1,1,5,5\r\n3=C,40,1,5,5")));
    EXPECT_EQ(skinned.skin.area(2).id, QStringLiteral("ID"));
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            // Hover edges are strict, so a size of zero leaves no point inside: at left 0 and
            // width 0, x would have to satisfy 0 < x < 0. Area 1 starts at 1,1 and so does not
            // cover these nine points either.
            skinned.Image1MouseMove(x, y);
            EXPECT_NE(skinned.skin.hovered_area, 2);
        }
}

// The last field is read without regard to case or surrounding spaces: " true " gives a toggle
// that is on, FALSE one that is off. A missing field or another word, such as "maybe", gives a
// plain area without failing the load. An id of 300 characters is cut to 255.
TEST_F(SkinnedWindowTest, LineFormsReadFromTheFile)
{
    write_pictures();
    const QString long_id(300, QLatin1Char('Z'));
    skinned.loadskin(write_skin(QStringLiteral("Count=4\r\n1=A,1,1,5,5, ,  true \r\n2=B,1,1,5,5,,FALSE\r\n"
                                               "3=BUTTON_PREV,208,100,17,17\r\n4=")
        + long_id + QStringLiteral(",1,1,5,5,,maybe")));
    EXPECT_TRUE(skinned.skin.area(1).toggleable);
    EXPECT_TRUE(skinned.skin.area(1).toggled_on);
    EXPECT_TRUE(skinned.skin.area(2).toggleable);
    EXPECT_FALSE(skinned.skin.area(2).toggled_on);
    EXPECT_EQ(skinned.skin.area(3).left, 208);
    EXPECT_FALSE(skinned.skin.area(3).toggleable);
    EXPECT_EQ(skinned.skin.area(4).id, long_id.left(255));
    EXPECT_FALSE(skinned.skin.area(4).toggleable);
}

TEST_F(SkinnedWindowTest, CountAboveTenReadsTenAreasAndIgnoresTheRest)
{
    write_pictures();
    QString areas = QStringLiteral("Count=99999\r\n");
    // arg replaces every %1, so i = 10 gives "10=A10,10,1,3,3".
    for (int i = 1; i <= 10; ++i)
        areas += QStringLiteral("%1=A%1,%1,1,3,3\r\n").arg(i);
    // This line has words where numbers belong, so parsing it would make the load fail; the load
    // succeeds only because entries past the tenth are not read.
    areas += QStringLiteral("11=not, a, line\r\n");
    skinned.loadskin(write_skin(areas));
    EXPECT_EQ(skinned.skin.area_count, 10);
    EXPECT_EQ(skinned.skin.area(10).id, QStringLiteral("A10"));
}

// The description differs from the disk in the case of both folder and file name, and uses a
// backslash as separator. A plain open would miss these files on a case-sensitive file system.
TEST_F(SkinnedWindowTest, PictureNamesInAnyLetterCaseAndSubfolders)
{
    write_pictures();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Pics")));
    ASSERT_TRUE(QFile::rename(file(QStringLiteral("on.bmp")), file(QStringLiteral("Pics/On.Bmp"))));
    const QString text = QStringLiteral(
        "[BITMAPINFO]\nMouseUpBitmap=UP.BMP\nMouseOnBitmap=pics\\ON.bmp\n"
        "MouseDownBitmap=Down.bmp\n[HOTAREAINFO]\nCount=0\n");
    write_text(file(QStringLiteral("nocase.ini")), text);
    skinned.loadskin(file(QStringLiteral("nocase.ini")));
    EXPECT_EQ(skinned.skin.mouse_on.pixel(3, 3) & 0xFFFFFF, kOn);
    EXPECT_EQ(window.size(), QSize(60, 40));
}

// Both files hold the same JPEG bytes, so the name alone picks the reader: .jpeg is decoded, while
// .jpe ends in the bitmap reader's error.
TEST_F(SkinnedWindowTest, JpegByNameEndingJpegButNotJpe)
{
    write_pictures();
    const QByteArray jpeg = write_jpeg(solid(60, 40, 0xFF808080u));
    write_file(file(QStringLiteral("on.jpeg")), jpeg);
    write_file(file(QStringLiteral("on.jpe")), jpeg);
    skinned.loadskin(write_skin(QStringLiteral("Count=0"), QString(), QStringLiteral("a.ini")));
    const QString good = QStringLiteral(
        "[BITMAPINFO]\nMouseUpBitmap=up.bmp\nMouseOnBitmap=ON.JPEG\n"
        "MouseDownBitmap=down.bmp\n");
    write_text(file(QStringLiteral("jpeg.ini")), good);
    skinned.loadskin(file(QStringLiteral("jpeg.ini")));
    // JPEG is lossy, so the grey may come back slightly off: 125 to 131 passes. Red alone is
    // enough because the source has equal channels.
    EXPECT_NEAR(qRed(skinned.skin.mouse_on.pixel(30, 20)), 0x80, 3);

    QString jpe = good;
    jpe.replace(QStringLiteral("ON.JPEG"), QStringLiteral("on.jpe"));
    write_text(file(QStringLiteral("jpe.ini")), jpe);
    EXPECT_EQ(load_error(file(QStringLiteral("jpe.ini"))), "Bitmap image is not valid");
}

// The mask is larger than the 60 x 40 pictures, and the window takes the mask's size. Rows 0 to 9
// are pure white and drop out; rows 10 to 14 differ from white by one step of red and stay, which
// leaves 70 x 40 starting at y = 10.
TEST_F(SkinnedWindowTest, MaskSizeAndShapeWin)
{
    write_pictures(QSize(60, 40));
    // A 70 x 50 bitmap mask: white cut away, near-white kept.
    QImage mask = solid(70, 50, 0xFF000000u);
    QPainter painter(&mask);
    painter.fillRect(0, 0, 70, 10, QColor(255, 255, 255));
    painter.fillRect(0, 10, 70, 5, QColor(254, 255, 255));
    painter.end();
    write_file(file(QStringLiteral("Mask.Bmp")), write_bmp(mask));
    skinned.loadskin(write_skin(QStringLiteral("Count=0"), QStringLiteral("MaskBitmap=mask.bmp\r\n")));

    EXPECT_EQ(window.size(), QSize(70, 50));
    EXPECT_EQ(image1->size(), QSize(70, 50));
    EXPECT_TRUE((window.mask() ^ QRegion(0, 10, 70, 40)).isEmpty());
    // The shown picture is MouseUp, from the top-left corner: the key column stays
    // (the mask decides the shape now).
    EXPECT_TRUE(same_pixels(image1->picture(), skinned.skin.mouse_up));
}

TEST_F(SkinnedWindowTest, JpegMaskCutsOnlyExactWhite)
{
    write_pictures(QSize(64, 48));
    QImage mask = solid(64, 48, 0xFFFFFFFFu);
    QPainter painter(&mask);
    painter.fillRect(32, 0, 32, 48, QColor(247, 247, 247)); // near white, right half
    painter.fillRect(8, 8, 16, 16, QColor(0, 0, 0));
    painter.end();
    const QByteArray jpeg = write_jpeg(mask, 75);
    write_file(file(QStringLiteral("mask.JPG")), jpeg);
    skinned.loadskin(write_skin(QStringLiteral("Count=0"), QStringLiteral("MaskBitmap=Mask.jpg\r\n")));

    // Compression shifts some pixel values, so the expected shape comes from the decoded file and
    // not from the image as drawn.
    const QImage decoded = decode_jpeg(jpeg);
    // The near-white half has 32 x 48 = 1536 pixels. Asking for more than 32 x 40 = 1280 leaves
    // room for some that decode darker than 240 or to pure white.
    int kept_near_white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool white = (decoded.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            EXPECT_EQ(window.mask().contains(QPoint(x, y)), !white) << x << "," << y;
            if (!white && qRed(decoded.pixel(x, y)) >= 240)
                ++kept_near_white;
        }
    EXPECT_GT(kept_near_white, 32 * 40);                 // the near-white half stays part of the window
    EXPECT_FALSE(window.mask().contains(QPoint(2, 40))); // the white left part is cut
}

// A mask file that cannot be found falls back to the colour key, whereas a missing MouseOn picture
// makes the load fail.
TEST_F(SkinnedWindowTest, MaskNamedButMissingKeysOnMouseUp)
{
    write_pictures();
    skinned.loadskin(write_skin(QStringLiteral("Count=0"), QStringLiteral("MaskBitmap=nothing.bmp\r\n")));
    EXPECT_TRUE((window.mask() ^ QRegion(1, 0, 59, 40)).isEmpty());
    EXPECT_EQ(window.size(), QSize(60, 40));
}

TEST_F(SkinnedWindowTest, LoadingTwiceGivesTheSameWindow)
{
    write_pictures();
    const QString path = write_skin(kTwoAreas);
    skinned.loadskin(path);
    const Snapshot first = snapshot();
    // This load starts from a window that is already shaped and translucent, so state left over
    // from the first one would show in the comparison.
    skinned.loadskin(path);
    expect_same(first, snapshot());
}

TEST_F(SkinnedWindowTest, EveryPixelTransparentHidesTheWholeWindow)
{
    // MouseUp all one colour: keyed on its own top-left pixel, nothing remains.
    write_pictures();
    write_file(file(QStringLiteral("up.bmp")), write_bmp(solid(60, 40, 0xFF336699u)));
    skinned.loadskin(write_skin(QStringLiteral("Count=0")));
    EXPECT_FALSE(window.mask().isEmpty());                              // a shape is set ...
    EXPECT_TRUE(region_hides_everything(window.mask(), window.size())); // ... that shows nothing
}

// Area positions are not checked against the picture. EDGE reaches to x = 85 and y = 65, yet only
// its part within 60 x 40 can be painted and restored.
TEST_F(SkinnedWindowTest, AreasOutsideThePictureLoadAsWritten)
{
    write_pictures();
    skinned.loadskin(write_skin(QStringLiteral("Count=2\r\n1=FAR,500,500,10,10\r\n2=EDGE,55,35,30,30")));
    EXPECT_EQ(skinned.skin.area(1).left, 500);
    skinned.Image1MouseMove(58, 38); // inside EDGE and inside the picture
    EXPECT_EQ(skinned.skin.hovered_area, 2);
    EXPECT_EQ(shown(58, 38), kOn);
    skinned.Image1MouseMove(5, 5);
    EXPECT_EQ(shown(58, 38), kUp);
}

// A load must read and check everything before it touches the window, since a failure in the last
// picture or last area line has to leave the earlier skin in place. The error text is part of the
// contract as well.
TEST_F(SkinnedWindowTest, BadInputFailsWithTheReadersMessageAndChangesNothing)
{
    write_pictures();
    // Loading a skin keeps the hovered number, so it is set here to give the snapshot a known
    // start.
    skinned.skin.hovered_area = -1;
    skinned.loadskin(write_skin(kTwoAreas));
    const Snapshot before = snapshot();

    // Files the cases below name.
    const QByteArray bmp = write_bmp(solid(60, 40, 0xFF102030u));
    write_file(file(QStringLiteral("cut.bmp")), bmp.left(bmp.size() / 2));
    write_file(file(QStringLiteral("notjpeg.jpg")), bmp);
    const QByteArray jpeg = write_jpeg(solid(60, 40, 0xFF102030u));
    write_file(file(QStringLiteral("cut.jpg")), jpeg.left(jpeg.size() / 2));
    // Valid bitmap data under a .png name: the extension alone causes the refusal.
    write_file(file(QStringLiteral("mask.png")), bmp);
    write_file(file(QStringLiteral("empty.bmp")), QByteArray());
    // A bitmap of width 0 (a 0 x 0 picture otherwise whole).
    QByteArray zero = write_bmp(solid(1, 1, 0xFF000000u));
    // In a BMP file, bytes 18 to 21 hold the width and 22 to 25 the height, so this clears both
    // and leaves the rest intact.
    for (int i = 18; i < 26; ++i)
        zero[i] = 0;
    write_file(file(QStringLiteral("zero.bmp")), zero);

    // The messages carry the full path with native separators. An empty picture name adds nothing
    // to the folder, so the expected text then ends in the separator.
    const std::string folder = QDir::toNativeSeparators(dir.path() + QLatin1Char('/')).toStdString();
    struct Case {
        QString ini;
        std::string message;
    };
    // The text stops inside [BITMAPINFO], so a case can append a MaskBitmap line directly or open
    // the next section.
    const QString pictures = QStringLiteral(
        "[BITMAPINFO]\nMouseUpBitmap=up.bmp\nMouseOnBitmap=on.bmp\n"
        "MouseDownBitmap=down.bmp\n");
    const std::vector<Case> cases = {
        {QStringLiteral("[BITMAPINFO]\nMouseUpBitmap=up.bmp\nMouseDownBitmap=down.bmp\n"),
            "Cannot open file " + folder},
        {QStringLiteral("[BITMAPINFO]\nMouseUpBitmap=up.bmp\nMouseOnBitmap=gone.bmp\nMouseDownBitmap=down.bmp\n"),
            "Cannot open file " + folder + "gone.bmp"},
        {QStringLiteral("[BITMAPINFO]\nMouseUpBitmap=cut.bmp\nMouseOnBitmap=on.bmp\nMouseDownBitmap=down.bmp\n"),
            "Bitmap image is not valid"},
        {QStringLiteral("[BITMAPINFO]\nMouseUpBitmap=empty.bmp\nMouseOnBitmap=on.bmp\nMouseDownBitmap=down.bmp\n"),
            "Bitmap image is not valid"},
        {QStringLiteral("[BITMAPINFO]\nMouseUpBitmap=zero.bmp\nMouseOnBitmap=on.bmp\nMouseDownBitmap=down.bmp\n"),
            "Bitmap image is not valid"},
        {QStringLiteral("[BITMAPINFO]\nMouseUpBitmap=up.bmp\nMouseOnBitmap=on.bmp\nMouseDownBitmap=notjpeg.jpg\n"),
            "JPEG error #" + std::to_string(JERR_NO_SOI)},
        {pictures + QStringLiteral("MaskBitmap=mask.png\n[HOTAREAINFO]\nCount=0\n"),
            "Unknown picture file extension (.png)"},
        {pictures + QStringLiteral("MaskBitmap=cut.jpg\n"), "(any JPEG error)"},
        {pictures + QStringLiteral("[HOTAREAINFO]\nCount=2\n1=A,1,1,3,3\n2=\n"), "'' is not a valid integer value"},
        {pictures + QStringLiteral("[HOTAREAINFO]\nCount=1\n1=A,1,x1,3,3\n"), "'x1' is not a valid integer value"},
        {pictures + QStringLiteral("[HOTAREAINFO]\nCount=1\n1=A,1,1,3\n"), "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        write_text(file(QStringLiteral("bad.ini")), c.ini);
        const std::string message = load_error(file(QStringLiteral("bad.ini")));
        // Where a cut JPEG fails decides its error number, so only the start of the message is
        // compared; rfind with position 0 matches nowhere but at the beginning.
        if (c.message == "(any JPEG error)")
            EXPECT_EQ(message.rfind("JPEG error #", 0), 0u) << message;
        else
            EXPECT_EQ(message, c.message) << c.ini.toStdString();
        // Checked after every case, so a change is reported at the input that caused it and each
        // case starts from the same good skin.
        expect_same(before, snapshot());
    }
    // A description file that does not exist reads as empty: the first picture
    // name is empty, so the folder itself is opened.
    EXPECT_EQ(load_error(file(QStringLiteral("missing.ini"))), "Cannot open file " + folder);
    expect_same(before, snapshot());
}
