#pragma once
// The keys of section "Posi" of the general settings that the reading
// (mainwindow/general_settings.h) uses, in its order: the places and sizes of the
// song list, the title, the scroller, the position bar and the NFO window's text
// panel. A key left out keeps that part where it is (the title's centre
// included); the text panel's keys fall back to 0, 0, 10, 10. Apart from the
// reader, so that tools can name them without the windows.
#include <QStringList>

namespace quiltmark {

QStringList placement_keys();

} // namespace quiltmark
