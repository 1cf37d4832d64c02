#pragma once

namespace engine {

struct Time {
    float deltaTime = 0;            // seconds since the previous frame
    float fixedDeltaTime = 0.02f;   // length of one physics step
    double time = 0;                // game time: seconds since start
    long long frameCount = 0;       // frames begun so far; the first frame is 1
    bool inPhysicsStep = false;
    // How far this frame has got from the last physics step towards the next, 0 to 1.
    float physicsStepFraction = 0;
};

}  // namespace engine
