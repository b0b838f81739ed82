/*
 * These tests pin down the text form of an input event and the rules by which one event serves as
 * a binding for another. Events are written with to_text and read back with parse_input_event, and
 * lists of them go through a Variant in the same form. The binding tests treat one event as the
 * stored control and the other as the incoming one, first asking whether they match, then how
 * strongly the control is pressed. The last test checks the wording shown for a control.
 */
#include "engine/input/input_event.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Works on its own copy, so a position can be added to an event whose factory call was given none.
Input_event with_position(Input_event event, Vector2 position) {
    event.position = position;
    return event;
}

TEST(Input_event_text, EveryKindReadsBackAsItWasWritten) {
    // The awkward numbers are deliberate: 0.123456789 and 1e-7 would not come back equal if the
    // text rounded to a few decimals, and the device is sometimes left out, sometimes given.
    const std::vector<Input_event> events = {
        Input_event::key(SDLK_SPACE),
        Input_event::key(SDLK_F9, false, 0),
        Input_event::key(SDLK_RIGHT),  // a key code past the printable range
        with_position(Input_event::mouse_button(SDL_BUTTON_RIGHT, true, 0), {10.5, -3}),
        Input_event::mouse_motion({640.25, 360}, {-1.5, 2}),
        Input_event::pad_button(Input_event::PAD_DPAD_LEFT, true, 1),
        Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -1),
        Input_event::pad_axis(Input_event::AXIS_TRIGGER_RIGHT, 0.123456789, 3),
        Input_event::touch(2, true, {1e-7, 1079}),
    };
    for (const auto& event : events) {
        const std::string text = event.to_text();
        Result<Input_event> read = parse_input_event(text);
        ASSERT_TRUE(read.ok()) << text << ": " << read.message();
        EXPECT_EQ(read.value(), event) << text;
        // Writing the parsed event again must give the same text, so an event has one stable
        // spelling.
        EXPECT_EQ(read.value().to_text(), text);
    }
}

TEST(Input_event_text, ReadsTheWrittenForm) {
    // A device left out is written as -1, and a whole number has no decimal point.
    EXPECT_EQ(Input_event::pad_axis(1, 1).to_text(), "pad_axis(device=-1,axis=1,value=1)");
    // Spaces are accepted around the kind, the brackets, the commas and the equals signs. Code 97
    // is SDLK_a.
    Result<Input_event> read = parse_input_event(" key( device = 0 , code = 97 , pressed = true ) ");
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read.value(), Input_event::key(SDLK_a, true, 0));
}

TEST(Input_event_text, HostileTextsAreErrors) {
    // Most entries differ from a valid text in one respect, so each shows one rule. Device -1 is
    // legal but -2 is not, and button 64, axis 16 and finger 32 lie outside their ranges. The
    // explicit length 35 keeps the zero byte and the text after it in the string; without it the
    // string would end at code=97. In the last entry spaces before the bracket are legal, so its
    // 334 characters must be refused for their length.
    const std::vector<std::string> texts = {
        "",
        "key",
        "key(",
        "(device=0)",
        "key(device=0,code=97,pressed=true",
        "joystick(device=0)",
        "KEY(device=0,code=97,pressed=true)",
        "key(device=0,code=97)",                       // a field missing
        "key(device=0,code=97,pressed=true,code=98)",  // repeated
        "key(device=0,code=97,pressed=true,axis=1)",   // not a key's field
        "key(device=0,code=97,pressed=true,)",         // trailing comma
        "key(device=0,,code=97,pressed=true)",
        "key(device=0,code=97,pressed)",
        "key(device=0,code=97,pressed=yes)",
        "key(device=0,code=-5,pressed=true)",
        "key(device=0,code=99999999999999999999,pressed=true)",
        "key(device=0,code=0x61,pressed=true)",
        "key(device=0,code=9.5,pressed=true)",
        "key(device=-2,code=97,pressed=true)",
        "key(device=100000,code=97,pressed=true)",
        "pad_button(device=0,button=64,pressed=true)",
        "pad_axis(device=0,axis=16,value=1)",
        "pad_axis(device=0,axis=1,value=1.5)",
        "pad_axis(device=0,axis=1,value=nan)",
        "pad_axis(device=0,axis=1,value=inf)",
        "pad_axis(device=0,axis=1,value=)",
        "mouse_button(device=0,button=0,pressed=true,x=0,y=0)",
        "mouse_motion(device=0,x=1e300,y=0,dx=0,dy=0)",
        "touch(device=0,finger=32,pressed=true,x=0,y=0)",
        "key(device=0,code=97,pressed=true)trailing",
        std::string("key(device=0,code=97\0,pressed=true)", 35),
        "key(device=0,code=97,pressed=true" + std::string(300, ' ') + ")",
    };
    for (const auto& text : texts) {
        Result<Input_event> read = parse_input_event(text);
        EXPECT_FALSE(read.ok()) << "'" << text << "'";
        EXPECT_EQ(read.error(), Error::ERR_PARSE_ERROR) << "'" << text << "'";
    }
}

TEST(Input_event_text, StoredListsRoundTripAndRefuseWhatIsNotOne) {
    const std::vector<Input_event> events = {Input_event::key(SDLK_w),
                                             Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -1, 0)};
    Result<std::vector<Input_event>> read = events_from_variant(events_to_variant(events));
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read.value(), events);
    // An empty array is a valid list with no events, not an error.
    EXPECT_TRUE(events_from_variant(Variant(Array{})).ok());

    // A lone text outside an array is refused, and one unreadable entry fails the whole list
    // instead of being dropped. The last value holds only readable entries, so its count, one over
    // MAX_STORED_EVENTS, is what must be refused.
    const std::vector<Variant> bad = {
        Variant("key(device=0,code=97,pressed=true)"),
        Variant(7),
        Variant(Array{Variant(1)}),
        Variant(Array{Variant("key(device=0,code=97,pressed=true)"), Variant("nonsense")}),
        Variant(Array(MAX_STORED_EVENTS + 1, Variant("key(device=0,code=97,pressed=true)"))),
    };
    for (const auto& value : bad)
        EXPECT_FALSE(events_from_variant(value).ok()) << value.to_text();
}

TEST(Input_event, BindingsMatchTheirControlOnAnyOrTheirDevice) {
    // Without a device the binding matches any pad; second_a matches device 1 alone.
    const Input_event any_a = Input_event::pad_button(Input_event::PAD_A);
    const Input_event second_a = Input_event::pad_button(Input_event::PAD_A, true, 1);
    // The incoming event is a release and still matches: binds looks at the control and the
    // device, not at pressed.
    EXPECT_TRUE(any_a.binds(Input_event::pad_button(Input_event::PAD_A, false, 3)));
    EXPECT_TRUE(second_a.binds(Input_event::pad_button(Input_event::PAD_A, true, 1)));
    EXPECT_FALSE(second_a.binds(Input_event::pad_button(Input_event::PAD_A, true, 0)));
    EXPECT_FALSE(any_a.binds(Input_event::pad_button(Input_event::PAD_B, true, 0)));
    // Both carry the same code number, so the kind has to be compared too.
    EXPECT_FALSE(Input_event::key(Input_event::PAD_A).binds(Input_event::pad_button(Input_event::PAD_A)));

    const Input_event up = Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -1);
    EXPECT_FALSE(up.same_binding(Input_event::pad_axis(Input_event::AXIS_LEFT_Y, 1)));
    // Only the sign of an axis value belongs to the binding, so -0.3 and -1 are the same control
    // while 1 is another.
    EXPECT_TRUE(up.same_binding(Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -0.3)));
}

TEST(Input_event, AxisStrengthCountsPastTheDeadZoneInItsDirection) {
    const Input_event down = Input_event::pad_axis(Input_event::AXIS_LEFT_Y, 1);
    struct Case {
        double value, strength;
    };
    // Strength is rescaled from the edge of the dead zone to full tilt: (0.75 - 0.5) / (1 - 0.5) =
    // 0.5. A value exactly on the edge gives 0, and so does full tilt the opposite way.
    for (const Case& c : {Case{0, 0}, Case{0.4, 0}, Case{0.5, 0}, Case{0.75, 0.5}, Case{1, 1}, Case{-1, 0}}) {
        EXPECT_DOUBLE_EQ(down.strength(Input_event::pad_axis(Input_event::AXIS_LEFT_Y, c.value), 0.5),
                         c.strength)
            << c.value;
    }
    // A key has no partial strength: it gives 0 or 1 whatever the dead zone.
    EXPECT_DOUBLE_EQ(Input_event::key(SDLK_a).strength(Input_event::key(SDLK_a, false), 0.5), 0);
    EXPECT_DOUBLE_EQ(Input_event::key(SDLK_a).strength(Input_event::key(SDLK_a, true), 0.5), 1);
}

TEST(Input_event, DescriptionsCarryTheXboxLabelInItsPosition) {
    struct Case {
        Input_event event;
        std::string description;
        std::string label;  // "" for none
    };
    // The description and the label are separate: a D-pad button is described by its direction yet
    // has no label, and button 15 has neither. An axis description also carries the sign of its
    // direction.
    const std::vector<Case> cases = {
        {Input_event::key(SDLK_SPACE), "Space", ""},
        {Input_event::key(SDLK_a), "A", ""},
        {Input_event::mouse_button(SDL_BUTTON_LEFT), "Left Mouse Button", ""},
        {Input_event::pad_button(Input_event::PAD_A), "Gamepad Button 0 (A)", "A"},
        {Input_event::pad_button(Input_event::PAD_START), "Gamepad Button 6 (Menu)", "Menu"},
        {Input_event::pad_button(Input_event::PAD_GUIDE), "Gamepad Button 5 (Home)", "Home"},
        {Input_event::pad_button(Input_event::PAD_LEFT_STICK), "Gamepad Button 7 (L/LS)", "L/LS"},
        {Input_event::pad_button(Input_event::PAD_RIGHT_SHOULDER), "Gamepad Button 10 (RB)", "RB"},
        {Input_event::pad_button(Input_event::PAD_DPAD_UP), "Gamepad Button 11 (D-pad UP)", ""},
        {Input_event::pad_button(15), "Gamepad Button 15", ""},
        {Input_event::pad_axis(Input_event::AXIS_TRIGGER_LEFT, 1), "Gamepad Axis 4 + (LT)", "LT"},
        {Input_event::pad_axis(Input_event::AXIS_TRIGGER_RIGHT, 1), "Gamepad Axis 5 + (RT)", "RT"},
        {Input_event::pad_axis(Input_event::AXIS_RIGHT_X, -1), "Gamepad Axis 2 -", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event.description(), c.description);
        // value_or turns a missing label into the empty text that the table uses for none.
        EXPECT_EQ(c.event.xbox_label().value_or(""), c.label) << c.description;
    }
    // The direction is set for D-pad buttons and absent for a face button such as PAD_A.
    EXPECT_EQ(Input_event::pad_button(Input_event::PAD_DPAD_RIGHT).dpad_direction().value_or(""), "RIGHT");
    EXPECT_FALSE(Input_event::pad_button(Input_event::PAD_A).dpad_direction());
}

}  // namespace
