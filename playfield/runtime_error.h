// SPDX-License-Identifier: MIT
// The one error a handler can raise: an overflow, a floating-point fault, or an operation
// the runtime refuses. No handler catches it; the runtime that called the handler does,
// reports the text and ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace playfield {

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace playfield
