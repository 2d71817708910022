#pragma once
// A real NFO window (offscreen), created as the program creates it, with its
// program folder and resource folder in fresh temporary folders and the NFO
// settings a test chooses. The window's animations are off.
#include "nfo/tform2.h"
#include "player/process_state.h"

#include <QTextCharFormat>

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace quiltmark;

class NfoWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "Quiltmark.nfo" into the program folder.
    void write_nfo(const QByteArray& bytes) const;
    QString nfo_path() const;
    // Shows the window (running its show handler) and waits until it is on screen.
    void show();
    void hide();

    // The memo's lines, as shown.
    QStringList memo_lines() const;
    // The character format of the character at `column` of line `line`.
    QTextCharFormat format_at(int line, int column) const;
    QColor colour_at(int line, int column) const;

    QTemporaryDir program_folder_;
    QTemporaryDir resource_folder_;
    std::unique_ptr<TForm2> form_;
    TForm2& form() const { return *form_; }
};

// The window with the demo disk's DOS font (dos_font.fon, 8 x 16 pixels) in the
// system's font table, as the NFO font, white on black.
class NfoDosFont : public NfoWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the memo shows, in the font's pixels: on a scaled screen each of them
    // is checked to be a sharp square of the window's factor.
    QImage memo_pixels() const;
    // The memo's viewport in the font's pixels (its window pixels at a scale of 1).
    QSize text_viewport_size() const;
};

// The cells of `rows` (one text of bytes per row, `columns` cells wide) as the
// demo's font file draws them, white on black. The pixels come straight from the
// .fon file through FreeType, by glyph number, not through the window's font.
QImage glyph_cells(const std::vector<QByteArray>& rows, int columns);
// Where `cells` appears in `image`, lit pixels against unlit ones.
std::optional<QPoint> find_cells(const QImage& image, const QImage& cells);
