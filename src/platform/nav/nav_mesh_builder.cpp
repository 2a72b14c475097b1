/*
 * Turns collected triangles into a one-tile Detour mesh. The triangles are voxelised into a
 * heightfield, spans an agent cannot stand on are filtered out, obstacle volumes and a margin of
 * the agent's radius are cut away, and what remains is split into regions, traced into contours
 * and meshed into polygons that Detour packs into a tile. The stages build on the results of
 * earlier ones, so their order is fixed, and a stage that reports failure ends the build with
 * null.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <vector>

namespace sky {
namespace {

constexpr unsigned char kGroundArea = 0;
// Bit n of the flags stands for area n, which is what lets an area mask serve as a Detour include
// filter; area 0 gives 1.
constexpr unsigned short kGroundFlags = 1u << kGroundArea;
constexpr int kVertsPerPoly = 6;

// Owns one Recast object and frees it at scope exit, so the early returns in BuildNavMesh release
// what was allocated; copies are deleted because two owners would free it twice.
template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* value;
    RecastPtr(T* v) : value(v) {}
    ~RecastPtr() { Free(value); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *value; }
    T* operator->() const { return value; }
};

rcConfig MakeConfig(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
    // does not favour the agent: radius 0.5 at cell size 0.2 is 2.5 cells, kept as 3, a margin of
    // 0.6.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kVertsPerPoly;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(geometry.vertices.data(), geometry.vertexCount(), config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Walkable where a walkable triangle faces up no steeper than the slope limit.
std::vector<unsigned char> TriangleAreas(const NavGeometry& geometry, float maxSlopeDegrees) {
    // The normal's y divided by its length is the cosine of the slope, so larger means flatter.
    // With a limit of 45 degrees the threshold is about 0.707: a 30 degree slope (0.866) passes, a
    // 60 degree one (0.5) stays null. Null triangles are still rasterised and so block.
    const float threshold = std::cos(maxSlopeDegrees * 3.14159265f / 180.0f);
    std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.triangleCount()),
                                     RC_NULL_AREA);
    const float* v = geometry.vertices.data();
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        if (!geometry.walkable[static_cast<std::size_t>(t)]) {
            continue;
        }
        const int* tri = &geometry.triangles[static_cast<std::size_t>(3 * t)];
        const float* a = v + 3 * tri[0];
        const float* b = v + 3 * tri[1];
        const float* c = v + 3 * tri[2];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float length = std::sqrt(rcVdot(n, n));
        // A triangle without area has no normal; the length test avoids dividing by zero.
        if (length > 0.0f && n[1] / length > threshold) {
            areas[static_cast<std::size_t>(t)] = RC_WALKABLE_AREA;
        }
    }
    return areas;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

NavMeshHandle BuildNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    // MakeConfig divides by both cell sizes and takes bounds from the vertices, so these cases are
    // ruled out first.
    if (geometry.triangleCount() == 0 || settings.cellSize <= 0.0f || settings.cellHeight <= 0.0f) {
        return nullptr;
    }
    rcContext context(false);
    rcConfig config = MakeConfig(geometry, settings);

    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                             config.bmax, config.cs, config.ch)) {
        return nullptr;
    }
    const std::vector<unsigned char> areas = TriangleAreas(geometry, settings.agentMaxSlope);
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), geometry.vertexCount(),
                              geometry.triangles.data(), areas.data(), geometry.triangleCount(),
                              *solid, config.walkableClimb)) {
        return nullptr;
    }
    // The ledge filter has to follow the low-obstacle filter, which could otherwise mark ledge
    // spans walkable again.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                                   *compact)) {
        return nullptr;
    }
    // Obstacles are solid: the ground inside them goes, before the agent's radius is kept
    // from every edge.
    for (const NavGeometry::Volume& volume : geometry.obstacles) {
        // The volume starts one climb below the obstacle, so ground just under its base goes too:
        // a base at 1.0 with climb 0.4 clears from 0.6 up.
        rcMarkConvexPolyArea(
            &context, volume.outline.data(), static_cast<int>(volume.outline.size() / 3),
            volume.minY - settings.agentMaxClimb, volume.maxY, RC_NULL_AREA, *compact);
    }
    // rcBuildRegions needs the distance field, and that has to be taken after the erosion has
    // changed the areas.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return nullptr;
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen,
                         *contours)) {
        return nullptr;
    }
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys) ||
        polys->npolys == 0) {
        return nullptr;
    }
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        return nullptr;
    }
    // Has to be done before dtCreateNavMeshData, which copies the areas and flags into the tile.
    for (int i = 0; i < polys->npolys; ++i) {
        if (polys->areas[i] == RC_WALKABLE_AREA) {
            polys->areas[i] = kGroundArea;
            polys->flags[i] = kGroundFlags;
        }
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return nullptr;
    }
    NavMeshHandle mesh(dtAllocNavMesh());
    // On success the mesh owns data and frees it with the tile; on failure it does not, so it is
    // freed here.
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace sky
