#pragma once
// What an edit asks of the program that runs it, given back as values: the
// edit itself touches no file, device or process.

#include <vector>

struct EditEffect {
    enum class Kind {
        save,          // write the colours to the configuration
        quit,          // end the run (after a save before it, once that is done)
        endBySignal,   // end at once by `signal`, saving nothing
        terminalGone,  // end at once as after an error: the terminal went away
                       // while its hang-up signal is ignored
        wakeAfter,     // hand the edit a time-out once `milliseconds` pass with
                       // no input, in place of any such time asked for before
    };
    Kind kind = Kind::quit;
    int signal = 0;        // endBySignal: the signal the run ends by
    int milliseconds = 0;  // wakeAfter: how long from now

    friend bool operator==(const EditEffect&, const EditEffect&) = default;
};

// The effects of one event, to be carried out in their order.
using EditEffects = std::vector<EditEffect>;
