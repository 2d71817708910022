/*
 * Translates hot area ids into command values for each window, by a table scan for the main window
 * and a single comparison for the other two. The functions are independent and keep no state
 * beyond that constant table.
 */
#include "skin/commands.h"

#include <array>
#include <utility>

namespace quiltmark {

MainCommand main_command_for(const QString& id)
{
    // Built once, on the first call. The size must match the rows: a spare slot would pair an
    // empty name with Quit, the enum's zero value.
    static const std::array<std::pair<QLatin1String, MainCommand>, 8> table{{
        {QLatin1String("BUTTON_QUIT"), MainCommand::Quit},
        {QLatin1String("BUTTON_MUSIC"), MainCommand::Music},
        {QLatin1String("BUTTON_PREV"), MainCommand::Prev},
        {QLatin1String("BUTTON_NEXT"), MainCommand::Next},
        {QLatin1String("BUTTON_NFO"), MainCommand::Nfo},
        {QLatin1String("BUTTON_UP"), MainCommand::Up},
        {QLatin1String("BUTTON_DOWN"), MainCommand::Down},
        {QLatin1String("BUTTON_MIN"), MainCommand::Min},
    }};
    for (const auto& [name, command] : table) {
        if (id == name)
            return command;
    }
    return MainCommand::None;
}

NfoCommand nfo_command_for(const QString& id)
{
    return id == QLatin1String("BUTTON_EXIT") ? NfoCommand::Exit : NfoCommand::None;
}

ExitCommand exit_command_for(const QString& id)
{
    return id == QLatin1String("BUTTON_EXIT") ? ExitCommand::Exit : ExitCommand::None;
}

std::optional<QString> volume_hint_for(const QString& id, int volume)
{
    // The number is shown as passed, without limiting: 40 gives "40%".
    if (id == QLatin1String("BUTTON_UP") || id == QLatin1String("BUTTON_DOWN"))
        return QString::number(volume) + QLatin1Char('%');
    return std::nullopt;
}

} // namespace quiltmark
