#pragma once
// The running program's own file, as the system names it. Needs no application
// object (QCoreApplication::applicationFilePath needs one). Any thread.
#include <QString>

namespace quiltmark {

// The executable's full path with '/' separators, as applicationFilePath() will
// give it once the application object exists; empty when the system does not say.
QString own_executable_path();

} // namespace quiltmark
