// Any bytes as a general settings file, read into one real main window again
// and again (as start-up and as skin reloads, chosen by the first byte): no
// crash, no hang, and the song catalogue's four lists stay parallel and listed.
#include "controls/flat_list_box.h"
#include "mainwindow/general_settings.h"
#include "mainwindow/tform1.h"
#include "player/process_state.h"
#include "scratch_folder.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace quiltmark;

namespace {

struct World {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<ScratchFolder> scratch;
    std::unique_ptr<TForm1> form;
};
World* world = nullptr;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    world = new World;
    world->app = std::make_unique<QApplication>(*argc, *argv);
    world->scratch = std::make_unique<ScratchFolder>();
    process_state().catalogue.emplace();
    process_state().music_flags = 258;
    process_state().init_flags = 32;
    world->form = std::make_unique<TForm1>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool full_load = data[0] & 1;
    world->scratch->write(QStringLiteral("generell.ini"), reinterpret_cast<const char*>(data + 1), size - 1);
    read_general_settings(*world->form, world->scratch->file(QStringLiteral("GENERELL.INI")), full_load);

    const SongCatalogue& songs = *process_state().catalogue;
    check(songs.authors.size() == songs.titles.size() && songs.files.size() == songs.titles.size()
        && songs.scroller_texts.size() == songs.titles.size());
    check(world->form->ListBox1->count() == songs.count());
    check(process_state().highlight_list.startsWith(QStringLiteral("Quilt;")));
    world->scratch->assert_only_inside();
    return 0;
}
