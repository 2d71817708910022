/*
 * Runs the checks of one resource folder in a fixed order and gathers their findings in a single
 * report. A folder that cannot be packed ends the run at once with that one error. The library
 * trial comes before the settings check, which uses it.
 */
#include "kit_check.h"

#include "disk_writer.h"
#include "kit_checks.h"

#include <QDir>

namespace quiltmark {

KitReport check_kit(const KitCheckInput& input)
{
    KitReport report;
    const QString problem = resource_folder_problem(input.resource_folder);
    if (!problem.isEmpty()) {
        report.error(QDir::toNativeSeparators(input.resource_folder), QString(), problem);
        return report;
    }
    const QString resources = QDir(input.resource_folder).absolutePath();
    check_skins(resources, report);
    const LibraryTrial library(resources, report);
    SettingsCheck settings;
    settings.files_folder = input.files_folder;
    // Points at the local object above, which stays loaded until this function returns.
    settings.library = &library;
    settings.silent_disk = input.silent_disk;
    settings.dos_font_faces = check_dos_font(resources, report);
    check_settings(resources, settings, report);
    if (!input.nfo_file.isEmpty())
        check_nfo(input.nfo_file, report);
    check_unused_files(resources, report);
    return report;
}

} // namespace quiltmark
