#pragma once
// While nobody can see the main window (minimised, hidden, or unmapped by the
// window system) nothing moves on it: the scroller stops where it is, and
// Timer1 (the hover poll, a pending minimise, the position bar) stops. Both
// take up again when the window shows: the scroller from where it stopped,
// Timer1 with a tick at once, so the position bar shows the current position
// straight away. The music plays on, and the end-of-song advance, which the
// library's sync brings through the event loop, needs neither. (The show and
// hide animation runs inside the show or hide call and has no timer.)
//
// Only Timer1 that was running is started again: before the window's first
// show (FormShow switches it on) it stays off.

namespace quiltmark {

class TForm1;

// Watches the main window from now on, until it is destroyed.
void pause_while_unseen(TForm1& form);

} // namespace quiltmark
