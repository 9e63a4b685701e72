#include "config/color_scheme.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "config/ascii_case.h"
#include "config/color_names.h"
#include "system/utf8.h"

namespace {

constexpr std::string_view SchemeHeading = "# palettemaster colour scheme\n";
constexpr int HighestBackground = 7;
constexpr int BlinkBit = 0x80;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Lower case, blanks at either end dropped and every inner run of them one
// space: the form in which names are compared.
std::string normalized(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (isBlank(c)) {
            if (!result.empty() && result.back() != ' ') result += ' ';
        } else {
            result += lowerAscii(c);
        }
    }
    if (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

std::string areaName(int area) { return normalized(AreaTable[area].label); }


// Whether the line is UTF-8 text without NUL bytes.
bool isText(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const Utf8Character read = decodeUtf8(line.substr(i));
        if (read.status != Utf8Status::whole || read.character == 0) return false;
        i += read.length;
    }
    return true;
}

// Digits only: no sign, no space, no prefix.
std::optional<int> parseNumber(std::string_view text, int base) {
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A colour by name or by number, 0 to 15.
std::optional<int> parseColor(std::string_view text) {
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        const std::optional<int> number = parseNumber(text, 10);
        if (number && *number < static_cast<int>(ColorNames.size())) return number;
        return std::nullopt;
    }
    for (std::size_t color = 0; color < ColorNames.size(); ++color)
        if (normalized(ColorNames[color]) == text) return static_cast<int>(color);
    return std::nullopt;
}

struct ColorsRead {
    std::optional<std::uint8_t> attribute;
    SchemeProblem problem = SchemeProblem::none;
};

// "TEXT on BACKGROUND", with "blinking" after it for a byte whose top bit is
// set, or a 0x byte; already normalized.
ColorsRead parseColors(std::string_view text) {
    if (text.starts_with("0x")) {
        const std::string_view digits = text.substr(2);
        const std::optional<int> byte = digits.size() <= 2 ? parseNumber(digits, 16) : std::nullopt;
        if (!byte) return {std::nullopt, SchemeProblem::unknownColor};
        return {static_cast<std::uint8_t>(*byte), SchemeProblem::none};
    }
    bool blink = false;
    for (const std::string_view word : {std::string_view(" blinking"), std::string_view(" blink")})
        if (text.ends_with(word)) {
            text.remove_suffix(word.size());
            blink = true;
            break;
        }
    const std::size_t on = text.find(" on ");
    if (on == std::string::npos) return {std::nullopt, SchemeProblem::unknownColor};
    const std::optional<int> foreground = parseColor(text.substr(0, on));
    const std::optional<int> background = parseColor(text.substr(on + 4));
    if (!foreground || !background) return {std::nullopt, SchemeProblem::unknownColor};
    if (*background > HighestBackground) return {std::nullopt, SchemeProblem::backgroundTooHigh};
    return {static_cast<std::uint8_t>((blink ? BlinkBit : 0) | (*background << 4) | *foreground), SchemeProblem::none};
}

std::optional<int> findArea(const std::string& name) {
    for (int area = 0; area < AreaCount; ++area)
        if (areaName(area) == name) return area;
    return std::nullopt;
}

// Reads one line that is neither blank nor a comment into `scheme`.
SchemeProblem readLine(std::string_view line, SchemeAttributes& scheme) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return SchemeProblem::missingEquals;
    const std::optional<int> area = findArea(normalized(line.substr(0, equals)));
    if (!area) return SchemeProblem::unknownArea;
    const ColorsRead colors = parseColors(normalized(line.substr(equals + 1)));
    if (!colors.attribute) return colors.problem;
    if (scheme[*area]) return SchemeProblem::repeatedArea;
    scheme[*area] = colors.attribute;
    return SchemeProblem::none;
}

}  // namespace

std::string_view schemeAreaName(int area) {
    std::string_view label = AreaTable[area].label;
    while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    return label;
}

std::string attributeText(std::uint8_t attribute) {
    std::string text(ColorNames[attribute & 0xF]);
    text += " on ";
    text += ColorNames[(attribute >> 4) & 0x7];
    if ((attribute & BlinkBit) != 0) text += " blinking";
    return text;
}

std::string exportScheme(const AttributeBytes& attributes, const AreaComments& comments) {
    std::array<std::string, AreaCount> settings;
    std::size_t widest = 0;
    for (int area = 0; area < AreaCount; ++area) {
        settings[area] = std::string(schemeAreaName(area)) + " = " + attributeText(attributes[area]);
        widest = std::max(widest, settings[area].size());
    }
    std::string text(SchemeHeading);
    for (int area = 0; area < AreaCount; ++area) {
        text += settings[area];
        // The comments stand in one column, after the widest setting.
        if (!comments[area].empty()) text += std::string(widest - settings[area].size() + 2, ' ') + "# " + comments[area];
        text += '\n';
    }
    return text;
}

SchemeParse parseScheme(std::string_view text) {
    // Some editors start UTF-8 text with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    SchemeParse parse;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        // A comment runs from "#" to the line's end, alone or after a
        // setting, and may hold any bytes but NUL.
        const std::string_view setting = line.substr(0, line.find('#'));
        const bool text = isText(setting) && line.find('\0') == std::string_view::npos;
        const SchemeProblem problem = !text                        ? SchemeProblem::notText
                                      : normalized(setting).empty() ? SchemeProblem::none
                                                                    : readLine(setting, parse.attributes);
        if (problem != SchemeProblem::none) return SchemeParse{{}, problem, lineNumber};
    }
    return parse;
}
