/*
 * Compares the four windows with literal design values: sizes, captions, fonts, colours, control
 * geometry, menus, timers and effect settings. Much of this is read straight after construction,
 * while geometry settled by a layout and stacking order are read after the window has been shown.
 * The sound settings window may be wider than designed, so its checks work with the extra width.
 * One test grabs rendered pixels instead of asking for properties.
 */
#include "controls/animation_effect.h"
#include "controls/flat_hint.h"
#include "controls/flat_list_box.h"
#include "controls/picture_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "exitscreen/tform4.h"
#include "mainwindow/tform1.h"
#include "nfo/tform2.h"
#include "platform/colour.h"
#include "soundsettings/tform3.h"

#include <QAction>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quiltmark;

namespace {

// grab() renders the widget with its children into a pixmap, even if it has never been shown, so a
// hidden window can be tested too. The point is used directly as an image position, which matches
// widget coordinates at a device pixel ratio of 1.
QColor pixel(QWidget& w, QPoint at) { return QColor(w.grab().toImage().pixel(at)); }

// The flag means something only for a top-level widget, so isWindow() is asked as well.
bool frameless(const QWidget& w) { return w.isWindow() && (w.windowFlags() & Qt::FramelessWindowHint); }

} // namespace

// instance() is followed through a whole lifetime: null before, the address of the live window
// inside the inner block, and null again once the block has destroyed it. The first check also
// needs earlier tests to have destroyed their main windows.
TEST(Windows, DesignedSizesFramesCaptionsAndInstances)
{
    EXPECT_EQ(TForm1::instance(), nullptr);
    {
        TForm1 main;
        TForm2 nfo;
        TForm4 exit;
        TForm3 sound;
        EXPECT_EQ(TForm1::instance(), &main);
        EXPECT_EQ(TForm2::instance(), &nfo);
        EXPECT_EQ(TForm3::instance(), &sound);
        EXPECT_EQ(TForm4::instance(), &exit);
        struct Case {
            QWidget* window;
            QSize size;
            const char* caption;
        };
        // The sound settings window is at least its designed size: it grows where
        // the font in use needs more room for its texts.
        const QSize sound_size(std::max(sound.width(), 322), 280);
        // The sound window's expected width is the larger of its own width and 322, so 340 passes
        // as it is, while 300 would be compared with 322 and fail. Its height and the other
        // windows' sizes must match exactly.
        for (const Case& c : {Case{&main, {377, 251}, "Form1"}, Case{&nfo, {465, 270}, ""},
                 Case{&sound, sound_size, "Sound Settings"}, Case{&exit, {186, 181}, ""}}) {
            EXPECT_EQ(c.window->size(), c.size) << c.caption;
            EXPECT_TRUE(frameless(*c.window)) << c.caption;
            EXPECT_EQ(c.window->windowTitle(), QString::fromLatin1(c.caption));
            // Constructing a window must not show it.
            EXPECT_FALSE(c.window->isVisible());
            // 8 points at 96 pixels per inch are 10.67 pixels, rounded to 11.
            EXPECT_EQ(c.window->font().pixelSize(), 11) << "MS Sans Serif 8 pt";
        }
    }
    EXPECT_EQ(TForm1::instance(), nullptr);
    EXPECT_EQ(TForm4::instance(), nullptr);
}

TEST(Windows, UnskinnedNfoAndExitWindowsShowButtonFace)
{
    TForm1 main;
    TForm2 nfo;
    TForm4 exit;
    const QColor face = colour_from_number(colours::button_face);
    // With the show animation off, the grabs below see the finished window and not a frame of the
    // effect.
    nfo.AnimationEffect1->animateOnShow = false;
    exit.AnimationEffect1->animateOnShow = false;
    nfo.show();
    exit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nfo));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exit));
    EXPECT_EQ(nfo.size(), QSize(465, 270));
    EXPECT_EQ(exit.size(), QSize(186, 181));
    EXPECT_EQ(pixel(nfo, {3, 3}), face);
    // A point close to the far corner of the 465 by 270 window; together with (3, 3) it shows that
    // the face colour reaches across it.
    EXPECT_EQ(pixel(nfo, {460, 265}), face);
    EXPECT_EQ(pixel(exit, {93, 90}), face);
    // The main window is not shown in this test; the grab renders it all the same.
    EXPECT_EQ(pixel(main, {2, 2}), colour_from_number(8470567));
    // Only a loaded skin makes a window translucent.
    for (const QWidget* window : std::initializer_list<const QWidget*>{&main, &nfo, &exit})
        EXPECT_FALSE(window->testAttribute(Qt::WA_TranslucentBackground)) << window->objectName().toStdString();
}

// The properties are read before show(), so they are what the constructor sets. The window is
// shown only for the stacking checks at the end, which need visible children.
TEST(Windows, MainWindowControlsAsDesigned)
{
    TForm1 f;
    // The picture covers the full 377 by 251 window, so the other controls lie over it and their
    // order matters.
    EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 377, 251));
    EXPECT_EQ(f.scrl->geometry(), QRect(15, 156, 265, 18));
    EXPECT_EQ(f.title->geometry(), QRect(320, 48, 16, 13));
    EXPECT_EQ(f.ProgressBar1->geometry(), QRect(16, 24, 265, 11));
    EXPECT_EQ(f.ListBox1->geometry(), QRect(184, 24, 153, 80));

    EXPECT_EQ(f.scrl->text(), QStringLiteral("---"));
    EXPECT_EQ(f.scrl->speed(), 20);
    EXPECT_EQ(f.scrl->backgroundColor(), 5121539);
    EXPECT_EQ(f.scrl->edgeFadeWidth(), 100);
    EXPECT_EQ(f.scrl->textDirection(), TextDirection::RightToLeft);
    EXPECT_EQ(f.scrl->pixelJump(), 1);
    EXPECT_EQ(f.scrl->textLayout(), TextLayout::Center);
    EXPECT_EQ(f.scrl->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.scrl->font().pixelSize(), 11);

    EXPECT_EQ(f.title->caption(), QStringLiteral("title"));
    EXPECT_FALSE(f.title->autoFillBackground());
    EXPECT_EQ(f.title->font().pixelSize(), 11);

    PositionBar& bar = *f.ProgressBar1;
    EXPECT_EQ(bar.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(bar.backgroundColor(), colours::black);
    EXPECT_EQ(bar.barColor1(), colours::green);
    EXPECT_EQ(bar.barColor2(), colours::yellow);
    EXPECT_EQ(bar.barColor3(), colours::green);
    EXPECT_EQ(bar.borderColor1(), colours::black);
    EXPECT_EQ(bar.borderColor2(), colours::black);
    EXPECT_FALSE(bar.showPosText());
    EXPECT_TRUE(bar.showBorder());
    EXPECT_EQ(bar.barColorStyle(), BarColorStyle::ThreeColors);
    EXPECT_EQ(bar.min(), 0);
    EXPECT_EQ(bar.max(), 100);
    EXPECT_EQ(bar.position(), 0);

    FlatListBox& list = *f.ListBox1;
    EXPECT_EQ(list.tag(), -1);
    EXPECT_EQ(list.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(list.color(), 8470567);
    EXPECT_EQ(list.colorItemsRect(), 33023);
    EXPECT_EQ(list.colorArrow(), colours::black);
    EXPECT_EQ(list.colorBorder(), 8623776);
    EXPECT_EQ(list.colorItemsSelect(), 10280695);
    EXPECT_EQ(list.itemHeight(), 17);
    EXPECT_FALSE(list.scrollBars());
    EXPECT_EQ(list.transparentMode(), TransparentMode::None);
    EXPECT_EQ(list.font().pixelSize(), 11);

    AnimationEffect& fx = *f.AnimationEffect1;
    EXPECT_TRUE(fx.animateOnShow);
    EXPECT_TRUE(fx.animateOnHide);
    EXPECT_EQ(fx.delay, 50);
    EXPECT_EQ(fx.frames, 5);
    EXPECT_EQ(fx.steps, 50);
    EXPECT_EQ(fx.fireworkBlasts, 10);
    EXPECT_EQ(fx.effectType, EffectType::Random);

    // Both timers have their intervals set but must not run until something starts them.
    EXPECT_FALSE(f.sndtimer->isActive());
    EXPECT_EQ(f.sndtimer->interval(), 1);
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer1->interval(), 1000);

    // A fatal check, because at(0) and at(1) below need two entries to exist.
    ASSERT_EQ(f.PopupMenu1->actions().size(), 2);
    EXPECT_EQ(f.PopupMenu1->actions().at(0), f.SoundSettings1);
    EXPECT_EQ(f.SoundSettings1->text(), QStringLiteral("Sound Settings"));
    // A submenu appears in its parent's list as its menuAction(), so that action is compared and
    // not the menu.
    EXPECT_EQ(f.PopupMenu1->actions().at(1), f.ChangeSkin1->menuAction());
    EXPECT_EQ(f.ChangeSkin1->title(), QStringLiteral("Change Skin"));
    // The submenu's entry is hidden but still belongs to the menu, so it counts among the two
    // actions above.
    EXPECT_FALSE(f.ChangeSkin1->menuAction()->isVisible());

    EXPECT_EQ(f.FlatHint1->partColour(FlatHint::ColorBorder), 5493503);
    EXPECT_EQ(f.FlatHint1->partColour(FlatHint::ColorArrow), 5493503);
    EXPECT_EQ(f.FlatHint1->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(f.FlatHint1->font().pixelSize(), 11);
    EXPECT_FALSE(f.minimize_pending);

    // Stacking: the picture lies beneath every other control.
    f.show();
    // childAt() skips hidden children, so the window has to be on screen before the stacking can
    // be read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.childAt(20, 160), f.scrl);
    // This point lies in both controls: ListBox1 covers x 184 to 336 and y 24 to 103, ProgressBar1
    // x 16 to 280 and y 24 to 34. The list has to be in front.
    EXPECT_EQ(f.childAt(200, 30), f.ListBox1);
    // Left of the list, where the bar is not covered.
    EXPECT_EQ(f.childAt(20, 28), f.ProgressBar1);
    EXPECT_EQ(f.childAt(5, 240), f.Image1);
}

TEST(Windows, NfoWindowControlsAsDesigned)
{
    TForm2 f;
    EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 465, 270));
    EXPECT_EQ(f.Panel1->geometry(), QRect(8, 16, 449, 225));
    EXPECT_EQ(f.Panel1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(f.Panel1->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.Panel1->font().pixelSize(), 11);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.nfomemo->parentWidget(), f.Panel1);
    // Relative to the panel, not the window, hence (0, 0) although the panel starts at (8, 16).
    EXPECT_EQ(f.nfomemo->geometry(), QRect(0, 0, 449, 225)); // fills the panel
    f.Panel1->setGeometry(20, 30, 200, 100);                 // placed at run time
    // Lets a pending layout request run, so the memo has taken the panel's new size before it is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.nfomemo->geometry(), QRect(0, 0, 200, 100));
    EXPECT_TRUE(f.nfomemo->isReadOnly());
    EXPECT_EQ(f.nfomemo->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(f.nfomemo->font().pixelSize(), 11); // from the panel
    // A read-only memo in the window's face colour blends into the window instead of looking like
    // an input field.
    EXPECT_EQ(f.nfomemo->palette().color(QPalette::Base), colour_from_number(colours::button_face));

    ASSERT_EQ(f.PopupMenu1->actions().size(), 3);
    EXPECT_EQ(f.Copy1->text(), QStringLiteral("Copy"));
    // Shortcut values: 0x4000 is Ctrl, the low byte the key: 16470 is Ctrl+V, 16449 Ctrl+A.
    EXPECT_EQ(f.Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(16470 & 0xFF)));
    // 16470 is 0x4056, and its low byte 0x56 is the letter V. Likewise 16449 is 0x4041, whose low
    // byte 0x41 is A. Qt uses the same codes for letter keys, so the byte can be cast to Qt::Key.
    EXPECT_EQ(f.Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(f.SelectAll1->text(), QStringLiteral("Select All"));
    EXPECT_EQ(f.SelectAll1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(16449 & 0xFF)));
    EXPECT_EQ(f.font1->text(), QStringLiteral("Change Font"));
    EXPECT_TRUE(f.font1->shortcut().isEmpty());

    EXPECT_EQ(f.AnimationEffect1->delay, 100);
    EXPECT_EQ(f.AnimationEffect1->frames, 6);
    EXPECT_EQ(f.AnimationEffect1->steps, 50);
    EXPECT_EQ(f.AnimationEffect1->fireworkBlasts, 10);
    EXPECT_EQ(f.AnimationEffect1->effectType, EffectType::Random);
}

TEST(Windows, ExitWindowControlsAsDesigned)
{
    TForm4 f;
    // The picture fills the whole window, as in the main and nfo windows.
    EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 186, 181));
    EXPECT_EQ(f.AnimationEffect1->delay, 100);
    EXPECT_EQ(f.AnimationEffect1->frames, 6);
    EXPECT_EQ(f.AnimationEffect1->steps, 50);
    EXPECT_TRUE(f.AnimationEffect1->animateOnShow);
    EXPECT_TRUE(f.AnimationEffect1->animateOnHide);
}

TEST(Windows, SoundSettingsWindowAsDesigned)
{
    TForm3 f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The extra width is carried into the expected geometry below. With 20 pixels more, the panel
    // is 336 wide, the list 330, and the button starts at 138.
    const int grown = f.width() - 322; // where the font in use needs more room
    ASSERT_GE(grown, 0);
    EXPECT_EQ(f.height(), 280);
    // The border is taken off on both sides: 322 - 6 = 316 and 280 - 6 = 274.
    EXPECT_EQ(f.Panel1->geometry(), QRect(3, 3, 316 + grown, 274)); // inside the window's border of 3
    EXPECT_EQ(f.Panel1->frameShadow(), QFrame::Sunken);
    // Another 3 pixels on each side: 316 - 6 = 310 and 274 - 6 = 268.
    EXPECT_EQ(f.soundchecklistbox->geometry(), QRect(3, 3, 310 + grown, 268)); // bevel 1 + border 2
    EXPECT_EQ(f.soundchecklistbox->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(f.soundchecklistbox->property("Tag").toInt(), 1);
    EXPECT_EQ(f.soundchecklistbox->palette().color(QPalette::Base), colour_from_number(colours::button_face));
    // Fatal, because item() returns null for a row that does not exist and the loop uses the item
    // without a check.
    ASSERT_EQ(f.soundchecklistbox->count(), 12);
    const char* texts[12] = {
        "Use 8 bit instead of 16 bit for Resolution",
        "Use Mono instead of Stereo Playback",
        "Disable Synchronizers",
        "Normal Ramping (better Quality, abit more CPU usage)",
        "Sensitive Ramping (even better Quality, abit more CPU usage)",
        "Loop playback (else play next song at end)",
        "Play Sound as ProTracker 1 would do",
        "Play Sound as FastTracker 2 would do",
        "Stop all Notes when moving Position",
        "Surround Sound (type1)",
        "Surround Sound (type2)",
        "Stop the Music on a Backwards Jump Effect",
    };
    for (int i = 0; i < 12; ++i) {
        // The table is compared with a separate copy of the texts, so a changed or reordered entry
        // fails here. The order matters because on_click_check reports an option by its row
        // number.
        EXPECT_STREQ(kSoundOptionTexts[i], texts[i]);
        QListWidgetItem* item = f.soundchecklistbox->item(i);
        EXPECT_EQ(item->text(), QString::fromLatin1(texts[i]));
        EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(item->checkState(), Qt::Unchecked);
        EXPECT_EQ(f.soundchecklistbox->visualItemRect(item).height(), 20);
        // Rows follow each other without gaps. The last one spans 220 to 239 in the list, or 223
        // to 242 in the panel, so it ends above the button at 248.
        EXPECT_EQ(f.soundchecklistbox->visualItemRect(item).top(), 20 * i);
    }
    EXPECT_EQ(f.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.Button1->parentWidget(), f.Panel1);
    // The button moves by half of the extra width and keeps its size.
    EXPECT_EQ(f.Button1->geometry(), QRect(128 + grown / 2, 248, 65, 22));
    // The list reaches down to 270 in the panel and so runs beneath the button, which must be in
    // front to get the clicks. The fixed x of 160 stays on the button while grown / 2 is at most
    // 32.
    EXPECT_EQ(f.Panel1->childAt(160, 259), f.Button1); // in front of the list
}
