#pragma once
// Every colour scheme a name can ask for: the built-in schemes, then the
// user's own. Names are matched in any letter case, the exact spelling
// first; a name that matches none may be a slip for one of them.

#include <string>
#include <string_view>
#include <vector>

#include "config/builtin_schemes.h"
#include "driver/user_schemes.h"

// One scheme as F2 steps through them: its name as the status line gives
// it and the colours of the areas it sets.
struct CatalogScheme {
    std::string name;
    SchemeAttributes attributes{};
};

// A scheme that sets every area in these colours.
SchemeAttributes everyArea(const AreaColors& colors);

// The built-in schemes in their listed order, then the user's that can be
// used, in theirs.
std::vector<CatalogScheme> allSchemes(const std::vector<UserScheme>& userSchemes);

// What a name asks for: a built-in scheme, or else one of the user's (which
// may be one with an error), or neither and perhaps the name meant.
struct SchemeLookup {
    const BuiltinScheme* builtin = nullptr;
    const UserScheme* user = nullptr;
    std::string suggestion;  // when neither: the scheme's name likely meant, or empty
};

SchemeLookup findScheme(std::string_view name, const std::vector<UserScheme>& userSchemes);
