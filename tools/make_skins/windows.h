#pragma once
// The complete pictures of one skinned window: normal, lit and pressed looks
// and the mask, drawn from the recipe and placed by the skin's files.
//
// Main window: cloth, recessed panels exactly under the song list, scroller and
// position bar (the latter two filled with the scroller's background colour, so
// the controls sit flush), decorations, and a button for every hot area. NFO
// window: cloth, a panel under the text panel filled with the NFO background,
// heading and buttons. Exit window: cloth and centred lines; a hot area that
// covers most of the window lights or presses the whole picture.
// No errors; reentrant.
#include "tools/make_skins/recipe.h"
#include "tools/make_skins/skin_sources.h"

#include <QImage>

namespace quiltmark {

struct SkinPictures {
    QImage up, on, down; // Format_RGB32
    QImage mask;         // black = window, white = cut away
};

enum class WindowKind { main, nfo, exit };

SkinPictures draw_window(WindowKind kind, const Recipe& recipe, const SkinFileSpec& skin, const GeneralPlaces& places);

} // namespace quiltmark
