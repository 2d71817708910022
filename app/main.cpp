// Quiltmark: a self-contained music disk player. The disk is this executable with
// a ZIP archive of skins, settings, a DOS font and the music library appended.
#include "app/application.h"
#include "app/lifecycle.h"
#include "app/termination.h"
#include "desktop/session_platform.h"

int main(int argc, char** argv)
{
    choose_session_platform();
    prepare_window_system();
    QuiltApplication app(argc, argv);
    install_termination_handlers();
    install_display_loss_handler(FormDestroy);
    return run_player();
}
