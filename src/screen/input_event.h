#pragma once
// What the device hands the program when it waits for input: one key press,
// a mouse action on a cell, or a request to end the run that came from
// outside (interrupt, terminate, quit, hang-up, or the terminal going away);
// or, where the wait had a time limit, word that the time ran out first.

#include "screen/key_press.h"

enum class InputKind { key, click, wheelUp, wheelDown, endRequest, timedOut };

struct InputEvent {
    InputKind kind = InputKind::key;
    KeyPress press;  // key: which key, whole
    int row = 0;     // click: the cell, counted from 1 as on the text screen
    int column = 0;
    int signal = 0;  // endRequest: the signal the run is to end by, 0 for none
    // Whether the screen was on view when the input arrived; false while the
    // terminal is too small and shows a notice in its place.
    bool screenShown = true;

    static InputEvent key(KeyPress press, bool shown = true) { return {InputKind::key, press, 0, 0, 0, shown}; }
    static InputEvent click(int row, int column, bool shown = true) {
        return {InputKind::click, {}, row, column, 0, shown};
    }
    static InputEvent wheel(bool up, bool shown = true) {
        return {up ? InputKind::wheelUp : InputKind::wheelDown, {}, 0, 0, 0, shown};
    }
    static InputEvent endBy(int signal) { return {InputKind::endRequest, {}, 0, 0, signal, true}; }
    // The terminal went away while its hang-up signal is ignored (as under
    // nohup): an end request with no signal to end by; the run ends as
    // after an error.
    static InputEvent terminalGone() { return endBy(0); }
    // The time given to the wait passed with no input.
    static InputEvent timeOut() { return {InputKind::timedOut, {}, 0, 0, 0, true}; }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};
