#include "app/skin_menu.h"

#include "app/application.h"
#include "disk/early_start.h"
#include "exitscreen/tform4.h"
#include "mainwindow/general_settings.h"
#include "mainwindow/tform1.h"
#include "nfo/tform2.h"
#include "platform/heap_policy.h"
#include "player/process_state.h"
#include "skin/skin_switch.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace quiltmark {

namespace {

// A menu shows "&&" as one "&" (a single one marks the shortcut letter).
QString menu_caption(const QString& name)
{
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void add_skin_item(TForm1& form, const QString& caption, const QString& folder)
{
    QAction* item = form.ChangeSkin1->addAction(caption);
    item->setData(folder);
    item->setCheckable(true);
    QObject::connect(item, &QAction::triggered, &form, [guarded = QPointer<TForm1>(&form), item] {
        if (guarded)
            do_change_skin(*guarded, *item);
    });
}

// The check mark on the item of the skin shown, and on no other (a click on an
// item checks it before the switch, which may fail).
void mark_skin_in_use(TForm1& form)
{
    const QString shown = process_state().skin_folder;
    for (QAction* item : form.ChangeSkin1->actions())
        item->setChecked(skin_folder_of_item(*item) == shown);
}

// A path of the resource folder: `name` inside `folder` (empty: the folder itself).
QString skin_file(const QString& folder, const QString& name)
{
    // Folder "Blue" asks for "Blue/mainskin.ini", an empty folder for plain "mainskin.ini".
    return resource_file(folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
}

} // namespace

void build_skin_menu(TForm1& form)
{
    for (const QString& folder : skin_folder_names(process_state().resource_folder))
        add_skin_item(form, menu_caption(folder), folder);
    add_skin_item(form, QStringLiteral("Default"), QString());
    form.ChangeSkin1->menuAction()->setVisible(form.ChangeSkin1->actions().size() > 1);
    mark_skin_in_use(form);
}

void rebuild_skin_menu(TForm1& form)
{
    form.ChangeSkin1->clear();
    build_skin_menu(form);
}

QString skin_folder_of_item(const QAction& item) { return item.data().toString(); }

void do_change_skin(TForm1& form, const QAction& item)
{
    try {
        change_skin(form, skin_folder_of_item(item));
    } catch (...) {
        mark_skin_in_use(form);
        show_current_error();
    }
    release_free_heap_pages(); // the old skin's many small blocks
}

void change_skin(TForm1& form, const QString& folder, MissingSkinFile missing)
{
    wait_for_whole_unpack(); // a skin folder, or the other windows' pictures
    TForm2* nfo = TForm2::instance();
    TForm4* exit_window = TForm4::instance();
    load_skin_folder({&form.skinned, nfo ? &nfo->skinned : nullptr, exit_window ? &exit_window->skinned : nullptr},
        {skin_file(folder, QStringLiteral("mainskin.ini")), skin_file(folder, QStringLiteral("nfoskin.ini")),
            skin_file(folder, QStringLiteral("exitskin.ini"))},
        missing);
    if (nfo)
        nfo->NfoLoaded = false;
    read_general_settings(form, skin_file(folder, QStringLiteral("generell.ini")), false);
    process_state().skin_folder = folder;
    mark_skin_in_use(form);
}

} // namespace quiltmark
