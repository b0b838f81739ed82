#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_player.h"
#include "engine/scene/node.h"
#include "network/track_source.h"
#include "utils/prng.h"

class Decoder_registry;
class Resource_tree;
class Timer;

// Everything heard outside the playground's own sounds: the title theme and its calm variant in sync,
// the menu song, the in-game track drawn by the host, the playground ambience and the interface click.
// Fades of fixed kinds run on one timer.
class Music : public Node, public Track_source {
  public:
    // A decoded sound by its path under the resource folder ("assets/sounds/clic.ogg"); null when it
    // cannot be had.
    using Stream_loader = std::function<std::shared_ptr<const Pcm>(const std::string& path)>;

    // Their file names are also what peers send one another and what the save file keeps.
    static constexpr std::array<std::string_view, 5> TRACKS = {"hopscotch", "marbles", "skipping_rope",
                                                               "hide_and_seek", "tag_along"};
    static constexpr double DEFAULT_FADE = 0.5;

    enum Fade_type { FADE_OUT, FADE_BACK_IN, FADE_TO_AMBIENT, FADE_AMBIENT_OUT, CROSS_FADE };

    Music(Audio_server& audio, Stream_loader loader);
    ~Music() override;

    // Reads and decodes a sound through the game's resources, logging what goes wrong.
    static Stream_loader resource_loader(const Resource_tree& tree, const Decoder_registry& decoders);
    static std::string music_path(std::string_view name);
    static std::string sound_path(std::string_view name);
    // A sound effect by its file name, through the same loader as the music; null when it cannot be had.
    std::shared_ptr<const Pcm> load_sound(std::string_view name) const {
        return loader_ ? loader_(sound_path(name)) : nullptr;
    }

    void click();
    void start_title_track();
    void cross_fade_title_track();
    void start_menu_track();
    void load_track(const std::string& name) override;
    std::string get_random_track() override;
    void play();
    void pause();
    void resume();
    void stop();
    void fade_out(double duration = DEFAULT_FADE);
    void fade_to_ambient(double duration = DEFAULT_FADE);
    void fade_ambient_out(double duration = DEFAULT_FADE);

    Fade_type fade_type = FADE_OUT;
    std::shared_ptr<const Pcm> next_stream;
    Balanced_random random_track;
    double latest_position = 0;

    bool chaining() const { return chaining_; }
    bool is_fading() const;
    const Synced_audio_player& music_player() const { return music_player_; }
    const Audio_player& ambience_player() const { return ambience_player_; }
    const Audio_player& click_player() const { return click_player_; }
    const Timer& timer() const { return *timer_; }

    void ready() override;
    void exit_tree() override;
    void process(double delta) override;

  private:
    void read_weights();
    void save_weights();
    std::shared_ptr<const Pcm> cached(std::shared_ptr<const Pcm>& slot, std::string_view name);
    // One stream alone in the synced player, at full sub-volume.
    void take_single(std::shared_ptr<const Pcm> stream);
    void start_fade(Fade_type type, double duration);
    // What plays next must not be touched by a fade meant for what played before.
    void drop_music_fade();
    void apply_fade(double r);
    void _on_timer_timeout();
    void _on_music_finished();
    void start_menu_song();

    Stream_loader loader_;
    Synced_audio_player music_player_;
    Audio_player ambience_player_;
    Audio_player click_player_;
    Timer* timer_ = nullptr;
    bool fade_drives_music_ = false;
    bool chaining_ = false;
    std::shared_ptr<const Pcm> title_theme_;
    std::shared_ptr<const Pcm> title_theme_calm_;
    std::shared_ptr<const Pcm> menu_song_;
};

// The Music service of the App that is stepping.
Music& music();
