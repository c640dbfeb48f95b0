/*
 * Copies the script while a running clock adds up its wait and clock seconds, and follows each
 * close outside play hours with a jump to the next wake time.
 */
#include "WayScript.h"

#include <cmath>
#include <sstream>

namespace fog {

std::string WayScript::WithNights(const std::string& script, DateTime start, PlayerDay day,
                                  int& nights) {
    nights = 0;
    DateTime now = start;
    std::istringstream in(script);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        out << line << "\n";
        std::istringstream words(line);
        std::string verb, arg;
        words >> verb >> arg;
        if ((verb == "wait" || verb == "clock") && !arg.empty()) {
            now = now.AddSeconds(std::stod(arg));
            continue;
        }
        if (verb != "close")
            continue;
        const CivilTime c = now.ToCivil();
        const int minute = c.hour * 60 + c.minute;
        if (minute >= day.wakeMinute && minute < day.bedMinute)
            continue;
        DateTime wake = now.Date().AddSeconds(day.wakeMinute * 60.0);
        // Closing at 23:40 finds today's 19:30 past, so tomorrow's is used, 71400 seconds on; at
        // 00:20 today's still lies ahead.
        if (wake <= now)
            wake = wake.AddDays(1);
        const long seconds = std::lround(wake.SecondsSince(now));
        out << "# night " << ++nights << ": the phone lies untouched until " << wake.ToString()
            << "\nclock +" << seconds << "\n";
        // Without this the next close would still read as night and add a second jump.
        now = wake;
    }
    return out.str();
}

}  // namespace fog
