#pragma once
// Writes small Windows PE files for the packer's tests: a program or a library
// for 64-bit x86 (or 32-bit x86), with a table of exported names. They hold
// headers, one section and the export table, no code: enough for what the
// packer reads of a Windows player and its music library, which never runs them.
#include <QByteArray>
#include <QStringList>

struct WindowsImageSpec {
    bool library = false;
    bool x86_64 = true;
    QStringList exports;
    int padding = 0; // bytes of zeros at the end, to make files of different sizes
};

QByteArray write_windows_image(const WindowsImageSpec& spec);
