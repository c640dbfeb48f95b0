/*
 * The commands of the fogtalk-content tool. Run picks one by the first argument; each splits its
 * own arguments, loads the story through Load and passes the model to the compiler, graph, media
 * list, statistics or pace simulator. Problems in the story gather in a Diagnostics object made
 * for each command, and each command decides whether errors stop it. Results go to out and
 * messages to err, so the output can be piped. The exit code is 0 for success, 1 for a failure in
 * the story or in writing, and 2 for wrong usage.
 */
#include "ContentTool.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "ContentCompiler.h"
#include "ContentGraph.h"
#include "MediaList.h"
#include "PaceSimulator.h"
#include "ResourceWriter.h"
#include "SourceReader.h"
#include "StoryChecker.h"
#include "StoryParser.h"
#include "StoryStats.h"
#include "TypingSpeed.h"
#include "core/CipherSettings.h"

namespace fog::content {

namespace {

constexpr const char* kUsage =
    "usage: fogtalk-content build SRC OUT [--cipher FILE | --res ROOT]\n"
    "       fogtalk-content check SRC\n"
    "       fogtalk-content media SRC   (voice, picture and music names, one a line)\n"
    "       fogtalk-content stats SRC   (Hanzi, clues, sheets per character, what is unused)\n"
    "       fogtalk-content pace SRC [--cpm HANZI_A_MINUTE] [--start HH:MM] [--wait SECONDS]\n"
    "       fogtalk-content graph SRC OUT.svg [--chapter N|prologue] [--character NAME]\n"
    "                                 (OUT.dot writes the Graphviz source)\n";

void Print(const Diagnostics& diagnostics, std::ostream& err) {
    for (const auto& line : diagnostics.Lines())
        err << line << "\n";
}

// Gives for example "1 error, 0 warnings": only a count of exactly one takes the singular.
void Summary(const Diagnostics& diagnostics, std::ostream& err) {
    err << diagnostics.ErrorCount() << (diagnostics.ErrorCount() == 1 ? " error, " : " errors, ")
        << diagnostics.WarningCount()
        << (diagnostics.WarningCount() == 1 ? " warning\n" : " warnings\n");
}

// Splits the arguments into positional ones and "--name value" options.
bool SplitArgs(const std::vector<std::string>& args, std::vector<std::string>& positional,
               std::vector<std::pair<std::string, std::string>>& options, std::ostream& err) {
    // Starts at 1 because args[0] is the command's name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        if (args[i].rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) {
                err << "fogtalk-content: " << args[i] << " needs a value\n";
                return false;
            }
            // The next argument is taken as the value whatever it looks like: "--cpm --wait" gives
            // the option --cpm with the value "--wait". Names are not checked here; each command
            // rejects those it does not know.
            options.emplace_back(args[i], args[i + 1]);
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    return true;
}

// The root's own settings when it has them; else the project's, which sit beside the story
// sources (assets/config/cipher.json for assets/story), so a build into an empty folder needs
// no option and no environment.
std::string DefaultCipherFile(const std::string& source, const std::string& root) {
    namespace fs = std::filesystem;
    const fs::path own = fs::path(root) / CipherSettings::RESOURCE_PATH;
    // With an error code, exists() answers false for a path it cannot look at instead of throwing.
    std::error_code ec;
    if (fs::exists(own, ec))
        return own.string();
    fs::path src = fs::path(source);
    // "assets/story/" has an empty last part, and its parent is "assets/story". Dropping the slash
    // first makes the next step reach "assets", the same as for "assets/story".
    if (!src.has_filename())
        src = src.parent_path();
    const fs::path project = src.parent_path() / CipherSettings::RESOURCE_PATH;
    if (fs::exists(project, ec))
        return project.string();
    // With neither file there, the root's own path is returned, and the caller finds out when it
    // loads it.
    return own.string();
}

}  // namespace

// Reads, parses and checks the sources, collecting problems instead of throwing them away or
// stopping at the first. The model comes back even when there are errors and may then be
// incomplete, so callers must look at diagnostics.HasErrors() before they rely on it.
StoryModel ContentTool::Load(const std::string& source, Diagnostics& diagnostics) {
    StoryModel model;
    const auto files = SourceReader::ReadTree(source, diagnostics);
    // Gives up only when nothing was read. If some files were, they are still parsed, so one run
    // reports as many problems as it can.
    if (diagnostics.HasErrors() && files.empty())
        return model;
    StoryParser parser(diagnostics);
    for (const auto& f : files)
        parser.Parse(f, model);
    // Applied before the check, so the checker sees the model in the form the commands will use.
    TypingSpeed::Apply(model);
    StoryChecker(diagnostics).Check(model);
    return model;
}

// Expects the arguments without the program's name. Asking for help prints the usage to out and
// counts as success; a missing or unknown command prints it to err and returns 2.
int ContentTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "build")
        return Build(args, out, err);
    if (args[0] == "check")
        return Check(args, out, err);
    if (args[0] == "graph")
        return Graph(args, out, err);
    if (args[0] == "media")
        return Media(args, out, err);
    if (args[0] == "stats")
        return Stats(args, out, err);
    if (args[0] == "pace")
        return Pace(args, out, err);
    if (args[0] == "--help" || args[0] == "help") {
        out << kUsage;
        return 0;
    }
    err << "fogtalk-content: unknown command '" << args[0] << "'\n" << kUsage;
    return 2;
}

int ContentTool::Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    // SplitArgs must come first: it fills the two lists that the other conditions look at. This
    // command takes no options, so any option is wrong usage.
    if (!SplitArgs(args, positional, options, err) || positional.size() != 1 || !options.empty()) {
        err << kUsage;
        return 2;
    }
    Diagnostics diagnostics;
    Load(positional[0], diagnostics);
    Print(diagnostics, err);
    Summary(diagnostics, err);
    // Warnings alone still count as success.
    return diagnostics.HasErrors() ? 1 : 0;
}

int ContentTool::Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    if (!SplitArgs(args, positional, options, err) || positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    // The default is worked out first and the options replace it. When --cipher and --res are both
    // given, the last one wins.
    std::string cipherFile = DefaultCipherFile(positional[0], positional[1]);
    for (const auto& [name, value] : options) {
        if (name == "--cipher") {
            cipherFile = value;
        } else if (name == "--res") {
            cipherFile = (std::filesystem::path(value) / "config/cipher.json").string();
        } else {
            err << "fogtalk-content: unknown option " << name << "\n" << kUsage;
            return 2;
        }
    }
    Diagnostics diagnostics;
    const StoryModel model = Load(positional[0], diagnostics);
    Print(diagnostics, err);
    // Errors end the build before the output folder is touched, so the files of an earlier build
    // stay as they were.
    if (diagnostics.HasErrors()) {
        Summary(diagnostics, err);
        err << "fogtalk-content: nothing written\n";
        return 1;
    }
    std::string error;
    // Loaded before the files are written, because most of them are marked to be enciphered.
    if (!CipherSettings::LoadFromFile(cipherFile, &error)) {
        err << "fogtalk-content: " << error << "\n";
        return 1;
    }
    const auto files = ContentCompiler::Compile(model);
    if (!ResourceWriter::Write(positional[1], files, error)) {
        err << "fogtalk-content: " << error << "; nothing written\n";
        return 1;
    }
    out << "fogtalk-content: wrote " << files.size() << " files to " << positional[1] << "/data\n";
    return 0;
}

int ContentTool::Media(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    if (!SplitArgs(args, positional, options, err) || positional.size() != 1 || !options.empty()) {
        err << kUsage;
        return 2;
    }
    Diagnostics diagnostics;
    const StoryModel model = Load(positional[0], diagnostics);
    // Diagnostics are printed only when there are errors; a story with just warnings gives the
    // plain list and nothing else.
    if (diagnostics.HasErrors()) {
        Print(diagnostics, err);
        Summary(diagnostics, err);
        return 1;
    }
    for (const auto& entry : MediaList::Collect(model))
        out << MediaList::Format(entry) << "\n";
    return 0;
}

int ContentTool::Stats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    if (!SplitArgs(args, positional, options, err) || positional.size() != 1 || !options.empty()) {
        err << kUsage;
        return 2;
    }
    Diagnostics diagnostics;
    const StoryModel model = Load(positional[0], diagnostics);
    if (diagnostics.HasErrors()) {
        Print(diagnostics, err);
        Summary(diagnostics, err);
    }
    // The figures are printed even for a story with errors, unlike in Media and Pace, but the exit
    // code still tells of them.
    StoryStats::Print(model, out);
    return diagnostics.HasErrors() ? 1 : 0;
}

int ContentTool::Pace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    if (!SplitArgs(args, positional, options, err) || positional.size() != 1) {
        err << kUsage;
        return 2;
    }
    PaceSimulator::Options pace;
    for (const auto& [name, value] : options) {
        int hours = 0, minutes = 0;
        char colon = 0;
        std::istringstream in(value);
        // Each option that is known and in range continues the loop, so whatever gets past the
        // three tests is a bad option. "--cpm 0" is read as a number but fails the range and ends
        // there too.
        if (name == "--cpm" && (in >> pace.charactersPerMinute) && pace.charactersPerMinute > 0)
            continue;
        if (name == "--wait" && (in >> pace.longWait) && pace.longWait >= 0)
            continue;
        if (name == "--start" && (in >> hours >> colon >> minutes) && colon == ':' && hours >= 0 &&
            hours < 24 && minutes >= 0 && minutes < 60) {
            // Turns the time into seconds since midnight: 07:30 gives 7 * 3600 + 30 * 60 = 27000.
            // The hours stop at 23, so 24:00 is refused.
            pace.startSecondOfDay = hours * 3600 + minutes * 60;
            continue;
        }
        err << "fogtalk-content: bad option " << name << " " << value << "\n" << kUsage;
        return 2;
    }
    Diagnostics diagnostics;
    const StoryModel model = Load(positional[0], diagnostics);
    if (diagnostics.HasErrors()) {
        Print(diagnostics, err);
        Summary(diagnostics, err);
        return 1;
    }
    PaceSimulator::Print(model, pace, out);
    return 0;
}

int ContentTool::Graph(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    if (!SplitArgs(args, positional, options, err) || positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    ContentGraph::Filter filter;
    for (const auto& [name, value] : options) {
        if (name == "--chapter" && value == "prologue") {
            // The prologue is chapter 0, while the filter's default of -1 stands for every
            // chapter.
            filter.chapter = 0;
        } else if (name == "--chapter" && !value.empty() &&
                   value.find_first_not_of("0123456789") == std::string::npos) {
            // Only digits get here, so a negative number cannot be given to mean every chapter.
            filter.chapter = std::stoi(value);
        } else if (name == "--character" && StoryParser::ParseCharacter(value)) {
            // ParseCharacter gives an empty result for an unknown name, which the condition has
            // already ruled out.
            filter.character = *StoryParser::ParseCharacter(value);
        } else {
            err << "fogtalk-content: bad option " << name << " " << value << "\n" << kUsage;
            return 2;
        }
    }
    Diagnostics diagnostics;
    const StoryModel model = Load(positional[0], diagnostics);
    Print(diagnostics, err);
    // A story with errors is still drawn as long as some sheet or article was parsed, since the
    // graph can help to find the mistake. The errors are printed, but the exit code is then 0 if
    // the file is written.
    if (model.sheets.empty() && model.articles.empty() && diagnostics.HasErrors())
        return 1;
    const std::string dot = ContentGraph::ToDot(model, filter);
    const std::string& target = positional[1];
    std::string error;
    // Only the exact ending ".dot" gives the Graphviz source, which needs no dot program. Any
    // other name is written as SVG.
    if (std::filesystem::path(target).extension() == ".dot") {
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file << dot;
        file.close();
        // Tested after close(), so a failure to write the last buffered text is noticed as well.
        if (!file) {
            err << "fogtalk-content: cannot write " << target << "\n";
            return 1;
        }
    } else if (!ContentGraph::WriteSvg(dot, target, error)) {
        err << "fogtalk-content: " << error << "\n";
        return 1;
    }
    out << "fogtalk-content: wrote " << target << "\n";
    return 0;
}

}  // namespace fog::content
