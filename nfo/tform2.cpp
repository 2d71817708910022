#include "nfo/tform2.h"

#include "controls/animation_effect.h"
#include "controls/bitmap_text_edit.h"
#include "controls/picture_box.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "ui/window_setup.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quiltmark {

namespace {

// The character a key press types, as the 8-bit key-press handlers take it; 0 when
// the press types nothing. Characters beyond Latin-1 become '?'.
char typed_char(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const char16_t c = text.at(0).unicode();
    return c < 256 ? static_cast<char>(c) : '?';
}

bool is_key(const QKeyEvent* event, Qt::Key key)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return event->key() == key && mods == Qt::ControlModifier;
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : SingleForm(parent, Placement::OverMainWindow), Image1(new PictureBox(this)), skinned(*this, *Image1)
{
    set_up_window(*this, QString(), QSize(465, 270), colours::button_face);
    set_up_picture(*Image1, skinned, QSize(465, 270));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(8, 16, 449, 225);
    Panel1->setFont(make_font(QStringLiteral("MS Sans Serif"), 8));
    auto* fill = new QVBoxLayout(Panel1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);

    nfomemo = new BitmapTextEdit(Panel1);
    nfomemo->setObjectName(QStringLiteral("nfomemo"));
    fill->addWidget(nfomemo);
    nfomemo->setReadOnly(true);
    nfomemo->setLineWrapMode(QTextEdit::NoWrap);
    nfomemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    nfomemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette mp = nfomemo->palette();
    mp.setColor(QPalette::Base, colour_from_number(colours::button_face));
    nfomemo->setPalette(mp);
    nfomemo->installEventFilter(this);
    nfomemo->viewport()->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copy1 = PopupMenu1->addAction(QStringLiteral("Copy"));
    Copy1->setObjectName(QStringLiteral("Copy1"));
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V)); // Kept on purpose: docs/NAMES.md, "Copy on Ctrl+V".
    SelectAll1 = PopupMenu1->addAction(QStringLiteral("Select All"));
    SelectAll1->setObjectName(QStringLiteral("SelectAll1"));
    SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    font1 = PopupMenu1->addAction(QStringLiteral("Change Font"));
    font1->setObjectName(QStringLiteral("font1"));
    connect(Copy1, &QAction::triggered, this, &TForm2::Copy1Click);
    connect(SelectAll1, &QAction::triggered, this, &TForm2::SelectAll1Click);
    connect(font1, &QAction::triggered, this, &TForm2::font1Click);
    FontDialog1 = nullptr;

    AnimationEffect1 = add_animation_effect(100, 6);
}

void TForm2::Copy1Click() { nfomemo->copy(); }

void TForm2::SelectAll1Click() { nfomemo->selectAll(); }

void TForm2::font1Click()
{
    // The dialog works in points; our fonts are sized in pixels at 96 per inch.
    QFont start = nfomemo->font();
    if (start.pixelSize() > 0)
        start.setPointSize(std::max(font_points(start), 1));
    QFontDialog dialog(start, this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    FontDialog1 = &dialog;
    const int result = dialog.exec();
    FontDialog1 = nullptr;
    if (result != QDialog::Accepted)
        return;
    QFont chosen = dialog.selectedFont();
    if (chosen.pointSize() > 0)
        chosen.setPixelSize(std::max(font_points_to_pixels(chosen.pointSize()), 1));
    nfomemo->setFont(chosen);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == nfomemo->viewport() && event->type() == QEvent::ContextMenu) {
        PopupMenu1->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched != nfomemo)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::ShortcutOverride) {
        // The menu's shortcuts belong to the memo; nothing else may take them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (is_key(key, Qt::Key_V) || is_key(key, Qt::Key_A)) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (is_key(key, Qt::Key_V)) {
            Copy1->trigger();
            return true;
        }
        if (is_key(key, Qt::Key_A)) {
            SelectAll1->trigger();
            return true;
        }
        if (const char c = typed_char(key); c != 0 && on_key_press)
            on_key_press(c);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // Presses that reached the memo were handed on by its filter already; the
    // memo passes the ones it does not use on to its parents, which ends here.
    // (The window's own focus record, so this holds also while it is not active.)
    if (focusWidget() != nfomemo) {
        if (const char c = typed_char(event); c != 0 && on_key_press)
            on_key_press(c);
    }
    QWidget::keyPressEvent(event);
}

} // namespace quiltmark
