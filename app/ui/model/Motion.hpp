#pragma once
// Timing curves of the interface's animations.

namespace ovra {

enum class MotionCurve { immediate, easeOut, easeIn, easeInOut };

struct MotionSpec {
    MotionCurve curve = MotionCurve::immediate;
    double seconds = 0;

    static MotionSpec immediate() { return {}; }
    static MotionSpec easeOut(double seconds) { return {MotionCurve::easeOut, seconds}; }
    static MotionSpec easeIn(double seconds) { return {MotionCurve::easeIn, seconds}; }
    static MotionSpec easeInOut(double seconds) { return {MotionCurve::easeInOut, seconds}; }

    bool isImmediate() const { return curve == MotionCurve::immediate || !(seconds > 0); }
    bool operator==(const MotionSpec&) const = default;
};

// Progress (0…1) of a curve at time fraction t (0…1): the cubic Bézier timing
// curves ease-out (0, 0, 0.58, 1), ease-in (0.42, 0, 1, 1) and ease-in-out
// (0.42, 0, 0.58, 1).
double motionProgress(MotionCurve curve, double t);

// A damped spring from 0 to 1: position after `seconds` for the given response
// (period in seconds) and damping fraction (1 = critically damped).
double springPosition(double response, double dampingFraction, double seconds);

}  // namespace ovra
