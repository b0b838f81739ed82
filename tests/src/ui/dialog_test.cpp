/*
 * Checks how a dialog is answered, by its buttons, by Enter or by esc, and what each answer leaves
 * behind. The fixture starts an App with one screen as the parent of the dialogs; tests then send
 * input or call the buttons, and read the status, the signals or the result of an awaiting task.
 * Several tests depend on the exact frame in which a key goes down or a dialog is freed, so the
 * places of the step() calls matter.
 */
#include "ui/dialog.h"

#include <functional>
#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/list_controls.h"
#include "engine/ui/popup.h"
#include "ui/music.h"
#include "ui_fixture.h"
#include "utils/input_actions.h"
#include "utils/options.h"

namespace {

// Counts instead of flags, so that a signal sent twice for one answer is noticed.
struct Heard {
    int done = 0, ok = 0, cancel = 0;
};

// The handlers keep a reference to the counters, so these must outlive the last signal the dialog
// sends.
void listen(Dialog& dialog, Heard& heard) {
    dialog.done.connect_free([&heard] { ++heard.done; });
    dialog.ok_pressed.connect_free([&heard] { ++heard.ok; });
    dialog.cancel_pressed.connect_free([&heard] { ++heard.cancel; });
}

// The coroutine holds both parameters by reference across its suspension, so the caller has to
// keep them alive until it resumes. The optional stays empty until then, which tells "no answer
// yet" from "refused".
Task<> await_ok(Dialog& dialog, std::optional<bool>& answer) {
    answer = co_await dialog.ok();
}

// Opens a dialog on each fresh "esc", as the in-game exit prompt does.
class Esc_opener : public Node {
  public:
    explicit Esc_opener(Control& parent) : Node("Esc_opener"), parent_(parent) {}
    void process(double) override {
        // The opened pointer is not cleared again, so later presses of esc create no second
        // dialog.
        if (App::current().input().is_action_just_pressed(input_actions::ESC) && !opened) {
            // Passing true sets esc_on, which makes the dialog disregard the esc press that is
            // still fresh in this frame.
            opened = &Dialog::create(parent_, true);
            opened->center();
        }
    }
    Dialog* opened = nullptr;

  private:
    Control& parent_;
};

class Dialog_test : public Ui_test {
  protected:
    void SetUp() override {
        start();
        screen = &add_screen();
        step();
    }
    Dialog& open() {
        Dialog& dialog = Dialog::create(*screen);
        dialog.add_message("Leave the game?");
        dialog.center();
        return dialog;
    }
    // The click sound stands for "a button was pressed": esc closes a dialog without it.
    bool clicked() const { return music().click_player().is_playing(); }

    Screen* screen = nullptr;
};

TEST_F(Dialog_test, AnswersByButtonOrEsc) {
    struct Case {
        const char* name;
        std::function<void(Dialog_test&, Dialog&)> answer;
        Dialog::Status status;
        int ok, cancel;
        bool click;
    };
    // Each answer sends done once, but esc sends neither ok_pressed nor cancel_pressed. Code that
    // must notice every refusal therefore has to look at the status or was_canceled(), not at
    // cancel_pressed.
    const Case cases[] = {
        // OK has the focus: Enter presses it.
        {"OK", [](Dialog_test& t, Dialog&) { t.push(Input_event::key(SDLK_RETURN)); }, Dialog::Status::OK, 1,
         0, true},
        {"Cancel", [](Dialog_test&, Dialog& d) { d.cancel_button.press(); }, Dialog::Status::CANCEL, 0, 1,
         true},
        {"Esc", [](Dialog_test& t, Dialog&) { t.press_key(SDLK_ESCAPE); }, Dialog::Status::CANCEL, 0, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog& dialog = open();
        step();
        Heard heard;
        listen(dialog, heard);
        EXPECT_FALSE(clicked());
        c.answer(*this, dialog);
        EXPECT_EQ(clicked(), c.click);
        EXPECT_EQ(dialog.status, c.status);
        EXPECT_EQ(dialog.was_canceled(), c.status == Dialog::Status::CANCEL);
        EXPECT_EQ(heard.done, 1);
        EXPECT_EQ(heard.ok, c.ok);
        EXPECT_EQ(heard.cancel, c.cancel);
        // Lets go of the Enter key from the OK case, so that it is not still held when the next
        // dialog opens.
        push(Input_event::key(SDLK_RETURN, false));
        dialog.close();
        step(2);
    }
}

TEST_F(Dialog_test, OkAwaitsTheAnswerAndClosesTheDialog) {
    for (const bool accept : {true, false}) {
        Dialog& dialog = open();
        std::optional<bool> answer;
        screen->start_task(await_ok(dialog, answer));
        step(3);
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(dialog.popup.is_open());
        // Calling the handler resumes the waiting task at once, so the answer is there without a
        // step in between.
        if (accept) {
            dialog._on_ok_pressed();
        } else {
            dialog._on_cancel_pressed();
        }
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, accept);
        // The dialog is only queued here, so the reference is still valid. The next step frees it,
        // which is why the last check looks it up by name.
        EXPECT_TRUE(dialog.is_queued_for_deletion());
        step();
        EXPECT_EQ(screen->get_node("Dialog"), nullptr);
    }
}

TEST_F(Dialog_test, TheEscThatOpenedADialogDoesNotCloseIt) {
    auto& opener = screen->emplace_child<Esc_opener>(*screen);
    push(Input_event::key(SDLK_ESCAPE));
    step();
    ASSERT_NE(opener.opened, nullptr);
    Dialog& dialog = *opener.opened;
    // Until here only the press was sent, so the key was down in the frame that created the
    // dialog. The release and five idle frames must not count as an answer, but must clear esc_on
    // for the next press.
    push(Input_event::key(SDLK_ESCAPE, false));
    step(5);
    EXPECT_EQ(dialog.status, Dialog::Status::PENDING);
    EXPECT_FALSE(dialog.esc_on);
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(dialog.status, Dialog::Status::CANCEL);
}

TEST_F(Dialog_test, TheFirstFrameOfADialogOpenedByEscIgnoresEscOnly) {
    Dialog& dialog = Dialog::create(*screen, true);
    dialog.center();
    EXPECT_TRUE(dialog.esc_on);
    // Still pressed in its first frame: not an answer.
    push(Input_event::key(SDLK_ESCAPE));
    // One frame is enough to clear esc_on, even with the key still down.
    step();
    EXPECT_EQ(dialog.status, Dialog::Status::PENDING);
    EXPECT_FALSE(dialog.esc_on);
    // OK works from the start.
    push(Input_event::key(SDLK_ESCAPE, false));
    dialog.ok_button.press();
    EXPECT_EQ(dialog.status, Dialog::Status::OK);
}

TEST_F(Dialog_test, OnlyTheTopmostDialogAnswersEsc) {
    Dialog& below = open();
    std::optional<bool> below_answer, above_answer;
    screen->start_task(await_ok(below, below_answer));
    step();
    // Opened later, so it lies on top and takes the first esc. The lower one gets its turn only
    // with a second press.
    Dialog& above = open();
    screen->start_task(await_ok(above, above_answer));
    step();
    press_key(SDLK_ESCAPE);
    ASSERT_TRUE(above_answer.has_value());
    EXPECT_FALSE(*above_answer);
    EXPECT_FALSE(below_answer.has_value()) << "one press closed two dialogs";
    EXPECT_EQ(below.status, Dialog::Status::PENDING);
    press_key(SDLK_ESCAPE);
    ASSERT_TRUE(below_answer.has_value());
    EXPECT_FALSE(*below_answer);
}

TEST_F(Dialog_test, AMessageHasOnlyOkAndClosesOnIt) {
    // The task runs up to its first wait as soon as it is started, so the dialog can be found
    // before any step.
    screen->start_task(Dialog::create_message(*screen, "CONNECTION_LOST"));
    auto* dialog = screen->get_node_as<Dialog>("Dialog");
    ASSERT_NE(dialog, nullptr);
    // The button has left the tree but remains a member of the dialog, so it can still be read.
    EXPECT_EQ(dialog->cancel_button.parent(), nullptr);
    EXPECT_FALSE(dialog->is_empty());
    EXPECT_TRUE(dialog->ok_button.has_focus());
    step();
    push(Input_event::key(SDLK_RETURN));
    EXPECT_EQ(dialog->status, Dialog::Status::OK);
    step();
    EXPECT_EQ(screen->get_node("Dialog"), nullptr);
}

TEST_F(Dialog_test, LargeHudTextsAreShownAtSize38) {
    // Set before the dialog is created. The message and the list are added a frame later, to show
    // that late content gets the large size as well.
    options().large_hud = true;
    Dialog& dialog = Dialog::create(*screen);
    step();
    dialog.add_message("Later text");
    ItemList& list = dialog.add_item_list();
    EXPECT_EQ(dialog.ok_button.get_theme_font_size(), 38);
    EXPECT_EQ(dialog.cancel_button.get_theme_font_size(), 38);
    EXPECT_EQ(dialog.content.get_node_as<Label>("Message")->font_size(), 38);
    EXPECT_EQ(list.get_theme_font_size(), 38);
}

TEST_F(Dialog_test, ResetBringsButtonsBackButNotARemovedCancel) {
    Dialog& dialog = open();
    // Removing OK only hides it, so reset() can show it again. Removing Cancel takes it out of its
    // parent, and reset() leaves it out and disabled.
    dialog.remove_ok();
    EXPECT_FALSE(dialog.ok_button.visible);
    dialog.reset();
    EXPECT_TRUE(dialog.ok_button.visible);
    EXPECT_FALSE(dialog.ok_button.disabled);
    EXPECT_TRUE(dialog.is_empty());
    dialog.remove_cancel();
    dialog.reset();
    EXPECT_EQ(dialog.cancel_button.parent(), nullptr);
    EXPECT_TRUE(dialog.cancel_button.disabled);
}

TEST_F(Dialog_test, AnUnfocusableDialogLeavesTheKeysToTheScreen) {
    Button& behind = screen->emplace_child<Button>("Behind", "x");
    behind.focus_mode = Focus_mode::ALL;
    behind.grab_focus();
    // The third argument makes the dialog unfocusable: opening it must not take the focus that the
    // button behind has just grabbed.
    Dialog& prompt = Dialog::create(*screen, false, true);
    prompt.center();
    EXPECT_TRUE(behind.has_focus());
    EXPECT_FALSE(prompt.popup.exclusive);
}

TEST_F(Dialog_test, TheWobbloidDialogShowsItselfWithOkOnly) {
    // No center() or step() follows: being added to the tree is enough to open it.
    auto& dialog = screen->emplace_child<Wobbloid_dialog>();
    EXPECT_TRUE(dialog.popup.is_open());
    EXPECT_EQ(dialog.cancel_button.parent(), nullptr);
}

}  // namespace
