// The music library "bassmod.dll": loaded and bound by the player's own binding,
// its version checked and started as at the player's start-up, on SDL's silent
// output.
#include "kit_checks.h"

#include "musicbinding/bassmod_dynamic.h"
#include "platform/dynamic_module.h"
#include "platform/file_lookup.h"
#include "platform/text.h"

#include <QFile>
#include <QFileInfo>

namespace quiltmark {

// Goes through the stages find, load, bind, compare version and start, and stops at the first that
// fails. The flags loaded_ and started_ record how far it got; accepts() and the destructor act on
// them.
LibraryTrial::LibraryTrial(const QString& resources, KitReport& report)
{
    const QString file = QString::fromLatin1(kMusicLibraryFileName);
    const QString path = resolve_nocase(resources, file);
    const QString shown = QFileInfo(path).isFile() ? shown_name(resources, path) : file;
    const QString stops = QStringLiteral("the disk stops at once with \"%1\". ").arg(QLatin1String(kUnableToInitSound));
    const QString advice = QStringLiteral(
        "Copy build/lib/bassmod.so of Quiltmark (installed: "
        "/usr/lib/quiltmark/bassmod.so) here as bassmod.dll "
        "(quiltmark-pack --init puts it in).");
    if (!QFileInfo(path).isFile()) {
        report.error(shown, QString(), QStringLiteral("missing: ") + stops + advice);
        return;
    }
    {
        // The probe exists to tell a file that cannot be loaded from one that lacks entry points,
        // which need different messages. It goes out of scope before the real binding.
        DynamicModule probe;
        if (!probe.open(path)) {
            report.error(shown, QString(), QStringLiteral("not a library this system can load: ") + stops + advice);
            return;
        }
    }
    if (!load_music_library(add_backslash(resources), file)) {
        report.error(shown, QString(), QStringLiteral("lacks some of the 23 BASSMOD_ entry points: ") + stops + advice);
        return;
    }
    // Set before the version is compared, so the destructor also frees a library of the wrong
    // version.
    loaded_ = true;
    const std::uint32_t version = BASSMOD_GetVersion();
    if (version != kMusicLibraryVersion) {
        report.error(shown, QString(),
            QStringLiteral("reports version 0x%1, the player needs 0x%2: ")
                    .arg(version, 8, 16, QLatin1Char('0'))
                    .arg(kMusicLibraryVersion, 8, 16, QLatin1Char('0'))
                + stops + advice);
        return;
    }
    // The songs are tried without a sound: SDL's output that discards everything.
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The variable above must be set first, because SDL reads it when its audio starts. A failed
    // start is only a warning, as the machine may be the cause and not the library.
    started_ = BASSMOD_Init(-1, 44100, kStartInitFlags);
    if (!started_)
        report.warning(shown, QString(),
            QStringLiteral("cannot be started here (error code %1), so the songs were not tried.")
                .arg(BASSMOD_ErrorGetCode()));
}

LibraryTrial::~LibraryTrial()
{
    // BASSMOD_Free is itself a bound entry point, so it has to run before the library is unloaded.
    if (loaded_)
        BASSMOD_Free();
    unload_music_library();
}

bool LibraryTrial::accepts(const QString& path) const
{
    // Without a started library nothing can be tried, so no song is blamed.
    if (!started_)
        return true;
    // Kept in a variable so that the bytes outlive the pointer passed to the library.
    const QByteArray native = QFile::encodeName(path);
    const bool loaded = BASSMOD_MusicLoad(false, native.constData(), 0, 0, kStartMusicFlags);
    // Freed after every trial, so that one song does not stay loaded into the next.
    BASSMOD_MusicFree();
    return loaded;
}

} // namespace quiltmark
