#pragma once
// A real NFO window (offscreen), created as the program creates it, with its
// program folder and resource folder in fresh temporary folders and the NFO
// settings a test chooses. The window's animations are off.
#include "app/process_state.h"
#include "ui/tform2.h"

#include <QTextCharFormat>

#include <QColor>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
