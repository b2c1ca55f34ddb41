// A stand-in for the console's window side in core tests: records every
// message box and what was done to the main window's controls, answers boxes
// with a scripted button, and installs itself for its lifetime.
#pragma once

#include "console/core/console_state.h"
#include "console/core/ui/ui_services.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// One recorded showMessageBox call, kept in boxes in the order the boxes appeared.
struct ShownBox {
    std::string prompt;
    int style = 0;
    std::string title;
};

// Serves as both the message box service and the main window link; each override records what it
// was asked and, where a hook is set, runs it so a test can act at that moment.
class FakeUi final : public vanta::MessageBoxService, public vanta::QuietMainWindow {
public:
    // Construction installs this object as both services; destruction sets both back to null, not
    // to whatever was installed before.
    FakeUi()
    {
        vanta::setMessageBoxService(this);
        vanta::setMainWindowLink(this);
    }
    ~FakeUi() override
    {
        vanta::setMessageBoxService(nullptr);
        vanta::setMainWindowLink(nullptr);
    }
    FakeUi(const FakeUi&) = delete;
    FakeUi& operator=(const FakeUi&) = delete;

    // ---- MessageBoxService
    int showMessageBox(const std::string& prompt, int style, const std::string& title) override
    {
        // The box is stored before onBox runs, so the hook sees it as boxes.back() and
        // lastPrompt() already returns its prompt.
        boxes.push_back({prompt, style, title});
        if (onBox)
            onBox(boxes.back());
        // Scripted answers are used first, front to back, one per box, whatever the box's style.
        if (!answers.empty()) {
            const int id = answers.front();
            answers.pop_front();
            return id;
        }
        // With no answers left, a box whose button bits are Yes/No gets Yes, and every other box
        // gets OK.
        return (style & vanta::kMbButtonMask) == vanta::kMbYesNo ? vanta::kIdYes : vanta::kIdOk;
    }

    // ---- MainWindowLink
    void setBusyPointer(bool on) override { busy = on; }
    bool busyPointer() const override { return busy; }
    void setCycleTimerEnabled(bool enabled) override
    {
        timerEnabled = enabled;
        // timerCalls keeps enable, interval and countdown calls as text in call order, e.g.
        // "interval 500", so a test can compare whole sequences.
        timerCalls.push_back(enabled ? "enable" : "disable");
    }
    void setCycleTimerInterval(int milliseconds) override
    {
        timerIntervalMs = milliseconds;
        timerCalls.push_back("interval " + std::to_string(milliseconds));
    }
    int cycleCountdown() const override { return countdown; }
    void setCycleCountdown(int count) override
    {
        countdown = count;
        timerCalls.push_back("countdown " + std::to_string(count));
    }
    void setExitEnabled(bool enabled) override { exitEnabled = enabled; }
    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void processPendingEvents() override
    {
        ++pendingEventRuns;
        if (onPendingEvents)
            onPendingEvents();
    }
    std::string groupFilterItem(int index) const override
    {
        // Any index outside the list, negative ones included, gives an empty string; with the
        // default list, 0 is "All" and 1 is "No Group".
        return index >= 0 && static_cast<std::size_t>(index) < groupItems.size()
                   ? groupItems[static_cast<std::size_t>(index)]
                   : std::string();
    }
    void appendErrorWindowText(const std::string& text) override { errorWindow += text; }
    void DispStateProjList(int row, int xportIndex, int kind) override
    {
        // Each redraw is logged before onRedraw runs; Redraw's defaulted == lets tests compare the
        // whole log with an expected vector.
        redraws.push_back({row, xportIndex, kind});
        if (onRedraw)
            onRedraw(row, xportIndex, kind);
    }
    bool SetAllProjInfo() override
    {
        ++allBuilds;
        // With no hook set, building all projector info counts the call and reports success.
        return onSetAllProjInfo ? onSetAllProjInfo() : true;
    }
    void SetGroupProjInfo(const vanta::GroupScheInfo& group) override
    {
        groupBuilds.push_back(group.Name);
        if (onSetGroupProjInfo)
            onSetGroupProjInfo(group);
    }

    // Last box's prompt, or empty.
    std::string lastPrompt() const { return boxes.empty() ? std::string() : boxes.back().prompt; }

    std::vector<ShownBox> boxes;
    // Consumed by showMessageBox; once empty, boxes fall back to the style-based default.
    std::deque<int> answers; // ids returned by the next boxes
    // Runs while a box is open (before it is answered).
    std::function<void(const ShownBox&)> onBox;
    bool busy = false;
    // Start values mirror a window at rest: timer enabled at 60000 ms, countdown 0, exit enabled,
    // not busy.
    bool timerEnabled = true;
    int timerIntervalMs = 60000;
    int countdown = 0;
    std::vector<std::string> timerCalls;
    bool exitEnabled = true;
    std::vector<std::string> statusTexts;
    int pendingEventRuns = 0;
    std::function<void()> onPendingEvents;
    // Filter items by position, as groupFilterItem returns them; tests may replace the list.
    std::vector<std::string> groupItems{"All", "No Group"};
    std::string errorWindow;

    struct Redraw {
        int row = 0;
        int xportIndex = 0;
        int kind = 0;
        bool operator==(const Redraw&) const = default;
    };
    std::vector<Redraw> redraws;
    std::function<void(int row, int xportIndex, int kind)> onRedraw;
    int allBuilds = 0;
    std::function<bool()> onSetAllProjInfo;
    std::vector<std::string> groupBuilds;
    std::function<void(const vanta::GroupScheInfo&)> onSetGroupProjInfo;
};

} // namespace testsupport
