/*
 * Builds the main window's controls with their starting geometry, fonts and colours, and routes
 * mouse presses on them. A press first gives the window the keyboard focus; on the picture, the
 * scroller and the title it also goes to the skin engine `skinned`. Playing, seeking and timer
 * ticks are connected from outside through the public members, so both timers leave the
 * constructor stopped. Closing runs the `on_close` hook and then goes ahead.
 */
#include "mainwindow/tform1.h"

#include "controls/animation_effect.h"
#include "controls/flat_hint.h"
#include "controls/flat_list_box.h"
#include "controls/picture_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "ui/window_setup.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QTimer>

namespace quiltmark {

namespace {
// Red is the lowest byte and blue the highest: 129 * 65536 + 64 * 256 + 39 = 8470567.
constexpr ColourNumber kMainBackground = 8470567;     // red 39, green 64, blue 129
constexpr ColourNumber kScrollerBackground = 5121539; // red 3, green 38, blue 78
constexpr ColourNumber kItemsRect = 33023;            // red 255, green 128, blue 0
constexpr ColourNumber kHintBorder = 5493503;         // red 255, green 210, blue 83
} // namespace

// `skinned` takes a reference to the picture, so `Image1` must stay declared before it in the
// class: members are initialised in declaration order. The controls are children of the window,
// which deletes them.
TForm1::TForm1(QWidget* parent)
    : SingleForm(parent, Placement::MainWindow), Image1(new PictureBox(this)), skinned(*this, *Image1)
{
    set_up_window(*this, QStringLiteral("Form1"), QSize(377, 251), kMainBackground);
    // The window itself takes the keys; its controls take no focus.
    setFocusPolicy(Qt::StrongFocus);

    PopupMenu1 = new QMenu(this);
    SoundSettings1 = PopupMenu1->addAction(QStringLiteral("Sound Settings"));
    SoundSettings1->setObjectName(QStringLiteral("SoundSettings1"));
    ChangeSkin1 = PopupMenu1->addMenu(QStringLiteral("Change Skin"));
    ChangeSkin1->setObjectName(QStringLiteral("ChangeSkin1"));
    ChangeSkin1->menuAction()->setVisible(false); // shown once it has more than one skin

    // Before the press handler: a command may give another window the focus (the NFO button).
    connect(Image1, &PictureBox::mousePressed, this, [this] { take_focus(); });
    set_up_picture(*Image1, skinned, QSize(377, 251));
    // Connected after set_up_picture, and slots run in connection order, so the menu opens last.
    // popup() returns at once instead of waiting for a choice.
    connect(Image1, &PictureBox::mousePressed, this, [this](Qt::MouseButton button, int, int) {
        if (button == Qt::RightButton)
            PopupMenu1->popup(QCursor::pos());
    });

    // Siblings created later lie on top, so this and the following controls must come after
    // `Image1`, which covers the whole client area.
    scrl = new ScrollingText(this);
    scrl->setObjectName(QStringLiteral("scrl"));
    scrl->setGeometry(15, 156, 265, 18);
    scrl->setFont(make_font(QStringLiteral("MS Sans Serif"), 8));
    scrl->setSpeed(20);
    scrl->setPixelJump(1);
    scrl->setBackgroundColor(kScrollerBackground);
    scrl->setEdgeFadeWidth(100);
    scrl->setTextDirection(TextDirection::RightToLeft);
    scrl->setTextLayout(TextLayout::Center);
    scrl->setText(QStringLiteral("---"));
    connect(scrl, &ScrollingText::mousePressed, this, [this](Qt::MouseButton button, int, int) {
        take_focus();
        skinned.Image1MouseDown(button);
    });

    title = new TextLabel(this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(make_font(QStringLiteral("MS Sans Serif"), 8));
    title->setText(QStringLiteral("title"));
    title->setGeometry(320, 48, 16, 13);
    connect(title, &TextLabel::mousePressed, this, [this](Qt::MouseButton button, int, int) {
        take_focus();
        skinned.Image1MouseDown(button);
        if (button == Qt::RightButton)
            PopupMenu1->popup(QCursor::pos());
    });

    ProgressBar1 = new PositionBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 24, 265, 11);
    ProgressBar1->setCursor(Qt::PointingHandCursor);
    ProgressBar1->setBackgroundColor(colours::black);
    ProgressBar1->setBarColor1(colours::green);
    ProgressBar1->setBarColor2(colours::yellow);
    ProgressBar1->setBarColor3(colours::green);
    ProgressBar1->setBorderColor1(colours::black);
    ProgressBar1->setBorderColor2(colours::black);
    ProgressBar1->setBarColorStyle(BarColorStyle::ThreeColors);
    ProgressBar1->setShowBorder(true);
    ProgressBar1->setShowPosText(false);
    ProgressBar1->setMin(0);
    ProgressBar1->setMax(100);
    ProgressBar1->setPosition(0);
    connect(ProgressBar1, &PositionBar::mousePressed, this, [this] { take_focus(); });

    // Created after `title` and `ProgressBar1`, so it covers them where the starting rectangles
    // overlap: the title's x 320 to 336 lies within the list's 184 to 337.
    ListBox1 = new FlatListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(184, 24, 153, 80);
    // The tag holds the song started last. -1 matches no entry; with 0 the first song would count
    // as already started and not play.
    ListBox1->setTag(-1);
    ListBox1->setCursor(Qt::PointingHandCursor);
    ListBox1->setFont(make_font(QStringLiteral("MS Sans Serif"), 8));
    ListBox1->setColor(kMainBackground);
    ListBox1->setPartColour(FlatListBox::ColorArrow, colours::black);
    // Red 160, green 150, blue 131.
    ListBox1->setPartColour(FlatListBox::ColorBorder, 8623776);
    ListBox1->setPartColour(FlatListBox::ColorItemsRect, kItemsRect);
    // Red 247, green 222, blue 156.
    ListBox1->setPartColour(FlatListBox::ColorItemsSelect, 10280695);
    ListBox1->setItemHeight(17);
    ListBox1->setScrollBars(false);
    ListBox1->setTransparentMode(TransparentMode::None);
    connect(ListBox1, &FlatListBox::mouseUp, this, [this] { take_focus(); });

    AnimationEffect1 = add_animation_effect(50, 5);

    sndtimer = new QTimer(this);
    sndtimer->setObjectName(QStringLiteral("sndtimer"));
    // Each tick raises the volume by 2, so a ramp from 0 to 100 takes 50 ticks, at least 50 ms.
    sndtimer->setInterval(1);
    sndtimer->setTimerType(Qt::PreciseTimer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    FlatHint1 = new FlatHint(this);
    FlatHint1->setObjectName(QStringLiteral("FlatHint1"));
    FlatHint1->setPartColour(FlatHint::ColorBorder, kHintBorder);
    FlatHint1->setPartColour(FlatHint::ColorArrow, kHintBorder);
    // "Courier" 8 points, western character set (Latin-1 text is all it shows).
    FlatHint1->setFont(make_font(QStringLiteral("Courier"), 8));
}

void TForm1::take_focus()
{
    // Activation is only a request to the window system. If it is granted later, Qt remembers the
    // focus widget set below and focuses it then.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::showEvent(QShowEvent* event)
{
    // The base class goes first, so the focus request follows whatever it does on showing.
    SingleForm::showEvent(event);
    take_focus();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // An empty std::function throws when called, so an unset hook is skipped.
    if (on_close)
        on_close();
    // Accepted whatever the hook did: it can clean up but not keep the window open.
    event->accept();
}

} // namespace quiltmark
