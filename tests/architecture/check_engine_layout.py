#!/usr/bin/env python3
"""Checks that the engine's rooms use each other in one direction only.

Every engine file (src/engine/<room>/, include/tavolix/<room>/) may include
the headers of its own room and of the rooms it uses, and no other; every
room's CMake target links only those rooms; no source is left outside a
room; and the faces (programs, windows, the page's module) include the
engine's public headers only.

Usage: check_engine_layout.py SOURCE_DIR
"""
import pathlib
import re
import sys

# What each room may use, besides itself. The buffer room (and arith, still
# to come) sits on format and exact; only inspection uses legacy.
USES = {
    "support": set(),
    "format": {"support"},
    "exact": {"support", "format"},
    "legacy": {"support", "format"},
    "inspection": {"support", "format", "exact", "legacy"},
    "buffer": {"support", "format", "exact"},
}
# Directories of the faces, which see the engine only through include/tavolix.
FACES = ["src/cli", "src/window", "src/app", "web/module"]

# Only quoted includes are the engine's own; <...> are the standard library's.
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".inc"}


def room_of_include(path):
    """The room an engine include names, or None for any other header."""
    parts = path.split("/")
    if parts[0] == "tavolix" and len(parts) == 2:
        return "surface"  # the umbrella header and its like
    if parts[0] == "tavolix" and parts[1] in USES:
        return parts[1]
    if parts[0] in USES and len(parts) == 2:
        return parts[0]
    return None


def engine_files(top):
    for base in (top / "src" / "engine", top / "include" / "tavolix"):
        for path in sorted(base.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES:
                yield base, path


def main():
    top = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    for base, path in engine_files(top):
        rel = path.relative_to(base).parts
        shown = path.relative_to(top)
        if len(rel) < 2 or rel[0] not in USES:
            if path.name != "tavolix.hpp":
                faults.append(f"{shown}: outside every room")
            continue
        room = rel[0]
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = room_of_include(included)
            if target is None:
                faults.append(f"{shown}: includes \"{included}\", which names no room")
            elif target == "surface":
                faults.append(f"{shown}: includes the public surface \"{included}\"; include the room's header")
            elif target != room and target not in USES[room]:
                faults.append(f"{shown}: {room} may not use {target} (\"{included}\")")

    for room, allowed in USES.items():
        cmake = top / "src" / "engine" / room / "CMakeLists.txt"
        text = cmake.read_text(encoding="utf-8")
        match = re.search(r"tavolix_engine_room\(\s*" + room + r"\b(.*?)\)", text, re.S)
        if not match:
            faults.append(f"{cmake.relative_to(top)}: no tavolix_engine_room({room} ...)")
            continue
        uses = re.search(r"\bUSES\b([^)]*)", match.group(1))
        linked = set(uses.group(1).split()) if uses else set()
        for extra in sorted(linked - allowed):
            faults.append(f"{cmake.relative_to(top)}: the {room} target links {extra}, which it may not use")

    for face in FACES:
        for path in sorted((top / face).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if room_of_include(included) in USES and not included.startswith("tavolix/"):
                    faults.append(f"{path.relative_to(top)}: includes the engine's private \"{included}\"")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the engine's layout (README, Architecture)")
        return 1
    print("the engine's rooms include one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
