/*
 * Builds a frameless window with a list of twelve check box options and an OK button, and handles
 * the list's input itself. An event filter takes mouse events from the list's viewport and the
 * space key from the list, so that a press can toggle, select and drag the window at once. Mouse
 * and keyboard toggles both go through click_check, which changes the item and then calls the
 * hook. The filter relies on the row delegate set in the constructor to find the check boxes.
 */
#include "ui/tform3.h"

#include "platform/colour.h"
#include "platform/fonts.h"
#include "skin/window_drag.h"
#include "ui/placement.h"
#include "ui/window_setup.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

const char* const kSoundOptionTexts[12] = {
    "Use 8 bit instead of 16 bit for Resolution",
    "Use Mono instead of Stereo Playback",
    "Disable Synchronizers",
    "Normal Ramping (better Quality, abit more CPU usage)",
    "Sensitive Ramping (even better Quality, abit more CPU usage)",
    "Loop playback (else play next song at end)",
    "Play Sound as ProTracker 1 would do",
    "Play Sound as FastTracker 2 would do",
    "Stop all Notes when moving Position",
    "Surround Sound (type1)",
    "Surround Sound (type2)",
    "Stop the Music on a Backwards Jump Effect",
};

namespace {

// The last window created. The destructor clears it only if it still points at the window being
// destroyed, so a newer one stays registered.
TForm3* the_instance = nullptr;
constexpr int kRowHeight = 20;

// Rows of a fixed height, whatever the font.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        return size;
    }

    // Where the check box of the entry at `index` lies in `view`'s viewport.
    QRect check_rect(const QListWidget* view, const QModelIndex& index) const
    {
        // Rebuilds the style option for one row outside of painting, so that the style can say
        // where it puts the check box. The rectangle is in viewport coordinates, like the mouse
        // positions it is compared with.
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualRect(index);
        option.font = view->font();
        option.showDecorationSelected = view->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view);
        // Adds the item's own data, including its check state. Without it the style would not know
        // that the row has a check box.
        initStyleOption(&option, index);
        return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    }
};

} // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    the_instance = this;
    set_up_window(*this, QStringLiteral("Form3"), QSize(322, 280), colours::button_face);

    // The window's inner border of 3 pixels, then the panel filling the rest.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken); // lowered inner bevel, 1 pixel
    Panel1->setLineWidth(1);
    outer->addWidget(Panel1);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(2, 2, 2, 2); // border width 2 inside the bevel
    inner->setSpacing(0);

    soundchecklistbox = new QListWidget(Panel1);
    soundchecklistbox->setObjectName(QStringLiteral("soundchecklistbox"));
    soundchecklistbox->setProperty("Tag", 1);
    soundchecklistbox->setFrameShape(QFrame::NoFrame);
    soundchecklistbox->setUniformItemSizes(true);
    soundchecklistbox->setItemDelegate(new FixedRowDelegate(soundchecklistbox));
    QPalette lp = soundchecklistbox->palette();
    lp.setColor(QPalette::Base, colour_from_number(colours::button_face));
    soundchecklistbox->setPalette(lp);
    // Items are added in array order, so the row passed to on_click_check is also the index into
    // kSoundOptionTexts.
    for (const char* text : kSoundOptionTexts) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), soundchecklistbox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Needed even for the unchecked state: an item without a check state shows no check box.
        item->setCheckState(Qt::Unchecked);
    }
    inner->addWidget(soundchecklistbox);
    // Two filters are needed because mouse events arrive at the viewport, while key presses arrive
    // at the list itself.
    soundchecklistbox->viewport()->installEventFilter(this);
    soundchecklistbox->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The button is in no layout, so it keeps this place in the panel and lies over the list,
    // which fills the panel.
    Button1->setGeometry(128, 248, 65, 22);
    Button1->raise(); // in front of the list
}

TForm3::~TForm3()
{
    if (the_instance == this)
        the_instance = nullptr;
}

TForm3* TForm3::instance() { return the_instance; }

void TForm3::click_check(int row)
{
    // item returns null for a row outside the list, such as the -1 that currentRow gives when no
    // row is current.
    QListWidgetItem* item = soundchecklistbox->item(row);
    if (!item)
        return;
    // The state changes before the hook runs, so the hook reads the new value from the item.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (on_click_check)
        on_click_check(row);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == soundchecklistbox->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // The list takes the press itself: a press on a check box toggles it,
            // a press on an entry selects it, and every press drags the window.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            const QModelIndex index = soundchecklistbox->indexAt(pos);
            soundchecklistbox->setFocus(Qt::MouseFocusReason);
            if (index.isValid()) {
                soundchecklistbox->setCurrentRow(index.row());
                // The cast holds as long as the constructor's FixedRowDelegate remains the list's
                // delegate; replacing it with another type means changing this line too.
                const auto* rows = static_cast<const FixedRowDelegate*>(soundchecklistbox->itemDelegate());
                if (mouse->button() == Qt::LeftButton && rows->check_rect(soundchecklistbox, index).contains(pos))
                    click_check(index.row());
            }
            start_window_drag(*this, mouse->button());
            // The press ends here. If the list saw it as well, its own handling could toggle the
            // check box a second time.
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true; // nothing of a press reaches the list's own handling
        default:
            break;
        }
    } else if (watched == soundchecklistbox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space with a modifier, like the other keys, goes on to the list.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            click_check(soundchecklistbox->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::setVisible(bool visible)
{
    // The move comes before QWidget::setVisible so that the window appears in its final place.
    // Later showings leave the position alone.
    if (visible && !placed_ && !isVisible()) {
        placed_ = true;
        move(centred_over(main_window_area(), frameGeometry().size()));
    }
    QWidget::setVisible(visible);
}

void TForm3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and do not run the hook.
    if (!event->spontaneous() && on_show)
        on_show();
}
