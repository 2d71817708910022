#pragma once
// Tests of this program that need Qt's font database: a QGuiApplication, made by
// the first suite that runs and kept for the rest of the program.
#include <QGuiApplication>
#include <gtest/gtest.h>

// The demo disk's DOS font as the build writes it.
inline constexpr const char* kFontFile = QUILTMARK_DEMO_FONT;

class GuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_demo_font";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
};
