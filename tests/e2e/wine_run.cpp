/*
 * Sets up the environment of the Wine prefix, controls its wineserver and builds disks that run in
 * it. wine_environment() is the shared piece: the disk and the wineserver commands both get it, so
 * they meet at the same prefix and server. A disk is made in order: the packer writes
 * quiltmark.exe into the disk's folder, run_under_wine() sets how it is started, and the demo
 * variant then adds its content.
 */
#include "wine_run.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

QString windows_build(const QString& name) { return QStringLiteral(QUILTMARK_WINDOWS_BUILD "/") + name; }

} // namespace

QString wine_missing()
{
    if (!x_available())
        return QStringLiteral("needs an X server (DISPLAY) and xdotool");
    if (!QFileInfo(QStringLiteral(QUILTMARK_WINE)).isExecutable())
        return QStringLiteral("no wine64 (Debian package wine64)");
    for (const char* name : {"quiltmark.exe", "bassmod.dll"})
        if (!QFileInfo(windows_build(QLatin1String(name))).isFile())
            return QStringLiteral("no Windows build (%1; scripts/build-windows.sh makes it)").arg(windows_build(name));
    if (!QFileInfo(QStringLiteral(QUILTMARK_WINE_PREFIX "/drive_c/windows/system32")).isDir())
        return QStringLiteral("no Wine prefix at " QUILTMARK_WINE_PREFIX " (tests/windows/wine_prefix.sh makes it)");
    return QString();
}

QProcessEnvironment wine_environment()
{
    // Starts empty, not from the system environment, so none of the caller's own Wine settings
    // slip in.
    QProcessEnvironment env;
    env.insert("WINEPREFIX", QStringLiteral(QUILTMARK_WINE_PREFIX));
    env.insert("WINEDEBUG", "-all");
    env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
    // Wine finds its server by TMPDIR: every program of the prefix (the disk,
    // whose TMPDIR the harness would set to its own folder, and wineserver -k)
    // keeps this process's, as wine_prefix.sh did, so that all share one server.
    env.insert("TMPDIR", QDir::tempPath());
    return env;
}

QString wine_temp_folder()
{
    // The prefix's one user besides "Public" is the one Wine runs as.
    const QDir users(QStringLiteral(QUILTMARK_WINE_PREFIX "/drive_c/users"));
    // Without a users folder the list is empty and the placeholder path below is returned, so the
    // result is never an empty string.
    for (const QString& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (user != QLatin1String("Public"))
            return users.filePath(user + "/Temp");
    return users.filePath("unknown/Temp");
}

namespace {

bool run_wineserver(const QString& option)
{
    QProcess server;
    server.setProcessEnvironment(wine_environment());
    // wineserver is taken from the folder of the configured Wine, not from PATH, so that the two
    // belong together.
    server.start(QFileInfo(QStringLiteral(QUILTMARK_WINE)).absolutePath() + "/wineserver", {option});
    // The exit code is not looked at; failing to start, crashing or taking over 20 seconds gives
    // false.
    return server.waitForFinished(20000) && server.exitStatus() == QProcess::NormalExit;
}

} // namespace

bool kill_wine_server() { return run_wineserver("-k"); }

bool keep_wine_server() { return run_wineserver("-p"); }

void run_under_wine(Disk& disk)
{
    disk.set_file_name("quiltmark.exe");
    disk.set_wrapper({QStringLiteral(QUILTMARK_WINE)});
    disk.set_environment(wine_environment());
    disk.set_temp_folder(wine_temp_folder());
}

std::unique_ptr<Disk> make_windows_disk(const QString& resources, const QStringList& pack_options)
{
    // The lambda holds references to this call's arguments, so it must not be run after the call
    // has returned.
    auto disk = std::make_unique<Disk>([&](const QString& disk_folder) {
        QDir(disk_folder).mkpath("Files");
        QProcess pack;
        pack.start(QStringLiteral(QUILTMARK_PACK),
            QStringList{
                "--windows", resources, disk_folder + "/quiltmark.exe", "--player", windows_build("quiltmark.exe")}
                + pack_options);
        // waitForFinished is also false when the packer cannot be started, so that case throws
        // too.
        if (!pack.waitForFinished(120000) || pack.exitCode() != 0)
            throw std::runtime_error("quiltmark-pack --windows failed: " + pack.readAllStandardError().toStdString());
    });
    run_under_wine(*disk);
    return disk;
}

std::unique_ptr<Disk> make_windows_demo_disk(bool with_songs)
{
    auto disk = make_windows_disk(demo_folder() + "/resources");
    lay_out_demo(*disk, with_songs);
    return disk;
}
