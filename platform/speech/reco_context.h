// The shared recognition context and the objects it makes.
#pragma once

#include "sapi.h"

namespace orvek::speech {

// The class behind CLSID_SpSharedRecoContext.
HRESULT create_shared_reco_context(ISpRecoContext** context);

}  // namespace orvek::speech
