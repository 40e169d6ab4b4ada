// SPDX-License-Identifier: MIT
// Run by the build under node: writes a file of the site from its template with the game's
// facts filled in, so that the page's title and the web app manifest take the window's
// title and colour from the layout rather than from a copy.
//   site_facts TEMPLATE OUTPUT   replaces @TITLE@ and @BACKGROUND@ (a CSS colour)
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "playfield/layout.h"

namespace {

std::string cssColour(playfield::Colour colour) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text.data();
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: site_facts TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "site_facts: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string site = text.str();
    replaceAll(site, "@TITLE@", playfield::kWindow.title);
    replaceAll(site, "@BACKGROUND@", cssColour(playfield::kWindow.background));
    std::ofstream out(argv[2], std::ios::binary);
    out << site;
    out.close();
    if (!out) {
        std::cerr << "site_facts: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
