/*
 * Claims the disk by its resolved path, and later raises the window when another start asks.
 */
#include "app/player_hand_over.h"

#include "app/main_window_wiring.h"
#include "disk/disk_file.h"
#include "disk/preview_folder.h"
#include "mainwindow/tform1.h"
#include "platform/instance_lock.h"

#include <QFileInfo>

namespace quiltmark {

bool hand_over_to_running_player()
{
    if (!previewed_folder().isEmpty())
        return false;
    const QString disk = early_disk_file_path();
    if (disk.isEmpty())
        return false;
    // A link and its target give one claim; canonicalFilePath is empty when it cannot resolve the
    // path.
    const QString real = QFileInfo(disk).canonicalFilePath();
    return claim_instance(real.isEmpty() ? disk : real) == InstanceClaim::HandedOver;
}

void answer_later_starts()
{
    answer_show_requests([] {
        // Looked up on each request, as run_player builds the window later.
        if (TForm1* form = TForm1::instance())
            show_and_raise(*form);
        return true;
    });
}

} // namespace quiltmark
