/*
 * Plays the title, menu and in-game music, the ambience and the interface click through three
 * players. load_track() fills next_stream for a later play(), while title and menu songs stay in
 * their own slots once loaded. One timer runs one fade at a time: start_fade() records its kind,
 * process() turns the time left into volumes, and the timeout sets the end values and stops what
 * has faded out. New music first drops the old music's fade, whose timeout could otherwise stop
 * it. While chaining_ is set, a piece that ends is followed by the menu song, which therefore
 * repeats.
 */
#include "ui/music.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "app.h"
#include "engine/resources/resource_decoders.h"
#include "engine/scene/timer.h"
#include "network/network.h"
#include "utils/config.h"
#include "utils/debug.h"

namespace {

constexpr double PAUSE_FADE = 0.1;
constexpr double SILENT_DB = -std::numeric_limits<double>::infinity();

double volume_db(double linear) {
    return Audio_server::linear_to_db(linear);
}

bool is_track(std::string_view name) {
    return std::find(Music::TRACKS.begin(), Music::TRACKS.end(), name) != Music::TRACKS.end();
}

}  // namespace

Music::Music(Audio_server& audio, Stream_loader loader)
    : Node("Music"),
      loader_(std::move(loader)),
      music_player_(audio),
      ambience_player_(audio),
      click_player_(audio) {
    music_player_.set_bus(Audio_server::MUSIC_BUS);
    ambience_player_.set_bus(Audio_server::FX_BUS);
    click_player_.set_bus(Audio_server::FX_BUS);
    timer_ = &emplace_child<Timer>("Timer");
    timer_->one_shot = true;
    timer_->wait_time = DEFAULT_FADE;
    timer_->timeout.connect(*this, [this] { _on_timer_timeout(); });
    music_player_.finished.connect(*this, [this] { _on_music_finished(); });
}

Music::~Music() = default;

// The returned loader holds references to the tree and the decoders, so both must outlive it and
// the Music that keeps it. A failed read and a file that is no sound both end as a logged null.
Music::Stream_loader Music::resource_loader(const Resource_tree& tree, const Decoder_registry& decoders) {
    // Through the resource tree, so that a season pack may bring its own music.
    return [&tree, &decoders](const std::string& path) -> std::shared_ptr<const Pcm> {
        Result<Loaded_files> loaded = load_now(tree, decoders, {path});
        if (!loaded) {
            debug().print("Could not load ", path, ": ", loaded.message());
            return nullptr;
        }
        const Decoded_resource* found = loaded.value().find(path);
        std::shared_ptr<const Pcm> pcm = found ? found->share<Pcm>() : nullptr;
        if (!pcm) debug().print("Could not load ", path, ": not a sound");
        return pcm;
    };
}

std::string Music::music_path(std::string_view name) {
    return "assets/musics/" + std::string(name) + ".ogg";
}

std::string Music::sound_path(std::string_view name) {
    return "assets/sounds/" + std::string(name) + ".ogg";
}

void Music::ready() {
    ambience_player_.set_stream(loader_(sound_path("playground_ambient")));
    ambience_player_.set_loop(true);
    click_player_.set_stream(loader_(sound_path("clic")));
    read_weights();
    // Registered last, when random_track already holds its weights, so that a draw asked for by
    // the network finds them.
    App::current().network().set_track_source(this);
}

// Takes back the pointer given in ready(), so that the network does not keep one to a node that
// has left the tree.
void Music::exit_tree() {
    App::current().network().set_track_source(nullptr);
}

// ---- Track draw ----

void Music::read_weights() {
    const Variant saved = config().savegame.get_value("Tracks", "probability");
    // A named empty dictionary, so that the reference below has something to bind to that lives as
    // long as it does.
    const Dictionary none;
    const Dictionary& table = saved.is_dictionary() ? saved.as_dictionary() : none;
    std::array<double, TRACKS.size()> weights{};
    double largest = 0;
    for (size_t i = 0; i < TRACKS.size(); ++i) {
        const Variant value = table.get(Variant(std::string(TRACKS[i])));
        const double weight = value.is_number() ? value.as_real() : 1.0;
        // A missing, non-numeric, negative or non-finite weight counts as 1; zero is kept and
        // stays zero through the scaling.
        weights[i] = std::isfinite(weight) && weight >= 0 ? weight : 1.0;
        largest = std::max(largest, weights[i]);
    }
    // With every weight at zero the divisions below would be by zero, so the tracks go back to
    // equal chances.
    if (!(largest > 0)) {
        weights.fill(1.0);
        largest = 1.0;
    }
    // Scaled to the largest first, so that huge saved weights cannot overflow the sum.
    double sum = 0;
    for (double& weight : weights) {
        weight /= largest;
        sum += weight;
    }
    // The weights end up adding up to the number of tracks, an average of 1. Saved weights 4, 1,
    // 1, 1, 1 become 1 and four times 0.25, with sum 2, and then 2.5 and four times 0.625.
    for (size_t i = 0; i < TRACKS.size(); ++i)
        random_track.add_item(Variant(std::string(TRACKS[i])),
                              weights[i] * static_cast<double>(TRACKS.size()) / sum);
}

void Music::save_weights() {
    Dictionary table;
    for (const Balanced_random::Entry& entry : random_track.data())
        table.set(entry.item, entry.weight);
    config().savegame.set_value("Tracks", "probability", Variant(std::move(table)));
    config().write_savegame();
}

std::string Music::get_random_track() {
    // Saving right after the draw keeps the weights as the draw left them, and read_weights()
    // starts from them at the next ready(). A draw that is not text gives an empty name, which
    // load_track() replaces like any unknown one.
    const Variant drawn = random_track.pick(false);
    save_weights();
    return drawn.is_text() ? drawn.as_text() : std::string();
}

void Music::load_track(const std::string& name) {
    std::string track = name;
    // A name becomes part of a file path only if it is in TRACKS; otherwise one of the listed
    // tracks takes its place.
    if (!is_track(name)) {
        const std::vector<std::string_view> tracks(TRACKS.begin(), TRACKS.end());
        track = std::string(PRNG::random_element(tracks));
        debug().print("Unknown track \"", name, "\": ", track, " instead");
    }
    // Nothing sounds yet. If the load fails, next_stream is null and play() leaves the current
    // music as it is.
    next_stream = loader_(music_path(track));
}

// ---- Playing ----

void Music::click() {
    click_player_.play(0.0);
}

std::shared_ptr<const Pcm> Music::cached(std::shared_ptr<const Pcm>& slot, std::string_view name) {
    // A failed load leaves the slot null, so the next call tries again.
    if (!slot) slot = loader_(music_path(name));
    return slot;
}

void Music::take_single(std::shared_ptr<const Pcm> stream) {
    music_player_.set_sub_stream(0, std::move(stream));
    // The calm title variant must go, or it would sound along with the new piece. The sub-volumes
    // are reset because a finished cross-fade leaves the first one silent.
    music_player_.set_sub_stream(1, nullptr);
    music_player_.set_sub_stream_volume_db(0, 0.0);
    music_player_.set_sub_stream_volume_db(1, 0.0);
}

void Music::start_title_track() {
    drop_music_fade();
    music_player_.set_sub_stream(0, cached(title_theme_, "title_theme"));
    music_player_.set_sub_stream(1, cached(title_theme_calm_, "title_theme_calm"));
    music_player_.set_sub_stream_volume_db(0, 0.0);
    // Both variants start together, the calm one unheard, so that the cross-fade has only volumes
    // to change and the two keep in time.
    music_player_.set_sub_stream_volume_db(1, SILENT_DB);
    music_player_.set_volume_db(0.0);
    chaining_ = true;
    music_player_.play(0.0);
}

void Music::cross_fade_title_track() {
    start_fade(CROSS_FADE, DEFAULT_FADE);
}

void Music::start_menu_track() {
    // The title music runs on into the menu song by itself, cross-fade included.
    if (music_player_.is_playing()) return;
    drop_music_fade();
    music_player_.set_volume_db(0.0);
    chaining_ = true;
    start_menu_song();
}

void Music::start_menu_song() {
    take_single(cached(menu_song_, "menu_song"));
    music_player_.play(0.0);
}

void Music::_on_music_finished() {
    // A notice that arrives after something new has started is about the music that went before.
    if (!chaining_ || music_player_.is_playing()) return;
    start_menu_song();
}

void Music::play() {
    if (!next_stream) return;
    drop_music_fade();
    take_single(next_stream);
    music_player_.set_volume_db(0.0);
    music_player_.play(0.0);
}

void Music::pause() {
    // Read before the fade, whose timeout stops the player. resume() therefore repeats the 0.1 s
    // that faded away.
    latest_position = music_player_.get_playback_position();
    start_fade(FADE_OUT, PAUSE_FADE);
}

void Music::resume() {
    music_player_.play(latest_position);
    // Also replaces a pause fade still under way, so its timeout no longer stops the music.
    start_fade(FADE_BACK_IN, PAUSE_FADE);
}

void Music::stop() {
    ambience_player_.stop();
    music_player_.stop();
    drop_music_fade();
}

// ---- Fades ----

void Music::fade_out(double duration) {
    start_fade(FADE_OUT, duration);
}

void Music::fade_to_ambient(double duration) {
    // Silenced before it starts, or the ambience would be heard at its former volume until the
    // first fade step.
    ambience_player_.set_volume_db(SILENT_DB);
    const std::shared_ptr<const Pcm>& ambience = ambience_player_.stream();
    // Without a stream the random start is drawn between 0 and 0.
    const double length = ambience ? ambience->length_seconds() : 0.0;
    ambience_player_.play(App::current().local_random().randf_range(0.0, length));
    start_fade(FADE_TO_AMBIENT, duration);
}

void Music::fade_ambient_out(double duration) {
    start_fade(FADE_AMBIENT_OUT, duration);
}

bool Music::is_fading() const {
    return !timer_->is_stopped();
}

void Music::start_fade(Fade_type type, double duration) {
    fade_type = type;
    fade_drives_music_ = true;
    // Written this way round so that NaN, too, takes the immediate path along with zero and
    // negative durations.
    if (!(duration > 0)) {
        // Nothing to glide over: the fade ends at once.
        timer_->stop();
        _on_timer_timeout();
        return;
    }
    timer_->start(duration);
}

void Music::drop_music_fade() {
    // An ambience fade keeps its timer and runs to its end, but with this flag off it no longer
    // touches the music.
    fade_drives_music_ = false;
    // A fade of the music alone has nothing left to do.
    if (fade_type != FADE_TO_AMBIENT && fade_type != FADE_AMBIENT_OUT) timer_->stop();
}

void Music::process(double delta) {
    (void)delta;
    if (timer_->is_stopped()) return;
    // With 0.125 s left of a 0.5 s fade, r is 0.25: a fade-out is at a quarter of full amplitude,
    // a fade-in at three quarters.
    apply_fade(timer_->time_left() / timer_->wait_time);
}

// r runs from 1 at the start of the fade to 0 at its end.
void Music::apply_fade(double r) {
    if (fade_drives_music_) {
        switch (fade_type) {
            case FADE_OUT:
            case FADE_TO_AMBIENT: music_player_.set_volume_db(volume_db(r)); break;
            case FADE_BACK_IN: music_player_.set_volume_db(volume_db(1.0 - r)); break;
            case CROSS_FADE:
                music_player_.set_sub_stream_volume_db(0, volume_db(r));
                music_player_.set_sub_stream_volume_db(1, volume_db(1.0 - r));
                break;
            case FADE_AMBIENT_OUT: break;
        }
    }
    if (fade_type == FADE_TO_AMBIENT) ambience_player_.set_volume_db(volume_db(1.0 - r));
    if (fade_type == FADE_AMBIENT_OUT) ambience_player_.set_volume_db(volume_db(r));
}

void Music::_on_timer_timeout() {
    // The last process() step rarely falls exactly on the end, so the final volumes are set here.
    apply_fade(0.0);
    if (fade_drives_music_ && (fade_type == FADE_OUT || fade_type == FADE_TO_AMBIENT)) music_player_.stop();
    fade_drives_music_ = false;
    // Once the menus have given way to the ambience, the end of an in-game track must not bring
    // back the menu song.
    if (fade_type == FADE_TO_AMBIENT) chaining_ = false;
    if (fade_type == FADE_AMBIENT_OUT) ambience_player_.stop();
}
