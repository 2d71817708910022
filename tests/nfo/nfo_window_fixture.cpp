#include "nfo_window_fixture.h"

#include "controls/animation_effect.h"
#include "nfo/nfo_window.h"
#include "platform/text.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void NfoWindowTest::SetUp()
{
    ProcessState& s = process_state();
    s.ProgramFolder = add_backslash(program_folder_.path());
    s.ResourceFolder = resource_folder_.path();
    s.HighlightList.clear();
    s.nfo_settings = NfoSettings{};
    s.nfo_settings.font_name = QStringLiteral("DejaVu Sans Mono");
    s.nfo_settings.left = 8;
    s.nfo_settings.top = 16;
    s.nfo_settings.width = 440;
    s.nfo_settings.height = 240;
    form_ = std::make_unique<TForm2>();
    nfo_window_create(*form_);
    form_->AnimationEffect1->animateOnShow = false;
    form_->AnimationEffect1->animateOnHide = false;
}

void NfoWindowTest::TearDown()
{
    form_.reset();
    process_state() = ProcessState{};
}

QString NfoWindowTest::nfo_path() const { return program_folder_.filePath(QStringLiteral("Quiltmark.nfo")); }

void NfoWindowTest::write_nfo(const QByteArray& bytes) const
{
    QFile file(nfo_path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void NfoWindowTest::show()
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
}

void NfoWindowTest::hide() { form().hide(); }

QStringList NfoWindowTest::memo_lines() const
{
    QStringList lines;
    for (QTextBlock block = form().nfomemo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

QTextCharFormat NfoWindowTest::format_at(int line, int column) const
{
    const QTextBlock block = form().nfomemo->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column + 1); // the format of the character before
    return cursor.charFormat();
}

QColor NfoWindowTest::colour_at(int line, int column) const
{
    return format_at(line, column).foreground().color();
}
