#pragma once
// A screen device that answers key reads from a script and remembers the
// screen as it stood at each read. When the script runs out it answers
// Esc and y, which ends any editor run.

#include <deque>
#include <vector>

#include "screen/screen_device.h"

class ScriptedDevice : public ScreenDevice {
public:
    explicit ScriptedDevice(std::vector<int> keys = {}, bool opens = true)
        : keys_(keys.begin(), keys.end()), opens_(opens) {}

    bool open() override {
        ++opened;
        return opens_;
    }
    void close() override { ++closed; }
    int nextKey(const ScreenImage& screen) override {
        shown.push_back(screen);
        if (keys_.empty()) {
            exhausted = true;
            keys_ = {27, 'y'};
        }
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }

    std::vector<ScreenImage> shown;
    int opened = 0;
    int closed = 0;
    bool exhausted = false;

private:
    std::deque<int> keys_;
    bool opens_;
};
