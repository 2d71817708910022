// A skin button clicked again and again without moving the pointer runs its
// command at every click (the end of each press reports the pointer again).
#include "controls/animation_effect.h"
#include "controls/picture_box.h"
#include "exitscreen/tform4.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quiltmark;

TEST(RepeatedClicks, EveryClickOnTheSameSpotRunsTheCommand)
{
    QTemporaryDir dir;
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(QColor(40, 40, 120));
    picture.setPixelColor(0, 0, Qt::white); // the key colour: only this corner is cut
    ASSERT_TRUE(picture.save(dir.filePath("up.bmp"), "BMP"));
    QFile ini(dir.filePath("exitskin.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[BITMAPINFO]\nMouseUpBitmap=up.bmp\nMouseOnBitmap=up.bmp\nMouseDownBitmap=up.bmp\n"
        "[HOTAREAINFO]\nCount=1\n1=BUTTON_UP, 10,10,40,30\n");
    ini.close();

    TForm4 form;
    form.skinned.loadskin(dir.filePath("exitskin.ini"));
    int commands = 0;
    form.skinned.do_button_command = [&](const QString&) { ++commands; };
    form.AnimationEffect1->animateOnShow = false;
    form.AnimationEffect1->animateOnHide = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QTest::mouseMove(form.Image1, QPoint(25, 20));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(25, 20));
    EXPECT_EQ(commands, 3);
    EXPECT_EQ(form.skinned.skin.hovered_area, 1);
}
