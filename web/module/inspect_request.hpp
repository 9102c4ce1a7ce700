// The page's inspector asks for an inspection in one request and gets one
// JSON object: everything it lays out, in the engine's order and words.
#pragma once

#include <string>
#include <string_view>

namespace tavolix::web {

// An answer and how it went: 0 accepted, 1 the text refused, 2 a request
// that is not understood (an unknown key, format, rounding, dialect...).
struct InspectAnswer {
    int status = 0;
    std::string json;
};

// `fields` are NUL-separated key=value texts:
//
//   format=NAME          the format shown (default binary64): a preset's name
//                        or alias, or a description as ParseFormat takes it
//                        (e4m3,bias=8,nan=negzero)
//   rounding=NAME        nearest-even (default), nearest-away, toward-zero, up, down
//   overflow=NAME        format (default) or saturate: what a number beyond
//                        the largest finite value becomes
//   read=any|hex|dec     how the text is read: by its look (default), or pinned
//   pattern_format=NAME  the format whose hex digits the text is: the one a
//                        pattern was typed or clicked in (default: format)
//   dialect=NAME         of the data lines (empty: the engine's default)
//   order=big|little     of their byte lists (empty: the dialect's default)
//   separator=C          the decimal point of the main window's texts ('.' or ',')
//   all_formats=1        with the table of every format
//   codes=1              with the table of every code of the format
//   text=TEXT            the number typed; last, and everything after "text="
//                        is the text, NULs included
//
// Each key at most once: a value holds no NUL, and a key given twice is a
// bad request.
//
// On success:
//   {"accepted": true, "format", "pattern_format", "read_as", "hex",
//    "items": [{"key", "label", "group", "text", "exact"?, "digits"?,
//               "value"?, "for_people"?}, ...],
//    "bits", "fields": [{"name", "bits"}, ...],
//    "lines": {"label", "note_label", "dialect", "order", "lines", "notes"},
//    "choices": {...as ChoicesJson...},
//    "formats"?: {"columns": [...], "groups": [{"name", "title"}, ...],
//                 "rows": [{"format", "group", "chosen", "cells", "exact",
//                           "digits"}, ...]},
//    "codes"?: {"columns": [...], "rows": [{"cells", "exact_value"?, "input",
//                                           "chosen"?}, ...]} or {"none"}}
// `format` is the format's canonical name (e5m10 is binary16); `exact` is
// the whole text where `text` is shortened, `digits` how many digits the
// whole holds; `value` the item's JSON value (as the command line's --json
// gives it) where it is not the whole text; `for_people`: false for the
// items only machines read. A row of every format names its group, whose
// title `groups` gives. A code's `input` is the text that inspects it, its
// `exact_value` the whole value where the Value cell is shortened; the code
// inspected is `chosen`; `none` says why a wider format lists no codes.
// On a refusal or a bad request (a format name the engine does not take
// gives the engine's words as the message):
//   {"accepted": false, "error": {"code", "message"}, "codes"?}
// a refused text's answer still holds the codes asked for.
InspectAnswer AnswerInspect(std::string_view fields);

// What the choosers offer: {"formats": [{"name", "shown"}] (the processors'
// six), "groups": [{"name", "title", "formats": [{"name", "shown"}]}] (every
// preset, group by group), "roundings": [{"name", "shown"}], "overflows":
// [{"name", "shown"}], "dialects": [{"name", "shown"}], "default_dialect",
// "orders": [{"name", "shown"}]}, the first order ("") the chosen dialect's own.
std::string ChoicesJson(std::string_view dialect_name = {});

}  // namespace tavolix::web
