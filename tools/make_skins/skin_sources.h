#pragma once
// What the skin pictures must match, read from the committed files of one skin
// folder: the three skin description files (picture names, hot areas) and the
// folder's "generell.ini" (where the player puts its song list, scroller,
// position bar and NFO text panel, and their background colours).
//
// Errors: QuiltError for a hot-area line whose numbers are not integers (the
// same rule the player applies) and for a description file without picture
// names. Missing places read as empty rectangles. Thread rules: reentrant.
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

namespace quiltmark {

struct HotAreaSpec {
    QString id;
    QRect rect;
};

struct SkinFileSpec {
    QString mouse_up, mouse_on, mouse_down, mask; // file names as written (mask may be empty)
    QList<HotAreaSpec> areas;
};

// Reads "<folder>/<name>" (for example "mainskin.ini").
SkinFileSpec read_skin_file(const QString& folder, const QString& name);

struct GeneralPlaces {
    QRect list, scroller, position_bar, nfo_text;
    QPoint title_centre;        // x: the title's centre, y: its top
    QColor scroller_background; // also the position bar's background
    QColor list_background;
    QColor nfo_background;
    QColor title_colour;
    QString title_text;
    QString title_font;
    int title_size = 0; // points
};

// Reads "<folder>/generell.ini". Colours that are missing or system colours are invalid QColors.
GeneralPlaces read_general_places(const QString& folder);

} // namespace quiltmark
