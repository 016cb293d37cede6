// kill -9 at random moments of the whole game's playthrough, on one data folder, and after
// each kill what a player would find at the next start: the save file is one complete record
// (or absent, when the game was killed before it first saved), the settings file is one
// whole settings file, and the next start offers Continue exactly when there is a save,
// continues it without losing a flag and clears the temporary files a kill left.
//
//   tatami_kill_storm --driver TATAMI --content DIR --script PLAYTHROUGH --data-dir DIR
//                     [--kills N] [--seed S] [--log FILE]
//
// A first run plays the whole script unkilled, which sets the window kills fall in (its
// length) and proves the script passes. Then each of N runs plays the script again from the
// title (a new game over the saved one, once there is one; every tenth run on an empty
// folder, a first start) and is killed after a random (seeded) time inside that window; a run that ends first must have
// passed. Prints the figures at the end and exits non-zero at the first broken promise, naming the run.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Scripts/SaveManager/SaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string driver, content, script, dataDir, logFile = "/dev/null";
    int kills = 30;
    unsigned seed = 16;
};

std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "kill storm: " << message << "\n";
    std::exit(1);
}

pid_t Start(const Options& options, const fs::path& script) {
    std::vector<std::string> args = {options.driver, "--content",     options.content, "--ads",        "fill",
                                     "--data-dir",   options.dataDir, "--script",      script.string()};
    const pid_t pid = fork();
    if (pid < 0) Fail("cannot fork");
    if (pid == 0) {
        // The game's own output goes to the log file: a killed run's last words are noise.
        FILE* log = std::fopen(options.logFile.c_str(), "a");
        if (log) {
            dup2(fileno(log), STDOUT_FILENO);
            dup2(fileno(log), STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the run to end; nullopt when it is still running at the deadline.
std::optional<int> WaitUntil(pid_t pid, std::optional<Clock::time_point> deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, deadline ? WNOHANG : 0);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) Fail("waitpid failed");
        if (Clock::now() >= *deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

int RunToEnd(const Options& options, const fs::path& script) { return *WaitUntil(Start(options, script), {}); }

// The save as a complete record, or what is wrong with it.
std::optional<std::string> SaveProblem(const std::string& text) {
    const game::SaveDataReadResult read = game::SaveDataFromJson(text);
    if (!read.parsed || !read.problems.empty())
        return read.problems.empty() ? std::string("not a save record") : read.problems.front();
    if (game::SaveDataToJson(read.data) != text) return std::string("not the bytes the game writes for its record");
    return std::nullopt;
}

std::optional<std::string> SettingsProblem(const fs::path& path) {
    engine::Logger logger;
    engine::LogCapture log(logger);
    engine::Settings settings(path.string(), logger);
    const std::vector<std::string> errors = log.ErrorTexts();
    if (!errors.empty()) return errors.front();
    return std::nullopt;
}

// Files the game left beside its save and settings that are neither.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    return names;
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--driver")
            options.driver = value;
        else if (key == "--content")
            options.content = value;
        else if (key == "--script")
            options.script = value;
        else if (key == "--data-dir")
            options.dataDir = value;
        else if (key == "--log")
            options.logFile = value;
        else if (key == "--kills")
            options.kills = std::stoi(value);
        else if (key == "--seed")
            options.seed = static_cast<unsigned>(std::stoul(value));
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || options.driver.empty() || options.content.empty() || options.script.empty() ||
        options.dataDir.empty())
        return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) {
        std::cerr << "usage: tatami_kill_storm --driver TATAMI --content DIR --script PLAYTHROUGH --data-dir DIR "
                     "[--kills N] [--seed S] [--log FILE]\n";
        return 2;
    }
    const Options& options = *parsed;
    const fs::path data = options.dataDir;
    const fs::path work = data.parent_path() / (data.filename().string() + "-scripts");
    std::error_code error;
    fs::remove_all(data, error);
    fs::remove_all(work, error);
    fs::create_directories(work);
    if (options.logFile != "/dev/null") WriteAll(options.logFile, "");

    // The playthrough as written starts on a first start; over a saved game the title also
    // asks whether to start a new one.
    const std::optional<std::string> script = ReadAll(options.script);
    if (!script) Fail("cannot read " + options.script);
    const std::string firstStart = "expect-hidden ContinueButton\ntap StartButton\n";
    const std::size_t at = script->find(firstStart);
    if (at == std::string::npos) Fail(options.script + " does not begin a first start as expected: " + firstStart);
    std::string overSave = *script;
    overSave.replace(at, firstStart.size(), "expect-shown ContinueButton\ntap StartButton\ntap ButtonYes\n");
    WriteAll(work / "fresh.script", *script);
    WriteAll(work / "over-save.script", overSave);
    WriteAll(work / "continue.script",
             "expect-scene TitleScene\nexpect-shown ContinueButton\ntap ContinueButton\nwait 3\n"
             "expect-scene GameScene\nexpect-hidden BackArrow\n");
    WriteAll(work / "no-save.script", "expect-scene TitleScene\nexpect-hidden ContinueButton\n");

    const Clock::time_point calibrate = Clock::now();
    if (int status = RunToEnd(options, work / "fresh.script"); status != 0)
        Fail("the playthrough does not pass unkilled (exit " + std::to_string(status) + "); see " + options.logFile);
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - calibrate);

    std::mt19937 random(options.seed);
    std::uniform_int_distribution<long long> moment(0, window.count());
    const fs::path savePath = data / "SaveData.json";
    const fs::path settingsPath = data / "settings.json";
    int killed = 0, finished = 0, withSave = 0, withoutSave = 0, leftoverRuns = 0;
    std::size_t leftoversSeen = 0;
    for (int run = 1; run <= options.kills; ++run) {
        const std::string which = "run " + std::to_string(run) + " (seed " + std::to_string(options.seed) + ")";
        // Every tenth run is a first start on an empty folder: the first save and settings are written then.
        if (run % 10 == 1) fs::remove_all(data, error);
        const bool hadSave = fs::exists(savePath);
        const auto delay = std::chrono::microseconds(moment(random));
        const pid_t pid = Start(options, work / (hadSave ? "over-save.script" : "fresh.script"));
        if (const std::optional<int> status = WaitUntil(pid, Clock::now() + delay)) {
            if (*status != 0) Fail(which + ": the playthrough ended with exit " + std::to_string(*status));
            ++finished;
        } else {
            kill(pid, SIGKILL);
            WaitUntil(pid, {});
            ++killed;
        }

        // What the next start finds.
        std::optional<std::string> saved;
        if (fs::exists(savePath)) {
            saved = ReadAll(savePath);
            if (!saved) Fail(which + ": the save file cannot be read");
            if (const auto problem = SaveProblem(*saved))
                Fail(which + ": the save file is not one complete record (" + *problem + "): " + *saved);
        } else if (hadSave) {
            Fail(which + ": the save file is gone after the kill");
        }
        if (fs::exists(settingsPath))
            if (const auto problem = SettingsProblem(settingsPath))
                Fail(which + ": the settings file is not whole: " + *problem);
        if (const std::vector<std::string> left = Leftovers(data); !left.empty()) {
            ++leftoverRuns;
            leftoversSeen = std::max(leftoversSeen, left.size());
        }

        // The next start: Continue exactly when there is a save, and continuing keeps every flag.
        if (saved) {
            ++withSave;
            if (int status = RunToEnd(options, work / "continue.script"); status != 0)
                Fail(which + ": the next start does not continue the save (exit " + std::to_string(status) + ")");
            const std::optional<std::string> after = ReadAll(savePath);
            if (!after || SaveProblem(*after)) Fail(which + ": continuing left no complete save record");
            const game::SaveData before = game::SaveDataFromJson(*saved).data;
            const game::SaveData now = game::SaveDataFromJson(*after).data;
            for (std::size_t i = 0; i < before.getItems.size(); ++i)
                if ((before.getItems[i] && !now.getItems[i]) || (before.usedItems[i] && !now.usedItems[i]))
                    Fail(which + ": continuing lost an item flag: " + *saved + " became " + *after);
            for (std::size_t i = 0; i < before.gimmick.size(); ++i)
                if (before.gimmick[i] && !now.gimmick[i])
                    Fail(which + ": continuing lost a gimmick flag: " + *saved + " became " + *after);
        } else {
            ++withoutSave;
            if (int status = RunToEnd(options, work / "no-save.script"); status != 0)
                Fail(which + ": with no save the next start offers Continue (exit " + std::to_string(status) + ")");
        }
        // A kill between a write and its rename leaves a temporary file; the next start clears them.
        if (const std::vector<std::string> left = Leftovers(data); !left.empty())
            Fail(which + ": the next start left " + std::to_string(left.size()) + " temporary files, such as " +
                 left.front());
    }
    std::printf(
        "kill storm: %d runs in a %.2f s window (seed %u): %d killed, %d finished first; the next start found a "
        "complete save %d times and none %d times (killed before the first save), and continued every save; "
        "a kill left temporary files %d times (at most %zu), each cleared by the next start\n",
        options.kills, static_cast<double>(window.count()) / 1e6, options.seed, killed, finished, withSave, withoutSave,
        leftoverRuns, leftoversSeen);
    return 0;
}
