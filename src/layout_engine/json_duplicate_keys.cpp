#include "layout_engine/json_duplicate_keys.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace tilvar {
namespace {

using json = nlohmann::json;

// Reads the text without building it: one set of keys per open object (and
// an unused one per open array, so that the innermost container is on top).
class DuplicateKeyFinder final : public nlohmann::json_sax<json> {
  public:
    std::optional<std::string> found;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (open_.back().insert(name).second) return true;
        found = name;
        return false;  // the first one is enough
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool open() {
        open_.emplace_back();
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::vector<std::set<std::string>> open_;
};

}  // namespace

std::optional<std::string> firstDuplicateKey(std::string_view text) {
    DuplicateKeyFinder finder;
    json::sax_parse(text, &finder);
    return finder.found;
}

}  // namespace tilvar
