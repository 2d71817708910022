// The sound settings window at the fonts in use and at the screen scale this run
// was started with (QT_SCALE_FACTOR; the build runs it at 1 and at 2): every
// option's whole text fits the room its row gives it, the window never shrinks
// below its designed size, and a text that the screen's width still cuts shows
// whole in the hint.
#include "controls/flat_hint.h"
#include "soundsettings/tform3.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace quiltmark;

namespace {

// The room the style gives the text of a row laid out in `rect`: the text cell
// of a checkable entry less the margins kept on both sides of the text.
int text_room(const QListWidget& list, const QListWidgetItem& item, const QRect& rect)
{
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = rect;
    option.font = list.font();
    option.text = item.text();
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = item.checkState();
    const QRect cell = list.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &list);
    return cell.width() - 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
}

int text_width(const QListWidget& list, const QString& text)
{
    return static_cast<int>(std::ceil(QFontMetricsF(list.font()).horizontalAdvance(text)));
}

double scale_asked()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

class SoundSettingsLook : public ::testing::Test {
protected:
    void show()
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    TForm3 form;
    QListWidget& list = *form.soundchecklistbox;
};

} // namespace

TEST_F(SoundSettingsLook, EveryOptionTextFitsItsRow)
{
    show();
    EXPECT_EQ(form.devicePixelRatio(), scale_asked()) << "the run's screen scale";
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sound Settings"));
    EXPECT_GE(form.width(), 322);
    EXPECT_GE(form.height(), 280);
    const QRect viewport = list.viewport()->rect();
    const QRect button(list.viewport()->mapFrom(form.Button1->parentWidget(), form.Button1->geometry().topLeft()),
        form.Button1->size());
    ASSERT_EQ(list.count(), 12);
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem& item = *list.item(row);
        const QRect cell = list.visualItemRect(&item);
        EXPECT_TRUE(viewport.contains(cell)) << item.text().toStdString();
        EXPECT_GE(cell.height(), 20);
        EXPECT_LE(text_width(list, item.text()), text_room(list, item, cell)) << item.text().toStdString();
        EXPECT_FALSE(cell.intersects(button)) << "the OK button covers " << item.text().toStdString();
        EXPECT_FALSE(form.text_cut(row));
    }
    // The button stays in the middle of the window, below the rows.
    const QRect ok = form.Button1->geometry();
    EXPECT_LE(std::abs(ok.center().x() + form.Panel1->x() - form.width() / 2), 2);
    EXPECT_LE(ok.bottom() + form.Panel1->y(), form.height() - 1);
}

TEST_F(SoundSettingsLook, TextsThatFitKeepTheDesignedSize)
{
    QFont narrow = form.font();
    narrow.setPixelSize(7);
    form.setFont(narrow);
    show();
    EXPECT_EQ(form.size(), QSize(322, 280));
    EXPECT_EQ(form.Button1->geometry(), QRect(128, 248, 65, 22));
    EXPECT_EQ(list.visualItemRect(list.item(11)), QRect(0, 220, list.viewport()->width(), 20));
}

TEST_F(SoundSettingsLook, TextsWiderThanTheScreenShowWholeInTheHint)
{
    const FlatHint hints;
    // A font at which the longest text is half again as wide as the screen.
    const int screen_width = form.screen()->availableGeometry().width();
    int longest = 0;
    for (const char* text : kSoundOptionTexts)
        longest = std::max(longest, text_width(list, QString::fromLatin1(text)));
    QFont wide = form.font();
    wide.setPixelSize(std::max(12, form.font().pixelSize() * screen_width * 3 / 2 / longest));
    form.setFont(wide);
    show();
    EXPECT_EQ(form.width(), screen_width) << "as wide as the screen, no wider";

    int cut = 0, whole = 0;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem& item = *list.item(row);
        const QRect cell = list.visualItemRect(&item);
        const bool fits = text_width(list, item.text()) <= text_room(list, item, cell);
        EXPECT_EQ(form.text_cut(row), !fits) << item.text().toStdString();
        // Resting on the row: its hint is the whole text when it is cut, none otherwise.
        FlatHint::hide_active_hint();
        QTest::mouseMove(list.viewport(), cell.center());
        QTest::mouseMove(list.viewport(), cell.center() + QPoint(1, 0));
        if (fits) {
            ++whole;
            QTest::qWait(FlatHint::kHintPauseMs + 200);
            EXPECT_EQ(FlatHint::active_hint_window(), nullptr) << item.text().toStdString();
        } else {
            ++cut;
            EXPECT_TRUE(QTest::qWaitFor([&] { return FlatHint::active_hint_text() == item.text(); }, 5000))
                << item.text().toStdString() << " shows " << FlatHint::active_hint_text().toStdString();
        }
    }
    EXPECT_GT(cut, 0);
    EXPECT_GT(whole, 0);
    FlatHint::hide_active_hint();
}
