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
// Qt's own tool tips away and shows our hint window with the hovered widget's
// toolTip() text after the pauses of FlatHint.
class HintManager : public QObject {
public:
    HintManager()
    {
        show_timer_.setSingleShot(true);
        hide_timer_.setSingleShot(true);
        QObject::connect(&show_timer_, &QTimer::timeout, this, [this] { show_hint(); });
        QObject::connect(&hide_timer_, &QTimer::timeout, this, [this] { hide(); });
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
    // movement over a widget with a hint starts the full pause again.
    void cancel()
    {
        show_timer_.stop();
        hide();
        hovered_ = nullptr;
    }

    QWidget* shown_window() const { return window_ && window_->isVisible() ? window_.get() : nullptr; }
    QString shown_text() const { return shown_window() ? window_->text() : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip:
            return true; // Qt's own tool tips never show
        case QEvent::MouseMove:
            if (watched->isWidgetType())
                pointer_moved(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (watched->isWidgetType())
                cancel();
            break;
        case QEvent::Leave:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() && watched != window_.get())
                cancel();
            break;
        case QEvent::ToolTipChange:
            if (watched == hovered_)
                hint_text_changed();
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

    void pointer_moved(QWidget* receiver, QMouseEvent* event)
    {
        if (event->buttons() != Qt::NoButton || receiver == window_.get())
            return;
        const QPoint global = event->globalPosition().toPoint();
        // A move handed on to a parent arrives again, as a copy for the parent;
        // take it once. (Its time stamp alone cannot tell: a move in the first
        // millisecond of the program has the stamp 0, as have moves made up by
        // hand.)
        if (event->timestamp() == last_timestamp_ && global == pointer_ && last_receiver_
            && receiver->isAncestorOf(last_receiver_))
            return;
        last_receiver_ = receiver;
        last_timestamp_ = event->timestamp();
        pointer_ = global;
        if (!hints_enabled)
            return;
        QWidget* owner = hint_owner(receiver);
        if (owner == hovered_)
            return;
        const bool was_shown = shown_window() != nullptr;
        hide();
        hovered_ = owner;
        if (owner)
            show_timer_.start(was_shown ? FlatHint::kHintShortPauseMs : FlatHint::kHintPauseMs);
        else
            show_timer_.stop();
    }

    // The hovered widget's text changed under the pointer (a widget whose hint
    // depends on where the pointer is on it): a text taken away closes the hint
    // at once, another text takes the place of the one on screen.
    void hint_text_changed()
    {
        const QString text = hovered_->toolTip();
        if (text.isEmpty()) {
            cancel();
        } else if (shown_window() && window_->text() != text) {
            hide();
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
        QScreen* screen = QGuiApplication::screenAt(pointer_);
        if (!screen)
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
        window_->show();
        window_->raise();
        hide_timer_.start(FlatHint::kHintHidePauseMs);
    }

    void hide()
    {
        hide_timer_.stop();
        if (window_ && window_->isVisible())
            window_->hide();
    }

    QTimer show_timer_;
    QTimer hide_timer_;
    QPointer<QWidget> hovered_;
    QPoint pointer_;
    QPointer<QWidget> last_receiver_;
    quint64 last_timestamp_ = 0;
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

void FlatHint::set_hints_enabled(bool on)
{
    hints_enabled = on;
    if (!on && manager)
        manager->cancel();
}

QWidget* FlatHint::active_hint_window() { return manager ? manager->shown_window() : nullptr; }

QString FlatHint::active_hint_text() { return manager ? manager->shown_text() : QString(); }

} // namespace quiltmark
