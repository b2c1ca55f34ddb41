// Loading Beamwire into the console's export table.
//
// The library is always opened by an absolute path in a folder the caller
// names (the console passes its own executable's folder), never by a bare
// name, so no search path or working directory can put another library in
// its place.
#pragma once

#include <filesystem>
#include <string>

namespace vanta {

inline constexpr const char* kBeamwireFileName = "libbeamwire.so";

// Opens `folder`/libbeamwire.so and fills beamwireApi() with its exports (a
// library without setCallBack and GetIniData is refused).
// Once loaded the library stays loaded for the life of the process; a later
// call fills the table again from it and returns true. On failure the table is left empty, `error`
// says why, and false is returned.
bool loadBeamwire(const std::filesystem::path& folder, std::string& error);

// True once loadBeamwire succeeded.
bool beamwireLoaded();

} // namespace vanta
