#include "config/config_names.h"

#include <algorithm>

namespace {
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

bool sameNameIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

std::vector<std::string> caseVariants(FileSystem& files, std::string_view wanted) {
    std::vector<std::string> variants;
    for (std::string& name : files.listDirectory())
        if (sameNameIgnoringCase(name, wanted)) variants.push_back(std::move(name));
    // Exact spelling first, then the others in a stable order.
    std::sort(variants.begin(), variants.end(), [wanted](const std::string& a, const std::string& b) {
        const bool aExact = a == wanted;
        const bool bExact = b == wanted;
        if (aExact != bExact) return aExact;
        return a < b;
    });
    return variants;
}

std::optional<std::string> findConfigName(FileSystem& files) {
    std::vector<std::string> variants = caseVariants(files, ConfigFileName);
    if (variants.empty()) return std::nullopt;
    return variants.front();
}

std::string backupNameFor(std::string_view configName) {
    // "123" + "_" + the extension as spelled + ".bk1" in the extension's case.
    const std::string_view extension = configName.substr(configName.size() - 3);
    const bool upper = std::any_of(extension.begin(), extension.end(), isUpperAscii);
    std::string name = "123_";
    name += extension;
    name += upper ? ".BK1" : ".bk1";
    return name;
}
