#pragma once
// The device behind the text screen: where the screen model is shown and
// keys come from. `nextKey` shows the screen as it now stands, waits for a
// key and gives one value 0 to 255: a plain key its code, an extended key 0
// and then, on the next call, its scan code, which waits inside the device.

#include "screen/screen_image.h"

class ScreenDevice {
public:
    virtual ~ScreenDevice() = default;
    // Takes over the display; false when it cannot.
    virtual bool open() = 0;
    // Gives the display back as it was before `open`.
    virtual void close() = 0;
    virtual int nextKey(const ScreenImage& screen) = 0;
};
