#!/usr/bin/env python3
"""Checks that a shared engine exports exactly what its installed headers declare.

Every dynamic symbol of the library in namespace tavolix must be a name the
headers under include/tavolix declare, and every function the headers mark
TAVOLIX_API must be among the symbols: nothing of the engine's insides shows,
and nothing of its interface is missing.

Usage: check_exports.py LIBRARY INCLUDE_DIR
"""
import pathlib
import re
import subprocess
import sys

# Symbols the compiler makes for a class rather than a function.
PREFIXES = ("typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ", "guard variable for ",
            "non-virtual thunk to ", "virtual thunk to ")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
# A declaration the headers export: TAVOLIX_API, a return type, a name, "(".
EXPORTED_FUNCTION = re.compile(r"^TAVOLIX_API\s+[^(;{]*?\b([A-Za-z_]\w*)\s*\(", re.M)
EXPORTED_CLASS = re.compile(r"^class\s+TAVOLIX_API\s+([A-Za-z_]\w*)", re.M)


def exported_symbols(library):
    out = subprocess.run(["nm", "-D", "--defined-only", "-C", str(library)], check=True, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        fields = line.split(" ", 2)
        if len(fields) == 3 and fields[1] not in ("U", "w", "v"):
            yield fields[2]


def engine_name(symbol):
    """The names after tavolix:: of an engine symbol, or None for another's."""
    for prefix in PREFIXES:
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
    if not symbol.startswith("tavolix::"):
        return None
    symbol = re.sub(r"\[abi:\w+\]", "", symbol)  # GCC's tag of the new std::string ABI
    # Cut the parameters and template arguments: what is left is the qualified name.
    depth, cut = 0, []
    for c in symbol:
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        elif depth == 0:
            cut.append(c)
    return [part for part in "".join(cut).split(" ")[0].split("::")[1:] if part]


def main():
    library, include = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    headers = "\n".join(p.read_text(encoding="utf-8") for p in sorted((include / "tavolix").rglob("*.hpp")))
    declared = set(IDENTIFIER.findall(headers))
    faults, seen = [], set()
    for symbol in exported_symbols(library):
        names = engine_name(symbol)
        if names is None:
            continue
        seen.update(names)
        # Destructors and assignments an exported class gets without declaring them.
        hidden = [n for n in names if n not in declared and not n.startswith("~") and n != "operator="]
        if "(anonymous namespace)" in symbol or hidden:
            faults.append(f"exported but not in the installed headers: {symbol}")
    for name in sorted(set(EXPORTED_FUNCTION.findall(headers)) | set(EXPORTED_CLASS.findall(headers))):
        if name not in seen:
            faults.append(f"marked TAVOLIX_API but not exported: {name}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in what {library.name} exports")
        return 1
    print(f"{library.name} exports {len(seen)} names, each declared in the installed headers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
