/*
 * Builds the fixed table of cards and moves the player's collection to and from the save data. The
 * constructor derives each entry from its number through lookup tables and thresholds, and pick
 * returns copies drawn from that table. Won copies are merged into `owned`, which save_to_file
 * compresses and read_collection checks entry by entry on the way back. Loading happens when the
 * node becomes ready; if it fails and the save file cannot be copied, keeps_stored_value_ turns
 * later saves into no-ops.
 */
#include "wobbloid/wobbloid.h"

#include <algorithm>

#include "platform/platform.h"
#include "utils/color_ramp.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/utils.h"

namespace {

constexpr const char* SECTION = "Wobbloid";
constexpr const char* KEY = "owned";

// Card n takes entry n - 1, so the order matters. A list shorter than NB_CARDS would still compile
// and leave empty keys at its end.
constexpr std::array<std::string_view, Wobbloid::NB_CARDS> NAME_KEYS{
    "WOB_BLOBBIN",   "WOB_PUFFLE",     "WOB_PIPSQUEAK", "WOB_GRUMBLO",    "WOB_MOSSY",     "WOB_FLICKER",
    "WOB_BONKERS",   "WOB_SNOOZLE",    "WOB_WIGGLE",    "WOB_SPROUT",     "WOB_THUMPER",   "WOB_SHELLBY",
    "WOB_ZING",      "WOB_BRAWNIX",    "WOB_CRUSTY",    "WOB_SQUINT",     "WOB_RUMBLE",    "WOB_DASHY",
    "WOB_CRUSHER",   "WOB_PEBBLE",     "WOB_HOPPIT",    "WOB_BARNACLE",   "WOB_ZOOMER",    "WOB_BREEZY",
    "WOB_MARATHON",  "WOB_STONY",      "WOB_TUSKER",    "WOB_HAWKEYE",    "WOB_NEEDLE",    "WOB_BOUNCER",
    "WOB_PINPOINT",  "WOB_HAMMERHORN", "WOB_DART",      "WOB_WINDUP",     "WOB_ARMADILLO", "WOB_BIGFIST",
    "WOB_SHARPSHOT", "WOB_IRONHIDE",   "WOB_TIRELESS",  "WOB_COBBLE",     "WOB_BULLSEYE",  "WOB_SPRINTO",
    "WOB_TITANOR",   "WOB_GALOPER",    "WOB_BASTION",   "WOB_MEGAMUSCLE", "WOB_EAGLE",     "WOB_GOLIATH",
    "WOB_COMET",     "WOB_THUNDERPAW", "WOB_FORTRESS",  "WOB_STARSIGHT"};

// The cards of each attribute, 13 apiece.
constexpr std::array<std::array<int, 13>, Pimlet_skin::NB_ATTRIBUTES> CARDS_BY_ATTRIBUTE{{
    {4, 7, 11, 14, 17, 19, 27, 32, 36, 43, 46, 48, 50},
    {1, 5, 9, 12, 15, 20, 22, 26, 35, 38, 40, 45, 51},
    {2, 8, 10, 18, 23, 24, 25, 30, 34, 39, 42, 44, 49},
    {3, 6, 13, 16, 21, 28, 29, 31, 33, 37, 41, 47, 52},
}};

// Each attribute frames its cards in two hues of its own, so a glance tells what a card boosts.
constexpr std::array<std::array<int, 2>, Pimlet_skin::NB_ATTRIBUTES> BORDER_HUES{{
    {0, 1},  // strength: red, orange
    {5, 6},  // toughness: blue, purple
    {3, 2},  // stamina: green, yellow
    {4, 7},  // precision: cyan, pink
}};

// The row's index is cast straight to the attribute, so the rows must stay in the order of the
// enum. A number found in no row falls back to STRENGTH.
Pimlet_skin::Attribute attribute_of(int number) {
    for (size_t attribute = 0; attribute < CARDS_BY_ATTRIBUTE.size(); ++attribute) {
        const auto& cards = CARDS_BY_ATTRIBUTE[attribute];
        if (std::find(cards.begin(), cards.end(), number) != cards.end())
            return static_cast<Pimlet_skin::Attribute>(attribute);
    }
    return Pimlet_skin::STRENGTH;
}

// Expects a number from 1 to NB_CARDS, as the name lookup is not bounds-checked. Card 14, for
// instance, takes name entry 13, sits in row 0 and is VERY_COMMON.
Card_entry make_entry(int number) {
    Card_entry entry;
    entry.number = number;
    entry.name_key = std::string(NAME_KEYS[static_cast<size_t>(number - 1)]);
    entry.attribute = attribute_of(number);
    entry.proba = Wobbloid::proba_of(number);
    // Even numbers take the first hue of the attribute's pair, odd ones the second.
    const int border_hue = BORDER_HUES[entry.attribute][static_cast<size_t>(number % 2)];
    entry.border_color = Color_ramp::MEDIUM_COLORS[static_cast<size_t>(border_hue)];
    // 5 and 8 share no factor, so eight numbers in a row get eight different hues: cards 1, 2 and
    // 3 take 5, 2 and 7.
    entry.background_color = Color_ramp::LIGHT_COLORS[static_cast<size_t>((number * 5) % 8)];
    return entry;
}

}  // namespace

Wobbloid::Wobbloid() : Node("Wobbloid") {
    list.reserve(NB_CARDS);
    for (int number = 1; number <= NB_CARDS; ++number) {
        Card_entry entry = make_entry(number);
        entry.background_color = lightened_background(entry.background_color);
        list.push_back(std::move(entry));
    }
}

// The thresholds make classes of 8, 28, 12 and 4 cards. They fit CARDS_BY_ATTRIBUTE, where each
// attribute holds 2, 7, 3 and 1 cards of these classes; moving a threshold or a card upsets that
// balance.
PRNG::Proba Wobbloid::proba_of(int number) {
    if (number <= 8) return PRNG::DOMINANT;
    if (number <= 36) return PRNG::VERY_COMMON;
    if (number <= 48) return PRNG::COMMON;
    return PRNG::RARE;
}

int Wobbloid::nb_stars(PRNG::Proba proba) {
    switch (proba) {
        case PRNG::VERY_COMMON: return 1;
        case PRNG::COMMON: return 2;
        case PRNG::RARE:
        case PRNG::VERY_RARE: return 3;
        default: return 0;
    }
}

// The weights add up to 1, so a grey's luminance is its own level and white gives 1. Green weighs
// most, so a pure blue counts as far darker than a pure green.
double Wobbloid::luminance(Color color) {
    return 0.2126 * color.r + 0.7152 * color.g + 0.0722 * color.b;
}

Color Wobbloid::lightened_background(Color color) {
    // Each step halves the distance to white, so this ends even from black. The margin keeps a grey of
    // exactly 0.9, whose luminance rounds just below it, as it is.
    constexpr double ROUNDING = 1e-12;
    // Black goes through 0.5, 0.75 and 0.875 and stops at 0.9375, after four steps.
    while (luminance(color) < MIN_BACKGROUND_LUMINANCE - ROUNDING)
        color = color.lightened(0.5);
    return color;
}

Card_entry Wobbloid::pick() const {
    // The numeric value of the class is the card's weight, so changing the enum's values changes
    // the odds of the draw.
    const int index = PRNG::random_index<Card_entry>(
        list, [](const Card_entry& card) { return static_cast<int>(card.proba); }, true);
    // A negative index becomes the first card; cast as it is, it would turn into a huge one and
    // read outside the table.
    Card_entry drawn = list[static_cast<size_t>(std::max(index, 0))];
    drawn.special = PRNG::generator(false).randi_range(0, SPECIAL_ODDS - 1) == 0;
    return drawn;
}

void Wobbloid::record(const Card_entry& card) {
    // The lookup adds a missing card with false, so a first normal copy already counts as owned.
    bool& special = owned[card.number];
    special = special || card.special;
}

void Wobbloid::save_to_file() const {
    if (keeps_stored_value_) return;
    Dictionary stored;
    for (const auto& [number, special] : owned)
        stored.set(number, special);
    config().savegame.set_value(SECTION, KEY, Utils::compress(stored));
}

Result<std::map<int, bool>> Wobbloid::read_collection(const Variant& stored) {
    using Failure = Result<std::map<int, bool>>;
    Result<Variant> value = Utils::decompress(stored, MAX_COLLECTION_BYTES);
    if (!value) return Failure(value.error(), value.message());
    if (!value.value().is_dictionary()) return Failure(Error::ERR_INVALID_DATA, "not a dictionary");
    const Dictionary& entries = value.value().as_dictionary();
    // Refused before the entries are walked, so the loop below runs at most NB_CARDS times.
    if (entries.size() > NB_CARDS) {
        return Failure(Error::ERR_INVALID_DATA, std::to_string(entries.size()) + " entries for " +
                                                    std::to_string(NB_CARDS) + " cards");
    }
    std::map<int, bool> collection;
    for (const auto& [number, special] : entries) {
        // The range is checked on the stored integer, before it is narrowed to the map's int key.
        if (!number.is_int() || number.as_int() < 1 || number.as_int() > NB_CARDS)
            return Failure(Error::ERR_INVALID_DATA, "a key that is not a card number");
        if (!special.is_bool())
            return Failure(Error::ERR_INVALID_DATA,
                           "card " + std::to_string(number.as_int()) + " without its flag");
        collection[static_cast<int>(number.as_int())] = special.as_bool();
    }
    return collection;
}

void Wobbloid::load_from_file() {
    // Both are reset first, so each way out below that reads no collection leaves it empty, and an
    // earlier failure does not block saving after a good load.
    owned.clear();
    keeps_stored_value_ = false;
    ConfigFile& file = config().savegame;
    if (!file.has_section_key(SECTION, KEY)) return;
    Result<std::map<int, bool>> collection = read_collection(file.get_value(SECTION, KEY));
    if (collection) {
        owned = collection.take();
        return;
    }
    // The copy must come before the erase and write below, which remove the stored value from the
    // save file.
    Result<std::filesystem::path> copy = config().copy_savegame_aside();
    if (!copy) {
        // The stored value may be the player's only trace of the collection: no save replaces it.
        keeps_stored_value_ = true;
        debug().print("Card collection: unusable (", collection.message(),
                      "), starting with none; the save file could not be copied aside (", copy.message(),
                      "), so the cards of this run will not be saved");
        return;
    }
    debug().print("Card collection: unusable (", collection.message(),
                  "), starting with none; the save file was copied to \"", copy.value().string(), "\"");
    // Once copied, the bad value goes, so that the next start does not copy it again.
    file.erase_section_key(SECTION, KEY);
    (void)config().write_savegame();
}

void Wobbloid::ready() {
    load_from_file();
    // The store's card count follows the collection from start-up on.
    start_task(config().platform->store_stats());
}
