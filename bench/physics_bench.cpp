// Physics costs: one fixed step of a stress scene with its reports, beside the same step done
// with Bullet directly, the cost of single ray and sphere queries, and a step with ragdolls.
//
// The stress scene: 300 static boxes on a grid, 200 kinematic bodies with trigger spheres
// sweeping over them by their transforms, and 100 dynamic boxes resting on the ground.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/data/inspector_event.h"
#include "platform/data/type_registry.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/primitive_mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/cone_twist_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky::bench {
namespace {

// Simulated seconds per step, so 50 steps make one second.
constexpr float kStep = 0.02f;
// The ground is one of these, which is why the loops over small boxes stop at kStatics - 1.
constexpr int kStatics = 300;
constexpr int kKinematics = 200;
constexpr int kDynamics = 100;
// Three simulated seconds (150 x 0.02) run before anything is measured, giving the crates time to
// land and buffers time to grow.
constexpr int kWarmUpSteps = 150;

// Twenty columns and rows 3 units apart. Box 45 is in column 5 of row 2, at (-15, 0.5, -16).
Vector3 StaticPosition(int i) {
    return Vector3(static_cast<float>(i % 20) * 3.0f - 30.0f, 0.5f,
                   static_cast<float>(i / 20) * 3.0f - 22.0f);
}

// Kinematic bodies sweep back and forth over the grid, each on its own phase.
Vector3 KinematicPosition(int i, float time) {
    // Radians; neighbours are 0.37 apart, so the bodies do not all turn round in the same step.
    const float phase = static_cast<float>(i) * 0.37f;
    // The swing is 2 units along x and 1 along z, with z at half the pace. Body 45 sweeps around x
    // = -15, z = -12. The pose depends on the index and time alone, so the engine scene and the
    // Bullet scene follow the same paths.
    return Vector3(static_cast<float>(i % 20) * 3.0f - 30.0f + 2.0f * std::sin(time + phase), 1.0f,
                   static_cast<float>(i / 20) * 4.0f - 20.0f + std::cos(time * 0.5f + phase));
}

// A 10 x 10 grid whose columns fall midway between those of the static boxes: x = -13.5 lies
// between -15 and -12. A crate one unit wide therefore drops to the ground with half a unit free
// on either side.
Vector3 DynamicPosition(int i) {
    return Vector3(static_cast<float>(i % 10) * 3.0f - 13.5f, 1.5f,
                   static_cast<float>(i / 10) * 3.0f - 13.5f);
}

// Counts what the reports deliver, as a game's handlers would look at them.
class ReportCounter final : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { ++reports; }
    void OnTriggerStay(Collider&) override { ++reports; }
    void OnTriggerExit(Collider&) override { ++reports; }
    long reports = 0;
};

// The counters only grow, so a caller measures an interval by taking the total before and after it
// and subtracting.
long TotalReports(const std::vector<ReportCounter*>& counters) {
    long total = 0;
    for (const ReportCounter* counter : counters) {
        total += counter->reports;
    }
    return total;
}

// The world owns the objects; the vectors hold plain pointers into it for quick access in Step.
// The warm-up runs last in the constructor, once the objects and the physics pointer are in place.
struct StressScene {
    StressScene() {
        auto* ground = world->CreateGameObject("Ground");
        ground->transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<BoxCollider>()->size = Vector3(200.0f, 1.0f, 200.0f);
        for (int i = 0; i < kStatics - 1; ++i) {
            GameObject* object = world->CreateGameObject("Static");
            object->transform().SetPosition(StaticPosition(i));
            object->AddComponent<BoxCollider>();
        }
        for (int i = 0; i < kKinematics; ++i) {
            GameObject* object = world->CreateGameObject("Sweeper");
            object->transform().SetPosition(KinematicPosition(i, 0.0f));
            // Kinematic bodies are placed by Step through their transforms, and gravity does not
            // pull them off their paths.
            object->AddComponent<Rigidbody>()->isKinematic = true;
            auto* trigger = object->AddComponent<SphereCollider>();
            trigger->radius = 1.0f;
            trigger->isTrigger = true;
            counters.push_back(object->AddComponent<ReportCounter>());
            kinematics.push_back(&object->transform());
        }
        for (int i = 0; i < kDynamics; ++i) {
            GameObject* object = world->CreateGameObject("Crate");
            object->transform().SetPosition(DynamicPosition(i));
            object->AddComponent<BoxCollider>();
            crates.push_back(object->AddComponent<Rigidbody>());
        }
        physics = &world->System<PhysicsWorld>();
        for (int i = 0; i < kWarmUpSteps; ++i) {
            Step();
        }
    }

    // Time moves on first, then the poses are written, and then physics runs, so the step sees the
    // sweepers where they belong at its end. Stepping before writing the poses would report
    // overlaps one step late.
    void Step() {
        time += kStep;
        for (int i = 0; i < kKinematics; ++i) {
            kinematics[static_cast<std::size_t>(i)]->SetPosition(KinematicPosition(i, time));
        }
        physics->FixedStep(kStep);
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    PhysicsWorld* physics = nullptr;
    std::vector<Transform*> kinematics;
    std::vector<ReportCounter*> counters;
    std::vector<Rigidbody*> crates;
    // Runs on from the warm-up into the measured loop, so the sweepers do not jump when measuring
    // begins.
    float time = 0.0f;
};

// Steps a scene with its counters once an iteration; reports its allocations and the contact
// and trigger reports it delivered an iteration.
template <class Scene>
void StepAndCountReports(benchmark::State& state, Scene& scene) {
    // Taken after the scene's constructor has finished, which leaves the warm-up's reports out of
    // the figure.
    const long before = TotalReports(scene.counters);
    AllocationScope scope;
    for (auto _ : state) {
        scene.Step();
    }
    scope.Report(state);
    const long after = TotalReports(scene.counters);
    // An average over the measured steps: 5000 new reports in 100 iterations give 50.
    state.counters["reports"] = benchmark::Counter(static_cast<double>(after - before) /
                                                   static_cast<double>(state.iterations()));
}

void BM_PhysicsStep(benchmark::State& state) {
    StressScene scene;
    StepAndCountReports(state, scene);
    // A count of the crates asleep after the last step, not an average. It tells whether the timed
    // steps had a settled pile or one still moving, which changes their cost a good deal.
    double resting = 0.0;
    for (const Rigidbody* crate : scene.crates) {
        resting += crate->IsSleeping() ? 1.0 : 0.0;
    }
    state.counters["resting"] = resting;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Sentries' view cones and shots: 200 kinematic bodies with convex cone triggers, turning on
// the spot, and 500 small kinematic shots with trigger spheres flying through them in straight
// lines (each comes back at the other side of the field), every cone reporting what it sees.
constexpr int kCones = 200;
constexpr int kShots = 500;
// Length of the square field that the shots cross before they wrap round.
constexpr float kField = 60.0f;

// Even shots fly along x and odd ones along z, on 50 lanes 1.2 units apart. The fmod wraps the
// distance flown into 0 to 60 and the shift centres it. Shot 10 has lane -18 and start 73, which
// wraps to 13, so it begins at x = -17; a second later it is 20 units on, at x = 3.
Vector3 ShotPosition(int i, float time) {
    const float lane = static_cast<float>(i % 50) * (kField / 50.0f) - 0.5f * kField;
    const float start = static_cast<float>(i) * 7.3f;
    const float along = std::fmod(start + 20.0f * time, kField) - 0.5f * kField;
    return i % 2 == 0 ? Vector3(along, 1.0f, lane) : Vector3(lane, 1.2f, along);
}

struct TriggerScene {
    TriggerScene() {
        // One mesh is shared by the colliders of all 200 cones, so the shape data is not built
        // anew for each sentry.
        auto cone = std::make_shared<Mesh>(PrimitiveMesh(PrimitiveType::Cone));
        for (int i = 0; i < kCones; ++i) {
            GameObject* sentry = world->CreateGameObject("Sentry");
            sentry->transform().SetPosition(Vector3(static_cast<float>(i % 20) * 3.0f - 30.0f, 1.0f,
                                                    static_cast<float>(i / 20) * 6.0f - 30.0f));
            // The body sits on the sentry and the trigger on its child, so turning the sentry
            // swings the whole cone around it.
            sentry->AddComponent<Rigidbody>()->isKinematic = true;
            GameObject* view = sentry->CreateChild("Cone");
            // The pitch of 90 degrees turns the cone's long local y axis, scaled to 7, onto the
            // sentry's z axis. The offset of 3.5 along that axis is half of this length, which
            // puts the cone in front of the sentry instead of around it.
            view->transform().SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
            view->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 3.5f));
            view->transform().SetLocalScale(Vector3(4.0f, 7.0f, 2.0f));
            auto* collider = view->AddComponent<MeshCollider>();
            collider->SetSharedMesh(cone);
            collider->SetConvex(true);
            collider->isTrigger = true;
            // The counter is on the child beside the trigger collider, and not on the sentry that
            // carries the body.
            counters.push_back(view->AddComponent<ReportCounter>());
            sentries.push_back(&sentry->transform());
        }
        for (int i = 0; i < kShots; ++i) {
            GameObject* shot = world->CreateGameObject("Shot");
            shot->transform().SetPosition(ShotPosition(i, 0.0f));
            shot->AddComponent<Rigidbody>()->isKinematic = true;
            auto* sphere = shot->AddComponent<SphereCollider>();
            sphere->radius = 0.1f;
            sphere->isTrigger = true;
            shots.push_back(&shot->transform());
        }
        physics = &world->System<PhysicsWorld>();
        for (int i = 0; i < kWarmUpSteps; ++i) {
            Step();
        }
    }

    void Step() {
        time += kStep;
        for (int i = 0; i < kCones; ++i) {
            // Each sentry turns 30 degrees a second, or 0.6 a step, and starts 17 degrees on from
            // the one before. Sentry 10 at time 2 faces 60 + 170 = 230 degrees.
            sentries[static_cast<std::size_t>(i)]->SetEulerAngles(
                Vector3(0.0f, 30.0f * time + static_cast<float>(i) * 17.0f, 0.0f));
        }
        for (int i = 0; i < kShots; ++i) {
            // A shot moves 0.4 units a step (20 x 0.02), twice its trigger's diameter of 0.2, so
            // its successive spheres do not touch each other.
            shots[static_cast<std::size_t>(i)]->SetPosition(ShotPosition(i, time));
        }
        physics->FixedStep(kStep);
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    PhysicsWorld* physics = nullptr;
    std::vector<Transform*> sentries;
    std::vector<Transform*> shots;
    std::vector<ReportCounter*> counters;
    float time = 0.0f;
};

void BM_PhysicsTriggers(benchmark::State& state) {
    TriggerScene scene;
    StepAndCountReports(state, scene);
}
BENCHMARK(BM_PhysicsTriggers)->Unit(benchmark::kMicrosecond);

// The same scene and step written against Bullet alone: kinematic poses set, one step,
// dynamic poses read back, and the manifolds scanned for trigger overlaps.
struct RawScene {
    // Builds the ground, the static boxes, the sweepers and the crates in the same numbers and
    // places as StressScene, using the same position functions, so that the two step times can be
    // compared.
    RawScene() {
        // By default Bullet recomputes the bounds of all objects each step. With this off it does
        // so for active ones alone, which spares the 300 statics.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        auto addStatic = [&](const btVector3& half, const Vector3& at) {
            // Bullet takes half extents, so a unit box is given as 0.5. It keeps a plain pointer
            // to the shape, so the vector must hold the shape for as long as the object uses it.
            shapes.push_back(std::make_unique<btBoxShape>(half));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(at)));
            // Marks the static as inactive, which is what lets the bounds update pass over it.
            object->setActivationState(ISLAND_SLEEPING);
            // The mask is all groups except the static one, so the broadphase makes no pairs of
            // static with static, such as the boxes with the ground they stand on.
            world.addCollisionObject(
                object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(object));
        };
        addStatic(btVector3(100.0f, 0.5f, 100.0f), Vector3(0.0f, -0.5f, 0.0f));
        for (int i = 0; i < kStatics - 1; ++i) {
            addStatic(btVector3(0.5f, 0.5f, 0.5f), StaticPosition(i));
        }
        for (int i = 0; i < kKinematics; ++i) {
            shapes.push_back(std::make_unique<btSphereShape>(1.0f));
            // Mass 0 makes a body that forces do not move. With no motion state, poses are written
            // to and read from the body itself.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes.back().get());
            auto body = std::make_unique<btRigidBody>(info);
            // The new flags are added to those the constructor set. Without contact response the
            // spheres still get manifolds but push nothing, as triggers should.
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Keeps the sweeper active however little it moves, so its bounds go on being
            // refreshed with the update of all bounds switched off.
            body->setActivationState(DISABLE_DEACTIVATION);
            const btTransform pose(btQuaternion::getIdentity(),
                                   ToBullet(KinematicPosition(i, 0.0f)));
            body->setWorldTransform(pose);
            // Bullet works out a kinematic body's velocity from the gap between this pose and the
            // world pose. Left at the origin, it would give the first step a huge false velocity.
            body->setInterpolationWorldTransform(pose);
            // Like the layer matrix, kinematic triggers meet statics and each other.
            world.addRigidBody(body.get(), btBroadphaseProxy::KinematicFilter,
                               btBroadphaseProxy::AllFilter);
            // The plain pointer is taken before the move below, which hands the body to objects
            // and leaves body empty.
            kinematics.push_back(body.get());
            objects.push_back(std::move(body));
        }
        for (int i = 0; i < kDynamics; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            btVector3 inertia;
            // A dynamic body needs its inertia given; Bullet treats zero as unable to rotate. For
            // a unit cube of mass 1 each axis gets (1 + 1) / 12, about 0.167.
            shapes.back()->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(),
                                                          inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ToBullet(DynamicPosition(i))));
            world.addRigidBody(body.get());
            dynamics.push_back(body.get());
            objects.push_back(std::move(body));
        }
        // Must come before the warm-up, as Step writes poses by index. Sized once here, the vector
        // does not grow in the measured loop.
        poses.resize(dynamics.size());
        for (int i = 0; i < kWarmUpSteps; ++i) {
            Step();
        }
    }
    // Members are destroyed in reverse order of declaration, so the objects and shapes go before
    // the world does. Taking the objects out first keeps the world's own destructor from reaching
    // freed ones.
    ~RawScene() {
        for (auto& object : objects) {
            world.removeCollisionObject(object.get());
        }
    }

    static btVector3 ToBullet(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

    // Does the work of the engine's step in the same order: poses in, simulation, poses out,
    // contacts read. Leaving one part out would make the comparison uneven.
    void Step() {
        time += kStep;
        for (int i = 0; i < kKinematics; ++i) {
            kinematics[static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ToBullet(KinematicPosition(i, time))));
        }
        // With 0 as the most substeps, Bullet takes exactly one step of the time passed in. Its
        // usual time accumulator could, through rounding, take none or two in some calls.
        world.stepSimulation(kStep, 0, kStep);
        for (std::size_t i = 0; i < dynamics.size(); ++i) {
            const btTransform& pose = dynamics[i]->getWorldTransform();
            const btQuaternion rotation = pose.getRotation();
            // The engine's quaternion takes w first, as the identity {1, 0, 0, 0} elsewhere here
            // shows, while Bullet stores w last. Hence the parts are passed one by one.
            poses[i] = {Vector3(pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z()),
                        Quaternion(rotation.w(), rotation.x(), rotation.y(), rotation.z())};
        }
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                // A manifold can exist for a pair whose bounds merely meet, and its points may
                // still be a small distance apart. A negative distance means real penetration. The
                // break counts a pair once however many points it has, and crates pressed into the
                // ground count as well.
                if (manifold->getContactPoint(p).getDistance() < 0.0f) {
                    ++overlaps;
                    break;
                }
            }
        }
    }

    // The order of these members matters: the dispatcher takes the configuration's address, and
    // the world takes the addresses of all four above it. They must be built before the world and
    // outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> kinematics;
    std::vector<btRigidBody*> dynamics;
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Pose> poses;
    long overlaps = 0;
    float time = 0.0f;
};

void BM_PhysicsStep_Baseline(benchmark::State& state) {
    auto scene = std::make_unique<RawScene>();
    // The warm-up has already added overlaps, so the measured share is the difference from here.
    const long before = scene->overlaps;
    AllocationScope scope;
    for (auto _ : state) {
        scene->Step();
    }
    scope.Report(state);
    state.counters["overlaps"] = benchmark::Counter(static_cast<double>(scene->overlaps - before) /
                                                    static_cast<double>(state.iterations()));
    double resting = 0.0;
    for (const btRigidBody* crate : scene->dynamics) {
        // Bodies that merely want to sleep are in another state and are not counted.
        resting += crate->getActivationState() == ISLAND_SLEEPING ? 1.0 : 0.0;
    }
    state.counters["resting"] = resting;
}
BENCHMARK(BM_PhysicsStep_Baseline)->Unit(benchmark::kMicrosecond);

// Query origins spread over the stress scene, cycled through.
std::array<Vector3, 64> QueryPoints() {
    // Steps of 7.3 and 5.1 wrapped at 56 and 44 scatter the points over x from -28 to 28 and z
    // from -22 to 22, the same ones on each call. Point 10 gets 73 - 56 - 28 = -11 and 51 - 44 -
    // 22 = -15.
    std::array<Vector3, 64> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float f = static_cast<float>(i);
        points[i] =
            Vector3(std::fmod(f * 7.3f, 56.0f) - 28.0f, 0.0f, std::fmod(f * 5.1f, 44.0f) - 22.0f);
    }
    return points;
}

void BM_PhysicsRaycast(benchmark::State& state) {
    // Not touched in the loop, but it must stay alive, as the queries look for the bodies in its
    // world.
    StressScene scene;
    const auto points = QueryPoints();
    RaycastHit hit;
    std::size_t next = 0;
    long hits = 0;
    // Warm the query's reused buffers.
    hits +=
        Physics::Raycast(points[0] + Vector3(0.0f, 10.0f, 0.0f), -kVectorUp, hit, 20.0f) ? 1 : 0;
    AllocationScope scope;
    for (auto _ : state) {
        // The ray starts 10 units up and is 20 long, so it reaches 10 below the ground's top and
        // meets the ground wherever no box is in the way. After 64 casts the points start over.
        const Vector3 origin = points[next++ % points.size()] + Vector3(0.0f, 10.0f, 0.0f);
        hits += Physics::Raycast(origin, -kVectorUp, hit, 20.0f, Physics::kAllLayers) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    scope.Report(state);
    // Uses the count, so that the compiler cannot drop the work that leads to it.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsRaycast);

void BM_PhysicsOverlap(benchmark::State& state) {
    StressScene scene;
    const auto points = QueryPoints();
    // Results go into this one array, reused by each query, so the caller has no list to allocate.
    std::array<Collider*, 20> buffer{};
    std::size_t next = 0;
    long found = 0;
    // Queries all 64 points once before allocations are counted, so that buffers have grown to
    // suit the most crowded of them.
    for (const Vector3& point : points) {
        found += Physics::OverlapSphere(point, 3.0f, buffer);
    }
    AllocationScope scope;
    for (auto _ : state) {
        found += Physics::OverlapSphere(points[next++ % points.size()], 3.0f, buffer);
        benchmark::DoNotOptimize(buffer);
    }
    scope.Report(state);
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsOverlap);

// An aim volume's stay report wired in data to an operation that takes the collider: one
// report through 100 bindings, as a busy level's volumes deliver them every step.
class StayReceiver final : public Behaviour {
public:
    // Reads a field of the collider, so a binding must really pass the argument on for the sum to
    // come out.
    void OnAimStayTrigger(Collider& other) { seen += other.isTrigger ? 2 : 1; }
    long seen = 0;
};
}  // namespace

// Outside the unnamed namespace because main calls it, and it must run before the stay benchmark,
// which looks up the type and its operation. When BeginFolder returns false nothing is declared.
void RegisterPhysicsBenchTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("bench/physics_bench")) {
        return;
    }
    // The operation's name must match the one given to FindOp in the benchmark, as bindings find
    // it by that string.
    registry.Declare<StayReceiver, Behaviour>("BenchStayReceiver")
        .Op("OnAimStayTrigger", &StayReceiver::OnAimStayTrigger);
}

namespace {

// Invokes the event directly, with no physics step, so the time is that of delivery alone. One
// iteration makes 100 calls; divide by 100 for the cost of one binding.
void BM_PhysicsStayBindings(benchmark::State& state) {
    World world;
    auto* receiver = world.CreateGameObject("Player")->AddComponent<StayReceiver>();
    auto* other = world.CreateGameObject("Hostage")->AddComponent<SphereCollider>();
    InspectorEvent<Collider&> onTriggerStay;
    const TypeInfo* type = TypeOf<StayReceiver>();
    for (int i = 0; i < 100; ++i) {
        EventBinding binding;
        binding.target = receiver;
        binding.type = type;
        // The search by name happens here, during set-up, and is not part of the measured loop.
        binding.op = type->FindOp("OnAimStayTrigger");
        onTriggerStay.bindings().push_back(binding);
    }
    // A first delivery before the scope opens, so that one-time allocations are not counted.
    onTriggerStay.Invoke(*other);
    AllocationScope scope;
    for (auto _ : state) {
        onTriggerStay.Invoke(*other);
    }
    scope.Report(state);
    benchmark::DoNotOptimize(receiver->seen);
}
BENCHMARK(BM_PhysicsStayBindings)->Unit(benchmark::kMicrosecond);
// Killed soldiers: ragdolls of hips, chest, head and two arms (five bodies, four joints each)
// falling onto the ground and coming to rest there. Every two seconds each one is lifted back
// into the air where it started, so that the step always has falls, landings and limbs
// swinging on their joints, and never only sleeping bodies.
constexpr int kRagdolls = 6;
constexpr int kRagdollCycle = 100;  // steps between lifts

struct RagdollScene {
    // One body of a ragdoll with the world pose it is lifted back to. The pose holds the defaults
    // until the first Lift records it.
    struct Limb {
        Transform* transform = nullptr;
        Rigidbody* body = nullptr;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    RagdollScene() {
        auto* ground = world->CreateGameObject("Ground");
        ground->transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
        ground->AddComponent<BoxCollider>()->size = Vector3(40.0f, 1.0f, 40.0f);
        for (int i = 0; i < kRagdolls; ++i) {
            AddRagdoll(Vector3(static_cast<float>(i) * 3.0f - 7.5f, 0.0f, 0.0f), i);
        }
        physics = &world->System<PhysicsWorld>();
        // Warm-up steps 0, 100 and 200 call Lift: the first records the poses and the other two
        // raise the ragdolls. Measuring starts at step 300, which is a lift again, so the loop
        // opens with a fall.
        for (int i = 0; i < 3 * kRagdollCycle; ++i) {
            Step();
        }
    }

    // The limb hangs under its parent's transform, so local is an offset from the parent's centre.
    // A parent must be added before its children, which also gives limbs the order Lift relies on.
    GameObject* AddLimb(const char* name, Transform* parent, const Vector3& local, float mass) {
        GameObject* object = world->CreateGameObject(name, parent);
        object->transform().SetLocalPosition(local);
        Rigidbody* body = object->AddComponent<Rigidbody>();
        body->mass = mass;
        limbs.push_back({&object->transform(), body});
        return object;
    }

    template <class J>
    J* Join(GameObject* limb, GameObject* to, const Vector3& anchor, const Vector3& axis) {
        // Both objects must have come from AddLimb, since the joint links the limb's own body to
        // the one found on the other object. The joint is returned so that the caller can set what
        // its type adds.
        J* joint = limb->AddComponent<J>();
        joint->connectedBody = to->GetComponent<Rigidbody>();
        joint->anchor = anchor;
        joint->axis = axis;
        return joint;
    }

    void AddRagdoll(const Vector3& at, int index) {
        GameObject* root = world->CreateGameObject("Soldier");
        root->transform().SetPosition(at);
        // Each one a little turned, so that they fall their own ways.
        root->transform().SetRotation(glm::angleAxis(0.6f * static_cast<float>(index), kVectorUp));
        GameObject* hips = AddLimb("Hips", &root->transform(), Vector3(0.0f, 1.0f, 0.0f), 3.0f);
        hips->AddComponent<BoxCollider>()->size = Vector3(0.4f, 0.25f, 0.25f);
        GameObject* chest = AddLimb("Chest", &hips->transform(), Vector3(0.0f, 0.45f, 0.0f), 3.0f);
        chest->AddComponent<BoxCollider>()->size = Vector3(0.45f, 0.5f, 0.25f);
        // The chest is 0.45 above the hips and the anchor 0.25 below the chest's centre, at the
        // bottom of its box. The joint thus sits 0.2 above the hips' centre.
        Join<ConeTwistJoint>(chest, hips, Vector3(0.0f, -0.25f, 0.0f), kVectorUp)->swingAxis =
            kVectorRight;
        GameObject* head = AddLimb("Head", &chest->transform(), Vector3(0.0f, 0.4f, 0.0f), 1.0f);
        head->AddComponent<SphereCollider>()->radius = 0.15f;
        Join<ConeTwistJoint>(head, chest, Vector3(0.0f, -0.15f, 0.0f), kVectorUp);
        for (const float side : {-1.0f, 1.0f}) {
            GameObject* arm =
                AddLimb("Arm", &chest->transform(), Vector3(0.45f * side, 0.1f, 0.0f), 1.0f);
            auto* capsule = arm->AddComponent<CapsuleCollider>();
            capsule->radius = 0.08f;
            capsule->height = 0.5f;
            // Lays the capsule along x, the way the arm points from the chest. The anchors below,
            // at 0.25 on x, are half the height of 0.5 and so lie at the arm's inner end.
            capsule->direction = 0;
            // One arm hangs on a cone twist joint and the other on a limited hinge, so the step
            // pays for both kinds.
            if (side < 0.0f) {
                Join<ConeTwistJoint>(arm, chest, Vector3(0.25f, 0.0f, 0.0f), -kVectorRight);
            } else {
                auto* elbow =
                    Join<HingeJoint>(arm, chest, Vector3(-0.25f, 0.0f, 0.0f), kVectorForward);
                elbow->useLimits = true;
                elbow->minAngle = -80.0f;
                elbow->maxAngle = 80.0f;
            }
        }
    }

    void Step() {
        // The old value is tested and the count then raised, so Lift runs at steps 0, 100, 200 and
        // so on, and sees a count one higher.
        if (steps++ % kRagdollCycle == 0) {
            Lift();
        }
        physics->FixedStep(kStep);
    }

    // Back to where they started, at rest; the first time, the poses are taken.
    void Lift() {
        // The count was raised just before this call, so it is 1 the first time, not 0.
        const bool first = steps == 1;
        for (Limb& limb : limbs) {
            if (first) {
                limb.position = limb.transform->position();
                limb.rotation = limb.transform->rotation();
                continue;
            }
            // These are world poses, and moving a parent carries its children along. Going through
            // parents first lets each child be set after its parent has settled; the other way
            // round, the parent would drag it off again.
            limb.transform->SetPosition(limb.position);
            limb.transform->SetRotation(limb.rotation);
            // Without this a limb would keep the speed of its last fall or swing and start the
            // next one with it.
            limb.body->SetVelocity(Vector3(0.0f));
            limb.body->SetAngularVelocity(Vector3(0.0f));
        }
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    PhysicsWorld* physics = nullptr;
    std::vector<Limb> limbs;  // parents before children
    long steps = 0;
};

void BM_PhysicsRagdolls(benchmark::State& state) {
    RagdollScene scene;
    AllocationScope scope;
    for (auto _ : state) {
        scene.Step();
    }
    scope.Report(state);
    // Six ragdolls of four joints make 24 when all are connected; a lower figure means the step
    // did less work than intended.
    state.counters["joints"] = static_cast<double>(scene.physics->connectedJointCount());
}
BENCHMARK(BM_PhysicsRagdolls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky::bench
