/*
 * Carries out the packer's check and init commands and turns their outcome into printed lines and
 * a status. CheckOptions::take strips the check's options from the command line, input fills in
 * the paths that were not given, and run_check runs the check on the result. Callers must look at
 * `error` after take, since it reports a missing path only there.
 */
#include "kit_commands.h"

#include "platform/file_lookup.h"
#include "starter_kit.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <utility>

namespace quiltmark {

CheckOptions CheckOptions::take(QStringList& args)
{
    CheckOptions options;
    options.skip = args.removeAll(QStringLiteral("--no-check")) > 0;
    for (const auto& [name, value] : {std::pair{"--files", &options.files}, std::pair{"--nfo", &options.nfo}}) {
        // The option and its path are removed together: from "kit --files songs out", "kit out"
        // remains and files is "songs". An option in last place has no path and stops the parsing.
        // Only the first use of each option is taken.
        const qsizetype at = args.indexOf(QLatin1String(name));
        if (at < 0)
            continue;
        if (at + 1 >= args.size()) {
            options.error = QStringLiteral("%1 needs a path").arg(QLatin1String(name));
            return options;
        }
        *value = args.at(at + 1);
        args.remove(at, 2);
    }
    return options;
}

KitCheckInput CheckOptions::input(const QString& resource_folder, const QString& disk_folder) const
{
    // A path given by option is used as it stands; only the default is looked up without regard to
    // case.
    const QString files_folder = files.isEmpty() ? resolve_nocase(disk_folder, QStringLiteral("Files")) : files;
    const QString nfo_file = nfo.isEmpty() ? resolve_nocase(disk_folder, QStringLiteral("Quiltmark.nfo")) : nfo;
    KitCheckInput input;
    input.resource_folder = resource_folder;
    input.files_folder = files_folder;
    input.nfo_file = nfo_file;
    return input;
}

bool run_check(const KitCheckInput& input)
{
    const KitReport report = check_kit(input);
    for (const Finding& finding : report.findings())
        std::fprintf(stderr, "%s\n", qPrintable(format_finding(finding)));
    // Warnings alone do not fail the check. Findings go to standard error in both cases, and only
    // the summary of a passed check goes to standard output.
    if (report.errors() > 0) {
        std::fprintf(stderr, "quiltmark-pack: %s: %d error(s), %d warning(s); nothing written\n",
            qPrintable(input.resource_folder), report.errors(), report.warnings());
        return false;
    }
    std::printf("checked %s: %d warning(s)\n", qPrintable(input.resource_folder), report.warnings());
    return true;
}

int init_kit(const QString& folder)
{
    const InitResult result = write_starter_kit(folder);
    if (!result.ok) {
        std::fprintf(stderr, "quiltmark-pack: %s\n", qPrintable(result.error));
        return 1;
    }
    for (const QString& path : result.written)
        std::printf("wrote %s\n", qPrintable(QDir::toNativeSeparators(path)));
    for (const QString& path : result.kept)
        std::printf("kept %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}

// Cleaning drops a trailing slash first: "/a/kit/" becomes "/a/kit" and gives "/a". Uncleaned, it
// would give the folder itself.
QString folder_beside(const QString& path) { return QFileInfo(QDir::cleanPath(path)).absolutePath(); }

} // namespace quiltmark
