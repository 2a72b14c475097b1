/*
 * Checks the geometry of the built-in primitive meshes and the guards on a Mesh's own data. Closed
 * shapes are measured triangle by triangle for edge pairing, volume, extent and facing, flat ones
 * for normal and area, through helpers that read corners by way of the index list. The last test
 * feeds a hand-built Mesh accepted and refused changes and watches its version and triangles.
 */
#include "platform/graphics/primitive_mesh.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/core/errors.h"

namespace sky {
namespace {

// Three consecutive entries of the index list make a triangle, so corner 1 of triangle 2 is entry
// 7. Nothing is range-checked here.
Vector3 Corner(const Mesh& mesh, std::size_t triangle, int corner) {
    return mesh.vertices()[static_cast<std::size_t>(mesh.triangles()[triangle * 3 + corner])];
}

// Outward for the engine's clockwise-from-the-front winding.
Vector3 FaceNormal(const Mesh& mesh, std::size_t triangle) {
    // Left unnormalised on purpose of use: the length is twice the triangle's area, which the
    // flat-shape test halves and sums.
    const Vector3 a = Corner(mesh, triangle, 0);
    return glm::cross(Corner(mesh, triangle, 1) - a, Corner(mesh, triangle, 2) - a);
}

// Sums the signed tetrahedra between the origin and each triangle; every triple product is six
// times one volume. The total is the enclosed volume only for a closed mesh, and it is positive
// only when the winding faces outward.
float SignedVolume(const Mesh& mesh) {
    float volume = 0.0f;
    for (std::size_t t = 0; t < mesh.triangles().size() / 3; ++t) {
        volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2)));
    }
    return volume / 6.0f;
}

// Every edge of a closed surface is walked once each way by its two triangles.
bool IsClosed(const Mesh& mesh) {
    std::map<std::pair<int, int>, int> edges;
    const auto& tris = mesh.triangles();
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the loop: corners 4, 5, 6 give the edges 4-5, 5-6 and 6-4. Edges
            // match by vertex index, not position, so vertices duplicated along a seam would read
            // as a hole.
            ++edges[{tris[i + k], tris[i + (k + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // A count above one means two triangles walk the edge the same way; a missing reverse
        // means an open border.
        if (count != 1 || back == edges.end() || back->second != 1) {
            return false;
        }
    }
    return true;
}

TEST(PrimitiveMesh, ClosedShapesAreWatertightFaceOutwardAndHaveTheirSize) {
    const struct {
        PrimitiveType type;
        Vector3 halfExtent;
        // Facets inscribed in a round shape enclose less than the ideal. The 12-sided base has
        // area 12 * 0.5 * 0.25 * sin 30 = 0.75, so the prism of height 2 holds 1.5 and the cone of
        // height 1 holds 0.25.
        float minVolume, maxVolume;
    } cases[] = {
        {PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}, 0.999f, 1.001f},
        {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, 0.40f, 0.5236f},    // under pi / 6
        {PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, 1.10f, 1.309f},    // under 5 pi / 12
        {PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, 1.499f, 1.501f},  // a 12-sided prism
        {PrimitiveType::Cone, {0.5f, 0.5f, 0.5f}, 0.249f, 0.251f},
    };
    for (const auto& c : cases) {
        const Mesh& mesh = PrimitiveMesh(c.type);
        SCOPED_TRACE(mesh.name());

        EXPECT_TRUE(IsClosed(mesh));
        const float volume = SignedVolume(mesh);
        EXPECT_GE(volume, c.minVolume);
        EXPECT_LE(volume, c.maxVolume);
        Vector3 extent(0.0f);
        for (const Vector3& v : mesh.vertices()) {
            extent = glm::max(extent, glm::abs(v));
        }
        EXPECT_NEAR(extent.x, c.halfExtent.x, 1e-4f);
        EXPECT_NEAR(extent.y, c.halfExtent.y, 1e-4f);
        EXPECT_NEAR(extent.z, c.halfExtent.z, 1e-4f);
        for (std::size_t t = 0; t < mesh.triangles().size() / 3; ++t) {
            const Vector3 centroid =
                (Corner(mesh, t, 0) + Corner(mesh, t, 1) + Corner(mesh, t, 2)) / 3.0f;
            // Works because these shapes are convex around the origin, where an outward normal
            // points to the same side as the triangle's centroid.
            EXPECT_GT(glm::dot(FaceNormal(mesh, t), centroid), 0.0f) << "triangle " << t;
        }
    }
}

TEST(PrimitiveMesh, FlatShapesFaceTheirDocumentedWay) {
    const struct {
        PrimitiveType type;
        Vector3 normal;
        float area;
    } cases[] = {
        {PrimitiveType::Plane, {0, 1, 0}, 100.0f},
        {PrimitiveType::Quad, {0, 0, -1}, 1.0f},
    };
    for (const auto& c : cases) {
        const Mesh& mesh = PrimitiveMesh(c.type);
        SCOPED_TRACE(mesh.name());

        float area = 0.0f;
        for (std::size_t t = 0; t < mesh.triangles().size() / 3; ++t) {
            const Vector3 normal = FaceNormal(mesh, t);
            area += 0.5f * glm::length(normal);
            EXPECT_NEAR(glm::dot(glm::normalize(normal), c.normal), 1.0f, 1e-5f);
        }
        EXPECT_NEAR(area, c.area, 1e-3f);
    }
}

TEST(Mesh, EveryChangeBumpsTheVersionAndBadTrianglesAreRefused) {
    Mesh mesh;
    const auto start = mesh.version();
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}), OutOfRangeError);  // no vertices yet
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    // Two accepted changes give two bumps; the refused call before them must not count.
    EXPECT_EQ(mesh.version(), start + 2);
    for (const std::vector<int>& bad :
         {std::vector<int>{0, 1}, std::vector<int>{0, 1, 3}, std::vector<int>{0, -1, 2}}) {
        // In turn: a length that is not a multiple of three, an index equal to the vertex count,
        // and a negative index. A refused list leaves the previous one in place.
        EXPECT_THROW(mesh.SetTriangles(bad), OutOfRangeError);
        EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
    }
    // Fewer vertices than the triangles use drop the triangles instead of leaving them dangling.
    mesh.SetVertices({{0, 0, 0}});
    EXPECT_TRUE(mesh.triangles().empty());
}

}  // namespace
}  // namespace sky
