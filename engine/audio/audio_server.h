#pragma once

#include <string>
#include <string_view>
#include <vector>

// Mixer buses and their volumes. Volumes are kept in decibels; silence is -infinity dB.
// Playback arrives later: this class only holds the mixing settings.
class Audio_server {
  public:
    static constexpr int MASTER_BUS = 0;
    static constexpr int MUSIC_BUS = 1;
    static constexpr int FX_BUS = 2;
    // Above this a bad setting would only make the mix clip.
    static constexpr double MAX_VOLUME_DB = 24.0;

    Audio_server();

    int bus_count() const { return static_cast<int>(buses_.size()); }
    int bus_index(std::string_view name) const;  // -1 when there is no such bus
    std::string bus_name(int bus) const;         // "" when out of range

    // NaN stores -infinity (silence); values above MAX_VOLUME_DB are clamped. Unknown buses are ignored.
    void set_bus_volume_db(int bus, double db);
    double bus_volume_db(int bus) const;   // -infinity for an unknown bus
    double bus_gain(int bus) const;        // the bus's own linear gain, 0 for an unknown bus
    double effective_gain(int bus) const;  // own gain times Master's (Master's own for Master)

    static double linear_to_db(double linear);  // 0, negative or NaN -> -infinity; never NaN
    static double db_to_linear(double db);      // -infinity or NaN -> 0; never NaN

  private:
    struct Bus {
        std::string name;
        double volume_db = 0.0;
    };
    bool valid(int bus) const { return bus >= 0 && bus < bus_count(); }

    std::vector<Bus> buses_;
};
