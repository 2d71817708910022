#include "mainwindow/song_list.h"

#include "controls/flat_list_box.h"
#include "player/song_catalogue.h"

#include <QFontMetrics>
#include <algorithm>

namespace quiltmark {

void fit_song_list(FlatListBox& list, int count, int placed_top, int placed_height)
{
    const SongListFit fit = song_list_fit(count, list.itemHeight(), placed_top, placed_height);
    if (fit.scroll_bars) {
        list.setScrollBars(true);
        return;
    }
    // The settings may hold any number: the list stays where Qt's geometry
    // arithmetic cannot overflow.
    list.move(list.x(), std::clamp(fit.top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    list.resize(list.width(), std::clamp(fit.height, 0, QWIDGETSIZE_MAX));
}

void fill_song_list(FlatListBox& list, const SongCatalogue& catalogue)
{
    // The entries are made when the list first needs them, with the font and
    // width the list has now.
    const QFontMetrics metrics(list.font(), &list);
    const int width = list.width();
    const int selected = list.itemIndex();
    list.clearItems();
    list.setItems(catalogue.count(), [metrics, width, titles = catalogue.titles, authors = catalogue.authors](int i) {
        return dot_leader_entry(titles.at(i), authors.value(i), width,
            [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    });
    if (selected >= 0 && selected < list.count())
        list.setItemIndex(selected);
}

void shrink_song_list(FlatListBox& list, int target)
{
    shrink_height(
        target, [&list] { return list.height(); }, [&list](int h) { list.resize(list.width(), std::max(h, 0)); });
}

} // namespace quiltmark
