/*
 * Builds a disk folder in a temporary directory with the packer's own --init, then lets tests
 * spoil single files in it. Text edits go through raw bytes or Latin-1, so bytes outside the
 * edited line survive unchanged.
 */
#include "kit_fixture.h"

#include "tests/support/module_writer.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

void KitCheck::SetUp()
{
    const PackRun init = pack({"--init", res()});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    save_file(files("song1.xm").toStdString(), write_xm(tone_module(8)));
}

PackRun KitCheck::pack_disk() const
{
    return pack({res(), disk("quiltmark"), "--player", QStringLiteral(QUILTMARK_PLAYER)});
}

PackRun KitCheck::check() const { return pack({"--check", res()}); }

void KitCheck::restart()
{
    QDir(disk()).removeRecursively();
    SetUp();
}

void KitCheck::add_song(int number) const
{
    const QByteArray n = QByteArray::number(number);
    append_lines(res("generell.ini"), "name" + n + "=Song " + n + "\r\nfile" + n + "=song" + n + ".xm\r\n");
    save_file(files("song" + n + ".xm").toStdString(), write_xm(tone_module(8)));
}

QStringList findings(const QString& err)
{
    // The caret needs no multiline option here because each line is matched separately after the
    // split.
    static const QRegularExpression finding(QStringLiteral("^(error|warning): "));
    QStringList lines;
    for (const QString& line : err.split('\n'))
        if (finding.match(line).hasMatch())
            lines << line;
    return lines;
}

void edit_line(const QString& path, const QString& start, const QString& line)
{
    QString text = QString::fromLatin1(read_file(path));
    const QRegularExpression pattern(
        "^" + QRegularExpression::escape(start) + "[^\\r\\n]*(\\r?\\n)?", QRegularExpression::MultilineOption);
    // A case whose line is not there fails here instead of running on an unspoilt folder.
    ASSERT_TRUE(pattern.match(text).hasMatch()) << start.toStdString() << " in " << path.toStdString();
    // With "2=" as start, the line "2=..." goes together with its line end, while "12=..." stays.
    // The replacement applies to each matching line in the file, whatever its section.
    text.replace(pattern, line.isEmpty() ? QString() : line + "\n");
    write_file(path, text.toLatin1());
}

void append_lines(const QString& path, const QByteArray& lines) { write_file(path, read_file(path) + lines); }

QSize picture_size(const QString& path) { return QImage(path).size(); }

void save_picture(const QString& path, QSize size, const char* format)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(path, format));
}
