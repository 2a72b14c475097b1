#include "platform/core/vector_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace sky::mathf {
namespace {

// Below this squared length a vector has no usable direction.
constexpr float kMinSquaredLength = 1e-15f;

// The rotation's angle in radians (0..pi) and unit axis, taking the short way.
float AngleOf(Quaternion q, Vector3& axis) {
    if (q.w < 0.0f) {
        q = -q;
    }
    const Vector3 imaginary{q.x, q.y, q.z};
    const float sine = glm::length(imaginary);
    axis = sine > 0.0f ? imaginary / sine : kVectorRight;
    // atan2 keeps small angles exact where acos(w) would lose them.
    return 2.0f * std::atan2(sine, q.w);
}

}  // namespace

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 difference = target - current;
    const float distance = glm::length(difference);
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + difference / distance * maxDistanceDelta;
}

float Distance(Vector3 a, Vector3 b) {
    return glm::length(b - a);
}

Vector3 ClampMagnitude(Vector3 vector, float maxLength) {
    maxLength = std::max(0.0f, maxLength);
    const float length = glm::length(vector);
    if (length <= maxLength) {
        return vector;
    }
    return vector * (maxLength / length);
}

Vector3 Normalized(Vector3 vector) {
    const float length = glm::length(vector);
    if (length <= kEpsilon) {
        return kVectorZero;
    }
    return vector / length;
}

Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    const float squaredLength = glm::dot(planeNormal, planeNormal);
    if (squaredLength < kMinSquaredLength) {
        return vector;
    }
    return vector - planeNormal * (glm::dot(vector, planeNormal) / squaredLength);
}

float Angle(Vector3 from, Vector3 to) {
    // atan2 of the cross and dot products stays accurate near 0 and 180 and needs no
    // normalising, so zero vectors fall out as atan2(0, 0) == 0.
    const float sine = glm::length(glm::cross(from, to));
    const float cosine = glm::dot(from, to);
    return std::atan2(sine, cosine) * kRad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial stand-in for exp(-x), close enough for frame-sized steps.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // With a speed limit the spring pulls toward a nearer anchor instead of the real target.
    const Vector3 anchor = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vector3 result = anchor + (change + temp) * e;
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = kVectorZero;
    }
    return result;
}

Quaternion AngleAxis(float angleDegrees, Vector3 axis) {
    const float length = glm::length(axis);
    if (length * length < kMinSquaredLength) {
        return kQuaternionIdentity;
    }
    return glm::angleAxis(angleDegrees * kDeg2Rad, axis / length);
}

Quaternion Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, kVectorUp) * AngleAxis(degrees.x, kVectorRight) *
           AngleAxis(degrees.z, kVectorForward);
}

Vector3 EulerAngles(Quaternion rotation) {
    // With R = Ry(y) Rx(x) Rz(z): R[1][2] = -sin x, R[0][2] = sin y cos x,
    // R[2][2] = cos y cos x, R[1][0] = sin z cos x, R[1][1] = cos z cos x (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const auto at = [&m](int row, int column) { return m[column][row]; };
    const float cosX = std::hypot(at(1, 0), at(1, 1));
    const float x = std::atan2(-at(1, 2), cosX);
    float y = 0.0f;
    float z = 0.0f;
    if (cosX > 1e-4f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down, Y and Z turn about the same axis; give it all to Y.
        // With z = 0: R[0][0] = cos y, R[2][0] = -sin y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Repeat(x * kRad2Deg, 360.0f), Repeat(y * kRad2Deg, 360.0f),
            Repeat(z * kRad2Deg, 360.0f)};
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == kVectorZero || b == kVectorZero) {
        return kQuaternionIdentity;
    }
    const float cosine = glm::dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite directions: any axis at right angles to from will do.
        Vector3 axis = glm::cross(kVectorRight, a);
        if (glm::dot(axis, axis) < 1e-6f) {
            axis = glm::cross(kVectorUp, a);
        }
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    // Half-angle form: (1 + cos, sin * axis) normalised is the rotation by the full angle.
    return glm::normalize(Quaternion(1.0f + cosine, glm::cross(a, b)));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Normalized(forward);
    if (f == kVectorZero) {
        return kQuaternionIdentity;
    }
    const Vector3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    if (rightLength <= kEpsilon) {
        return FromToRotation(kVectorForward, f);
    }
    const Vector3 r = right / rightLength;
    const glm::mat3 basis{r, glm::cross(f, r), f};
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    // a * (a^-1 b)^t, taking the delta the short way round; stays unit for any t and needs
    // no special case when a and b are nearly equal.
    Vector3 axis;
    const float angle = AngleOf(glm::conjugate(a) * b, axis);
    return glm::normalize(a * glm::angleAxis(angle * t, axis));
}

float Angle(Quaternion a, Quaternion b) {
    Vector3 axis;
    return AngleOf(glm::conjugate(glm::normalize(a)) * glm::normalize(b), axis) * kRad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(Quaternion rotation) {
    return glm::inverse(rotation);
}

}  // namespace sky::mathf
