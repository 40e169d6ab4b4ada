// SPDX-License-Identifier: MIT
// The keys a runtime has reported as gone down and not yet as come up, each with the shift
// bits it went down with. When the keyboard goes elsewhere while a key is held, its release
// goes there too, and the paddle would run on with no key held: the runtime then reports each
// of these as come up itself, once. Every runtime keeps them the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace playfield {

class HeldKeys {
public:
    struct Key {
        int16_t keyCode;
        int16_t shift;
    };

    // A key went down; a repeat of one already held keeps its first shift bits.
    void pressed(int16_t keyCode, int16_t shift) {
        if (std::none_of(keys_.begin(), keys_.end(),
                         [&](const Key& held) { return held.keyCode == keyCode; })) {
            keys_.push_back({keyCode, shift});
        }
    }
    void released(int16_t keyCode) {
        std::erase_if(keys_, [&](const Key& held) { return held.keyCode == keyCode; });
    }
    // The keys still held, in the order they went down, and forgets them.
    std::vector<Key> releaseAll() { return std::exchange(keys_, {}); }

private:
    std::vector<Key> keys_;
};

}  // namespace playfield
