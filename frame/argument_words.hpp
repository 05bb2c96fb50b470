// The most argument words an operation pops (DrawBitmapRel's nine), which
// bounds what each platform's entry layer copies from the host's stack:
// the driver file's entry points check every slot against it, and so does
// the native backend.
#pragma once

namespace cga {

constexpr int kMostArgumentWords = 9;

}  // namespace cga
