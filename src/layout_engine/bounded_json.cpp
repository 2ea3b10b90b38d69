/*
 * Checks JSON text in one pass that builds nothing, using a SAX handler that only counts container
 * depth, and builds the value only when that pass found neither a NUL byte nor nesting past the
 * limit.
 */
#include "layout_engine/bounded_json.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

// Counts open containers and stops at the first one too many.
class DepthCheck final : public nlohmann::json_sax<json> {
  public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    // Returning false stops sax_parse at the first syntax error, so the depth check covers only
    // the text before it.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool open() {
        // The top-level container is depth 1; with maxDepth 2, [[[]]] stops at the third bracket
        // with tooDeep set.
        if (++depth_ <= maxDepth_) return true;
        tooDeep = true;
        return false;
    }
    bool close() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
};

}  // namespace

JsonTextCheck checkJsonText(std::string_view text, int maxDepth) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        return {JsonTextCheck::Problem::nulByte, nul};
    DepthCheck check(maxDepth);
    // Its result is ignored: a syntax error is left for json::parse to report.
    json::sax_parse(text, &check);
    if (check.tooDeep) return {JsonTextCheck::Problem::tooDeep};
    return {};
}

BoundedJson parseBoundedJson(std::string_view text, int maxDepth) {
    switch (checkJsonText(text, maxDepth).problem) {
        case JsonTextCheck::Problem::none:
            break;
        case JsonTextCheck::Problem::nulByte:
            return {BoundedJson::Outcome::invalid, {}};
        case JsonTextCheck::Problem::tooDeep:
            return {BoundedJson::Outcome::tooDeep, {}};
    }
    // With exceptions off, a syntax error gives a discarded value instead of throwing.
    json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return {BoundedJson::Outcome::invalid, {}};
    return {BoundedJson::Outcome::parsed, std::move(value)};
}

}  // namespace tilvar
