/*
 * Sizes the song list and writes each entry as title, dots and author. The calculations take plain
 * numbers and callbacks, and the functions taking a FlatListBox supply its geometry and font.
 * Entries are padded for the width and font the list has when fill_song_list runs, so a later
 * change of either needs another fill.
 */
#include "player/song_list.h"

#include "controls/flat_list_box.h"
#include "player/song_catalogue.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int clamp_to_int(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Dots counted one at a time up to this many; beyond it the count is found by
// bisection (same result while every dot makes the text wider).
constexpr qsizetype kDotsWalked = 400;
// Ends the search even when the measured width never reaches the limit, for example with a
// callback that gives 0.
constexpr qsizetype kMaxDots = 65536;

} // namespace

SongListFit song_list_fit(int count, int item_height, int top, int height)
{
    const std::int64_t used = std::int64_t{std::max(count, 0)} * item_height;
    // Five items of 20 in a height of 200 at top 10 use 100, which gives top 60 and height 115. A
    // list that fills the height exactly gets scroll bars.
    if (used < height) {
        const std::int64_t spare = std::int64_t{height} - used;
        return {false, clamp_to_int(top + spare / 2), clamp_to_int(used + 15)};
    }
    return {true, top, height};
}

QString dot_leader_entry(const QString& title, const QString& author, int list_width,
                         const std::function<int(const QString&)>& text_width)
{
    const QString leader = title + QStringLiteral("..");
    const QString tail = author + QLatin1Char('.');
    // Whether the leader with `dots` extra dots still leaves room for one more.
    auto room_for_more = [&](qsizetype dots) {
        // The dot in the tail stands for the one about to be added. At 10 per character, "AB" and
        // "CD" in a width of 100 stop at two extra dots, as a third would need 90 + 10.
        const QString measured = leader + QString(dots, QLatin1Char('.')) + tail;
        return std::int64_t{text_width(measured)} + 10 < list_width;
    };

    qsizetype dots = 0;
    while (dots < kDotsWalked && room_for_more(dots))
        ++dots;
    if (dots == kDotsWalked && room_for_more(dots)) {
        // From here low has room and high is the first count known or assumed to have none. If
        // room ends at 1000 dots, the doubling stops at 800 and 1600, and the halving at 999 and
        // 1000. The walk would also stop at 1000, so high is the result.
        qsizetype low = dots; // room for more here
        qsizetype high = dots * 2;
        while (high < kMaxDots && room_for_more(high)) {
            low = high;
            high *= 2;
        }
        high = std::min(high, kMaxDots);
        while (high - low > 1) {
            const qsizetype middle = low + (high - low) / 2;
            (room_for_more(middle) ? low : high) = middle;
        }
        dots = high;
    }
    return leader + QString(dots, QLatin1Char('.')) + author;
}

void shrink_height(int target, const std::function<int()>& height,
                   const std::function<void(int)>& set_height)
{
    // The step grows by one each round: from 100 the heights are 99, 97, 94. A target of 95
    // therefore ends at 94, slightly below it.
    int k = 1;
    int current = height();
    while (current > target) {
        set_height(clamp_to_int(std::int64_t{current} - k));
        const int now = height();
        // The height is read back because the setter may not apply it in full; without this exit,
        // a height that stops shrinking would loop forever.
        if (now >= current)
            break;
        current = now;
        ++k;
    }
}

void fit_song_list(FlatListBox& list, int count, int placed_top, int placed_height)
{
    const SongListFit fit = song_list_fit(count, list.itemHeight(), placed_top, placed_height);
    if (fit.scroll_bars) {
        list.setScrollBars(true);
        return;
    }
    list.move(list.x(), fit.top);
    list.resize(list.width(), std::max(fit.height, 0));
}

void fill_song_list(FlatListBox& list, const SongCatalogue& catalogue)
{
    const QFontMetrics metrics(list.font(), &list);
    const auto width_of = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    // Taken before the entries are cleared, and set again below only if that index still exists.
    const int selected = list.itemIndex();
    list.clearItems();
    const int count = catalogue.count();
    for (int i = 0; i < count; ++i) {
        const QString author = i < catalogue.authors.size() ? catalogue.authors.at(i) : QString();
        list.addItem(dot_leader_entry(catalogue.titles.at(i), author, list.width(), width_of));
    }
    if (selected >= 0 && selected < list.count())
        list.setItemIndex(selected);
}

void shrink_song_list(FlatListBox& list, int target)
{
    // A negative target ends at height 0, where shrink_height sees no further progress.
    shrink_height(
        target, [&list] { return list.height(); },
        [&list](int h) { list.resize(list.width(), std::max(h, 0)); });
}
