#pragma once
// A real frameless window with a PictureBox and its SkinnedWindow, plus a
// temporary skin folder with three solid pictures (MouseUp keyed on a magenta
// left column, MouseOn green, MouseDown red).
#include "controls/picture_box.h"
#include "skin/skinned_window.h"

#include "skin_fixtures.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quiltmark;

inline constexpr QRgb kKey = 0xFF00FF; // magenta: the MouseUp picture's top-left pixel
inline constexpr QRgb kUp = 0x0A141E;  // colours as 0xRRGGBB
inline constexpr QRgb kOn = 0x28C828;
inline constexpr QRgb kDown = 0xC82828;

class SkinnedWindowTest : public ::testing::Test {
protected:
    SkinnedWindowTest();

    QString file(const QString& name) const { return dir.filePath(name); }
    // Writes up.bmp, on.bmp and down.bmp of `size` into the skin folder.
    void write_pictures(QSize size = QSize(60, 40));
    // Writes mainskin.ini with the three picture names, `extra` lines in
    // BITMAPINFO and `areas` as the whole HOTAREAINFO section body.
    QString write_skin(
        const QString& areas, const QString& extra = QString(), const QString& name = QStringLiteral("mainskin.ini"));

    // The loadskin error message, or "(no error)".
    std::string load_error(const QString& path);

    QRgb shown(int x, int y) const { return image1->picture().pixel(x, y) & 0xFFFFFF; }
    // The colour every pixel of the rectangle shows, or 0x1000000 when they differ.
    QRgb shown_rect(const QRect& rect) const;

    // Everything a load sets, to compare before and after.
    struct Snapshot {
        QImage up, on, down, picture;
        int area_count;
        HotAreaTable areas;
        QSize window_size, image_size;
        QRegion mask;
    };
    Snapshot snapshot() const;
    static void expect_same(const Snapshot& a, const Snapshot& b);

    QTemporaryDir dir;
    QWidget window{nullptr, Qt::Window | Qt::FramelessWindowHint};
    PictureBox* image1;
    SkinnedWindow skinned;
    std::vector<std::string> log; // commands and hooks, in order
};
