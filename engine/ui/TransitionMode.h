#pragma once

namespace engine {

// How a full-screen transition covers the screen as its factor goes from 0 (clear) to 1 (covered):
// a fade; a wipe moving in the named direction; an iris closing on the centre.
enum class ETransitionMode { Fade, WipeLeft, WipeRight, WipeUp, WipeDown, Iris };

}  // namespace engine
