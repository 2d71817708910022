#pragma once
// The look of one skin, read from its recipe file (an INI text in demo/skins/).
//
// A recipe holds only looks: colours, fonts, the kind of outline, the button
// style and the decorations. Where things go comes from the skin's own
// description files and its "generell.ini" (see skin_sources.h), so the
// pictures always match what the player reads.
//
// Recipe format (sections and keys, case-insensitive):
//   [Look]     Outline=rounded|chamfered, Corner=<px>, Rim, Highlight, BodyTop,
//              BodyBottom, Texture=weave|scanlines|none, TextureStrength=<0..255>,
//              Seam, SeamStyle=dashed|solid|none, SeamInset=<px>, Ink, InkDim, Glow,
//              PanelFill, PanelShadow, PanelLight, Font, TitleFont, Seed=<number>
//   [Buttons]  Style=patch|frame, Corner=<px>, Fabric=<default colour>,
//              <command id>=<colour> (e.g. BUTTON_QUIT=#a8443c),
//              HoverLight=<percent>, PressDark=<percent> (brightness of the lit and
//              pressed looks), HoverMix=<percent> (frame style: ink mixed into the lit fill)
//   [Main], [Nfo], [Exit]  window decorations:
//              Size=<width>,<height>        the picture size
//              Tab=<left>,<width>,<height>   a tab below the body (main window)
//              Brand=<text>,<left>,<baseline>[,<size>]
//              Caption1..9=<text>,<centre x>,<baseline>[,<size>]
//              Patches=<left>,<top>,<width>,<height>   block of fabric squares
//              Meter=<left>,<top>,<width>,<height>     bars of a level meter
//              Line1..3=<text>,<centre y>,<size>[,<font>]   centred text lines
//              Hint=<text>,<centre y>        shown in the lit look (whole-window button)
// Colours are written "#rrggbb". Missing keys take the defaults of the structs below.
// Errors: none; a missing file or key gives the default. Thread rules: reentrant.
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>

namespace quiltmark {

enum class OutlineKind { rounded, chamfered };
enum class TextureKind { none, weave, scanlines };
enum class SeamStyle { none, dashed, solid };
enum class ButtonStyle { patch, frame };

struct Look {
    OutlineKind outline = OutlineKind::rounded;
    int corner = 16;
    QColor rim{8, 10, 21};
    QColor highlight{85, 96, 160};
    QColor body_top{43, 51, 100};
    QColor body_bottom{21, 26, 54};
    TextureKind texture = TextureKind::weave;
    int texture_strength = 12;
    QColor seam{230, 211, 161};
    SeamStyle seam_style = SeamStyle::dashed;
    int seam_inset = 6;
    QColor ink{244, 232, 200};
    QColor ink_dim{169, 173, 208};
    QColor glow{255, 230, 160};
    QColor panel_fill{11, 15, 36};
    QColor panel_shadow{3, 4, 11};
    QColor panel_light{70, 80, 138};
    QString font = QStringLiteral("DejaVu Sans");
    QString title_font = QStringLiteral("DejaVu Serif");
    unsigned seed = 1;
};

struct ButtonLook {
    ButtonStyle style = ButtonStyle::patch;
    int corner = 5;
    QColor fabric{61, 104, 166};
    std::map<QString, QColor> fabric_for; // by command id
    int hover_light = 135;                // percent
    int press_dark = 70;                  // percent
    int hover_mix = 30;                   // percent

    QColor fabric_of(const QString& id) const;
};

struct TextItem {
    QString text;
    QPoint at;    // x: left or centre (see the key), y: baseline or centre
    int size = 8; // points
    QString font; // empty: the look's font
};

struct Decorations {
    QSize size; // the window's picture size
    bool has_tab = false;
    int tab_left = 0, tab_width = 0, tab_height = 0;
    bool has_brand = false;
    TextItem brand;
    QList<TextItem> captions;
    QRect patches; // empty: none
    QRect meter;   // empty: none
    QList<TextItem> lines;
    QString hint;
    int hint_y = 0;
};

struct Recipe {
    Look look;
    ButtonLook buttons;
    Decorations main, nfo, exit;
};

Recipe read_recipe(const QString& path);

} // namespace quiltmark
