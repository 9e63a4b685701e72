// The option table is the one list of the command line's options: the
// parser knows each row's names, and the manual's option list and both
// completion scripts must offer the same options with the same arguments.

#include "driver/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/help_text.h"
#include "screen/color_vision.h"

namespace {

// A file that can't be opened fails the test and gives an empty list; the check isn't a fatal one
// because those can't be used in a function that returns a value. The lines come without their
// newlines.
std::vector<std::string> fileLines(const char* path) {
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::string trimmed(std::string text) {
    // A blank text has to be caught here, as substr would throw on npos. For "  a b\t" the start
    // is 2 and the last kept character is at 4, so 3 characters remain.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A man page line with its request and font changes taken out, as it
// reads: ".BR \-h ", " \-\-help" reads "-h, --help", ".BR \-\-show "
// [\fISCHEME\fR]"" reads "--show [SCHEME]" (the words of an alternating
// font request run together; quoted ones keep their spaces).
std::string manualText(std::string line) {
    // Drops the request's name up to the first space. A request without arguments has no space;
    // min then turns npos into the whole length and the line becomes empty.
    if (line.starts_with(".")) line.erase(0, std::min(line.find(' '), line.size()));
    std::string text;
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && at + 1 < line.size() && line[at + 1] == 'f') {
            // Together with the loop's own step this passes three characters, the backslash, the f
            // and a font name of one letter, as in \fI.
            at += 2;
        } else if (c == '\\' && at + 1 < line.size() && line[at + 1] == '-') {
            text += '-';
            ++at;
        } else if (c != ' ' || quoted) {
            // A space outside quotes just separates arguments and is dropped, which is why the
            // request's words run together.
            text += c;
        }
    }
    return text;
}

// The terms of the manual's OPTIONS section.
std::vector<std::string> manualOptionTerms() {
    std::vector<std::string> terms;
    bool inOptions = false, termNext = false;
    for (const std::string& line : fileLines(MANUAL_PAGE)) {
        // Any other section heading switches the flag off again, so tagged paragraphs elsewhere in
        // the manual are not taken for options.
        if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        // Tested before the flag is set for the current line, so it is the line after .TP that is
        // taken, and just that one.
        if (termNext) terms.push_back(manualText(line));
        termNext = line == ".TP";
    }
    return terms;
}

// The short name comes first where the row has one. The names are copies, so callers can add "=x"
// to them.
std::vector<std::string> namesOf(const OptionRow& row) {
    std::vector<std::string> names;
    if (!row.shortName.empty()) names.emplace_back(row.shortName);
    names.emplace_back(row.longName);
    return names;
}

// Splits at any white space, line ends included, so a list spread over several lines works too;
// blank text gives no words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> found;
    for (std::string word; stream >> word;) found.push_back(word);
    return found;
}

bool has(const std::string& text, const char* piece) { return text.find(piece) != std::string::npos; }

// The names of the kinds of colour vision, as the command line takes them.
std::vector<std::string> visionNames() {
    // Keeps the table's order. The tests compare whole vectors, so both scripts have to list the
    // kinds in that order.
    std::vector<std::string> names;
    for (const VisionKind& kind : VisionKinds) names.emplace_back(kind.name);
    return names;
}

// The words that `compgen -W '...'` offers in `script`.
std::vector<std::string> compgenWords(const std::string& script) {
    const std::size_t at = script.find("compgen -W '");
    if (at == std::string::npos) return {};
    // 12 is the length of the searched text with its opening quote. Without a closing quote the
    // count becomes huge and substr takes all the rest.
    const std::size_t start = at + 12;
    return words(script.substr(start, script.find('\'', start) - start));
}

// The words of a zsh action's list of choices: ":kind:(a b c)" gives a, b, c.
std::vector<std::string> zshChoices(const std::string& action) {
    const std::size_t open = action.find('(');
    if (open == std::string::npos) return {};
    return words(action.substr(open + 1, action.find(')', open) - open - 1));
}

// The bash script: the options it offers for a word that starts with "-",
// and what each branch of its `case $prev` does, by the option names of
// the branch.
struct BashCompletion {
    // A set, as the order in which the script offers options doesn't matter.
    std::set<std::string> offered;
    // An option without a branch has no entry, which the test reads as completion going on after
    // it.
    std::map<std::string, std::string> branchAfter;  // option name: the branch's body
    // The trimmed lines, each with a newline, so that a search over several lines needn't know the
    // indentation.
    std::string script;
};

// Reads the script in one pass with two separate states: inside the case statement it gathers
// branch bodies, and outside it gathers the words of compgen lists. It relies on the layout, with
// "case $prev in", "esac" and ";;" each on a line of its own.
BashCompletion bashCompletion() {
    BashCompletion bash;
    const std::vector<std::string> lines = fileLines(BASH_COMPLETION);
    bool inCase = false, inOffer = false;
    std::vector<std::string> branchNames;
    std::string body;
    for (const std::string& raw : lines) {
        const std::string line = trimmed(raw);
        bash.script += line + "\n";
        if (line == "case $prev in") {
            inCase = true;
        } else if (inCase && line == "esac") {
            inCase = false;
        } else if (inCase && line.ends_with(")") && line.find('(') == std::string::npos && !line.starts_with("#")) {
            // A branch's pattern is a line that ends in ")" and has no "(", so a command with a
            // substitution such as $(...) is not mistaken for one.
            branchNames.clear();
            // "-h | --help)" gives the words "-h", "|" and "--help", and the bar is dropped. The
            // bars need spaces around them, or the names would stay one word.
            for (std::string name : words(line.substr(0, line.size() - 1)))
                if (name != "|") branchNames.push_back(name);
            body.clear();
        } else if (inCase && line == ";;") {
            // The body is filed under each of the branch's names, and not before ";;": a branch
            // that ends without it is not recorded.
            for (const std::string& name : branchNames) bash.branchAfter[name] = body;
        } else if (inCase && !line.starts_with("#")) {
            // Comments are left out, so a body that does nothing but return is exactly "return\n",
            // whatever is written beside it.
            body += line + "\n";
        }
        std::string offerWords = line;
        // Inside the case, compgen lists offer values such as the kinds of colour vision, not
        // options, so they don't count here.
        if (const std::size_t at = line.find("compgen -W '"); at != std::string::npos && !inCase) {
            inOffer = true;
            offerWords = line.substr(at + 12);
        }
        if (inOffer) {
            // A list may go on over several lines: without a closing quote, end is npos, the whole
            // line is taken and the state stays on for the next.
            const std::size_t end = offerWords.find('\'');
            for (const std::string& word : words(offerWords.substr(0, end))) bash.offered.insert(word);
            if (end != std::string::npos) inOffer = false;
        }
    }
    return bash;
}

// One option of the zsh script's _arguments, taken apart.
struct ZshOption {
    std::string exclusions;  // "(- :)" and the like
    std::vector<std::string> names;
    // Taken from the "=" after the entry's last name, and then true for all names of the entry.
    bool takesValue = false;  // "--name=[...]"
    std::string action;       // what follows the description
};

// Expects one entry on each line after _arguments. For example '(- :)'{-h,--help}'[show help]'
// loses its quotes and gives the exclusions "(- :)", the names -h and --help, and an empty action.
std::vector<ZshOption> zshOptions() {
    std::vector<ZshOption> zshRows;
    bool inArguments = false;
    for (const std::string& raw : fileLines(ZSH_COMPLETION)) {
        std::string line = trimmed(raw);
        if (line.starts_with("_arguments")) {
            inArguments = true;
            // The command's own line is skipped with whatever flags it carries; on a line of its
            // own, such a flag would be read as an option.
            continue;
        }
        if (!inArguments) continue;
        // A line without a closing backslash ends the command. It is still an entry, so the loop
        // is left after it has been read.
        const bool last = !line.ends_with("\\");
        if (!last) line = trimmed(line.substr(0, line.size() - 1));
        std::string entry;
        // An entry is put together from pieces quoted separately; without the quotes they join
        // into one text. The trimming came first, so a space just inside a closing quote survives,
        // and the check of typed lines needs it.
        for (const char c : line)
            if (c != '\'' && c != '"') entry += c;
        ZshOption parsed;
        if (entry.starts_with("(")) {
            parsed.exclusions = entry.substr(0, entry.find(')') + 1);
            entry.erase(0, parsed.exclusions.size());
        }
        // The star marks an option that may be repeated; it is dropped so that the name comes
        // first.
        if (entry.starts_with("*")) entry.erase(0, 1);
        if (entry.starts_with("{")) {
            std::string group = entry.substr(1, entry.find('}') - 1);
            // The 2 is for the braces: for {-h,--help} the group has 9 characters and 11 are
            // erased.
            entry.erase(0, group.size() + 2);
            std::replace(group.begin(), group.end(), ',', ' ');
            parsed.names = words(group);
        } else if (entry.starts_with("-")) {
            std::string name = entry.substr(0, entry.find('['));
            entry.erase(0, name.size());
            parsed.names = {name};
        }
        // Looks at the last name alone, so in a group the "=" has to stand on the last one, the
        // long name.
        if (!parsed.names.empty() && parsed.names.back().ends_with("=")) {
            parsed.takesValue = true;
            parsed.names.back().pop_back();
        }
        // Takes what follows the first "]", so a description can't contain that character.
        // "[...]:kind:(a b c)" leaves ":kind:(a b c)".
        if (entry.starts_with("[")) parsed.action = entry.substr(entry.find(']') + 1);
        // Entries for plain arguments have no option name and are left out.
        if (!parsed.names.empty()) zshRows.push_back(parsed);
        if (last) break;
    }
    return zshRows;
}

}  // namespace

TEST(OptionTable, TheManualListsTheOptionsOfTheTableInItsOrder) {
    std::vector<std::string> table;
    for (const OptionRow& row : OptionTable) table.push_back(optionTerm(row));
    // Compares whole lists, so a missing, an extra or a misplaced term each fails.
    EXPECT_EQ(manualOptionTerms(), table);
}

// Each row's names reach the parser as that option, and no name is given twice.
TEST(OptionTable, TheParserKnowsEveryNameOfTheTable) {
    std::set<std::string> seen;
    for (const OptionRow& row : OptionTable)
        for (const std::string& name : namesOf(row)) {
            EXPECT_TRUE(seen.insert(name).second) << name << " named twice";
            // Compares addresses: the lookup must return the table's own row, which is why the
            // loop takes rows by reference.
            EXPECT_EQ(optionNamed(name), &row) << name;
            std::vector<std::string_view> arguments{name};
            // The same sample value goes to every option that needs one. It may not suit them all,
            // so below just an unknown option counts as a failure, not other usage errors.
            if (row.takes == OptionArgument::value) arguments.push_back("Cell Pointer = 0 on 7");
            const CommandLine line = parseCommandLine(arguments);
            EXPECT_FALSE(line.action == Action::usageError && line.problem == UsageProblem::unknownOption) << name;
            if (row.takes == OptionArgument::value) {
                EXPECT_EQ(optionNamed(name + "=x"), &row) << name;
                EXPECT_EQ(parseCommandLine({name}).problem, UsageProblem::missingValue) << name;
            } else {
                // An attached value makes the name unknown when the option takes none.
                EXPECT_EQ(optionNamed(name + "=x"), nullptr) << name << " takes no value";
            }
        }
}

TEST(OptionTable, TheBashCompletionOffersEveryOptionAndGoesOnAfterEachAsTheTableSays) {
    const BashCompletion bash = bashCompletion();
    std::set<std::string> names;
    for (const OptionRow& row : OptionTable)
        for (const std::string& name : namesOf(row)) names.insert(name);
    // Equal sets, so the script may neither miss a name nor offer one the table lacks.
    EXPECT_EQ(bash.offered, names);

    for (const OptionRow& row : OptionTable)
        for (const std::string& name : namesOf(row)) {
            const auto branch = bash.branchAfter.find(name);
            // A missing branch reads as an empty body, which fails the cases that expect something
            // in it.
            const std::string body = branch == bash.branchAfter.end() ? "" : branch->second;
            const bool schemes = has(body, "_palettemaster_schemes"), files = has(body, "_filedir");
            switch (row.completion) {
            case OptionCompletion::nothing:
            case OptionCompletion::typedLine:
                EXPECT_EQ(body, "return\n") << name << ": nothing is offered after it";
                break;
            case OptionCompletion::schemeLine:
                EXPECT_TRUE(has(body, "_palettemaster_setting") && body.ends_with("return\n")) << name << ":\n" << body;
                break;
            case OptionCompletion::schemeOrFile:
                // The value is required, so the branch has no need to ask whether it was attached
                // with "=".
                EXPECT_TRUE(schemes && files && !has(body, "$split")) << name << ":\n" << body;
                break;
            case OptionCompletion::schemeFirst:
                // Here the branch returns just when $split is true; otherwise the completion goes
                // on past it, as the next word may be something other than a scheme.
                EXPECT_TRUE(schemes && files && has(body, "$split && return")) << name << ":\n" << body;
                break;
            case OptionCompletion::visionKind:
                EXPECT_EQ(compgenWords(body), visionNames()) << name << ":\n" << body;
                break;
            case OptionCompletion::goesOn:
                EXPECT_EQ(branch, bash.branchAfter.end()) << name << ": completion goes on after it";
                break;
            case OptionCompletion::diskImage:
                EXPECT_TRUE(files && !schemes && body.ends_with("return\n")) << name << ":\n" << body;
                break;
            case OptionCompletion::filesOnly:
                EXPECT_EQ(branch, bash.branchAfter.end()) << name;
                // This option is handled by an if on the current word rather than a branch on the
                // previous one, so the exact lines are looked for in the whole trimmed script.
                EXPECT_TRUE(has(bash.script, ("if [[ $word == " + name + " ]]; then\n_filedir\n").c_str())) << name;
                break;
            }
        }
}

TEST(OptionTable, TheZshCompletionKnowsEveryOptionWithItsArgument) {
    const std::vector<ZshOption> zshRows = zshOptions();
    // Points into zshRows, which must not change while the map is in use. A name given by two
    // entries fails at the emplace.
    std::map<std::string, const ZshOption*> byName;
    for (const ZshOption& entry : zshRows)
        for (const std::string& name : entry.names) EXPECT_TRUE(byName.emplace(name, &entry).second) << name;

    for (const OptionRow& row : OptionTable)
        for (const std::string& name : namesOf(row)) {
            const auto found = byName.find(name);
            if (row.completion == OptionCompletion::filesOnly) {
                // _arguments -S takes "--" as the end of the options itself.
                EXPECT_EQ(found, byName.end()) << name;
                continue;
            }
            // Fatal, because the next line dereferences the iterator.
            ASSERT_NE(found, byName.end()) << name;
            const ZshOption& entry = *found->second;
            // What the table knows is taken out, so whatever remains at the end is an option the
            // table lacks. The entry itself lives in zshRows and stays valid.
            byName.erase(found);
            EXPECT_EQ(entry.takesValue, row.takes == OptionArgument::value) << name;
            // "(- :)" tells zsh to offer no other option or argument beside this one. The two
            // sides are compared as truth values, so an option that others may follow must not
            // carry it either.
            EXPECT_EQ(entry.exclusions == "(- :)", row.completion == OptionCompletion::nothing) << name;
            const bool schemes = has(entry.action, "_palettemaster_scheme_or_file");
            switch (row.completion) {
            case OptionCompletion::nothing:
            case OptionCompletion::goesOn: EXPECT_EQ(entry.action, "") << name; break;
            // A leading "::" marks an optional argument in zsh and a single ":" a required one;
            // that is the difference between this case and the next.
            case OptionCompletion::schemeOrFile: EXPECT_TRUE(schemes && !entry.action.starts_with("::")) << name; break;
            case OptionCompletion::schemeFirst: EXPECT_TRUE(schemes && entry.action.starts_with("::")) << name; break;
            // An action of one space tells zsh that an argument is expected but that there is
            // nothing to offer for it.
            case OptionCompletion::typedLine: EXPECT_TRUE(!schemes && entry.action.ends_with(": ")) << name; break;
            case OptionCompletion::schemeLine:
                EXPECT_TRUE(!schemes && entry.action.ends_with(":_palettemaster_setting")) << name;
                break;
            case OptionCompletion::visionKind: EXPECT_EQ(zshChoices(entry.action), visionNames()) << name; break;
            case OptionCompletion::diskImage: EXPECT_TRUE(!schemes && entry.action.ends_with(":_files")) << name; break;
            // Already passed over above; the case is here so that the switch names every kind.
            case OptionCompletion::filesOnly: break;
            }
        }
    for (const auto& [name, entry] : byName) ADD_FAILURE() << name << " is not in the option table";
}
