#pragma once

#include "state/AppStoreServices.hpp"

#include <functional>

namespace tovrin {

// Changes the store's services after the desktop's are made and before the
// store starts on them.
using ServicesAdjustment = std::function<void(AppStoreServices&)>;

// The whole program: one instance per session (a second start shows the
// running one's panel), the delegate on the desktop's services, the event
// loop. The shipped program passes no adjustment; the test build swaps the
// device-owner authenticator for a scripted one.
int runDesktopApplication(int argc, char** argv, const ServicesAdjustment& adjust = {});

} // namespace tovrin
