#pragma once
// Shared set-up of the player's widget tests: a fresh main window with its designed
// values, the process-wide state back at its start values with an empty catalogue,
// and a temporary folder for settings files and modules.
#include "mainwindow/tform1.h"
#include "player/process_state.h"
#include "tests/support/qstring_printer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace quiltmark;

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to `name` in the temporary folder and returns its path.
    QString write_file(const QString& name, const QByteArray& text);
    // The path of `name` in the temporary folder (the file need not exist).
    QString path(const QString& name) const;

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
};
