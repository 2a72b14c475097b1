/*
 * Keeps one navigation mesh for a world, with the Detour query and crowd that run on it. A
 * requested build waits in pendingBuild until BeforeUpdate runs; position sampling, destination
 * snapping and joining the crowd call that first, so they see the mesh already asked for. Agents
 * register by id and hold a crowd slot while they stand on the mesh; a move asked for without a
 * slot is held in the agent and issued on joining. AfterUpdate steps the crowd and copies
 * position, facing, remaining distance and braking back to the agents.
 */
#include "platform/nav/nav_mesh_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/scene/transform.h"

namespace sky {
namespace {

constexpr int kMaxQueryNodes = 2048;
// A remaining distance this small counts as arrived: the crowd slows down as it nears the end
// of a path and would otherwise only creep toward it.
constexpr float kArrivedDistance = 0.05f;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

Vector3 ToVector(const float* v) {
    return Vector3(v[0], v[1], v[2]);
}

float Distance(const float* a, const float* b) {
    return std::sqrt(dtVdistSqr(a, b));
}

}  // namespace

// Members are destroyed in reverse order, so the crowd and the query go before the mesh they point
// to. Build keeps the same order when it resets them.
struct NavMeshWorld::Impl {
    explicit Impl(World& owner) : world(owner) {}

    World& world;
    NavMeshHandle mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    std::optional<NavMeshBuildSettings> pendingBuild;
    float maxAgentRadius = 0.5f;
    int polygons = 0;
    // Enabled agents by id (an agent destroyed with its world leaves no call behind), with
    // their crowd slots.
    struct AgentEntry {
        ObjectId id;
        // Repeats the agent's crowdIndex_, so that UpdateAgents can free the slot once the agent
        // itself is gone.
        int crowdIndex = -1;
    };
    std::vector<AgentEntry> agents;

    void SetCrowdIndex(NavMeshAgent& agent, int index) {
        agent.crowdIndex_ = index;
        for (AgentEntry& entry : agents) {
            if (entry.id == agent.id()) {
                entry.crowdIndex = index;
            }
        }
    }
    // Crowd query filters by area mask; the crowd has a few slots, 0 is every area.
    std::vector<int> filterMasks{-1};

    NavMeshAgent* Resolve(ObjectId id) const {
        return static_cast<NavMeshAgent*>(Object::Resolve(id));
    }

    // Finds or assigns the filter slot of an area mask: the first mask other than -1 gets slot 1.
    // Without a crowd the mask is just recorded, and Build applies it later. Once the slots run
    // out, the result is slot 0, every area.
    int FilterFor(int areaMask) {
        for (std::size_t i = 0; i < filterMasks.size(); ++i) {
            if (filterMasks[i] == areaMask) {
                return static_cast<int>(i);
            }
        }
        if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            return 0;
        }
        filterMasks.push_back(areaMask);
        if (crowd != nullptr) {
            crowd->getEditableFilter(static_cast<int>(filterMasks.size() - 1))
                ->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
        }
        return static_cast<int>(filterMasks.size() - 1);
    }

    // Braking is a top speed of 0, which stops the agent while its target and path stay. The
    // radius is capped at the one the crowd was set up for, and the ranges grow with it: radius
    // 0.5 gives 6 and 15.
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, bool braking) {
        dtCrowdAgentParams params{};
        params.radius = std::min(agent.radius, maxAgentRadius);
        params.height = agent.height;
        params.maxAcceleration = agent.acceleration;
        params.maxSpeed = braking ? 0.0f : agent.speed;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                             DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                             DT_CROWD_SEPARATION;
        params.obstacleAvoidanceType = 3;
        params.separationWeight = 2.0f;
        params.queryFilterType = static_cast<unsigned char>(FilterFor(agent.areaMask));
        return params;
    }
};

NavMeshWorld::NavMeshWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavMeshWorld::~NavMeshWorld() = default;

void NavMeshWorld::BeforeUpdate() {
    if (impl_->pendingBuild) {
        const NavMeshBuildSettings settings = *impl_->pendingBuild;
        // Cleared before Build, which comes back here through EnsureInCrowd; a request still set
        // would start the build again without end.
        impl_->pendingBuild.reset();
        Build(settings);
    }
}

void NavMeshWorld::AfterUpdate() {
    UpdateAgents(Time::deltaTime());
}

void NavMeshWorld::OnSceneUnloading() {
    impl_->pendingBuild.reset();
}

// A later request overwrites one still waiting, so several before the next build give one mesh,
// from the last settings.
void NavMeshWorld::RequestBuild(const NavMeshBuildSettings& settings) {
    impl_->pendingBuild = settings;
}

// Replaces the mesh, the query and the crowd together. A failed build leaves none of them, and the
// agents stay registered without a slot.
bool NavMeshWorld::Build(const NavMeshBuildSettings& settings) {
    Impl& impl = *impl_;
    for (Impl::AgentEntry& entry : impl.agents) {
        entry.crowdIndex = -1;
        if (NavMeshAgent* agent = impl.Resolve(entry.id)) {
            agent->crowdIndex_ = -1;
        }
    }
    impl.crowd.reset();
    impl.query.reset();
    impl.mesh.reset();
    impl.polygons = 0;

    const NavGeometry geometry =
        CollectNavGeometry(impl.world, settings.walkableLayers, settings.obstacleLayers);
    impl.mesh = BuildNavMesh(geometry, settings);
    if (impl.mesh == nullptr) {
        return false;
    }
    impl.query.reset(dtAllocNavMeshQuery());
    impl.crowd.reset(dtAllocCrowd());
    // The crowd sizes its grid from this radius, so it must stay above 0.
    impl.maxAgentRadius = std::max(settings.agentRadius, 0.1f);
    if (impl.query == nullptr || impl.crowd == nullptr ||
        dtStatusFailed(impl.query->init(impl.mesh.get(), kMaxQueryNodes)) ||
        !impl.crowd->init(kMaxAgents, impl.maxAgentRadius, impl.mesh.get())) {
        impl.crowd.reset();
        impl.query.reset();
        impl.mesh.reset();
        return false;
    }
    // A new crowd starts with default filters, so the masks gathered so far are set again in the
    // same slots.
    for (std::size_t i = 0; i < impl.filterMasks.size(); ++i) {
        impl.crowd->getEditableFilter(static_cast<int>(i))
            ->setIncludeFlags(static_cast<unsigned short>(impl.filterMasks[i] & 0xffff));
    }
    const dtNavMesh& mesh = *impl.mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile != nullptr && tile->header != nullptr) {
            impl.polygons += tile->header->polyCount;
        }
    }
    for (const Impl::AgentEntry& entry : impl.agents) {
        if (NavMeshAgent* agent = impl.Resolve(entry.id)) {
            EnsureInCrowd(*agent);
        }
    }
    return true;
}

bool NavMeshWorld::hasMesh() const {
    return impl_->mesh != nullptr;
}

int NavMeshWorld::polygonCount() const {
    return impl_->polygons;
}

bool NavMeshWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                  int areaMask) {
    // A build still waiting runs now, so a caller need not wait for the next Update to find the
    // mesh.
    BeforeUpdate();
    hit = NavMeshHit{};
    Impl& impl = *impl_;
    // The distance test is a negated comparison so that NaN is refused too.
    if (impl.query == nullptr || !(maxDistance >= 0.0f) || !std::isfinite(source.x) ||
        !std::isfinite(source.y) || !std::isfinite(source.z)) {
        return false;
    }
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    const float center[3] = {source.x, source.y, source.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl.query->findNearestPoly(center, extents, &filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    const float distance = Distance(center, nearest);
    // The search covers a box, whose corners reach past maxDistance: with 1, a point 0.9 away in
    // both x and z is in the box but about 1.27 away, so it is refused.
    if (distance > maxDistance) {
        return false;
    }
    unsigned char area = 0;
    impl.mesh->getPolyArea(ref, &area);
    hit.position = ToVector(nearest);
    hit.distance = distance;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Frees the slots of agents that are gone, steps the crowd, then copies its results to the agents.
// Without elapsed time the step and the turning are skipped, but the rest is still refreshed.
void NavMeshWorld::UpdateAgents(float deltaTime) {
    Impl& impl = *impl_;
    if (impl.crowd == nullptr) {
        return;
    }
    // An agent destroyed without being disabled first leaves its crowd slot behind.
    std::erase_if(impl.agents, [&](const Impl::AgentEntry& entry) {
        if (impl.Resolve(entry.id) != nullptr) {
            return false;
        }
        if (entry.crowdIndex >= 0) {
            impl.crowd->removeAgent(entry.crowdIndex);
        }
        return true;
    });
    if (deltaTime > 0.0f) {
        impl.crowd->update(deltaTime, nullptr);
    }
    for (const Impl::AgentEntry& entry : impl.agents) {
        NavMeshAgent* agent = impl.Resolve(entry.id);
        if (agent == nullptr || agent->crowdIndex_ < 0) {
            continue;
        }
        const dtCrowdAgent* record = impl.crowd->getAgent(agent->crowdIndex_);
        agent->remaining_ = mathf::kInfinity;
        if (record->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // Adds up the way along the corners the crowd has worked out, which are just the next
            // few. If the last is not the end of the path, the rest is taken as a straight line to
            // the target, so the sum can fall short of the true way. Corners 3 and then 4 units
            // on, with the target 5 beyond, give 12.
            float remaining = 0.0f;
            const float* from = record->npos;
            for (int c = 0; c < record->ncorners; ++c) {
                remaining += Distance(from, &record->cornerVerts[3 * c]);
                from = &record->cornerVerts[3 * c];
            }
            const bool reachesEnd =
                record->ncorners > 0 &&
                (record->cornerFlags[record->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
            if (!reachesEnd) {
                remaining += Distance(from, record->targetPos);
            }
            // Snapping to 0 lets an agent with stoppingDistance 0 brake: 0.03 left becomes 0, and
            // 0 <= 0 holds.
            agent->remaining_ = remaining < kArrivedDistance ? 0.0f : remaining;
        }
        const bool braking = record->targetState == DT_CROWDAGENT_TARGET_VALID &&
                             agent->remaining_ <= agent->stoppingDistance;
        agent->braking_ = braking;
        // The crowd has already stepped, so a changed top speed counts from the next step.
        const dtCrowdAgentParams params = impl.ParamsOf(*agent, braking);
        impl.crowd->updateAgentParameters(agent->crowdIndex_, &params);

        Transform& transform = agent->transform();
        transform.SetPosition(ToVector(record->npos));
        // Height is left out so the agent stays upright on slopes. At a speed of 0.01 or less
        // (1e-4 squared) the direction means little and the rotation is kept.
        const Vector3 heading(record->vel[0], 0.0f, record->vel[2]);
        if (glm::dot(heading, heading) > 1e-4f && deltaTime > 0.0f) {
            const Quaternion facing = mathf::LookRotation(heading);
            transform.SetRotation(mathf::RotateTowards(transform.rotation(), facing,
                                                       agent->angularSpeed * deltaTime));
        }
    }
}

void NavMeshWorld::Register(NavMeshAgent& agent) {
    // The entry has to exist before EnsureInCrowd, whose SetCrowdIndex looks it up by id.
    impl_->agents.push_back({agent.id(), -1});
    EnsureInCrowd(agent);
}

void NavMeshWorld::Unregister(NavMeshAgent& agent) {
    Impl& impl = *impl_;
    if (agent.crowdIndex_ >= 0 && impl.crowd != nullptr) {
        impl.crowd->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
    std::erase_if(impl.agents,
                  [&](const Impl::AgentEntry& entry) { return entry.id == agent.id(); });
}

bool NavMeshWorld::EnsureInCrowd(NavMeshAgent& agent) {
    BeforeUpdate();
    Impl& impl = *impl_;
    // Tested after BeforeUpdate, since a build run there may already have added this agent.
    if (agent.crowdIndex_ >= 0) {
        return true;
    }
    if (impl.crowd == nullptr) {
        return false;
    }
    const Vector3 at = agent.transform().position();
    const float position[3] = {at.x, at.y, at.z};
    const dtCrowdAgentParams params = impl.ParamsOf(agent, false);
    const int index = impl.crowd->addAgent(position, &params);
    if (index < 0) {
        return false;
    }
    // addAgent hands out a slot even where no polygon is near, and marks it invalid.
    if (impl.crowd->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING) {
        // Not near the mesh: it stays off it until it is moved there (Warp) or the mesh changes.
        impl.crowd->removeAgent(index);
        return false;
    }
    // The slot is stored before RequestMove, which would otherwise hold the move again.
    impl.SetCrowdIndex(agent, index);
    if (agent.request_ == NavMeshAgent::Request::Move) {
        RequestMove(agent);
    }
    agent.request_ = NavMeshAgent::Request::None;
    return true;
}

bool NavMeshWorld::SnapDestination(const NavMeshAgent& agent, const Vector3& target,
                                   Vector3& snapped) {
    BeforeUpdate();
    Impl& impl = *impl_;
    if (impl.query == nullptr || !std::isfinite(target.x) || !std::isfinite(target.y) ||
        !std::isfinite(target.z)) {
        return false;
    }
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(agent.areaMask & 0xffff));
    const float center[3] = {target.x, target.y, target.z};
    // Half sizes of the search box: radius 0.5 and height 2 search 2 units sideways and 3 up and
    // down.
    const float extents[3] = {agent.radius * 2.0f + 1.0f, agent.height * 1.5f,
                              agent.radius * 2.0f + 1.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl.query->findNearestPoly(center, extents, &filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    snapped = ToVector(nearest);
    return true;
}

void NavMeshWorld::RequestMove(NavMeshAgent& agent) {
    Impl& impl = *impl_;
    if (agent.crowdIndex_ < 0 || impl.crowd == nullptr) {
        // Without a slot the move is held until EnsureInCrowd finds the agent one.
        agent.request_ = NavMeshAgent::Request::Move;
        return;
    }
    const dtQueryFilter* filter = impl.crowd->getFilter(impl.FilterFor(agent.areaMask));
    const float center[3] = {agent.destination_.x, agent.destination_.y, agent.destination_.z};
    const float* extents = impl.crowd->getQueryHalfExtents();
    // At least as large as the box in SnapDestination, so a target accepted there is not lost to a
    // smaller search here.
    float wide[3] = {std::max(extents[0], agent.radius * 2.0f + 1.0f),
                     std::max(extents[1], agent.height * 1.5f),
                     std::max(extents[2], agent.radius * 2.0f + 1.0f)};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            impl.crowd->getNavMeshQuery()->findNearestPoly(center, wide, filter, &ref, nearest)) ||
        ref == 0 || !impl.crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest)) {
        agent.destinationOnMesh_ = false;
        impl.crowd->resetMoveTarget(agent.crowdIndex_);
    }
    // The old distance belongs to the former path; infinity keeps hasPath() false until the next
    // UpdateAgents.
    agent.remaining_ = mathf::kInfinity;
}

void NavMeshWorld::ResetMove(NavMeshAgent& agent) {
    Impl& impl = *impl_;
    agent.request_ = NavMeshAgent::Request::None;
    if (agent.crowdIndex_ >= 0 && impl.crowd != nullptr) {
        impl.crowd->resetMoveTarget(agent.crowdIndex_);
    }
    agent.remaining_ = mathf::kInfinity;
}

// The crowd keeps its own position for each agent, so moving the transform alone would be undone
// by UpdateAgents. The agent leaves and joins again, and the transform is set first because
// EnsureInCrowd reads it.
void NavMeshWorld::PlaceAgent(NavMeshAgent& agent, const Vector3& position) {
    Impl& impl = *impl_;
    if (agent.crowdIndex_ >= 0 && impl.crowd != nullptr) {
        impl.crowd->removeAgent(agent.crowdIndex_);
        impl.SetCrowdIndex(agent, -1);
    }
    agent.transform().SetPosition(position);
    EnsureInCrowd(agent);
}

// Points into the crowd's own storage, so it must not be kept past a Build, which replaces the
// crowd.
const void* NavMeshWorld::CrowdAgent(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || impl_->crowd == nullptr) {
        return nullptr;
    }
    return impl_->crowd->getAgent(agent.crowdIndex_);
}

}  // namespace sky
