/*
 * Builds a new data/ tree in a staging folder beside the live one, then swaps the two by renaming.
 * Files are enciphered and written first, and the old data/ is moved aside only once all of them
 * are on disk. Folders the story does not own are then carried from the old tree into the new one,
 * and the staging folder takes the name data/. A failure before the swap drops the staging folder;
 * a failure during it first puts the carried folders and the old tree back.
 */
#include "ResourceWriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/EncryptHelper.h"
#include "core/Utils.h"

namespace fog::content {

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The close flushes buffered text, so it must come before the test: a full disk may show only
    // here, as a failed stream.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The folders of data/ that only the story fills; a story without sheets writes no ds/, and
// the old sheets must not stay.
bool IsStoryFolder(const std::string& name) {
    for (const char* folder : {"ds", "item", "story", "DefaultGameState", "HelpData"})
        if (name == folder)
            return true;
    return false;
}

}  // namespace

bool ResourceWriter::Write(const std::string& root, const std::vector<OutputFile>& files,
                           std::string& error) {
    // Checked before anything on disk changes, so a build without a key leaves the root as it was.
    if (!EncryptHelper::HasKey()) {
        error =
            "no cipher key: give --cipher FILE, --res ROOT with config/cipher.json, or set "
            "FOGTALK_CIPHER_KEY and FOGTALK_CIPHER_IV";
        return false;
    }
    std::error_code ec;
    const fs::path rootPath(root);
    fs::create_directories(rootPath, ec);
    if (ec || !fs::is_directory(rootPath, ec)) {
        error = "cannot create the resource root " + root + (ec ? ": " + ec.message() : "");
        return false;
    }
    const std::string suffix = std::to_string(::getpid());
    const fs::path staging = rootPath / (".data.new-" + suffix);
    const fs::path retired = rootPath / (".data.old-" + suffix);
    const fs::path target = rootPath / "data";
    // Folders left behind by a build that was killed half-way.
    for (const auto& entry : fs::directory_iterator(rootPath, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".data.new-", 0) == 0 || name.rfind(".data.old-", 0) == 0) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    }

    auto fail = [&](const std::string& why) {
        error = why;
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return false;
    };
    for (const auto& f : files) {
        std::string text = f.json;
        if (f.enciphered) {
            std::string envelope = EncryptHelper::EncryptDES(f.json);
            // Getting the plain text back unchanged counts as a failed encipherment and stops the
            // build before this file is written.
            if (envelope == f.json)
                return fail("cannot encipher " + f.path + " with the configured key");
            text = Utils::ContentTextFile(envelope);
        }
        // Every path starts with "data/"; the staging folder stands in for it.
        const std::string relative = f.path.substr(f.path.find('/') + 1);
        std::string why;
        if (!WriteFile(staging / (relative + ".json"), text, why))
            return fail(why);
    }

    const bool hadOld = fs::exists(target, ec);
    if (hadOld) {
        fs::rename(target, retired, ec);
        if (ec)
            return fail("cannot move the old " + target.string() + " aside: " + ec.message());
    }
    // Folders of data/ that other build steps fill (the voice clips in sound/) move into the
    // new folder; on failure they go back with the old one.
    std::vector<fs::path> kept;
    // Must run before fail(), which deletes the staging folder and with it any carried folder
    // still inside. The kept folders go back while the old tree is still named `retired`; after
    // its rename that path is gone.
    auto restore = [&]() {
        std::error_code ignored;
        for (const auto& name : kept)
            fs::rename(staging / name, retired / name, ignored);
        if (hadOld)
            fs::rename(retired, target, ignored);
    };
    if (hadOld) {
        for (const auto& entry : fs::directory_iterator(retired, ec)) {
            const fs::path name = entry.path().filename();
            std::error_code entryEc;
            if (!entry.is_directory(entryEc) || fs::exists(staging / name, entryEc) ||
                IsStoryFolder(name.string()))
                continue;
            fs::rename(entry.path(), staging / name, entryEc);
            if (entryEc) {
                restore();
                return fail("cannot keep " + (target / name).string() + ": " + entryEc.message());
            }
            kept.push_back(name);
        }
    }
    fs::rename(staging, target, ec);
    if (ec) {
        restore();
        return fail("cannot put the new " + target.string() + " in place: " + ec.message());
    }
    // A leftover old folder does not fail the build: the new data/ is in place, and the next
    // call's sweep of the root picks up the rest.
    if (hadOld)
        fs::remove_all(retired, ec);
    return true;
}

}  // namespace fog::content
