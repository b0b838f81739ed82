// Our physics tick and Box2D's side by side on the same playground, for 15, 60 and 240 characters,
// with a table of the ratios at the end: ours over Box2D's, and what four times the characters cost.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "physics_playground.h"

namespace {

// Box2D works in metres and is tuned for bodies of tenths to tens of them: one pixel is a centimetre.
constexpr float metres_per_pixel = 0.01f;

// The cast to float comes before the scaling: the playground's 9000 px width becomes 90 m. Neither
// axis is flipped, so rotations carry over unchanged.
b2Vec2 metres(Vector2 v) {
    return {static_cast<float>(v.x) * metres_per_pixel, static_cast<float>(v.y) * metres_per_pixel};
}

float metres(double length) {
    return static_cast<float>(length) * metres_per_pixel;
}

// Gives a body the Box2D form of a Shape2d. Boxes and polygons leave the switch and share the
// CreateFixture at the end. CreateFixture clones the shape it gets, so the local circle and
// polygon may go out of scope afterwards.
void add_fixtures(b2Body& body, const Shape2d& shape) {
    b2FixtureDef fixture;
    fixture.density = 1;
    // Box2D mixes the friction of two fixtures as a geometric mean, so zero lets characters slide
    // along what they touch without being slowed by it.
    fixture.friction = 0;
    auto add_circle = [&](double radius, Vector2 at) {
        b2CircleShape circle;
        circle.m_radius = metres(radius);
        circle.m_p = metres(at);
        fixture.shape = &circle;
        body.CreateFixture(&fixture);
    };
    b2PolygonShape polygon;
    switch (shape.type()) {
        // Returns here because the polygon is still empty and must not become a fixture.
        case Shape_type::CIRCLE: add_circle(shape.radius(), {}); return;
        case Shape_type::RECTANGLE:
            // SetAsBox takes half extents: a size of 220 x 120 px gives 1.1 and 0.6 m.
            polygon.SetAsBox(metres(shape.size().x / 2), metres(shape.size().y / 2));
            break;
        case Shape_type::CAPSULE: {
            // Box2D 2.4 has no capsule: a box between two round ends.
            const double half = shape.height() / 2 - shape.radius();
            // With radius 16 and height 56, half is 28 - 16 = 12: the circles sit at y = -12 and
            // 12 with a box of 32 x 24 px between them, so the ends still reach 28 px from the
            // middle.
            add_circle(shape.radius(), {0, -half});
            add_circle(shape.radius(), {0, half});
            polygon.SetAsBox(metres(shape.radius()), metres(half));
            break;
        }
        case Shape_type::CONVEX_POLYGON: {
            std::vector<b2Vec2> points;
            for (const Vector2& p : shape.points())
                points.push_back(metres(p));
            // Set builds the convex hull of the points and by default takes at most 8 of them; the
            // playground's polygon has 5.
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            break;
        }
    }
    fixture.shape = &polygon;
    body.CreateFixture(&fixture);
}

// The same playground as dynamic Box2D bodies that do not turn, driven by their velocity.
struct Box2d_playground {
    b2World world{b2Vec2(0, 0)};
    // The world owns these bodies. walkers[i] and runners[i] are the same character, so both
    // vectors must grow together, as they do in add_walker.
    std::vector<b2Body*> walkers;
    std::vector<playground::Runner> runners;

    Box2d_playground() {
        for (const playground::Static_piece& piece : playground::statics()) {
            b2BodyDef def;
            def.position = metres(piece.position);
            def.angle = static_cast<float>(piece.rotation);
            add_fixtures(*world.CreateBody(&def), piece.shape);
        }
    }
    void add_walker(Vector2 at, int i) {
        b2BodyDef def;
        // A b2BodyDef is static by default, and a static body would ignore the velocity set in
        // step.
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position = metres(at);
        b2Body* body = world.CreateBody(&def);
        add_fixtures(*body, playground::character_shape(i));
        walkers.push_back(body);
        runners.emplace_back(i);
    }
    // Sets every velocity first, solves all bodies in one world step, then reads contacts and
    // speeds from the result. A heading changed here takes effect at the next step. The return
    // value counts characters, not contacts, so two that touch each other add 2.
    int step() {
        for (size_t i = 0; i < walkers.size(); ++i)
            walkers[i]->SetLinearVelocity(metres(runners[i].velocity()));
        // 8 velocity and 3 position iterations.
        world.Step(static_cast<float>(playground::tick), 8, 3);
        int contacts = 0;
        for (size_t i = 0; i < walkers.size(); ++i) {
            bool met = false;
            // The list also holds pairs whose bounding boxes merely overlap, hence the IsTouching
            // test; the search ends at the first real touch.
            for (const b2ContactEdge* edge = walkers[i]->GetContactList(); edge && !met; edge = edge->next)
                met = edge->contact->IsTouching();
            contacts += met ? 1 : 0;
            // Runner compares speeds in pixels per second, so 3 m/s goes back to its limit of 300.
            runners[i].after_move(met, walkers[i]->GetLinearVelocity().Length() / metres_per_pixel);
        }
        return contacts;
    }
};

// Works with any type that has add_walker and a step returning a count, so both engines get the
// same characters at the same places.
template <class Playground>
void run(benchmark::State& state) {
    auto world = std::make_unique<Playground>();
    const int characters = static_cast<int>(state.range(0));
    for (int i = 0; i < characters; ++i)
        world->add_walker(playground::spread_position(i), i);
    // Two seconds of play outside the timed loop, so that the measured ticks start with characters
    // already under way and running into things.
    for (int i = 0; i < 120; ++i)
        world->step();
    int64_t contacts = 0;
    for (auto _ : state)
        contacts += world->step();
    // An average per tick, which shows whether both engines had a comparable amount of contact to
    // handle.
    state.counters["contacts_per_tick"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}

void BM_tick_ours(benchmark::State& state) {
    run<playground::World>(state);
}
void BM_tick_box2d(benchmark::State& state) {
    run<Box2d_playground>(state);
}
BENCHMARK(BM_tick_ours)->Arg(15)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tick_box2d)->Arg(15)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

// Prints as usual, and keeps the time of each run for the table.
class Table_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            // Aggregates such as a mean over repetitions are left out, as are failed runs. The
            // adjusted time is per iteration in the unit of the benchmark's registration, which
            // must stay microseconds to match the table's headings.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.args][run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    void print_table() const {
        std::printf("\n%10s %12s %12s %14s %16s %16s\n", "characters", "ours (us)", "Box2D (us)",
                    "ours / Box2D", "ours x4 bodies", "Box2D x4 bodies");
        // These point into the map's own values, which stay put because nothing changes the map
        // while it is printed.
        const double* previous_ours = nullptr;
        const double* previous_box2d = nullptr;
        // Spelled out in rising order, since the map sorts its keys as text and would put 240
        // before 60. A count is skipped unless both benchmarks have a time for it, as when a
        // filter leaves one out.
        for (const char* count : {"15", "60", "240"}) {
            const auto row = times.find(count);
            if (row == times.end()) continue;
            const auto ours = row->second.find("BM_tick_ours");
            const auto box2d = row->second.find("BM_tick_box2d");
            if (ours == row->second.end() || box2d == row->second.end()) continue;
            std::printf("%10s %12.1f %12.1f %14.2f", count, ours->second, box2d->second,
                        ours->second / box2d->second);
            // From one count to the next the characters grow fourfold, so a cost that grows
            // linearly shows about 4.00. The first printed row has nothing to be compared with.
            if (previous_ours)
                std::printf(" %16.2f %16.2f", ours->second / *previous_ours, box2d->second / *previous_box2d);
            std::printf("\n");
            previous_ours = &ours->second;
            previous_box2d = &box2d->second;
        }
    }

  private:
    std::map<std::string, std::map<std::string, double>> times;  // by characters, then benchmark
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left over is a mistake and ends the
    // program before any run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Table_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table();
    benchmark::Shutdown();
    return 0;
}
