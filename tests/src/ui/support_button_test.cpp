/*
 * Checks which addresses the support button passes on when pressed. The address comes from the
 * MORVANE_URL translation, and the button's opener is replaced by a function that records it, so
 * no test launches a browser.
 */
#include "ui/menu/support_button.h"

#include <string>
#include <vector>

#include "engine/i18n/translation.h"
#include "ui/menu/main_menu.h"
#include "ui_fixture.h"

namespace {

class Support_button_test : public Ui_test {
  protected:
    void SetUp() override { start(); }
    // The texts a pack's catalogue could put under the key.
    void translate_url(const std::string& url) {
        ASSERT_TRUE(app().translations().load_text("en", "MORVANE_URL = " + url, "pack.txt").ok());
    }
    // The opener keeps a reference to the caller's vector, so that vector must outlive any press
    // of the button.
    Support_button& add_button(std::vector<std::string>& opened) {
        auto& button = add_screen().emplace_child<Support_button>();
        button.opener = [&opened](std::string_view url) {
            // The address arrives as a view; storing it as a string keeps the text after the call
            // returns.
            opened.emplace_back(url);
            return Status::success();
        };
        return button;
    }
};

TEST_F(Support_button_test, APressOpensTheSupportPage) {
    std::vector<std::string> opened;
    Support_button& button = add_button(opened);
    step();
    click(button);
    EXPECT_EQ(opened, std::vector<std::string>{tr("MORVANE_URL")});
    EXPECT_TRUE(tr("MORVANE_URL").starts_with("https://"));
}

TEST_F(Support_button_test, OnlyWebLinksOpenWhateverTheTranslationSays) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {{"https://example.org/help", true},
                          {"HTTP://example.org", true},
                          {"file:///etc/passwd", false},
                          {"mailto:someone@example.org", false},
                          {"javascript:alert(1)", false},
                          {"steam://run/1", false},
                          {"https://", false},
                          {"/usr/bin/xterm", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<std::string> opened;
        Support_button& button = add_button(opened);
        // The text changes after the button was added, so the address has to be the one in force
        // at the press.
        translate_url(c.url);
        button._on_pressed();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // The button must be gone before this round's vector is, because its opener refers to it.
        button.queue_free();
        step();
    }
}

TEST_F(Support_button_test, TheMainMenuShowsItWhenItsSceneExists) {
    auto& menu = app().tree().root().emplace_child<Main_menu>();
    EXPECT_NE(menu.get_node_as<Support_button>("Support_button"), nullptr);
}

}  // namespace
