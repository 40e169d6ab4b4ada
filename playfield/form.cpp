// SPDX-License-Identifier: MIT
#include "playfield/form.h"

#include "playfield/layout.h"

namespace playfield {

namespace {

// Shared by the three overloads for objects with a place on screen; Caption is left to the
// callers, since a Shape is given none.
void place(VisualObject& object, const LayoutRow& row) {
    object.Left = row.left;
    object.Top = row.top;
    object.Width = row.width;
    object.Height = row.height;
    object.Visible = row.visible;
}

// Builds each object from its row, as its kind has it.
struct BuildFromRow {
    const LayoutRow& row;

    void operator()(Shape& shape) const { place(shape, row); }
    void operator()(Label& label) const {
        place(label, row);
        label.Caption = row.caption;
    }
    void operator()(CommandButton& button) const {
        place(button, row);
        button.Caption = row.caption;
    }
    // Takes nothing but the interval: the row's position, size and visibility are ignored for a
    // timer.
    void operator()(Timer& timer) const { timer.Interval = row.interval; }
};

}  // namespace

// Runs before a derived class's constructor body, which therefore finds the objects already
// holding their layout values.
Form::Form() {
    for (const LayoutRow& row : kLayout) {
        visitObject(*this, row, BuildFromRow{row});
    }
}

}  // namespace playfield
