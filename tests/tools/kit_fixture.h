#pragma once
// A disk folder as a group lays it out after --init, and the helpers the tests
// of the packer's check use to put mistakes into it.
#include "pack_run.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// resources/ as --init writes it, Files/ with the song the starter generell.ini
// names, Quiltmark.nfo.
class KitCheck : public ::testing::Test {
public: // the tables' mistakes reach into the disk folder
    void SetUp() override;

    QString disk(const QString& name = QString()) const { return temp.filePath("disk/" + name); }
    QString res(const QString& name = QString()) const { return temp.filePath("disk/resources/" + name); }
    QString files(const QString& name) const { return temp.filePath("disk/Files/" + name); }

    // Packs the disk beside its Files/ and NFO, with the player beside the packer.
    PackRun pack_disk() const;
    // Checks the resource folder alone (Files/ and NFO beside it).
    PackRun check() const;
    // Lays the disk folder out afresh, as SetUp does.
    void restart();
    // Adds song `number` to [MODs] with a module that plays, Files/song<number>.xm.
    void add_song(int number) const;

    QTemporaryDir temp;
};

// The "error:" and "warning:" lines of the packer's output.
QStringList findings(const QString& err);

// Replaces the line that starts with `start` in an INI file (removes it when
// `line` is empty).
void edit_line(const QString& path, const QString& start, const QString& line);

// Adds `lines` at the end of a file (of generell.ini: to its last section, [MODs]).
void append_lines(const QString& path, const QByteArray& lines);

QSize picture_size(const QString& path);

// A black picture of `size` in `format` ("BMP", "PNG", "JPG").
void save_picture(const QString& path, QSize size, const char* format);
