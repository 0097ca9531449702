#pragma once

#include "examples/ui/ExampleParts.h"

// Where the lights and texts sit on the shared model pictures (picture coordinates), so that both
// windows put the same lamp at the same place.
namespace kolvex::examples::place {

// Aircraft, nose up.
inline constexpr QPoint beacon{171, 112};
inline constexpr QPoint strobeLeft{30, 97};
inline constexpr QPoint strobeRight{312, 97};
inline constexpr QPoint strobeTail{171, 186};
inline constexpr QPoint positionLeft{30, 80};
inline constexpr QPoint positionRight{312, 80};
inline constexpr QPoint landingLeft{137, 72};
inline constexpr QPoint landingRight{205, 72};

// Quadcopter: a point at distance d from the centre along arm 1..4 (top left, top right, bottom
// left, bottom right).
constexpr QPoint onArm(int arm, int d) {
    const int x = 171 - d * 832 / 1000;
    const int y = 100 - d * 555 / 1000;
    const bool right = arm == 2 || arm == 4;
    const bool bottom = arm == 3 || arm == 4;
    return {right ? 342 - x : x, bottom ? 200 - y : y};
}

// Boat, bow up.
inline constexpr QPoint portLight{132, 96};
inline constexpr QPoint starboardLight{210, 96};
inline constexpr QPoint mastBeacon{171, 52};
inline constexpr QPoint mastLight{171, 74};
inline constexpr QPoint sternLight{171, 176};
inline constexpr QPoint cabinLeft{156, 130};
inline constexpr QPoint cabinRight{186, 130};
inline constexpr QPoint searchlight{171, 30};

} // namespace kolvex::examples::place
