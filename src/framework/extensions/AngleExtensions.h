#pragma once

namespace org::quorvel::framework::extensions {

class AngleExtensions {
public:
    // Into 0..360 inclusive: 360 and 720 stay 360, -1 becomes 359.
    static int NormalizeAngle360(int angle) {
        // Same as subtracting / adding 360 in a loop, without the loop.
        if (angle > 360) angle = (angle - 1) % 360 + 1;
        if (angle < 0) {
            angle %= 360;
            if (angle < 0) angle += 360;
        }
        return angle;
    }
};

}  // namespace org::quorvel::framework::extensions
