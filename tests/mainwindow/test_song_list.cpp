// The song list on a real list box: fitting through the settings reader, the dot
// leaders measured in the list's own font, shrinking.
#include "controls/flat_list_box.h"
#include "mainwindow/general_settings.h"
#include "mainwindow/song_list.h"
#include "platform/fonts.h"
#include "player/song_catalogue.h"
#include "player_fixture.h"

#include <QFontMetrics>

using namespace quiltmark;

namespace {

using SongList = PlayerTest;

// extra goes in at the end of [Posi], ahead of the [MODs] header, so its last line needs its own
// line break or the header would be glued to it. Songs are numbered from 1.
QByteArray songs_file(int count, const QByteArray& extra = {})
{
    QByteArray text = "[Posi]\nlistbox1.top=115\nlistbox1.height=104\n" + extra + "[MODs]\n";
    for (int n = 1; n <= count; ++n)
        text += "name" + QByteArray::number(n) + "=Song " + QByteArray::number(n) + "\n";
    return text;
}

// The files and scroller texts are padded with empty strings to one per title. The authors are
// taken as given, so the caller must pass as many of them as titles.
SongCatalogue catalogue_of(const QStringList& titles, const QStringList& authors)
{
    SongCatalogue songs;
    songs.titles = titles;
    songs.authors = authors;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        songs.files.append(QString());
        songs.scroller_texts.append(QString());
    }
    return songs;
}

} // namespace

TEST_F(SongList, FiveSongsAreCentred)
{
    read_general_settings(*form, write_file(QStringLiteral("generell.ini"), songs_file(5)), true);
    FlatListBox& list = *form->ListBox1;
    EXPECT_FALSE(list.scrollBars());
    // The spare 19 px halve to 9, rounded down.
    EXPECT_EQ(list.y(), 124); // 115 + (104 - 85) div 2
    // 85 + 15 = 100, which the list box snaps to whole rows.
    EXPECT_EQ(list.height(), flat_list_box_snapped_height(100, 17, false));
    EXPECT_EQ(list.count(), 5);
}

TEST_F(SongList, TooManySongsGetScrollBarsAndShrinkBack)
{
    read_general_settings(*form, write_file(QStringLiteral("generell.ini"), songs_file(24)), true);
    FlatListBox& list = *form->ListBox1;
    EXPECT_TRUE(list.scrollBars());
    // 24 x 17 = 408 px can't fit in 104, so there is nothing to centre and the top stays as
    // configured.
    EXPECT_EQ(list.y(), 115);
    EXPECT_LE(list.height(), 104);
    // Snapping a height that is already whole rows changes nothing, so this proves the row rule
    // without fixing the number of rows.
    EXPECT_EQ(list.height(), flat_list_box_snapped_height(list.height(), 17, true));
    EXPECT_EQ(list.count(), 24);
}

TEST_F(SongList, ExactlyFullListGetsScrollBars)
{
    // 6 songs x 17 = 102 = the height: the test is strictly "less than".
    read_general_settings(*form,
        write_file(QStringLiteral("generell.ini"),
            "[Posi]\nlistbox1.top=115\nlistbox1.height=102\n[MODs]\nname1=a\nname2=b\n"
            "name3=c\nname4=d\nname5=e\nname6=f\n"),
        true);
    EXPECT_TRUE(form->ListBox1->scrollBars());
}

TEST_F(SongList, EntriesFillTheWidthInTheListsFont)
{
    FlatListBox& list = *form->ListBox1;
    // The font and width must be set before the fill, because the dots are counted from both.
    list.setFont(make_font(QStringLiteral("DejaVu Sans"), 9));
    list.resize(181, list.height());
    const SongCatalogue songs = catalogue_of(
        {QStringLiteral("Tune"), QStringLiteral("Another song")}, {QStringLiteral("Me"), QStringLiteral("Somebody")});
    fill_song_list(list, songs);
    ASSERT_EQ(list.count(), 2);
    const QFontMetrics metrics(list.font(), &list);
    for (int i = 0; i < 2; ++i) {
        const QString entry = list.items().at(i);
        const QString author = songs.authors.at(i);
        ASSERT_TRUE(entry.endsWith(author));
        // With the author cut off, the title and its dots are left.
        const QString leader = entry.left(entry.size() - author.size());
        ASSERT_TRUE(leader.startsWith(songs.titles.at(i) + QStringLiteral("..")));
        // One dot more would have been measured too wide; one dot fewer still fit.
        EXPECT_GE(metrics.horizontalAdvance(leader + author + QLatin1Char('.')) + 10, 181) << entry;
        // The first two dots go in unmeasured, so an entry with just those may already be too
        // wide.
        if (leader.size() > songs.titles.at(i).size() + 2) {
            // This rebuilds the text measured before the last dot was added. At 7 px a character,
            // "Song" and "Me" in 181 px stop at a 22 character leader: 7 x 24 + 10 = 178 still
            // allowed the last dot, 7 x 25 + 10 = 185 allows no more.
            EXPECT_LT(metrics.horizontalAdvance(leader.chopped(1) + author + QLatin1Char('.')) + 10, 181) << entry;
        }
    }
}

TEST_F(SongList, TitleWiderThanTheListKeepsTwoDots)
{
    FlatListBox& list = *form->ListBox1;
    list.resize(60, list.height());
    const QString title = QStringLiteral("A title far wider than the list is");
    fill_song_list(list, catalogue_of({title}, {QStringLiteral("Ann")}));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.items().at(0), title + QStringLiteral("..Ann"));
}

TEST_F(SongList, FillKeepsAValidSelection)
{
    FlatListBox& list = *form->ListBox1;
    const SongCatalogue three = catalogue_of({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
        {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    fill_song_list(list, three);
    list.setItemIndex(2);
    fill_song_list(list, three);
    EXPECT_EQ(list.itemIndex(), 2);
    // Index 2 is past the end of a one-song list, so the selection is dropped, not moved to the
    // nearest song.
    fill_song_list(list, catalogue_of({QStringLiteral("a")}, {QStringLiteral("x")}));
    EXPECT_EQ(list.itemIndex(), -1);
}

TEST_F(SongList, ShrinkWalksDownToTheTarget)
{
    FlatListBox& list = *form->ListBox1;
    // Scroll bars come first because the snapped heights depend on them.
    list.setScrollBars(true);
    list.resize(list.width(), 200);
    // Read back after the resize, since the control may have snapped the 200.
    const int start = list.height();
    shrink_song_list(list, 104);
    EXPECT_LE(list.height(), 104);
    EXPECT_LT(list.height(), start);
    // A target below what the control can be ends at its smallest height.
    shrink_song_list(list, -10);
    // The walk has to stop once the control gets no lower, or it would never return.
    EXPECT_EQ(list.height(), flat_list_box_snapped_height(0, 17, true));
}
