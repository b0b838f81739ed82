#pragma once

#include "engine/scene/node.h"

// The appearance and name tables shared by every pimlet. For now only the hook that the
// options call when the language changes; the tables arrive with the skins.
class Pimlet_config : public Node {
  public:
    Pimlet_config() : Node("Pimlet_config") {}

    void update_locale() { ++locale_updates_; }
    int locale_updates() const { return locale_updates_; }

  private:
    int locale_updates_ = 0;
};
