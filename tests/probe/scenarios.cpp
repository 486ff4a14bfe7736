// Toolkit scenarios that end the process, watched from the end-to-end tests
// (tests/e2e/toolkit_scenarios_test.cpp). Each notes what it sees through probe::note.
#include <map>

#include "probe.h"
#include "saver_scenarios.h"
#include "toolkit/app.h"
#include "toolkit/failure.h"
#include "toolkit/files.h"
#include "toolkit/form.h"

namespace probe {

namespace {

// A small captioned form that notes its events as "<event> <name>".
class NotingForm : public toolkit::Form {
public:
    NotingForm(const std::string& name, float left) : Form("Probe " + name), name_(name) {
        border = toolkit::BorderStyle::FixedSingle;
        min_button = max_button = false;
        design_left = left;
        design_top = 1500;
        design_width = 4500;
        design_height = 3000;
    }

protected:
    void Form_Load() override { note("load " + name_); }
    void Form_Activate() override { note("activate " + name_); }
    void Form_Deactivate() override { note("deactivate " + name_); }
    void Form_Unload(int16_t&) override { note("unload " + name_); }

private:
    std::string name_;
};

// Two forms of this program: Deactivate only between them, not for another program's window.
void two_forms() {
    auto* a = new NotingForm("A", 1500);
    auto* b = new NotingForm("B", 9000);
    a->Show();
    b->Show();
}

// A form whose timer fails on its third tick; the timer keeps running behind the failure box.
class FailingTimerForm : public NotingForm {
public:
    FailingTimerForm() : NotingForm("T", 1500), timer(*this) {
        timer.interval = 20;
        timer.Tick = [this] {
            note("tick " + std::to_string(++ticks_));
            if (ticks_ == 3) throw toolkit::Failure(toolkit::kErrOverflow);
            note("after tick " + std::to_string(ticks_));
        };
    }
    toolkit::Timer timer;

private:
    int ticks_ = 0;
};

void timer_failure() { (new FailingTimerForm())->Show(); }

// A load handler that fails; a running timer of the same form must not tick meanwhile.
class FailingLoadForm : public toolkit::Form {
public:
    FailingLoadForm() : Form("Probe L"), timer(*this) {
        timer.interval = 20;
        timer.Tick = [] { note("tick"); };
    }
    toolkit::Timer timer;

protected:
    void Form_Load() override {
        note("load");
        toolkit::Kill("C:\\morvalen-probe-missing.txt");
        note("after kill");
    }
    void Form_Resize() override { note("resize"); }
    void Form_Activate() override { note("activate"); }
};

void load_failure() { (new FailingLoadForm())->Show(); }

void command() { note("command=[" + toolkit::App::Command() + "]"); }

}  // namespace

int run_scenario(const std::string& name) {
    const std::map<std::string, void (*)()> scenarios = {
        {"two_forms", two_forms},
        {"timer_failure", timer_failure},
        {"load_failure", load_failure},
        {"command", command},
        {"password_ok", password_ok},
        {"install", install},
    };
    auto it = scenarios.find(name);
    if (it == scenarios.end()) {
        note("unknown scenario " + name);
        return 2;
    }
    return toolkit::run_program(it->second);
}

}  // namespace probe
