#include "app/preview_watch.h"

#include "app/application.h"
#include "app/skin_menu.h"
#include "app/window_icon.h"
#include "controls/flat_list_box.h"
#include "controls/text_label.h"
#include "disk/preview_folder.h"
#include "disk/resource_folder.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "musicbinding/playback_changes.h"
#include "platform/font_table.h"
#include "platform/heap_policy.h"
#include "platform/message_box.h"
#include "player/playback_math.h"
#include "player/process_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

namespace quiltmark {

namespace {

constexpr int kPollInterval = 250; // ms
// How long the folder must have held still before it is read: a little less than
// the poll's interval, as a coarse timer may come a little early.
constexpr qint64 kStillFor = 200; // ms

// What the start-up copied: the watch takes changes from there on.
QByteArray& copied_fingerprint()
{
    static QByteArray fingerprint;
    return fingerprint;
}

// The other resource folder while a switch runs: the new copy, or the old
// folder once the new one is in use.
QString& switching_folder()
{
    static QString folder;
    return folder;
}

class PreviewWatch : public QObject {
public:
    PreviewWatch(TForm1& form, QString folder)
        : form_(form), folder_(std::move(folder)), loaded_(copied_fingerprint()),
          stillness_(loaded_, 0, kStillFor)
    {
        clock_.start();
        connect(&timer_, &QTimer::timeout, this, &PreviewWatch::poll);
        timer_.start(kPollInterval);
    }

private:
    void poll()
    {
        // A menu or a box open waits: a switch under it would pull its items away.
        if (busy_ || QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return;
        const QByteArray now = folder_fingerprint(folder_);
        if (!stillness_.still(now, clock_.elapsed()) || now == loaded_) // an editor may still be writing
            return;
        busy_ = true;
        reload(now);
        busy_ = false;
    }

    void reload(const QByteArray& fingerprint)
    {
        ProcessState& s = process_state();
        const QString fresh = create_resource_folder();
        switching_folder() = fresh;
        const UnpackResult copied = copy_folder_tree(folder_, fresh);
        if (folder_fingerprint(folder_) != fingerprint) { // changed while copying: the next poll
            delete_switching_folder();
            return;
        }
        loaded_ = fingerprint;
        if (copied != UnpackResult::Done) {
            delete_switching_folder();
            show_message(
                QString::fromLatin1(copied == UnpackResult::ErrorReading ? kErrorReadingFile : kErrorWritingFile));
            return;
        }
        const QString previous = s.resource_folder;
        s.resource_folder = fresh;
        switching_folder() = previous;
        try {
            change_skin(form_, s.skin_folder, MissingSkinFile::LeftOut);
        } catch (...) {
            s.resource_folder = previous;
            switching_folder() = fresh;
            delete_switching_folder();
            show_current_error();
            return;
        }
        follow_new_folder(previous);
        delete_switching_folder();
        release_free_heap_pages(); // the old skin's many small blocks
    }

    // What the skin switch leaves alone but the folder also gives.
    void follow_new_folder(const QString& previous)
    {
        const QString old_font = resolve_nocase(previous, QStringLiteral("dos_font.fon"));
        const QString font = resource_file(QStringLiteral("dos_font.fon"));
        const bool font_added = !font_file_families(old_font).isEmpty(); // the main window was shown
        remove_font_file(old_font);
        if (font_added && QFileInfo(font).isFile())
            add_font_file(font);
        set_window_icon(resource_file(QStringLiteral("icon.png")));
        retitle();
        rebuild_skin_menu(form_);
        report_playback_change(); // the desktop's media controls show the new title and picture
    }

    // The disk's title from the new settings, with the song playing as playback names it.
    void retitle()
    {
        const QString disk_title = form_.title->caption();
        const std::optional<SongCatalogue>& songs = process_state().catalogue;
        const int playing = form_.ListBox1->tag();
        if (songs && playing >= 0 && playing < songs->count())
            set_application_title(form_,
                playing_application_title(disk_title, songs->titles.value(playing), songs->authors.value(playing)));
        else
            set_application_title(form_, disk_title);
    }

    TForm1& form_;
    const QString folder_;
    QByteArray loaded_; // the folder's state the look shows (or failed to show)
    FolderStillness stillness_;
    QElapsedTimer clock_;
    QTimer timer_;
    bool busy_ = false;
};

} // namespace

void delete_switching_folder()
{
    delete_folder_tree(switching_folder());
    switching_folder().clear();
}

UnpackResult copy_previewed_folder(const QString& resource_folder)
{
    const QString folder = previewed_folder();
    copied_fingerprint() = folder_fingerprint(folder);
    return copy_folder_tree(folder, resource_folder);
}

std::unique_ptr<QObject> watch_previewed_folder(TForm1& form)
{
    return std::make_unique<PreviewWatch>(form, previewed_folder());
}

} // namespace quiltmark
