#include "controls/flat_hint.h"

#include "controls/flat_hint_window.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace quiltmark {

QPoint flat_hint_position(const QPoint& cursor, const QRect& screen, const QSize& size)
{
    const bool left = cursor.x() < screen.left() + screen.width() / 2;
    const bool upper = cursor.y() < screen.top() + screen.height() / 2;
    if (upper && left)
        return cursor + QPoint(12, 12);
    if (upper)
        return QPoint(cursor.x() - 5 - size.width(), cursor.y() + 5);
    if (left)
        return QPoint(cursor.x() + 5, cursor.y() - 5 - size.height());
    return QPoint(cursor.x() - 5 - size.width(), cursor.y() - 5 - size.height());
}

namespace {

bool hints_enabled = true;

// The application's hint machinery: filters every event of the application, keeps
// Qt's own tool tips away and shows our hint window with the hint text (toolTip())
// of the widget under the pointer after the pauses of FlatHint.
//
// What counts is the widget under the pointer and its text as they are once the
// application has handled an event, not as they were when the event came in: a
// widget often sets its text in answer to the very move that brought the pointer
// (the main window's picture over its volume areas), and a text may change while
// the pointer rests (a time, a volume). So every pointer arrival, every change of a
// text under the pointer and every release and wheel turn weighs the hint anew
// (reconsider), whatever way the pointer got there.
class HintManager : public QObject {
public:
    HintManager()
    {
        show_timer_.setSingleShot(true);
        hide_timer_.setSingleShot(true);
        QObject::connect(&show_timer_, &QTimer::timeout, this, [this] { show_hint(); });
        QObject::connect(&hide_timer_, &QTimer::timeout, this, [this] {
            hide();
            expired_ = true;
        });
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }

    ~HintManager() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

    std::vector<FlatHint*> components; // in creation order; the first gives the look

    // Closes the hint on screen and forgets the hovered widget, so the next
    // arrival over a widget with a hint starts the full pause again.
    void cancel()
    {
        show_timer_.stop();
        hide();
        hovered_ = nullptr;
    }

    // Closes the hint of `widget`, on screen or waiting for its pause, and keeps it
    // away until the widget's hint text is set again.
    void close_hint_of(QWidget* widget)
    {
        closed_owner_ = widget;
        if (hovered_ == widget)
            cancel();
    }

    QWidget* shown_window() const { return window_ && window_->isVisible() ? window_.get() : nullptr; }
    QString shown_text() const { return shown_window() ? window_->text() : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || watched == window_.get())
            return event->type() == QEvent::ToolTip;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::ToolTip:
            return true; // Qt's own tool tips never show
        case QEvent::Enter:
            pointer_arrived(widget, static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (move->buttons() == Qt::NoButton)
                pointer_arrived(widget, move->globalPosition().toPoint());
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            cancel();
            break;
        case QEvent::MouseButtonRelease:
            // What the click did may have changed the text under the pointer; its
            // hint shows after the usual pause.
            reconsider();
            break;
        case QEvent::Wheel:
            // A turn of the wheel brings back a hint that had timed out: the text
            // follows what the wheel changes (the volume).
            expired_ = false;
            reconsider();
            break;
        case QEvent::Leave:
            if (widget->isWindow()) {
                cancel();
                under_pointer_ = nullptr;
            }
            break;
        case QEvent::ToolTipChange:
            if (widget == closed_owner_)
                closed_owner_ = nullptr;
            if (under_pointer_ && (widget == under_pointer_ || widget->isAncestorOf(under_pointer_)))
                reconsider();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static QWidget* hint_owner(QWidget* w)
    {
        for (; w; w = w->parentWidget()) {
            if (!w->toolTip().isEmpty())
                return w;
            if (w->isWindow())
                break;
        }
        return nullptr;
    }

    // The pointer is at `global` over `receiver`'s window. The widget under it is
    // looked up there: a move that a child does not take arrives again for its
    // parent, and the enter events of a window's widgets come one per widget, but
    // the pointer is over one widget only.
    void pointer_arrived(QWidget* receiver, const QPoint& global)
    {
        QWidget* window = receiver->window();
        QWidget* child = window->childAt(window->mapFromGlobal(global));
        under_pointer_ = child ? child : window;
        pointer_ = global;
        reconsider();
    }

    // Weighs the hint for the widget under the pointer and its text as they are now:
    // another owner closes the hint on screen and starts its pause (the short one
    // when a hint was showing); the same owner with another text shows that text in
    // place; no owner (or no text) closes the hint at once.
    void reconsider()
    {
        QWidget* owner = hints_enabled && under_pointer_ && under_pointer_->isVisible() ? hint_owner(under_pointer_)
                                                                                        : nullptr;
        if (owner == closed_owner_)
            owner = nullptr;
        if (owner != hovered_) {
            const bool was_shown = shown_window() != nullptr;
            hide();
            hovered_ = owner;
            expired_ = false;
            if (owner)
                show_timer_.start(was_shown ? FlatHint::kHintShortPauseMs : FlatHint::kHintPauseMs);
            else
                show_timer_.stop();
            return;
        }
        if (!owner)
            return;
        if (shown_window()) {
            if (window_->text() != owner->toolTip())
                place_hint(owner->toolTip());
        } else if (!show_timer_.isActive() && !expired_) {
            show_timer_.start(FlatHint::kHintShortPauseMs);
        }
    }

    FlatHintLook look() const
    {
        FlatHintLook look;
        const FlatHint* master = components.empty() ? nullptr : components.front();
        if (master) {
            look.background = colour_from_number(master->partColour(FlatHint::ColorBackground));
            look.border = colour_from_number(master->partColour(FlatHint::ColorBorder));
            look.arrow_background = colour_from_number(master->partColour(FlatHint::ColorArrowBackground));
            look.arrow = colour_from_number(master->partColour(FlatHint::ColorArrow));
            look.text = colour_from_number(master->fontColor());
            look.font = master->font();
            look.max_width = master->maxHintWidth();
        }
        return look;
    }

    void show_hint()
    {
        if (!hints_enabled || !hovered_ || !hovered_->isVisible())
            return;
        QEvent about_to_show(FlatHint::hint_about_to_show_event());
        QCoreApplication::sendEvent(hovered_, &about_to_show);
        if (!hovered_)
            return;
        const QString text = hovered_->toolTip();
        if (text.isEmpty())
            return;
        place_hint(text);
        window_->show();
        window_->raise();
        show_timer_.stop(); // the widget may have set its text again just now
        hide_timer_.start(FlatHint::kHintHidePauseMs);
    }

    // Gives the hint window `text`, sized and placed for the pointer; shows nothing.
    void place_hint(const QString& text)
    {
        QScreen* screen = QGuiApplication::screenAt(pointer_);
        if (!screen && hovered_)
            screen = hovered_->screen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
        const bool left = pointer_.x() < area.left() + area.width() / 2;
        const bool upper = pointer_.y() < area.top() + area.height() / 2;
        // Seen from the hint, the pointer lies towards the screen's near corner.
        const HintPointer side = upper ? (left ? HintPointer::UpLeft : HintPointer::UpRight)
                                       : (left ? HintPointer::DownLeft : HintPointer::DownRight);
        if (!window_)
            window_ = std::make_unique<FlatHintWindow>();
        window_->setHint(text, look(), side);
        window_->move(flat_hint_position(pointer_, area, window_->size()));
    }

    void hide()
    {
        hide_timer_.stop();
        if (window_ && window_->isVisible())
            window_->hide();
    }

    QTimer show_timer_;
    QTimer hide_timer_;
    QPointer<QWidget> under_pointer_; // the widget the pointer is over, by its last arrival
    QPointer<QWidget> hovered_;       // the widget whose hint shows or waits for its pause
    QPointer<QWidget> closed_owner_;  // its hint closed by close_hint_of until set again
    bool expired_ = false;            // hovered_'s hint was shown for its time and closed
    QPoint pointer_;
    std::unique_ptr<FlatHintWindow> window_;
};

HintManager* manager = nullptr;

} // namespace

FlatHint::FlatHint(QObject* parent) : QObject(parent)
{
    if (!manager)
        manager = new HintManager;
    manager->components.push_back(this);
}

FlatHint::~FlatHint()
{
    if (!manager)
        return;
    auto& list = manager->components;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) {
        delete manager;
        manager = nullptr;
    }
}

void FlatHint::setPartColour(int part, ColourNumber colour)
{
    if (part >= 0 && part <= 3)
        colours_[part] = colour;
}

ColourNumber FlatHint::partColour(int part) const { return part >= 0 && part <= 3 ? colours_[part] : colours::black; }

void FlatHint::setFont(const QFont& font) { font_ = font; }
QFont FlatHint::font() const { return font_; }
void FlatHint::setFontColor(ColourNumber colour) { font_colour_ = colour; }
ColourNumber FlatHint::fontColor() const { return font_colour_; }
void FlatHint::setMaxHintWidth(int pixels) { max_hint_width_ = std::max(pixels, 1); }
int FlatHint::maxHintWidth() const { return max_hint_width_; }

QEvent::Type FlatHint::hint_about_to_show_event()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void FlatHint::hide_active_hint()
{
    if (manager)
        manager->cancel();
}

void FlatHint::close_hint_of(QWidget* widget)
{
    if (manager)
        manager->close_hint_of(widget);
}

void FlatHint::set_hints_enabled(bool on)
{
    hints_enabled = on;
    if (!on && manager)
        manager->cancel();
}

QWidget* FlatHint::active_hint_window() { return manager ? manager->shown_window() : nullptr; }

QString FlatHint::active_hint_text() { return manager ? manager->shown_text() : QString(); }

} // namespace quiltmark
