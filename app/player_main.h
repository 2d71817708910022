#pragma once
// The whole program from its entry point: --version and --help answered (and
// nothing else done), else a running player of the same disk brought up in its
// place (app/player_hand_over.h), else the signals caught, the work that needs no display
// begun on a worker thread, the application object, the handlers of the ways a
// program ends, and the player's run. Returns the exit status (see run_player).

namespace quiltmark {

int player_main(int argc, char** argv);

} // namespace quiltmark
