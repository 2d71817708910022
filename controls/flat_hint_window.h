#pragma once
// FlatHintWindow: the window that shows one hint of the flat hint look (see
// flat_hint.h, which creates and places it). A 1-pixel frame, the text area and an
// arrow column on the side that faces the mouse pointer, with an arrow pointing at it.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace quiltmark {

// Where the pointer is as seen from the hint (the hint lies diagonally away from it).
enum class HintPointer { UpLeft, UpRight, DownLeft, DownRight };

struct FlatHintLook {
    QColor background;       // text area
    QColor border;           // 1-pixel frame
    QColor arrow_background; // arrow column
    QColor arrow;            // the arrow
    QColor text;
    QFont font;
    int max_width = 200; // whole hint, frame included
};

struct FlatHintLayout {
    QSize size; // whole hint
    QRect arrow_column;
    QRect text_rect; // where the wrapped text is drawn
};

constexpr int kHintArrowColumnWidth = 12;
constexpr int kHintTextPadding = 3;

// Size and parts of a hint showing `text` (wrapped at word boundaries, or anywhere in
// a word longer than a line) so that the hint is at most look.max_width wide. The
// arrow column is on the left when the pointer is on the left (UpLeft, DownLeft).
FlatHintLayout flat_hint_layout(const QString& text, const FlatHintLook& look, HintPointer pointer);

class FlatHintWindow : public QWidget {
public:
    FlatHintWindow();

    // Sets text and look, resizes the window to its layout (does not move or show it).
    void setHint(const QString& text, const FlatHintLook& look, HintPointer pointer);
    QString text() const { return text_; }
    HintPointer pointer() const { return pointer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    FlatHintLook look_;
    HintPointer pointer_ = HintPointer::UpLeft;
    FlatHintLayout layout_;
};

} // namespace quiltmark
