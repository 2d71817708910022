/*
 * Checks window placement, first the centring arithmetic on plain rectangles, then the windows
 * themselves. The main window is centred on the virtual desktop and the others over the main
 * window's current place. The second test is one running sequence in which later steps rely on
 * positions left by earlier ones.
 */
#include "controls/animation_effect.h"
#include "exitscreen/tform4.h"
#include "mainwindow/tform1.h"
#include "nfo/tform2.h"
#include "soundsettings/tform3.h"
#include "ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quiltmark;

TEST(Placement, CentredOverTheOwnerFractionDroppedNegativeToZero)
{
    struct Case {
        QRect owner;
        QSize size;
        QPoint expected;
    };
    // The fraction is dropped from half the difference, before the owner's corner is added: (251 -
    // 270) / 2 is -9, so 50 becomes 41, while cutting 40.5 would give 40.
    const Case cases[] = {
        {{100, 50, 377, 251}, {465, 270}, {100 + (377 - 465) / 2, 50 + (251 - 270) / 2}}, // 56, 41
        {{100, 50, 377, 251}, {186, 181}, {195, 85}},                                     // 95.5 -> 95, 35
        {{0, 0, 377, 251}, {465, 270}, {0, 0}},                                           // negative becomes 0
        {{10, 10, 100, 100}, {101, 100}, {10, 10}}, // -0.5 -> 0 dropped towards zero
        {{0, 0, 800, 600}, {377, 251}, {211, 174}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centred_over(c.owner, c.size), c.expected) << c.owner.x() << " " << c.size.width();
    EXPECT_EQ(QPoint(56, 40), centred_over({100, 50, 377, 251}, {465, 271})); // 40.0
}

TEST(Placement, FirstShowingPlacesLaterShowingsKeepThePlace)
{
    TForm1 main;
    TForm2 nfo;
    TForm4 exit;
    TForm3 sound;
    main.AnimationEffect1->animateOnShow = false;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(main.pos(), centred_over(desktop, QSize(377, 251)));

    // Moved by the user before the others first show.
    main.move(300, 200);
    nfo.show();
    EXPECT_EQ(nfo.pos(), centred_over(QRect(300, 200, 377, 251), QSize(465, 270)));
    sound.show();
    // The sound settings window is at least 322 x 280, wider where its texts need it.
    EXPECT_GE(sound.width(), 322);
    EXPECT_EQ(sound.pos(), centred_over(QRect(300, 200, 377, 251), sound.size()));

    // Hidden main window: still its place.
    main.hide();
    exit.show();
    EXPECT_EQ(exit.pos(), QPoint(300 + (377 - 186) / 2, 200 + (251 - 181) / 2));

    // Later showings keep wherever the window was.
    nfo.hide();
    // Moved while hidden, to a place centring would not give.
    nfo.move(5, 7);
    nfo.show();
    EXPECT_EQ(nfo.pos(), QPoint(5, 7));
    main.show();
    // Still where the move put it, not centred on the desktop again.
    EXPECT_EQ(main.pos(), QPoint(300, 200));
}
