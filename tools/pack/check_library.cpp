// The music library "bassmod.dll": the Linux one loaded and bound by the
// player's own binding, its version checked and started as at the player's
// start-up, on SDL's silent output; the Windows one read from its headers.
#include "kit_checks.h"

#include "companion_program.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/dynamic_module.h"
#include "windows_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quiltmark {

namespace {

// The text ends in a space because callers append their advice directly to it.
QString stops()
{
    return QStringLiteral("the disk stops at once with \"%1\". ").arg(QLatin1String(kUnableToInitSound));
}

const QString kLinuxAdvice = QStringLiteral(
    "Copy build/lib/bassmod.so of Quiltmark (installed: "
    "/usr/lib/quiltmark/bassmod.so) here as bassmod.dll "
    "(quiltmark-pack --init puts it in).");

// The library's name in the findings: the folder's file, or the file packed in its place.
QString library_shown(const QString& resources, const MusicLibraryChoice& library)
{
    // With no library in the folder there is no path to show, so the fixed file name stands in for
    // it.
    if (library.own.isEmpty())
        return QString::fromLatin1(kMusicLibraryFileName);
    return library.replaced ? QDir::toNativeSeparators(library.packed) : shown_name(resources, library.own);
}

} // namespace

QStringList music_library_entry_points()
{
// Each entry of the binding's table expands to one string literal and a comma, so an entry `Free`
// becomes "BASSMOD_Free". The list therefore follows the table and needs no upkeep of its own.
#define QUILTMARK_ENTRY_NAME(name, result, parameters, arguments, changes, reports) QStringLiteral("BASSMOD_" #name),
    return {BASSMOD_ENTRY_POINTS(QUILTMARK_ENTRY_NAME)};
#undef QUILTMARK_ENTRY_NAME
}

// The steps run from cheap to costly, and the first that fails makes one finding and returns,
// leaving `started_` unset so that accepts() tries no song. `loaded_` and `started_` record how
// far the trial came, which the destructor needs to know.
LibraryTrial::LibraryTrial(
    const QString& resources, const MusicLibraryChoice& library, const QString& path, Faults faults, KitReport& report)
{
    const QString shown = library_shown(resources, library);
    // The same reason serves both modes: as an error when the library itself is being judged,
    // otherwise as a warning that only the song trial was skipped.
    const auto fault = [&](const QString& reason) {
        if (faults == Faults::Reported)
            report.error(shown, QString(), reason + QStringLiteral(": ") + stops() + kLinuxAdvice);
        else
            report.warning(shown, QString(),
                QStringLiteral("the songs were not tried: the Linux music library %1 that tries them is %2.")
                    .arg(QDir::toNativeSeparators(path), reason));
    };
    // When faults are reported, a folder without its own library is an error even if `path` names
    // a usable file.
    if (library.own.isEmpty() && faults == Faults::Reported) {
        fault(QStringLiteral("missing"));
        return;
    }
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (faults == Faults::Reported)
            fault(QStringLiteral("missing"));
        else
            report.warning(shown, QString(),
                QStringLiteral("the songs were not tried: this packer has no Linux music library to try them "
                               "with (build/lib/bassmod.so of Quiltmark's build)."));
        return;
    }
    // Tested before opening the file, so that the user reads this exact reason and not the general
    // one for a failed load.
    if (faults == Faults::Reported && binary_kind(path) == BinaryKind::Windows) {
        fault(
            QStringLiteral("a Windows library, and this packer has no Linux one to put in its place for "
                           "the Linux disk"));
        return;
    }
    {
        // A bare open first separates a file that cannot be loaded at all from one that loads but
        // lacks entry points. The block ends the probe's life before the binding loads the same
        // file.
        DynamicModule probe;
        if (!probe.open(path)) {
            fault(QStringLiteral("not a library this system can load"));
            return;
        }
    }
    if (!load_music_library(QFileInfo(path).absolutePath(), QFileInfo(path).fileName())) {
        fault(QStringLiteral("lacks some of the 23 BASSMOD_ entry points"));
        return;
    }
    // Set before the version check, so the destructor also calls BASSMOD_Free after a wrong
    // version or a failed start.
    loaded_ = true;
    const std::uint32_t version = BASSMOD_GetVersion();
    if (version != kMusicLibraryVersion) {
        fault(QStringLiteral("reports version 0x%1, the player needs 0x%2")
                  .arg(version, 8, 16, QLatin1Char('0'))
                  .arg(kMusicLibraryVersion, 8, 16, QLatin1Char('0')));
        return;
    }
    // The songs are tried without a sound: SDL's output that discards everything.
    qputenv("SDL_AUDIODRIVER", "dummy");
    // Device -1 is the default one. The driver variable has to be set before this call, since SDL
    // reads it when its audio starts. A failure here is a warning in both modes.
    started_ = BASSMOD_Init(-1, 44100, kStartInitFlags);
    if (!started_)
        report.warning(shown, QString(),
            QStringLiteral("cannot be started here (error code %1), so the songs were not tried.")
                .arg(BASSMOD_ErrorGetCode()));
}

LibraryTrial::~LibraryTrial()
{
    // BASSMOD_Free is reached through the loaded library, so it must run before the unloading.
    if (loaded_)
        BASSMOD_Free();
    unload_music_library();
}

// Loads the module and frees it again without playing it. If the library was not started the
// answer is true, so an untried song is not taken for a bad one.
bool LibraryTrial::accepts(const QString& path) const
{
    if (!started_)
        return true;
    // Kept in a variable because the library gets a pointer into these bytes.
    const QByteArray native = QFile::encodeName(path);
    // The leading false means a file name, not a memory block; offset and length 0 mean the whole
    // file.
    const bool loaded = BASSMOD_MusicLoad(false, native.constData(), 0, 0, kStartMusicFlags);
    BASSMOD_MusicFree();
    return loaded;
}

void check_windows_library(const QString& resources, const MusicLibraryChoice& library, KitReport& report)
{
    const QString shown = library_shown(resources, library);
    const QString advice = QStringLiteral(
        "Quiltmark's Windows library is build/windows/bassmod.dll (%1 makes it); for the Windows disk "
        "the packer puts it in place of the folder's Linux one.")
                               .arg(QLatin1String(kWindowsBuildCommand));
    if (library.own.isEmpty()) {
        report.error(shown, QString(), QStringLiteral("missing: ") + stops() + kLinuxAdvice);
        return;
    }
    // The texts passed in end in ": " themselves, because stops() follows at once.
    const auto fault = [&](const QString& text) { report.error(shown, QString(), text + stops() + advice); };
    // Judges the file that goes into the disk, which may be a replacement for the folder's own.
    const std::optional<WindowsImage> image = read_windows_image_file(library.packed);
    if (!image) {
        fault(binary_kind(library.packed) == BinaryKind::Linux
                ? QStringLiteral("a Linux library, and this packer has no Windows one to put in its place: ")
                : QStringLiteral("not a Windows library: "));
        return;
    }
    if (!image->library) {
        fault(QStringLiteral("a Windows program, not a library: "));
        return;
    }
    if (!image->x86_64) {
        fault(
            QStringLiteral("a Windows library for another processor than 64-bit x86 (x64), which the "
                           "64-bit Windows disk cannot load: "));
        return;
    }
    // Gathers all absent names first, so one finding lists them together.
    QStringList missing;
    for (const QString& name : music_library_entry_points())
        if (!image->exports.contains(name))
            missing << name;
    if (!missing.isEmpty())
        fault(QStringLiteral("lacks %1 of the 23 BASSMOD_ entry points (%2): ")
                  .arg(missing.size())
                  .arg(missing.join(QStringLiteral(", "))));
}

} // namespace quiltmark
