#pragma once
// FlatListBox: the song list (`ListBox1`), a list that draws its own entries, one
// per row, rows itemHeight() + 2 pixels apart. Its height always snaps to whole rows
// whenever it is resized, however (see flat_list_box_snapped_height). Colours are
// colour numbers (platform/colour.h); the font is the widget's own font.
#include "platform/colour.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quiltmark {

enum class TransparentMode { Always, NotFocused, None };

class FlatListBox : public QWidget {
    Q_OBJECT
public:
    // The parts that setPartColour colours (partColour reads them back), in this order.
    enum ColourIndex { ColorArrow = 0, ColorBorder = 1, ColorItemsRect = 2, ColorItemsSelect = 3 };

    explicit FlatListBox(QWidget* parent = nullptr);

    void clearItems();
    void addItem(const QString& text);
    // Replaces the entries with `count` entries whose texts `source` makes, each
    // when it is first needed (drawn, or asked for): a long list costs nothing
    // for the entries that are never shown. `source` gets indices 0..count-1.
    void setItems(int count, std::function<QString(int)> source);
    // Every entry's text (made now where not yet made).
    QStringList items() const;
    // The text of entry `index`, empty when there is none.
    QString item(int index) const;
    int count() const;

    // Selected index, -1 for none. Setting it scrolls the entry into view.
    void setItemIndex(int index);
    int itemIndex() const;
    // First visible entry.
    int topIndex() const;

    void setItemHeight(int pixels); // default 17
    int itemHeight() const;
    // Arrow strips 11 px high at top and bottom; switching adds/removes 20 px of height.
    void setScrollBars(bool on); // default false
    bool scrollBars() const;
    // Always: the parent's picture shows behind the rows; None: ColorItemsRect.
    void setTransparentMode(TransparentMode mode); // default None
    TransparentMode transparentMode() const;

    void setPartColour(int part, ColourNumber colour); // part: ColourIndex
    ColourNumber partColour(int part) const;
    ColourNumber colorArrow() const { return partColour(ColorArrow); }
    ColourNumber colorBorder() const { return partColour(ColorBorder); }
    ColourNumber colorItemsRect() const { return partColour(ColorItemsRect); }
    ColourNumber colorItemsSelect() const { return partColour(ColorItemsSelect); }
    // The `Color` property: background colour of the control.
    void setColor(ColourNumber colour);
    ColourNumber color() const;
    void setFontColor(ColourNumber colour); // entries' text colour; default window text
    ColourNumber fontColor() const;

    // `Tag`: free integer for the program (the index of the song started last).
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    // The list's hint text (shown by the application's hint window on hover).
    void setHint(const QString& text);
    QString hint() const;

    // Number of whole rows that fit the current height.
    int visibleRows() const;

    // Resizing through the list's own type snaps the height at once, also while the
    // list is hidden (QWidget's resize delivers the resize event only when shown;
    // the snap then happens in resizeEvent, which also catches resizes made through
    // a QWidget pointer or a layout).
    void resize(int width, int height);
    void resize(const QSize& size) { resize(size.width(), size.height()); }
    void setGeometry(int x, int y, int width, int height);
    void setGeometry(const QRect& rect) { setGeometry(rect.x(), rect.y(), rect.width(), rect.height()); }

    // Arrow strip press-and-hold: first repeat after this delay, then every interval.
    static constexpr int kRepeatDelayMs = 600;
    static constexpr int kRepeatIntervalMs = 100;
    // Height of each arrow strip when scrollBars() is on.
    static constexpr int kArrowStripHeight = 11;

signals:
    // Mouse-up of any button, always reported (after a left press has selected).
    void mouseUp(Qt::MouseButton button, int x, int y);
    // A press that is not a left press on an entry (a left press on an entry only selects).
    void mouseDown(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int rows_top() const;    // y of the first row
    int row_at(int y) const; // entry index under y, -1 for none
    int max_top_index() const;
    void scroll_by(int rows);
    void snap_height();
    void repeat_tick();
    // Entry texts; a null text is not made yet and comes from source_.
    mutable QList<QString> items_;
    std::function<QString(int)> source_;
    int item_index_ = -1;
    int top_index_ = 0;
    int item_height_ = 17;
    bool scroll_bars_ = false;
    TransparentMode transparent_ = TransparentMode::None;
    ColourNumber colours_[4] = {colours::black, 8623776, 33023, 10280695};
    ColourNumber color_ = colours::button_face;
    ColourNumber font_colour_ = colours::window_text;
    int tag_ = 0;
    int repeat_step_ = 0;
    QTimer repeat_timer_;
    bool snapping_ = false;
};

// Height a list box takes: rows = (height - margin) / (item_height + 2), rounded down
// (not below 0), height = rows * (item_height + 2) + margin; margin 4, or 24 with scroll bars.
// So the result is never below the margin: a loop that shrinks the list towards a
// target below the margin must stop by itself.
int flat_list_box_snapped_height(int height, int item_height, bool scroll_bars);

} // namespace quiltmark
