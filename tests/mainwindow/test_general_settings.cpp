// read_general_settings on a real main window: defaults, value forms, the songs,
// the fixed defaults, the scroller's fade and the title's place.
#include "controls/flat_hint.h"
#include "controls/flat_list_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "mainwindow/general_settings.h"
#include "platform/fonts.h"
#include "player_fixture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

using namespace quiltmark;

namespace {

using GeneralSettings = PlayerTest;

// The colours the fresh window starts with; a reading without the matching keys has to end up with
// them again.
constexpr ColourNumber kDesignedListColour = 8470567;
constexpr ColourNumber kDesignedScrollerBackground = 5121539;

} // namespace

// The path names a file that was not written, so each expectation is a default. Some defaults are
// constants, such as 16777215 for the selected entry, and others are whatever the window already
// had.
TEST_F(GeneralSettings, NoFileGivesEveryDefault)
{
    // These values are taken before the reading, because afterwards there would be nothing left to
    // tell a kept value from an overwritten one.
    const QPoint title_place = form->title->pos();
    const ColourNumber title_colour = form->title->fontColor();
    const QString title_face = form->title->font().family();
    const int title_points = font_points(form->title->font());
    const ColourNumber list_text = form->ListBox1->fontColor();
    const QRect scroller = form->scrl->geometry();
    const QRect bar = form->ProgressBar1->geometry();

    read_general_settings(*form, path(QStringLiteral("generell.ini")), true);

    FlatListBox& list = *form->ListBox1;
    EXPECT_EQ(list.color(), kDesignedListColour);
    EXPECT_EQ(list.colorItemsRect(), kDesignedListColour);
    EXPECT_EQ(list.colorBorder(), kDesignedListColour);
    // The arrow has no colour of its own here: it takes the list's text colour.
    EXPECT_EQ(list.colorArrow(), list_text);
    EXPECT_EQ(list.fontColor(), list_text);
    EXPECT_EQ(list.colorItemsSelect(), 16777215);
    EXPECT_EQ(list.transparentMode(), TransparentMode::Always);
    EXPECT_FALSE(list.scrollBars());
    EXPECT_EQ(list.count(), 0);

    FlatHint& hint = *form->FlatHint1;
    EXPECT_EQ(hint.partColour(FlatHint::ColorArrow), 16777215);
    EXPECT_EQ(hint.partColour(FlatHint::ColorArrowBackground), 16777215);
    EXPECT_EQ(hint.partColour(FlatHint::ColorBackground), 16777215);
    EXPECT_EQ(hint.partColour(FlatHint::ColorBorder), kDesignedListColour);
    // The hint copies the list's face, pixel size and text colour, so a change to the list's font
    // has to reach the hint too.
    EXPECT_EQ(hint.font().family(), list.font().family());
    EXPECT_EQ(hint.font().pixelSize(), list.font().pixelSize());
    EXPECT_EQ(hint.fontColor(), list_text);

    EXPECT_EQ(form->scrl->backgroundColor(), kDesignedScrollerBackground);
    EXPECT_EQ(form->ProgressBar1->backgroundColor(), kDesignedScrollerBackground);
    EXPECT_EQ(form->scrl->geometry(), scroller);
    EXPECT_EQ(form->ProgressBar1->geometry(), bar);

    EXPECT_EQ(form->title->caption(), QStringLiteral("title"));
    EXPECT_EQ(form->title->fontColor(), title_colour);
    EXPECT_EQ(form->title->font().family(), title_face);
    EXPECT_EQ(font_points(form->title->font()), title_points);
    EXPECT_EQ(form->title->pos(), title_place); // no "title.left": the title stays

    const NfoSettings& nfo = process_state().nfo_settings;
    EXPECT_EQ(nfo.colour, 16777215);
    EXPECT_EQ(nfo.background, 0);
    EXPECT_EQ(nfo.font_name, QStringLiteral("Dos_font"));
    EXPECT_EQ(nfo.font_size, 9);
    EXPECT_EQ(nfo.left, 0);
    EXPECT_EQ(nfo.top, 0);
    EXPECT_EQ(nfo.width, 10);
    EXPECT_EQ(nfo.height, 10);
    // The second part of this entry is the NFO colour, so it changes along with nfo.colour: 255
    // there gives "Quilt;255" in the next test.
    EXPECT_EQ(process_state().highlight_list, QStringLiteral("Quilt;16777215"));

    ASSERT_TRUE(process_state().catalogue.has_value());
    EXPECT_EQ(process_state().catalogue->count(), 0);
    // No songs: the list moves down by half its placed height and becomes 15 high
    // (which the control snaps to its bare margin).
    EXPECT_EQ(list.y(), 24 + 80 / 2);
    EXPECT_EQ(list.height(), flat_list_box_snapped_height(15, 17, false));
}

// Numbers may be decimal, quoted, or hexadecimal after $ or 0x. Section and key names match in any
// case, and spaces around the equals sign and quotes around a value are not part of it. The keys
// below mix these forms on purpose, so each expectation also checks one spelling.
TEST_F(GeneralSettings, ValuesInEveryForm)
{
    const QString file = write_file(QStringLiteral("generell.ini"), R"([color]
Title=0xFF
modlist background=$00FF00
modlist=$FF0000
Scroller Background=-2147483640
NFO=255
posbar1=0x123456
posbar2="42"
[Font]
modlist=Courier
modlist size=$C
NFO=Terminal
NFO size=0x10
[POSI]
ListBox1.Left=$10
ProgressBar.width=0x64
Memo1.left=7
Memo1.top=8
Memo1.width=300
Memo1.height=200
[NFO]
title = "My Disk"
)");
    read_general_settings(*form, file, true);

    EXPECT_EQ(form->title->fontColor(), 255);
    EXPECT_EQ(form->title->caption(), QStringLiteral("My Disk"));
    FlatListBox& list = *form->ListBox1;
    EXPECT_EQ(list.color(), 0x00FF00);
    EXPECT_EQ(list.colorItemsRect(), 0x00FF00);
    EXPECT_EQ(list.colorBorder(), 0x00FF00); // "modlist border" missing: the background
    // The one key "modlist" colours the list's text, its arrow and the hint's text.
    EXPECT_EQ(list.fontColor(), 0xFF0000);
    EXPECT_EQ(list.colorArrow(), 0xFF0000);
    EXPECT_EQ(form->FlatHint1->partColour(FlatHint::ColorBorder), 0x00FF00);
    EXPECT_EQ(form->FlatHint1->fontColor(), 0xFF0000);
    // $10 is hexadecimal, so the list stands at 16 and not at 10.
    EXPECT_EQ(list.x(), 16);
    EXPECT_EQ(list.font().family(), QStringLiteral("Courier"));
    // $C is 12; the size is given in points, while the hint is compared in pixels because it takes
    // over the list's finished font.
    EXPECT_EQ(font_points(list.font()), 12);
    EXPECT_EQ(form->FlatHint1->font().pixelSize(), list.font().pixelSize());

    // A system colour stays a system colour and draws as the palette's window text.
    EXPECT_EQ(form->scrl->backgroundColor(), colours::window_text);
    // The position bar has no background key of its own in this file and follows the scroller's.
    EXPECT_EQ(form->ProgressBar1->backgroundColor(), colours::window_text);
    EXPECT_EQ(colour_from_number(form->scrl->backgroundColor()), QGuiApplication::palette().color(QPalette::Text));

    EXPECT_EQ(form->ProgressBar1->barColor1(), 0x123456);
    // The quotes are taken off before the number is read.
    EXPECT_EQ(form->ProgressBar1->barColor2(), 42);
    EXPECT_EQ(form->ProgressBar1->width(), 100);

    const NfoSettings& nfo = process_state().nfo_settings;
    EXPECT_EQ(nfo.colour, 255);
    EXPECT_EQ(process_state().highlight_list, QStringLiteral("Quilt;255"));
    EXPECT_EQ(nfo.font_name, QStringLiteral("Terminal"));
    EXPECT_EQ(nfo.font_size, 16);
    EXPECT_EQ(nfo.left, 7);
    EXPECT_EQ(nfo.top, 8);
    EXPECT_EQ(nfo.width, 300);
    EXPECT_EQ(nfo.height, 200);
}

// What a bad value falls back to depends on the key. "modlist" keeps the colour the window has at
// that moment, while "modlist select" falls back to the constant 16777215. The text 12abc must be
// refused as a whole and not read as 12.
TEST_F(GeneralSettings, NotANumberGivesTheCurrentValue)
{
    // A colour that is no default, so that finding it again proves it was kept.
    form->ListBox1->setFontColor(1234);
    const QString file = write_file(QStringLiteral("generell.ini"), "[Color]\nmodlist=red\nmodlist select=12abc\n");
    read_general_settings(*form, file, true);
    EXPECT_EQ(form->ListBox1->fontColor(), 1234);
    EXPECT_EQ(form->ListBox1->colorItemsSelect(), 16777215);
}

// Only the number 0 switches transparency off. Another number, a word and a missing key each give
// Always.
TEST_F(GeneralSettings, TransparencyFromTrans)
{
    struct Case {
        const char* line;
        TransparentMode mode;
    };
    for (const Case c : {Case{"trans=0", TransparentMode::None}, Case{"trans=1", TransparentMode::Always},
             Case{"trans=7", TransparentMode::Always}, Case{"trans=yes", TransparentMode::Always},
             Case{"other=0", TransparentMode::Always}}) {
        const QString file = write_file(QStringLiteral("generell.ini"), QByteArray("[Misc]\n") + c.line + "\n");
        // NotFocused is none of the expected results, so a reading that left the mode alone would
        // fail in every case, and no case can pass on what the one before it left behind.
        form->ListBox1->setTransparentMode(TransparentMode::NotFocused);
        read_general_settings(*form, file, true);
        EXPECT_EQ(form->ListBox1->transparentMode(), c.mode) << c.line;
    }
}

// Songs are numbered from 1 and the reading ends at the first number without a name. Here name3 is
// missing, so name4 is not reached although it is complete.
TEST_F(GeneralSettings, SongsStopAtTheFirstGap)
{
    const QString file = write_file(QStringLiteral("generell.ini"), R"([MODs]
name1=First
author1=Ann
file1=one.mod
scroller1=Hello there
name2=Second
file2=two.xm
name4=Fourth
author4=Nobody
)");
    read_general_settings(*form, file, true);
    const SongCatalogue& songs = *process_state().catalogue;
    ASSERT_EQ(songs.count(), 2);
    EXPECT_EQ(songs.titles, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    // The second song has no author key and gets the fixed name, and no scroller key and gets an
    // empty text. Filling these gaps keeps the four lists equally long, so one index fits them
    // all.
    EXPECT_EQ(songs.authors, (QStringList{QStringLiteral("Ann"), QStringLiteral("Quiltmark")}));
    EXPECT_EQ(songs.files, (QStringList{QStringLiteral("one.mod"), QStringLiteral("two.xm")}));
    EXPECT_EQ(songs.scroller_texts, (QStringList{QStringLiteral("Hello there"), QString()}));
    ASSERT_EQ(form->ListBox1->count(), 2);
    // An entry is the title, a run of dots and the author; the number of dots depends on the
    // list's width, so only the two ends are compared.
    EXPECT_TRUE(form->ListBox1->items().at(0).startsWith(QStringLiteral("First..")));
    EXPECT_TRUE(form->ListBox1->items().at(0).endsWith(QStringLiteral(".Ann")));
    EXPECT_TRUE(form->ListBox1->items().at(1).endsWith(QStringLiteral(".Quiltmark")));
}

// For these keys the default is a constant. The second file leaves them out, and the values of the
// first must not survive: the width goes from 300 back to 10 although the same file sets the
// height.
TEST_F(GeneralSettings, FixedDefaultsResetOnTheNextReading)
{
    const QString first =
        write_file(QStringLiteral("a.ini"), "[Posi]\nMemo1.width=300\n[Color]\nNFO=255\nmodlist select=99\n");
    const QString second = write_file(QStringLiteral("b.ini"), "[Posi]\nMemo1.height=50\n");
    read_general_settings(*form, first, true);
    EXPECT_EQ(process_state().nfo_settings.width, 300);
    EXPECT_EQ(form->ListBox1->colorItemsSelect(), 99);
    read_general_settings(*form, second, false);
    EXPECT_EQ(process_state().nfo_settings.width, 10);
    EXPECT_EQ(process_state().nfo_settings.height, 50);
    EXPECT_EQ(process_state().nfo_settings.colour, 16777215);
    // The entry is built anew from the colour that has just been reset, not left over from the
    // first file.
    EXPECT_EQ(process_state().highlight_list, QStringLiteral("Quilt;16777215"));
    EXPECT_EQ(form->ListBox1->colorItemsSelect(), 16777215);
}

// The opposite of the test before: the scroller's colour and place default to what the window has
// now, so a file without these keys leaves 777 and 40 in force.
TEST_F(GeneralSettings, CurrentDefaultsKeepThePreviousReading)
{
    const QString first = write_file(QStringLiteral("a.ini"), "[Color]\nscroller=777\n[Posi]\nscroller.top=40\n");
    // The file exists but is empty, so every key is missing.
    const QString second = write_file(QStringLiteral("b.ini"), "");
    read_general_settings(*form, first, true);
    read_general_settings(*form, second, false);
    EXPECT_EQ(form->scrl->fontColor(), 777);
    EXPECT_EQ(form->scrl->y(), 40);
}

// Two fades wider than half the scroller would overlap. With a width of 176 the limit is 176 / 2 =
// 88, which is below the designed 100 and therefore takes effect.
TEST_F(GeneralSettings, ScrollerFadeLimitedToHalfItsWidth)
{
    // If the designed fade were 88 or less, the narrow scroller would not lower it and the test
    // would show nothing.
    ASSERT_EQ(form->scrl->edgeFadeWidth(), 100);
    const QString narrow = write_file(QStringLiteral("a.ini"), "[Posi]\nscroller.width=176\n");
    read_general_settings(*form, narrow, true);
    EXPECT_EQ(form->scrl->width(), 176);
    EXPECT_EQ(form->scrl->edgeFadeWidth(), 88);
    // The fade is never raised again.
    const QString wide = write_file(QStringLiteral("b.ini"), "[Posi]\nscroller.width=400\n");
    read_general_settings(*form, wide, false);
    // Half of 400 is 200, yet the fade neither grows to that nor returns to 100.
    EXPECT_EQ(form->scrl->edgeFadeWidth(), 88);
}

// A given title.left is the caption's centre, but without the key the present left edge has to
// stay. If that edge were taken for a centre, the title would move left by half its width on each
// reading, which is why the file is read three times.
TEST_F(GeneralSettings, TitleWithoutLeftKeyDoesNotDrift)
{
    const QString file =
        write_file(QStringLiteral("generell.ini"), "[NFO]\ntitle=A rather long disk title\n[Posi]\ntitle.top=30\n");
    const int left = form->title->x();
    for (int reading = 0; reading < 3; ++reading) {
        // Only the first pass counts as the first reading; the later ones are repeated readings,
        // as when a skin is loaded.
        read_general_settings(*form, file, reading == 0);
        EXPECT_EQ(form->title->x(), left) << reading;
        EXPECT_EQ(form->title->y(), 30);
    }
    // A value that is not a number counts as missing.
    const QString junk = write_file(QStringLiteral("junk.ini"), "[Posi]\ntitle.left=middle\n");
    read_general_settings(*form, junk, false);
    EXPECT_EQ(form->title->x(), left);
}

// With the centre at 255, a caption of 100 pixels starts at 255 - 50 = 205. One of 101 pixels also
// starts at 205, because 101 / 2 is cut to 50; the odd width is there to pin down that rounding.
TEST_F(GeneralSettings, TitleLeftIsTheCentre)
{
    // Captions 100 and 101 pixels wide in the title's font, whatever font this system has.
    read_general_settings(*form, path(QStringLiteral("none.ini")), true);
    // The measurement comes after a reading, so that it uses the font the reader leaves on the
    // title.
    const QFontMetrics metrics(form->title->font(), form->title);
    QString caption_of[2];
    // Tries rows of wide and narrow letters until both widths have turned up; the limits keep the
    // search finite when a font offers neither.
    for (int wide = 0; wide <= 40 && (caption_of[0].isEmpty() || caption_of[1].isEmpty()); ++wide)
        for (int narrow = 0; narrow <= 80; ++narrow) {
            const QString caption = QString(wide, QLatin1Char('W')) + QString(narrow, QLatin1Char('i'));
            const int width = metrics.horizontalAdvance(caption);
            // The width less 100 is the index, 0 or 1, and the first caption found for a width is
            // kept.
            if ((width == 100 || width == 101) && caption_of[width - 100].isEmpty())
                caption_of[width - 100] = caption;
        }
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(caption_of[i].isEmpty()) << "no caption " << 100 + i << " pixels wide";
        const QString file = write_file(
            QStringLiteral("generell.ini"), "[NFO]\ntitle=" + caption_of[i].toLatin1() + "\n[Posi]\ntitle.left=255\n");
        read_general_settings(*form, file, false);
        // Checks that the title measures the caption as the search did; otherwise the place below
        // would prove nothing.
        EXPECT_EQ(form->title->captionWidth(), 100 + i);
        EXPECT_EQ(form->title->x(), 205) << 100 + i;
        // Read again: the same place, no drift.
        read_general_settings(*form, file, false);
        EXPECT_EQ(form->title->x(), 205);
    }
}

// A reading with false as its last argument takes the layout but not the songs: "Other" from the
// skin is ignored, while the entries are built again for the new width.
TEST_F(GeneralSettings, SkinReloadKeepsSongsSelectionAndTag)
{
    const QString disk = write_file(QStringLiteral("generell.ini"), R"([MODs]
name1=One
name2=Two
name3=Three
[Posi]
listbox1.width=300
listbox1.height=200
)");
    const QString skin = write_file(QStringLiteral("skin.ini"), R"([MODs]
name1=Other
[Posi]
listbox1.width=150
)");
    read_general_settings(*form, disk, true);
    FlatListBox& list = *form->ListBox1;
    ASSERT_EQ(list.count(), 3);
    const QString wide_entry = list.items().at(1);
    // Tag and selection are set to different songs so that the result shows which of the two
    // decides.
    list.setTag(1);
    list.setItemIndex(2); // the selection follows the Tag, not the last click
    read_general_settings(*form, skin, false);
    EXPECT_EQ(process_state().catalogue->titles,
        (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.tag(), 1);
    EXPECT_EQ(list.itemIndex(), 1);
    EXPECT_LT(list.items().at(1).size(), wide_entry.size()); // narrower list, fewer dots
    EXPECT_TRUE(list.items().at(1).startsWith(QStringLiteral("Two..")));

    // A Tag of -1 stands for no song, so the selection is cleared instead of being put on an
    // entry.
    list.setTag(-1);
    read_general_settings(*form, skin, false);
    EXPECT_EQ(list.itemIndex(), -1);
}

// Where file names are case-sensitive, opening the lower-case path directly finds nothing, so the
// name has to be matched against the folder's files.
TEST_F(GeneralSettings, FileNameMatchedWithoutCase)
{
    write_file(QStringLiteral("GENERELL.INI"), "[NFO]\ntitle=Found\n");
    read_general_settings(*form, path(QStringLiteral("generell.ini")), true);
    EXPECT_EQ(form->title->caption(), QStringLiteral("Found"));
}

// Uses the ends of the 32-bit range, where adding, halving or changing the sign can overflow:
// -2147483648 has no positive counterpart. The exact geometry is left open; the songs have to be
// listed and the fade must not become negative.
TEST_F(GeneralSettings, AbsurdValuesDoNotBreakTheWindow)
{
    const QString file = write_file(QStringLiteral("generell.ini"), R"([Font]
modlist size=2147483647
title size=-2147483648
[Posi]
listbox1.width=2147483647
listbox1.height=-2147483648
listbox1.top=2147483647
title.left=-2147483648
scroller.width=-5
[MODs]
name1=A
name2=B
)");
    read_general_settings(*form, file, true);
    EXPECT_EQ(form->ListBox1->count(), 2);
    // Half of a width of -5 would be a negative fade.
    EXPECT_GE(form->scrl->edgeFadeWidth(), 0);
    // The second reading starts from the extreme geometry the first one left, which the defaults
    // taken from the window then go through again.
    read_general_settings(*form, file, false);
    EXPECT_EQ(form->ListBox1->count(), 2);
}
