// A stand-in for the five Beamwire exports a status run uses. It keeps its own
// copies of the run list and the lamp block, as the library does, and a test
// script decides what one run writes into them. Installed into the console's
// export table for its lifetime (the other entries stay as they were).
#pragma once

#include "console/core/runs/beamwire_api.h"

#include <functional>
#include <vector>

namespace testsupport {

class ScriptedLibrary {
public:
    using Script = std::function<void(int kind, IssueList& list, LampLifeStatus& lamp)>;

    ScriptedLibrary()
    {
        saved_ = vanta::beamwireApi();
        current() = this;
        vanta::BeamwireApi& api = vanta::beamwireApi();
        api.setDataIssueList = [](const IssueList* l) -> int32_t {
            current()->list = *l;
            current()->handedModes.push_back(l->mode);
            return 0;
        };
        api.getDataIssueList = [](IssueList* l) -> int32_t {
            *l = current()->list;
            return 0;
        };
        api.setLampLifeStatus = [](const LampLifeStatus* s) -> int32_t {
            current()->lamp = *s;
            return 0;
        };
        api.getLampLifeStatus = [](LampLifeStatus* s) -> int32_t {
            *s = current()->lamp;
            return 0;
        };
        api.cmdSendRecv = [](int32_t cmdSet, int32_t kind) -> int32_t {
            ScriptedLibrary& self = *current();
            self.runs.push_back(kind);
            self.cmdSets.push_back(cmdSet);
            // Like the library: a run records lamp warnings only where the
            // script sets them.
            for (int s = 0; s < BW_MAX_DEVICES; ++s) {
                self.lamp.number[s] = -1;
                self.lamp.code[s] = 0;
            }
            if (self.script)
                self.script(kind, self.list, self.lamp);
            return 0;
        };
    }
    ~ScriptedLibrary()
    {
        vanta::beamwireApi() = saved_;
        current() = nullptr;
    }
    ScriptedLibrary(const ScriptedLibrary&) = delete;
    ScriptedLibrary& operator=(const ScriptedLibrary&) = delete;

    IssueList list{};
    LampLifeStatus lamp{};
    Script script;
    std::vector<int> runs;    // command numbers, in order
    std::vector<int> cmdSets; // first argument of each run
    std::vector<int> handedModes;

private:
    static ScriptedLibrary*& current()
    {
        static ScriptedLibrary* p = nullptr;
        return p;
    }
    vanta::BeamwireApi saved_;
};

} // namespace testsupport
