/*
 * Decodes, checks and writes save files for the command line. Run parses the arguments into one
 * Options record and hands it to the handler of the chosen command. The helpers report bad input
 * by throwing a Failure, which Run turns into one line on `err` and exit code 1. Each handler
 * loads the cipher settings before it reads or writes a save, since decoding and writing take no
 * key as an argument. The two writing handlers check their input first and write last, so a
 * rejected input leaves the output untouched.
 */
#include "SaveTool.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/GameDataManager.h"
#include "content/GameplayConfig.h"
#include "core/CipherSettings.h"
#include "core/EncryptHelper.h"
#include "platform/base/Files.h"
#include "platform/base/Logger.h"
#include "platform/base/Resources.h"
#include "state/GameState.h"
#include "state/SaveFiles.h"

namespace fog {

namespace {

constexpr const char* kUsage =
    "usage: fogtalk-save decode FILE [--pretty] | load FILE | encode JSONFILE OUT [--force] | "
    "new OUT [--force]   [--res ROOT]";

// `files` keeps the order of the command line and its meaning depends on the command: encode reads
// files[0] and writes files[1], while new writes files[0].
struct Options {
    std::string command;
    std::vector<std::string> files;
    bool pretty = false;
    bool force = false;
    std::string res;
};

// Fails with one line on `err`.
struct Failure {
    std::string message;
};

// Options may stand anywhere; the first bare word becomes the command and later ones become files.
// `--pretty decode a.sav` gives command "decode", files {"a.sav"} and pretty set.
Options Parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help replaces a command already given, and words after it count as files, so `decode
        // --help x` still prints the usage.
        if (a == "--help" || a == "-h") {
            options.command = "help";
        } else if (a == "--pretty") {
            options.pretty = true;
        } else if (a == "--force") {
            options.force = true;
        } else if (a == "--res") {
            if (i + 1 >= args.size())
                throw Failure{"--res needs a folder"};
            // Stepping `i` here keeps the folder from being read again as a command or file.
            options.res = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            // Must come after the known options. Only two dashes mark an option, so "-x" falls
            // through and is taken as a command or file name.
            throw Failure{"unknown option " + a};
        } else if (options.command.empty()) {
            options.command = a;
        } else {
            options.files.push_back(a);
        }
    }
    if (options.res.empty())
        options.res = SaveTool::DefaultResourceRoot();
    return options;
}

// The count must match exactly, so surplus files fail too. Handlers call this before they index
// `files`.
void NeedFiles(const Options& options, std::size_t count) {
    if (options.files.size() != count)
        throw Failure{kUsage};
}

void LoadCipher(const Options& options) {
    std::string error;
    if (!CipherSettings::LoadFromFile(options.res + "/" + CipherSettings::RESOURCE_PATH, &error)) {
        throw Failure{error};
    }
}

std::string ReadInput(const std::string& path) {
    // Linux lets a folder be opened for reading and fails only at the read, so it is ruled out
    // first to give a clear message.
    if (std::filesystem::is_directory(path))
        throw Failure{path + " is a folder, not a file"};
    auto text = Files::ReadFile(path);
    if (!text)
        throw Failure{"cannot read " + path + ": no such file or not readable"};
    // Read as text, as the game reads a save: a byte-order mark is not part of it.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0)
        text->erase(0, 3);
    return *text;
}

// The plain text inside a save file's envelope, or why there is none.
std::string Decipher(const std::string& path, const std::string& text) {
    std::string cipher;
    std::string plain;
    if (!EncryptHelper::Base64Decode(text, cipher)) {
        throw Failure{path + " is not a save file: not base64 text"};
    }
    // The UTF-8 test also rejects a decryption that ran through but gave bytes that are no text.
    if (!EncryptHelper::DecryptBytes(cipher, plain) || !EncryptHelper::IsValidUtf8(plain)) {
        throw Failure{path + " does not decipher with the configured key"};
    }
    return plain;
}

// Called once the input has proved good and just before Write, so a bad input is reported ahead of
// an existing output.
void RefuseOverwrite(const Options& options, const std::string& out) {
    if (!options.force && std::filesystem::exists(out)) {
        throw Failure{out + " exists; pass --force to replace it"};
    }
}

void Write(const std::string& out, const GameState& state) {
    std::string error;
    if (!SaveFiles::WriteSave(out, state, &error))
        throw Failure{"cannot write " + out + ": " + error};
}

// Builds no GameState, so it can show a text that `load` would refuse.
int Decode(const Options& options, std::ostream& out) {
    NeedFiles(options, 1);
    LoadCipher(options);
    const std::string& path = options.files[0];
    const std::string text = ReadInput(path);
    // A save holding plain JSON is read by the game as it is, so it is shown as it is.
    const bool plainJson = !nlohmann::json::parse(text, nullptr, false).is_discarded();
    const std::string plain = plainJson ? text : Decipher(path, text);
    if (options.pretty) {
        // ordered_json keeps the keys in the order they are stored; the plain json type would sort
        // them by name.
        const auto json = nlohmann::ordered_json::parse(plain, nullptr, false);
        if (json.is_discarded())
            throw Failure{path + " deciphers to text that is not JSON"};
        out << json.dump(2) << "\n";
    } else {
        // Without --pretty the deciphered text is not checked to be JSON, so a broken record can
        // still be looked at.
        out << plain << "\n";
    }
    return 0;
}

// ReadSave decides the outcome. Every result returns or throws inside the switch except NotJson,
// which goes on below to find the stage that failed.
int Load(const Options& options, std::ostream& out, std::ostream& err) {
    NeedFiles(options, 1);
    LoadCipher(options);
    const std::string& path = options.files[0];
    if (std::filesystem::is_directory(path))
        throw Failure{path + " is a folder, not a file"};
    GameState state;
    SaveFiles::ReadDetail detail;
    // The game keeps a file it cannot read before anything writes over it; say so here too.
    const std::string kept = "; the game keeps it as " + path +
                             ".unreadable-<date>-<time> before a new game writes over it";
    switch (SaveFiles::ReadSave(path, state, &detail)) {
        case SaveFiles::ReadResult::Ok:
            // Warnings go to `err` so that `out` holds nothing but the record's JSON.
            for (const std::string& warning : detail.warnings)
                err << "fogtalk-save: warning: " << warning << "\n";
            out << state.ToJson() << "\n";
            return 0;
        case SaveFiles::ReadResult::Missing:
            throw Failure{"cannot read " + path + ": no such file or not readable"};
        case SaveFiles::ReadResult::Unreadable:
            throw Failure{"cannot read " + path +
                          ": reading it fails (a damaged disk, or no "
                          "permission)" +
                          kept};
        case SaveFiles::ReadResult::Empty:
            throw Failure{path + " is empty" + kept};
        case SaveFiles::ReadResult::NotAGameState:
            throw Failure{path + " holds JSON that is not a game state (" + detail.where + ")" +
                          kept};
        case SaveFiles::ReadResult::NotJson:
            break;
    }
    // Start-up reads an undecipherable text as it is; say which step it failed.
    const std::string text = ReadInput(path);
    std::string plain = text;
    // Repeats the stages by hand: text that is not JSON must be base64, then decipher, then parse.
    // Decipher's own message names the first two failures, and `kept` is added to it.
    if (nlohmann::json::parse(text, nullptr, false).is_discarded()) {
        try {
            plain = Decipher(path, text);
        } catch (const Failure& failure) {
            throw Failure{failure.message + kept};
        }
    }
    if (nlohmann::json::parse(plain, nullptr, false).is_discarded()) {
        throw Failure{path + " deciphers to text that is not JSON (" + detail.where + ")" + kept};
    }
    // Reached only if the text parses here although ReadSave reported otherwise, for instance when
    // the file changed between the two reads.
    throw Failure{path + " is not a game state (" + detail.where + ")" + kept};
}

// The record goes through GameState instead of being copied, so the save holds what the state
// writes, not the input's own layout.
int Encode(const Options& options) {
    NeedFiles(options, 2);
    LoadCipher(options);
    const std::string& input = options.files[0];
    const std::string& output = options.files[1];
    GameState state;
    switch (GameState::Parse(ReadInput(input), state)) {
        case GameState::ParseResult::Ok:
            break;
        case GameState::ParseResult::NotJson:
            throw Failure{input + " is not JSON of a game state"};
        case GameState::ParseResult::NotAGameState:
            throw Failure{input + " holds JSON that is not a game state"};
    }
    RefuseOverwrite(options, output);
    Write(output, state);
    return 0;
}

// The order matters: the root is mounted before the index loads its content, and LoadDefault needs
// that index to build the new game's state.
int New(const Options& options) {
    NeedFiles(options, 1);
    const std::string& output = options.files[0];
    if (!Resources::Mount(options.res))
        throw Failure{"cannot mount the resource root " + options.res};
    LoadCipher(options);
    GameDataManager index;
    index.Init();
    // Init's outcome is read from this flag; without an index there is nothing to build a default
    // state from.
    if (!index.IsInitialized())
        throw Failure{options.res + " has no content index"};
    RefuseOverwrite(options, output);
    GameState state;
    state.LoadDefault(index);
    Write(output, state);
    return 0;
}

}  // namespace

std::string SaveTool::DefaultResourceRoot() {
    std::error_code ec;
    // The link names the executable itself, whatever the working directory or argv[0]. Dropping
    // the file name and its folder turns /opt/fog/bin/fogtalk-save into /opt/fog/res; if the link
    // cannot be read, "res" in the working directory is used.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "res";
    return (exe.parent_path().parent_path() / "res").string();
}

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The tool speaks through its own one-line messages; the game's log lines ("catch") would
    // only add noise.
    const bool logging = Logger::IsEnabled();
    Logger::SetEnabled(false);
    int code = 1;
    try {
        const Options options = Parse(args);
        if (options.command == "decode") {
            code = Decode(options, out);
        } else if (options.command == "load") {
            code = Load(options, out, err);
        } else if (options.command == "encode") {
            code = Encode(options);
        } else if (options.command == "new") {
            code = New(options);
        } else if (options.command == "help") {
            out << kUsage << "\n";
            code = 0;
        } else {
            // An empty command line ends here as well, so the usage goes to `err` with code 1,
            // while help prints it to `out` with code 0.
            throw Failure{kUsage};
        }
    } catch (const Failure& failure) {
        err << "fogtalk-save: " << failure.message << "\n";
        code = 1;
    } catch (const std::exception& e) {
        // Failure does not derive from std::exception, hence two handlers. This one takes library
        // errors, such as those std::filesystem throws.
        err << "fogtalk-save: " << e.what() << "\n";
        code = 1;
    }
    // Both handlers fall through to here, so a caller in the same process gets its logging setting
    // back after a failure too.
    Logger::SetEnabled(logging);
    return code;
}

}  // namespace fog
