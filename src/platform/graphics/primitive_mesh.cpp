/*
 * Generates seven low-poly shapes and hands them out by type. Each generator fills its own
 * MeshBuilder with vertices, joins them into triangles through the indices that Add returned, and
 * finishes with Build. The round shapes are stacks of twelve-vertex rings, linked by quads and
 * closed by fans around a pole or cap centre. Closed shapes get their winding from OrientOutward
 * just before Build, while the two flat ones are wound by hand. PrimitiveMesh runs the generators
 * once, on its first call, and serves the stored meshes from then on.
 */
#include "platform/graphics/primitive_mesh.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/core/mathf.h"
#include "platform/data/field_traits.h"

namespace sky {
namespace {

constexpr int kSides = 12;  // around the y axis of the round shapes

// Collects the vertices and index triples of one mesh. Vertices are only ever appended, so an
// index from Add stays valid until Build.
class MeshBuilder {
public:
    int Add(Vector3 vertex) {
        vertices_.push_back(vertex);
        return static_cast<int>(vertices_.size()) - 1;
    }
    void Triangle(int a, int b, int c) { triangles_.insert(triangles_.end(), {a, b, c}); }
    // The corners must follow each other around the edge, because the split runs along the a-c
    // diagonal.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Turns every triangle of a convex shape around the origin to face outward, so the
    // generators need not track winding by hand.
    void OrientOutward() {
        for (std::size_t i = 0; i < triangles_.size(); i += 3) {
            const Vector3 a = vertices_[triangles_[i]];
            const Vector3 b = vertices_[triangles_[i + 1]];
            const Vector3 c = vertices_[triangles_[i + 2]];
            // The sum a + b + c is three times the centroid; only the sign counts, so it is not
            // divided. On the cube's +x face the sum has x = 1.5, so a normal pointing to -x gives
            // a negative product and two corners are swapped. A triangle whose plane passes
            // through the origin gives 0 and keeps its order.
            if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) {
                std::swap(triangles_[i + 1], triangles_[i + 2]);
            }
        }
    }
    // Moves both lists out of the builder, so this has to be the last call on it.
    Mesh Build(const char* name) {
        Mesh mesh;
        mesh.SetName(name);
        mesh.SetVertices(std::move(vertices_));
        mesh.SetTriangles(std::move(triangles_));
        return mesh;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

// Side 0 lies on +x and side 3, a quarter of the twelve, on +z.
Vector3 OnCircle(int side, float radius, float y) {
    const float angle = 2.0f * mathf::kPi * static_cast<float>(side) / kSides;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A ring of kSides vertices; returns the index of the first.
int Ring(MeshBuilder& builder, float radius, float y) {
    const int first = builder.Add(OnCircle(0, radius, y));
    for (int side = 1; side < kSides; ++side) {
        builder.Add(OnCircle(side, radius, y));
    }
    return first;
}

// Needs both rings to be kSides consecutive indices starting at the same angle. The modulo closes
// the belt: side 11 joins back to side 0.
void JoinRings(MeshBuilder& builder, int lower, int upper) {
    for (int side = 0; side < kSides; ++side) {
        const int next = (side + 1) % kSides;
        builder.Quad(lower + side, upper + side, upper + next, lower + next);
    }
}

void Fan(MeshBuilder& builder, int centre, int ring) {
    for (int side = 0; side < kSides; ++side) {
        builder.Triangle(centre, ring + side, ring + (side + 1) % kSides);
    }
}

Mesh Cube() {
    MeshBuilder builder;
    int corner[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs of x, y and z: 5 is binary 101, so corner 5 is (0.5, -0.5,
        // 0.5).
        corner[i] =
            builder.Add({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    }
    builder.Quad(corner[0], corner[2], corner[3], corner[1]);  // -z
    builder.Quad(corner[4], corner[5], corner[7], corner[6]);  // +z
    builder.Quad(corner[0], corner[4], corner[6], corner[2]);  // -x
    builder.Quad(corner[1], corner[3], corner[7], corner[5]);  // +x
    builder.Quad(corner[0], corner[1], corner[5], corner[4]);  // -y
    builder.Quad(corner[2], corner[6], corner[7], corner[3]);  // +y
    builder.OrientOutward();
    return builder.Build("Cube");
}

// Latitude rings of a sphere of radius r whose centre is lifted by yOffset, from the angle
// fromRing to toRing (0 is the south pole, rings is the north pole), pole vertices excluded.
void SphereBand(MeshBuilder& builder, float r, float yOffset, int rings, int fromRing, int toRing,
                int& previousRing) {
    for (int ring = fromRing; ring <= toRing; ++ring) {
        // With 8 rings, ring 1 sits at -67.5 degrees, ring 4 on the equator and ring 7 at +67.5.
        const float latitude = mathf::kPi * (static_cast<float>(ring) / rings - 0.5f);
        const int current = Ring(builder, r * std::cos(latitude), yOffset + r * std::sin(latitude));
        // A negative previousRing means there is nothing below to join yet. The caller keeps the
        // variable, so a second band continues from the last ring of the first.
        if (previousRing >= 0) {
            JoinRings(builder, previousRing, current);
        }
        previousRing = current;
    }
}

Mesh Sphere() {
    constexpr int kRings = 8;
    MeshBuilder builder;
    const int south = builder.Add({0.0f, -0.5f, 0.0f});
    int previous = -1;
    SphereBand(builder, 0.5f, 0.0f, kRings, 1, kRings - 1, previous);
    // The band's first ring was added straight after the south pole, so it starts at the next
    // index.
    const int firstRing = south + 1;
    Fan(builder, south, firstRing);
    const int north = builder.Add({0.0f, 0.5f, 0.0f});
    Fan(builder, north, previous);
    builder.OrientOutward();
    return builder.Build("Sphere");
}

Mesh Capsule() {
    constexpr int kRings = 8;  // of each whole sphere the two caps are cut from
    MeshBuilder builder;
    const int south = builder.Add({0.0f, -1.0f, 0.0f});
    int previous = -1;
    SphereBand(builder, 0.5f, -0.5f, kRings, 1, kRings / 2, previous);
    Fan(builder, south, south + 1);
    // The equator, ring 4, is made a second time one unit higher: the first band ended at y = -0.5
    // and this one starts at y = 0.5. Joining the two through previous forms the straight wall.
    SphereBand(builder, 0.5f, 0.5f, kRings, kRings / 2, kRings - 1, previous);
    const int north = builder.Add({0.0f, 1.0f, 0.0f});
    Fan(builder, north, previous);
    builder.OrientOutward();
    return builder.Build("Capsule");
}

Mesh Cylinder() {
    MeshBuilder builder;
    const int bottom = Ring(builder, 0.5f, -1.0f);
    const int top = Ring(builder, 0.5f, 1.0f);
    JoinRings(builder, bottom, top);
    Fan(builder, builder.Add({0.0f, -1.0f, 0.0f}), bottom);
    Fan(builder, builder.Add({0.0f, 1.0f, 0.0f}), top);
    builder.OrientOutward();
    return builder.Build("Cylinder");
}

Mesh Cone() {
    MeshBuilder builder;
    const int base = Ring(builder, 0.5f, -0.5f);
    // Both fans share the base ring: this one rises to the apex, the next closes the bottom.
    Fan(builder, builder.Add({0.0f, 0.5f, 0.0f}), base);
    Fan(builder, builder.Add({0.0f, -0.5f, 0.0f}), base);
    builder.OrientOutward();
    return builder.Build("Cone");
}

Mesh Plane() {
    MeshBuilder builder;
    const int a = builder.Add({-5.0f, 0.0f, -5.0f});
    const int b = builder.Add({-5.0f, 0.0f, 5.0f});
    const int c = builder.Add({5.0f, 0.0f, 5.0f});
    const int d = builder.Add({5.0f, 0.0f, -5.0f});
    // Here cross(b - a, c - a) is (0, 100, 0), so the plane faces +y. OrientOutward could not
    // decide this, as the plane contains the origin.
    builder.Quad(a, b, c, d);
    return builder.Build("Plane");
}

Mesh Quad() {
    MeshBuilder builder;
    const int a = builder.Add({-0.5f, -0.5f, 0.0f});
    const int b = builder.Add({-0.5f, 0.5f, 0.0f});
    const int c = builder.Add({0.5f, 0.5f, 0.0f});
    const int d = builder.Add({0.5f, -0.5f, 0.0f});
    // The same cross product gives (0, 0, -1), so the quad faces -z.
    builder.Quad(a, b, c, d);
    return builder.Build("Quad");
}

}  // namespace

const Mesh& PrimitiveMesh(PrimitiveType type) {
    // The order must match the enumerators of PrimitiveType, because the type's value is the
    // index.
    static const std::array<Mesh, kPrimitiveTypeCount> meshes = {
        Cube(), Sphere(), Capsule(), Cylinder(), Cone(), Plane(), Quad()};
    const auto index = static_cast<std::size_t>(type);
    // A value outside the enum gets the cube; a negative one turns into a huge unsigned index and
    // ends there too.
    return meshes[index < meshes.size() ? index : 0];
}

}  // namespace sky
