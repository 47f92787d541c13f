#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/sessionhost.hpp"
#include "training/resultstable.hpp"

// Plays the window for a session: records what the session says to the user,
// in order, answers its questions from a list, and runs a step of the test's
// own at each event pass (where a user's Stop would arrive).
class scriptedhost : public sessionhost {
public:
    // Every call but the progress and the event pass, as "kind: text".
    std::vector<std::string> calls;
    std::vector<std::string> statuses;
    std::vector<std::string> errors;
    // Each question as "caption / question".
    std::vector<std::string> confirms;
    // The answers to the questions, in order; a question past them is
    // recorded as unexpected and answered no.
    std::vector<bool> answers;
    int beeps = 0;
    int eventpasses = 0;
    int progresses = 0;
    std::size_t resultrows = 0; // of the last results shown
    resultstable results;       // the last results shown
    std::function<void()> during_event_pass;
    // Each report of a missing setup as it came, and what the user does then
    // (nothing unless a test says: the command does not go on).
    std::vector<missingsetup> missings;
    std::function<bool(const missingsetup&)> complete_setup;

    void showstatus(std::string_view text) override
    {
        statuses.emplace_back(text);
        record("status", text);
    }
    void reporterror(std::string_view text) override
    {
        errors.emplace_back(text);
        record("error", text);
    }
    void beep() override
    {
        ++beeps;
        record("beep", "");
    }
    bool confirm(std::string_view caption, std::string_view question) override
    {
        confirms.push_back(std::string(caption) + " / " + std::string(question));
        record("confirm", caption);
        if (confirms.size() > answers.size()) {
            record("unexpected question", question);
            return false;
        }
        return answers[confirms.size() - 1];
    }
    bool setup_missing(const missingsetup& missing) override
    {
        missings.push_back(missing);
        std::string what;
        if (missing.network) what += " network";
        if (missing.datafile) what += " data";
        if (missing.logfile) what += " log";
        record("setup missing", std::string(missing.command) + ":" + what);
        return complete_setup && complete_setup(missing);
    }
    void run_state_changed() override { record("run state changed", ""); }
    void showparameters() override { record("parameters", ""); }
    void show_progress(std::int32_t, double) override { ++progresses; }
    void event_pass() override
    {
        ++eventpasses;
        if (during_event_pass) during_event_pass();
    }
    void show_pattern(std::int32_t) override {}
    void show_run_error(std::optional<double>) override { record("run error", ""); }
    void show_results(std::string_view title, const resultstable& results) override
    {
        resultrows = results.rows().size();
        this->results = results;
        record("results", title);
    }
    void show_training_end(std::string_view why) override { record("end", why); }

private:
    void record(std::string_view kind, std::string_view text)
    {
        calls.push_back(std::string(kind) + ": " + std::string(text));
    }
};
