// The scheme commands on the configuration itself; the command line around
// them is tested end to end.

#include "driver/scheme_commands.h"

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"
#include "config/folder_store.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

TEST(ExportColors, AConfigurationThatCannotBeWrittenIsExportedAllTheSame) {
    TempDir folder;
    const Bytes config = withDefaultColors(arbitraryBytes(600, 3));
    writeFile("123.CNF", config, 0444);
    int status = -1;
    const bool ran = runUnprivileged(folder.path(), [] {
        std::string out, error;
        FolderStore store(systemFileSystem());
        const int exported = exportColors(store, ConfigTarget{}, [&](std::string_view text) { out += text; },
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

// --show of a configuration whose folder is named at length: the status
// line names it as far as the row goes, and the screen below is the one a
// short name gives.
TEST(SchemeScreen, AConfigurationInALongFolderKeepsItsStatusLineToItsRow) {
    TempDir folder;
    writeFile("123.CNF", withDefaultColors(arbitraryBytes(429, 5)));
    const std::string longFolder = std::string(90, 'f') + "/";
    std::string error;
    const auto noteError = [&](std::string_view text) { error += text; };
    // The store reaches the file here; the target only names the folder.
    FolderStore store(systemFileSystem());
    const std::optional<SchemeScreen> near = schemeScreen(store, ConfigTarget{}, std::nullopt, noteError);
    const std::optional<SchemeScreen> far = schemeScreen(store, ConfigTarget{"", longFolder}, std::nullopt, noteError);
    ASSERT_TRUE(near && far) << error;
    const std::string status = "Colours of " + longFolder;
    EXPECT_EQ(far->title, status + "123.CNF") << "the title is the whole text";
    EXPECT_EQ(rowText(far->image, StatusRegion.row, StatusRegion.column, ScreenColumns),
              status.substr(0, static_cast<std::size_t>(StatusRegion.width)));
    for (int row = 1; row <= ScreenRows; ++row) {
        if (row == StatusRegion.row) continue;
        int differing = 0;
        for (int column = 1; column <= ScreenColumns; ++column) differing += far->image.at(row, column) != near->image.at(row, column);
        EXPECT_EQ(differing, 0) << "row " << row << ": " << rowText(far->image, row, 1, ScreenColumns);
    }
}
