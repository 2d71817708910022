#include "nfo/nfo_window.h"

#include "controls/animation_effect.h"
#include "controls/bitmap_text_edit.h"
#include "nfo/nfo_memo.h"
#include "nfo/tform2.h"
#include "platform/error.h"
#include "platform/font_table.h"
#include "platform/fonts.h"
#include "platform/window_alpha.h"
#include "player/process_state.h"
#include "skin/commands.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QTextEdit>

namespace quiltmark {

namespace {

const char* const kNfoFile = "Quiltmark.nfo";

// The application's busy cursor (arrow with hourglass) while it lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Two lines, an empty one and `message`, in the memo's insertion format.
void show_message_lines(QTextEdit& memo, const QString& message) { memo.setPlainText(QLatin1Char('\n') + message); }

// The NFO window's preparation: panel, colours and fonts from the NFO settings;
// the memo empty.
void prepare_memo(TForm2& form, const NfoSettings& nfo, const QFont& font)
{
    // Picture pixels of the NFO skin, laid out in the window's pixels.
    form.Panel1->setGeometry(form.skinned.scale().inner_window_rect(QRect(nfo.left, nfo.top, nfo.width, nfo.height)));
    QTextEdit& memo = *form.nfomemo;
    QPalette palette = memo.palette();
    palette.setColor(QPalette::Base, colour_from_number(nfo.background));
    palette.setColor(QPalette::Text, colour_from_number(nfo.colour));
    memo.setPalette(palette);
    memo.setFrameShape(QFrame::NoFrame);
    form.Panel1->setFont(font);
    memo.setFont(font); // the memo's own font follows the panel's
    memo.clear();
    set_nfo_insertion_format(memo, font, nfo.colour);
}

} // namespace

void nfo_window_create(TForm2& form)
{
    form.NfoLoaded = false;
    form.AnimationEffect1->animateOnHide = true;
    form.AnimationEffect1->animateOnShow = true;
    form.on_show = [&form] { nfo_form_show(form); };
    form.on_key_press = [&form](char key) {
        if (key == '\r' || key == 27)
            form.close();
    };
    form.skinned.do_button_command = [&form](const QString& id) {
        if (nfo_command_for(id) == NfoCommand::Exit)
            form.close();
    };
    const QString skin = resource_file(QStringLiteral("nfoskin.ini"));
    if (QFileInfo(skin).isFile()) {
        // Translucent before its skin loads; it keeps 90 % for the whole run.
        if (process_state().nfo_layered)
            set_window_alpha(form, 90);
        form.skinned.loadskin(skin);
    }
}

void nfo_form_show(TForm2& form)
{
    // A hot area left lit when the window was hidden is drawn normal again.
    form.skinned.hover_poll();
    const NfoSettings& nfo = process_state().nfo_settings;
    const QFont font = make_font(nfo.font_name, nfo.font_size);
    QTextEdit& memo = *form.nfomemo;
    // A DOS font at the skin's factor; without a skin, at the screen's.
    const bool skinned = !form.skinned.skin.mouse_up.isNull();
    form.nfomemo->setScale(skinned ? form.skinned.scale() : PictureScale(form.devicePixelRatioF(), QSize()));
    if (form.NfoLoaded) {
        apply_nfo_font(memo, font);
        return;
    }
    form.NfoLoaded = true; // a failed loading is not tried again before a skin switch
    prepare_memo(form, nfo, font);

    // A folder or a device of that name is no NFO file. The two texts below are kept
    // on purpose: docs/NAMES.md, "Texts with their spelling".
    const QString path = resolve_nocase(process_state().program_folder, QString::fromLatin1(kNfoFile));
    if (!QFileInfo(path).isFile()) {
        show_message_lines(memo, QStringLiteral("   No nfo-file found!"));
        return;
    }
    const BusyCursor busy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        show_message_lines(memo, QStringLiteral("   Couldn\u00B4t read Quiltmark.nfo!"));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fill_nfo_memo(memo, read_nfo_lines(bytes));
        throw QuiltError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    file.close();

    // The memo's own font becomes 1 point when the DOS font is there; the text
    // itself gets the NFO font explicitly, and "Change Font" starts from it.
    if (font_family_available(QStringLiteral("DOS_FONT"))) {
        QFont tiny = memo.font();
        tiny.setPixelSize(font_points_to_pixels(1));
        memo.setFont(tiny);
    }
    load_nfo_memo(memo, bytes, process_state().highlight_list, nfo.colour, font);
}

} // namespace quiltmark
