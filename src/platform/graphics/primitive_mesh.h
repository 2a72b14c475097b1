#pragma once
// The built-in meshes, generated once on the CPU, low-poly on purpose (the look is flat-shaded
// facets). Sizes follow the usual primitive conventions, all centred on the origin:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along y
//   Cylinder  diameter 1, height 2 along y
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane     10 x 10 in x and z, facing +y
//   Quad      1 x 1 in x and y, facing -z (towards a camera that looks along +z)
// Triangles are clockwise seen from outside, so cross(b - a, c - a) points out of the shape.
#include "platform/graphics/mesh.h"

namespace sky {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

inline constexpr int kPrimitiveTypeCount = 7;

const Mesh& PrimitiveMesh(PrimitiveType type);

}  // namespace sky
