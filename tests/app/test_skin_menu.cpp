// The "Change Skin" submenu and the switch it runs, on the real main, NFO and exit
// windows, with skin folders made by the test in a resource folder of its own.
// Each skin has its own picture sizes and its own disk title, so the windows' sizes
// and the title label tell which skin is on.
#include "app/disk_memory.h"
#include "app/main_window_wiring.h"
#include "app/skin_menu.h"
#include "controls/flat_list_box.h"
#include "controls/text_label.h"
#include "exitscreen/tform4.h"
#include "mainwindow/general_settings.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "musicbinding/bassmod_dynamic.h"
#include "nfo/tform2.h"
#include "platform/message_box.h"
#include "player/process_state.h"
#include "soundsettings/tform3.h"
#include "tests/skin/skin_fixtures.h"
#include "tests/support/module_writer.h"
#include "tests/support/test_library.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

using namespace quiltmark;

namespace {

struct SkinSizes {
    QSize main, nfo, exit;
};

const SkinSizes kRoot{{240, 160}, {300, 200}, {120, 80}};
const SkinSizes kAmber{{280, 150}, {320, 210}, {130, 90}};

// A skin description file naming one picture for all three looks; no mask, so the
// window is keyed on the picture's top-left pixel.
QString skin_description(const QString& picture, const QString& area_line)
{
    return QStringLiteral(
        "[BITMAPINFO]\nMouseUpBitmap=%1\nMouseOnBitmap=%1\nMouseDownBitmap=%1\n"
        "[HOTAREAINFO]\nCount=1\n1=%2\n")
        .arg(picture, area_line);
}

// A whole skin in `folder`: the three windows' descriptions and pictures, and a
// generell.ini with the disk title `title` (and no songs).
void write_skin(const QString& folder, const SkinSizes& sizes, const QString& title)
{
    QDir().mkpath(folder);
    const QDir d(folder);
    const struct {
        const char* name;
        QSize size;
    } windows[] = {{"main", sizes.main}, {"nfo", sizes.nfo}, {"exit", sizes.exit}};
    for (const auto& w : windows) {
        const QString picture = QStringLiteral("%1.bmp").arg(QLatin1String(w.name));
        QImage image = solid(w.size.width(), w.size.height(), 0xFF204080);
        image.setPixel(0, 0, 0xFFFF00FF); // the key colour: only this corner is cut away
        write_file(d.filePath(picture), write_bmp(image));
        write_text(d.filePath(QStringLiteral("%1skin.ini").arg(QLatin1String(w.name))),
            skin_description(picture, QStringLiteral("BUTTON_EXIT, 5, 5, 20, 10")));
    }
    write_text(d.filePath(QStringLiteral("generell.ini")),
        QStringLiteral("[NFO]\ntitle=%1\n[Color]\nNFO=255\n[Posi]\nlistbox1.height=120\n").arg(title));
}

class SkinMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        process_state() = ProcessState{};
        process_state().resource_folder = root.path();
        process_state().catalogue.emplace();
        process_state().music_flags = 258;
        process_state().init_flags = 32;
        set_message_handler([this](const QString& text) { messages.append(text); });
        write_skin(root.path(), kRoot, QStringLiteral("Root Disk"));
    }

    void TearDown() override
    {
        BASSMOD_MusicFree();
        set_message_handler({});
        exit_window.reset();
        nfo.reset();
        main.reset();
        process_state() = ProcessState{};
    }

    // The windows as the program makes them: the main window with its root skin,
    // settings and skin menu, then the NFO and exit windows with theirs.
    void start()
    {
        main = std::make_unique<TForm1>();
        main->skinned.loadskin(resource_file(QStringLiteral("mainskin.ini")));
        build_skin_menu(*main);
        read_general_settings(*main, resource_file(QStringLiteral("generell.ini")), true);
        nfo = std::make_unique<TForm2>();
        nfo->skinned.loadskin(resource_file(QStringLiteral("nfoskin.ini")));
        exit_window = std::make_unique<TForm4>();
        exit_window->skinned.loadskin(resource_file(QStringLiteral("exitskin.ini")));
    }

    QStringList items() const
    {
        QStringList texts;
        for (const QAction* item : main->ChangeSkin1->actions())
            texts.append(item->text());
        return texts;
    }

    // The items that carry a check mark (the skin shown has it alone).
    QList<QAction*> checked_items() const
    {
        QList<QAction*> checked;
        for (QAction* item : main->ChangeSkin1->actions())
            if (item->isChecked())
                checked.append(item);
        return checked;
    }
    QStringList checked_texts() const
    {
        QStringList texts;
        for (const QAction* item : checked_items())
            texts.append(item->text());
        return texts;
    }

    // Chooses the submenu's item `text` as a click on it does.
    void choose(const QString& text)
    {
        for (QAction* item : main->ChangeSkin1->actions())
            if (item->text() == text) {
                item->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << text.toStdString();
    }

    SkinSizes sizes() const { return {main->size(), nfo->size(), exit_window->size()}; }
    void expect_sizes(const SkinSizes& expected) const
    {
        EXPECT_EQ(main->size(), expected.main);
        EXPECT_EQ(nfo->size(), expected.nfo);
        EXPECT_EQ(exit_window->size(), expected.exit);
    }

    QTemporaryDir root;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> nfo;
    std::unique_ptr<TForm4> exit_window;
    QStringList messages;
};

} // namespace

TEST_F(SkinMenu, WithoutSubFoldersTheSubmenuIsHidden)
{
    write_file(root.filePath(QStringLiteral("bassmod.dll")), "not a folder");
    start();
    EXPECT_FALSE(main->ChangeSkin1->menuAction()->isVisible());
    EXPECT_EQ(items(), QStringList{QStringLiteral("Default")});
    QStringList shown;
    for (const QAction* item : main->PopupMenu1->actions())
        if (item->isVisible())
            shown.append(item->text());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Sound Settings")});
}

TEST_F(SkinMenu, OneSubFolderGivesItsNameThenDefault)
{
    write_skin(root.filePath(QStringLiteral("Amber")), kAmber, QStringLiteral("Amber Disk"));
    write_file(root.filePath(QStringLiteral("dos_font.fon")), "plain files are no skins");
    start();
    EXPECT_TRUE(main->ChangeSkin1->menuAction()->isVisible());
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Amber"), QStringLiteral("Default")}));
}

TEST_F(SkinMenu, SwitchingReloadsAllThreeSkinsAndTheSettingsAndDefaultBringsTheRootBack)
{
    write_skin(root.filePath(QStringLiteral("Amber")), kAmber, QStringLiteral("Amber Disk"));
    start();
    expect_sizes(kRoot);
    ASSERT_EQ(main->title->caption(), QStringLiteral("Root Disk"));
    EXPECT_EQ(checked_texts(), QStringList{"Default"});
    const struct {
        const char* item;
        SkinSizes sizes;
        const char* title;
    } steps[] = {{"Amber", kAmber, "Amber Disk"}, {"Default", kRoot, "Root Disk"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        nfo->NfoLoaded = true;
        choose(QLatin1String(step.item));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        expect_sizes(step.sizes);
        EXPECT_EQ(main->title->caption(), QLatin1String(step.title));
        EXPECT_FALSE(nfo->NfoLoaded);
        EXPECT_EQ(process_state().highlight_list, QStringLiteral("Quilt;255"));
        EXPECT_EQ(checked_texts(), QStringList{QLatin1String(step.item)}) << "the check mark moves with the skin";
    }
}

TEST_F(SkinMenu, FoldersNamedWithAnAmpersandOrDefaultCanBeChosen)
{
    const SkinSizes drum{{200, 100}, {310, 190}, {140, 70}};
    const SkinSizes named_default{{150, 90}, {305, 205}, {125, 85}};
    write_skin(root.filePath(QStringLiteral("Drum & Bass")), drum, QStringLiteral("Drum Disk"));
    write_skin(root.filePath(QStringLiteral("Default")), named_default, QStringLiteral("Folder Default"));
    start();
    const QList<QAction*> all = main->ChangeSkin1->actions();
    ASSERT_EQ(all.size(), 3);
    // The menu shows the names as they are ("&&" is a menu's way to show one "&").
    QStringList shown;
    for (const QAction* item : all)
        shown.append(item->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    shown.sort();
    EXPECT_EQ(
        shown, (QStringList{QStringLiteral("Default"), QStringLiteral("Default"), QStringLiteral("Drum & Bass")}));
    EXPECT_EQ(all.last()->text(), QStringLiteral("Default"));

    for (QAction* item : all) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        if (item == all.last())
            expect_sizes(kRoot); // the last item is always the resource folder itself
        else if (item->text() == QStringLiteral("Default"))
            expect_sizes(named_default);
        else
            expect_sizes(drum);
        EXPECT_EQ(checked_items(), QList<QAction*>{item}); // of the two "Default", the chosen one
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

TEST_F(SkinMenu, AFailedSwitchShowsTheErrorAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(const QDir&)> spoil; // makes the folder's skin unusable
        const char* message_start;
    };
    const Case cases[] = {
        {"Empty", [](const QDir& d) { QDir().mkpath(d.path()); }, "Cannot open file"},
        {"NoMainPicture", [](const QDir& d) { QFile::remove(d.filePath(QStringLiteral("main.bmp"))); },
            "Cannot open file"},
        {"BrokenNfoPicture",
            [](const QDir& d) { write_file(d.filePath(QStringLiteral("nfo.bmp")), "BM but nothing else"); },
            "Bitmap image is not valid"},
        {"BadExitArea",
            [](const QDir& d) {
                write_text(d.filePath(QStringLiteral("exitskin.ini")),
                    skin_description(QStringLiteral("exit.bmp"), QStringLiteral("BUTTON_EXIT, 5, x, 20, 10")));
            },
            "'x' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        const QDir folder(root.filePath(QLatin1String(c.name)));
        if (QLatin1String(c.name) != QLatin1String("Empty"))
            write_skin(folder.path(), kAmber, QStringLiteral("Spoilt Disk"));
        c.spoil(folder);
    }
    start();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nfo->NfoLoaded = true;
        messages.clear();
        choose(QLatin1String(c.name));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().startsWith(QLatin1String(c.message_start))) << messages.first().toStdString();
        expect_sizes(kRoot);
        EXPECT_EQ(main->title->caption(), QStringLiteral("Root Disk"));
        EXPECT_TRUE(nfo->NfoLoaded);
        EXPECT_EQ(checked_texts(), QStringList{"Default"}) << "the mark stays on the skin shown";
    }
    // The player goes on: a good switch still works.
    messages.clear();
    write_skin(root.filePath(QStringLiteral("Empty")), kAmber, QStringLiteral("Amber Disk"));
    choose(QStringLiteral("Empty"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    expect_sizes(kAmber);
}

// A preview switches with a description file missing as the start-up loads one:
// that window is left as it is; the menu's switch refuses the folder.
TEST_F(SkinMenu, APreviewLeavesAWindowWithoutItsDescriptionAsItIs)
{
    write_skin(root.filePath(QStringLiteral("Amber")), kAmber, QStringLiteral("Amber Disk"));
    QFile::remove(root.filePath(QStringLiteral("Amber/nfoskin.ini")));
    start();
    EXPECT_ANY_THROW(change_skin(*main, QStringLiteral("Amber"), MissingSkinFile::Fails));
    expect_sizes(kRoot);
    change_skin(*main, QStringLiteral("Amber"), MissingSkinFile::LeftOut);
    expect_sizes({kAmber.main, kRoot.nfo, kAmber.exit});
    EXPECT_EQ(main->title->caption(), QStringLiteral("Amber Disk"));
    // A missing main description is an error either way.
    QFile::remove(root.filePath(QStringLiteral("Amber/mainskin.ini")));
    EXPECT_ANY_THROW(change_skin(*main, QStringLiteral("Amber"), MissingSkinFile::LeftOut));
    expect_sizes({kAmber.main, kRoot.nfo, kAmber.exit});
}

TEST_F(SkinMenu, ARebuildListsTheSkinFoldersThereNow)
{
    write_skin(root.filePath(QStringLiteral("Amber")), kAmber, QStringLiteral("Amber Disk"));
    start();
    write_skin(root.filePath(QStringLiteral("Blue")), kAmber, QStringLiteral("Blue Disk"));
    QDir(root.filePath(QStringLiteral("Amber"))).removeRecursively();
    rebuild_skin_menu(*main);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Blue"), QStringLiteral("Default")}));
    choose(QStringLiteral("Blue"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    EXPECT_EQ(main->title->caption(), QStringLiteral("Blue Disk"));
    // Without sub-folders the submenu hides again.
    QDir(root.filePath(QStringLiteral("Blue"))).removeRecursively();
    rebuild_skin_menu(*main);
    EXPECT_EQ(items(), QStringList{QStringLiteral("Default")});
    EXPECT_FALSE(main->ChangeSkin1->menuAction()->isVisible());
}

TEST_F(SkinMenu, TheMusicPlaysOnWithTheSameSongListAndVolume)
{
    write_skin(root.filePath(QStringLiteral("Amber")), kAmber, QStringLiteral("Amber Disk"));
    // The root settings name three songs; the Amber settings name none.
    QDir(root.path()).mkdir(QStringLiteral("Files"));
    TestModule m = tone_module(64, 49, 127);
    m.orders.assign(4, 0);
    for (const char* name : {"one.xm", "two.xm", "three.xm"})
        save_file(root.filePath(QStringLiteral("Files/") + QLatin1String(name)).toStdString(), write_xm(m));
    write_text(root.filePath(QStringLiteral("generell.ini")),
        QStringLiteral("[NFO]\ntitle=Root Disk\n[Posi]\nlistbox1.height=120\n[MODs]\n"
                       "name1=One\nfile1=one.xm\nname2=Two\nfile2=two.xm\nname3=Three\nfile3=three.xm\n"));
    const QString previous_folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    ASSERT_TRUE(test_library_started());
    start();
    connect_playback(*main);
    BASSMOD_SetVolume(70);
    main->ListBox1->setItemIndex(1);
    ListBox1DblClick(*main);
    ASSERT_NE(BASSMOD_MusicIsActive(), 0u);
    const QString sound = qEnvironmentVariable("SDL_DISKAUDIOFILE");
    const qint64 written = QFileInfo(sound).size();
    // Rows played so far (positions are order | row << 16, 64 rows an order).
    const auto rows_played = [] {
        const std::uint32_t p = BASSMOD_MusicGetPosition();
        return (p & 0xFFFFu) * 64 + (p >> 16);
    };
    const std::uint32_t before = rows_played();

    for (const char* item : {"Amber", "Default"}) {
        SCOPED_TRACE(item);
        choose(QLatin1String(item));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        EXPECT_EQ(process_state().catalogue->titles,
            (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
        EXPECT_EQ(main->ListBox1->count(), 3);
        EXPECT_EQ(main->ListBox1->itemIndex(), 1); // the playing song stays selected
        EXPECT_EQ(main->ListBox1->tag(), 1);
        EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
        EXPECT_GE(rows_played(), before); // not started again
        EXPECT_EQ(BASSMOD_GetVolume(), 70u);
        EXPECT_GE(QFileInfo(sound).size(), written); // the output was not reopened
    }
    QDir::setCurrent(previous_folder);
}

TEST_F(SkinMenu, SoundSettingsOpensWithoutBlockingTheMainWindow)
{
    start();
    connect_main_window(*main);
    TForm3 sound;
    main->show();
    main->SoundSettings1->trigger();
    EXPECT_TRUE(sound.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(sound.isModal());
}

// The disk remembers the skin chosen: the next start shows it again, in all three
// windows; a skin the disk no longer has leaves the disk's own.
TEST_F(SkinMenu, TheChosenSkinIsRememberedForTheNextStart)
{
    QTemporaryDir config;
    const QByteArray saved_no_state = qgetenv("QUILTMARK_NO_STATE");
    const QByteArray saved_config = qgetenv("XDG_CONFIG_HOME");
    qputenv("QUILTMARK_NO_STATE", "0");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    write_skin(root.filePath(QStringLiteral("Amber")), kAmber, QStringLiteral("Amber Disk"));
    const QString file = config.filePath(QStringLiteral("quiltmark/Root Disk.ini"));
    const auto run_again = [&] {
        exit_window.reset();
        nfo.reset();
        main.reset();
        process_state().skin_folder.clear();
        start();
        recall_disk_state(*main);
        recall_disk_skin_for_all_windows(*main);
    };

    run_again(); // the first run: nothing remembered
    expect_sizes(kRoot);
    EXPECT_FALSE(QFileInfo::exists(file));
    choose(QStringLiteral("Amber"));
    remember_disk_state(*main);
    ASSERT_TRUE(QFileInfo::exists(file));

    run_again();
    expect_sizes(kAmber);
    EXPECT_EQ(main->title->caption(), QStringLiteral("Amber Disk"));
    EXPECT_EQ(process_state().skin_folder, QStringLiteral("Amber"));
    EXPECT_EQ(checked_texts(), QStringList{"Amber"});
    // Kept as it was when nothing changed.
    remember_disk_state(*main);

    run_again();
    expect_sizes(kAmber);
    QDir(root.filePath(QStringLiteral("Amber"))).removeRecursively();
    run_again(); // the skin is gone from the disk
    expect_sizes(kRoot);
    EXPECT_EQ(main->title->caption(), QStringLiteral("Root Disk"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();

    qputenv("QUILTMARK_NO_STATE", saved_no_state);
    qputenv("XDG_CONFIG_HOME", saved_config);
}
