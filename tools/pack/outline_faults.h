#pragma once
// Faults in a skin picture that cut the window's outline otherwise than its
// painter meant: holes left by the key colour, specks left by a JPEG mask.
#include <QImage>
#include <QPoint>

namespace quiltmark {

struct KeyColourHoles {
    int count = 0; // pixels cut away that are not joined to the picture's edge
    QPoint first;  // the first of them, rows from the top, each row from the left
};

// Without a mask the window cuts away every pixel of the key colour (the
// top-left pixel's, within the skin's tolerance). Those joined to the edge
// (side by side or one above the other, through key-colour pixels) shape the
// outline; the others are holes through the window.
KeyColourHoles key_colour_holes(const QImage& picture);

// A mask cuts away only pure white. Near-white pixels (each of red, green and
// blue 240 or more, but not all 255), which JPEG compression leaves around white
// parts, stay in the window as specks.
int near_white_pixels(const QImage& mask);

} // namespace quiltmark
