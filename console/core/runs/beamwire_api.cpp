#include "console/core/runs/beamwire_api.h"

namespace vanta {

BeamwireApi& beamwireApi()
{
    static BeamwireApi api;
    return api;
}

} // namespace vanta
