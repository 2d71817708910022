/*
 * Passes each milestone to the one installed recorder, or does nothing while that is null.
 */
#include "app/startup_trace.h"

namespace quiltmark {

namespace {
StartupRecorder installed = nullptr;
}

void set_startup_recorder(StartupRecorder recorder) { installed = recorder; }

void startup_milestone(StartupMilestone milestone)
{
    if (installed)
        installed(milestone);
}

} // namespace quiltmark
