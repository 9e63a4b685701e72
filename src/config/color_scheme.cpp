#include "config/color_scheme.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>
#include <vector>

#include "config/ascii_case.h"
#include "config/color_names.h"
#include "system/utf8.h"

namespace {

constexpr std::string_view SchemeHeading = "# palettemaster colour scheme\n";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char DosEndOfFile = 0x1A;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Blanks at either end dropped and every inner run of them one space, the
// letter case kept: the form in which a word at fault is quoted.
std::string tidied(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (isBlank(c)) {
            if (!result.empty() && result.back() != ' ') result += ' ';
        } else {
            result += c;
        }
    }
    if (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

std::string lowered(std::string text) {
    for (char& c : text) c = lowerAscii(c);
    return text;
}

// Tidied and in lower case: the form in which names are compared.
std::string normalized(std::string_view text) { return lowered(tidied(text)); }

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
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> colorNamed(std::string_view name) {
    for (std::size_t color = 0; color < ColorNames.size(); ++color)
        if (normalized(ColorNames[color]) == name) return static_cast<int>(color);
    return std::nullopt;
}

// A colour by number, 0 to 15, or by name as users write them: "Gray" for
// "Grey", and "Light" or "Bright" before one of the first eight colours for
// its bright half ("Bright Blue" is Light Blue, "Bright White" White).
std::optional<int> parseColor(const std::string& text) {
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        const std::optional<int> number = parseNumber(text, 10);
        if (number && *number < static_cast<int>(ColorNames.size())) return number;
        return std::nullopt;
    }
    std::string name = lowered(text);
    for (std::size_t gray = name.find("gray"); gray != std::string::npos; gray = name.find("gray")) name[gray + 2] = 'e';
    if (const std::optional<int> color = colorNamed(name)) return color;
    for (const std::string_view brighter : {std::string_view("bright "), std::string_view("light ")}) {
        if (!name.starts_with(brighter)) continue;
        const std::optional<int> base = colorNamed(std::string_view(name).substr(brighter.size()));
        if (!base) return std::nullopt;
        if (*base < 8) return *base + 8;
        return *base;  // "Bright White", "Bright Yellow": already the bright half
    }
    return std::nullopt;
}

// The number of single-character edits that turn one text into the other.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1])});
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// The candidate nearest to `word` in any letter case, if it is near enough
// to be what was meant: at most a third of its letters wrong, or two in a
// short word. Only the candidates `fits` lets through are offered, so that
// what is suggested would be taken where the word stands.
template <typename Candidates, typename Fits>
std::string nearest(const std::string& word, const Candidates& candidates, Fits fits) {
    const std::string typed = lowered(word);
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(2, typed.size() / 3) + 1;
    for (std::size_t index = 0; index < std::size(candidates); ++index) {
        const std::string candidate = normalized(candidates[index]);
        // The lengths alone already differ by more than the best so far
        // (a name of thousands of letters is compared with nothing).
        const std::size_t apart = std::max(typed.size(), candidate.size()) - std::min(typed.size(), candidate.size());
        if (apart >= bestDistance || !fits(index)) continue;
        const std::size_t distance = editDistance(typed, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidates[index];
        }
    }
    return best;
}

std::array<std::string_view, AreaCount> areaNames() {
    std::array<std::string_view, AreaCount> names{};
    for (int area = 0; area < AreaCount; ++area) names[area] = schemeAreaName(area);
    return names;
}

// Where a colour stands decides which colours would be taken there.
enum class ColorPlace { text, background };

// What went wrong on a line, with the words to quote.
struct LineProblem {
    SchemeProblem problem = SchemeProblem::none;
    std::string word;
    std::string suggestion;
};

LineProblem unknownColor(const std::string& word, ColorPlace place) {
    const auto fits = [place](std::size_t color) {
        return place == ColorPlace::text || color <= static_cast<std::size_t>(Attribute::HighestBackground);
    };
    return {SchemeProblem::unknownColor, word, nearest(word, ColorNames, fits)};
}

struct ColorsRead {
    std::optional<Attribute> attribute;
    LineProblem problem;
};

// "TEXT on BACKGROUND", with "blinking" after it for a byte whose top bit is
// set, or a 0x byte; already tidied.
ColorsRead parseColors(std::string text) {
    const std::string lower = lowered(text);
    if (lower.starts_with("0x")) {
        const std::string_view digits = std::string_view(text).substr(2);
        const std::optional<int> byte = digits.size() <= 2 ? parseNumber(digits, 16) : std::nullopt;
        if (!byte) return {std::nullopt, {SchemeProblem::unknownColor, text, {}}};
        return {Attribute::fromByte(static_cast<std::uint8_t>(*byte)), {}};
    }
    bool blink = false;
    for (const std::string_view word : {std::string_view(" blinking"), std::string_view(" blink")})
        if (lowered(text).ends_with(word)) {
            text.resize(text.size() - word.size());
            blink = true;
            break;
        }
    const std::size_t on = lowered(text).find(" on ");
    if (on == std::string::npos) return {std::nullopt, {SchemeProblem::missingOn, text, {}}};
    const std::string foregroundText = text.substr(0, on), backgroundText = text.substr(on + 4);
    const std::optional<int> foreground = parseColor(foregroundText);
    if (!foreground) return {std::nullopt, unknownColor(foregroundText, ColorPlace::text)};
    const std::optional<int> background = parseColor(backgroundText);
    if (!background) return {std::nullopt, unknownColor(backgroundText, ColorPlace::background)};
    if (*background > Attribute::HighestBackground) return {std::nullopt, {SchemeProblem::backgroundTooHigh, backgroundText, {}}};
    return {Attribute{*foreground, *background, blink}, {}};
}

// The other spellings of area names that users write.
constexpr std::pair<std::string_view, int> AreaAliases[] = {{"settings screen sub-menus", 18}};

std::optional<int> findArea(const std::string& name) {
    const std::string key = lowered(name);
    for (int area = 0; area < AreaCount; ++area)
        if (normalized(AreaTable[area].label) == key) return area;
    for (const auto& [alias, area] : AreaAliases)
        if (alias == key) return area;
    return std::nullopt;
}

// Reads one line that is neither blank nor a comment into `scheme`.
LineProblem readLine(std::string_view line, SchemeAttributes& scheme) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {SchemeProblem::missingEquals, tidied(line), {}};
    const std::string areaText = tidied(line.substr(0, equals));
    const std::optional<int> area = findArea(areaText);
    if (!area) {
        // An area an earlier line set would be refused as set twice.
        const auto unset = [&scheme](std::size_t candidate) { return !scheme[candidate].has_value(); };
        return {SchemeProblem::unknownArea, areaText, nearest(areaText, areaNames(), unset)};
    }
    const ColorsRead colors = parseColors(tidied(line.substr(equals + 1)));
    if (!colors.attribute) return colors.problem;
    if (scheme[*area]) return {SchemeProblem::repeatedArea, std::string(schemeAreaName(*area)), {}};
    scheme[*area] = colors.attribute;
    return {};
}

}  // namespace

std::string_view schemeAreaName(int area) {
    std::string_view label = AreaTable[area].label;
    while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    return label;
}

std::string attributeText(Attribute attribute) {
    std::string text(ColorNames[attribute.foreground]);
    text += " on ";
    text += ColorNames[attribute.background];
    if (attribute.blink) text += " blinking";
    return text;
}

std::string exportScheme(const AreaColors& colors, const AreaComments& comments) {
    std::array<std::string, AreaCount> settings;
    std::size_t widest = 0;
    for (int area = 0; area < AreaCount; ++area) {
        settings[area] = std::string(schemeAreaName(area)) + " = " + attributeText(colors[area]);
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
    // DOS editors end a text file with Ctrl+Z, and old copy tools pad the
    // last block with more of them.
    while (text.ends_with(DosEndOfFile)) text.remove_suffix(1);
    SchemeParse parse;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        // Some editors start UTF-8 text with a byte order mark, and schemes
        // joined into one file (with cat) keep each one's at its first line.
        if (line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
        // A comment runs from "#" to the line's end, alone or after a
        // setting, and may hold any bytes but NUL.
        const std::string_view setting = line.substr(0, line.find('#'));
        const bool readable = isText(setting) && line.find('\0') == std::string_view::npos;
        const LineProblem problem = !readable                    ? LineProblem{SchemeProblem::notText, {}, {}}
                                    : normalized(setting).empty() ? LineProblem{}
                                                                  : readLine(setting, parse.attributes);
        if (problem.problem != SchemeProblem::none)
            return SchemeParse{{}, problem.problem, lineNumber, problem.word, problem.suggestion};
    }
    return parse;
}

std::string nearestName(const std::string& word, const std::vector<std::string>& candidates) {
    return nearest(word, candidates, [](std::size_t) { return true; });
}

AreaColors withScheme(AreaColors colors, const SchemeAttributes& scheme) {
    for (int area = 0; area < AreaCount; ++area) colors[area] = scheme[area].value_or(colors[area]);
    return colors;
}
