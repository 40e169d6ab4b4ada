// SPDX-License-Identifier: MIT
#include "tools/trace_session.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "playfield/layout.h"
#include "playfield/random_value.h"
#include "tools/trace_json.h"
#include "tools/trace_numbers.h"
#include "tools/trace_tokens.h"

namespace trace {

namespace {

using playfield::headless::EmptyRandomQueue;
using playfield::headless::HeadlessRuntime;

// The script's fault: the message goes to the error stream and the tool stops.
struct BadInput {
    std::string what;
};

[[noreturn]] void rejectLine(std::string what) {
    throw BadInput{std::move(what)};
}

// The output did not arrive (a full disk, a closed pipe): the tool must not go on as if
// it had. `error` is errno at the failure, 0 when the stream did not say.
struct LostOutput {
    int error;
};

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Every line echoed in the output must be valid UTF-8 for the JSON to be valid: no
// overlong form, no surrogate, nothing beyond U+10FFFF.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        uint32_t code = 0;
        uint32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// One input line: the raw text (line ending removed) and its blank-separated tokens,
// each a view into the raw text.
struct Line {
    std::string_view raw;
    std::vector<std::string_view> tokens;
};

int64_t integerArgument(std::string_view token, int64_t min, int64_t max) {
    auto parsed = parseInteger(token, min, max);
    if (auto* error = std::get_if<NumberError>(&parsed)) {
        rejectLine(error->what);
    }
    return std::get<int64_t>(parsed);
}

int16_t int16Argument(std::string_view token) {
    return static_cast<int16_t>(integerArgument(token, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

float singleArgument(std::string_view token) {
    auto parsed = parseSingle(token);
    if (auto* error = std::get_if<NumberError>(&parsed)) {
        rejectLine(error->what);
    }
    return std::get<float>(parsed);
}

bool visibleArgument(std::string_view token) {
    if (token == "true") {
        return true;
    }
    if (token == "false") {
        return false;
    }
    rejectLine(quoted(token) + " is not true or false");
}

// How many arguments may follow the command word: from least to most.
struct ArgumentCount {
    std::size_t least;
    std::size_t most;
};

constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max() - 1;

void expectArguments(const Line& line, ArgumentCount allowed) {
    const std::size_t count = line.tokens.size() - 1;
    if (count < allowed.least) {
        rejectLine(std::string(line.tokens[0]) + ": missing argument");
    }
    if (count > allowed.most) {
        rejectLine("unexpected " + quoted(line.tokens[allowed.most + 1]) + " after " +
                   std::string(line.tokens[0]));
    }
}

class Session {
public:
    Session() { runtime_.attach(form_); }

    // Carries out one command line. Returns false once the tool should stop reading.
    bool run(const Line& line, int64_t number, std::ostream& out);
    bool failed() const { return runtime_.error().has_value(); }

private:
    // A command of the script: its word, how many arguments may follow it, whether it may
    // come before load, and its handler, which runs once those have been checked.
    enum class When { Anytime, AfterLoad };
    struct Command {
        std::string_view word;
        ArgumentCount arguments;
        When when;
        void (Session::*handler)(const Line& line);
    };
    // The table of commands, the grammar's heart; as many rows as it is given.
    static std::span<const Command> commands();

    void dispatch(const Line& line);

    void screen(const Line& line);
    void window(const Line& line);
    void rnd(const Line& line);
    void load(const Line& line);
    void click(const Line& line);
    void keyDown(const Line& line);
    void keyUp(const Line& line);
    void tick(const Line& line);
    void set(const Line& line);
    void close(const Line& line);

    int16_t* field(std::string_view name);
    Json snapshot(int64_t number, std::string_view command);

    HeadlessRuntime runtime_;
    game::Form1 form_{runtime_};
    bool loaded_ = false;
};

std::span<const Session::Command> Session::commands() {
    static constexpr auto kCommands = std::to_array<Command>({
        {"screen", {2, 2}, When::Anytime, &Session::screen},
        {"window", {2, 2}, When::Anytime, &Session::window},
        {"rnd", {1, kAnyNumber}, When::Anytime, &Session::rnd},
        {"load", {0, 0}, When::Anytime, &Session::load},
        {"click", {1, 1}, When::AfterLoad, &Session::click},
        {"keydown", {1, 2}, When::AfterLoad, &Session::keyDown},
        {"keyup", {1, 2}, When::AfterLoad, &Session::keyUp},
        {"tick", {0, 1}, When::AfterLoad, &Session::tick},
        {"set", {1, kAnyNumber}, When::Anytime, &Session::set},
        {"close", {0, 0}, When::AfterLoad, &Session::close},
    });
    return kCommands;
}

void Session::dispatch(const Line& line) {
    const std::string_view word = line.tokens[0];
    const std::span<const Command> table = commands();
    const auto command =
        std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.word == word; });
    if (command == table.end()) {
        rejectLine("unknown command " + quoted(word));
    }
    if (command->when == When::AfterLoad && !loaded_) {
        rejectLine(std::string(word) + " before load");
    }
    expectArguments(line, command->arguments);
    (this->*command->handler)(line);
}

// The width and the height of `screen` and `window`, in that order as they are checked.
struct Size {
    float width;
    float height;
};

Size sizeArguments(const Line& line) {
    const float width = singleArgument(line.tokens[1]);
    return {width, singleArgument(line.tokens[2])};
}

void Session::screen(const Line& line) {
    const auto [width, height] = sizeArguments(line);
    runtime_.setScreenSize(width, height);
}

void Session::window(const Line& line) {
    const auto [width, height] = sizeArguments(line);
    runtime_.setWindowSize(width, height);
}

// Every value is checked before any is queued: a rejected line queues none.
void Session::rnd(const Line& line) {
    std::vector<float> values;
    for (std::size_t i = 1; i < line.tokens.size(); ++i) {
        const float value = singleArgument(line.tokens[i]);
        if (!playfield::isRandomValue(value)) {
            rejectLine("random value " + quoted(line.tokens[i]) + " is not in [0, 1)");
        }
        values.push_back(value);
    }
    for (float value : values) {
        runtime_.queueRandom(value);
    }
}

void Session::load(const Line& /*line*/) {
    if (loaded_) {
        rejectLine("second load");
    }
    loaded_ = true;
    runtime_.load();
}

void Session::click(const Line& line) {
    if (line.tokens[1] == "Play") {
        runtime_.clickPlay();
    } else if (line.tokens[1] == "Exit") {
        runtime_.clickExit();
    } else {
        rejectLine("unknown button " + quoted(line.tokens[1]));
    }
}

// KeyCode, then Shift (0 when left out), read in that order.
std::pair<int16_t, int16_t> keyArguments(const Line& line) {
    const int16_t code = int16Argument(line.tokens[1]);
    return {code, line.tokens.size() > 2 ? int16Argument(line.tokens[2]) : int16_t{0}};
}

void Session::keyDown(const Line& line) {
    const auto [code, shift] = keyArguments(line);
    runtime_.keyDown(code, shift);
}

void Session::keyUp(const Line& line) {
    const auto [code, shift] = keyArguments(line);
    runtime_.keyUp(code, shift);
}

void Session::tick(const Line& line) {
    const int64_t count =
        line.tokens.size() > 1
            ? integerArgument(line.tokens[1], 1, std::numeric_limits<int32_t>::max())
            : 1;
    runtime_.tick(static_cast<uint64_t>(count));
}

void Session::close(const Line& /*line*/) {
    runtime_.close();
}

int16_t* Session::field(std::string_view name) {
    for (const game::StateField& field : game::kStateFields) {
        if (field.name == name) {
            return &(form_.state.*field.member);
        }
    }
    return nullptr;
}

// One property of one object: the pairs the output shows, nothing else. Each setter is
// given the line, the whole target ("shpBall.Left") and the property after the dot.
class SetProperty {
public:
    SetProperty(const Line& line, std::string_view target, std::string_view property)
        : line_(line), target_(target), property_(property) {}

    void operator()(playfield::Shape& shape) const {
        float* place = property_ == "Left"     ? &shape.Left
                       : property_ == "Top"    ? &shape.Top
                       : property_ == "Width"  ? &shape.Width
                       : property_ == "Height" ? &shape.Height
                                               : nullptr;
        if (place != nullptr) {
            *place = singleArgument(value());
        } else {
            setVisible(shape.Visible);
        }
    }
    void operator()(playfield::Label& label) const { setCaptioned(label); }
    void operator()(playfield::CommandButton& button) const { setCaptioned(button); }
    void operator()(playfield::Timer& timer) const {
        if (property_ != "Interval") {
            unknown();
        }
        timer.Interval = static_cast<int32_t>(integerArgument(
            value(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }

private:
    [[noreturn]] void unknown() const { rejectLine("unknown property " + quoted(target_)); }

    // The one value token after the target.
    std::string_view value() const {
        expectArguments(line_, {2, 2});
        return line_.tokens[2];
    }

    void setVisible(bool& visible) const {
        if (property_ != "Visible") {
            unknown();
        }
        visible = visibleArgument(value());
    }

    // A caption is the rest of the raw line after the one blank that ends the target token,
    // so leading and trailing blanks of the text survive.
    template <typename Captioned>
    void setCaptioned(Captioned& object) const {
        if (property_ != "Caption") {
            setVisible(object.Visible);
            return;
        }
        const std::size_t end =
            static_cast<std::size_t>(target_.data() - line_.raw.data()) + target_.size();
        object.Caption = end < line_.raw.size() ? std::string(line_.raw.substr(end + 1)) : "";
    }

    const Line& line_;
    std::string_view target_;
    std::string_view property_;
};

// A state field takes a 16-bit integer; OBJECT.PROPERTY writes one property of an object.
void Session::set(const Line& line) {
    const std::string_view target = line.tokens[1];
    const std::size_t dot = target.find('.');
    if (dot == std::string_view::npos) {
        int16_t* place = field(target);
        if (place == nullptr) {
            rejectLine("unknown field " + quoted(target));
        }
        expectArguments(line, {2, 2});
        *place = int16Argument(line.tokens[2]);
        return;
    }
    const std::string_view object = target.substr(0, dot);
    const playfield::LayoutRow* row = playfield::layoutRow(object);
    if (row == nullptr) {
        rejectLine("unknown object " + quoted(object));
    }
    playfield::visitObject(form_, *row, SetProperty(line, target, target.substr(dot + 1)));
}

struct ObjectJson {
    Json operator()(const playfield::Shape& s) const {
        return Json{{"Left", s.Left},
                    {"Top", s.Top},
                    {"Width", s.Width},
                    {"Height", s.Height},
                    {"Visible", s.Visible}};
    }
    Json operator()(const playfield::Label& l) const { return captioned(l); }
    Json operator()(const playfield::CommandButton& b) const { return captioned(b); }
    Json operator()(const playfield::Timer& t) const { return Json{{"Interval", t.Interval}}; }

    template <typename Captioned>
    static Json captioned(const Captioned& c) {
        return Json{{"Caption", c.Caption}, {"Visible", c.Visible}};
    }
};

// "ended" is the runtime's own flag: set by Exit delivered or by close, never by a
// run-time error, which the "error" field reports instead.
Json Session::snapshot(int64_t number, std::string_view command) {
    Json line;
    line["line"] = number;
    line["cmd"] = std::string(command);
    line["ticks"] = runtime_.ticks();
    line["beeps"] = runtime_.beeps();
    line["ended"] = runtime_.ended();
    line["error"] = runtime_.error() ? Json(*runtime_.error()) : Json(nullptr);
    line["window"] = Json{{"Caption", std::string(playfield::kWindow.title)},
                          {"Left", runtime_.windowLeft()},
                          {"Top", runtime_.windowTop()},
                          {"Width", runtime_.windowWidth()},
                          {"Height", runtime_.windowHeight()}};
    Json& state = line["state"];
    for (const game::StateField& field : game::kStateFields) {
        state[std::string(field.name)] = form_.state.*field.member;
    }
    Json& objects = line["objects"];
    for (const playfield::LayoutRow& row : playfield::kLayout) {
        objects[std::string(row.name)] =
            playfield::visitObject(std::as_const(form_), row, ObjectJson{});
    }
    return line;
}

bool Session::run(const Line& line, int64_t number, std::ostream& out) {
    if (!isValidUtf8(line.raw)) {
        rejectLine("not valid UTF-8");
    }
    try {
        dispatch(line);
    } catch (const EmptyRandomQueue& e) {
        rejectLine(e.what());
    }
    errno = 0;
    out << snapshot(number, trimBlanks(line.raw)).dump() << '\n';
    out.flush();
    if (!out) {
        throw LostOutput{errno};
    }
    return !runtime_.ended() && !runtime_.error();
}

}  // namespace

int runTrace(std::istream& in, std::ostream& out, std::ostream& err) {
    Session session;
    std::string text;
    int64_t number = 0;
    while (std::getline(in, text)) {
        ++number;
        const std::string_view raw = withoutCarriageReturn(text);
        const Line line{raw, splitTokens(raw)};
        if (isSkipped(line.tokens)) {
            continue;
        }
        try {
            if (!session.run(line, number, out)) {
                return session.failed() ? kExitRunTimeError : kExitDone;
            }
        } catch (const BadInput& e) {
            err << kMessagePrefix << "line " << number << ": " << e.what << '\n';
            err.flush();
            return kExitBadInput;
        } catch (const LostOutput& e) {
            err << kMessagePrefix << "line " << number << ": cannot write the output"
                << (e.error != 0 ? ": " + std::string(std::strerror(e.error)) : "") << '\n';
            err.flush();
            return kExitLostOutput;
        }
    }
    return kExitDone;
}

}  // namespace trace
