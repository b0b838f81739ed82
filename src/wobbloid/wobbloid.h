#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "pimlet/pimlet_skin.h"
#include "utils/prng.h"

class Pimlet;

// One card of the table; a drawn copy also says whether it is special.
struct Card_entry {
    int number = 0;          // 1 to 52, its row in the table
    std::string name_key;    // translation key of its name
    Color border_color;      // tints the frame of a standard face
    Color background_color;  // tints the inner area of the face
    PRNG::Proba proba = PRNG::DOMINANT;
    Pimlet_skin::Attribute attribute = Pimlet_skin::STRENGTH;
    bool special = false;

    bool operator==(const Card_entry&) const = default;
};

// The collectible creature cards: the fixed table and the player's collection.
class Wobbloid : public Node {
  public:
    static constexpr int NB_CARDS = 52;
    // The inner areas are kept at least this light, so that the picture on them reads.
    static constexpr double MIN_BACKGROUND_LUMINANCE = 0.9;

    Wobbloid();

    std::vector<Card_entry> list;  // in number order
    std::map<int, bool> owned;     // card number -> whether the copy recorded is special

    // The weight class of a card number: rarer as numbers grow.
    static PRNG::Proba proba_of(int number);
    // Stars on a face: none, then one to three as the class gets rarer.
    static int nb_stars(PRNG::Proba proba);
    static double luminance(Color color);
    // Lightened by halves until it is light enough.
    static Color lightened_background(Color color);

    bool is_owned(int number) const { return owned.count(number) != 0; }
    // A card a player here picked. A special copy stays special: a normal one does not replace it.
    void record(const Card_entry& card);
    // After the record: the player's display reveals the card.
    Signal<Pimlet&, const Card_entry&> card_won;

    // A card drawn by weight from the shared generator, so every peer draws the same one; whether the copy
    // is special (one in SPECIAL_ODDS) is this machine's own draw. The table is left as it is.
    static constexpr int SPECIAL_ODDS = 5000;
    Card_entry pick() const;

    // Puts the compressed collection under "Wobbloid", "owned" of the save file in memory.
    void save_to_file() const;
    // A stored collection serialises to far less: anything bigger is not one, and is never inflated.
    static constexpr size_t MAX_COLLECTION_BYTES = 4096;
    // The collection from its stored form: at most one entry per card, each a card number with its flag.
    static Result<std::map<int, bool>> read_collection(const Variant& stored);
    // Reads the collection from the save file in memory. One that cannot be used is left out whole and
    // the game starts with none: the save file is copied aside, then rid of it. When the copy fails, the
    // stored value is kept and no save of this run replaces it.
    void load_from_file();

    void ready() override;

  private:
    bool keeps_stored_value_ = false;
};

Wobbloid& wobbloid();
