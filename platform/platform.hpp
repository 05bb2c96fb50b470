// The one door from the driver core to its platform (the concepts of
// platform_layer.hpp): cga::Platform is this build's platform layer, and
// Platform::frame() its accessor of the frame buffer. All calls are direct:
// no virtual dispatch on the drawing paths.
#pragma once

#if defined(CGA_PLATFORM_REAL)
#include "platform/real/real_platform.hpp"
#else
#include "platform/native/native_platform.hpp"
#endif

namespace cga {

#if defined(CGA_PLATFORM_REAL)
using Platform = platform::real::RealPlatform;
#else
using Platform = platform::native::NativePlatform;
#endif

}  // namespace cga
