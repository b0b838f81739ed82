/*
 * Checks the control that stands in for a pimlet steered elsewhere: what it saves, what it
 * restores and how it moves the pimlet towards its target. A snapshot holds the five inputs, then
 * the steering state, then a target descriptor that names a node by marker name or pimlet id. The
 * round-trip tests save from one control and restore into another, so the descriptor has to be
 * resolved again in the yard. The walking tests set a target directly and step frames until the
 * pimlet arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node2d.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control_remote.h"
#include "utils/character_body.h"
#include "utils/unstucker.h"
#include "yard/yard_fixture.h"

namespace {

class Remote_control_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        // Three pimlets in a row: the first carries the control under test, the others serve as
        // targets.
        setup.starts = {{400, 600}, {1600, 600}, {1000, 600}};
        start(setup);
    }
    // Both REMOTE and REMOTE_BOT are taken to be a Pimlet_control_remote; the cast does not check
    // it.
    Pimlet_control_remote& install(Control_kind kind = Control_kind::REMOTE) {
        return static_cast<Pimlet_control_remote&>(yard[0].set_control(make_control(kind)));
    }
    // The node must be a Node2D and not null, since the cast verifies neither.
    static Vector2 at(const Node* node) { return static_cast<const Node2D*>(node)->global_position(); }
};

TEST_F(Remote_control_test, ItsSnapshotAddsTheSteeringAndTheTarget) {
    Pimlet_control_remote& remote = install();
    remote.target_type = Target_type::GROUND_OBJECT;
    remote.set_target(&yard[2]);
    // The flag travels only in the descriptor of a ground object, as its third entry.
    remote.target_is_available = true;
    const Array snapshot = remote.save_snapshot();
    ASSERT_EQ(snapshot.size(), static_cast<size_t>(Pimlet_control_remote::SIZE));
    EXPECT_EQ(snapshot[Pimlet_control_remote::UNSTUCKER], Variant(remote.unstucker->save_snapshot()));
    // The descriptor begins with the number of the target kind, here 5 for GROUND_OBJECT, followed
    // by the id and the flag.
    EXPECT_EQ(snapshot[Pimlet_control_remote::TARGET], Variant(Array{5, yard[2].id, true}));
}

// Each kind of target goes out as its descriptor and comes back as the same node.
TEST_F(Remote_control_test, TargetsTravelByNameOrId) {
    struct Case {
        Target_type kind;
        Node* target;
        Array descriptor;
    };
    // Markers go by name, pimlets by id, and NOTHING is the bare kind. The false in the ground
    // object's row is the flag of a freshly made control.
    const std::vector<Case> cases = {
        {Target_type::NOTHING, nullptr, {0}},
        {Target_type::RANDOM, yard.marker("Markers", "Marker_1"), {1, "Marker_1"}},
        {Target_type::PIMLET, &yard[1], {2, yard[1].id}},
        {Target_type::PIMLET_WITH_OBJECT, &yard[2], {3, yard[2].id}},
        {Target_type::HAND_OBJECT, &yard[1], {4, yard[1].id}},
        {Target_type::GROUND_OBJECT, &yard[2], {5, yard[2].id, false}},
        {Target_type::ON_OBJECT, &yard[1], {6, yard[1].id}},
        {Target_type::ENDGAME, yard.marker("End_markers", "Line_0"), {7, "Line_0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor.size() > 0 ? c.descriptor[0].to_text() : "");
        Pimlet_control_remote& sender = install();
        sender.target_type = c.kind;
        sender.set_target(c.target);
        const Array snapshot = sender.save_snapshot();
        EXPECT_EQ(snapshot[Pimlet_control_remote::TARGET], Variant(c.descriptor));
        // Installed on the same pimlet in place of the sender, which is why the snapshot is taken
        // first and the sender is not used again.
        Pimlet_control_remote& receiver = install();
        // A different target beforehand shows that the restore really sets it. Without this the
        // NOTHING case could pass on a control that never had a target.
        receiver.set_target(&yard[0]);
        receiver.restore_snapshot(snapshot);
        EXPECT_EQ(receiver.target_type, c.kind);
        EXPECT_EQ(receiver.target(), c.target);
    }
}

TEST_F(Remote_control_test, ItRestoresWhatItKnowsOfFiveSevenOrNineSlots) {
    Pimlet_control_remote& remote = install();
    remote.target_type = Target_type::PIMLET;
    remote.set_target(&yard[1]);
    // Kept for comparison: a five-slot snapshot must leave both the steering and the target as
    // they were.
    const Array steering = remote.unstucker->save_snapshot();
    const Vector2 left{-1, 0};

    // A player's snapshot: the inputs only.
    remote.restore_snapshot({true, false, true, left, left});
    EXPECT_TRUE(remote.action1);
    EXPECT_EQ(remote.walking_direction, left);
    EXPECT_EQ(remote.target(), &yard[1]);
    EXPECT_EQ(remote.unstucker->save_snapshot(), steering);

    // A bot's: the first seven, the chaser and the end flag are not the remote's.
    const Array detour{3, int64_t{1234}, 1.0};
    // Slots are read by position. The descriptor in the seventh moves the target from yard[1] to
    // yard[2], while yard[1].id in the eighth has no effect.
    remote.restore_snapshot(
        {false, false, false, Vector2{}, left, detour, Array{2, yard[2].id}, yard[1].id, true});
    EXPECT_FALSE(remote.action1);
    EXPECT_EQ(remote.target(), &yard[2]);
    // The 3 is the first entry of the detour, so the steering slot was handed on to the unstucker.
    EXPECT_EQ(remote.unstucker->stuck_frame_count(), 3);
    EXPECT_EQ(remote.save_snapshot().size(), 7u);

    // Another remote's seven.
    const Array seven = remote.save_snapshot();
    // A second control starts without this state, so equal snapshots mean that the seven slots
    // carry everything a remote saves.
    Pimlet_control_remote& other = install();
    other.restore_snapshot(seven);
    EXPECT_EQ(other.save_snapshot(), seven);
}

TEST_F(Remote_control_test, AnUnknownTargetKindFailsTheCheck) {
    Pimlet_control_remote& remote = install();
    // The known kinds run from 0 to 7. A kind outside them is saved as a plain {0}, so the
    // receiver is told of no target.
    remote.target_type = static_cast<Target_type>(9);
    EXPECT_EQ(remote.save_snapshot()[Pimlet_control_remote::TARGET], Variant(Array{0}));
    remote.target_type = Target_type::PIMLET;
    remote.set_target(&yard[1]);
    // Everything but the descriptor is valid here. An unknown kind is reported and skipped, and
    // the previous kind and target stay.
    remote.restore_snapshot(
        {false, false, false, Vector2{}, Vector2{}, remote.unstucker->save_snapshot(), Array{12, 1}});
    EXPECT_EQ(remote.target_type, Target_type::PIMLET);
    EXPECT_EQ(remote.target(), &yard[1]);
    // The trailing newline pins the whole number, so a longer one beginning with 9 would not
    // match.
    EXPECT_NE(test_app.output().find("Unknown target type 9\n"), std::string::npos);
    EXPECT_NE(test_app.output().find("Unknown target type 12\n"), std::string::npos);
}

TEST_F(Remote_control_test, TheWalkToTheSchoolDoorIsSlowUntilArrival) {
    Pimlet_control_remote& remote = install(Control_kind::REMOTE_BOT);
    Node* door = yard.marker("End_markers", "End");
    // The pace depends on the marker as well as the kind: the End marker makes the pimlet walk,
    // while Line_0 leaves it running.
    remote.target_type = Target_type::ENDGAME;
    remote.set_target(door);
    Pimlet_status& status = (*yard[0].status);
    step_to_active_frame();
    EXPECT_EQ(status.speed, Pimlet_status::Speed::WALKING);
    // The host's bot walks there: the remote's own guess pushes the way to it.
    EXPECT_NEAR((remote.walking_direction - remote.target_direction()).length(), 0, 0.05);
    int ticks = 0;
    // The tick limit ends the loop if the pimlet never gets there; the position check below then
    // fails.
    while ((at(door) - yard[0].position).length() >= Pimlet_control_remote::ARRIVAL_DISTANCE && ticks < 600) {
        EXPECT_EQ(status.speed, Pimlet_status::Speed::WALKING) << ticks;
        step();
        ++ticks;
    }
    step_to_active_frame();
    // Exact equality is intended: on arrival the pimlet is put on the marker itself, not merely
    // close to it.
    EXPECT_EQ(yard[0].position, at(door));
    EXPECT_EQ(yard[0].pimlet_body().updown, "U");
    EXPECT_EQ(yard[0].pimlet_body().leftright, "R");
    EXPECT_EQ(remote.walking_direction, Vector2{});
    EXPECT_EQ(remote.target_direction(), Vector2{});
}

TEST_F(Remote_control_test, AnotherEndMarkerIsReachedAtNormalPace) {
    Pimlet_control_remote& remote = install();
    remote.target_type = Target_type::ENDGAME;
    remote.set_target(yard.marker("End_markers", "Line_0"));
    step_to_active_frame();
    EXPECT_EQ((*yard[0].status).speed, Pimlet_status::Speed::RUNNING);
    // Not a bot: no steering of its own.
    EXPECT_EQ(remote.walking_direction, Vector2{});
    // About 42.4 from the marker, which has to lie within ARRIVAL_DISTANCE for a single step to
    // end exactly on it.
    yard[0].position = at(remote.target()) + Vector2{30, 30};
    step();
    EXPECT_EQ(yard[0].position, at(remote.target()));
}

}  // namespace

// What no longer resolves is no target: a freed node, an id that names nothing, a marker not there.
TEST_F(Remote_control_test, ALostTargetIsNothing) {
    Pimlet_control_remote& remote = install(Control_kind::REMOTE_BOT);
    Node& markers = *yard.ground->get_node("Markers");
    Node2D& doomed = markers.emplace_child<Node2D>("Doomed");
    remote.target_type = Target_type::RANDOM;
    remote.set_target(&doomed);
    // Taking the child out hands over its ownership, and the reset destroys it. From then on
    // doomed must not be touched, and the control has to notice by itself that its target is gone.
    std::unique_ptr<Node> freed = markers.remove_child(doomed);
    freed.reset();
    EXPECT_EQ(remote.target(), nullptr);
    EXPECT_EQ(remote.target_direction(), Vector2{});
    step_to_active_frame();
    EXPECT_EQ(remote.save_snapshot()[Pimlet_control_remote::TARGET], Variant(Array{0}));

    const Array steering = remote.unstucker->save_snapshot();
    // Ids that match no pimlet, an id of the wrong type, names without a marker and a descriptor
    // that lacks its id.
    const std::vector<Array> lost = {{2, 999},       {4, -1},        {5, "seven", true},
                                     {1, "Nowhere"}, {7, "Nowhere"}, {6}};
    for (const Array& descriptor : lost) {
        SCOPED_TRACE(Variant(descriptor).to_text());
        // Starts each round from a valid target, so the NOTHING below comes from the restore.
        // Unlike an unknown kind, a known kind that can't be resolved clears the target.
        remote.target_type = Target_type::PIMLET;
        remote.set_target(&yard[1]);
        remote.restore_snapshot({false, false, false, Vector2{}, Vector2{}, steering, descriptor});
        EXPECT_EQ(remote.target_type, Target_type::NOTHING);
        EXPECT_EQ(remote.target(), nullptr);
        // A frame has to run with the target lost, not just the restore.
        step();
    }
}
