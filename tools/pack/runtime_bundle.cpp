/*
 * Works out a runtime's file list by walking library dependencies breadth-first from the player,
 * the platform plugin and the music library. ldd first maps library names to paths on this
 * machine; the needed entries of each visited file then decide what is taken. Libraries matching
 * the system patterns are recorded but not followed, so one that only they need stays out. The
 * result counts only when its `ok` is set, as an early return can leave a partial list.
 */
#include "runtime_bundle.h"

#include "elf_needed.h"
#include "tools/starter/runtime_format.h"

#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace quiltmark {

namespace {

// Name patterns (anchored) of the libraries left to the system.
const char* const kSystemPatterns[] = {
    // the C library family and the compiler's runtime
    R"(ld-linux.*)",
    R"(libc\.so\..*)",
    R"(libm\.so\..*)",
    R"(libdl\.so\..*)",
    R"(libpthread\.so\..*)",
    R"(librt\.so\..*)",
    R"(libresolv\.so\..*)",
    R"(libutil\.so\..*)",
    R"(libanl\.so\..*)",
    R"(libmvec\.so\..*)",
    R"(libnss_.*)",
    R"(libBrokenLocale\.so\..*)",
    R"(libcidn\.so\..*)",
    R"(libthread_db\.so\..*)",
    R"(libgcc_s\.so\..*)",
    R"(libstdc\+\+\.so\..*)",
    // X11 and xcb clients at the heart of every X server connection
    R"(libX11\.so\..*)",
    R"(libX11-xcb\.so\..*)",
    R"(libxcb\.so\..*)",
    R"(libxcb-dri[23]\.so\..*)",
    R"(libXau\.so\..*)",
    R"(libXdmcp\.so\..*)",
    R"(libICE\.so\..*)",
    R"(libSM\.so\..*)",
    // OpenGL dispatch and the drivers behind it
    R"(libGL\.so\..*)",
    R"(libGLX\.so\..*)",
    R"(libEGL\.so\..*)",
    R"(libOpenGL\.so\..*)",
    R"(libGLdispatch\.so\..*)",
    R"(libglapi\.so\..*)",
    R"(libgbm\.so\..*)",
    R"(libdrm\.so\..*)",
    // fonts and text shaping
    R"(libfontconfig\.so\..*)",
    R"(libfreetype\.so\..*)",
    R"(libharfbuzz\.so\..*)",
    R"(libfribidi\.so\..*)",
    R"(libthai\.so\..*)",
    R"(libexpat\.so\..*)",
    // sound servers' clients
    R"(libasound\.so\..*)",
    R"(libjack\.so\..*)",
    R"(libpulse.*)",
    R"(libpipewire-.*)",
    // base libraries of every desktop
    R"(libz\.so\..*)",
    R"(libglib-2\.0\.so\..*)",
    R"(libgobject-2\.0\.so\..*)",
    R"(libgio-2\.0\.so\..*)",
    R"(libcom_err\.so\..*)",
    R"(libgpg-error\.so\..*)",
    R"(libp11-kit\.so\..*)",
    R"(libusb-1\.0\.so\..*)",
    R"(libuuid\.so\..*)",
    R"(libgmp\.so\..*)",
};

// Where the loader finds each library `file` needs, directly or not: from ldd.
bool resolve_with_ldd(const QString& file, QHash<QString, QString>& found, QString& error)
{
    // A failed start, a timeout or a crash is an error here. A library that ldd could not place is
    // merely absent from `found`, and collect_runtime reports it if the walk asks for it.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {file});
    if (!ldd.waitForFinished(60000) || ldd.exitStatus() != QProcess::NormalExit) {
        error = QStringLiteral("cannot run ldd on %1").arg(file);
        return false;
    }
    // Takes the name and path from a line such as "libfoo.so.1 => /usr/lib/libfoo.so.1 (0x...)".
    // Lines without an arrow, or with "not found" after it, do not match. A name already in the
    // table keeps its first path.
    static const QRegularExpression line(QStringLiteral(R"(^\s*(\S+)\s+=>\s+(/\S+)\s+\()"));
    for (const QString& text : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch() && !found.contains(m.captured(1)))
            found.insert(m.captured(1), m.captured(2));
    }
    return true;
}

} // namespace

bool is_system_library(const QString& soname)
{
    // The patterns are compiled once, at the first call. Anchoring makes them cover the whole
    // name: the one for libxcb accepts libxcb.so.1 but not libxcb-icccm.so.4, which is therefore
    // packed.
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        for (const char* p : kSystemPatterns)
            list << QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(p)));
        return list;
    }();
    for (const QRegularExpression& p : patterns)
        if (p.match(soname).hasMatch())
            return true;
    return false;
}

QString default_platform_plugin()
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
}

RuntimeBundle collect_runtime(const QString& player, const QString& music_library, const QString& platform_plugin)
{
    RuntimeBundle bundle;
    if (!QFileInfo(platform_plugin).isFile()) {
        bundle.error = QStringLiteral("Qt's xcb platform plugin not found: %1").arg(platform_plugin);
        return bundle;
    }
    // The music library is a starting point for its dependencies only; it is not added to the
    // files itself unless another file names it as needed.
    QStringList roots = {player, platform_plugin};
    if (!music_library.isEmpty())
        roots << music_library;
    // One table serves all roots, so for a library that several of them use, the path found for
    // the earliest root wins.
    QHash<QString, QString> where;
    for (const QString& root : roots)
        if (!resolve_with_ldd(root, where, bundle.error))
            return bundle;

    // The player and the plugin are added by hand because the walk below adds only what other
    // files need.
    bundle.files << RuntimeFile{QStringLiteral(QM_RUNTIME_PLAYER), player, {}, true, true};
    bundle.files << RuntimeFile{QStringLiteral(QM_RUNTIME_PLATFORMS "/libqxcb.so"), platform_plugin, {}, false, true};
    // Qt takes its plugins from beside the player only, not from where it was built.
    bundle.files << RuntimeFile{QStringLiteral("qt.conf"), {}, "[Paths]\nPrefix=.\nPlugins=plugins\n", false, false};

    // `seen` holds the names already packed, so a library needed by several files is added once
    // and circular dependencies come to an end.
    QSet<QString> seen, system;
    QStringList queue = roots;
    while (!queue.isEmpty()) {
        const QString file = queue.takeFirst();
        const std::optional<QStringList> needed = elf_needed(file, bundle.error);
        if (!needed)
            return bundle;
        for (const QString& name : *needed) {
            // Tested before the path lookup: a system library needs no known path here, and what
            // libfreetype.so.6 itself requires, for instance, adds nothing to the bundle.
            if (is_system_library(name)) {
                system.insert(name);
                continue;
            }
            if (seen.contains(name))
                continue;
            seen.insert(name);
            // A name missing from the table gives an empty path. Failing now names both the
            // library and the file that asked for it, instead of leaving the player unable to
            // start later.
            const QString path = where.value(name);
            if (path.isEmpty()) {
                bundle.error = QStringLiteral("cannot find %1, needed by %2").arg(name, file);
                return bundle;
            }
            // Symbolic links are resolved, but the file is packed under the name that was asked
            // for, as the loader searches by it: libfoo.so.1 pointing to libfoo.so.1.2 becomes
            // libfoo.so.1 with the latter's contents.
            const QString real = QFileInfo(path).canonicalFilePath();
            bundle.files << RuntimeFile{QStringLiteral(QM_RUNTIME_LIBS "/") + name, real, {}, false, true};
            queue << real;
        }
    }
    bundle.system_libraries = QStringList(system.begin(), system.end());
    // A QSet has no fixed order; sorting gives the same list, and so the same text file, on every
    // run.
    bundle.system_libraries.sort();
    // What the listener's system must provide, for --list and for the curious.
    bundle.files << RuntimeFile{
        QStringLiteral("system-libraries.txt"), {}, (bundle.system_libraries.join('\n') + '\n').toUtf8(), false, false};
    bundle.ok = true;
    return bundle;
}

} // namespace quiltmark
