#include "console/core/runs/beamwire_loader.h"

#include "console/core/runs/beamwire_api.h"

#include <dlfcn.h>

namespace vanta {
namespace {

void* g_handle = nullptr;
BeamwireApi g_loaded;

} // namespace

bool loadBeamwire(const std::filesystem::path& folder, std::string& error)
{
    if (g_handle) {
        beamwireApi() = g_loaded;
        return true;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec || folder.empty()) {
        error = "no program folder";
        return false;
    }
    const std::filesystem::path path = absolute / kBeamwireFileName;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : path.string();
        return false;
    }

    // An export this build of the library lacks stays null; every caller
    // checks its entry before the call, so such a command does nothing.
    BeamwireApi api;
#define VANTA_BEAMWIRE_RESOLVE(name) api.name = reinterpret_cast<decltype(api.name)>(::dlsym(handle, #name));
    VANTA_BEAMWIRE_EXPORTS(VANTA_BEAMWIRE_RESOLVE)
#undef VANTA_BEAMWIRE_RESOLVE
    if (!api.setCallBack || !api.GetIniData) {
        // Not the library this console was built for.
        ::dlclose(handle);
        error = path.string() + ": not the projector link library";
        return false;
    }
    g_handle = handle;
    g_loaded = api;
    beamwireApi() = api;
    return true;
}

bool beamwireLoaded()
{
    return g_handle != nullptr;
}

} // namespace vanta
