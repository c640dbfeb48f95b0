/*
 * Plays a game through with a bot that is killed and started again on the way, and fails when a
 * restart holds less progress than the last reported save. Run checks the options, empties the
 * work folder and has WriteWay produce the transcript the bot follows; PlanSteps then measures it
 * and PlayLives loops over bot processes, the lives. Each life's progress file is tailed to decide
 * when to kill it. The data folder, the last reported save and the step to begin from carry over
 * to the next life, and the first fault decides the verdict.
 */
#include "SoakRun.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "KillPlan.h"
#include "ProgressLine.h"

namespace fog {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Seconds may be left out: "2031-05-04 19:30" fills five fields and `s` keeps its 0. With fewer
// than five the function returns before the unset fields are read, and `out` is left as it was.
bool ParseNow(const std::string& text, DateTime& out) {
    int y, mo, d, h, mi, s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 5)
        return false;
    out = DateTime::FromCivil(y, mo, d, h, mi, s);
    return true;
}

DateTime SystemNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec);
}

// Runs a program to its end; its exit code (-1 when it did not exit) and its output.
std::pair<int, std::string> RunToEnd(const std::vector<std::string>& argv, const std::string& input,
                                     const std::string& output) {
    // An earlier run's file goes first, so the text read back at the end cannot be a leftover.
    fs::remove(output);
    ChildProcess child;
    // A program that cannot be started hands back the reason in place of its output, so callers
    // that print the output on failure show the reason without a case of their own.
    if (!child.Start(argv, input, output))
        return {-1, child.Error()};
    const ChildProcess::End end = child.Wait();
    return {end == ChildProcess::End::Exited ? child.Code() : -1, ReadAll(output)};
}

// The new complete lines of a file another process appends to.
class Tail {
public:
    explicit Tail(std::string file) : m_file(std::move(file)) {}
    // Opens the file afresh at each call and reads on from the last offset. A file that is not
    // there yet gives no lines and moves nothing, so polling may begin before the bot has created
    // it.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::ifstream in(m_file, std::ios::binary);
        if (!in)
            return lines;
        in.seekg(static_cast<std::streamoff>(m_offset));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The offset counts every byte read, also those of an unfinished line, which wait in
        // m_partial. A read of "step 4 do" gives no line; when "ne\n" follows, the next call gives
        // "step 4 done".
        m_offset += chunk.size();
        m_partial += chunk;
        for (std::size_t nl; (nl = m_partial.find('\n')) != std::string::npos;) {
            lines.push_back(m_partial.substr(0, nl));
            m_partial.erase(0, nl + 1);
        }
        return lines;
    }

private:
    std::string m_file;
    std::size_t m_offset = 0;
    std::string m_partial;
};

// The bot's closing figures ("playbot: slowest frame 3.10 ms, 99th percentile 1.20 ms"…).
struct BotFigures {
    double gameSeconds = 0, machineSeconds = 0, slowestMs = 0, p99Ms = 0;
    long frames = 0, rssStartKb = 0, rssEndKb = 0;
    bool found = false;
};

// Tries each line against all three formats; sscanf stores nothing when the opening words differ,
// so figures already read stay. `found` needs the whole first format, and the memory before the
// game is read only to get past it.
BotFigures ReadBotFigures(const std::string& log) {
    BotFigures f;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        long before = 0;
        if (std::sscanf(line.c_str(), "playbot: game time %lf s, machine time %lf s, %ld frames",
                        &f.gameSeconds, &f.machineSeconds, &f.frames) == 3)
            f.found = true;
        std::sscanf(line.c_str(), "playbot: slowest frame %lf ms, 99th percentile %lf ms",
                    &f.slowestMs, &f.p99Ms);
        std::sscanf(line.c_str(),
                    "playbot: resident memory before the game %ld kB, at start %ld kB, at end "
                    "%ld kB",
                    &before, &f.rssStartKb, &f.rssEndKb);
    }
    return f;
}

// With 100 lines and a count of 12 this gives the last 12. If a line reports a fault, the text
// begins at the first such line instead and runs for 40 lines, or for `count` if that is more, so
// the report is not cut to a short tail.
std::string LastLines(const std::string& text, std::size_t count) {
    // A bot's fault report is what matters; else the end of the output.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::size_t first = lines.size() > count ? lines.size() - count : 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("playbot: FAULT") != std::string::npos) {
            first = i;
            break;
        }
    std::string out;
    for (std::size_t i = first; i < lines.size() && i < first + std::max<std::size_t>(count, 40);
         ++i)
        out += "  " + lines[i] + "\n";
    return out;
}

// Fractions are cut off and hours run on past 24: 3725.9 gives "1:02:05".
std::string HoursMinutes(double seconds) {
    char buf[32];
    const long s = static_cast<long>(seconds);
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

}  // namespace

SoakRun::SoakRun(SoakOptions options) : m_options(std::move(options)) {}

// Keeps only the first reason for the verdict, since later faults often follow from it, but prints
// each one. It returns false so that a check can end with `return Fail(...)`; code that does not
// return must look at m_failed to stop.
bool SoakRun::Fail(const std::string& why) {
    if (!m_failed) {
        m_failed = true;
        m_why = why;
    }
    std::printf("soak: FAULT: %s\n", why.c_str());
    std::fflush(stdout);
    return false;
}

// A trimmed plan gets the same --until and --steps as the lives in PlayLives, so the length
// measured here is the one they play. 0 means the bot named no length; its output then stays in
// plan-steps.log for the fault message.
std::size_t SoakRun::PlanSteps(const std::string& plan, bool trimmed) {
    // The bot names the plan's length when asked to begin past its end.
    std::vector<std::string> argv = {m_options.bot, "--res",  m_options.res, "--plan",
                                     plan,          "--from", "1000000000"};
    if (trimmed && !m_options.until.empty())
        argv.insert(argv.end(), {"--until", m_options.until});
    if (trimmed && m_options.steps)
        argv.insert(argv.end(), {"--steps", std::to_string(m_options.steps)});
    const auto [code, out] = RunToEnd(argv, "", m_options.work + "/plan-steps.log");
    const auto at = out.find("lies past the plan's ");
    // 21 is the length of the phrase searched for, so the number is read from just behind it.
    // Changing the phrase means changing this too.
    return at == std::string::npos ? 0 : std::stoul(out.substr(at + 21));
}

// Only the complaint about an unknown argument counts; the exit code is ignored, because a run
// with nothing but this flag may fail for other reasons.
bool SoakRun::BotTakes(const std::string& flag) {
    const auto [code, out] =
        RunToEnd({m_options.bot, flag, "0"}, "", m_options.work + "/flag-probe.log");
    return out.find("unknown argument") == std::string::npos;
}

// Feeds the script to the text player as its input and keeps what it prints as the transcript,
// which the bot later takes as its plan. The data folder carries `name`, so the way and the
// baseline way do not share a save.
bool SoakRun::TextPlayer(const std::string& script, const std::string& name,
                         const std::string& transcript) {
    const std::string file = m_options.work + "/" + name + ".cli";
    std::ofstream(file) << script;
    const auto [code, out] =
        RunToEnd({m_options.cli, "--res", m_options.res, "--data-dir",
                  m_options.work + "/text-" + name, "--now", m_options.now, "--pace",
                  m_options.pace, "--seed", std::to_string(m_options.seed)},
                 file, transcript);
    if (code != 0)
        return Fail("the text player did not play " + file + " (exit " + std::to_string(code) +
                    "):\n" + LastLines(out, 12));
    return true;
}

bool SoakRun::WriteWay() {
    // Run has already parsed this same text, so the result needs no check here.
    DateTime start;
    ParseNow(m_options.now, start);
    std::string script = ReadAll(m_options.story);
    if (script.empty())
        return Fail("cannot read the way " + m_options.story);
    if (m_options.nights) {
        script = WayScript::WithNights(script, start, m_options.day, m_nights);
        // A bot that moves the clock itself plays the nights as the text player does; one
        // that does not is killed at bedtime and started again the next evening.
        const std::string probe = m_options.work + "/clock-probe.txt";
        std::ofstream(probe) << "> clock +60\n> wait 1\n";
        // The probe has two commands. A bot that counts both as steps knows the clock command; any
        // other length means the nights have to be played by killing it.
        m_botClock = PlanSteps(probe, false) == 2;
    }
    const auto t = Clock::now();
    if (!TextPlayer(script, "way", m_way))
        return false;
    std::printf("soak: the text player wrote the way at %s in %.1f s (%d night%s in it)\n",
                m_options.pace.c_str(), Since(t), m_nights, m_nights == 1 ? "" : "s");
    // The uninterrupted playthrough has no nights: they would kill it.
    m_baselineWay = m_way;
    if (m_nights && m_options.baseline) {
        m_baselineWay = m_options.work + "/baseline-way.txt";
        if (!TextPlayer(ReadAll(m_options.story), "baseline-way", m_baselineWay))
            return false;
    }
    // Where each night falls in the bot's plan: the steps of the transcript before it.
    const std::string transcript = ReadAll(m_way);
    for (std::size_t at = transcript.find("\n> clock +"); at != std::string::npos;
         at = transcript.find("\n> clock +", at + 1)) {
        Night night;
        // 10 is the length of the text searched for, its leading newline included, so the number
        // after the plus sign is read.
        night.seconds = std::stod(transcript.substr(at + 10));
        const std::string before = m_options.work + "/way-to-night.txt";
        // Cuts the transcript just before the clock command, keeping the newline, and adds one
        // step of known length. If the bot counts 41 steps in this probe, 40 come before the night
        // and the night falls at step 40.
        std::ofstream(before) << transcript.substr(0, at + 1) << "> wait 1\n";
        // The probe's own last step is not the plan's.
        night.step = PlanSteps(before, false) - 1;
        m_nightSteps.push_back(night);
    }
    return true;
}

bool SoakRun::SaveClock(DateTime& clock) {
    // The save's clock: the local time stamped before its last periodic save.
    const auto [code, out] =
        RunToEnd({m_options.saveTool, "decode", m_data + "/FogtalkSave", "--res", m_options.res},
                 "", m_options.work + "/decode.log");
    const auto json = nlohmann::json::parse(out, nullptr, false);
    if (code != 0 || !json.is_object() || !json.contains("Player"))
        return false;
    clock = DateTime::FromTicks(json["Player"]["OfflineTime"].value("timeInlong", std::int64_t{0}));
    return true;
}

// True as soon as one chat has a nonzero CurDSId. A save that cannot be decoded counts as holding
// none, which only lowers a figure in the report: CheckSaves is what turns a bad save into a
// fault.
bool SoakRun::SaveHoldsConversation() {
    const auto [code, out] =
        RunToEnd({m_options.saveTool, "decode", m_data + "/FogtalkSave", "--res", m_options.res},
                 "", m_options.work + "/decode.log");
    const auto json = nlohmann::json::parse(out, nullptr, false);
    if (code != 0 || !json.is_object() || !json.contains("Chat"))
        return false;
    for (const auto& chat : json["Chat"].value("ChatList", nlohmann::json::array()))
        if (chat.value("CurDSId", 0) != 0)
            return true;
    return false;
}

// Runs after each kill and night, at each restart and at the end. It goes on after a first fault
// so that both checks get their say. A missing save is no fault, since a life can be killed before
// the game has saved at all.
bool SoakRun::CheckSaves(const std::string& when) {
    bool ok = true;
    // Looks for names that begin with this text, whatever follows, so several kept files are each
    // reported.
    for (const auto& entry : fs::directory_iterator(m_data))
        if (entry.path().filename().string().rfind("FogtalkSave.unreadable", 0) == 0) {
            ok = Fail(when + ": the game kept an unreadable save, " +
                      entry.path().filename().string());
        }
    const std::string save = m_data + "/FogtalkSave";
    if (fs::exists(save)) {
        const auto [code, out] =
            RunToEnd({m_options.saveTool, "load", save, "--res", m_options.res}, "",
                     m_options.work + "/load.log");
        if (code != 0)
            ok = Fail(when + ": the save tool cannot load the save: " + LastLines(out, 4));
    }
    return ok;
}

// The order matters: options and programs are checked before the work folder is emptied, the way
// must be written before its steps can be counted, and the kills need both that count and the
// answer about the quit window.
bool SoakRun::Run() {
    // By default the playthrough starts on an evening a year ahead.
    if (m_options.now.empty())
        m_options.now =
            SystemNow().AddDays(365).Date().AddSeconds(m_options.day.wakeMinute * 60.0).ToString();
    DateTime start;
    if (!ParseNow(m_options.now, start))
        return Fail("--now wants \"YYYY-MM-DD HH:MM[:SS]\"");
    // A restart goes on from the save's clock only when that lies ahead of the system's.
    if (start.SecondsSince(SystemNow()) < 7 * 86400.0)
        return Fail("the start time " + m_options.now +
                    " must lie a week or more ahead of the system clock");
    for (const std::string& program : {m_options.cli, m_options.bot, m_options.saveTool})
        if (!fs::exists(program))
            return Fail("no program " + program);
    std::error_code ignored;
    // Everything under the work folder is lost here, so it must hold nothing worth keeping. A save
    // left from an earlier run would make the first life continue that game instead of starting a
    // new one at m_options.now.
    fs::remove_all(m_options.work, ignored);
    fs::create_directories(m_options.work + "/progress");
    fs::create_directories(m_options.work + "/screen");
    m_data = m_options.work + "/screen";
    m_way = m_options.work + "/way.txt";
    if (!WriteWay())
        return false;
    m_planSteps = PlanSteps(m_way);
    if (!m_planSteps)
        return Fail("the bot cannot say how long its plan is:\n" +
                    LastLines(ReadAll(m_options.work + "/plan-steps.log"), 6));
    // Asked before the plan is drawn, because a kill waiting for a window the bot cannot hold open
    // could only come as a fallback.
    m_quitWindow = BotTakes("--quit-window-at");
    std::printf("soak: the plan has %zu steps; %zu kills (seed %llu)%s\n", m_planSteps,
                m_options.kills, static_cast<unsigned long long>(m_options.seed),
                m_quitWindow ? "" : "; the bot cannot hold the quit window open, no kill there");
    std::fflush(stdout);
    return PlayLives();
}

// Runs the lives one after another in a single data folder, with the uninterrupted playthrough
// beside them if asked for, and prints the figures even when the soak failed. The state declared
// before `play` outlives a life; what is declared inside its loop starts anew with each.
bool SoakRun::PlayLives() {
    const std::vector<Kill> kills =
        KillPlan::Make(m_options.kills, m_planSteps, m_options.seed, m_quitWindow);
    // Draws only the delays of kills that fall back to any moment. How many are drawn depends on
    // how the lives go, so they are kept apart from the plan, which the seed alone fixes.
    std::mt19937_64 random(m_options.seed ^ 0x5eedULL);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // Each life gets the seed plus its number, so lives differ from one another while the same
    // life of a second run gets the same seed.
    auto botArgs = [&](const std::string& data, int life) {
        std::vector<std::string> argv = {m_options.bot,
                                         "--res",
                                         m_options.res,
                                         "--data-dir",
                                         data,
                                         "--pace",
                                         m_options.pace,
                                         "--plan",
                                         m_way,
                                         "--seed",
                                         std::to_string(m_options.seed + life)};
        if (!m_options.until.empty())
            argv.insert(argv.end(), {"--until", m_options.until});
        if (m_options.steps)
            argv.insert(argv.end(), {"--steps", std::to_string(m_options.steps)});
        return argv;
    };

    // The uninterrupted playthrough, beside the killed one, for the frame figures.
    ChildProcess baseline;
    const std::string baselineLog = m_options.work + "/baseline.log";
    if (m_options.baseline) {
        std::vector<std::string> argv = botArgs(m_options.work + "/baseline", 0);
        // The arguments are built for the killed game's way, so the way without nights is put in
        // its place here. When there are no nights the two paths are equal and nothing changes.
        std::replace(argv.begin(), argv.end(), m_way, m_baselineWay);
        // It opens as a player's game does, with the advice and the splash, which make the
        // main screen's pictures ahead: its frames are a player's from the first.
        argv.insert(argv.end(), {"--now", m_options.now, "--splash"});
        fs::create_directories(m_options.work + "/baseline");
        if (!baseline.Start(argv, "", baselineLog))
            return Fail("cannot start the uninterrupted playthrough: " + baseline.Error());
    }

    // The last save any life reported. It is kept across restarts, and `any` stays false until the
    // first one, so a game killed before saving is not measured against empty counts.
    struct Saved {
        std::size_t step = 0;
        ProgressLine::Counts counts;
        bool any = false;
    } saved;
    // Moves only to the step of a reported save, after a kill or a night. A life that ends in a
    // fault leaves it alone.
    std::size_t from = 0;  // where the next life begins
    std::size_t nextKill = 0;
    int restarts = 0, savesLost = 0;
    std::array<int, KillPlan::kMoments> byMoment{}, fallbacks{};
    long rssFirst = 0, rssLast = 0, rssPeak = 0;
    double lifeStartMax = 0;
    // Also widens the next life's search: with `from` 40, `furthest` 47 and a resync of 10, the
    // bot is told to look 17 steps ahead.
    std::size_t furthest = 0;  // the furthest step any life began
    int midConversation = 0;   // kills whose last save holds a conversation under way
    int survived = 0;          // kills whose restart began where it should
    // A running average that leans on the past: at 5.0 s, a new gap of 6.0 s makes it 0.8 * 5.0 +
    // 0.2 * 6.0 = 5.2 s. It is 0 until one life has reported two saves.
    double saveInterval = 0;   // machine seconds between reported saves
    // How many steps a kill waits for its moment before it takes any moment.
    const std::size_t fallbackSteps = std::clamp<std::size_t>(m_planSteps / 20, 6, 25);
    std::vector<std::string> faults;  // the bot's faults, with keep-going
    std::map<std::size_t, int> faultsAt;
    // The first three faults at a step each start the game again; the fourth ends the soak.
    constexpr int kFaultsAtOneStep = 3;
    bool afterKill = false;  // the life begins after a kill (not a night)
    BotFigures last;
    const auto soakStart = Clock::now();
    bool finished = false;

    // With a bot that moves the clock itself all nights count as dealt with, which turns the
    // bedtime kills off.
    std::size_t nextNight = m_botClock ? m_nightSteps.size() : 0;
    DateTime wake;           // the last night's end
    double awaySeconds = 0;  // the nights' length on the game's clock
    auto play = [&]() {
        // One turn is one life. `continue` starts the next on what the data folder holds; a return
        // ends the soak, either finished or with m_failed set.
        for (int life = 0; !finished; ++life) {
            char name[32];
            std::snprintf(name, sizeof name, "%03d", life);
            const std::string progress = m_options.work + "/progress/" + name + ".txt";
            const std::string log = m_options.work + "/progress/" + name + ".log";
            std::vector<std::string> argv = botArgs(m_data, life);
            argv.insert(argv.end(), {"--progress", progress});
            // Either file makes this a kept game. Only when both are missing is the life given the
            // playthrough's start time.
            const bool haveSave =
                fs::exists(m_data + "/FogtalkSave") || fs::exists(m_data + "/FogtalkSaveTemp");
            // The data folder the life begins on is kept beside its log, so a life that
            // faulted can be played again by hand from the same saves.
            std::error_code copied;
            fs::copy(m_data, m_options.work + "/progress/" + name + ".data",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, copied);
            // A new game starts at the day's start; a kept one goes on from its own clock,
            // but never from before the evening a night ended in.
            DateTime saveClock;
            // After a night, a save whose clock cannot be read is treated like one that lies too
            // early, and the game is sent to the evening of `wake`. Before the first night a kept
            // game gets no --now.
            if (!haveSave)
                argv.insert(argv.end(), {"--now", m_options.now});
            else if (wake.ticks && (!SaveClock(saveClock) || saveClock < wake))
                argv.insert(argv.end(), {"--now", wake.ToString()});
            // The game may be as far as any life got: a life that faulted after its last
            // reported save, or saves reported while the bot was still looking (they name the
            // step it began at), leave the game ahead of `from`. The bot looks that far.
            if (life > 0)
                argv.insert(argv.end(),
                            {"--from", std::to_string(from), "--resync",
                             std::to_string(std::max(furthest, from) - from + m_options.resync)});
            // Null once all kills are made, and that life is left to play to the end. The places
            // below that use the kill's moment have to allow for this.
            const Kill* kill = nextKill < kills.size() ? &kills[nextKill] : nullptr;
            // A restart may begin beyond the step the kill was planned for, so the later of the
            // two counts: planned at 30 with `from` 34 asks for 35.
            if (kill && kill->moment == KillMoment::QuitWindow)
                argv.insert(argv.end(),
                            {"--quit-window-at", std::to_string(std::max(kill->step, from) + 1)});

            ChildProcess bot;
            // Taken before the start, so the slowest start includes the time the bot needs to
            // load. `trigger` and `lastSave` are measured from here as well.
            const auto lifeStart = Clock::now();
            if (!bot.Start(argv, "", log)) {
                Fail("cannot start the bot: " + bot.Error());
                return;
            }
            Tail tail(progress);
            bool begun = false, killed = false, fellBack = false, bedtime = false;
            std::size_t current = from, resumed = from;
            std::string verb, previous;
            double lastSave = -1;  // machine seconds into the life
            // Negative while no kill is due. The moments set it only while it is negative, so the
            // first match fixes the time and later ones cannot put it off.
            double trigger = -1;   // machine seconds into the life
            auto lastLine = Clock::now();

            // Handles one progress line and only sets state: it never kills. The loop below acts
            // on `trigger` and m_failed, which lets the same code also read the lines left over
            // once the process is gone.
            auto take = [&](const ProgressLine& p) {
                const double t = Since(lifeStart);
                switch (p.kind) {
                    case ProgressLine::Kind::Begin: {
                        begun = true;
                        lifeStartMax = std::max(lifeStartMax, t);
                        const long rss = bot.ResidentKb();
                        if (!rssFirst)
                            rssFirst = rss;
                        rssPeak = std::max(rssPeak, rss);
                        // The heart of the soak: what the new life found must not be lower than
                        // what the last save reported. This holds after nights and faults too, not
                        // only after kills.
                        if (life > 0 && saved.any) {
                            const auto behind = ProgressLine::Behind(saved.counts, p.counts);
                            if (!behind.empty()) {
                                ++savesLost;
                                std::string names;
                                for (const std::string& n : behind)
                                    names += " " + n;
                                Fail("restart " + std::to_string(life) +
                                     " began behind the save "
                                     "reported before the kill (" +
                                     names.substr(1) + "): saved " +
                                     ProgressLine::Format(saved.counts) + ", began " +
                                     ProgressLine::Format(p.counts));
                                return;
                            }
                        }
                        // CheckSaves stands before afterKill on purpose: every restart has its
                        // saves checked, and only the count is limited to restarts after a planned
                        // kill. Swapping them would skip the check after nights and faults.
                        if (life > 0 && CheckSaves("restart " + std::to_string(life)) &&
                            !m_failed && afterKill)
                            ++survived;
                        break;
                    }
                    case ProgressLine::Kind::Resumed:
                        resumed = p.step;
                        break;
                    case ProgressLine::Kind::StepStart:
                        // Must come before `verb` is replaced, as some moments depend on the step
                        // before.
                        previous = verb;
                        verb = p.verb;
                        current = p.step;
                        furthest = std::max(furthest, current);
                        if (kill && trigger < 0 && current >= kill->step &&
                            KillPlan::StepMatches(kill->moment, verb, previous))
                            trigger = t + kill->delayMs / 1000;
                        // The phone is put away at bedtime: the game dies overnight.
                        if (nextNight < m_nightSteps.size() &&
                            current >= m_nightSteps[nextNight].step) {
                            // Bedtime overrides a kill already due. That kill is not used up:
                            // nextKill stays, and the next life waits for it again.
                            bedtime = true;
                            trigger = t;
                        }
                        // A moment that does not come soon enough is replaced by any moment.
                        if (kill && trigger < 0 &&
                            (current >= kill->step + fallbackSteps || current + 3 >= m_planSteps)) {
                            // With a kill planned at step 80 and 10 fallback steps, step 90 brings
                            // it within half a second. From the plan's third step before the end
                            // there is no delay, as the bot might finish first.
                            fellBack = true;
                            trigger = t + (current + 3 >= m_planSteps ? 0.0 : 0.5 * unit(random));
                        }
                        break;
                    case ProgressLine::Kind::StepDone: {
                        const long rss = bot.ResidentKb();
                        // A reading of 0 is passed over, so it cannot wipe out the last good
                        // figure.
                        if (rss) {
                            rssLast = rss;
                            rssPeak = std::max(rssPeak, rss);
                        }
                        break;
                    }
                    case ProgressLine::Kind::Saved:
                        saved = {p.step, p.counts, true};
                        // The saves come every few seconds of game time: the machine time
                        // between them, averaged over the run, says when the next is due.
                        if (lastSave >= 0)
                            saveInterval = saveInterval > 0
                                               ? 0.8 * saveInterval + 0.2 * (t - lastSave)
                                               : t - lastSave;
                        // Starts at -1 in each life, so the time between one life's last save and
                        // the next one's first stays out of the average.
                        lastSave = t;
                        if (!kill || trigger >= 0 || current < kill->step)
                            break;
                        if (kill->moment == KillMoment::AfterSave)
                            trigger = t + kill->delayMs / 1000;
                        // With an interval of 5 s and a fraction of 0.9 the kill comes 4.5 s after
                        // this save, shortly before the next is due. While the interval is unknown
                        // the kill waits for a later save.
                        if (kill->moment == KillMoment::BeforeSave && saveInterval > 0)
                            trigger = t + saveInterval * kill->fraction;
                        break;
                    // No step is compared here, because the bot was given the step at which to
                    // open the window.
                    case ProgressLine::Kind::QuitOpen:
                        if (kill && kill->moment == KillMoment::QuitWindow && trigger < 0)
                            trigger = t + kill->delayMs / 1000;
                        break;
                    default:
                        break;
                }
            };

            // Lines are read before the exit and the trigger are looked at, so a fault in them
            // wins over a kill. The pause of one millisecond bounds how late a kill can come after
            // its trigger.
            for (;;) {
                const auto lines = tail.Lines();
                for (const std::string& line : lines)
                    take(ProgressLine::Parse(line));
                if (!lines.empty())
                    lastLine = Clock::now();
                if (m_failed) {
                    bot.Kill();
                    bot.Wait();
                    return;
                }
                if (bot.Poll() != ChildProcess::End::Running)
                    break;
                if (trigger >= 0 && Since(lifeStart) >= trigger) {
                    bot.Kill();
                    bot.Wait();
                    killed = true;
                    break;
                }
                // Measured from the last batch of lines, not from the life's start, so a long life
                // is fine as long as it keeps reporting. A single step that takes longer counts as
                // a hang.
                if (Since(lastLine) > m_options.hangSeconds) {
                    bot.Kill();
                    bot.Wait();
                    Fail("life " + std::to_string(life) + " wrote no progress for " +
                         std::to_string(static_cast<int>(m_options.hangSeconds)) + " s at step " +
                         std::to_string(current) + ":\n" + LastLines(ReadAll(log), 12));
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // What the game reported before it died counts too.
            for (const std::string& line : tail.Lines())
                take(ProgressLine::Parse(line));
            // The leftover lines can hold the life's begin line and with it a lost save, so the
            // fault has to be looked for once more.
            if (m_failed)
                return;
            const std::string out = ReadAll(log);

            // The bot ended by itself: a crash, a start that failed, a fault it reported, or the
            // end of the plan, told apart in this order.
            if (!killed) {
                if (bot.Poll() == ChildProcess::End::Signalled) {
                    Fail("life " + std::to_string(life) + " crashed (signal " +
                         std::to_string(bot.Code()) + ") at step " + std::to_string(current) +
                         ":\n" + LastLines(out, 12));
                    return;
                }
                if (!begun) {
                    Fail("life " + std::to_string(life) + " did not start (exit " +
                         std::to_string(bot.Code()) + "):\n" + LastLines(out, 12));
                    return;
                }
                // With keep-going a fault is counted and the game started again from the
                // last save, unless the same step keeps failing (a dead end).
                if (bot.Code() == 1 && m_options.keepGoing &&
                    faultsAt[current] < kFaultsAtOneStep) {
                    ++faultsAt[current];
                    const std::string report = LastLines(out, 30);
                    faults.push_back("step " + std::to_string(current) + ", life " +
                                     std::to_string(life) + ": " +
                                     report.substr(0, report.find('\n')));
                    // The life's own saves name the steps it believed it was at, which a
                    // fault puts in doubt: it begins again where the faulty life began.
                    std::printf(
                        "soak: fault at step %zu in life %d, started again from step "
                        "%zu:\n%s",
                        current, life, from, report.c_str());
                    ++restarts;
                    // The coming restart follows no planned kill, so it must not count as one
                    // survived. The kill this life was waiting for stays next in line.
                    afterKill = false;
                    continue;
                }
                if (bot.Code() != 0) {
                    Fail("the bot stopped at step " + std::to_string(current) + " in life " +
                         std::to_string(life) + " (exit " + std::to_string(bot.Code()) + "):\n" +
                         LastLines(out, 30));
                    return;
                }
                last = ReadBotFigures(out);
                finished = true;
                CheckSaves("the end");
                return;
            }
            // A kill is set off by a step, a save or the quit window, so getting here without a
            // begin line means the bot's reports were out of order.
            if (!begun) {
                Fail("life " + std::to_string(life) + " was killed before it began");
                return;
            }
            if (bedtime) {
                if (!CheckSaves("after night " + std::to_string(nextNight + 1)))
                    return;
                // The player comes back the next evening, whatever the clock read at bedtime.
                DateTime clock;
                // If the game has no readable save yet, the playthrough's start stands in for the
                // clock.
                if (!SaveClock(clock))
                    ParseNow(m_options.now, clock);
                // With waking at 19:00, a clock at 23:40 gives an evening already past, so a day
                // is added and 19 h 20 min count as away. A clock at 01:10 gives 19:00 of the same
                // date, 17 h 50 min later.
                wake = clock.Date().AddSeconds(m_options.day.wakeMinute * 60.0);
                if (wake <= clock)
                    wake = wake.AddDays(1);
                awaySeconds += wake.SecondsSince(clock);
                if (saved.any)
                    from = saved.step;
                std::printf(
                    "soak: night %zu: the game killed at bedtime, step %zu; started "
                    "again at %s from step %zu\n",
                    nextNight + 1, current, wake.ToString().c_str(), from);
                ++nextNight;
                ++restarts;
                afterKill = false;
                continue;
            }
            // The bedtime case has left by now, so the trigger came from a planned kill and `kill`
            // is not null. A fallback is counted under Anywhere, and in `fallbacks` under the
            // moment it was planned for.
            const int m = static_cast<int>(fellBack ? KillMoment::Anywhere : kill->moment);
            ++byMoment[m];
            if (fellBack)
                ++fallbacks[static_cast<int>(kill->moment)];
            // Raised before the saves are checked, so messages number the kills from 1, and a kill
            // that left a bad save still counts as made.
            ++nextKill;
            ++restarts;
            afterKill = true;
            if (!CheckSaves("after kill " + std::to_string(nextKill)))
                return;
            midConversation += SaveHoldsConversation();
            // Begin again at the step that was current at the last save: whether that step's
            // own deed made it into the save is not known, and the bot's resync looks ahead.
            if (saved.any)
                from = saved.step;
            std::printf(
                "soak: kill %zu/%zu at step %zu (%s%s), %.1f s into life %d that resumed at "
                "step %zu; again from step %zu\n",
                nextKill, kills.size(), current, KillPlan::Name(static_cast<KillMoment>(m)),
                fellBack ? (std::string(", for ") + KillPlan::Name(kill->moment)).c_str() : "",
                Since(lifeStart), life, resumed, from);
            std::fflush(stdout);
        }
    };
    play();
    const double soakSeconds = Since(soakStart);

    BotFigures base;
    std::string baseFault;
    if (m_options.baseline) {
        // A failed soak does not wait for the uninterrupted run; what it played counts.
        if (m_failed)
            baseline.Kill();
        // Also waits for a run killed just above. That one does not end as Exited, so it is not
        // reported as a second fault.
        const bool exited = baseline.Wait() == ChildProcess::End::Exited;
        const std::string out = ReadAll(baselineLog);
        base = ReadBotFigures(out);
        if (exited && baseline.Code() != 0) {
            baseFault = LastLines(out, 30);
            Fail("the uninterrupted playthrough did not finish:\n" + baseFault);
        }
    }

    // The nights the playthrough went through.
    std::size_t nights = 0;
    double nightSeconds = 0;
    // A bot that moves the clock itself has passed the nights that lie before the furthest step
    // begun; otherwise the nights are those the loop above ended with a kill.
    for (const Night& n : m_nightSteps)
        if (m_botClock ? n.step < furthest : nights < nextNight) {
            ++nights;
            nightSeconds += n.seconds;
        }
    // The lengths in the way are the text player's. When the bot was killed at bedtime, the time
    // actually skipped is the one to report.
    if (!m_botClock)
        nightSeconds = awaySeconds;
    DateTime start, end;
    ParseNow(m_options.now, start);
    // Taken from the save left in the data folder, so it spans all lives and the nights. It stays
    // 0 if that save cannot be decoded.
    const double gameSeconds = SaveClock(end) ? end.SecondsSince(start) : 0;
    std::printf("\nsoak: figures (pace %s, seed %llu)\n", m_options.pace.c_str(),
                static_cast<unsigned long long>(m_options.seed));
    std::printf("  kills survived        %d of %zu planned (%zu made)\n", survived, kills.size(),
                nextKill);
    // A moment gets a row if kills came at it or were planned for it; the note tells how many of
    // the planned ones came elsewhere.
    for (int m = 0; m < KillPlan::kMoments; ++m)
        if (byMoment[m] || fallbacks[m])
            std::printf("    %-24s %d%s\n", KillPlan::Name(static_cast<KillMoment>(m)), byMoment[m],
                        fallbacks[m] ? (" (" + std::to_string(fallbacks[m]) +
                                        " more planned here came at another moment)")
                                           .c_str()
                                     : "");
    std::printf(
        "  mid-conversation      %d of the kills left a conversation under way in the "
        "save\n",
        midConversation);
    std::printf("  restarts              %d (slowest start to the first step %.2f s)\n", restarts,
                lifeStartMax);
    std::printf("  saves lost            %d\n", savesLost);
    if (!finished)
        std::printf("  reached               step %zu of %zu\n", furthest, m_planSteps);
    std::printf(
        "  playthrough           %zu steps; game time %s (%s of it %zu night%s away), "
        "machine time %.1f s\n",
        m_planSteps, HoursMinutes(std::max(0.0, gameSeconds)).c_str(),
        HoursMinutes(nightSeconds).c_str(), nights, nights == 1 ? "" : "s", soakSeconds);
    std::printf(
        "  bot memory            %ld kB at the first start, %ld kB at the end, %ld kB "
        "at most\n",
        rssFirst, rssLast, rssPeak);
    if (last.found)
        std::printf(
            "  last life             %.0f s game time, %ld frames, slowest %.2f ms, 99th "
            "percentile %.2f ms\n",
            last.gameSeconds, last.frames, last.slowestMs, last.p99Ms);
    if (base.found) {
        if (!baseFault.empty())
            std::printf("  uninterrupted         stopped: %s\n",
                        baseFault.substr(0, baseFault.find('\n')).c_str());
        std::printf(
            "  uninterrupted         game time %s, machine time %.1f s, "
            "%ld frames, slowest %.2f ms, 99th percentile %.2f ms, memory %ld kB at "
            "start, %ld kB at end\n",
            HoursMinutes(base.gameSeconds).c_str(), base.machineSeconds, base.frames,
            base.slowestMs, base.p99Ms, base.rssStartKb, base.rssEndKb);
    }
    // Going on after a fault does not excuse it: any counted fault fails the soak here, once the
    // figures are out.
    if (!faults.empty()) {
        std::printf("  faults                %zu, the game started again after each:\n",
                    faults.size());
        for (const std::string& f : faults)
            std::printf("    %s\n", f.c_str());
        Fail(std::to_string(faults.size()) + " fault" + (faults.size() == 1 ? "" : "s") +
             " on the way");
    }
    // Kills that never came leave part of the plan untested, so this is no pass. After another
    // fault it would only be a consequence and is not reported.
    if (!m_failed && nextKill < kills.size())
        Fail("the bot finished before " + std::to_string(kills.size() - nextKill) +
             " of the kills came");
    const bool ok = !m_failed;
    std::printf("soak: %s\n", ok ? "PASS" : ("FAIL: " + m_why).c_str());
    return ok;
}

}  // namespace fog
