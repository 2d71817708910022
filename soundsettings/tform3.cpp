#include "soundsettings/tform3.h"

#include "platform/colour.h"
#include "platform/fonts.h"
#include "skin/window_drag.h"
#include "ui/window_setup.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quiltmark {

// "abit" is kept on purpose: docs/NAMES.md, "Texts with their spelling".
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

constexpr QSize kDesignedSize(322, 280);
constexpr int kRowHeight = 20;
constexpr int kBorder = 3;      // the window's inner border
constexpr int kBevel = 1;       // the panel's lowered bevel
constexpr int kPanelBorder = 2; // inside the bevel
constexpr int kFrame = kBorder + kBevel + kPanelBorder;
constexpr QRect kButton(128, 248, 65, 22); // in the panel, for the designed size

// Rows of 20 pixels, or higher where a font needs it; where the parts of an
// option's row lie.
class OptionRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), kRowHeight));
        return size;
    }

    // The row of `index` in `view`, laid out in `rect` (viewport pixels).
    QStyleOptionViewItem row_option(const QListWidget& view, const QModelIndex& index, const QRect& rect) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view.viewport());
        option.rect = rect;
        option.font = view.font();
        option.showDecorationSelected =
            view.style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, &view);
        initStyleOption(&option, index);
        return option;
    }

    // Where the check box of the entry at `index` lies in `view`'s viewport.
    QRect check_rect(const QListWidget& view, const QModelIndex& index) const
    {
        const QStyleOptionViewItem option = row_option(view, index, view.visualRect(index));
        return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
    }

    // The width the text has in a row of `width` pixels: its cell less the margins
    // the style keeps on both sides of the text.
    int text_room(const QListWidget& view, const QModelIndex& index, int width) const
    {
        const QStyleOptionViewItem option = row_option(view, index, QRect(0, 0, width, kRowHeight));
        const QRect cell = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        return cell.width() - 2 * margin;
    }

    // The width the text of `index` takes, rounded up.
    static int text_width(const QListWidget& view, const QModelIndex& index)
    {
        const QFontMetricsF metrics(view.font());
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(index.data().toString())));
    }
};

const OptionRows& rows_of(const QListWidget& list) { return *static_cast<const OptionRows*>(list.itemDelegate()); }

} // namespace

TForm3::TForm3(QWidget* parent) : SingleForm(parent, Placement::OverMainWindow)
{
    set_up_window(*this, QStringLiteral("Sound Settings"), kDesignedSize, colours::button_face);

    // The window's inner border, then the panel filling the rest.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    outer->setSpacing(0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken); // lowered inner bevel
    Panel1->setLineWidth(kBevel);
    outer->addWidget(Panel1);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    inner->setSpacing(0);

    soundchecklistbox = new QListWidget(Panel1);
    soundchecklistbox->setObjectName(QStringLiteral("soundchecklistbox"));
    soundchecklistbox->setProperty("Tag", 1);
    soundchecklistbox->setFrameShape(QFrame::NoFrame);
    soundchecklistbox->setUniformItemSizes(true);
    soundchecklistbox->setItemDelegate(new OptionRows(soundchecklistbox));
    QPalette lp = soundchecklistbox->palette();
    lp.setColor(QPalette::Base, colour_from_number(colours::button_face));
    soundchecklistbox->setPalette(lp);
    for (const char* text : kSoundOptionTexts) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), soundchecklistbox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    inner->addWidget(soundchecklistbox);
    soundchecklistbox->viewport()->setMouseTracking(true); // the hint of a cut text
    soundchecklistbox->viewport()->installEventFilter(this);
    soundchecklistbox->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(kButton);
    Button1->raise(); // in front of the list
    fit_to_texts();
}

void TForm3::fit_to_texts()
{
    if (!soundchecklistbox)
        return; // a font set while the window is being built
    const OptionRows& rows = rows_of(*soundchecklistbox);
    // What a row needs beside its text (box and margins) does not depend on its width.
    constexpr int kProbeWidth = 1000;
    int list_width = 0, list_height = 0;
    for (int row = 0; row < soundchecklistbox->count(); ++row) {
        const QModelIndex index = soundchecklistbox->model()->index(row, 0);
        const int beside_text = kProbeWidth - rows.text_room(*soundchecklistbox, index, kProbeWidth);
        list_width = std::max(list_width, OptionRows::text_width(*soundchecklistbox, index) + beside_text);
        QStyleOptionViewItem option = rows.row_option(*soundchecklistbox, index, QRect());
        list_height += rows.sizeHint(option, index).height();
    }
    const int designed_list_height = soundchecklistbox->count() * kRowHeight;
    const int grow_height = std::max(0, list_height - designed_list_height);
    int width = std::max(kDesignedSize.width(), list_width + 2 * kFrame);
    if (const QScreen* on = screen())
        width = std::min(width, std::max(kDesignedSize.width(), on->availableGeometry().width()));
    // Also the least size the window system may give it: at a fractional scale a
    // window manager may hand it back a device pixel narrower, a window pixel less.
    setMinimumSize(width, kDesignedSize.height() + grow_height);
    resize(width, kDesignedSize.height() + grow_height);
    Button1->move(kButton.x() + (width - kDesignedSize.width()) / 2, kButton.y() + grow_height);
}

bool TForm3::text_cut(int row) const
{
    const QListWidgetItem* item = soundchecklistbox->item(row);
    if (!item)
        return false;
    const QModelIndex index = soundchecklistbox->model()->index(row, 0);
    const int room = rows_of(*soundchecklistbox)
                         .text_room(*soundchecklistbox, index, soundchecklistbox->visualItemRect(item).width());
    return OptionRows::text_width(*soundchecklistbox, index) > room;
}

void TForm3::show_cut_text_at(const QPoint& pos)
{
    const QModelIndex index = soundchecklistbox->indexAt(pos);
    const QString hint = index.isValid() && text_cut(index.row()) ? index.data().toString() : QString();
    if (soundchecklistbox->viewport()->toolTip() != hint)
        soundchecklistbox->viewport()->setToolTip(hint);
}

void TForm3::click_check(int row)
{
    QListWidgetItem* item = soundchecklistbox->item(row);
    if (!item)
        return;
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
            // a click on an entry's text toggles it at the release, and every press
            // drags the window once the pointer moves with the button held.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            const QModelIndex index = soundchecklistbox->indexAt(pos);
            soundchecklistbox->setFocus(Qt::MouseFocusReason);
            std::function<void()> on_click;
            if (index.isValid()) {
                const int row = index.row();
                soundchecklistbox->setCurrentRow(row);
                if (mouse->button() == Qt::LeftButton) {
                    if (rows_of(*soundchecklistbox).check_rect(*soundchecklistbox, index).contains(pos))
                        click_check(row);
                    else
                        on_click = [this, row] { click_check(row); };
                }
            }
            start_window_drag(*this, mouse->button(), std::move(on_click), mouse->globalPosition().toPoint());
            return true;
        }
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                show_cut_text_at(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true; // nothing of a press reaches the list's own handling
        case QEvent::MouseButtonRelease:
            return true;
        default:
            break;
        }
    } else if (watched == soundchecklistbox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            click_check(soundchecklistbox->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    // Keys the list and the button leave alone arrive here.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Button1->click();
            return;
        default:
            break;
        }
    }
    SingleForm::keyPressEvent(event);
}

void TForm3::changeEvent(QEvent* event)
{
    SingleForm::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit_to_texts();
}

void TForm3::showEvent(QShowEvent* event)
{
    SingleForm::showEvent(event);
    activateWindow();
    soundchecklistbox->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace quiltmark
