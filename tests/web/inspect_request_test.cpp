#include "inspect_request.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tavolix/inspection_view.hpp"

namespace {

using nlohmann::json;
using tavolix::web::AnswerInspect;

// The request's fields as the page sends them: NUL-separated, the text last.
json Answer(std::string fields, int expected_status = 0) {
    const tavolix::web::InspectAnswer answer = AnswerInspect(fields);
    EXPECT_EQ(answer.status, expected_status) << answer.json;
    return json::parse(answer.json);
}

std::string Fields(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string& field : fields) out += (out.empty() ? "" : std::string(1, '\0')) + field;
    return out;
}

const json* Item(const json& answer, const std::string& key) {
    for (const json& item : answer["items"]) {
        if (item["key"] == key) return &item;
    }
    return nullptr;
}

TEST(InspectRequest, OneAnswerHoldsTheItemsBitsLinesAndChoices) {
    const json a = Answer(Fields({"format=binary64", "text=0.1"}));
    EXPECT_EQ(a["accepted"], true);
    EXPECT_EQ(a["format"], "binary64");
    EXPECT_EQ(a["pattern_format"], "binary64");
    EXPECT_EQ(a["read_as"], "decimal");
    EXPECT_EQ(a["hex"], "3FB999999999999A");
    // The engine's items in its order, its labels and groups.
    EXPECT_EQ(a["items"][0], json::parse(R"({"key": "input", "label": "Input", "group": "input",
                                             "group_title": "Input", "text": "0.1"})"));
    const json sign = {{"key", "sign"},   {"label", "Sign"}, {"group", "pattern"}, {"group_title", "Pattern"},
                       {"text", "0 (+)"}, {"value", 0}};
    EXPECT_EQ(*Item(a, "sign"), sign);
    EXPECT_EQ((*Item(a, "read_as"))["for_people"], false);
    EXPECT_EQ((*Item(a, "exact"))["text"], "0.1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(Item(a, "exact")->count("exact"), 0U);  // short enough to show whole
    EXPECT_EQ(a["bits"].get<std::string>().size(), 64U);
    EXPECT_EQ(a["fields"][1], json::parse(R"({"name": "exponent", "bits": 11})"));
    EXPECT_EQ(a["lines"]["dialect"], "nasm");
    EXPECT_EQ(a["lines"]["order"], "little");
    EXPECT_EQ(a["lines"]["lines"][0], "dq 0x3FB999999999999A ; 0.1");
    EXPECT_EQ(a["lines"]["notes"].size(), 1U);
    EXPECT_EQ(a["choices"]["default_dialect"], "nasm");
    EXPECT_EQ(a["choices"]["orders"][0]["name"], "");
    EXPECT_EQ(a.count("formats"), 0U);  // only when asked for
}

TEST(InspectRequest, ReadsEachKindOfText) {
    struct Case {
        std::string fields, key, text, hex, pattern_format;
    } cases[] = {
        {Fields({"text=0.1f"}), "reading", "a C literal of type float (binary32), converted to binary64 nearest-even",
         "3FB99999A0000000", "binary64"},
        {Fields({"format=binary16", "text=65520"}), "overflow", "beyond the largest finite 65504", "7C00", "binary16"},
        // A pattern keeps its own format: shown in another, it is converted.
        {Fields({"format=binary32", "pattern_format=binary64", "text=3FB999999999999A"}), "reading",
         "a binary64 pattern, converted to binary32 nearest-even", "3DCCCCCD", "binary64"},
        // The digits of the format shown would be another pattern: these are binary32's.
        {Fields({"format=binary64", "pattern_format=binary32", "text=3DCCCCCD"}), "reading",
         "a binary32 pattern, converted to binary64 nearest-even", "3FB99999A0000000", "binary32"},
        {Fields({"format=x87", "rounding=up", "dialect=gas", "order=big", "separator=,", "text=0x1.8p-3"}), "reading",
         "a hex-float, rounded to x87 up", "3FFCC000000000000000", "x87"},
        {Fields({"read=dec", "text=4000000000000000"}), "hex", "432C6BF526340000", "432C6BF526340000", "binary64"},
    };
    for (const Case& c : cases) {
        const json a = Answer(c.fields);
        ASSERT_NE(Item(a, c.key), nullptr) << c.fields;
        EXPECT_EQ((*Item(a, c.key))["text"], c.text);
        EXPECT_EQ(a["hex"], c.hex);
        EXPECT_EQ(a["pattern_format"], c.pattern_format);
    }
    EXPECT_EQ((*Item(Answer(Fields({"separator=,", "text=0.5"})), "legacy_text"))["text"], "0,5");
}

TEST(InspectRequest, RefusalsAndBadRequestsAnswerWithACodeAndAMessage) {
    struct Case {
        std::string fields;
        int status;
        const char *code, *message;
    } cases[] = {
        {Fields({"text=abc"}), 1, "not_a_number",
         "neither 16 hexadecimal digits, a hex-float, a decimal number nor a C literal"},
        {Fields({"read=hex", "text=0.1"}), 1, "not_hex_digits", "not 16 hexadecimal digits (read as hex digits only)"},
        {Fields({"format=binary32", "read=dec", "text=3DCCCCCD"}), 1, "not_decimal",
         "not a decimal number (read as a decimal only)"},
        // The text is the rest of the request, NULs and '=' included.
        {Fields({"text=1", "format=binary32"}), 1, "not_a_number", "not a number: it holds a NUL character"},
        {Fields({"format=binary99", "text=1"}), 2, "bad_request", "unknown format: \"binary99\""},
        {Fields({"rounding=sideways", "text=1"}), 2, "bad_request", "unknown rounding: \"sideways\""},
        {Fields({"dialect=fortran", "text=1"}), 2, "bad_request", "unknown dialect: \"fortran\""},
        {Fields({"colour=red", "text=1"}), 2, "bad_request", "unknown key: \"colour\""},
        {Fields({"separator=;", "text=1"}), 2, "bad_request", "the separator is '.' or ',': \";\""},
        {Fields({"format", "text=1"}), 2, "bad_request", "not a key=value field: \"format\""},
    };
    for (const Case& c : cases) {
        const json a = Answer(c.fields, c.status);
        EXPECT_EQ(a, json({{"accepted", false}, {"error", {{"code", c.code}, {"message", c.message}}}})) << c.fields;
    }
}

TEST(InspectRequest, TheTableOfEveryFormatKeepsLongTextsWholeBesideTheShortOnes) {
    const json a = Answer(Fields({"all_formats=1", "text=1E308"}));
    const json& formats = a["formats"];
    EXPECT_EQ(formats["columns"], json({"Format", "Hex", "Shortest", "Error in ulps", "Relative error"}));
    ASSERT_EQ(formats["rows"].size(), 18U);
    const json& binary64 = formats["rows"][4];
    EXPECT_EQ(binary64["format"], "binary64");
    EXPECT_EQ(binary64["chosen"], true);
    const std::string ulps = binary64["cells"][3];
    const std::string whole = binary64["exact"][3];
    EXPECT_LT(ulps.size(), 40U);
    EXPECT_EQ(whole.substr(0, 8), "0.055009");
    EXPECT_GT(whole.size(), 600U);
    EXPECT_EQ(binary64["digits"][3], std::to_string(whole.size() - 1));  // all but the point
    EXPECT_EQ(binary64["exact"][1], "");                                 // a pattern is never shortened
    EXPECT_EQ(formats["rows"][0]["cells"][3], "overflow");
    // The exact value of a number far from one is cut for people, whole beside.
    const json tiny = Answer(Fields({"format=binary128", "text=1e-4960"}));
    EXPECT_LE((*Item(tiny, "exact"))["text"].get<std::string>().size(), tavolix::kShortTextLength);
    EXPECT_GT((*Item(tiny, "exact"))["exact"].get<std::string>().size(), 4000U);
}

TEST(InspectRequest, TheChoosersOfferTheEnginesListsAndTheChosenDialectsOwnOrder) {
    const json choices = json::parse(tavolix::web::ChoicesJson("window"));
    EXPECT_EQ(choices["formats"][2], json::parse(R"j({"name": "binary32", "shown": "binary32 (single)"})j"));
    EXPECT_EQ(choices["formats"][1], json::parse(R"({"name": "bfloat16", "shown": "bfloat16"})"));
    EXPECT_EQ(choices["dialects"][0], json::parse(R"({"name": "nasm", "shown": "NASM"})"));
    EXPECT_EQ(choices["orders"][0]["shown"], "The dialect's own: Big-endian");
    EXPECT_EQ(choices["orders"].size(), 3U);
}

}  // namespace
