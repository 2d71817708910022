// Quiltmark: a self-contained music disk player. The disk is this executable with
// a ZIP archive of skins, settings, a DOS font and the music library appended.
#include "app/player_main.h"

int main(int argc, char** argv) { return quiltmark::player_main(argc, argv); }
