/*
 * Turns a world's colliders into plain geometry for navigation: world-space triangles, each
 * flagged walkable or not, plus an outline with a height range for obstacles. CollectNavGeometry
 * picks the colliders by state and layer, AddCollider reduces each to a box or a mesh, and
 * Collector writes the result into the NavGeometry it refers to. Spheres and capsules are
 * represented by the boxes around them.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// The faces of a box with corners numbered by bits (x: 1, y: 2, z: 4), two triangles each.
constexpr std::array<int, 36> kBoxTriangles = {
    0, 1, 3, 0, 3, 2,  // -z
    4, 6, 7, 4, 7, 5,  // +z
    0, 4, 5, 0, 5, 1,  // -y
    2, 3, 7, 2, 7, 6,  // +y
    0, 2, 6, 0, 6, 4,  // -x
    1, 5, 7, 1, 7, 3,  // +x
};

// Appends to a NavGeometry it does not own, which must outlive it. Obstacles go in twice, as
// triangles and as a volume; walkable shapes only as triangles.
class Collector {
public:
    explicit Collector(NavGeometry& out) : out_(out) {}

    // A box in the collider's local space, given by its centre and full edge lengths. Each
    // triangle is turned to face away from the box's centre.
    void AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& size, bool walkable) {
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            const Vector3 local =
                center + 0.5f * Vector3((i & 1) ? size.x : -size.x, (i & 2) ? size.y : -size.y,
                                        (i & 4) ? size.z : -size.z);
            // Index i uses the same bit numbering as kBoxTriangles, so the two must change
            // together.
            corners[static_cast<std::size_t>(i)] = Vector3(toWorld * Vector4(local, 1.0f));
        }
        if (!walkable) {
            AddVolume(std::vector<Vector3>(corners.begin(), corners.end()));
        }
        const Vector3 middle = Vector3(toWorld * Vector4(center, 1.0f));
        for (std::size_t t = 0; t < kBoxTriangles.size(); t += 3) {
            Vector3 a = corners[static_cast<std::size_t>(kBoxTriangles[t])];
            Vector3 b = corners[static_cast<std::size_t>(kBoxTriangles[t + 1])];
            Vector3 c = corners[static_cast<std::size_t>(kBoxTriangles[t + 2])];
            // Compares the normal with the direction from the box's centre to the triangle's
            // centroid. Doing this in world space keeps the faces outward even when a negative
            // scale mirrors the box.
            if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - middle) < 0.0f) {
                std::swap(b, c);
            }
            AddTriangle(a, b, c, walkable);
        }
    }

    // A mesh may be open, so there is no centre to orient it by. Walkable triangles whose normal
    // points down are turned up instead, and obstacle triangles keep their own order. The loop
    // bound drops an incomplete triple at the end of the index list.
    void AddMesh(const Matrix4& toWorld, const Mesh& mesh, bool walkable) {
        const auto& vertices = mesh.vertices();
        const auto& triangles = mesh.triangles();
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            Vector3 a = Transformed(toWorld, vertices[static_cast<std::size_t>(triangles[t])]);
            Vector3 b = Transformed(toWorld, vertices[static_cast<std::size_t>(triangles[t + 1])]);
            Vector3 c = Transformed(toWorld, vertices[static_cast<std::size_t>(triangles[t + 2])]);
            if (walkable && glm::cross(b - a, c - a).y < 0.0f) {
                std::swap(b, c);
            }
            AddTriangle(a, b, c, walkable);
        }
        if (!walkable) {
            std::vector<Vector3> points;
            for (const Vector3& v : vertices) {
                points.push_back(Transformed(toWorld, v));
            }
            // The whole mesh becomes one convex volume, so hollows in its outline are filled.
            AddVolume(points);
        }
    }

private:
    // The convex outline of the points seen from above (monotone chain), and their height.
    void AddVolume(std::vector<Vector3> points) {
        if (points.size() < 3) {
            return;
        }
        NavGeometry::Volume volume;
        volume.minY = volume.maxY = points.front().y;
        for (const Vector3& p : points) {
            volume.minY = std::min(volume.minY, p.y);
            volume.maxY = std::max(volume.maxY, p.y);
        }
        // The chain needs the points ordered by x, with ties broken by z.
        std::sort(points.begin(), points.end(), [](const Vector3& a, const Vector3& b) {
            return a.x < b.x || (a.x == b.x && a.z < b.z);
        });
        // Twice the signed area of o, a, b in the x-z plane. For (0,0), (1,0), (1,1) it is 1 and a
        // stays; 0 means the points are in line or coincide, and a is dropped. That is how the
        // eight corners of an upright box come down to four.
        auto turn = [](const Vector3& o, const Vector3& a, const Vector3& b) {
            return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
        };
        std::vector<Vector3> hull(2 * points.size());
        std::size_t k = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
                --k;
            }
            hull[k++] = points[i];
        }
        // Walks back from the second-last point to add the other side. The bound lower keeps it
        // from removing the end point of the first side.
        for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
                --k;
            }
            hull[k++] = points[i];
        }
        // The walk ends on the point it started from, so the repeated last entry is cut.
        hull.resize(k > 0 ? k - 1 : 0);
        // Points that all fall on one line from above, such as a thin upright sheet, enclose no
        // area and give no volume.
        if (hull.size() < 3) {
            return;
        }
        for (const Vector3& p : hull) {
            volume.outline.insert(volume.outline.end(), {p.x, p.y, p.z});
        }
        out_.obstacles.push_back(std::move(volume));
    }

    static Vector3 Transformed(const Matrix4& toWorld, const Vector3& point) {
        return Vector3(toWorld * Vector4(point, 1.0f));
    }

    // Gives every triangle three vertices of its own, with one walkable flag per triangle. The
    // index is taken before the vertex is inserted, so it names the vertex about to be added.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable) {
        for (const Vector3& v : {a, b, c}) {
            out_.triangles.push_back(out_.vertexCount());
            out_.vertices.insert(out_.vertices.end(), {v.x, v.y, v.z});
        }
        out_.walkable.push_back(walkable);
    }

    NavGeometry& out_;
};

// Tries the known collider kinds in turn; any other kind, or a mesh collider with no mesh, adds
// nothing.
void AddCollider(Collector& collector, const Collider& collider, bool walkable) {
    const Matrix4 toWorld = collider.transform().localToWorldMatrix();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        collector.AddBox(toWorld, box->center, box->size, walkable);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        collector.AddBox(toWorld, sphere->center, Vector3(2.0f * sphere->radius), walkable);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vector3 size(2.0f * capsule->radius);
        // Stretches the box along the capsule's axis: radius 0.5, height 2 and direction 1 give
        // (1, 2, 1). A height below the diameter is raised to it, and the clamp keeps the axis
        // index within 0 to 2.
        size[std::clamp(capsule->direction, 0, 2)] =
            std::max(capsule->height, 2.0f * capsule->radius);
        collector.AddBox(toWorld, capsule->center, size, walkable);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (mesh->sharedMesh != nullptr) {
            collector.AddMesh(toWorld, *mesh->sharedMesh, walkable);
        }
    }
}

}  // namespace

NavGeometry CollectNavGeometry(const World& world, std::uint32_t walkableLayers,
                               std::uint32_t obstacleLayers) {
    NavGeometry geometry;
    Collector collector(geometry);
    std::vector<Collider*> colliders;
    world.FindObjectsOfType<Collider>(colliders);
    for (const Collider* collider : colliders) {
        if (!collider->isActiveAndEnabled() || collider->isTrigger) {
            continue;
        }
        // Layer 3 gives bit 8. The shift needs a layer from 0 to 31.
        const std::uint32_t bit = 1u << static_cast<unsigned>(collider->gameObject().layer());
        // Walkable is tested first, so a layer in both masks counts as walkable; a layer in
        // neither is left out.
        if ((walkableLayers & bit) != 0) {
            AddCollider(collector, *collider, true);
        } else if ((obstacleLayers & bit) != 0) {
            AddCollider(collector, *collider, false);
        }
    }
    return geometry;
}

}  // namespace sky
