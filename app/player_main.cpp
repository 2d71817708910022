/*
 * Orders the start: what must precede the application object, then the handlers installed after
 * it, then the player's run.
 */
#include "app/player_main.h"

#include "app/application.h"
#include "app/information_options.h"
#include "app/lifecycle.h"
#include "app/player_hand_over.h"
#include "app/session_platform.h"
#include "app/startup_trace.h"
#include "app/termination.h"
#include "disk/early_start.h"
#include "platform/font_configuration.h"
#include "platform/heap_policy.h"
#include "platform/qt_notes.h"

namespace quiltmark {

int player_main(int argc, char** argv)
{
    if (const std::optional<int> answered = answer_information_option(argc, argv))
        return *answered;
    keep_large_blocks_out_of_the_heap();
    hide_session_notes();
    choose_session_platform(); // the display a running player of this disk shows on
    // Returns before the early start, so no clean-up is due.
    if (hand_over_to_running_player())
        return 0;
    prepare_window_system();
    catch_termination_signals();
    begin_loading_font_configuration();
    begin_early_start();
    // Outlives the windows, which run_player destroys before it returns.
    QuiltApplication app(argc, argv);
    startup_milestone(StartupMilestone::Application);
    answer_later_starts();
    install_termination_handlers();
    install_display_loss_handler(FormDestroy);
    // Unlike a lost display, a session end also writes the remembered volume and skin.
    install_session_end_handler(end_with_session);
    return run_player();
}

} // namespace quiltmark
