// SPDX-License-Identifier: MIT
#include "playfield/form.h"

#include <stdexcept>
#include <string>

#include "playfield/layout.h"

namespace playfield {

namespace {

void place(Placed& object, const LayoutRow& row) {
    object.Left = row.left;
    object.Top = row.top;
    object.Width = row.width;
    object.Height = row.height;
    object.Visible = row.visible;
}

}  // namespace

Form::Form() {
    for (const LayoutRow& row : kLayout) {
        if (Shape* s = shape(row.name)) {
            place(*s, row);
        } else if (Label* l = label(row.name)) {
            place(*l, row);
            l->Caption = row.caption;
        } else if (CommandButton* b = button(row.name)) {
            place(*b, row);
            b->Caption = row.caption;
        } else if (Timer* t = timer(row.name)) {
            t->Interval = row.interval;
        } else {
            throw std::logic_error("layout row names no object: " + std::string(row.name));
        }
    }
}

Shape* Form::shape(std::string_view name) {
    if (name == "shpPlayer1") {
        return &shpPlayer1;
    }
    if (name == "shpPlayer2") {
        return &shpPlayer2;
    }
    if (name == "shpBall") {
        return &shpBall;
    }
    if (name == "shpWallBottom") {
        return &shpWallBottom;
    }
    if (name == "shpWallTop") {
        return &shpWallTop;
    }
    return nullptr;
}

Label* Form::label(std::string_view name) {
    if (name == "Label1") {
        return &Label1;
    }
    if (name == "Label2") {
        return &Label2;
    }
    return nullptr;
}

CommandButton* Form::button(std::string_view name) {
    if (name == "cmdExit") {
        return &cmdExit;
    }
    if (name == "cmdNewGame") {
        return &cmdNewGame;
    }
    return nullptr;
}

Timer* Form::timer(std::string_view name) {
    if (name == "Timer1") {
        return &Timer1;
    }
    return nullptr;
}

}  // namespace playfield
