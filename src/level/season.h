#pragma once

#include "engine/scene/node.h"

// The season and the holiday of this run, fixed once at start-up from the date (or from --date).
class Season : public Node {
  public:
    enum Value { SPRING = 0, SUMMER = 1, FALL = 2, WINTER = 3 };
    // Numbered after the seasons, so that one tag of an appearance row names either.
    enum Holiday { NONE = 4, EASTER = 5, SUMMER_CAMP = 6, BACK_TO_SCHOOL = 7, HALLOWEEN = 8, CHRISTMAS = 9 };

    Season() : Node("Season") {}

    Value value = SPRING;
    Holiday holiday = NONE;

    // Month times 100 plus day: the forced date of Debug when one was given, else today's.
    int get_date() const;

    // Any whole number falls into the tables, real date or not.
    static Value season_of(int date);
    static Holiday holiday_of(int date);

    // Shows the holiday decorations of the scene tree (the groups "Halloween", "Christmas" and "Easter")
    // of this run's holiday and hides the others.
    void init();

    void ready() override;

  private:
    void draw_menu_hue();
};

// The Season service of the App that is stepping.
Season& season();
