// SPDX-License-Identifier: MIT
#include "playfield/form.h"

#include <variant>

#include "playfield/layout.h"

namespace playfield {

namespace {

// Fills a form's objects from the layout table and finds them again by name through the same
// table. The constructor visits each row, and the type of the row's member pointer selects the
// BuildFromRow overload that copies the columns. A lookup goes from name to row to member pointer,
// then applies that pointer to the form, so no second list of names is needed.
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

    // Only the box and visibility are copied; the colours stay in the row, since a Shape has no
    // field for them.
    void operator()(Shape& shape) const { place(shape, row); }
    void operator()(Label& label) const {
        place(label, row);
        label.Caption = row.caption;
    }
    void operator()(CommandButton& button) const {
        place(button, row);
        button.Caption = row.caption;
    }
    void operator()(Timer& timer) const { timer.Interval = row.interval; }
};

// The member holding the object of that name if it is an Object, else null.
template <typename Object>
Object Form::*memberOf(std::string_view name) {
    const LayoutRow* row = layoutRow(name);
    if (row == nullptr) {
        return nullptr;
    }
    // The variant's type decides, not the row's kind: "shpBall" asked for as a Label gives null,
    // while as a Shape it gives &Form::shpBall.
    const auto* member = std::get_if<Object Form::*>(&row->member);
    return member != nullptr ? *member : nullptr;
}

// The object itself, as const as the form is.
template <typename Object, typename AnyForm>
auto find(AnyForm& form, std::string_view name) -> decltype(&(form.*memberOf<Object>(name))) {
    const auto member = memberOf<Object>(name);
    return member != nullptr ? &(form.*member) : nullptr;
}

}  // namespace

Form::Form() {
    // The members already hold their own defaults here, and the rows overwrite them: cmdExit
    // starts with Visible true and becomes false.
    for (const LayoutRow& row : kLayout) {
        visitObject(*this, row, BuildFromRow{row});
    }
}

Shape* Form::shape(std::string_view name) {
    return find<Shape>(*this, name);
}
const Shape* Form::shape(std::string_view name) const {
    return find<Shape>(*this, name);
}
Label* Form::label(std::string_view name) {
    return find<Label>(*this, name);
}
const Label* Form::label(std::string_view name) const {
    return find<Label>(*this, name);
}
CommandButton* Form::button(std::string_view name) {
    return find<CommandButton>(*this, name);
}
const CommandButton* Form::button(std::string_view name) const {
    return find<CommandButton>(*this, name);
}
Timer* Form::timer(std::string_view name) {
    return find<Timer>(*this, name);
}
const Timer* Form::timer(std::string_view name) const {
    return find<Timer>(*this, name);
}

}  // namespace playfield
