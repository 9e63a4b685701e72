#pragma once
// The editor's screen drawn from the state of the edit: what the screen
// shows follows from the edit alone, so the edit keeps no record of what
// was drawn.

#include <string_view>

#include "driver/edit_session.h"
#include "screen/text_screen.h"

// Draws the whole screen as `session` stands: the frame with its status
// line (the scheme on view, or else the backup's status), the miniature,
// the selected area, and the question being asked over them.
void drawEditSession(TextScreen& screen, const EditSession& session);

// The question `session` asks, for the device to repeat where the screen
// cannot be seen; empty while none is asked.
std::string_view questionOf(const EditSession& session);
