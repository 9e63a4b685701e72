// The names the completion scripts offer in a --set line are the ones the
// program reads: each script's list of areas and of colours, in order.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/area_table.h"
#include "config/color_names.h"
#include "config/color_scheme.h"

namespace {

std::string fileText(const char* path) {
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The single-quoted words of the shell array that `start` opens, up to its
// closing parenthesis.
std::vector<std::string> quotedWords(const std::string& script, const std::string& start) {
    const std::size_t at = script.find(start);
    if (at == std::string::npos) return {};
    std::vector<std::string> found;
    for (std::size_t from = at + start.size(); from < script.size() && script[from] != ')';) {
        if (script[from] != '\'') {
            ++from;
            continue;
        }
        const std::size_t end = script.find('\'', from + 1);
        found.push_back(script.substr(from + 1, end - from - 1));
        from = end + 1;
    }
    return found;
}

std::vector<std::string> areaNames() {
    std::vector<std::string> names;
    for (int area = 0; area < AreaCount; ++area) names.emplace_back(schemeAreaName(area));
    return names;
}

std::vector<std::string> colorNames() { return std::vector<std::string>(ColorNames.begin(), ColorNames.end()); }

}  // namespace

TEST(CompletionNames, BothScriptsOfferTheAreasAndColoursTheProgramReads) {
    const struct {
        const char* path;
        std::string areas, colours;
    } scripts[] = {
        {BASH_COMPLETION, "_palettemaster_areas=(", "_palettemaster_colours=("},
        {ZSH_COMPLETION, "local -a areas=(", "local -a colours=("},
    };
    for (const auto& script : scripts) {
        const std::string text = fileText(script.path);
        EXPECT_EQ(quotedWords(text, script.areas), areaNames()) << script.path;
        EXPECT_EQ(quotedWords(text, script.colours), colorNames()) << script.path;
    }
}
