/*
 * Looks schemes up by name and lists the usable ones. allSchemes copies what it gives, but the
 * user scheme in a SchemeLookup points into the caller's vector, which must outlive it unchanged.
 */
#include "driver/scheme_catalog.h"

#include "config/config_names.h"

namespace {

// The first of `schemes` named `name` exactly, or else in another letter case.
template <typename Scheme, typename Schemes>
const Scheme* named(const Schemes& schemes, std::string_view name) {
    // The exact pass covers the whole list first: with "Dusk" and "dusk" both there, "dusk" finds
    // the second.
    for (const Scheme& scheme : schemes)
        if (scheme.name == name) return &scheme;
    for (const Scheme& scheme : schemes)
        if (sameNameIgnoringCase(scheme.name, name)) return &scheme;
    return nullptr;
}

}  // namespace

SchemeAttributes everyArea(const AreaColors& colors) {
    SchemeAttributes attributes{};
    for (int area = 0; area < AreaCount; ++area) attributes[area] = colors[area];
    return attributes;
}

std::vector<CatalogScheme> allSchemes(const std::vector<UserScheme>& userSchemes) {
    std::vector<CatalogScheme> schemes;
    for (const BuiltinScheme& builtin : BuiltinSchemes)
        schemes.push_back({std::string(builtin.name), everyArea(builtin.colors)});
    // Schemes with a problem are left out here, while findScheme still returns them, so its
    // callers must check `problem`.
    for (const UserScheme& user : userSchemes)
        if (user.problem == UserSchemeProblem::none) schemes.push_back({user.name, user.attributes});
    return schemes;
}

SchemeLookup findScheme(std::string_view name, const std::vector<UserScheme>& userSchemes) {
    SchemeLookup lookup;
    // A built-in match in any letter case wins even over a user scheme spelled exactly so.
    if ((lookup.builtin = named<BuiltinScheme>(BuiltinSchemes, name))) return lookup;
    if ((lookup.user = named<UserScheme>(userSchemes, name))) return lookup;
    std::vector<std::string> names;
    for (const BuiltinScheme& builtin : BuiltinSchemes) names.emplace_back(builtin.name);
    for (const UserScheme& user : userSchemes) names.push_back(user.name);
    lookup.suggestion = nearestName(std::string(name), names);
    return lookup;
}
