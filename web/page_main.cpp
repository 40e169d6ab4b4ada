// SPDX-License-Identifier: MIT
// The page's WebAssembly module: the game on the browser runtime, bound to the page's script
// (main.js), which gives the module a `page` object that renders what the runtime decides.
// The script asks the module for every fact it draws or says (the layout, the colours, the
// captions, the tick rate, the tone); it holds no copy of them.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/form1.h"
#include "playfield/cues/cue_sounds.h"
#include "playfield/label_speech.h"
#include "playfield/layout.h"
#include "playfield/tick_schedule.h"
#include "playfield/tone.h"
#include "playfield/web/page.h"
#include "playfield/web/web_runtime.h"

// The page object's methods (main.js).
EM_JS(double, pageScreenWidth, (), { return Module.page.screenWidth(); });
// Each of these wrappers looks up Module.page at the moment of the call, so the script must have
// set it before the first call that reaches the runtime. zovi_facts needs no page object.
EM_JS(double, pageScreenHeight, (), { return Module.page.screenHeight(); });
EM_JS(double, pageNow, (), { return Module.page.now(); });
// JavaScript's bit operators give signed results; `>>> 0` makes the value an unsigned 32-bit
// integer, so -1 becomes 4294967295.
EM_JS(uint32_t, pageRandomBits, (), { return Module.page.randomBits() >>> 0; });
EM_JS(void, pageDrawField, (), { Module.page.drawField(); });
// The flags cross as ints and `!!` turns them back into true or false, so the script gets real
// booleans rather than 0 and 1.
EM_JS(void, pageShowButtons, (int exitShown, int playShown, int focusPlay),
      { Module.page.showButtons(!!exitShown, !!playShown, !!focusPlay); });
// The text is a pointer into the module's memory and need not end in a zero byte, hence the length
// in bytes. UTF8ToString makes a JavaScript string from it during the call, so the script may keep
// the result after the C++ text has gone.
EM_JS(void, pageAnnounce, (const char* text, int length),
      { Module.page.announce(UTF8ToString(text, length)); });
// The timer's way back into the module is zovi_timer_expired.
EM_JS(void, pageArmTimer, (int delayMs), { Module.page.armTimer(delayMs); });
EM_JS(void, pageStopTimer, (), { Module.page.stopTimer(); });
EM_JS(void, pageBeep, (), { Module.page.beep(); });
// The kind crosses as the enumerator's number, which is also the index of its sound in the
// "sounds" list of zovi_facts. Reordering the kinds without the sounds would make the page play
// the wrong cue.
EM_JS(void, pagePlayCue, (int kind, double pan, double pitchRatio),
      { Module.page.playCue(kind, pan, pitchRatio); });
EM_JS(void, pageSetGuide, (int sounding, double pan, double hz),
      { Module.page.setGuide(!!sounding, pan, hz); });
EM_JS(void, pageEnded, (), { Module.page.ended(); });
EM_JS(void, pageFailed, (const char* text, int length),
      { Module.page.failed(UTF8ToString(text, length)); });

namespace {

using playfield::kLayout;

// Passes each request of the runtime to the page object through the EM_JS functions above. It
// holds no state; it only turns C++ types into what can cross to JavaScript: bool to int, float to
// double, a string_view to a pointer and a length.
class ScriptPage final : public playfield::web::Page {
public:
    double screenWidthPixels() const override { return pageScreenWidth(); }
    double screenHeightPixels() const override { return pageScreenHeight(); }
    double nowMs() const override { return pageNow(); }
    uint32_t randomBits() override { return pageRandomBits(); }
    void drawField() override { pageDrawField(); }
    // All three flags have the same type, so a swapped pair would still compile; the order exit,
    // play, focus must match here, in pageShowButtons and in the script.
    void showButtons(bool exitShown, bool playShown, bool focusPlay) override {
        pageShowButtons(static_cast<int>(exitShown), static_cast<int>(playShown),
                        static_cast<int>(focusPlay));
    }
    void announce(std::string_view text) override {
        pageAnnounce(text.data(), static_cast<int>(text.size()));
    }
    void armTimer(int delayMs) override { pageArmTimer(delayMs); }
    void stopTimer() override { pageStopTimer(); }
    void beep() override { pageBeep(); }
    void playCue(const playfield::cues::CueEvent& event) override {
        pagePlayCue(static_cast<int>(event.kind), static_cast<double>(event.pan),
                    static_cast<double>(event.pitchRatio));
    }
    void setGuide(const playfield::cues::Guide& guide) override {
        pageSetGuide(guide.sounding ? 1 : 0, static_cast<double>(guide.pan),
                     static_cast<double>(guide.frequencyHz));
    }
    void ended() override { pageEnded(); }
    void failed(std::string_view text) override {
        pageFailed(text.data(), static_cast<int>(text.size()));
    }
};

// The order of the members matters: they are constructed from top to bottom, and the runtime takes
// a reference to the page, the form one to the runtime. Destruction runs the other way, so neither
// reference outlives its target.
struct Game {
    ScriptPage page;
    playfield::web::WebRuntime runtime{page};
    game::Form1 form{runtime};
};

// The one game of the module, built by the first call and shared by the exported functions that
// act on it or read its state. Nothing is constructed while the module loads.
Game& theGame() {
    static Game game;
    return game;
}

// ---- The facts, as one JSON text --------------------------------------------------------

void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // A bare quote would end the JSON string early, and a bare backslash would start an
        // escape.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
            out += escaped.data();
        } else {
            out += c;
        }
    }
    out += '"';
}

// Seventeen significant digits are enough for the script to read back exactly the same double. A
// float widened to double shows its true value, so 0.1f is written as 0.10000000149011612. The
// value must be finite, since JSON has no form for infinity or NaN.
void appendNumber(std::string& out, double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.17g", value);
    out += text.data();
}

// Writes a JSON array of red, green and blue, such as [255,128,0].
void appendColour(std::string& out, playfield::Colour colour) {
    out += '[';
    appendNumber(out, colour.red);
    out += ',';
    appendNumber(out, colour.green);
    out += ',';
    appendNumber(out, colour.blue);
    out += ']';
}

// These names are part of the JSON the script reads, so a change here needs the same change there.
// With no default case, a compiler that checks switches can point out a new kind that has no name
// yet.
const char* kindName(playfield::ObjectKind kind) {
    switch (kind) {
        case playfield::ObjectKind::CommandButton:
            return "button";
        case playfield::ObjectKind::Timer:
            return "timer";
        case playfield::ObjectKind::Label:
            return "label";
        case playfield::ObjectKind::Rectangle:
            return "rectangle";
        case playfield::ObjectKind::Circle:
            return "circle";
    }
    return "";
}

// Builds the JSON by hand from the constants of the layout, the tone and the cues, without
// touching the game. The literals carry the braces and commas, so a fact added or removed must
// keep them balanced; several literals close one object and open the next.
std::string factsText() {
    using playfield::kWindow;
    std::string out = "{\"title\":";
    appendString(out, kWindow.title);
    out += ",\"background\":";
    appendColour(out, kWindow.background);
    out += ",\"clientWidthTwips\":";
    appendNumber(out, static_cast<double>(kWindow.clientWidthTwips));
    out += ",\"clientHeightTwips\":";
    appendNumber(out, static_cast<double>(kWindow.clientHeightTwips));
    out += ",\"scaleWidth\":";
    appendNumber(out, static_cast<double>(kWindow.scaleWidth));
    out += ",\"scaleHeight\":";
    appendNumber(out, static_cast<double>(kWindow.scaleHeight));
    out += ",\"twipsPerPixel\":";
    appendNumber(out, kWindow.twipsPerPixel);
    out += ",\"tickPeriodMs\":";
    appendNumber(out, playfield::kShortestTickPeriodMs);
    out += R"(,"tone":{"hz":)";
    appendNumber(out, playfield::kBeepTone.hz);
    out += ",\"seconds\":";
    appendNumber(out, playfield::kBeepTone.seconds);
    out += ",\"fadeSeconds\":";
    appendNumber(out, playfield::kBeepTone.fadeSeconds);
    out += ",\"loudness\":";
    appendNumber(out, playfield::kBeepTone.loudness);
    // The audio cues: the sounds (in the order of their kinds) and the guide tone the page
    // builds from WebAudio's oscillators, and the loudest the mix may be.
    using namespace playfield::cues;
    out += R"(},"cues":{"loudest":)";
    appendNumber(out, static_cast<double>(kLoudestCueGain));
    out += ",\"guideGain\":";
    appendNumber(out, static_cast<double>(kGuideGain));
    out += ",\"guideGlideSeconds\":";
    appendNumber(out, static_cast<double>(kGuideGlideSeconds));
    out += ",\"guideFadeSeconds\":";
    appendNumber(out, static_cast<double>(kGuideFadeSeconds));
    out += ",\"guideTimbre\":[";
    for (std::size_t k = 0; k < kGuideTimbre.size(); ++k) {
        // The comma goes before each element but the first, so the list has none at its end and an
        // empty one is still valid JSON. The lists below do the same.
        out += k == 0 ? "" : ",";
        appendNumber(out, static_cast<double>(kGuideTimbre[k]));
    }
    out += "],\"sounds\":[";
    for (std::size_t i = 0; i < kCueSounds.size(); ++i) {
        const CueSound& sound = kCueSounds[i];
        out += i == 0 ? "{\"timbre\":[" : ",{\"timbre\":[";
        for (std::size_t k = 0; k < sound.timbre.size(); ++k) {
            out += k == 0 ? "" : ",";
            appendNumber(out, static_cast<double>(sound.timbre[k]));
        }
        out += "],\"pitch\":[";
        // Only the first pitchPoints entries are written, not the whole of sound.pitch; each
        // becomes [seconds, hz, glide], with glide as a JSON boolean. The gain points below are
        // cut off at gainPoints in the same way.
        for (std::size_t p = 0; p < sound.pitchPoints; ++p) {
            out += p == 0 ? "[" : ",[";
            appendNumber(out, static_cast<double>(sound.pitch[p].seconds));
            out += ',';
            appendNumber(out, static_cast<double>(sound.pitch[p].hz));
            out += sound.pitch[p].glide ? ",true]" : ",false]";
        }
        out += "],\"gain\":[";
        for (std::size_t g = 0; g < sound.gainPoints; ++g) {
            out += g == 0 ? "[" : ",[";
            appendNumber(out, static_cast<double>(sound.gain[g].seconds));
            out += ',';
            appendNumber(out, static_cast<double>(sound.gain[g].gain));
            out += ']';
        }
        out += "]}";
    }
    out += R"(]},"descriptions":{"cmdNewGame":)";
    appendString(out, playfield::kPlayDescription);
    out += ",\"cmdExit\":";
    appendString(out, playfield::kExitDescription);
    out += "},\"labelRows\":[";
    for (std::size_t i = 0; i < playfield::kLabelRows.size(); ++i) {
        out += i == 0 ? "" : ",";
        appendNumber(out, static_cast<double>(playfield::kLabelRows[i]));
    }
    out += "],\"rows\":[";
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const playfield::LayoutRow& row = kLayout[i];
        out += i == 0 ? "{\"name\":" : ",{\"name\":";
        appendString(out, row.name);
        out += ",\"kind\":";
        appendString(out, kindName(row.kind));
        out += ",\"fill\":";
        appendColour(out, row.fill);
        out += ",\"outline\":";
        appendColour(out, row.outline);
        out += ",\"tabIndex\":";
        // This asks whether there is a tab index, not whether it is zero: an index of 0 is written
        // as 0, and only a missing one as null.
        if (row.tabIndex) {
            appendNumber(out, *row.tabIndex);
        } else {
            out += "null";
        }
        out += '}';
    }
    out += "]}";
    return out;
}

// Each object's box and visibility, in the order of the layout: five numbers a row.
constexpr std::size_t kSceneColumns = 5;
// Static storage that zovi_scene fills and hands out, so the script reads the whole scene in one
// call with no allocation. It starts as zeros.
std::array<float, kLayout.size() * kSceneColumns> scene{};

// Finds the form's object for a layout row as its visual base, or null when the object's type has
// no such base and therefore no box to draw.
const playfield::VisualObject* visualObject(const playfield::Form& form, std::size_t row) {
    return playfield::visitObject(form, kLayout[row], [](const auto& object) {
        using Object = std::decay_t<decltype(object)>;
        // The test is made at compile time for each object type, as the cast would not compile for
        // a type without that base. Both branches return the same pointer type, so the visitor
        // gives one result type whatever the object.
        if constexpr (std::is_base_of_v<playfield::VisualObject, Object>) {
            return static_cast<const playfield::VisualObject*>(&object);
        } else {
            return static_cast<const playfield::VisualObject*>(nullptr);
        }
    });
}

}  // namespace

extern "C" {

// The text is built on the first call and kept, so the pointer stays good for the life of the
// module. It may be asked for before zovi_start.
EMSCRIPTEN_KEEPALIVE const char* zovi_facts() {
    static const std::string facts = factsText();
    return facts.c_str();
}

// Start-up; 0 when the game ended there (a run-time error).
EMSCRIPTEN_KEEPALIVE int zovi_start() {
    Game& game = theGame();
    // The runtime was constructed before the form existed, so it is given the form here, before
    // start-up runs.
    game.runtime.attach(game.form);
    return game.runtime.start() ? 1 : 0;
}

// Any value but 0 means the Play button; 0 means Exit.
EMSCRIPTEN_KEEPALIVE void zovi_click(int play) {
    if (play != 0) {
        theGame().runtime.clickPlay();
    } else {
        theGame().runtime.clickExit();
    }
}

EMSCRIPTEN_KEEPALIVE void zovi_key(int down, const char* key, int keypad, int shift) {
    // JavaScript passes a 32-bit int; the runtime takes the shift state as 16 bits, so only the
    // low 16 bits count.
    const auto shiftBits = static_cast<int16_t>(shift);
    if (down != 0) {
        theGame().runtime.keyDown(key, keypad != 0, shiftBits);
    } else {
        theGame().runtime.keyUp(key, keypad != 0, shiftBits);
    }
}

// A key on a focused button, between games: 1 when it turned the audio cues on or off.
EMSCRIPTEN_KEEPALIVE int zovi_key_on_button(const char* key, int keypad, int shift) {
    return theGame().runtime.keyOnButton(key, keypad != 0, static_cast<int16_t>(shift)) ? 1 : 0;
}

// 1 while the audio cues are on.
EMSCRIPTEN_KEEPALIVE int zovi_audio_cues() {
    return theGame().runtime.audioCues() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zovi_release_keys() {
    theGame().runtime.releaseHeldKeys();
}

EMSCRIPTEN_KEEPALIVE void zovi_timer_expired() {
    theGame().runtime.timerExpired();
}

// Takes a fresh copy of the form's state and returns kLayout.size() times five floats: left, top,
// width, height, visible. Row 2 starts at float 10 and its visibility is float 14. The next call
// overwrites the same buffer, so the script must copy what it wants to keep.
EMSCRIPTEN_KEEPALIVE const float* zovi_scene() {
    const playfield::Form& form = theGame().form;
    for (std::size_t row = 0; row < kLayout.size(); ++row) {
        const playfield::VisualObject* object = visualObject(form, row);
        float* column = &scene[row * kSceneColumns];
        if (object == nullptr) {
            // An object with no box keeps its row, marked as not visible, so that row numbers
            // still match those in the facts. Its other four columns stay at their initial zeros.
            column[4] = 0;
            continue;
        }
        column[0] = object->Left;
        column[1] = object->Top;
        column[2] = object->Width;
        column[3] = object->Height;
        column[4] = object->Visible ? 1.0f : 0.0f;
    }
    return scene.data();
}

// The caption of a label or button; empty for other objects.
EMSCRIPTEN_KEEPALIVE const char* zovi_caption(int row) {
    const playfield::Form& form = theGame().form;
    // The row must be from 0 to kLayout.size() - 1, counted as in the "rows" list of the facts;
    // the index is not checked here. The text returned belongs to the label or button, so it must
    // be read before that caption changes.
    const playfield::LayoutRow& laidOut = kLayout[static_cast<std::size_t>(row)];
    if (const auto* label = playfield::objectAt<playfield::Label>(form, laidOut)) {
        return label->Caption.c_str();
    }
    if (const auto* button = playfield::objectAt<playfield::CommandButton>(form, laidOut)) {
        return button->Caption.c_str();
    }
    return "";
}

// What a screen reader was last told of the label of layout row `row`, and whether it shows.
EMSCRIPTEN_KEEPALIVE const char* zovi_spoken(int row) {
    // This reads the runtime's record of what was told, not the label itself, so it can differ
    // from zovi_caption for the same row.
    return theGame().runtime.speech().told(static_cast<std::size_t>(row)).name.c_str();
}

EMSCRIPTEN_KEEPALIVE int zovi_spoken_shown(int row) {
    return theGame().runtime.speech().told(static_cast<std::size_t>(row)).shown ? 1 : 0;
}

}  // extern "C"
