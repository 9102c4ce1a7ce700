#include "inspect_request.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tavolix/inspection/inspection_view.hpp"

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

TEST(InspectRequest, OneAnswerHoldsTheItemsBitsAndLines) {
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
    EXPECT_EQ(a["lines"]["own_order"], "The dialect's own: Little-endian");
    EXPECT_EQ(a.count("choices"), 0U);  // asked for once, on their own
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
         "a binary64 pattern is 16 hexadecimal digits, not 3 (a hex-float needs a '.' or a 'p')"},
        {Fields({"text=1e"}), 1, "not_a_number", "the exponent after 'e' has no digits"},
        {Fields({"read=hex", "text=0.1"}), 1, "not_hex_digits", "not 16 hexadecimal digits (read as hex digits only)"},
        {Fields({"format=binary32", "read=dec", "text=3DCCCCCD"}), 1, "not_decimal",
         "not a decimal number (read as a decimal only)"},
        // The text is the rest of the request, NULs and '=' included.
        {Fields({"text=1", "format=binary32"}), 1, "not_a_number", "not a number: it holds a NUL character"},
        // A format name the engine does not take: its words, which say what a name looks like.
        {Fields({"format=binary99", "text=1"}), 2, "bad_request",
         "unknown format \"binary99\" (a preset's name, or eXmY as in e5m10)"},
        {Fields({"format=e4m3,bias=x", "text=1"}), 2, "bad_request", "bias= takes a whole number from -65536 to 65536"},
        {Fields({"pattern_format=e0m3", "text=1"}), 2, "bad_request", "the exponent must have 1 to 15 bits"},
        {Fields({"overflow=wrap", "text=1"}), 2, "bad_request",
         "unknown overflow policy (format or saturate): \"wrap\""},
        {Fields({"codes=yes", "text=1"}), 2, "bad_request", "codes is 0, 1 or chosen: \"yes\""},
        {Fields({"rounding=sideways", "text=1"}), 2, "bad_request", "unknown rounding: \"sideways\""},
        {Fields({"dialect=fortran", "text=1"}), 2, "bad_request", "unknown dialect: \"fortran\""},
        {Fields({"colour=red", "text=1"}), 2, "bad_request", "unknown key: \"colour\""},
        {Fields({"separator=;", "text=1"}), 2, "bad_request", "the separator is '.' or ',': \";\""},
        {Fields({"format", "text=1"}), 2, "bad_request", "not a key=value field: \"format\""},
        // A value is the whole of its field: one that held a NUL gave a second field.
        {Fields({"format=binary16", "format=binary32", "text=2"}), 2, "bad_request", "a key given twice: \"format\""},
        {Fields({"codes=0", "rounding=up", "codes=1", "text=2"}), 2, "bad_request", "a key given twice: \"codes\""},
    };
    for (const Case& c : cases) {
        const json a = Answer(c.fields, c.status);
        EXPECT_EQ(a, json({{"accepted", false}, {"error", {{"code", c.code}, {"message", c.message}}}})) << c.fields;
    }
}

TEST(InspectRequest, TakesAnyFormatNameAndTheOverflowPolicy) {
    struct Case {
        std::string fields, format, hex, key, text;
    } cases[] = {
        {Fields({"format=e4m3fn", "text=465"}), "e4m3fn", "7F", "overflow", "beyond the largest finite 448"},
        {Fields({"format=e4m3fn", "overflow=saturate", "text=465"}), "e4m3fn", "7E", "format_policy", "NAN (7F)"},
        {Fields({"format=e5m2", "overflow=format", "text=1e6"}), "e5m2", "7C", "saturated", "57344 (7B)"},
        // Aliases and descriptions are answered under the canonical name.
        {Fields({"format=float8_e4m3fn", "text=1"}), "e4m3fn", "38", "shortest", "1"},
        {Fields({"format=e5m10", "text=1"}), "binary16", "3C00", "shortest", "1"},
        {Fields({"format=e4m3,bias=8,nan=negzero", "text=0x80"}), "e4m3fnuz", "80", "class", "NaN"},
        {Fields({"format=e3m3", "text=1"}), "e3m3", "18", "shortest", "1"},
        {Fields({"format=e2m1", "text=5"}), "e2m1", "6", "shortest", "4"},
        {Fields({"format=e8m0fnu", "text=3"}), "e8m0fnu", "80", "shortest", "2"},
        // A pattern of a described format, shown in a preset.
        {Fields({"format=binary32", "pattern_format=e3m3", "text=0x18"}), "binary32", "3F800000", "reading",
         "an e3m3 pattern, converted to binary32 nearest-even"},
    };
    for (const Case& c : cases) {
        const json a = Answer(c.fields);
        EXPECT_EQ(a["format"], c.format) << c.fields;
        EXPECT_EQ(a["hex"], c.hex) << c.fields;
        ASSERT_NE(Item(a, c.key), nullptr) << c.fields;
        EXPECT_EQ((*Item(a, c.key))["text"], c.text) << c.fields;
    }
}

TEST(InspectRequest, TheBitsOfEachFormatFallIntoTheFieldsItHas) {
    struct Case {
        const char *format, *text, *bits, *fields;
    } cases[] = {
        // No sign and no fraction: the scale's eight bits are its exponent.
        {"e8m0fnu", "0x7F", "01111111", R"([{"name": "exponent", "bits": 8}])"},
        {"e2m1", "0xD", "1101",
         R"([{"name": "sign", "bits": 1}, {"name": "exponent", "bits": 2}, {"name": "fraction", "bits": 1}])"},
        // TF32's thirteen zeros below its fraction.
        {"tf32", "1", "00111111100000000000000000000000",
         R"([{"name": "sign", "bits": 1}, {"name": "exponent", "bits": 8}, {"name": "fraction", "bits": 10}, )"
         R"({"name": "padding", "bits": 13}])"},
    };
    for (const Case& c : cases) {
        const json a = Answer(Fields({std::string("format=") + c.format, std::string("text=") + c.text}));
        EXPECT_EQ(a["bits"], c.bits) << c.format;
        EXPECT_EQ(a["fields"], json::parse(c.fields)) << c.format;
    }
}

TEST(InspectRequest, TheCodesOfANarrowFormatEachWithTheTextThatInspectsIt) {
    const json a = Answer(Fields({"format=e4m3fn", "codes=1", "text=448"}));
    const json& codes = a["codes"];
    EXPECT_EQ(codes["columns"], json({"Code", "Bits", "Value", "Class"}));
    ASSERT_EQ(codes["rows"].size(), 256U);
    EXPECT_EQ(codes["rows"][0x7E], json::parse(R"({"cells": ["7E", "0 1111 110", "448", "normal"],
                                                   "input": "0x7E", "chosen": true})"));
    EXPECT_EQ(codes["rows"][0x7F]["cells"][3], "NaN");
    std::size_t chosen = 0;
    for (const json& row : codes["rows"]) chosen += row.count("chosen");
    EXPECT_EQ(chosen, 1U);
    // Each row's text inspects its code.
    const json& row = codes["rows"][0xB3];
    EXPECT_EQ(Answer(Fields({"format=e4m3fn", "text=" + row["input"].get<std::string>()}))["hex"], row["cells"][0]);
    // A value cut short keeps its whole beside it.
    const json scale = Answer(Fields({"format=e8m0fnu", "codes=1", "text=1"}))["codes"]["rows"][0];
    EXPECT_EQ(scale["exact_value"].get<std::string>().substr(0, 12), "0.0000000000");
    EXPECT_LT(scale["cells"][2].get<std::string>().size(), scale["exact_value"].get<std::string>().size());
    // A wider format lists none and says why; a text refused keeps the codes.
    EXPECT_EQ(Answer(Fields({"format=binary16", "codes=1", "text=1"}))["codes"],
              json({{"none", "binary16 has 16-bit codes: codes are listed for formats of at most 8 bits"}}));
    const json refused = Answer(Fields({"format=e2m1", "codes=1", "text="}), 1);
    EXPECT_EQ(refused["codes"]["rows"].size(), 16U);
    EXPECT_EQ(refused["codes"]["rows"][15]["input"], "0xF");
    EXPECT_EQ(Answer(Fields({"format=e2m1", "text=1"})).count("codes"), 0U);  // only when asked for
    // The code inspected by its index, with the rows or alone; none for a
    // text refused or a number the format has no code for.
    EXPECT_EQ(codes["chosen"], 0x7E);
    // In a container, the code's row, not its padded pattern: -2 is E2M1's C.
    const json padded = Answer(Fields({"format=e2m1,container=6", "codes=chosen", "text=-2"}))["codes"];
    EXPECT_EQ(padded, json({{"chosen", 0xC}}));
    EXPECT_EQ(Answer(Fields({"format=e2m1,container=6", "codes=1", "text=-2"}))["codes"]["rows"][0xC]["chosen"], true);
    EXPECT_EQ(Answer(Fields({"format=e4m3fn", "codes=chosen", "text=448"}))["codes"], json({{"chosen", 0x7E}}));
    EXPECT_EQ(Answer(Fields({"format=e2m1", "codes=chosen", "text="}), 1)["codes"], json({{"chosen", nullptr}}));
    EXPECT_EQ(
        Answer(Fields({"format=e2m1", "pattern_format=binary64", "codes=chosen", "text=7FF8000000000000"}))["codes"],
        json({{"chosen", nullptr}}));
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
    // Each row names its group, whose title the table gives.
    EXPECT_EQ(formats["groups"], json::parse(R"([{"name": "ieee", "title": "IEEE"}, {"name": "8-bit", "title": "8-bit"},
        {"name": "6-4-bit", "title": "6- and 4-bit"}, {"name": "scales", "title": "Scales"}])"));
    EXPECT_EQ(binary64["group"], "ieee");
    EXPECT_EQ(formats["rows"][7]["group"], "8-bit");
    EXPECT_EQ(formats["rows"][17]["group"], "scales");
    // The overflow policy holds for every row.
    const json saturated = Answer(Fields({"format=e4m3fn", "overflow=saturate", "all_formats=1", "text=465"}));
    EXPECT_EQ(saturated["formats"]["rows"][7]["cells"][1], "7E");
    EXPECT_EQ(saturated["formats"]["rows"][12]["cells"][2], "240");  // e4m3's largest finite, not INF
    // A description of a preset is that preset's row.
    const json half = Answer(Fields({"format=e5m10", "all_formats=1", "text=1"}));
    EXPECT_EQ(half["formats"]["rows"][0]["chosen"], true);
    EXPECT_EQ(half["formats"]["rows"][4]["chosen"], false);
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
    // Every preset, group by group, under the groups' titles.
    const json& groups = choices["groups"];
    ASSERT_EQ(groups.size(), 4U);
    EXPECT_EQ(groups[1]["title"], "8-bit");
    EXPECT_EQ(groups[1]["formats"][0], json::parse(R"j({"name": "e4m3fn", "shown": "e4m3fn (float8_e4m3fn)"})j"));
    EXPECT_EQ(groups[3], json::parse(R"j({"name": "scales", "title": "Scales",
        "formats": [{"name": "e8m0fnu", "shown": "e8m0fnu (float8_e8m0fnu)"}]})j"));
    std::size_t presets = 0;
    for (const json& group : groups) presets += group["formats"].size();
    EXPECT_EQ(presets, 18U);
    // The directions and the policies in the engine's words for every face's
    // chooser, the default first.
    EXPECT_EQ(choices["roundings"], json::parse(R"j([
        {"name": "nearest-even", "shown": "To nearest, ties to even"},
        {"name": "nearest-away", "shown": "To nearest, ties away from zero"},
        {"name": "toward-zero", "shown": "Toward zero"},
        {"name": "up", "shown": "Up, toward +∞"},
        {"name": "down", "shown": "Down, toward −∞"}])j"));
    const auto policy = [](const char* name, tavolix::Overflow overflow) {
        return json{{"name", name}, {"shown", tavolix::OverflowChoiceText(overflow)}};
    };
    EXPECT_EQ(choices["overflows"], json::array({policy("format", tavolix::Overflow::format),
                                                 policy("saturate", tavolix::Overflow::saturate)}));
}

}  // namespace
