/*
 * Builds the page row by row, cutting each row into runs of cells that share colours and blink. A
 * run's glyphs are gathered as UTF-8, escaped as a whole and wrapped in a span styled from the
 * palette. The cursor and the screen's `vision` are not consulted, so other colours come only
 * through the palette passed in.
 */
#include "screen/html_picture.h"

#include <cstdio>

#include "screen/cp437.h"
#include "system/utf8.h"

namespace {

std::string cssColor(const Rgb& color) {
    // Room for "#", six hex digits and the terminating null, so each channel must lie within 0 to
    // 255.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color.red, color.green, color.blue);
    return hex;
}

bool sameLook(const Cell& left, const Cell& right) {
    return left.foreground == right.foreground && left.background == right.background && left.blink == right.blink;
}

std::string spanStart(const Cell& cell, const std::array<Rgb, 16>& palette) {
    std::string style = "color:" + cssColor(palette[cell.foreground]) +
                        ";background-color:" + cssColor(palette[cell.background]);
    if (cell.blink) style += ";text-decoration:blink";
    return "<span style=\"" + style + "\">";
}

// One row: each run of cells in one look a span of its own.
std::string htmlRow(const ScreenImage& screen, int row, const std::array<Rgb, 16>& palette) {
    std::string out;
    for (int column = 1; column <= ScreenColumns;) {
        const Cell& first = screen.at(row, column);
        std::string glyphs;
        // The first test compares `first` with itself, so a run takes at least one cell and the
        // outer loop always advances.
        for (; column <= ScreenColumns && sameLook(screen.at(row, column), first); ++column)
            appendUtf8(glyphs, Cp437Glyphs[screen.at(row, column).glyph]);
        out += spanStart(first, palette) + htmlEscaped(glyphs) + "</span>";
    }
    return out;
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    // A single pass, so the & of an entity just added is not escaped again; bytes of multi-byte
    // UTF-8 characters match no case.
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string htmlPicture(const ScreenImage& screen, std::string_view title, const std::array<Rgb, 16>& palette) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       htmlEscaped(title) + "</title>\n</head>\n<body style=\"background-color:#000000\">\n" +
                       "<pre style=\"font-family:monospace;line-height:1.15;display:inline-block;margin:0\">";
    for (int row = 1; row <= ScreenRows; ++row) page += htmlRow(screen, row, palette) + "\n";
    return page + "</pre>\n</body>\n</html>\n";
}
