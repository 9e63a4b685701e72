// The scheme commands on the configuration itself; the command line around
// them is tested end to end.

#include "driver/scheme_commands.h"

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"
#include "support/temp_dir.h"

TEST(ExportColors, AConfigurationThatCannotBeWrittenIsExportedAllTheSame) {
    TempDir folder;
    const Bytes config = withDefaultColors(arbitraryBytes(600, 3));
    writeFile("123.CNF", config, 0444);
    int status = -1;
    const bool ran = runUnprivileged(folder.path(), [] {
        std::string out, error;
        const int exported = exportColors(systemFileSystem(), ConfigTarget{}, [&](std::string_view text) { out += text; },
                                          [&](std::string_view text) { error += text; });
        const SchemeParse back = parseScheme(out);
        bool right = exported == 0 && error.empty() && back.problem == SchemeProblem::none;
        for (int area = 0; area < AreaCount; ++area)
            right = right && back.attributes[area] == DefaultScheme.colors[area];
        std::_Exit(right ? 0 : 1);
    }, status);
    if (!ran) GTEST_SKIP() << "cannot drop privileges to user nobody here";
    EXPECT_EQ(status, 0) << "the export must not ask to write";
    EXPECT_EQ(readFile("123.CNF"), config);
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"123.CNF"});
}
