// What the remote-controller window does, without its widgets: the input
// terminal query when it opens, and its commands (power, inputs, AV mute,
// Get Status) in the operation frame over the status runners.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vanta {

// The seven input buttons, in their order on the window.
enum class InputButton { Comp1, Comp2, Video, SVideo, Digital1, Digital2, Network };
inline constexpr int kInputButtons = 7;

using TerminalMasks = std::array<std::int32_t, 6>;

// Which input buttons the combined masks enable (only bits 0 and 1 of masks
// 1 to 3 and bit 0 of mask 5 count).
std::array<bool, kInputButtons> SetInputBtnEnable(const TerminalMasks& combined);

// The commands of the window's buttons.
enum class RemoteCommand {
    GetAllState,
    PowerOn,
    PowerOff,
    InputComp1,
    InputComp2,
    InputVideo,
    InputSVideo,
    InputDigital1,
    InputDigital2,
    InputNetwork,
    MuteAVOn,
    MuteAVOff,
};

// Progress text of a command in the language.
std::string progressText(RemoteCommand command, int langKind);

class RemoteSession {
public:
    // `rebuild` builds the run blocks from the main list's selection and
    // hands the device list over (the main window's ChkSelectProjList).
    explicit RemoteSession(std::function<bool()> rebuild);

    // The load: the terminal query of the selected projectors, in the idle
    // frame. Returns the enabled state of the input buttons; on an error the
    // session stays inert (every command does nothing) and every button
    // keeps its state (nullopt-like: `loaded()` false).
    std::array<bool, kInputButtons> load();
    bool loaded() const { return eventEnable_; }

    // One button. Does nothing while the console or this session is busy.
    void run(RemoteCommand command);

    // Exit is honoured only while the console is idle.
    static bool exitAllowed();

private:
    // Combined masks after the terminal query (GetInputTerminal).
    TerminalMasks GetInputTerminal();
    void restoreMasks();
    void work(RemoteCommand command);

    std::function<bool()> rebuild_;
    bool eventEnable_ = false;
    // Masks each entry had after the query, kept for the whole opening.
    std::vector<TerminalMasks> masks_;
};

} // namespace vanta
