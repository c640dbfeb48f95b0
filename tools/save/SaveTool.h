#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fog {

// fogtalk-save: inspect, back up and write save files.
//
//   fogtalk-save decode FILE [--pretty]   the deciphered text as stored
//   fogtalk-save load FILE                the record as start-up reads it, as the next save
//                                         would write it (compact, one line)
//   fogtalk-save encode JSONFILE OUT      a save file from a record's JSON
//   fogtalk-save new OUT                  a new game's save file
//
// Options: --res ROOT (the resource root with config/cipher.json and the content; default
// <exe dir>/../res), --force (encode and new replace an existing OUT). FOGTALK_CIPHER_KEY and
// FOGTALK_CIPHER_IV override the settings file. Bad input gets one line on `err` and exit
// code 1; nothing is written then.
class SaveTool {
public:
    // `args` without the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    // <directory of the running executable>/../res.
    static std::string DefaultResourceRoot();
};

}  // namespace fog
