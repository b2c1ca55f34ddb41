#include "console/netctl/overtext_run.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/error_log.h"
#include "console/core/runs/operation_frame.h"
#include "console/core/runs/status_runners.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/overtext_texts.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace vanta {

StopResults& OvertextStopResult()
{
    static StopResults results{};
    return results;
}

namespace {

// Every registered projector again, each to be probed afresh.
void prepareRunList()
{
    mainWindow().SetAllProjInfo();
    IssueList& list = state().issueList;
    list.next = 0;
    list.mode = ISSUE_MODE_OVERTEXT;
    for (IssueEntry& e : list.entries) {
        e.status = 0;
        e.newSystem = -1;
    }
    requireExport(beamwireApi().setDataIssueList)(&list);
}

// Runs the stored lines, then reports each projector that failed or cannot
// show Overtext; `keep` receives every result pair.
template <typename Keep> void runAndReport(Keep keep)
{
    const int lang = settings().LangKind;
    mainWindow().setStatusText(std::string(overtextTexts(lang).busy));
    RunCmdSendRecv(settings().CmdKind, CMD_OVERTEXT);
    mainWindow().processPendingEvents();
    mainWindow().setStatusText(pickLang(lang, kDoneJp, kDoneEn));
    const int count = std::min<int>(state().xportInfo.count, BW_RESULT_SLOTS);
    for (int k = 0; k < count; ++k) {
        OvertextResultPair pair;
        requireExport(beamwireApi().getDataOvertextResult)(&pair.number, &pair.result, k);
        keep(k, pair);
        if (pair.result == -1)
            AddErrorMessage(RMSG_OVERTEXT_FAILED, CMD_OVERTEXT, pair.number - 1);
        else if (pair.result == 0)
            AddErrorMessage(RMSG_OVERTEXT_OLD, CMD_OVERTEXT, pair.number - 1);
    }
}

OperationOptions overtextFrame()
{
    OperationOptions o = OperationOptions::command();
    // The run shows its own texts; an error leaves the status bar alone.
    o.showDone = false;
    return o;
}

} // namespace

void overtextSend(const CodeTables& tables, const OvertextChoice& choice, bool textEmpty)
{
    OperationFrame frame(overtextFrame());
    if (!frame)
        return;
    if (textEmpty) {
        mainWindow().setBusyPointer(false);
        showMessageBox(std::string(overtextTexts(settings().LangKind).emptyMessage), kMbOk, "");
        return;
    }
    try {
        std::array<std::string, kSequenceSize> lines{};
        const std::size_t n = choice.lines.size();
        // Attribute, text and end lines must fit the library's slots.
        if (n == 0 || n > static_cast<std::size_t>(kGridRows))
            throw std::length_error("message lines");
        makecommand(tables, choice, lines);
        for (std::size_t i = 0; i <= n + 1; ++i)
            requireExport(beamwireApi().setDataOvertextCmd)(lineField(lines[i]).data(), static_cast<std::int32_t>(i));
        prepareRunList();
        runAndReport([](int, const OvertextResultPair&) {});
    } catch (const std::exception&) {
        // The send ends without a message of its own: per-projector outcomes
        // are reported as they are read, and the frame restores the idle state.
    }
}

void overtextStopRun()
{
    // An old failure must never warn again: every pair starts from nothing.
    StopResults& results = OvertextStopResult();
    results.fill({});
    try {
        requireExport(beamwireApi().setDataOvertextCmd)(lineField(kStopLine).data(), 0);
        prepareRunList();
        runAndReport(
            [&results](int k, const OvertextResultPair& pair) { results[static_cast<std::size_t>(k)] = pair; });
    } catch (const std::exception&) {
        // Left as far as it came, without a message: the results not read
        // stay empty, and the close warns of the failures it did read.
    }
}

void overtextStop()
{
    OperationFrame frame(overtextFrame());
    if (frame)
        overtextStopRun();
}

void overtextClose()
{
    OperationFrame frame(overtextFrame());
    if (!frame)
        return;
    overtextStopRun();
    mainWindow().setBusyPointer(false);
    for (const OvertextResultPair& pair : OvertextStopResult()) {
        if (pair.result == -1) {
            showMessageBox(std::string(overtextTexts(settings().LangKind).stopFailed), kMbOk, "");
            break;
        }
    }
}

} // namespace vanta
